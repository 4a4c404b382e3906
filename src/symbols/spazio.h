/// A space: a point between two figures on which a breath mark, a text or the end of a spanner can hang. It takes no
/// time and moves neither neighbour in its layer; a spacing of its own widens the measure, and in a beamed group moves
/// the members after it.
#pragma once

#include "symbols/figura.h"

namespace partora {

/// What a space is drawn in when spaces are shown.
constexpr Color kSpaceColor = Color::LightGrey;

class Spazio : public Figura {
public:
    /// `size` says where it lies, in percent of the way from the figure before it to the next.
    explicit Spazio(int size = 0);

    int GetSize() const { return m_size; }
    int Between(int previous, int next) const;

    LayoutPass Layout(LayoutPass pass) override;
    /// A plain space also takes the colour of spaces again.
    void InitDefaults() override;
    void Draw() override;
    /// A space shows its box when it is highlighted, whether spaces are shown or not.
    void Highlight() override;
    /// Draws the box again in its own colour, whether spaces are shown or not.
    void Unhighlight() override;
    /// Whether spaces show their boxes, in every view; any non-zero value turns them on.
    static void SetShowSpaces(int value);
    static bool GetShowSpaces();

    DrawObject* SelectAt(GPoint point, SelObjType level) override;
    /// A click on the box of a plain space, or on a clef or key signature, is a hit whatever is asked for; it takes
    /// the sign itself for a symbol, a figure or a note.
    int SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path) override;
    int SelectByKind(const SelectionPath& path, int flag, DrawObject*& found) override;
    CommandResult SymCommand(EditCommand& command) override;
    /// Also the breath mark, of a plain space and of a clef or key change alike.
    DrawObject* GetAttachedFor(const EditCommand& command) override;
    /// Puts a new breath mark on the space in place of the one it had.
    CommandResult CmdSpazioPrFiato(EditCommand& command);
    void FillLogEntry(EditCommand& entry) const override;
    void Accept(SymbolVisitor& visitor) const override { visitor.Visit(*this); }

protected:
    explicit Spazio(Kind kind) : Figura(kind) {}

    /// Its box in the highlight colour, drawn over what it shows; and again in its own colour.
    void HighlightBox();
    void UnhighlightBox();

private:
    void PlaceBreath();

    int m_size = 0;
};

}  // namespace partora

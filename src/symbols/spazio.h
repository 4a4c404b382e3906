/// A space: a point between two figures on which a breath mark, a text or the end of a spanner can hang. It takes no
/// time and moves neither neighbour in its layer; a spacing of its own widens the measure, and in a beamed group moves
/// the members after it.
#pragma once

#include "symbols/figura.h"

namespace partora {

class Spazio : public Figura {
public:
    /// `size` says where it lies, in percent of the way from the figure before it to the next.
    explicit Spazio(int size = 0);

    int GetSize() const { return m_size; }
    int Between(int previous, int next) const { return previous + m_size * (next - previous) / 100; }

    LayoutPass Layout(LayoutPass pass) override;
    void Draw() override;
    /// A space shows its box when it is highlighted, whether spaces are shown or not.
    void Highlight() override;
    /// Draws the box again in its own colour, whether spaces are shown or not.
    void Unhighlight() override;
    using Figura::SelectAt;
    DrawObject* SelectAt(GPoint point, SelObjType level) override;
    CommandResult SymCommand(EditCommand& command) override;
    void FillLogEntry(EditCommand& entry) const override;
    void Accept(SymbolVisitor& visitor) const override { visitor.Visit(*this); }

protected:
    explicit Spazio(Kind kind) : Figura(kind) {}

private:
    int m_size = 0;
};

}  // namespace partora

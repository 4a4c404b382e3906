/// A guitar chord diagram over a figure.
#pragma once

#include "base/chord_record.h"
#include "symbols/indicazione.h"

namespace partora {

class DitaCorde : public Strumento {
public:
    /// The shape must be valid, unless the diagram is only read and never drawn.
    explicit DitaCorde(ChordShape shape)
        : Strumento(Kind::DitaCorde), m_shape(std::move(shape)), m_strings(static_cast<int>(m_shape.frets.size()))
    {
    }
    /// The first `strings` frets and fingers; a string that the fingers leave out has none, and one that the frets
    /// leave out is open.
    DitaCorde(std::string name, int strings, std::string_view frets, std::string barre, int position,
              std::string_view fingers);
    /// From the form that `FormatText` writes. A text that is no diagram (`ChordShape::FromText`) gives one open
    /// string without a name, which draws safely.
    explicit DitaCorde(std::string_view text);

    const ChordShape& GetShape() const { return m_shape; }
    /// Name, frets, barre, position and fingers, the form that edit commands carry.
    std::string FormatText() const { return m_shape.FormatText(); }
    /// The first letter of the name, with the flat or sharp that follows it: C, Db, F#.
    std::string GetTonic() const { return m_shape.GetTonic(); }
    /// As many as the frets, but for a deleted record of the chords file, which has one string and no frets.
    int CountStrings() const { return m_strings; }
    Extents GetExtents() const override;
    Extents GetDrawnExtents() const override;
    /// Deleted with its figure, it comes back from its text and side.
    void FillLogEntryWithFigure(EditCommand& entry) const override;
    void Draw() override;

private:
    bool IsAtNut() const { return m_shape.position == 0; }
    int StringX(int string) const;
    /// The thumb is written "T".
    char GetFingerLabel(int string) const { return m_shape.FingerOf(string) == '9' ? 'T' : m_shape.FingerOf(string); }
    GPoint OnString(int string, int y) const { return GetShownPos() + GPoint{StringX(string), y}; }

    void DrawGrid() const;
    void DrawFingers() const;
    void DrawTopEdge() const;
    void DrawBarre() const;

    ChordShape m_shape;
    int m_strings;
};

}  // namespace partora

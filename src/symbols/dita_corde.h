/// A guitar chord diagram over a figure.
#pragma once

#include "base/chord_record.h"
#include "symbols/indicazione.h"

namespace partora {

class DitaCorde : public Indicazione {
public:
    /// The shape must be valid.
    explicit DitaCorde(ChordShape shape) : Indicazione(Kind::DitaCorde), m_shape(std::move(shape)) {}

    const ChordShape& GetShape() const { return m_shape; }
    Extents GetExtents() const override;
    Extents GetDrawnExtents() const override;
    void Draw() override;

private:
    bool IsAtNut() const { return m_shape.position == 0; }
    int CountStrings() const { return static_cast<int>(m_shape.frets.size()); }
    int StringX(int string) const;
    /// The thumb is written "T".
    char GetFingerLabel(int string) const { return m_shape.fingers[string] == '9' ? 'T' : m_shape.fingers[string]; }
    GPoint OnString(int string, int y) const { return GetShownPos() + GPoint{StringX(string), y}; }

    void DrawGrid() const;
    void DrawFingers() const;
    void DrawBarre() const;

    ChordShape m_shape;
};

}  // namespace partora

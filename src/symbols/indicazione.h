/// A sign attached to a figure, above or below it. Those that are one glyph or one word are rows of a table.
#pragma once

#include "core/graphics/draw_object.h"
#include "core/graphics/gfont.h"

namespace partora {

class Figura;

/// A figure has room for one sign in each slot, but for two accidentals and five articulations.
enum class SignSlot {
    Annotation,
    Fermata,
    ChordDiagram,
    Glasses,
    Dots,
    StringNumber,
    BowDirection,
    BowPart,
    BowPosition,
    Instrument,  ///< arco, pizzicato, a pedal mark or a timpani text
    Ornament,
    Accidental,
    Harmonic,
    Fingering,
    Articulation,
    Mute,
    StemStrokes,
    Breath,
    Dynamic,
    Text,
    Arpeggio,
};

SignSlot GetSlot(Kind kind);

class Indicazione : public DrawObject {
public:
    explicit Indicazione(Kind kind) : DrawObject(kind), m_slot(partora::GetSlot(kind)) {}

    SignSlot GetSlot() const { return m_slot; }
    Figura* GetOwner() const { return m_owner; }

    bool IsAbove() const { return m_above; }
    void SetAbove(bool above) { m_above = above; }
    /// `Side::Automatic` asks the formatting rules about `figure`.
    void SetPlacement(Side side, const Figura& figure);

    /// Whether both would look the same, side apart.
    virtual bool Equals(const Indicazione& other) const { return GetKind() == other.GetKind(); }
    virtual Glyph GetGlyph() const;

    Extents GetExtents() const override;
    /// Of all that it draws, labels included; its figure keeps its neighbours clear of this.
    virtual Extents GetDrawnExtents() const { return GetExtents(); }
    void Draw() override;
    void FillLogEntry(EditCommand& entry) const override;

private:
    friend class Figura;

    SignSlot m_slot;
    bool m_above = true;
    Figura* m_owner = nullptr;
};

/// A piano pedal mark, kept where the figure keeps its technique sign. One of no particular kind draws nothing.
class Pedal : public Indicazione {
public:
    Pedal() : Indicazione(Kind::Pedal) {}

protected:
    explicit Pedal(Kind kind) : Indicazione(kind) {}
};

class PedalDown : public Pedal {
public:
    PedalDown() : Pedal(Kind::PedalDown) {}
};

class PedalUp : public Pedal {
public:
    PedalUp() : Pedal(Kind::PedalUp) {}
};

}  // namespace partora

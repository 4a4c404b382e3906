/// The spanners made of straight lines and repeated glyphs: hairpins, octave and pedal lines, waves, arrows, bends and
/// refrain changes.
#pragma once

#include "symbols/int_esteso.h"

namespace partora {

class LineSpanner : public IntEsteso {
public:
    static constexpr int kDiminuendo = 0;
    static constexpr int kCrescendo = 1;

    /// `variant` is the opening of a hairpin, the type of an octave line (8va, 8vb, 15ma, 15mb), or the character of
    /// a refrain change.
    explicit LineSpanner(Kind kind, int variant = 0) : IntEsteso(kind), m_variant(variant) {}
    /// The spanner of that kind in the class of its family.
    static std::unique_ptr<LineSpanner> Make(Kind kind, int variant);

    int GetVariant() const { return m_variant; }
    void SetVariant(int variant) { m_variant = variant; }

    int GetSegmHeight(int width) const override;
    /// A bend takes the side of a tuplet bracket; the other lines keep theirs.
    void AutoUpDown() override;
    /// Once drawn, a hairpin keeps the room of its opening and of what its sign has below it, rather than the room
    /// that it was laid out with.
    void Draw() override;
    /// A bend makes room at its figures as a tuplet bracket does; the other lines take none.
    void UpdateFigExtents() override;
    void FillLogEntry(EditCommand& entry) const override;

private:
    void DrawSegm(const Segm& segment) const override;

    Glyph GetOctaveGlyph() const;
    void DrawHairpin(const Segm& segment) const;
    void DrawOctaveLine(const Segm& segment) const;
    void DrawPedalLine(const Segm& segment) const;
    void DrawRefrainChange(const Segm& segment) const;
    void DrawBend(const Segm& segment) const;

    int m_variant;
};

/// A hairpin: a crescendo opens to its right end, a diminuendo from its left end.
class Forcella : public LineSpanner {
public:
    explicit Forcella(bool crescendo = false) : LineSpanner(Kind::Forcella, crescendo ? kCrescendo : kDiminuendo) {}

    void SetCrescendo(bool crescendo) { SetVariant(crescendo ? kCrescendo : kDiminuendo); }
    bool IsCrescendo() const { return GetVariant() == kCrescendo; }
};

/// An octave line: type 0 8va, 1 8vb, 2 15ma, 3 15mb.
class ModifOttava : public LineSpanner {
public:
    explicit ModifOttava(int type) : LineSpanner(Kind::ModifOttava, type) {}

    int GetOctaveType() const { return GetVariant(); }
};

/// A refrain change: the refrain's letter, a blank and a full stop, with a bracket line.
class CambioRit : public LineSpanner {
public:
    /// `letter` as a character code.
    explicit CambioRit(int letter) : LineSpanner(Kind::CambioRit, letter) {}

    void SetText(char letter) { SetVariant(static_cast<unsigned char>(letter)); }
    char GetRefChar() const { return static_cast<char>(GetVariant()); }
};

/// A bend: a bracket line with hooks towards the notes, solid, dashed or dotted.
using Bend = OfKind<LineSpanner, Kind::Bend>;
using Onda = OfKind<LineSpanner, Kind::Onda>;
using Freccia = OfKind<LineSpanner, Kind::Freccia>;
using TrilloOnda = OfKind<LineSpanner, Kind::TrilloOnda>;
using PedaleFinoA = OfKind<LineSpanner, Kind::PedaleFinoA>;

}  // namespace partora

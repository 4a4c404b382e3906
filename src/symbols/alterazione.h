/// An accidental: of a note, or above or below an ornament.
#pragma once

#include "symbols/indicazione.h"

namespace partora {

class Alterazione : public Indicazione {
public:
    explicit Alterazione(Kind kind, bool bracketed = false) : Indicazione(kind), m_bracketed(bracketed) {}

    /// The kind that an accidental command adds; none for any other command.
    static std::optional<Kind> KindOf(Cmd command);
    /// Quarter tones count as 0.
    static int GetSemitones(Kind kind);

    bool IsBracketed() const { return m_bracketed; }
    void SetSmall(bool small) { m_small = small; }
    /// How many staff steps it stands above where it is placed; 0 unless its owner gives it some.
    int GetStaffStep() const { return m_staffStep; }
    void SetStaffStep(int step) { m_staffStep = step; }

    using Indicazione::SetPos;
    /// Lifted by its staff step.
    void SetPos(GPoint point) override { Indicazione::SetPos(point + GPoint{0, kStaffStep * m_staffStep}); }

    Glyph GetGlyph() const override;
    Extents GetExtents() const override;
    void FillLogEntry(EditCommand& entry) const override;

private:
    bool m_bracketed;
    bool m_small = false;
    int m_staffStep = 0;
};

using DoppioDiesis = OfKind<Alterazione, Kind::DoppioDiesis>;
using DoppioBemolle = OfKind<Alterazione, Kind::DoppioBemolle>;
using Diesis = OfKind<Alterazione, Kind::Diesis>;
using Diesis1Q = OfKind<Alterazione, Kind::Diesis1Q>;
using Diesis3Q = OfKind<Alterazione, Kind::Diesis3Q>;
using Bemolle = OfKind<Alterazione, Kind::Bemolle>;
using Bemolle1Q = OfKind<Alterazione, Kind::Bemolle1Q>;
using Bemolle3Q = OfKind<Alterazione, Kind::Bemolle3Q>;
using Bequadro = OfKind<Alterazione, Kind::Bequadro>;
using Bequadro1Q = OfKind<Alterazione, Kind::Bequadro1Q>;
using Bequadro3Q = OfKind<Alterazione, Kind::Bequadro3Q>;

}  // namespace partora

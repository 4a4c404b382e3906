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

    Glyph GetGlyph() const override;
    Extents GetExtents() const override;
    void FillLogEntry(EditCommand& entry) const override;

private:
    bool m_bracketed;
    bool m_small = false;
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

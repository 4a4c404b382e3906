/// An ornament: a turn, mordent or trill, which may have small accidentals of its own, or a tremolo or glissando,
/// which reaches to the next note.
#pragma once

#include "symbols/alterazione.h"

#include <algorithm>
#include <cstdint>

namespace partora {

class Abbellimento : public Indicazione {
public:
    /// `number` counts the waves of a trill or the strokes of a tremolo; 1 makes a mordent double, a glissando wavy.
    explicit Abbellimento(Kind kind, int number = 0) : Indicazione(kind), m_number(Held(kind, number)) {}

    int GetNumber() const { return m_number; }
    /// The strokes of a tremolo, the waves of a trill.
    void SetNumber(int number) { m_number = Held(GetKind(), number); }
    /// The waves that follow the sign of a trill: as many as it has, up to ten.
    int GetDrawnWaves() const { return GetKind() == Kind::Trillo ? std::clamp(m_number, 0, kMostWaves) : 0; }
    bool ReachesNextNote() const { return GetKind() == Kind::Tremolo || GetKind() == Kind::Glissato; }
    void SetEstremi(GPoint from, GPoint to);
    /// From its position to where a tremolo or glissando ends, in the current view.
    GPoint GetReach() const { return *m_reach; }

    Alterazione* GetAlterazione(bool upper) const { return (upper ? m_upper : m_lower).get(); }
    /// Answers 1 when it became the upper accidental, 2 the lower one, 0 when the ornament has no room for it there.
    int SetAlterazione(Kind kind, Side side);
    bool DelAlterazione(const DrawObject* accidental);
    bool DeleteSym(const DrawObject& symbol) override { return DelAlterazione(&symbol); }
    /// Put an accidental above it or below it as it stands, as a score file gives it.
    void SetAccSup(std::unique_ptr<Alterazione> accidental) { m_upper = std::move(accidental); }
    void SetAccInf(std::unique_ptr<Alterazione> accidental) { m_lower = std::move(accidental); }
    /// The accidental that an accidental command gave it, by the side it wrote into the command.
    Alterazione* AlterazioneFor(const EditCommand& command) const
    {
        return GetAlterazione(command.ArgV[kArgSequenceNumber] == 1);
    }

    bool Equals(const Indicazione& other) const override;
    Glyph GetGlyph() const override;
    Extents GetExtents() const override;
    void Draw() override;
    /// Its upper accidental answers first, then the lower one, then the ornament itself.
    int SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path) override;
    int SelectByKind(const SelectionPath& path, int flag, DrawObject*& found) override;
    CommandResult SymCommand(EditCommand& command) override;
    void FillLogEntry(EditCommand& entry) const override;

private:
    static constexpr int kMostWaves = 10;

    /// A tremolo counts its strokes in 16 bits, none drawn for a count below 1.
    static int Held(Kind kind, int number)
    {
        return kind == Kind::Tremolo ? std::clamp<int>(number, INT16_MIN, INT16_MAX) : number;
    }

    void DrawTremolo() const;
    void DrawGlissando() const;

    int m_number;
    PerView<GPoint> m_reach;
    std::unique_ptr<Alterazione> m_upper;
    std::unique_ptr<Alterazione> m_lower;
};

/// The turns and the mordents share what they do with their accidentals.
class Gruppetto : public Abbellimento {
public:
    using Abbellimento::Abbellimento;
};

class Mordente : public Abbellimento {
public:
    using Abbellimento::Abbellimento;
};

using GInferiore = OfKind<Gruppetto, Kind::GInferiore>;
using GSuperiore = OfKind<Gruppetto, Kind::GSuperiore>;
using GSlash = OfKind<Gruppetto, Kind::GSlash>;
using GUp = OfKind<Gruppetto, Kind::GUp>;
using MInferiore = OfKind<Mordente, Kind::MInferiore>;
using MSuperiore = OfKind<Mordente, Kind::MSuperiore>;
using Trillo = OfKind<Abbellimento, Kind::Trillo>;
using Tremolo = OfKind<Abbellimento, Kind::Tremolo>;

class Glissato : public Abbellimento {
public:
    explicit Glissato(bool wavy = false) : Abbellimento(Kind::Glissato, wavy ? 1 : 0) {}
};

}  // namespace partora

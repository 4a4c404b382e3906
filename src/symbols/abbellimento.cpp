/*
 * Places, measures, draws and selects ornament signs, together with the small accidentals above
 * and below them. Tremolos and glissandi are drawn as bands along m_reach, the vector from start
 * to end that SetEstremi stores; the other kinds are drawn as glyphs. What m_number means depends
 * on the kind: strokes of a tremolo, waves of a trill, a wavy glissando or a double mordent when
 * it is not 0. The extents, the drawing and the log entry must therefore read it alike.
 */
#include "symbols/abbellimento.h"

#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"

#include <cmath>
#include <iterator>

namespace partora {

using namespace glyph;

void Abbellimento::SetEstremi(GPoint from, GPoint to)
{
    // Keeps the reach from running to the left, which the wavy glissando's loop relies on. From
    // (50, 0) to (20, 10) gives the position (20, 10) and the reach (30, -10).
    if (from.x >= to.x)
        std::swap(from, to);
    SetPos(from);
    *m_reach = to - from;
}

// Returns 1 for an accidental set above, 2 for one set below and 0 for a refusal, which changes
// nothing.
int Abbellimento::SetAlterazione(Kind kind, Side side)
{
    const bool mordent = GetKind() == Kind::MInferiore || GetKind() == Kind::MSuperiore;
    const bool trill = GetKind() == Kind::Trillo;
    // Automatic means above while that place is free and below after that. A trill stays above, so
    // its second accidental is refused.
    const bool upper = side != Side::Below && !(side == Side::Automatic && m_upper && !trill);
    std::unique_ptr<Alterazione>& place = upper ? m_upper : m_lower;
    // A mordent takes one accidental in all, on either side; a turn can have both.
    if (!IsBetween(kind, Kind::DoppioDiesis, Kind::Bequadro) || ReachesNextNote() || place || (trill && !upper) ||
        (mordent && (m_upper || m_lower)))
        return 0;
    place = std::make_unique<Alterazione>(kind);
    place->SetSmall(true);
    return upper ? 1 : 2;
}

bool Abbellimento::DelAlterazione(const DrawObject* accidental)
{
    if (ReachesNextNote())
        return false;
    for (auto* place : {&m_upper, &m_lower}) {
        if (place->get() == accidental) {
            // Destroys the accidental, so the caller's pointer must not be used after a result of
            // true.
            place->reset();
            return true;
        }
        // A trill has no accidental below.
        if (GetKind() == Kind::Trillo)
            break;
    }
    return false;
}

bool Abbellimento::Equals(const Indicazione& other) const
{
    // The cast is reached only once the base class has found the two equal. Accidentals and reach
    // are not compared here.
    return Indicazione::Equals(other) && static_cast<const Abbellimento&>(other).m_number == m_number;
}

Glyph Abbellimento::GetGlyph() const
{
    switch (GetKind()) {
    case Kind::MInferiore: return m_number ? kDoubleLowerMordent : kLowerMordent;
    case Kind::MSuperiore: return m_number ? kDoubleUpperMordent : kUpperMordent;
    case Kind::GInferiore: return kLowerTurn;
    case Kind::GSuperiore: return kUpperTurn;
    case Kind::GSlash: return kSlashedTurn;
    case Kind::GUp: return kUpwardTurn;
    default: return kTrill;
    }
}

Extents Abbellimento::GetExtents() const
{
    const int rise = std::max(m_reach->y, 0);
    const int fall = std::max(-m_reach->y, 0);
    if (GetKind() == Kind::Glissato)
        return {rise + 3, fall + 3, 0, m_reach->x};
    if (GetKind() == Kind::Tremolo) {
        // Half the strokes' stack, rounded up; an even count stands a little higher.
        const int half = static_cast<int>(std::ceil((7 * m_number - 4) * 0.5));
        const bool even = m_number % 2 == 0;
        // Three level strokes have a half of 9, from 8.5, and give 17 and -1; two have a half of 5
        // and give 17 and -8.
        return {rise + half + (even ? 12 : 8), fall + half - (even ? 13 : 10), 0, m_reach->x};
    }
    Extents extents = Indicazione::GetExtents();
    if (GetKind() == Kind::Trillo)
        extents.right += Screen().GetFont(FontSlot::Music).GetAdvance(kTrillWave.code) * GetDrawnWaves();
    return extents;
}

void Abbellimento::Draw()
{
    CurDevice().SetColor(GetShownColor());
    if (GetKind() == Kind::Tremolo)
        return DrawTremolo();
    if (GetKind() == Kind::Glissato)
        return DrawGlissando();

    if (m_lower)
        m_lower->Draw();
    Indicazione::Draw();
    if (GetKind() == Kind::Trillo) {
        // The waves follow the sign as they would in one text.
        const GPoint pen =
            GetShownPos() + GetMetrics(kTrill).ref + GPoint{Screen().GetFont(kTrill.font).GetAdvance(kTrill.code), 0};
        CurDevice().DrawText(pen, std::string(GetDrawnWaves(), static_cast<char>(kTrillWave.code)), FontSlot::Music);
    }
    if (m_upper)
        m_upper->Draw();
}

void Abbellimento::DrawTremolo() const
{
    // Strokes beyond the seventh go where the first one is.
    constexpr int kLifts[] = {7, 14, 0, 21, -7, 28, -14};
    // The first three strokes stand at 7, 14 and 0, and later ones go outside them by turns. All
    // run parallel along the reach.
    for (int stroke = 0; stroke < m_number; ++stroke) {
        const int lift = stroke < std::ssize(kLifts) ? kLifts[stroke] : kLifts[0];
        const GPoint start = GetPos() + GetMetrics(kTremolo).ref + GPoint{0, lift};
        CurDevice().DrawBand(start, start + *m_reach, 3);
    }
}

void Abbellimento::DrawGlissando() const
{
    const GPoint reach = *m_reach;
    // A wave that ends where it starts has no line to follow.
    if (m_number && reach == GPoint{})
        return;
    // A wave is half the reach long in whole pixels, so a reach below 2 would divide by zero. It
    // is drawn straight instead.
    if (!m_number || reach.x < 2) {
        const GPoint start = GetPos() + GetMetrics(kGlissando).ref;
        return CurDevice().DrawBand(start, start + reach, 2);
    }
    const auto point = [&](int x) {
        // About two waves, 3 high, ride on the straight line. For a reach of (40, 10) the wave
        // length is 20, and x = 10 has a slope of 2 and a sine near 0, so the point is (10, 2).
        const int slope = reach.y * x / reach.x;
        const int waveLength = reach.x / 2;
        return GetPos() + GetMetrics(kWavyGlissando).ref +
               GPoint{x, static_cast<int>(3 * std::sin(6.28 * x / waveLength) + slope)};
    };
    // Each band runs back from the next point to the one before it.
    for (int x = 0; x < reach.x; ++x)
        CurDevice().DrawBand(point(x + 1), point(x), 2);
}

int Abbellimento::SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path)
{
    // The accidentals are tried before the sign itself, the upper one first, and a result of 1
    // ends the search.
    for (Alterazione* accidental : {m_upper.get(), m_lower.get()}) {
        if (accidental && accidental->SelectAt(point, flag, found, path) == 1)
            return 1;
    }
    return Indicazione::SelectAt(point, flag, found, path);
}

int Abbellimento::SelectByKind(const SelectionPath& path, int flag, DrawObject*& found)
{
    for (Alterazione* accidental : {m_upper.get(), m_lower.get()}) {
        if (accidental && accidental->SelectByKind(path, flag, found) == 1)
            return 1;
    }
    return Indicazione::SelectByKind(path, flag, found);
}

CommandResult Abbellimento::SymCommand(EditCommand& command)
{
    const std::optional<Kind> kind = Alterazione::KindOf(command.CommandId);
    if (!kind)
        return CommandResult::Unknown;
    const int added = SetAlterazione(*kind, static_cast<Side>(command.ArgV[kArgSide]));
    // Tells the caller where the accidental went, 1 above or 2 below; a refusal writes 0 here and
    // reports the command as unknown.
    command.ArgV[kArgSequenceNumber] = static_cast<std::int16_t>(added);
    return added != 0 ? CommandResult::Done : CommandResult::Unknown;
}

void Abbellimento::FillLogEntry(EditCommand& entry) const
{
    // Has to come first, since the lines below replace some of the arguments that it may fill.
    Indicazione::FillLogEntry(entry);
    if (GetKind() == Kind::Glissato)
        entry.ArgV[kArgSide] = 1;
    if (GetKind() == Kind::Tremolo) {
        entry.ArgV[kArgSide] = static_cast<std::int16_t>(m_number);
    } else if (GetKind() == Kind::Trillo) {
        // Its waves go where the trill command takes them from; a trill is never double.
        entry.ArgV[kArgValue] = static_cast<std::int16_t>(m_number);
        entry.ArgV[kArgSubVariant] = 0;
    } else {
        // A glissando comes here too, after its side has been set to 1, so its wave is kept as the
        // variant.
        entry.ArgV[kArgSubVariant] = static_cast<std::int16_t>(m_number);
    }
}

}  // namespace partora

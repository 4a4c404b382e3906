/*
 * Answers from one table, with a row for each accidental kind, which glyph an accidental shows,
 * how many semitones it alters and which kind a command adds. The kind picks the row, and the
 * bracketed and small flags pick the glyph within it, from which the extents follow. Logging ties
 * an accidental back to its owner by its slot among the owner's accidentals.
 */
#include "symbols/alterazione.h"

#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"
#include "symbols/nota.h"

namespace partora {
namespace {

using namespace glyph;

struct AccidentalInfo {
    Kind kind;
    int semitones;
    Glyph glyphs[4];  ///< plain, small, bracketed, small and bracketed
};

/// In the order of their commands.
constexpr AccidentalInfo kAccidentals[] = {
    {Kind::Diesis, 1, {kSharp, kSmallSharp, kBracketedSharp, kSmallBracketedSharp}},
    {Kind::Diesis1Q, 0, {kSharp1Q, kSmallSharp1Q, kBracketedSharp1Q, kSmallBracketedSharp1Q}},
    {Kind::Diesis3Q, 0, {kSharp3Q, kSmallSharp3Q, kBracketedSharp3Q, kSmallBracketedSharp3Q}},
    {Kind::Bemolle, -1, {kFlat, kSmallFlat, kBracketedFlat, kSmallBracketedFlat}},
    {Kind::Bemolle1Q, 0, {kFlat1Q, kSmallFlat1Q, kBracketedFlat1Q, kSmallBracketedFlat1Q}},
    {Kind::Bemolle3Q, 0, {kFlat3Q, kSmallFlat3Q, kBracketedFlat3Q, kSmallBracketedFlat3Q}},
    {Kind::Bequadro, 0, {kNatural, kSmallNatural, kBracketedNatural, kSmallBracketedNatural}},
    {Kind::Bequadro1Q, 0, {kNaturalUp, kSmallNaturalUp, kBracketedNaturalUp, kSmallBracketedNaturalUp}},
    {Kind::Bequadro3Q, 0, {kNaturalDown, kSmallNaturalDown, kBracketedNaturalDown, kSmallBracketedNaturalDown}},
    {Kind::DoppioDiesis, 2, {kDoubleSharp, kSmallDoubleSharp, kBracketedDoubleSharp, kSmallBracketedDoubleSharp}},
    {Kind::DoppioBemolle, -2, {kDoubleFlat, kSmallDoubleFlat, kBracketedDoubleFlat, kSmallBracketedDoubleFlat}},
};

const AccidentalInfo& GetInfo(Kind kind)
{
    // The search result is dereferenced unchecked, so the kind must have a row; GetSemitones tests
    // IsAccidental before it calls this.
    return *std::ranges::find(kAccidentals, kind, &AccidentalInfo::kind);
}

}  // namespace

std::optional<Kind> Alterazione::KindOf(Cmd command)
{
    if (!IsBetween(command, Cmd::Sharp, Cmd::DoubleFlat))
        return std::nullopt;
    // The distance from Cmd::Sharp is the row number, so the rows must stay in command order:
    // Cmd::Sharp itself gives row 0, Diesis.
    return kAccidentals[command - Cmd::Sharp].kind;
}

int Alterazione::GetSemitones(Kind kind)
{
    return IsAccidental(kind) ? GetInfo(kind).semitones : 0;
}

Glyph Alterazione::GetGlyph() const
{
    // Brackets add 2 and small size adds 1, so a small bracketed sharp takes index 3,
    // kSmallBracketedSharp.
    return GetInfo(GetKind()).glyphs[2 * m_bracketed + m_small];
}

Extents Alterazione::GetExtents() const
{
    return GetMetrics(GetGlyph()).GetExtents();
}

void Alterazione::FillLogEntry(EditCommand& entry) const
{
    // Without an owner there is no slot to report, and the entry stays as the caller passed it.
    if (!GetOwner())
        return;
    FillKindAndColor(entry);
    const auto accidentals = GetOwner()->GetSigns(SignSlot::Accidental);
    // Slots count from 1, so the first accidental, found at offset 0, is logged as slot 1.
    entry.Path1.accidentalSlot = std::ranges::find(accidentals, this) - accidentals.begin() + 1;
    // Although const, logging changes the owning note: this accidental becomes its last added one.
    // An owner that is no Nota is left alone.
    if (auto* note = dynamic_cast<Nota*>(GetOwner()))
        note->GetAlterazComposta().SetLastAdded(entry.Path1.accidentalSlot);
    entry.Path1.accidentalCount = accidentals.size();
    entry.ArgV[kArgSubVariant] = m_bracketed;
}

}  // namespace partora

/*
 * Draws and measures clefs from a table with a row for each shape, which gives the glyph and staff
 * line for both sizes. Lookups return a reference into that table, and the position of a row also
 * yields the clef's command. The base extents are a stored copy of the glyph's measure, so
 * whatever changes the kind or the size must measure again, as SetClef, SetSmall and PlaceOnStaff
 * do.
 */
#include "symbols/chiave.h"

#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"

namespace partora {
namespace {

using namespace glyph;

// clang-format off
constexpr ClefInfo kClefs[] = {
    // kind                normal                small                      family line small offset
    {Kind::CViolino,       kTrebleClef,          kSmallTrebleClef,          2, 2, 2,   0},
    {Kind::CViolino8,      kTreble8BelowClef,    kSmallTreble8BelowClef,    2, 2, 2,   0},
    {Kind::CViolino8Sopra, kTreble8AboveClef,    kSmallTreble8AboveClef,    2, 2, 2,   0},
    {Kind::CBasso,         kBassClef,            kSmallBassClef,            8, 6, 4, -12},
    {Kind::CBasso8,        kBass8BelowClef,      kSmallBass8BelowClef,      8, 6, 4, -12},
    {Kind::CBasso8Sopra,   kBass8AboveClef,      kSmallBass8AboveClef,      8, 6, 6, -12},
    {Kind::CBassoOld,      kOldBassClef,         kSmallOldBassClef,         8, 6, 6, -12},
    {Kind::CBaritono,      kBassClef,            kSmallBassClef,            8, 4, 2, -10},
    {Kind::CTenore,        kCClef,               kSmallCClef,               5, 6, 6,  -8},
    {Kind::CTenore8,       kC8Clef,              kSmallC8Clef,              5, 6, 6,  -8},
    {Kind::CContralto,     kCClef,               kSmallCClef,               5, 4, 4,  -6},
    {Kind::CMezzoSoprano,  kCClef,               kSmallCClef,               5, 2, 2,  -4},
    {Kind::CSoprano,       kCClef,               kSmallCClef,               5, 0, 0,  -2},
    {Kind::CPercusBox,     kPercussionBoxClef,   kSmallPercussionBoxClef,   8, 6, 6,   0},
    {Kind::CPercus2Lines,  kPercussionLinesClef, kSmallPercussionLinesClef, 8, 6, 6,   0},
    {Kind::CTab,           kTabClef,             kSmallTabClef,             8, 6, 6,   0},
    {Kind::CVuota,         kCClef,               kSmallCClef,               8, 6, 6,   0},
};
// clang-format on

}  // namespace

std::span<const ClefInfo> GetClefs()
{
    return kClefs;
}

const ClefInfo& GetClefInfo(Kind kind)
{
    const auto* found = std::ranges::find(kClefs, kind, &ClefInfo::kind);
    // The first row, CViolino, stands in for an unknown kind, so callers can use the result
    // without a check.
    return found == std::end(kClefs) ? kClefs[0] : *found;
}

// The kind passes through the table, so one that is no clef is stored as CViolino and not as
// given.
Chiave::Chiave(Kind kind, bool small) : Spazio(GetClefInfo(kind).kind)
{
    Spacings() = PerLayout<Spacing>({.automatic = 1000});
    // Its room is its glyph's from the start, before a header or layer first places it.
    Chiave::SetSmall(small);
}

Cmd Chiave::GetCommand() const
{
    // Subtracting the table's start from the row's address gives its index, which works only while
    // GetClefInfo returns a reference into this same table. CBasso, in the fourth row, gives
    // FirstClef + 3.
    return Cmd::FirstClef + static_cast<int>(&GetClefInfo(GetKind()) - GetClefs().data());
}

void Chiave::FillLogEntry(EditCommand& entry) const
{
    Spazio::FillLogEntry(entry);
    entry.ArgV[kArgSpaceCode] = static_cast<std::int16_t>(GetCommand());
}

int Chiave::GetClefLine() const
{
    const ClefInfo& info = GetClefInfo(GetKind());
    // The two sizes can stand on different lines: CBasso has 6 when normal and 4 when small, so
    // GetStaffLift raises the small one two steps less.
    return IsSmall() ? info.smallLine : info.line;
}

Glyph Chiave::GetGlyph() const
{
    const ClefInfo& info = GetClefInfo(GetKind());
    return IsSmall() ? info.small : info.normal;
}

Extents Chiave::MeasureGlyph() const
{
    Extents extents = GetMetrics(GetGlyph()).GetExtents();
    // The normal bass clef asks for less room below than its glyph covers.
    constexpr int kBassClefDownTrim = 5;
    // Tests the kind, not the glyph: CBaritono draws the same kBassClef but keeps its full extent
    // below.
    if (GetKind() == Kind::CBasso && !IsSmall())
        extents.down -= kBassClefDownTrim;
    return extents;
}

void Chiave::SetSmall(bool small)
{
    // The size must be set before measuring, because MeasureGlyph picks the glyph by IsSmall.
    Spazio::SetSmall(small);
    SetBaseExtents(MeasureGlyph());
}

void Chiave::PlaceOnStaff(GPoint origin)
{
    SetBaseExtents(MeasureGlyph());
    // The origin is handed on as the bottom line's point; the height of the clef's own line is not
    // added here.
    Figura::SetPos(nullptr, origin);
}

void Chiave::Draw()
{
    if (!IsVisible())
        return;
    Figura::Draw();  // NOLINT(bugprone-parent-virtual-call): without a space's outline
    // CVuota draws nothing, yet its row names the C clef glyphs, so it still takes the room of a C
    // clef of its size.
    if (GetKind() != Kind::CVuota)
        DrawGlyph(GetPos(), GetGlyph());
}

}  // namespace partora

/*
 * Creates, measures, draws and logs a family of line-like spanners, choosing the behaviour by kind
 * in a switch within each method. The single variant value is read differently by each kind: as a
 * direction, an octave type or a character code. A kind that a switch does not list falls to its
 * default, which in measuring and drawing is the bend with its tuplet bracket metrics. A new kind
 * therefore has to be added to Make, GetSegmHeight and DrawSegm alike, and to FillLogEntry if its
 * variant matters.
 */
#include "symbols/line_spanner.h"

#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"

namespace partora {
namespace {

using namespace glyph;

int GetGlyphHeight(Glyph glyph)
{
    return GetMetrics(glyph).up + GetMetrics(glyph).down;
}

/// One wave glyph every 9.6 units, the first 7.2 units before `origin.x + shift`; the fraction is dropped after the
/// shift is added.
void DrawWaves(GPoint origin, int shift, int first, double last)
{
    // The bound is fractional and inclusive. A plain wave 120 wide passes 10 * 1.23 + 1 = 13.3, so
    // i runs from 0 to 13 and the last glyph lies at 13 * 9.6 - 7.2 = 117.6.
    for (int i = first; i <= last; ++i) {
        const double x = shift + (i - (0.2 * (i - 1) + 0.8)) * 12;
        DrawGlyphAtPen(origin + GPoint{static_cast<int>(x), 0}, kLineWave);
    }
}

void DrawArrow(const Segm& segment)
{
    const GPoint tail = segment.pos + GPoint{0, segment.height / 2};
    const GPoint tip = tail + GPoint{segment.width, 0};
    // The barbs reach back two thirds of the width but at most 20 units: 16 for a width of 24, and
    // 20 from a width of 30 on.
    const int barbX = tip.x - std::min(segment.width * 2 / 3, 20);
    for (const GPoint end : {tail, GPoint{barbX, segment.pos.y}, GPoint{barbX, segment.pos.y + segment.height}})
        CurDevice().DrawLine(tip, end);
}

}  // namespace

Glyph LineSpanner::GetOctaveGlyph() const
{
    constexpr Glyph kGlyphs[] = {kOctave8va, kOctave8vb, kOctave15ma, kOctave15mb};
    // Clamping keeps the index inside the table, so a variant below 0 draws as 8va and one above 3
    // as 15mb.
    return kGlyphs[std::clamp(m_variant, 0, 3)];
}

std::unique_ptr<LineSpanner> LineSpanner::Make(Kind kind, int variant)
{
    std::unique_ptr<LineSpanner> made;
    switch (kind) {
    case Kind::Forcella: made = std::make_unique<Forcella>(); break;
    case Kind::ModifOttava: made = std::make_unique<ModifOttava>(variant); break;
    case Kind::CambioRit: made = std::make_unique<CambioRit>(variant); break;
    case Kind::Onda: made = std::make_unique<Onda>(); break;
    case Kind::Freccia: made = std::make_unique<Freccia>(); break;
    case Kind::TrilloOnda: made = std::make_unique<TrilloOnda>(); break;
    case Kind::PedaleFinoA: made = std::make_unique<PedaleFinoA>(); break;
    case Kind::Bend: made = std::make_unique<Bend>(); break;
    default: made = std::make_unique<LineSpanner>(kind); break;
    }
    // Several of the classes above are built without the variant, so it is set here for all of
    // them. For a hairpin this replaces the diminuendo that its default constructor chose.
    made->SetVariant(variant);
    return made;
}

void LineSpanner::AutoUpDown()
{
    if (GetKind() == Kind::Bend)
        SetUpDown(GetDirectionInputs().ChooseBracketSide());
}

int LineSpanner::GetSegmHeight(int width) const
{
    switch (GetKind()) {
    case Kind::Forcella: {
        const int height = GetMetrics(kHairpin).down + GetMetrics(kHairpin).up + 12;
        // Rounded down to an even number, so 17 becomes 16.
        return height - height % 2;
    }
    case Kind::ModifOttava: return m_variant >= 0 && m_variant <= 3 ? GetGlyphHeight(GetOctaveGlyph()) : width;
    case Kind::PedaleFinoA: return 24;
    case Kind::Onda: return GetGlyphHeight(kLineWave);
    case Kind::TrilloOnda: return GetGlyphHeight(kLineWave);
    // The division comes first, so the height is even and grows in steps: a width of 100 gives 8 *
    // 2 = 16, and one below 12 gives 0.
    case Kind::Freccia: return width / 12 * 2;
    case Kind::CambioRit: return Screen().GetFont(FontSlot::Text).GetHeight();
    default: return GetMetrics(kTupletBracket).left + GetMetrics(kTupletBracket).right;
    }
}

void LineSpanner::Draw()
{
    IntEsteso::Draw();
    if (GetKind() != Kind::Forcella)
        return;
    // This follows the base class's drawing, which thus still finds the height from the layout.
    // Drawing changes the segments, so a height read before and after it can differ.
    for (Segm& segment : Segments())
        segment.height = std::clamp(GetMetrics(kHairpin).down + 12, kLowestSegment, kHighestSegment);
}

void LineSpanner::UpdateFigExtents()
{
    if (GetKind() == Kind::Bend)
        GrowFiguresUnderBracket();
}

void LineSpanner::DrawSegm(const Segm& segment) const
{
    const int lengths = segment.width / 12;
    switch (GetKind()) {
    case Kind::Forcella: return DrawHairpin(segment);
    case Kind::ModifOttava: return DrawOctaveLine(segment);
    case Kind::PedaleFinoA: return DrawPedalLine(segment);
    case Kind::Onda: {
        // The horizontal reference goes in as the shift, so that it is summed before the fraction
        // is cut. With a reference of 10 the first glyph lands at 2.8, cut to 2, whereas cutting
        // -7.2 alone would give 3.
        const GPoint ref = GetMetrics(kLineWave).ref;
        return DrawWaves(segment.pos + GPoint{0, ref.y}, ref.x, 0, lengths * 1.23 + 1);
    }
    case Kind::TrilloOnda:
        DrawGlyphAtPen(segment.pos + GetMetrics(kTrillLineSign).ref, kTrill);
        // Counting from 1 leaves out the glyph that would start left of the reference, where the
        // trill sign stands; the first one lies 2 units right of it.
        return DrawWaves(segment.pos + GetMetrics(kTrillLineWave).ref, 0, 1, lengths * 1.24 + 1);
    case Kind::Freccia: return DrawArrow(segment);
    case Kind::CambioRit: return DrawRefrainChange(segment);
    default: return DrawBend(segment);
    }
}

/// A segment that lacks the hairpin's point starts half open.
void LineSpanner::DrawHairpin(const Segm& segment) const
{
    // Any variant other than kCrescendo is drawn as a diminuendo.
    const bool crescendo = m_variant == kCrescendo;
    const int narrowX = segment.pos.x + (crescendo ? 0 : segment.width);
    const int wideX = segment.pos.x + (crescendo ? segment.width : 0);
    const int opening = GetMetrics(kHairpin).down + 12 - GetMetrics(kHairpin).up;
    // The point belongs to the left end of a crescendo and the right end of a diminuendo, hence
    // the different flags. With an opening of 16, a pointed end has both lines at 8, and a cut one
    // has them at 12 and 4. The wide end gets the full 16 in each segment.
    const bool pointed = crescendo ? segment.starts : segment.ends;
    const int y = segment.pos.y;
    CurDevice().DrawLine({narrowX, y + (pointed ? opening / 2 : 3 * opening / 4)}, {wideX, y + opening},
                         GetLineStyle());
    CurDevice().DrawLine({narrowX, y + (pointed ? opening / 2 : opening / 4)}, {wideX, y}, GetLineStyle());
}

void LineSpanner::DrawOctaveLine(const Segm& segment) const
{
    constexpr int kDashPitch = 9;
    constexpr int kDashLength = 6;
    const GlyphMetrics& sign = GetMetrics(GetOctaveGlyph());
    const int signWidth = sign.left + sign.right;
    DrawGlyph(segment.pos + GPoint{signWidth / 2, sign.down}, GetOctaveGlyph());

    const int signHeight = GetGlyphHeight(GetOctaveGlyph());
    const GPoint start = segment.pos + GetMetrics(GetUpDown() ? kOctaveLineAbove : kOctaveLineBelow).ref +
                         GPoint{0, GetUpDown() ? signHeight : -signHeight};
    const GPoint end = start + GPoint{segment.width, 0};
    GPoint dash = start + GPoint{signWidth, 0};
    // Each dash is 6 long with 3 blank. A width of 100 with a sign 19 wide leaves 81, which makes
    // 9 dashes; a segment no wider than its sign gets none.
    for (int n = (segment.width - signWidth) / kDashPitch; n > 0; --n, dash.x += kDashPitch)
        CurDevice().DrawLine(dash, dash + GPoint{kDashLength, 0});
    CurDevice().DrawLine(end, end + GPoint{0, GetUpDown() ? -kDashPitch : kDashPitch});
    // This closing stroke covers the remainder of the division, so after the last dash at most 2
    // units stay blank before it.
    CurDevice().DrawLine(end, end - GPoint{kDashPitch, 0});
}

void LineSpanner::DrawPedalLine(const Segm& segment) const
{
    constexpr int kSignWidth = 26;
    const GPoint start = segment.pos + GetMetrics(GetUpDown() ? kPedalLineAbove : kPedalLineBelow).ref;
    const GPoint end = start + GPoint{segment.width, 0};
    DrawGlyphAtPen(start, kPedalDown);
    // The line starts 26 units in, leaving room for the pedal sign. Neither sign depends on where
    // the spanner starts or ends, so each segment shows both.
    CurDevice().DrawLine(start + GPoint{kSignWidth, 0}, end);
    DrawGlyph(end, kPedalRelease);
}

void LineSpanner::DrawRefrainChange(const Segm& segment) const
{
    const GPoint foot = segment.pos + GetMetrics(kRefrainLine).ref;
    const GPoint top = foot + GPoint{0, segment.height};
    // Only the segment with the start carries the letter and the upright; later ones continue the
    // horizontal line alone.
    if (segment.starts) {
        // The std::string makes this a concatenation; a char added to a bare literal would be
        // pointer arithmetic. Variant 65 prints "A .".
        CurDevice().DrawText(segment.pos + GetMetrics(kRefrainText).ref,
                             static_cast<char>(m_variant) + std::string(" ."), FontSlot::Text);
        CurDevice().DrawLine(foot, top);
    }
    CurDevice().DrawLine(top, top + GPoint{segment.width, 0});
}

void LineSpanner::DrawBend(const Segm& segment) const
{
    const GlyphMetrics& bracket = GetMetrics(kTupletBracket);
    const GPoint hook{0, GetUpDown() ? -bracket.left : bracket.left};
    const GPoint left =
        segment.pos + GPoint{-GetStartFigure()->GetBaseExtents().left, GetUpDown() ? bracket.left : bracket.right};
    // Unlike the left end, which moves out to the start figure's edge, the right end ignores the
    // end figure and stops 2 units short of the segment.
    const GPoint right{segment.pos.x + segment.width - 2, left.y};
    CurDevice().MoveTo(left + hook);
    for (const GPoint point : {left, right, right + hook})
        CurDevice().LineTo(point, GetLineStyle());
}

void LineSpanner::FillLogEntry(EditCommand& entry) const
{
    IntEsteso::FillLogEntry(entry);
    // Only a hairpin, an octave line and a refrain change have data of their own; the other lines leave the entry's
    // arguments as the command gave them.
    switch (GetKind()) {
    case Kind::Forcella: entry.ArgV[kArgSubVariant] = static_cast<std::int16_t>(m_variant); break;
    case Kind::ModifOttava: entry.ArgV[kArgVariant] = static_cast<std::int16_t>(m_variant); break;
    case Kind::CambioRit: entry.ArgV[kArgValue] = static_cast<std::int16_t>(m_variant); break;
    default: break;
    }
}

}  // namespace partora

/*
 * Draws a tuplet's number with its bracket and scales the durations of the figures under it. One
 * stored number serves both: it picks the playing ratio and is the text that is printed. The
 * no-line flag touches only the drawing and the room taken from the figures, not the ratio.
 * Segment height, line and hooks come from the same bracket metrics, so a change to those moves
 * them together.
 */
#include "symbols/legat_quadra.h"

#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"

namespace partora {
namespace {

float GetRatio(int tuplet, int numerator, int denominator)
{
    // Compound time is told by the numerator alone, so 3/4 counts as triple just as 6/8 does.
    const bool triple = numerator % 3 == 0;
    // A numerator divisible by 5 or 7 gives the ratio of the signature itself: 5/8 yields 0.625,
    // while 2/4 or 6/8 yields 1.5.
    const float duplet = numerator % 5 != 0 && numerator % 7 != 0
                             ? 1.5F
                             : static_cast<float>(numerator) / static_cast<float>(denominator);
    const auto byBeat = [&](float quarter, float eighth, float sixteenth) {
        return denominator == 4 ? quarter : denominator == 8 ? eighth : denominator == 16 ? sixteenth : 1;
    };
    switch (tuplet) {
    case 0:
    case 1: return 1;
    case 2: return duplet;
    case 3:
    case 6: return 2.0F / 3;
    case 4: return triple ? byBeat(3.0F / 4, 3.0F / 4, 5.0F / 8) : duplet;
    case 5: return triple ? byBeat(4.0F / 5, 3.0F / 5, 3.0F / 5) : byBeat(4.0F / 5, 6.0F / 5, 1);
    case 7: return triple ? byBeat(6.0F / 7, 6.0F / 7, 6.0F / 7) : 4.0F / 7;
    case 8: return triple ? 3.0F / 4 : 1.5F;
    // Other numbers play n figures in the time of n - 1, so 9 gives 8/9.
    default: return static_cast<float>(tuplet - 1) / static_cast<float>(tuplet);
    }
}

}  // namespace

// Parts of the signature are cut to whole numbers first. In a triplet a duration of 0.75 becomes
// 0.5.
float LegatQuadra::ScaleDuration(float duration, float denominator, float numerator) const
{
    return duration * GetRatio(m_number, static_cast<int>(numerator), static_cast<int>(denominator));
}

int LegatQuadra::GetSegmHeight(int) const
{
    const GlyphMetrics& bracket = GetMetrics(glyph::kTupletBracket);
    return bracket.left + bracket.right;
}

void LegatQuadra::UpdateFigExtents()
{
    if (!m_noLine)
        GrowFiguresUnderBracket();
}

void LegatQuadra::DrawSegm(const Segm& segment) const
{
    const GlyphMetrics& bracket = GetMetrics(glyph::kTupletBracket);
    const std::string number = std::to_string(m_number);
    const int numberWidth = MeasureText(number, FontSlot::Text).right;
    // Above the notes the number stands just over the line, below them it hangs from the segment's foot.
    CurDevice().DrawText(
        {segment.pos.x + (segment.width - numberWidth) / 2, segment.pos.y + (GetUpDown() ? bracket.right : 0)}, number,
        FontSlot::Text);
    if (m_noLine)
        return;

    // The line runs from the first head's left edge to the last head's right edge, open around the number twice
    // as wide as it.
    const int y = segment.pos.y + (GetUpDown() ? bracket.left : bracket.right);
    const int hook = GetUpDown() ? -bracket.left : bracket.left;
    const int left = segment.pos.x - GetStartFigure()->GetBaseExtents().left;
    // With a segment 100 wide and a number 10 wide, the number spans 45 to 55 and the gap 40 to
    // 60.
    const int gapStart = segment.pos.x + (segment.width - 2 * numberWidth) / 2;
    const int right = segment.pos.x + segment.width + GetEndFigure()->GetBaseExtents().right;
    for (const auto& [outer, inner] : {std::pair(left, gapStart), std::pair(right, gapStart + 2 * numberWidth)}) {
        CurDevice().MoveTo({outer, y + hook});
        CurDevice().LineTo({outer, y});
        CurDevice().LineTo({inner, y});
    }
}

void LegatQuadra::FillLogEntry(EditCommand& entry) const
{
    IntEsteso::FillLogEntry(entry);
    entry.ArgV[kArgValue] = m_number;
    // The slot holds the no-line flag as it stands, so 1 means that the line is absent.
    entry.ArgV[kArgTupletLine] = m_noLine;
}

}  // namespace partora

/*
 * Measures, compares, logs and draws the words attached to a figure: free texts and annotations,
 * and the boxed timpani sign. Layout relies on the extents given here, so they must cover what the
 * drawing methods put around the same position. Both classes measure their text afresh on each
 * call, so a changed wording needs no other update.
 */
#include "symbols/figure_text.h"

#include "core/graphics/gscreen.h"
#include "symbols/editing_options.h"
#include "symbols/inspector.h"

namespace partora {

bool FigureText::Equals(const Indicazione& other) const
{
    // The cast is reached only once the base comparison holds. Whether the words are hidden takes
    // no part.
    return Indicazione::Equals(other) && static_cast<const FigureText&>(other).m_text == m_text;
}

void FigureText::FillLogEntryWithFigure(EditCommand& entry) const
{
    FillEntryOfFigure(entry);
    entry.ArgV[kArgValue] = m_hidden;
    entry.Text = m_text;
}

Extents FigureText::GetExtents() const
{
    const Extents text = MeasureText(m_text, FontSlot::Text);
    // Half the width goes to each side with a small margin: a text reaching 20 to the right gives
    // 12 left and 11 right.
    return {text.up, text.down, text.right / 2 + 2, text.right / 2 + 1};
}

void FigureText::Draw()
{
    // Only a generic text can be hidden; an annotation is always drawn.
    const bool generic = GetKind() == Kind::TGenerico;
    if (m_text.empty() || (generic && m_hidden && !Options().showHiddenTexts))
        return;
    const int shift = generic ? GetWidth() / 2 : 0;
    CurDevice().SetColor(GetShownColor());
    CurDevice().DrawText(GetShownPos() - GPoint{shift, 0}, m_text, FontSlot::Text);
}

bool FigureText::Inspect()
{
    return Use<Inspector>().RunGenericTextDlg(*this);
}

bool Timpano::Equals(const Indicazione& other) const
{
    if (!Indicazione::Equals(other))
        return false;
    const auto& timpano = static_cast<const Timpano&>(other);
    return timpano.m_text == m_text && timpano.m_arrow == m_arrow;
}

void Timpano::FillLogEntryWithFigure(EditCommand& entry) const
{
    FillEntryOfFigure(entry);
    entry.ArgV[kArgValue] = static_cast<std::int16_t>(m_arrow);
    entry.Text = m_text;
}

Extents Timpano::GetExtents() const
{
    const Extents text = MeasureText(m_text, FontSlot::Text);
    // With an arrow the left side is 34, as the tip lies 4 left of the pen and the shaft runs 30
    // further.
    return {text.up + 1, 5, m_arrow ? 34 : 5, text.right + 5};
}

void Timpano::Draw()
{
    // Its box is drawn even before the sign is placed; its text and arrow only once it is.
    const bool placed = GetPos() != GPoint{};
    const GPoint pen = GetShownPos();
    const Extents extents = GetExtents();
    CurDevice().SetColor(GetShownColor());
    if (placed)
        CurDevice().DrawText(pen, m_text, FontSlot::Text);
    // The left side is a fixed 4, not that of the extents, or the box would stretch around the
    // arrow.
    CurDevice().DrawRect(GRect::FromExtents(pen, {extents.up, 4, 4, extents.right}), false);
    if (!m_arrow || !placed)
        return;
    // The tip lies midway between the barbs: with an upper extent of 12 it is at height 4, and
    // they end at -2 and 10.
    const GPoint tip = pen + GPoint{-4, extents.up / 2 - 2};
    for (const GPoint end : {tip - GPoint{30, 0}, pen + GPoint{-14, -2}, pen + GPoint{-14, extents.up - 2}})
        CurDevice().DrawLine(tip, end);
}

}  // namespace partora

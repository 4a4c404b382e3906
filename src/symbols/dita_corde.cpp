#include "symbols/dita_corde.h"

#include "base/text.h"
#include "core/graphics/gscreen.h"

namespace partora {
namespace {

constexpr int kStringPitch = 7;
constexpr int kFretPitch = 8;
constexpr int kGridTop = 16;
constexpr int kGridBottom = -24;
constexpr int kNutThickness = 3;

int MeasureWidth(const std::string& text)
{
    return MeasureText(text, FontSlot::Text).right;
}

void DrawCentred(GPoint point, const std::string& text)
{
    CurDevice().DrawText(point - GPoint{MeasureWidth(text) / 2, 0}, text, FontSlot::Text);
}

std::string FormatPosition(int position)
{
    return Format("%d fr", position);
}

}  // namespace

DitaCorde::DitaCorde(std::string name, int strings, std::string_view frets, std::string barre, int position,
                     std::string_view fingers)
    : DitaCorde(ChordShape{std::move(name), std::string(frets.substr(0, std::max(strings, 0))), std::move(barre),
                           position, std::string(fingers.substr(0, std::max(strings, 0)))})
{
    m_shape.fingers.resize(m_shape.frets.size(), '7');
    m_strings = std::max(strings, 0);
}

DitaCorde::DitaCorde(std::string_view text)
    : DitaCorde(ChordShape::FromText(text).value_or(ChordShape{.frets = "o", .fingers = "7"}))
{
}

int DitaCorde::StringX(int string) const
{
    return (IsAtNut() - CountStrings() / 2 + string) * kStringPitch;
}

void DitaCorde::FillLogEntryWithFigure(EditCommand& entry) const
{
    FillEntryOfFigure(entry);
    entry.Text = FormatText();
}

Extents DitaCorde::GetExtents() const
{
    return {IsAtNut() ? 55 : 52, 44, -StringX(0), StringX(CountStrings() - 1)};
}

/// The name is centred over the grid, the marks of open and muted strings over their strings, and the position
/// label stands beside the last string.
Extents DitaCorde::GetDrawnExtents() const
{
    Extents drawn = GetExtents();
    const int name = MeasureWidth(m_shape.name);
    drawn.left = std::max(drawn.left, name / 2);
    drawn.right = std::max(drawn.right, name - name / 2);
    for (const int string : {0, CountStrings() - 1}) {
        const std::string mark{IsDigit(m_shape.FretOf(string)) ? GetFingerLabel(string) : m_shape.FretOf(string)};
        const int width = MeasureWidth(mark);
        drawn.left = std::max(drawn.left, width / 2 + 1 - StringX(string));
        drawn.right = std::max(drawn.right, StringX(string) + width - width / 2);
    }
    if (!IsAtNut())
        drawn.right =
            std::max(drawn.right, StringX(CountStrings() - 1) + 5 + MeasureWidth(FormatPosition(m_shape.position)));
    return drawn;
}

void DitaCorde::Draw()
{
    CurDevice().SetColor(GetShownColor());
    DrawGrid();
    DrawFingers();
    DrawTopEdge();
    if (m_shape.HasBarre())
        DrawBarre();
    DrawCentred(GetShownPos() + GPoint{0, IsAtNut() ? 39 : 36}, m_shape.name);
}

void DitaCorde::DrawGrid() const
{
    const int last = CountStrings() - 1;
    for (int string = 0; string <= last; ++string)
        CurDevice().DrawLine(OnString(string, kGridBottom), OnString(string, kGridTop));
    // The frets below the top edge, which is the nut or a thin line.
    for (int y = kGridTop - kFretPitch; y >= kGridBottom; y -= kFretPitch)
        CurDevice().DrawLine(OnString(last, y), OnString(0, y));
}

void DitaCorde::DrawTopEdge() const
{
    const int last = CountStrings() - 1;
    if (IsAtNut()) {
        // The nut is a band from the top line down; the marks of open and muted strings and a barre over the first
        // fret stand higher at the nut.
        CurDevice().DrawBand(OnString(0, kGridTop), OnString(last, kGridTop), kNutThickness);
        return;
    }
    CurDevice().DrawLine(OnString(last, kGridTop), OnString(0, kGridTop));
    CurDevice().DrawText(OnString(last, 8) + GPoint{5, 0}, FormatPosition(m_shape.position), FontSlot::Text);
}

void DitaCorde::DrawFingers() const
{
    for (int string = 0; string < CountStrings(); ++string) {
        const char fret = m_shape.FretOf(string);
        if (!IsDigit(fret)) {
            DrawCentred(OnString(string, IsAtNut() ? 22 : 19), {fret});
            continue;
        }
        DrawCentred(OnString(string, -34) - GPoint{1, 0}, {GetFingerLabel(string)});
        const GPoint dot = OnString(string, kGridTop - kFretPitch / 2 - (fret - '1') * kFretPitch);
        CurDevice().DrawEllipse(GRect::FromExtents(dot, {3, 3, 2, 2}), true);
    }
}

void DitaCorde::DrawBarre() const
{
    const int first = m_shape.barre[0] - '1';
    const char fret = m_shape.FretOf(first);
    const int row = IsDigit(fret) ? fret - '1' : 0;
    const int y = kGridTop + 1 - row * kFretPitch + (row == 0 && IsAtNut() ? kNutThickness : 0);
    // The barre takes the colour that new objects get, whatever the diagram's; the name is drawn in the diagram's.
    CurDevice().SetColor(kForeColor);
    CurDevice().DrawSlur(Slur(OnString(first, y), OnString(m_shape.barre[1] - '1', y + 1)));
    CurDevice().SetColor(GetShownColor());
}

}  // namespace partora

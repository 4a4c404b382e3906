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

void DrawCentred(GPoint point, const std::string& text)
{
    CurDevice().DrawText(point - GPoint{MeasureText(text, FontSlot::Text).right / 2, 0}, text, FontSlot::Text);
}

}  // namespace

int DitaCorde::StringX(int string) const
{
    return (IsAtNut() - CountStrings() / 2 + string) * kStringPitch;
}

Extents DitaCorde::GetExtents() const
{
    return {IsAtNut() ? 55 : 52, 44, -StringX(0), StringX(CountStrings() - 1)};
}

void DitaCorde::Draw()
{
    CurDevice().SetColor(GetShownColor());
    DrawGrid();
    DrawFingers();
    if (m_shape.HasBarre())
        DrawBarre();
    DrawCentred(GetShownPos() + GPoint{0, IsAtNut() ? 39 : 36}, m_shape.name);
}

void DitaCorde::DrawGrid() const
{
    const int last = CountStrings() - 1;
    for (int string = 0; string <= last; ++string)
        CurDevice().DrawLine(OnString(string, kGridBottom), OnString(string, kGridTop));
    for (int y = kGridBottom; y <= kGridTop; y += kFretPitch)
        CurDevice().DrawLine(OnString(0, y), OnString(last, y));
    if (IsAtNut())
        CurDevice().DrawBand(OnString(0, kGridTop), OnString(last, kGridTop), -kNutThickness);
    else
        CurDevice().DrawText(OnString(last, 8) + GPoint{5, 0}, Format("%d fr", m_shape.position), FontSlot::Text);
}

void DitaCorde::DrawFingers() const
{
    for (int string = 0; string < CountStrings(); ++string) {
        const char fret = m_shape.frets[string];
        const char finger = m_shape.fingers[string];
        if (!IsDigit(fret)) {
            DrawCentred(OnString(string, IsAtNut() ? 22 : 19), {fret});
            continue;
        }
        DrawCentred(OnString(string, -34) - GPoint{1, 0}, {finger == '9' ? 'T' : finger});
        const GPoint dot = OnString(string, kGridTop - kFretPitch / 2 - (fret - '1') * kFretPitch);
        CurDevice().DrawEllipse(GRect::FromExtents(dot, {3, 3, 2, 3}), true);
    }
}

void DitaCorde::DrawBarre() const
{
    const int first = m_shape.barre[0] - '1';
    const int row = IsDigit(m_shape.frets[first]) ? m_shape.frets[first] - '1' : 0;
    const int y = kGridTop + 1 - row * kFretPitch + (row == 0 && IsAtNut() ? kNutThickness : 0);
    CurDevice().DrawSlur(Slur(OnString(first, y), OnString(m_shape.barre[1] - '1', y + 1)));
}

}  // namespace partora

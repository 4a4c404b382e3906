#include "core/screen/button.h"

#include "base/text.h"
#include "core/command_groups.h"
#include "core/error_manager.h"
#include "core/graphics/gscreen.h"
#include "core/graphics/system_font.h"

#include <utility>
#include <vector>

namespace partora {

void Button::SetTextItem(std::string text, FontSlot font, int height, int width, Click click, bool marked,
                         Color faceColor)
{
    SetDrawItem(nullptr, height, width, std::move(click), marked, faceColor);
    m_text = std::move(text);
    m_font = font;
    m_pressed = false;
}

void Button::SetDrawItem(DrawFace draw, int height, int width, Click click, bool marked, Color faceColor)
{
    m_text.clear();
    m_font = FontSlot::None;
    SetSize(width, height);
    m_face = std::move(draw);
    m_click = std::move(click);
    m_marked = marked;
    m_faceColor = faceColor;
}

bool Button::IsEnabled() const
{
    return CommandGroups::GetState(m_group) != 0;
}

void Button::ChangeText(std::string text)
{
    if (m_face)
        ReportError(ErrorArea::Musical, "EC_BUTTON_GESTIONE", "Button", "ChangeText()");
    m_text = std::move(text);
    Paint(false);
}

void Button::ChangeText(std::string text, FontSlot font)
{
    m_font = font;
    ChangeText(std::move(text));
}

void Button::Draw()
{
    Paint(true);
}

void Button::Paint(bool withMark)
{
    GScreen& screen = Screen();
    GetMouse().Hide();
    screen.SetDrwMode(DrawMode::Copy);
    screen.SetColor(m_faceColor);
    screen.DrawRect(GetRect(), true);
    screen.SetColor(IsEnabled() ? GetColor() : kLightBevelColor);
    if (withMark && m_marked) {
        constexpr char kCheckMark = static_cast<char>(254);
        screen.DrawText(GetPos() + GPoint{GetWidth() * 3 / 4, 5}, std::string_view(&kCheckMark, 1), FontSlot::Text);
    }
    if (m_face)
        m_face(GetRect());
    else
        DrawLabel();
    if (m_active)
        screen.Draw3DFrame(GetRect(), !m_pressed);
    GetMouse().Show();
}

void Button::DrawLabel() const
{
    const std::string_view label = Trim(m_text);
    if (m_font != FontSlot::Text && m_font != FontSlot::Big) {
        DrawGlyphLabel(label);
        return;
    }
    const Extents size = MeasureText(label, m_font);
    if (m_font == FontSlot::Text && size.right > GetWidth() - kLabelMargin) {
        DrawFittedLabel(label);
        return;
    }
    const GPoint pen{(GetWidth() - size.right) / 2, (GetHeight() - size.up - size.down) / 2 + size.down};
    Screen().DrawText(GetPos() + pen, label, m_font);
}

void Button::DrawFittedLabel(std::string_view label) const
{
    // The text font's letters are this face at 14 pixels. A word too long for the button keeps their height and is
    // set narrower, so that it reads whole beside the words that fit.
    constexpr int kPoints = 10;
    constexpr double kHeightScale = 14.0 / (kPoints * 96.0 / 72.0);
    const SystemFont font{.face = "Liberation Serif", .pointSize = kPoints};
    const TextExtent size = MeasureText(font, label);
    const double natural = size.width * kHeightScale;
    const int room = GetWidth() - kLabelMargin;
    const double widthScale = natural > room ? room / natural * kHeightScale : kHeightScale;
    const auto width = static_cast<int>(size.width * widthScale);
    const auto height = static_cast<int>(size.height * kHeightScale);
    const GPoint upperLeft{(GetWidth() - width + 1) / 2, GetHeight() - (GetHeight() - height) / 2};
    Screen().DrawScaledString(GetPos() + upperLeft, label, font, widthScale, kHeightScale);
}

void Button::DrawGlyphLabel(std::string_view label) const
{
    // A music font's glyphs lie anywhere around their reference points: they are set side by side by their ink on
    // one base line, a blank a few pixels wide, or narrower where the label would not fit.
    constexpr int kGap = 1;
    struct Placed {
        Glyph glyph;
        int at;
    };
    std::vector<Placed> placed;
    int right = 0;
    int down = 0;
    int up = 0;
    for (const int blank : {3, 1, 0}) {
        placed.clear();
        right = down = up = 0;
        int pen = 0;
        for (const char code : label) {
            if (code == ' ') {
                pen += blank;
                continue;
            }
            const Glyph glyph{static_cast<GlyphCode>(code), m_font};
            const GlyphMetrics& ink = GetMetrics(glyph);
            placed.push_back({glyph, pen + ink.left});
            right = pen + ink.left + ink.right;
            down = std::max(down, ink.down);
            up = std::max(up, ink.up);
            pen = right + kGap;
        }
        if (right <= GetWidth() - kLabelMargin)
            break;
    }
    const GPoint origin = GetRect().Center() - GPoint{right / 2, (up - down) / 2};
    for (const auto& [glyph, at] : placed)
        DrawGlyph(origin + GPoint{at, 0}, glyph);
}

bool Button::LeftDown(GPoint point)
{
    if (!IsEnabled() || !m_active || !IsPointIn(point))
        return false;
    m_pressed = true;
    Draw();
    return true;
}

int Button::LeftUp(GPoint point)
{
    if (!IsEnabled() || !m_active)
        return 0;
    if (std::exchange(m_pressed, false))
        Draw();
    if (!IsPointIn(point))
        return 0;
    // The button of a window that is on screen closes it.
    if (ScreenWindow* window = GetWindow(); window && ScreenObjectList().FindByWindow(window)) {
        Screen().GCloseWindow(window);
        return 0;
    }
    // The click may destroy the button with its palette: it runs from a copy, and nothing here is touched after it.
    const Click click = m_click;
    const int answer = click ? click() : 1;
    Screen().GSelectCurrentWindow();
    return answer;
}

}  // namespace partora

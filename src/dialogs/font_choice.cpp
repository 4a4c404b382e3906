/*
 * Converts between the score's font description and the toolkit's, and runs the toolkit's font
 * chooser on top of that: the initial font goes out through ToWxFont, and the user's pick is read
 * back field by field.
 */
#include "dialogs/font_choice.h"

#include "base/ui/wx_text.h"

#include <wx/fontdlg.h>

namespace partora {

wxFont ToWxFont(const SystemFont& font)
{
    // A size of 0 or below is raised to 1 point before the toolkit sees it.
    return wxFontInfo(std::max(font.pointSize, 1))
        .FaceName(ToWx(font.face))
        .Bold(font.IsBold())
        .Light(font.weight == FontWeight::Light)
        .Italic(font.style == FontStyle::Italic)
        .Slant(font.style == FontStyle::Slanted)
        .Underlined(font.underlined);
}

// The toolkit's finer weights collapse to three: medium (500) comes back as Normal, extra light
// (200) as Light.
std::optional<SystemFont> ChooseFont(wxWindow& parent, const SystemFont& initial)
{
    const wxFont font = wxGetFontFromUser(&parent, ToWxFont(initial));
    // The toolkit reports a cancel as an invalid font.
    if (!font.IsOk())
        return std::nullopt;
    // The desktop's chooser has no underlining.
    const FontWeight weight = font.GetWeight() >= wxFONTWEIGHT_SEMIBOLD ? FontWeight::Bold
                              : font.GetWeight() <= wxFONTWEIGHT_LIGHT  ? FontWeight::Light
                                                                        : FontWeight::Normal;
    const FontStyle style = font.GetStyle() == wxFONTSTYLE_ITALIC  ? FontStyle::Italic
                            : font.GetStyle() == wxFONTSTYLE_SLANT ? FontStyle::Slanted
                                                                   : FontStyle::Upright;
    return SystemFont{FromWx(font.GetFaceName()), font.GetPointSize(), weight, style, initial.underlined};
}

}  // namespace partora

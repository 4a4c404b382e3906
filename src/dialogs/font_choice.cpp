#include "dialogs/font_choice.h"

#include "base/ui/wx_text.h"

#include <wx/fontdlg.h>

namespace partora {

wxFont ToWxFont(const SystemFont& font)
{
    return wxFontInfo(std::max(font.pointSize, 1))
        .FaceName(ToWx(font.face))
        .Bold(font.bold)
        .Italic(font.italic)
        .Underlined(font.underlined);
}

std::optional<SystemFont> ChooseFont(wxWindow& parent, const SystemFont& initial)
{
    const wxFont font = wxGetFontFromUser(&parent, ToWxFont(initial));
    if (!font.IsOk())
        return std::nullopt;
    // The desktop's chooser has no underlining.
    return SystemFont{FromWx(font.GetFaceName()), font.GetPointSize(), font.GetWeight() >= wxFONTWEIGHT_SEMIBOLD,
                      font.GetStyle() != wxFONTSTYLE_NORMAL, initial.underlined};
}

}  // namespace partora

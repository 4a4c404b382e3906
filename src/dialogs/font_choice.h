/// The desktop's fonts, between the toolkit and the score.
#pragma once

#include "core/graphics/system_font.h"

#include <wx/font.h>

#include <optional>

class wxWindow;

namespace partora {

wxFont ToWxFont(const SystemFont& font);
/// None when the user cancels.
std::optional<SystemFont> ChooseFont(wxWindow& parent, const SystemFont& initial);

}  // namespace partora

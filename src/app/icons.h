/// The pictures of the main window, which are installed as "icons/NAME.svg".
#pragma once

#include <string>
#include <wx/bitmap.h>

namespace partora {

/// Transparent when the file is missing.
wxBitmap LoadAppIcon(const std::string& name, int size);

}  // namespace partora

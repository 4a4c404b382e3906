/// A small picture that the screen device draws for a dialog.
#pragma once

#include "core/graphics/geometry.h"

#include <wx/bitmap.h>

#include <functional>

namespace partora {

/// Calls `draw` with a white canvas current, and with `anchor`, a pixel of the picture, in the device's coordinates.
wxBitmap RenderPreview(wxSize size, wxPoint anchor, const std::function<void(GPoint)>& draw);

}  // namespace partora

/// Brings the image of a `Canvas` to the screen.
#pragma once

#include "editor/lectern/kebo_window.h"

class wxDC;

namespace partora {

/// With its upper left corner at the context's origin, and grey around it.
void PaintCanvas(wxDC& context, Canvas& image);
void PaintMarks(wxDC& context, const std::vector<ExecMark>& marks);

/// Puts a rectangle of the image on the clipboard as a picture, and tells the user.
void CopyRectToClipboard(const Canvas& image, const GRect& rect);

}  // namespace partora

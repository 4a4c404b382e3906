/// Brings the image of a `Canvas` to the screen.
#pragma once

#include "editor/lectern/kebo_window.h"

class wxColour;
class wxDC;

namespace partora {

/// With its upper left corner at the context's origin, and the colour of a desk around it.
void PaintCanvas(wxDC& context, Canvas& image);
void PaintCanvas(wxDC& context, Canvas& image, const wxColour& around);
void PaintMarks(wxDC& context, const std::vector<ExecMark>& marks);

/// Puts a rectangle of the image on the clipboard as a picture, and tells the user.
void CopyRectToClipboard(const Canvas& image, const GRect& rect);

}  // namespace partora

/*
 * Draws a dialog's picture off screen, by making a local canvas the current view's, and copies its
 * pixels into a bitmap.
 */
#include "dialogs/preview.h"

#include "core/graphics/canvas.h"
#include "core/graphics/gscreen.h"

#include <wx/image.h>

namespace partora {

wxBitmap RenderPreview(wxSize size, wxPoint anchor, const std::function<void(GPoint)>& draw)
{
    Canvas canvas(size.x, size.y);
    {
        // The guard's scope ends before the pixels are read, so the view does not keep a pointer
        // to the local canvas.
        const ViewGuard guard;
        CurView().CurCanvas = &canvas;
        Screen().SetColor(kForeColor);
        draw({anchor.x, canvas.FlipY(anchor.y)});
        Screen().SetColor(kForeColor);
    }
    wxImage image(size);
    for (int row = 0; row < size.y; ++row) {
        for (int column = 0; column < size.x; ++column) {
            const std::uint32_t rgb = canvas.GetPixel(column, row);
            image.SetRGB(column, row, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
        }
    }
    return image;
}

}  // namespace partora

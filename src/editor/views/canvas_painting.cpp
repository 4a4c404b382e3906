/*
 * Draws a finished canvas image and coloured marks through wxWidgets, and copies part of such an
 * image to the clipboard. Where wxDC gives no direct means, the code draws on the Cairo context
 * beneath it, between a save and a restore so that source and operator don't leak into later
 * drawing.
 */
#include "editor/views/canvas_painting.h"

#include "base/prompts.h"

#include <cairo.h>
#include <wx/clipbrd.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/graphics.h>

namespace partora {

void PaintCanvas(wxDC& context, Canvas& image)
{
    constexpr unsigned char kDeskGrey = 153;
    PaintCanvas(context, image, wxColour(kDeskGrey, kDeskGrey, kDeskGrey));
}

void PaintCanvas(wxDC& context, Canvas& image, const wxColour& around)
{
    // The cast holds only while wxWidgets draws through its Cairo backend.
    auto* target = static_cast<cairo_t*>(context.GetGraphicsContext()->GetNativeContext());
    cairo_save(target);
    cairo_set_source_rgb(target, around.Red() / 255.0, around.Green() / 255.0, around.Blue() / 255.0);
    // Fills the whole clip area first; the image then covers its own extent and the colour stays
    // visible beyond it.
    cairo_paint(target);
    cairo_set_source_surface(target, image.Show(), 0, 0);
    // On a dense screen its pixels stay sharp.
    cairo_pattern_set_filter(cairo_get_source(target), CAIRO_FILTER_NEAREST);
    cairo_paint(target);
    cairo_restore(target);
}

void PaintMarks(wxDC& context, const std::vector<ExecMark>& marks)
{
    context.SetPen(*wxTRANSPARENT_PEN);
    for (const ExecMark& mark : marks) {
        const std::uint32_t rgb = ToRgb(mark.color);
        if (!mark.inverting) {
            context.SetBrush(wxColour(rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF));
            context.DrawRectangle(mark.x, mark.y, mark.width, mark.height);
            continue;
        }
        // As on the screen device: every channel of the colour that is bright turns that channel of the pixel over.
        auto* target = static_cast<cairo_t*>(context.GetGraphicsContext()->GetNativeContext());
        // Moves each channel's top bit to its lowest place and widens it to 0 or 255: 0x80FF40
        // becomes 0xFFFF00.
        const std::uint32_t saturated = (rgb >> 7 & 0x010101) * 0xFF;
        cairo_save(target);
        // Difference with 255 turns 200 into 55, and with 0 leaves it; drawing the same mark again
        // brings the pixels back.
        cairo_set_operator(target, CAIRO_OPERATOR_DIFFERENCE);
        cairo_set_source_rgb(target, (saturated >> 16) / 255.0, (saturated >> 8 & 0xFF) / 255.0,
                             (saturated & 0xFF) / 255.0);
        cairo_rectangle(target, mark.x, mark.y, mark.width, mark.height);
        cairo_fill(target);
        cairo_restore(target);
    }
}

void CopyRectToClipboard(const Canvas& image, const GRect& rect)
{
    // The excerpt is one pixel smaller each way, so a size below 2 would leave it empty.
    if (rect.Width() < 2 || rect.Height() < 2)
        return;
    wxImage excerpt(rect.Width() - 1, rect.Height() - 1);
    for (int row = 0; row < excerpt.GetHeight(); ++row) {
        for (int column = 0; column < excerpt.GetWidth(); ++column) {
            const std::uint32_t rgb = image.GetPixel(rect.left + column, image.FlipY(rect.top) + row);
            excerpt.SetRGB(column, row, rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF);
        }
    }
    if (!wxTheClipboard->Open())
        return;
    // The clipboard takes ownership of the data object, so it isn't deleted here.
    const bool copied = wxTheClipboard->SetData(new wxBitmapDataObject(excerpt));
    // Closed before the message, so that the clipboard isn't held while it shows.
    wxTheClipboard->Close();
    if (copied)
        MessageBox("The sub-image selected is in the clipboard");
}

}  // namespace partora

/*
 * Keeps a picture in a Cairo image surface, together with the context that draws on it. Changes go
 * through `Edit`, which calls `m_onChange` for the first one after a `Show`; further changes stay
 * silent until the surface is shown again. A change of size replaces surface and context, so the
 * old drawing and pointers taken from `Edit` or `Show` do not carry over.
 */
#include "core/graphics/canvas.h"

#include "core/graphics/cairo_color.h"

#include <cstring>
#include <utility>

namespace partora {

Canvas::Canvas(int width, int height)
{
    Resize(width, height);
}

void Canvas::Resize(int width, int height)
{
    constexpr int kLargestSide = 16384;
    width = std::clamp(width, 1, kLargestSide);
    height = std::clamp(height, 1, kLargestSide);
    // An unchanged size keeps the drawing.
    if (width == m_width && height == m_height)
        return;

    m_width = width;
    m_height = height;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    m_context.reset(cairo_create(surface), cairo_destroy);
    // The context holds its own reference, so the surface now lives as long as the context.
    cairo_surface_destroy(surface);
    cairo_set_antialias(m_context.get(), CAIRO_ANTIALIAS_NONE);
    Clear();
}

void Canvas::Clear(Color color)
{
    cairo_t* context = Edit();
    cairo_set_operator(context, CAIRO_OPERATOR_OVER);
    SetSource(context, ToRgb(color));
    cairo_paint(context);
}

void Canvas::CopyArea(const Canvas& source, int column, int row, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    cairo_t* context = Edit();
    cairo_save(context);
    // Replaces the pixels instead of blending them; the save and restore keep this operator and
    // source from later drawing.
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(context, cairo_get_target(source.m_context.get()), 0, 0);
    cairo_rectangle(context, column, row, width, height);
    cairo_fill(context);
    cairo_restore(context);
}

std::uint32_t Canvas::GetPixel(int column, int row) const
{
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    if (column < 0 || column >= m_width || row < 0 || row >= m_height)
        return kWhite;
    cairo_surface_t* surface = cairo_get_target(m_context.get());
    // Cairo may hold back drawing, so it has to be flushed before the bytes are read directly.
    cairo_surface_flush(surface);
    // Rows are a stride apart, which may be more than four bytes for each pixel of the width.
    const unsigned char* line = cairo_image_surface_get_data(surface) + row * cairo_image_surface_get_stride(surface);
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, line + column * sizeof pixel, sizeof pixel);
    // The top byte of an RGB24 pixel is unused and may hold anything.
    return pixel & kWhite;
}

bool Canvas::WritePng(const Path& path) const
{
    const auto append = [](void* writer, const unsigned char* bytes, unsigned count) {
        const bool written = static_cast<SafeFileWriter*>(writer)->Write({reinterpret_cast<const char*>(bytes), count});
        return written ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
    };
    SafeFileWriter writer(path);
    // The order matters: the file is committed only after Cairo has written the whole picture.
    return cairo_surface_write_to_png_stream(cairo_get_target(m_context.get()), append, &writer) ==
               CAIRO_STATUS_SUCCESS &&
           writer.Commit();
}

cairo_surface_t* Canvas::Show()
{
    m_changed = false;
    return cairo_get_target(m_context.get());
}

cairo_t* Canvas::Edit()
{
    // The flag is set before the call, so an `Edit` from within `m_onChange` does not call it
    // again.
    if (!std::exchange(m_changed, true) && m_onChange)
        m_onChange();
    return m_context.get();
}

}  // namespace partora

/*
 * Turns an outline into the set of pixels that have ink. Rasterise lets cairo fill the shape into
 * an 8-bit coverage map that is wider than its bounds, then keeps the pixels that are covered
 * enough or lie on the ridge of a thin line. ExtentsOf measures such a set.
 */
#include "bitmap.h"

#include <cairo.h>

#include <cmath>
#include <memory>

namespace partora::fonts {
namespace {

/// The share of a pixel that must be covered, and that which is enough on the ridge of a thin line.
constexpr double kInk = 0.46;
constexpr double kThinInk = 0.2;

/// How much of each pixel a shape covers.
class Coverage {
public:
    explicit Coverage(const Shape& shape)
    {
        const Bounds bounds = shape.GetBounds();
        m_area = {{static_cast<int>(std::floor(bounds.left)) - 1, static_cast<int>(std::floor(bounds.bottom)) - 1},
                  {static_cast<int>(std::ceil(bounds.right)) + 1, static_cast<int>(std::ceil(bounds.top)) + 1}};
        m_surface.reset(cairo_image_surface_create(CAIRO_FORMAT_A8, m_area.Width(), m_area.Height()));

        cairo_t* context = cairo_create(m_surface.get());
        // The half pixel puts pixel centres on whole coordinates: pixel 0 covers -0.5 to 0.5. The
        // y axis isn't flipped, so row 0 of the surface is the lowest.
        cairo_translate(context, 0.5 - m_area.left, 0.5 - m_area.bottom);
        for (const Contour& contour : shape.contours) {
            cairo_move_to(context, contour.back().end.x, contour.back().end.y);
            for (const auto& [first, second, end] : contour)
                cairo_curve_to(context, first.x, first.y, second.x, second.y, end.x, end.y);
        }
        cairo_fill(context);
        cairo_destroy(context);
        cairo_surface_flush(m_surface.get());
    }

    const GRect& Area() const { return m_area; }

    double At(GPoint p) const
    {
        const int row = (p.y - m_area.bottom) * cairo_image_surface_get_stride(m_surface.get());
        return cairo_image_surface_get_data(m_surface.get())[row + p.x - m_area.left] / 255.0;
    }

    bool HasInk(GPoint p) const { return At(p) >= kInk || IsRidge(p, {1, 0}) || IsRidge(p, {0, 1}); }

private:
    bool IsRidge(GPoint p, GPoint across) const
    {
        const double sum = At(p - across) + At(p) + At(p + across);
        return At(p) >= kThinInk && sum >= kInk && sum < 3 * At(p) * 0.7 && At(p) > At(p - across) &&
               At(p) >= At(p + across);
    }

    GRect m_area;
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> m_surface{nullptr, cairo_surface_destroy};
};

}  // namespace

Bitmap Rasterise(const Shape& shape)
{
    const Coverage coverage(shape);
    Bitmap bitmap;
    // Stays one pixel inside the area, since IsRidge reads the neighbours on both sides.
    for (int y = coverage.Area().bottom + 1; y < coverage.Area().top; ++y) {
        for (int x = coverage.Area().left + 1; x < coverage.Area().right; ++x) {
            if (coverage.HasInk({x, y}))
                bitmap.push_back({x, y});
        }
    }
    return bitmap;
}

Extents ExtentsOf(const Bitmap& bitmap)
{
    if (bitmap.empty())
        return {};
    const auto [left, right] = std::ranges::minmax(bitmap, {}, &GPoint::x);
    const auto [bottom, top] = std::ranges::minmax(bitmap, {}, &GPoint::y);
    return {top.y, -bottom.y, -left.x, right.x};
}

}  // namespace partora::fonts

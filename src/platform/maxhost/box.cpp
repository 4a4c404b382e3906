#include "platform/maxhost/box.h"

#include "platform/maxhost/scheduler.h"

#include <algorithm>

namespace maxhost {
namespace {

void Invalidate(Box& box)
{
    defer_low(box, [&box] {
        if (!box_nodraw(box)) {
            box.Update();
            box_enddraw(box);
        }
    });
}

}  // namespace

Bitmap::Bitmap(int width, int height, std::uint32_t colour)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height, colour)
{
}

void Bitmap::Blit(const Bitmap& source, Point topLeft)
{
    const int right = std::min(m_width, topLeft.x + source.m_width);
    const int bottom = std::min(m_height, topLeft.y + source.m_height);
    for (int y = std::max(0, topLeft.y); y < bottom; ++y) {
        for (int x = std::max(0, topLeft.x); x < right; ++x)
            At(x, y) = source.At(x - topLeft.x, y - topLeft.y);
    }
}

Bitmap* patcher_gethwnd(Patcher& patcher)
{
    return patcher.window ? &*patcher.window : nullptr;
}

void box_ready(Box& box)
{
    Invalidate(box);
}

void box_size(Box& box, int width, int height)
{
    if (box.m_rect.width == width && box.m_rect.height == height)
        return;
    box.m_rect.width = width;
    box.m_rect.height = height;
    Invalidate(box);
}

bool box_nodraw(Box& box)
{
    box.m_drawing = !box.IsHidden() && box.GetPatcher().window;
    return !box.m_drawing;
}

void box_enddraw(Box& box)
{
    box.m_drawing = false;
}

}  // namespace maxhost

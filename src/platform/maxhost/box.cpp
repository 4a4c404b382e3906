/*
 * Manages a box's place in its patcher and its drawing. A change of size only queues a drawing,
 * which later runs `Update` between `box_nodraw` and `box_enddraw`; `box_free` drops what is still
 * queued.
 */
#include "platform/maxhost/box.h"

#include "platform/maxhost/host.h"

#include <algorithm>

namespace maxhost {
namespace {

void Invalidate(Box& box)
{
    defer_low(box, [&box] {
        // Asked when the call runs, since the box may have been hidden or its window closed in the
        // meantime.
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
    // Clips to this bitmap: in a width of 100, a source 30 wide at x = 80 gives its columns 0 to
    // 19, and at x = -5 copying starts with its column 5.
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

void box_new(Box& box, Patcher& patcher, std::uint16_t flags, int left, int top, int right, int bottom)
{
    box.m_patcher = &patcher;
    box.m_flags = flags;
    box.m_rect = {left, top, right - left, bottom - top};
}

void box_free(Box& box)
{
    Host::Current().GetScheduler().Cancel(&box);
    box.m_patcher = nullptr;
    box.m_drawing = false;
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
    // `IsInPatcher` comes first because `GetPatcher` dereferences the pointer.
    box.m_drawing = box.IsInPatcher() && !box.IsHidden() && box.GetPatcher().window;
    return !box.m_drawing;
}

void box_enddraw(Box& box)
{
    box.m_drawing = false;
}

}  // namespace maxhost

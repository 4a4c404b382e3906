/// Objects that draw themselves, and the patcher whose window they draw in. The window is an image in memory.
#pragma once

#include "platform/maxhost/object.h"

#include <cstdint>
#include <optional>

namespace maxhost {

struct Point {
    int x = 0;
    int y = 0;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Rect&) const = default;
};

/// Pixels as 0xRRGGBB; row 0 is the top.
class Bitmap {
public:
    static constexpr std::uint32_t kWhite = 0xFFFFFF;

    Bitmap(int width, int height, std::uint32_t colour = kWhite);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::uint32_t& At(int x, int y) { return m_pixels[y * m_width + x]; }
    std::uint32_t At(int x, int y) const { return m_pixels[y * m_width + x]; }

    /// Copies as much of `source` as falls inside.
    void Blit(const Bitmap& source, Point topLeft);

private:
    int m_width;
    int m_height;
    std::vector<std::uint32_t> m_pixels;
};

class Patcher : public Object {
public:
    /// None while the patcher is closed.
    std::optional<Bitmap> window;
};

/// Null while the patcher has no window.
Bitmap* patcher_gethwnd(Patcher& patcher);

class Box : public Object {
public:
    /// The flags tell the host how to treat the box; it keeps them as they are given.
    Box(Patcher& patcher, std::uint16_t flags, Rect rect) : m_patcher(patcher), m_flags(flags), m_rect(rect) {}

    /// Draws the box in its patcher's window.
    virtual void Update() = 0;
    /// The point is in the window's coordinates; the modifiers are the keys held, as bits.
    virtual void Click(Point point, int modifiers) = 0;
    /// Appends the message that recreates the box to the patcher being saved.
    virtual void Psave(Binbuf& binbuf) const = 0;

    Patcher& GetPatcher() const { return m_patcher; }
    std::uint16_t GetFlags() const { return m_flags; }
    const Rect& GetRect() const { return m_rect; }
    bool IsHidden() const { return m_hidden; }
    void SetHidden(bool hidden) { m_hidden = hidden; }
    /// Between a `box_nodraw` that let it draw and its `box_enddraw`.
    bool IsDrawing() const { return m_drawing; }

private:
    friend void box_size(Box&, int, int);
    friend bool box_nodraw(Box&);
    friend void box_enddraw(Box&);

    Patcher& m_patcher;
    std::uint16_t m_flags;
    Rect m_rect;
    bool m_hidden = false;
    bool m_drawing = false;
};

/// Ends the creation of a box; the host then has it drawn.
void box_ready(Box& box);
/// The rectangle changes at once; the host has the box drawn later.
void box_size(Box& box, int width, int height);
/// Whether the box must not be drawn now. When it may be, its drawing begins, and `box_enddraw` ends it.
bool box_nodraw(Box& box);
void box_enddraw(Box& box);

}  // namespace maxhost

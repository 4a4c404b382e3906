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

/// `box_new` sets a box up in its patcher and `box_free` takes it out again; in between the host may draw it.
class Box : public Object {
public:
    /// Draws the box in its patcher's window.
    virtual void Update() = 0;
    /// The point is in the window's coordinates; the modifiers are the keys held, as bits.
    virtual void Click(Point point, int modifiers) = 0;
    /// Appends the message that recreates the box to the patcher being saved.
    virtual void Psave(Binbuf& binbuf) const = 0;

    /// Only while the box is in its patcher.
    Patcher& GetPatcher() const { return *m_patcher; }
    bool IsInPatcher() const { return m_patcher != nullptr; }
    std::uint16_t GetFlags() const { return m_flags; }
    const Rect& GetRect() const { return m_rect; }
    bool IsHidden() const { return m_hidden; }
    void SetHidden(bool hidden) { m_hidden = hidden; }
    /// Between a `box_nodraw` that let it draw and its `box_enddraw`.
    bool IsDrawing() const { return m_drawing; }

private:
    friend void box_new(Box&, Patcher&, std::uint16_t, int, int, int, int);
    friend void box_free(Box&);
    friend void box_size(Box&, int, int);
    friend bool box_nodraw(Box&);
    friend void box_enddraw(Box&);

    Patcher* m_patcher = nullptr;
    std::uint16_t m_flags = 0;
    Rect m_rect;
    bool m_hidden = false;
    bool m_drawing = false;
};

/// Puts the box, which heads an object, into the patcher with the rectangle from (left, top) to (right, bottom). The
/// flags tell the host how to treat the box; it keeps them as they are given.
void box_new(Box& box, Patcher& patcher, std::uint16_t flags, int left, int top, int right, int bottom);
/// Takes the box out of its patcher: the drawings still waiting for it are dropped and it is drawn no more.
void box_free(Box& box);
/// Ends the creation of a box; the host then has it drawn.
void box_ready(Box& box);
/// The rectangle changes at once; the host has the box drawn later.
void box_size(Box& box, int width, int height);
/// Whether the box must not be drawn now. When it may be, its drawing begins, and `box_enddraw` ends it.
bool box_nodraw(Box& box);
void box_enddraw(Box& box);

}  // namespace maxhost

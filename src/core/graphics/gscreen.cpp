/*
 * Keeps the fonts, windows, back buffers and input state of the screen and draws score shapes with
 * cairo. Drawing goes to the current view's canvas: each primitive fetches a context with the
 * colour and mode already set, turns y over against the active window's height, builds a path and
 * fills it. Selecting a window, or taking a back buffer, changes that canvas, so it has to come
 * before the drawing. While a buffer is the target, the window that was active before still
 * supplies the height. Without a canvas the context is null and the primitives draw nothing.
 */
#include "core/graphics/gscreen.h"

#include "core/error_manager.h"
#include "core/graphics/cairo_color.h"
#include "core/graphics/canvas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <utility>

namespace partora {
namespace {

constexpr std::string_view kScoreFrameTitle = "TALVO Dezed Ezevuz";

// The position in this list is the slot number, so the order has to follow FontSlot from Music to
// Big.
constexpr const char* kBuiltInFonts[] = {"musica__.fon", "musica2_.fon", "music2a_.fon", "arial2__.fon",
                                         "bigfont_.fon"};

int Index(FontSlot slot)
{
    return static_cast<int>(slot);
}

// The array holds one font more than this range admits; that last one is the empty font GetFont
// falls back on.
bool Exists(FontSlot slot)
{
    return Index(slot) >= 0 && Index(slot) < kFontSlots;
}

/// Cairo's difference undoes itself only with channels that are fully on or off.
std::uint32_t Saturate(std::uint32_t rgb)
{
    // Bit 7 of each channel decides: 0x90407F gives 0x010000 after the mask and 0xFF0000 after the
    // multiplication, which cannot carry from one channel into the next.
    return (rgb >> 7 & 0x010101) * 0xFF;
}

bool IsInked(LineStyle style, int distance)
{
    // Dashes ink distances 0 to 3 and leave 4 to 6 blank; dots ink 0, 3, 6 and so on.
    switch (style) {
    case LineStyle::Dashed: return distance % 7 < 4;
    case LineStyle::Dotted: return distance % 3 == 0;
    default: return true;
    }
}

/// The coordinate `step` of `steps` of the way from `from` to `to`.
int Between(int from, int to, int step, int steps)
{
    // Multiplying in double keeps long lines from overflowing an int. Halves round away from zero:
    // from 10 to 13, step 1 of 2 gives 12. A line of a single point has no steps and must not
    // divide.
    return steps == 0 ? from : from + static_cast<int>(std::lround(double(to - from) * step / steps));
}

/// Adds one pixel for each step along the line's longer axis, as far as the canvas reaches.
void TraceLine(cairo_t* context, GPoint a, GPoint b, LineStyle style)
{
    const bool steep = std::abs(b.y - a.y) > std::abs(b.x - a.x);
    // A steep line is traced with its axes exchanged, so that the loop below always walks the
    // longer one and leaves no gaps; the rectangle call exchanges them back.
    if (steep) {
        a = {a.y, a.x};
        b = {b.y, b.x};
    }
    // Walking in one direction gives the same pixels and the same dash pattern whichever end the
    // caller names first, so that in Xor mode a line drawn backwards still erases itself.
    if (a.x > b.x)
        std::swap(a, b);
    // The canvas is not checked here; the caller must already hold a context from BeginDrawing.
    const Canvas& canvas = *CurView().CurCanvas;
    const int last = std::min(b.x, steep ? canvas.GetHeight() : canvas.GetWidth());
    // Skips the part before the canvas, yet distances still count from the line's true start: with
    // a.x at -5 the first step has distance 5, a gap in a dashed line.
    for (int along = std::max(a.x, 0); along <= last; ++along) {
        const int across = Between(a.y, b.y, along - a.x, b.x - a.x);
        if (IsInked(style, along - a.x))
            cairo_rectangle(context, steep ? across : along, steep ? along : across, 1, 1);
    }
}

void TraceEllipse(cairo_t* context, GPoint corner, int width, int height)
{
    // A scale of zero would put the cairo context into an error state, after which it draws
    // nothing more.
    if (width <= 0 || height <= 0)
        return;
    cairo_save(context);
    cairo_translate(context, corner.x + width / 2.0, corner.y + height / 2.0);
    cairo_scale(context, width / 2.0, height / 2.0);
    // Without a new sub-path, cairo would join the arc to the current point by a straight line.
    cairo_new_sub_path(context);
    cairo_arc(context, 0, 0, 1, 0, 2 * std::numbers::pi);
    // Restoring brings back the transformation but keeps the path, which the caller fills
    // afterwards.
    cairo_restore(context);
}

void FillEvenOdd(cairo_t* context)
{
    // With this rule the area inside both outlines counts as outside, which leaves the rim between
    // them.
    cairo_set_fill_rule(context, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(context);
}

/// Fills the shape that `trace` draws into the rectangle, or only its rim of one pixel. `corner` is the pixel of its
/// upper left corner.
void FillOutline(cairo_t* context, GPoint corner, const GRect& rect, bool filled,
                 void (*trace)(cairo_t*, GPoint, int, int))
{
    if (!context)
        return;
    const int width = rect.right - rect.left;
    const int height = rect.top - rect.bottom;
    trace(context, corner, width, height);
    // A 10 by 6 shape gets an inner outline of 8 by 4, one pixel in. Where a side is 2 or less,
    // the rim is the whole shape and no inner outline is traced.
    if (!filled && width > 2 && height > 2)
        trace(context, corner + GPoint{1, 1}, width - 2, height - 2);
    FillEvenOdd(context);
}

}  // namespace

GScreen::GScreen()
{
    for (std::size_t slot = 0; slot < std::size(kBuiltInFonts); ++slot) {
        m_fonts[slot].SetIndex(static_cast<FontSlot>(slot));
        m_fonts[slot].ReadFon(kBuiltInFonts[slot]);
    }
}

const GFont& GScreen::GetFont(FontSlot slot) const
{
    return Exists(slot) ? m_fonts[Index(slot)] : m_fonts.back();
}

bool GScreen::LoadFont(FontSlot slot, const std::string& name, const FontSource& source)
{
    if (!Exists(slot))
        return false;
    // Starts from an empty font because ReadFon replaces only the codes its file has; glyphs of
    // the slot's former font would otherwise show through. This also drops the index, which is set
    // again.
    GFont& font = m_fonts[Index(slot)] = GFont();
    font.SetIndex(slot);
    return font.ReadFon(name, source);
}

void GScreen::ReloadFonts(const FontSource& source)
{
    // These fonts are read over the present ones, so a code that the new file lacks keeps its
    // glyph.
    for (const FontSlot slot : {FontSlot::Music, FontSlot::SmallMusic, FontSlot::Text, FontSlot::Big})
        m_fonts[Index(slot)].ReadFon(kBuiltInFonts[Index(slot)], source);
}

void GScreen::ReloadFontTables(FontSlot slot)
{
    m_fonts[Index(FontSlot::Music)].ReadTbl();
    m_fonts[Index(FontSlot::SmallMusic)].ReadTbl();
    if (slot >= FontSlot::FirstDeclared && Exists(slot))
        m_fonts[Index(slot)].ReadTbl();
}

const Canvas* GScreen::GetActiveWindow() const
{
    const Canvas* drawing = CurView().CurCanvas.Get();
    // A back buffer has a size of its own, so the window remembered by SetBackBuffer answers for
    // it. ToPixel relies on this to give the same rows in the buffer as in the window.
    return IsBuffer(drawing) ? m_bufferWindow.Get() : drawing;
}

bool GScreen::IsBuffer(const Canvas* canvas) const
{
    // The buffers are null until the first GOpen, hence the test before the comparison.
    return canvas && std::ranges::any_of(m_buffers, [canvas](const std::unique_ptr<BackBuffer>& buffer) {
               return buffer && &buffer->GetImage() == canvas;
           });
}

int GScreen::GetWidth() const
{
    const Canvas* active = GetActiveWindow();
    return active ? active->GetWidth() - Canvas::kMargin : 0;
}

int GScreen::GetHeight() const
{
    const Canvas* active = GetActiveWindow();
    return active ? active->GetHeight() - Canvas::kMargin : 0;
}

void GScreen::SetWindowSize(bool partWindow, int width, int height)
{
    m_windowSize[partWindow ? 1 : 0] = {width, height};
}

ScreenWindow* GScreen::GOpen(std::optional<std::string_view> title, bool partWindow)
{
    CurView().ViewScope = partWindow ? ViewScope::Part : ViewScope::FullScore;
    const WindowSize& size = m_windowSize[partWindow ? 1 : 0];
    ScreenWindow* window = Use<WindowHost>().NewScoreFrame(size.width - Canvas::kMargin, size.height - Canvas::kMargin,
                                                           partWindow, kScoreFrameTitle);
    if (window) {
        AddWindow(*window);
        CurView().CurWindow = window;
        GSelectCurrentWindow();
        if (title)
            window->SetCaption(*title);
    }
    // Has to follow the selection above, because the size is that of the active window.
    m_clip = GRect({0, GetHeight()}, {GetWidth(), 0});
    // The three buffers are made together and swapping only exchanges them, so the first stands
    // for them all.
    if (!m_buffers.front()) {
        for (std::unique_ptr<BackBuffer>& buffer : m_buffers)
            buffer = std::make_unique<BackBuffer>();
    }
    return window;
}

ScreenWindow* GScreen::NewDrawArea(int x, int y, int width, int height, ScrObject& owner, std::string_view title)
{
    constexpr int kFrameWidth = 2;
    constexpr int kFrameHeight = 18;  ///< with the caption
    ScreenWindow* window =
        Use<WindowHost>().NewDrawArea({x, y}, width + kFrameWidth, height + kFrameHeight, owner, title);
    if (window)
        AddWindow(*window);
    return window;
}

void GScreen::AddWindow(ScreenWindow& window)
{
    // Handles whose window is gone are dropped here, so the list does not grow with each window
    // opened and closed.
    std::erase_if(m_windows, [](const Handle<ScreenWindow>& open) { return !open; });
    if (std::ranges::find(m_windows, &window) == m_windows.end())
        m_windows.emplace_back(&window);
}

ScreenWindow* GScreen::FindWindow(const Canvas& image) const
{
    const auto found = std::ranges::find_if(
        m_windows, [&image](const Handle<ScreenWindow>& open) { return open && &open->GetClientImage() == &image; });
    return found == m_windows.end() ? nullptr : found->Get();
}

void GScreen::GCloseWindow(const Canvas* window)
{
    ScreenWindow* frame = window ? FindWindow(*window) : nullptr;
    if (!frame) {
        // The cast picks the overload for frames, which reports the missing window and selects the
        // current one; a bare nullptr would be ambiguous.
        GCloseWindow(static_cast<ScreenWindow*>(nullptr));
        return;
    }
    // Both answers are taken before anything is removed, since the steps below change the state
    // they compare.
    const bool active = GetActiveWindow() == window;
    const bool current = CurView().CurWindow == frame;
    std::erase(m_windows, Handle<ScreenWindow>(frame));
    // Done while the frame still exists, as the host finds the screen object by it.
    if (current)
        Use<WindowHost>().DeleteScreenObjectOf(*frame);
    Use<WindowHost>().RemoveWindow(*frame);
    if (m_otherWindow == window)
        m_otherWindow = nullptr;
    // The window may be active through a back buffer, so the remembered window is cleared along
    // with the canvas. Otherwise a later size query could still ask for it.
    if (active) {
        CurView().CurCanvas = nullptr;
        m_bufferWindow = nullptr;
    }
    if (current) {
        CurView().CurWindow = nullptr;
        Use<WindowHost>().ClearCurrentFrame();
    }
}

void GScreen::GCloseWindow(ScreenWindow* window)
{
    if (window) {
        window->CloseSelf();
        return;
    }
    ReportError(ErrorArea::General, "EC_WINDOW_NOT_PRESENT", "GScreen", "GCloseWindow()");
    GSelectCurrentWindow();
}

ScreenWindow* GScreen::GSelectCurrentWindow()
{
    m_otherWindow = nullptr;
    ScreenWindow* current = CurView().CurWindow.Get();
    // Without a current window the canvas becomes null, and drawing stops until another is
    // selected.
    CurView().CurCanvas = current ? &current->GetClientImage() : nullptr;
    return current;
}

void GScreen::GSelectWindow(Canvas* window)
{
    ScreenWindow* current = CurView().CurWindow.Get();
    CurView().CurCanvas = window;
    // Selecting the current window's own image leaves the other window as it was; selecting null
    // clears it when there is a current window.
    if (!current || &current->GetClientImage() != window)
        m_otherWindow = window;
}

void GScreen::CreateClientDC(ScreenWindow& frame)
{
    // Unlike GSelectWindow, this does not touch the other window.
    CurView().CurCanvas = &frame.GetClientImage();
}

void GScreen::DeleteDC()
{
    CurView().CurCanvas = nullptr;
}

BackBuffer* GScreen::GetBackBuffer(int index) const
{
    return index >= 0 && index < static_cast<int>(m_buffers.size()) ? m_buffers[index].get() : nullptr;
}

void GScreen::SetBackBuffer(BackBuffer& buffer)
{
    // When one buffer is taken straight after another, the canvas is already a buffer; recording
    // it would lose the real window and its height.
    if (!IsBuffer(CurView().CurCanvas.Get()))
        m_bufferWindow = CurView().CurCanvas;
    m_backContext = &buffer;
    CurView().CurCanvas = &buffer.GetImage();
}

void GScreen::SwapBuffers()
{
    // Only the owners change places. m_backContext still points at the buffer just drawn in, now
    // under the other index, so the copy below takes the fresh picture.
    std::swap(m_buffers[0], m_buffers[1]);
    if (!m_savedContext)
        m_savedContext = m_buffers[2].get();
    if (m_savedContext && m_backContext)
        m_savedContext->GetImage().CopyArea(m_backContext->GetImage(), 0, 0, BackBuffer::kWidth, BackBuffer::kHeight);
}

void GScreen::Blit(const BackBuffer* source, int x, int y, int width, int height)
{
    Canvas* target = CurView().CurCanvas.Get();
    if (!target)
        return;
    const Canvas* from = nullptr;
    if (!source)
        from = m_backContext ? &m_backContext->GetImage() : nullptr;
    else if (source == m_buffers[2].get() && m_savedContext)
        from = &m_savedContext->GetImage();
    else
        from = &source->GetImage();
    // The copy works in pixel rows: in a window 600 high, y 500 becomes row 100, for the source
    // and the target alike.
    if (from)
        target->CopyArea(*from, x, GetHeight() - y, width, height);
}

cairo_t* GScreen::BeginDrawing() const
{
    if (!CurView().CurCanvas)
        return nullptr;
    cairo_t* context = CurView().CurCanvas->Edit();
    // The lightest and the darkest of two channels are their OR and AND where the channels are fully on or off.
    constexpr auto kOperators = std::to_array<std::pair<DrawMode, cairo_operator_t>>({
        {DrawMode::Or, CAIRO_OPERATOR_LIGHTEN},
        {DrawMode::And, CAIRO_OPERATOR_DARKEN},
        {DrawMode::Copy, CAIRO_OPERATOR_OVER},
        {DrawMode::Xor, CAIRO_OPERATOR_DIFFERENCE},
    });
    const bool isXor = m_mode == DrawMode::Xor;
    // The search result is used without a check because m_mode starts as Copy and SetDrwMode lets
    // in only the four modes listed. A new mode needs an entry here as well as there.
    cairo_set_operator(context,
                       std::ranges::find(kOperators, m_mode, &std::pair<DrawMode, cairo_operator_t>::first)->second);
    SetSource(context, isXor ? Saturate(ToRgb(m_color)) : ToRgb(m_color));
    return context;
}

FontSlot GScreen::SetFont(FontSlot slot)
{
    return slot == FontSlot::None ? slot : std::exchange(m_currentFont, slot);
}

int GScreen::GetKey()
{
    // Zero stands for an empty inbox, so 0 cannot be delivered as a key. Reading a key also takes
    // back the pending flag, and TakeKeyPending will not announce it again.
    if (m_key != 0) {
        m_lastKey = std::exchange(m_key, 0);
        m_keyPending = false;
    }
    return m_lastKey;
}

void GScreen::SetCursorKind(int kind)
{
    m_cursorKind = kind;
    // The pointer is shown over the view's own window, wherever drawing goes at the moment.
    ScreenWindow* window = CurView().CurWindow.Get();
    if (Canvas* canvas = window ? &window->GetClientImage() : CurView().CurCanvas.Get())
        canvas->SetCursorKind(kind);
}

int GScreen::GetMouseState(GPoint& point)
{
    point = {m_mousePos.x, GetHeight() - m_mousePos.y};
    // The first call after SetMouseButtons gives the raw bits, later ones the short form: a left
    // press reads 32 once and then 4.
    if (!std::exchange(m_mouseBitsRead, true))
        return m_mouseBits;
    // Whole values are compared, so two buttons pressed together, such as 8 + 32 = 40, answer 0,
    // as do the release bits.
    switch (m_mouseBits) {
    case MouseBits::kRightDown: return 1;
    case MouseBits::kMiddleDown: return 2;
    case MouseBits::kLeftDown: return 4;
    default: return 0;
    }
}

void GScreen::SetDrwMode(DrawMode mode)
{
    // Callers may cast plain numbers to the enum, so a value such as 2 can arrive and ends in the
    // report below.
    switch (mode) {
    case DrawMode::Or:
    case DrawMode::And:
    case DrawMode::Copy:
    case DrawMode::Xor: m_mode = mode; return;
    }
    ReportError(ErrorArea::General, "EC_DRWMODE_NOT_VALID", "GScreen", "SetDrwMode()");
    m_mode = DrawMode::Copy;
}

void GScreen::DrawLine(GPoint from, GPoint to, LineStyle style)
{
    cairo_t* context = BeginDrawing();
    if (!context)
        return;
    // A solid line along an axis needs only one rectangle. Its corner is the left end and the top
    // in score coordinates, which is the smallest pixel row after the flip.
    if (style == LineStyle::Solid && (from.x == to.x || from.y == to.y)) {
        const GRect line(from, to);
        const GPoint corner = ToPixel({line.left, line.top});
        cairo_rectangle(context, corner.x, corner.y, line.Width(), line.Height());
    } else {
        TraceLine(context, ToPixel(from), ToPixel(to), style);
    }
    // Filling the whole path at once composes the line in a single operation.
    cairo_fill(context);
    MoveTo(to);
}

void GScreen::DrawBand(GPoint from, GPoint to, int thickness)
{
    cairo_t* context = BeginDrawing();
    if (!context)
        return;
    if (from.x > to.x)
        std::swap(from, to);
    const int last = std::min(to.x, CurView().CurCanvas->GetWidth());
    for (int x = std::max(from.x, 0); x <= last; ++x) {
        const int y = Between(from.y, to.y, x - from.x, to.x - from.x);
        // Row y is always part of the band. Thickness 4 at y 100 covers 100 down to 97; thickness
        // -4 starts at max(100, 103) and covers 103 down to 100. A thickness of 0 has no height
        // and draws nothing.
        cairo_rectangle(context, x, ToPixel({x, std::max(y, y - thickness - 1)}).y, 1, std::abs(thickness));
    }
    cairo_fill(context);
}

void GScreen::DrawPixel(GPoint point)
{
    cairo_t* context = BeginDrawing();
    if (!context)
        return;
    const GPoint pixel = ToPixel(point);
    cairo_rectangle(context, pixel.x, pixel.y, 1, 1);
    cairo_fill(context);
}

void GScreen::DrawPixelRaw(GPoint pixel)
{
    if (cairo_t* context = BeginDrawing()) {
        cairo_rectangle(context, pixel.x, pixel.y, 1, 1);
        cairo_fill(context);
    }
}

void GScreen::DrawRect(const GRect& rect, bool filled)
{
    // A rectangle's upper left corner is passed because pixel rows grow downwards from there.
    FillOutline(BeginDrawing(), ToPixel({rect.left, rect.top}), rect, filled,
                [](cairo_t* context, GPoint corner, int width, int height) {
                    cairo_rectangle(context, corner.x, corner.y, width, height);
                });
}

void GScreen::DrawEllipse(const GRect& rect, bool filled)
{
    FillOutline(BeginDrawing(), ToPixel({rect.left, rect.top}), rect, filled, TraceEllipse);
}

void GScreen::Draw3DFrame(const GRect& rect, bool raised)
{
    // Light falls on the left and top edges of a raised frame and on the right and bottom ones of
    // a sunken frame. The colour stays at the last one set, so a caller has to choose its own
    // again before drawing on.
    SetColor(raised ? kLightBevelColor : kDarkBevelColor);
    MoveTo({rect.left, rect.bottom});
    LineTo({rect.left, rect.top});
    LineTo({rect.right, rect.top});
    SetColor(raised ? kDarkBevelColor : kLightBevelColor);
    LineTo({rect.right, rect.bottom});
    LineTo({rect.left, rect.bottom});
}

void GScreen::DrawPicture(GPoint lowerLeft, const Picture& picture)
{
    const GRect rect = GRect::FromExtents(lowerLeft, {.up = picture.height, .right = picture.width});
    // A picture without pixels is shown as a black box with both diagonals. The box covers rows
    // top to bottom + 1 and columns left to right - 1, which is why the diagonals end one short.
    // The colour stays black afterwards.
    if (picture.pixels.empty()) {
        SetColor(Color::Black);
        DrawRect(rect, false);
        DrawLine({rect.left, rect.bottom + 1}, {rect.right - 1, rect.top});
        DrawLine({rect.left, rect.top}, {rect.right - 1, rect.bottom + 1});
    } else if (cairo_t* context = BeginDrawing()) {
        // The surface borrows the picture's pixels instead of copying them, so they must outlive
        // it, and they must fill height rows of width values. The cast only satisfies cairo's
        // signature; a source is read, not written.
        auto* bytes = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(picture.pixels.data()));
        cairo_surface_t* image = cairo_image_surface_create_for_data(bytes, CAIRO_FORMAT_ARGB32, picture.width,
                                                                     picture.height, picture.width * 4);
        // A failed creation still returns a surface object, but using it as a source would put the
        // context into an error state.
        if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
            const GPoint corner = ToPixel({rect.left, rect.top});
            cairo_set_source_surface(context, image, corner.x, corner.y);
            cairo_paint(context);
            // Takes the picture out of the context, which would otherwise keep a reference to a
            // surface over pixels that belong to the caller.
            SetSource(context, 0);
        }
        cairo_surface_destroy(image);
    }
}

// Answers one bit mask for each row from the middle outwards, bit 0 being the leftmost column; the
// other half of the brace is its mirror image. A negative half counts as 0 and gives one row.
std::vector<std::uint32_t> GetBraceShape(int half, int width)
{
    constexpr float kBulge = 6.6666665F;
    constexpr float kThird = 0.33333334F;
    constexpr int kMostColumns = 32;
    // A row is a 32-bit mask, so a shift by 32 or more would be undefined. At least one column
    // keeps the clamp's range below valid.
    width = std::clamp(width, 1, kMostColumns);
    // In single precision and in this order, so that every height gets the same columns wherever it is drawn.
    const float outer = static_cast<float>(width) * kBulge;
    const float inner = static_cast<float>(width - 1) * kBulge;
    std::vector<std::uint32_t> rows(std::max(half, 0) + 1);
    for (int row = 0; row <= std::max(half, 0); ++row) {
        // A brace of a single row is only its middle, whose point lies at the far left.
        const float t = half > 0 ? (4.0F * static_cast<float>(row) / static_cast<float>(half) - 1) * kThird : -kThird;
        // As t runs from -1/3 in the middle to 1 at the end, the bend is 4/27 at the middle and at
        // t = 2/3, and 0 at t = 0 and t = 1. For width 10, 4/27 * 66.67 is 9.87, cut to 9, which
        // gives column 0; a bend of 0 gives column 9.
        const float bend = t * t * (1 - t);
        const auto column = [&](float reach) {
            return std::clamp(width - 1 - static_cast<int>(bend * reach), 0, width - 1);
        };
        rows[row] = 1U << column(outer);
        // The arms of its upper end are a column thicker.
        if (t > 0)
            rows[row] |= 1U << column(inner);
    }
    return rows;
}

void GScreen::DrawBrace(const GRect& rect)
{
    const int half = (rect.top - rect.bottom) / 2;
    const int width = rect.right - rect.left;
    // Height is halved with truncation, so a rectangle of height 1 has no half and draws nothing.
    if (half <= 0 || width <= 0)
        return;
    const std::vector<std::uint32_t> rows = GetBraceShape(half, width);
    for (int row = 0; row <= half; ++row) {
        // The lowest and highest set bits are the ends of the row's stroke. Each row has at least
        // its outer bit set, so neither count reaches 32. A mask of 0b11 gives columns 0 to 1.
        const int first = std::countr_zero(rows[row]);
        const int last = 31 - std::countl_zero(rows[row]);
        for (const int y : {rect.bottom + half + row, rect.bottom + half - row})
            DrawLine({rect.left + first, y}, {rect.left + last, y});
    }
}

void GScreen::DrawBracket(const GRect& rect)
{
    // The stem two units thick, then the upper hook and the lower one, each as two strokes that meet at its tip.
    const GPoint upperTip{rect.left + 10, rect.top + 4};
    const GPoint lowerTip{rect.left + 10, rect.bottom - 4};
    for (const int x : {rect.left, rect.left + 1})
        DrawLine({x, rect.bottom}, {x, rect.top});
    for (const int x : {rect.left, rect.left + 1})
        DrawLine({x, rect.top}, upperTip);
    for (const int x : {rect.left, rect.left + 1})
        DrawLine({x, rect.bottom}, lowerTip);
}

void GScreen::DrawText(GPoint pen, std::string_view text, FontSlot slot)
{
    // Passes the context on unchecked, since GFont::DrawGlyph ignores a null one.
    GetFont(slot).DrawString(BeginDrawing(), pen.x, ToPixel(pen).y, text);
}

void GScreen::DrawString(GPoint upperLeft, std::string_view text, const SystemFont& font)
{
    if (cairo_t* context = BeginDrawing()) {
        cairo_move_to(context, upperLeft.x, ToPixel(upperLeft).y);
        PaintText(context, font, text);
    }
}

void GScreen::DrawScaledString(GPoint upperLeft, std::string_view text, const SystemFont& font, double xScale,
                               double yScale)
{
    if (cairo_t* context = BeginDrawing()) {
        cairo_save(context);
        // Moving the origin before scaling keeps the corner itself unscaled; the text then starts
        // at (0, 0). Restoring at the end keeps the scale from later drawing.
        cairo_translate(context, upperLeft.x, ToPixel(upperLeft).y);
        cairo_scale(context, xScale, yScale);
        cairo_move_to(context, 0, 0);
        PaintText(context, font, text);
        cairo_restore(context);
    }
}

int GScreen::GetStringWidth(std::string_view text) const
{
    return CurView().CurCanvas ? MeasureText(m_textFont, text).width : 0;
}

int GScreen::GetStringHeight(std::string_view text) const
{
    return CurView().CurCanvas ? MeasureText(m_textFont, text).height : 0;
}

Extents MeasureText(std::string_view text, FontSlot slot)
{
    const GFont& font = Screen().GetFont(slot);
    // Up is the ascent and down the rest of the height, both from the font's blank, so the height
    // does not depend on the text.
    return {font.GetAscent(), font.GetHeight() - font.GetAscent(), 0, font.GetTextWidth(text)};
}

void DrawGlyph(GPoint point, Glyph glyph)
{
    // The reference offset comes from the screen's fonts even when the glyph is then drawn on a
    // printer.
    DrawGlyphAtPen(point + GetMetrics(glyph).ref, glyph);
}

void DrawGlyphAtPen(GPoint pen, Glyph glyph)
{
    // Codes above 127 may turn negative here; GFont converts them back to the same unsigned code.
    const char code = static_cast<char>(glyph.code);
    CurDevice().DrawText(pen, {&code, 1}, glyph.font);
}

}  // namespace partora

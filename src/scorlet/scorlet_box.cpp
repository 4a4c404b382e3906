/*
 * Keeps a bitmap of the score in step with the decoder and copies it into the patcher's window. A
 * scheduled redraw ends in scorlet_update, which replaces a bitmap that is absent or of the wrong
 * size, has the decoder render when something changed, and then blits. Loading and saving also
 * record the file and its version, by which a later save notices that another program has written
 * it. A click goes the other way: the stored command and its arguments pass through the decoder,
 * and the result leaves by the editing outlet.
 */
#include "scorlet/scorlet_box.h"

#include "base/files.h"

#include <algorithm>
#include <span>

namespace scorlet {
namespace {

using namespace maxhost;
using partora::Path;

// Red is in the highest byte, as in the pixels that scorlet_decode packs. A new bitmap is filled
// with it, and what the rendering leaves unpainted keeps it.
constexpr std::uint32_t kBorderColour = 0x808080;
/// How the host is to treat a score box, as it takes them when the box is made.
constexpr std::uint16_t kBoxFlags = 0x0A25;

// Indexed by Inlet, so the order must follow that enumeration.
constexpr const char* kInletTexts[] = {
    "ScoreFollowerSupport Get Commands", "ScoreFollowerSupport Set Commands",  "MusicEditingService Get Commands",
    "MusicEditingService Set Commands",  "MusicEditingService Other Commands",
};
constexpr const char* kOutletTexts[] = {"ScoreFollowerSupport Outlet", "MusicEditingService Outlet"};

// Takes a long so that the limits apply before the narrowing: 100 becomes 256 and 2000 becomes
// 1280.
int ClampWidth(long width)
{
    return static_cast<int>(std::clamp(width, 256L, 1280L));
}

int ClampHeight(long height)
{
    return static_cast<int>(std::clamp(height, 128L, 960L));
}

}  // namespace

// The host numbers outlets and inlets by creating them from right to left, so the editing outlet
// comes first. Members are initialised as the header declares them, so that order must stay as
// well.
scorlet_box::scorlet_box(Patcher& patcher, Rect rect)
    : decoder(ClampWidth(rect.width), ClampHeight(rect.height)), editingOutlet(outlet_new(*this)),
      followerOutlet(outlet_new(*this))
{
    // The leftmost inlet, kFollowerGet, is the box's own and needs no proxy.
    for (const Inlet inlet : {kEditingOther, kEditingSet, kEditingGet, kFollowerSet})
        m_proxies.push_back(proxy_new(*this, inlet));
    // The host takes corners, not sizes: left 20 and width 100 give a right edge of 276, since the
    // width is raised to 256.
    box_new(*this, patcher, kBoxFlags, rect.left, rect.top, rect.left + ClampWidth(rect.width),
            rect.top + ClampHeight(rect.height));
    box_ready(*this);
}

void scorlet_box::scorlet_assist(Side side, int index, std::string& text) const
{
    const auto texts = side == Side::Inlet ? std::span<const char* const>(kInletTexts) : kOutletTexts;
    if (index >= 0 && index < std::ssize(texts))
        text = texts[index];
}

bool scorlet_box::Load(const std::string& path)
{
    m_scoreLoaded = true;
    // Taken before the reading, so that a save of another program while it is read is not mistaken for this one.
    const Path file = partora::PathFromText(path);
    std::optional<std::string> version = partora::FileVersion(file);
    // A failed reading leaves the file and version of the earlier score on record.
    if (!decoder.LoadSMR(path))
        return false;
    std::error_code error;
    // Made absolute and normal so that one file compares equal under different spellings, and a
    // later change of the working directory does not matter.
    m_seenFile = std::filesystem::absolute(file, error).lexically_normal();
    m_seenVersion = std::move(version);
    return true;
}

bool scorlet_box::Save(const std::string& path)
{
    const Path file = path.empty() ? m_seenFile : partora::PathFromText(path);
    // Looked at once no other program can be saving the file, so that a save of its that ends meanwhile is kept.
    const auto unchanged = [&] { return !IsSavedElsewhereSinceRead(file); };
    bool savedElsewhere = false;
    std::optional<std::string> written;
    const bool saved = path.empty() ? decoder.SaveSMR(unchanged, savedElsewhere, &written)
                                    : decoder.SaveAsSMR(path, unchanged, savedElsewhere, &written);
    if (savedElsewhere)
        post("SCORLET: %s was saved by another program after it was loaded; use Save with another path",
             partora::PathToText(file).c_str());
    if (!saved)
        return false;
    std::error_code error;
    m_seenFile = std::filesystem::absolute(file, error).lexically_normal();
    // The version just written takes the place of the old one; otherwise the next save would take
    // this one for another program's.
    m_seenVersion = std::move(written);
    return true;
}

bool scorlet_box::IsSavedElsewhereSinceRead(const Path& file) const
{
    // Without a file on record there is no version to compare with.
    if (m_seenFile.empty() || file.empty())
        return false;
    std::error_code error;
    // The comparison of names comes first because it needs no existing file; equivalent finds the
    // same file under another name, such as a link. A file that is neither is not held back.
    const bool seen = std::filesystem::absolute(file, error).lexically_normal() == m_seenFile ||
                      std::filesystem::equivalent(file, m_seenFile, error);
    return seen && partora::FileVersion(file) != m_seenVersion;
}

void scorlet_box::Resize(long width, long height)
{
    box_size(*this, ClampWidth(width), ClampHeight(height));
}

void scorlet_box::scorlet_border(const Message& message)
{
    const auto border = static_cast<std::int16_t>(message.LongAt(0));
    if (border < 0 || border == m_border)
        return;
    m_border = border;
    // The rendering never paints the border, so it needs a freshly filled bitmap: going from 1 to
    // 10 would otherwise leave old score pixels in the nine rings between.
    m_bitmap.reset();
    ScheduleRedraw();
}

void scorlet_box::scorlet_redraw()
{
    // Only a drawing that was begun may be ended, so both calls stand inside the test.
    if (!box_nodraw(*this)) {
        scorlet_update();
        box_enddraw(*this);
    }
}

void scorlet_box::scorlet_update()
{
    const Rect& rect = GetRect();
    bool changed = decoder.IsUpdated();
    if (!m_bitmap || m_bitmap->Width() != rect.width || m_bitmap->Height() != rect.height) {
        // The host can change the rectangle without Resize, so it is brought within the limits
        // before the bitmap takes its size.
        Resize(rect.width, rect.height);
        scorlet_makebitmap();
        changed = true;
    }
    // Until Load has been called the decoder is not asked to render, and the box shows the plain
    // fill.
    if (m_scoreLoaded && changed)
        scorlet_decode();
    scorlet_blit();
}

/// While the patcher has no window there is nothing to make the bitmap for.
void scorlet_box::scorlet_makebitmap()
{
    m_bitmap.reset();
    if (patcher_gethwnd(GetPatcher()))
        m_bitmap.emplace(GetRect().width, GetRect().height, kBorderColour);
}

void scorlet_box::scorlet_blit()
{
    Bitmap* window = patcher_gethwnd(GetPatcher());
    if (!window)
        return;
    if (!m_bitmap)
        scorlet_makebitmap();
    if (m_bitmap)
        window->Blit(*m_bitmap, {GetRect().left, GetRect().top});
}

void scorlet_box::scorlet_decode()
{
    constexpr int kBytesPerPixel = 3;
    if (!m_bitmap)
        return;
    const int width = m_bitmap->Width();
    const int height = m_bitmap->Height();
    const smr::RgbImage image = decoder.Decode(width, height);
    // With a border of 1 and a width of 256, columns 1 to 254 are painted. A border of half the
    // height or more paints nothing.
    for (int y = m_border; y < height - m_border; ++y) {
        for (int x = m_border; x < width - m_border; ++x) {
            // Three bytes a pixel, row after row: at width 256 the pixel x = 2, y = 1 starts at
            // byte 774.
            const std::uint8_t* rgb = &image[kBytesPerPixel * (y * width + x)];
            m_bitmap->At(x, y) = rgb[0] << 16 | rgb[1] << 8 | rgb[2];
        }
    }
}

void scorlet_box::scorlet_free()
{
    m_bitmap.reset();
    arguments.clear();
    command = nullptr;
    // Freed before the box leaves the patcher, so that no pending redraw reaches it half taken
    // down. ScheduleRedraw must not be called after this.
    qelem_free(std::move(m_redraw));
    box_free(*this);
    for (std::unique_ptr<Proxy>& proxy : m_proxies)
        freeobject(std::move(proxy));
}

void scorlet_box::scorlet_click(Point point, int)
{
    if (!command)
        return;
    smr::Texts texts;
    std::ranges::transform(arguments, std::back_inserter(texts), AtomToText);
    const Rect& rect = GetRect();
    // The decoder counts from the box's corner: a click at x = 130 in a box at 100 is passed as
    // 30. Without an answer nothing is sent.
    if (const auto answer = decoder.CreateNetCommand(command->name, point.x - rect.left, point.y - rect.top, texts)) {
        const int before = lockout_set(1);
        outlet_anything(editingOutlet, gensym("click"), {gensym(answer->text), gensym(answer->position)});
        // Puts back the earlier state and not 0, so that a lockout which was already on stays on.
        lockout_set(before);
    }
}

// The letters of the format must match the arguments in number and order, s for a symbol and l for
// a long. The last four are the position and size in the order in which scorlet_new reads them.
void scorlet_box::scorlet_psave(Binbuf& binbuf) const
{
    const auto& [left, top, width, height] = GetRect();
    if (IsHidden())
        binbuf_vinsert(binbuf, "ssssllll", gensym("#P"), gensym("hidden"), gensym("user"), gensym("scorlet"), left, top,
                       width, height);
    else
        binbuf_vinsert(binbuf, "sssllll", gensym("#P"), gensym("user"), gensym("scorlet"), left, top, width, height);
}

void scorlet_box::scorlet_preset(const Message&)
{
    if (Binbuf* preset = gensym("_preset")->bound)
        binbuf_insert(*preset, {this, gensym(ClassName()), gensym("list")});
}

}  // namespace scorlet

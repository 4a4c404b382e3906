/*
 * Keeps the open score frames in an array whose index is also the view slot, so a frame's place
 * and its `CurViewIndex` must agree. Opening fills a slot and hands the window to the screen
 * objects; closing empties the slot, removes the window and settles which view is current next.
 * Work that needs a current view enters each frame through `RunInView`, while menus, tool bars and
 * layout requests are reached directly.
 */
#include "editor/views/view_manager.h"

#include "base/ui/wx_text.h"
#include "editor/bars/palette_frame.h"
#include "editor/bars/tool_bar.h"
#include "editor/editor_host.h"
#include "editor/lectern/performing_window.h"
#include "editor/views/score_frame.h"
#include "package/package.h"

namespace partora {

int ViewManager::FindFreeSlot() const
{
    const auto slot = std::ranges::find(m_frames, nullptr);
    return slot == m_frames.end() ? -1 : static_cast<int>(slot - m_frames.begin());
}

std::optional<Path> ViewManager::GetWorkDir() const
{
    return m_package ? std::optional(m_package->GetWorkDir()) : std::nullopt;
}

wxVORozodFrame& ViewManager::OpenFrame(std::unique_ptr<KeboWindow> window, int part, const std::string& title)
{
    const int free = FindFreeSlot();
    // With every slot taken `free` is -1, and `at` throws before the window has joined the screen
    // objects.
    wxVORozodFrame*& slot = m_frames.at(free);
    ViewState view{.CurViewIndex = free, .SymbolicView = !window->GetImageScore()};
    view.ShowPart(part);

    KeboWindow& opened = *window;
    ScreenObjectList().InsertEnd(std::move(window));
    auto* frame = new wxVORozodFrame(ToWx(title), opened, view);
    slot = frame;
    // Each kind of score jumps only to the other, and only an image is fitted to the window.
    MEMenuBar& menus = frame->GetMenus();
    menus.EnableItem(view.SymbolicView ? menu::kJumpToSymbolic : menu::kJumpToImage, false);
    menus.EnableItem(menu::kFitImage, !view.SymbolicView);
    if (frame->IsDocked())
        Use<EditorHost>().Dock(*frame);
    frame->Show();
    return *frame;
}

void ViewManager::CloseFrame(wxVORozodFrame& frame)
{
    // Emptied first, so that `GetFrames` below no longer counts the closing frame.
    std::ranges::replace(m_frames, &frame, nullptr);
    ScreenObjectList().Remove(frame.GetCanvas().GetWindow());
    if (m_executing == &frame)
        m_executing = nullptr;

    // When the current frame closes, the open one in the highest slot takes over: of slots 0, 2
    // and 5, closing 2 selects 5. Otherwise the current frame is selected again.
    const std::vector<wxVORozodFrame*> others = GetFrames();
    if (others.empty()) {
        m_current = nullptr;
        CurView() = {};
        ClosePalettes();
    } else {
        (m_current == &frame ? others.back() : m_current)->GetCanvas().SelectView();
    }
    if (frame.IsDocked() && std::ranges::none_of(others, &wxVORozodFrame::IsDocked))
        Use<EditorHost>().Undock();
}

void ViewManager::CloseAll()
{
    for (wxVORozodFrame* frame : GetFrames())
        frame->Close();
}

void ViewManager::ClosePalettes() const
{
    for (const PaletteInfo& info : GetPalettes())
        ClosePalette(info.id);
}

wxVORozodFrame* ViewManager::GetFrameInExecution() const
{
    // A null frame, a closed window and one that cannot perform all answer false, so empty slots
    // can be searched too.
    const auto performs = [](const wxVORozodFrame* frame) {
        const auto* window = frame ? dynamic_cast<const PerformingWindow*>(frame->GetCanvas().GetWindow()) : nullptr;
        return window && window->IsExecMode();
    };
    for (wxVORozodFrame* frame : {m_current, m_executing})
        if (performs(frame))
            return frame;
    const auto frame = std::ranges::find_if(m_frames, performs);
    return frame != m_frames.end() ? *frame : m_executing;
}

std::vector<wxVORozodFrame*> ViewManager::GetFrames() const
{
    std::vector<wxVORozodFrame*> frames(m_frames.begin(), m_frames.end());
    std::erase(frames, nullptr);
    return frames;
}

void ViewManager::ForEachView(const std::function<void(wxVORozodFrame&)>& action) const
{
    for (wxVORozodFrame* frame : m_frames) {
        if (frame)
            frame->GetCanvas().RunInView([&] { action(*frame); });
    }
}

void ViewManager::SendCommandToAll(const EditCommand& command) const
{
    ForEachView([&](wxVORozodFrame&) { CurWindow().SendCommand(command); });
}

void ViewManager::HighlightOnAll() const
{
    ForEachView([](wxVORozodFrame&) { CurWindow().MarkerOn(); });
}

void ViewManager::HighlightOffAll() const
{
    ForEachView([](wxVORozodFrame&) { CurWindow().MarkerOff(); });
}

void ViewManager::CheckMenuItemAll(int id, bool checked) const
{
    for (wxVORozodFrame* frame : GetFrames())
        frame->GetMenus().CheckItem(id, checked);
}

void ViewManager::ShowInputState() const
{
    for (wxVORozodFrame* frame : GetFrames())
        frame->GetTools().ShowInputState();
}

void ViewManager::RefreshAll() const
{
    // This picks the overload that sets `all` for part 0, so the current view is included.
    RefreshViews(0);
}

void ViewManager::RefreshViews(int part, bool all) const
{
    for (wxVORozodFrame* frame : GetFrames()) {
        const int slot = frame->GetCanvas().GetView().CurViewIndex;
        // A view whose part was cut has no value here and is skipped even with `all`. After part 2
        // is edited in slot 1, other slots showing part 2 or the full score are refreshed; one
        // showing part 3 is not.
        const std::optional<int> shown = frame->GetCanvas().GetShownPart();
        // The view that a part was edited in has been drawn by the edit.
        if (shown && (all || ((*shown == 0 || *shown == part) && slot != CurView().CurViewIndex)))
            RefreshSlot(slot);
    }
}

void ViewManager::RefreshSlot(int slot) const
{
    if (wxVORozodFrame* frame = m_frames.at(slot))
        frame->GetCanvas().RequestLayout();
}

KeboWindow& CurWindow()
{
    return static_cast<KeboWindow&>(*CurView().CurScrObject);
}

wxVORozodFrame& CurFrame()
{
    // Searched by window, not taken from `m_current`, because `RunInView` can make another frame's
    // view current for a while.
    const std::vector<wxVORozodFrame*> frames = Views().GetFrames();
    return **std::ranges::find(frames, &CurWindow(),
                               [](wxVORozodFrame* frame) { return frame->GetCanvas().GetWindow(); });
}

}  // namespace partora

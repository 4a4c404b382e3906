/// The open score frames, each in the view slot whose positions it shows, and what is done to all of them.
#pragma once

#include "editor/lectern/kebo_window.h"

namespace partora {

class Package;
class Palette;
class wxMEMenuFrame;
class wxVORozodFrame;

class ViewManager {
public:
    /// The first empty view slot; -1 when all ten are taken.
    int FindFreeSlot() const;
    bool HasFreeSlot() const { return FindFreeSlot() >= 0; }
    /// Shows the window in a new frame, which becomes the current one; the window joins the screen objects. There
    /// must be a free slot.
    wxVORozodFrame& OpenFrame(std::unique_ptr<KeboWindow> window, int part, const std::string& title);
    /// Frees its slot and destroys its window. The palettes close with the last frame.
    void CloseFrame(wxVORozodFrame& frame);
    void CloseAll();
    /// The window of a palette that has none yet: where the workspace remembers the palette, or, at a place of
    /// (-1, -1), at the lowest free place over the current score.
    wxMEMenuFrame& OpenPaletteFrame(Palette& palette, GPoint at) const;
    /// No Symbols menu checks a palette afterwards.
    void ClosePalettes() const;

    /// In slot order.
    std::vector<wxVORozodFrame*> GetFrames() const;
    /// The frame that the user last worked in; null only while none is open.
    wxVORozodFrame* GetCurrentFrame() const { return m_current; }
    void SetCurrentFrame(wxVORozodFrame& frame) { m_current = &frame; }
    /// The one frame in execution mode, if any.
    wxVORozodFrame* GetExecFrame() const { return m_executing; }
    void SetExecFrame(wxVORozodFrame* frame) { m_executing = frame; }
    /// The score window in execution: one whose window performs, the current one first and then that of the frame in
    /// execution mode (a lectern, or a master that its peer starts, performs without that mode); else the frame in
    /// execution mode. Null when there is none.
    wxVORozodFrame* GetFrameInExecution() const;

    Package* GetPackage() const { return m_package; }
    void SetPackage(Package* package) { m_package = package; }
    /// Where the open package's files are worked on: the temporary folder when they are packed, else the package's
    /// folder. None without a package.
    std::optional<Path> GetWorkDir() const;

    /// Runs `action` in the view of each frame in turn.
    void ForEachView(const std::function<void(wxVORozodFrame&)>& action) const;
    void SendCommandToAll(const EditCommand& command) const;
    void HighlightOnAll() const;
    void HighlightOffAll() const;
    void CheckMenuItemAll(int id, bool checked) const;
    void ShowInputState() const;

    /// Each has the views laid out again at their next paint.
    void RefreshAll() const;
    /// Every view with `all`; else the other views of that part and of the full score (for part 0 the other views
    /// of the full score).
    void RefreshViews(int part, bool all) const;
    /// After an edit of one part, the other views that show it; after one of the whole score (0), every view.
    void RefreshViews(int part) const { RefreshViews(part, part == 0); }
    void RefreshSlot(int slot) const;

private:
    std::array<wxVORozodFrame*, kViewSlots> m_frames{};
    wxVORozodFrame* m_current = nullptr;
    wxVORozodFrame* m_executing = nullptr;
    Package* m_package = nullptr;
};

inline ViewManager& Views()
{
    return Use<ViewManager>();
}

/// Those of the current view, which must be that of an open frame.
KeboWindow& CurWindow();
wxVORozodFrame& CurFrame();

}  // namespace partora

/// What the editor asks of the application around it: the main window, the package tree, printing and media.
#pragma once

#include <memory>

class wxFrame;
class wxMenu;

namespace partora {

class AudioKF;
class Package;
class Partitura;
class wxVORozodFrame;

/// A menu that the application adds to one score frame, and that lives as long as the frame.
class FrameMenu {
public:
    static constexpr int kFirstId = 1000;
    static constexpr int kLastId = 1100;

    virtual ~FrameMenu() = default;
    /// The frame's menu bar takes it over.
    virtual wxMenu* CreateMenu() = 0;
    /// These two run in the frame's view.
    virtual void OnCommand(int id) = 0;
    virtual void OnIdle() {}
    /// After each time that the frame's canvas has been painted.
    virtual void OnCanvasPainted() {}
};

class EditorHost {
public:
    virtual ~EditorHost() = default;

    /// Whether score frames open inside the main window's media view.
    virtual bool MediaViewOn() const { return false; }
    /// Places a new frame, not yet shown, over the media view and makes it the view's content.
    virtual void Dock(wxFrame&) {}
    /// The last docked frame has closed.
    virtual void Undock() {}
    virtual void EnableResizeGrip(bool /*enabled*/) {}
    /// The beats a minute of the execution in a docked frame.
    virtual void ShowCounter(int /*value*/) {}

    /// For the package, the score and the part (0 the full score) that the frame shows.
    virtual std::unique_ptr<FrameMenu> MakeAnalysisMenu(wxVORozodFrame&, Package*, Partitura&, int /*part*/)
    {
        return nullptr;
    }

    virtual void SavePackage() {}
    /// Part 0 is the full score.
    virtual void OpenScore(int /*part*/, int /*measure*/) {}
    virtual void OpenImageScore(int /*part*/, int /*measure*/) {}
    /// Prints the current view.
    virtual void PrintPages() {}
    /// As a child of the frame.
    virtual void OpenSynchroniser(wxFrame&, AudioKF& /*recording*/, int /*measures*/) {}
    virtual void ShowHelpContents() {}
};

}  // namespace partora

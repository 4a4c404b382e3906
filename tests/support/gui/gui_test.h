/// Plays the user in front of real windows. For test programs declared with DISPLAY.
#pragma once

#include "base/files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class wxWindow;

namespace partora {

/// Works the controls of one window by their names. A control that is missing, hidden or disabled fails the test.
class WindowDriver {
public:
    explicit WindowDriver(wxWindow& window) : m_window(window) {}

    wxWindow& Window() const { return m_window; }
    wxWindow& Control(const std::string& name) const;
    std::string Title() const;

    /// Presses a button, toggles a check box or ticks a radio button.
    void Click(const std::string& name) const;
    void Type(const std::string& name, const std::string& text) const;
    /// Picks the item of a choice, a list or a radio box.
    void Select(const std::string& name, const std::string& item) const;
    void SelectRow(const std::string& name, int row) const;
    void DoubleClick(const std::string& list, int row) const;

    /// What a field or a label shows, the selected item, or "1" and "0" for ticked and not.
    std::string Value(const std::string& name) const;
    std::vector<std::string> Items(const std::string& name) const;
    bool IsEnabled(const std::string& name) const;
    bool IsOpen() const;

    /// Fails the test when a control is smaller than its content needs or leaves the window. When the environment
    /// names a folder in PARTORA_PICTURES, also saves the window there as `<name>.png`.
    void Look(const std::string& name) const;

private:
    wxWindow& Usable(const std::string& name) const;

    wxWindow& m_window;
};

/// What the screen shows of a window, as 0xRRGGBB row by row.
struct ScreenShot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
ScreenShot TakeScreenShot(wxWindow& window);

/// Starts the toolkit once, turns its assertions into failures, and closes what a test leaves open.
class GuiTest : public testing::Test {
public:
    using Script = std::function<void(const WindowDriver&)>;

    /// What to do in the next modal dialog; calls queue up. A dialog that its script leaves open is cancelled.
    void InNextDialog(Script script);
    /// The shown top-level window of that name, newest first; null when there is none.
    static wxWindow* FindTopWindow(const std::string& name);
    /// Handles all waiting events, and deletes the windows that asked for it.
    static void Settle();
    /// Waits until the window manager has put its frame around a shown top-level window, at the size the window
    /// was given and the toolkit knows where it went. Until then the toolkit does not know the borders: it counts them
    /// into the client area and leaves them out of the position.
    static void AwaitFrame(wxWindow& window);
    /// Handles events until the condition holds, for as long as a busy window manager may take; whether it holds.
    static bool WaitUntil(const std::function<bool()>& condition);
    /// Waits until a shown top-level window is on the screen, at whatever size the window manager gives it, so that
    /// it has been drawn before it is clicked.
    static void AwaitMapped(wxWindow& window);

protected:
    GuiTest();
    ~GuiTest() override;

private:
    class ModalHook;
    std::unique_ptr<ModalHook> m_hook;
};

}  // namespace partora

/*
 * Shows a frame with menus through ShowTopLevel and checks that it keeps its rectangle and that
 * the GTK and GLib log domains report nothing. LibraryWarnings is created before the frame, so
 * that warnings raised while the menus are built are caught as well.
 */
#include "base/ui/first_show.h"

#include "support/gui/gui_test.h"

#include <glib.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <string>
#include <vector>

namespace partora {
namespace {

using Windows = GuiTest;

/// Collects what the desktop's libraries warn of while it lives.
class LibraryWarnings {
public:
    LibraryWarnings()
    {
        // GLib keeps the address of m_lines, so the object must stay where it was built while its
        // handlers are installed.
        for (const char* domain : kDomains)
            m_handlers.push_back(g_log_set_handler(domain, kLevels, &LibraryWarnings::Keep, &m_lines));
    }
    ~LibraryWarnings()
    {
        // GLib needs both domain and id to remove a handler; the ids were stored in the order of
        // kDomains, so one index fits both.
        for (std::size_t i = 0; i < m_handlers.size(); ++i)
            g_log_remove_handler(kDomains[i], m_handlers[i]);
    }

    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    static constexpr const char* kDomains[] = {"Gtk", "Gdk", "GLib", "GLib-GObject"};
    static constexpr auto kLevels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING);

    static void Keep(const char* domain, GLogLevelFlags, const char* message, void* lines)
    {
        static_cast<std::vector<std::string>*>(lines)->push_back(std::string(domain) + ": " + message);
    }

    std::vector<guint> m_handlers;
    std::vector<std::string> m_lines;
};

TEST_F(Windows, AFrameWithMenusShownFirstKeepsItsPlaceAndLeavesTheTerminalQuiet)
{
    const LibraryWarnings warnings;
    const wxRect given(50, 60, 250, 700);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Quiet");
    auto* bar = new wxMenuBar;
    for (const char* title : {"&File", "&Edit", "&Tools", "&Help"}) {
        auto* menu = new wxMenu;
        menu->Append(wxID_ANY, "Entry");
        bar->Append(menu, title);
    }
    frame->SetMenuBar(bar);
    frame->CreateStatusBar(3);
    frame->SetSize(given);
    ShowTopLevel(*frame);
    AwaitFrame(*frame);
    // The window manager's last word on the place may come a moment after the frame.
    WaitUntil([&] { return frame->GetRect() == given; });
    // The wait above may run out without success, so the rectangle is compared once more, which
    // also prints the actual one on failure.
    EXPECT_EQ(frame->GetRect(), given);
    EXPECT_EQ(warnings.Lines(), std::vector<std::string>());
}

}  // namespace
}  // namespace partora

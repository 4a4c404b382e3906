/*
 * Drives real wxWidgets windows on GTK the way a user would, and reads back what they show.
 * WindowDriver finds a control by name, changes its state and then sends the event that its
 * handlers wait for. Settle processes events and idle work by hand, so the waiting functions call
 * it in a loop until a condition holds or 15 seconds have passed. Modal dialogs block their
 * caller, so a test queues a script with InNextDialog before it opens one; the hook runs that
 * script inside the dialog and then closes it. Scripts left over at the end fail the test.
 */
#include "support/gui/gui_test.h"

#include "base/ui/dialog.h"
#include "base/ui/wx_text.h"

#include <gtk/gtk.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/spinctrl.h>
#include <wx/weakref.h>
#include <wx/wx.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace partora {
namespace {

void StartToolkit()
{
    // The toolkit starts once in the process, though each GuiTest asks for it.
    if (wxTheApp)
        return;
    wxApp::SetInstance(new wxApp);
    int count = 0;
    ASSERT_TRUE(wxEntryStart(count, static_cast<char**>(nullptr))) << "no display";
    wxTheApp->CallOnInit();
    // Otherwise the toolkit would take the end of the last top-level window as the end of the
    // program, and tests open and close many.
    wxTheApp->SetExitOnFrameDelete(false);
    wxInitAllImageHandlers();
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString&, const wxString& condition, const wxString& message) {
            if (testing::UnitTest::GetInstance()->current_test_info()) {
                ADD_FAILURE_AT(file.utf8_str(), line) << condition.utf8_string() << ": " << message.utf8_string();
                return;
            }
            // Outside a test, as the program ends, a failure would change nothing.
            std::fprintf(stderr, "%s:%d: %s: %s\n", file.utf8_str().data(), line, condition.utf8_str().data(),
                         message.utf8_str().data());
            std::_Exit(EXIT_FAILURE);
        });
    // Settle takes the active loop from here; without one, GetActive would give null outside a
    // modal dialog.
    wxEventLoopBase::SetActive(new wxGUIEventLoop);
}

// The toolkit's setters used here change a control silently, so the event has to be sent by hand.
// The handlers have run by the time this returns.
void Send(wxWindow& control, wxEventType type, int value = 0)
{
    wxCommandEvent event(type, control.GetId());
    event.SetEventObject(&control);
    event.SetInt(value);
    control.ProcessWindowEvent(event);
}

wxEventType SelectionEvent(wxWindow& control)
{
    if (dynamic_cast<wxListBox*>(&control))
        return wxEVT_LISTBOX;
    if (dynamic_cast<wxComboBox*>(&control))
        return wxEVT_COMBOBOX;
    return dynamic_cast<wxRadioBox*>(&control) ? wxEVT_RADIOBOX : wxEVT_CHOICE;
}

void ExpectNothingClipped(wxWindow& window)
{
    for (wxWindow* child : window.GetChildren()) {
        // Hidden children take no room, top-level ones have a place of their own on the screen,
        // and without a sizer nothing lays the child out.
        if (!child->IsShown() || child->IsTopLevel() || !child->GetContainingSizer())
            continue;
        const wxSize least = child->GetEffectiveMinSize();
        const std::string name = FromWx(child->GetName() + " " + child->GetLabel());
        EXPECT_TRUE(child->GetSize().x >= least.x && child->GetSize().y >= least.y) << name << " is too small";
        // A child's place counts from its parent's corner, so the parent is taken as a rectangle
        // at 0,0: in a window 200 wide, a child at 180 that is 40 wide ends at 220 and sticks out.
        EXPECT_TRUE(wxRect(window.GetSize()).Contains(child->GetRect())) << name << " sticks out";
    }
    for (wxWindow* child : window.GetChildren()) {
        if (dynamic_cast<wxStaticBox*>(child))
            ExpectNothingClipped(*child);
    }
}

/// What the window shows once the window manager has had the time to map it and the theme to finish its
/// transitions; null when the window shows nothing. The caller owns the picture.
GdkPixbuf* GrabWindow(wxWindow& window)
{
    // Thirty rounds of 20 milliseconds make at least 0.6 seconds.
    for (int frame = 0; frame < 30; ++frame) {
        wxMilliSleep(20);
        GuiTest::Settle();
    }
    GdkWindow* surface = gtk_widget_get_window(window.GetHandle());
    return gdk_pixbuf_get_from_window(surface, 0, 0, gdk_window_get_width(surface), gdk_window_get_height(surface));
}

void SavePicture(wxWindow& window, const Path& file)
{
    GdkPixbuf* pixels = GrabWindow(window);
    ASSERT_TRUE(pixels);
    EXPECT_TRUE(gdk_pixbuf_save(pixels, file.c_str(), "png", nullptr, nullptr)) << file;
    g_object_unref(pixels);
}

}  // namespace

ScreenShot TakeScreenShot(wxWindow& window)
{
    GdkPixbuf* pixels = GrabWindow(window);
    ScreenShot picture;
    if (!pixels)
        return picture;
    picture.width = gdk_pixbuf_get_width(pixels);
    picture.height = gdk_pixbuf_get_height(pixels);
    const int stride = gdk_pixbuf_get_rowstride(pixels);
    const int channels = gdk_pixbuf_get_n_channels(pixels);
    const guchar* bytes = gdk_pixbuf_get_pixels(pixels);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Rows may be padded, so a row starts at a multiple of the stride and not of width
            // times channels. The result has no padding, the pixel x,y is at y * width + x, and a
            // fourth channel, alpha, is left out.
            const guchar* pixel = bytes + y * stride + x * channels;
            picture.pixels.push_back(std::uint32_t{pixel[0]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[2]);
        }
    }
    g_object_unref(pixels);
    return picture;
}

wxWindow& WindowDriver::Control(const std::string& name) const
{
    // Looks through each child and all below it, but never matches the window itself by its own
    // name.
    for (wxWindow* child : m_window.GetChildren()) {
        if (wxWindow* control = child->FindWindow(ToWx(name)))
            return *control;
    }
    throw std::runtime_error("no control named " + name);
}

wxWindow& WindowDriver::Usable(const std::string& name) const
{
    wxWindow& control = Control(name);
    // Asks for the control's own state, so one whose parent is disabled still passes. A failure is
    // recorded and the action goes on.
    EXPECT_TRUE(control.IsShown() && control.IsThisEnabled()) << name << " cannot be used";
    return control;
}

std::string WindowDriver::Title() const
{
    return FromWx(m_window.GetLabel());
}

void WindowDriver::Click(const std::string& name) const
{
    wxWindow& control = Usable(name);
    if (auto* check = dynamic_cast<wxCheckBox*>(&control)) {
        // The state changes before the event goes out, so a handler that reads the control sees
        // the new value.
        check->SetValue(!check->GetValue());
        Send(control, wxEVT_CHECKBOX, check->GetValue());
    } else if (auto* option = dynamic_cast<wxRadioButton*>(&control)) {
        option->SetValue(true);
        Send(control, wxEVT_RADIOBUTTON, 1);
    } else {
        Send(control, wxEVT_BUTTON);
    }
}

void WindowDriver::Type(const std::string& name, const std::string& text) const
{
    wxWindow& control = Usable(name);
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(&control)) {
        spin->SetValue(LeadingInt(text));
        wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
        spin->ProcessWindowEvent(event);
    } else if (auto* field = dynamic_cast<wxTextCtrl*>(&control)) {
        // As a user types: the field is marked as typed into before its handlers hear of it.
        field->ChangeValue(ToWx(text));
        // ChangeValue sends no event and clears the modified mark, so the mark can only be set
        // after it.
        field->MarkDirty();
        wxCommandEvent event(wxEVT_TEXT, field->GetId());
        event.SetEventObject(field);
        event.SetString(field->GetValue());
        field->ProcessWindowEvent(event);
    } else {
        // A control without a text entry makes this cast throw std::bad_cast. SetValue sends the
        // text event itself, so none is added.
        dynamic_cast<wxTextEntry&>(control).SetValue(ToWx(text));
    }
}

void WindowDriver::Select(const std::string& name, const std::string& item) const
{
    const int row = dynamic_cast<wxItemContainerImmutable&>(Control(name)).FindString(ToWx(item), true);
    ASSERT_NE(row, wxNOT_FOUND) << name << " has no item " << item;
    SelectRow(name, row);
}

void WindowDriver::SelectRow(const std::string& name, int row) const
{
    wxWindow& control = Usable(name);
    dynamic_cast<wxItemContainerImmutable&>(control).SetSelection(row);
    Send(control, SelectionEvent(control), row);
}

void WindowDriver::DoubleClick(const std::string& list, int row) const
{
    auto& control = dynamic_cast<wxListBox&>(Usable(list));
    control.SetSelection(row);
    Send(control, wxEVT_LISTBOX_DCLICK, row);
}

std::string WindowDriver::Value(const std::string& name) const
{
    wxWindow* control = &Control(name);
    // The order matters for a combo box, which is both a text entry and a list: its text is told,
    // even if no item matches it.
    if (auto* text = dynamic_cast<wxTextEntry*>(control))
        return FromWx(text->GetValue());
    if (auto* items = dynamic_cast<wxItemContainerImmutable*>(control))
        return FromWx(items->GetStringSelection());
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(control))
        return std::to_string(spin->GetValue());
    if (auto* check = dynamic_cast<wxCheckBox*>(control))
        return check->GetValue() ? "1" : "0";
    if (auto* option = dynamic_cast<wxRadioButton*>(control))
        return option->GetValue() ? "1" : "0";
    // Without the mark of the shortcut key: "&Open" gives "Open".
    return FromWx(wxControl::GetLabelText(control->GetLabel()));
}

std::vector<std::string> WindowDriver::Items(const std::string& name) const
{
    std::vector<std::string> items;
    for (const wxString& item : dynamic_cast<wxItemContainerImmutable&>(Control(name)).GetStrings())
        items.push_back(FromWx(item));
    return items;
}

bool WindowDriver::IsEnabled(const std::string& name) const
{
    return Control(name).IsThisEnabled();
}

bool WindowDriver::IsOpen() const
{
    // Destroy only schedules the deletion of a top-level window, so a closed one can still be
    // found for a while.
    return m_window.IsShown() && !wxTheApp->IsScheduledForDestruction(&m_window);
}

void WindowDriver::Look(const std::string& name) const
{
    GuiTest::Settle();
    if (const char* folder = std::getenv("PARTORA_PICTURES"))
        SavePicture(m_window, Path(folder) / (name + ".png"));
    m_window.Layout();
    ExpectNothingClipped(m_window);
}

class GuiTest::ModalHook : public wxModalDialogHook {
public:
    std::deque<Script> scripts;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (scripts.empty()) {
            ADD_FAILURE() << "unexpected dialog: " << dialog->GetTitle().utf8_string();
            return wxID_CANCEL;
        }
        // The dialog is not shown yet at this point. CallAfter puts the script off until the
        // dialog's own loop runs, and then the dialog is ended with Cancel unless the script has
        // closed it.
        dialog->CallAfter([dialog, script = std::move(scripts.front())] {
            EXPECT_NO_THROW(script(WindowDriver(*dialog)));
            if (dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        });
        // Taken off before the script runs, so that a dialog opened by the script gets the next
        // one in the queue.
        scripts.pop_front();
        return wxID_NONE;
    }
};

GuiTest::GuiTest()
{
    StartToolkit();
    // As in the running program, where the editor has started.
    RegisterDialogTexts();
    m_hook = std::make_unique<ModalHook>();
    m_hook->Register();
}

GuiTest::~GuiTest()
{
    EXPECT_TRUE(m_hook->scripts.empty()) << "an expected dialog did not open";
    const std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    // Destroying one window can take others with it; a weak reference turns null then, where a
    // plain pointer would dangle.
    for (const wxWeakRef<wxWindow>& window : std::vector<wxWeakRef<wxWindow>>(windows.begin(), windows.end())) {
        if (window)
            window->Destroy();
    }
    Settle();
}

void GuiTest::InNextDialog(Script script)
{
    m_hook->scripts.push_back(std::move(script));
}

wxWindow* GuiTest::FindTopWindow(const std::string& name)
{
    wxWindow* newest = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        if (window->GetName() == ToWx(name) && WindowDriver(*window).IsOpen())
            newest = window;
    }
    return newest;
}

void GuiTest::Settle()
{
    // Idle handlers ask for more work, so one round is not enough.
    for (int round = 0; round < 3; ++round) {
        // With true, a Yield inside another returns quietly instead of raising an assertion.
        wxEventLoopBase::GetActive()->Yield(true);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

namespace {

/// A window manager on a busy machine can take seconds to frame a window; a window that shows at once costs nothing.
std::chrono::steady_clock::time_point WindowManagerDeadline()
{
    return std::chrono::steady_clock::now() + std::chrono::seconds(15);
}

}  // namespace

// Waits until the frame has the size the window had at the call and the toolkit knows its
// position, or until both have stopped changing.
void GuiTest::AwaitFrame(wxWindow& window)
{
    const wxSize given = window.GetSize();
    GdkRectangle frame{};
    wxSize settled;
    wxPoint settledAt;
    int steadyRounds = 0;
    for (const auto deadline = WindowManagerDeadline(); std::chrono::steady_clock::now() < deadline;) {
        Settle();
        if (GdkWindow* surface = gtk_widget_get_window(window.GetHandle());
            surface && gdk_window_is_viewable(surface)) {
            gdk_window_get_frame_extents(surface, &frame);
            const wxSize framed(frame.width, frame.height);
            // The window manager may show the window at other sizes while it maps it; the window may also end a few
            // pixels off the size it asked for, when its contents want more. Either way the frame stops changing.
            // The toolkit learns where the frame went only from a later notice; until then the window's position
            // still leaves out the borders.
            const wxPoint at = window.GetPosition();
            // A frame higher than its contents has its title bar, and equal sizes mean that the
            // toolkit has heard of it.
            if (frame.height > gdk_window_get_height(surface) && framed == window.GetSize()) {
                if (framed == given && at == wxPoint(frame.x, frame.y))
                    return;
                // The first look at a new size or place sets 0, so ten more that agree with it are
                // needed, at least 200 milliseconds in all.
                steadyRounds = framed == settled && at == settledAt ? steadyRounds + 1 : 0;
                settled = framed;
                settledAt = at;
                if (steadyRounds == 10)
                    return;
            }
        }
        wxMilliSleep(20);
    }
    ADD_FAILURE() << "the window manager did not frame " << FromWx(window.GetName()) << " at " << given.x << " x "
                  << given.y << ": its frame is " << frame.width << " x " << frame.height << ", the window "
                  << window.GetSize().x << " x " << window.GetSize().y;
}

bool GuiTest::WaitUntil(const std::function<bool()>& condition)
{
    for (const auto deadline = WindowManagerDeadline(); std::chrono::steady_clock::now() < deadline;) {
        Settle();
        if (condition())
            return true;
        wxMilliSleep(20);
    }
    // One last look, for a condition that came true during the final sleep.
    Settle();
    return condition();
}

void GuiTest::AwaitMapped(wxWindow& window)
{
    for (const auto deadline = WindowManagerDeadline(); std::chrono::steady_clock::now() < deadline;) {
        Settle();
        // Unlike AwaitFrame, this asks for no title bar. The extra Settle lets handlers react to
        // the window's appearance.
        if (GdkWindow* surface = gtk_widget_get_window(window.GetHandle()); surface && gdk_window_is_viewable(surface))
            return Settle();
        wxMilliSleep(20);
    }
    ADD_FAILURE() << "the window manager did not show " << FromWx(window.GetName());
}

}  // namespace partora

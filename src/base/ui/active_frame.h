/// Which frame a dialog or a box belongs over.
#pragma once

#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/weakref.h>

namespace partora {

/// The toolkit knows no active window just after a menu or a dialog has closed. While this lives, the frame that was
/// active last stands in.
class LastActiveFrame : wxEventFilter {
public:
    LastActiveFrame() { wxEvtHandler::AddFilter(this); }
    ~LastActiveFrame() override { wxEvtHandler::RemoveFilter(this); }

    wxFrame* Get() const { return m_frame; }

private:
    int FilterEvent(wxEvent& event) override;

    wxWeakRef<wxFrame> m_frame;
};

/// A frame, since another dialog may close while its child is still in use. Null when there is none.
wxWindow* ActiveFrame();
/// For a box that is over before its caller goes on, the active dialog will do too.
wxWindow* ActiveWindow();

/// Where a dialog that is given no parent belongs: the window that the user works in, which is the active frame
/// unless a window that never takes the focus says otherwise.
class DialogOwner {
public:
    virtual ~DialogOwner() = default;
    virtual wxWindow* Get() const { return ActiveFrame(); }
    /// The editor's palette window, which the editing dialogs belong over; without palettes, the window in use.
    virtual wxWindow* PaletteFrame() const { return Get(); }
    /// The frame that a command works in, over which its choosers belong even when a palette's button asked.
    virtual wxWindow* WorkFrame() const { return ActiveFrame(); }
};

}  // namespace partora

/*
 * Looks for a frame in three places in turn: the active window and its parents, the frame that the
 * filter last saw activated, and the application's top window.
 */
#include "base/ui/active_frame.h"

#include "base/service.h"

#include <wx/app.h>

namespace partora {

int LastActiveFrame::FilterEvent(wxEvent& event)
{
    if (event.GetEventType() == wxEVT_ACTIVATE && static_cast<wxActivateEvent&>(event).GetActive()) {
        if (auto* frame = dynamic_cast<wxFrame*>(event.GetEventObject()))
            m_frame = frame;
    }
    // The filter only watches; the event goes on to its handlers.
    return Event_Skip;
}

wxWindow* ActiveFrame()
{
    const LastActiveFrame* last = Provide<LastActiveFrame>::Current();
    for (wxWindow* window :
         std::array<wxWindow*, 3>{wxGetActiveWindow(), last ? last->Get() : nullptr, wxTheApp->GetTopWindow()}) {
        while (window && !dynamic_cast<wxFrame*>(window))
            window = window->GetParent();
        // A dialog over a dying frame would go with it, so the next candidate is tried.
        if (window && !wxTheApp->IsScheduledForDestruction(window))
            return window;
    }
    return nullptr;
}

wxWindow* ActiveWindow()
{
    wxWindow* active = wxGetTopLevelParent(wxGetActiveWindow());
    return active && active->IsShown() ? active : ActiveFrame();
}

}  // namespace partora

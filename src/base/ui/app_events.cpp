/*
 * Passes the request to the application object, if there is one.
 */
#include "base/ui/app_events.h"

#include <wx/app.h>

namespace partora {

void ProcessPendingAppEvents()
{
    if (wxTheApp)
        wxTheApp->ProcessPendingEvents();
}

}  // namespace partora

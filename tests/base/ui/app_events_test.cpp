/*
 * Checks that a single ProcessPendingAppEvents call runs callbacks queued on the application and
 * on a window that was never created natively.
 */
#include "base/ui/app_events.h"

#include "support/gui/gui_test.h"

#include <wx/app.h>
#include <wx/window.h>

namespace partora {
namespace {

using AppEvents = GuiTest;

TEST_F(AppEvents, WhatWaitsInTheQueuesRunsWhenAsked)
{
    int ran = 0;
    wxTheApp->CallAfter([&] { ++ran; });
    wxWindow window;
    window.CallAfter([&] { ++ran; });
    ProcessPendingAppEvents();
    EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace partora

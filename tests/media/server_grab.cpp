/*
 * Grabs the X server on the toolkit's connection, waits, then tests from another thread whether
 * Xlib's lock can be had within a second.
 */
#include "media/server_grab.h"

#include <future>
#include <gdk/gdkx.h>
#include <thread>

namespace partora {

bool XlibStaysFreeWhileServerGrabbed(std::chrono::milliseconds time)
{
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    XGrabServer(display);
    XSync(display, False);
    std::this_thread::sleep_for(time);
    // Setting the error handler takes the lock and nothing else.
    auto taken = std::async(std::launch::async, [] { XSetErrorHandler(XSetErrorHandler(nullptr)); });
    const bool free = taken.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
    // The ungrab comes before the last wait, since the other thread may be stuck until then.
    XUngrabServer(display);
    XSync(display, False);
    taken.wait();
    return free;
}

}  // namespace partora

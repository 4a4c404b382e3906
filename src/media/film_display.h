/// The toolkit's film control, made so that a film starting never hangs the program.
#pragma once

#include <gst/gstelement.h>

class wxMediaCtrl;
class wxWindow;

namespace partora {

/// The video sink of a film control, with its display opened on the GUI thread. On X the sink opens a display
/// connection of its own, and left to itself does so from a streaming thread whenever the film's stream is found.
/// When that falls on a moment where the GUI thread has grabbed the server (GTK does so around its pointer queries)
/// and waits for Xlib's lock, which the connecting thread holds, neither ever goes on.
class FilmDisplay {
public:
    FilmDisplay() = default;
    FilmDisplay(const FilmDisplay&) = delete;
    FilmDisplay& operator=(const FilmDisplay&) = delete;
    ~FilmDisplay();

    /// Creates `film` in `parent` with a sink of this display. False when the toolkit has no film player.
    bool Create(wxMediaCtrl& film, wxWindow& parent);
    /// Opens the display again when the player has closed it, which it does when it stops the film. Before each
    /// request that may start the film.
    void Open();

private:
    GstElement* m_sink = nullptr;
};

}  // namespace partora

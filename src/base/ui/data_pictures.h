/// The pictures of the installed data, drawn from their SVG files at whatever size the screen needs.
#pragma once

#include "base/files.h"

#include <wx/bmpbndl.h>
#include <wx/iconbndl.h>

#include <string>

namespace partora {

/// A file below the data's "icons" folder, with "currentColor" drawn in the theme's text colour. A picture that is
/// missing is a blank one of its size.
wxBitmapBundle LoadDataPicture(const Path& name, wxSize size);
/// The picture of a window: "score.svg" for score frames, "lyric.svg" for lyric editors, and for film players the
/// tree's picture of a film, "tree/tdfvideofile.svg".
wxIconBundle LoadFrameIcon(const std::string& name);

}  // namespace partora

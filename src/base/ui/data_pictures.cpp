/*
 * Loads SVG icons from the data directory, drawn in the desktop's button text colour.
 */
#include "base/ui/data_pictures.h"

#include "base/directories.h"
#include "base/text.h"

#include <wx/settings.h>

namespace partora {

wxBitmapBundle LoadDataPicture(const Path& name, wxSize size)
{
    const std::string file = ReadFile(DataDir() / "icons" / name).value_or("");
    // Seven characters are "#RRGGBB", the form put in place of "currentColor".
    const wxString ink = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT).GetAsString(wxC2S_HTML_SYNTAX).Left(7);
    const wxBitmapBundle picture =
        wxBitmapBundle::FromSVG(ReplaceAll(file, "currentColor", ink.ToStdString()).c_str(), size);
    // A missing or unreadable file still gives a bitmap of the requested size, so callers need no
    // check.
    return picture.IsOk() ? picture : wxBitmapBundle(wxBitmap(size));
}

wxIconBundle LoadFrameIcon(const std::string& name)
{
    const wxBitmapBundle picture = LoadDataPicture(name, {64, 64});
    wxIconBundle icons;
    for (const int side : {16, 32, 64})
        icons.AddIcon(picture.GetIcon({side, side}));
    return icons;
}

}  // namespace partora

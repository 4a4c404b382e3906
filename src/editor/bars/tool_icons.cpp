#include "editor/bars/tool_icons.h"

#include "base/directories.h"
#include "base/text.h"

#include <wx/settings.h>

namespace partora {
namespace {

/// A picture that is missing is a blank one of its size.
wxBitmapBundle LoadSvg(const Path& name, wxSize size)
{
    const std::string file = ReadFile(DataDir() / "icons" / name).value_or("");
    const wxString ink = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT).GetAsString(wxC2S_HTML_SYNTAX).Left(7);
    const wxBitmapBundle picture =
        wxBitmapBundle::FromSVG(ReplaceAll(file, "currentColor", ink.ToStdString()).c_str(), size);
    return picture.IsOk() ? picture : wxBitmapBundle(wxBitmap(size));
}

}  // namespace

wxBitmapBundle LoadToolIcon(const std::string& name)
{
    return LoadSvg(Path("tools") / (name + ".svg"), {21, 21});
}

wxIconBundle LoadFrameIcon(const std::string& name)
{
    const wxBitmapBundle picture = LoadSvg(name, {64, 64});
    wxIconBundle icons;
    for (const int side : {16, 32, 64})
        icons.AddIcon(picture.GetIcon({side, side}));
    return icons;
}

wxBitmapBundle LoadWelcomePicture()
{
    return LoadSvg("welcome.svg", {424, 290});
}

}  // namespace partora

/*
 * Loads pictures from the installed data as bitmap bundles, giving each a fixed default size.
 */
#include "editor/bars/tool_icons.h"

#include "base/ui/data_pictures.h"

namespace partora {

wxBitmapBundle LoadToolIcon(const std::string& name)
{
    return LoadDataPicture(Path("tools") / (name + ".svg"), {21, 21});
}

wxBitmapBundle LoadWelcomePicture()
{
    return LoadDataPicture("welcome.svg", {424, 290});
}

}  // namespace partora

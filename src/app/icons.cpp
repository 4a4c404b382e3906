/*
 * Rasterizes a named SVG file into a square bitmap.
 */
#include "app/icons.h"

#include "base/directories.h"

#include <wx/bmpbndl.h>

namespace partora {

wxBitmap LoadAppIcon(const std::string& name, int size)
{
    // The fallback draws nothing but still gives FromSVG a document to parse.
    const std::string drawing =
        ReadFile(DataDir() / "icons" / (name + ".svg")).value_or(R"(<svg width="1" height="1"></svg>)");
    return wxBitmapBundle::FromSVG(drawing.c_str(), {size, size}).GetBitmap({size, size});
}

}  // namespace partora

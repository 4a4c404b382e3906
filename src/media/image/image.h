/// The one bridge to the image library. It reads raster formats only: the others would start outside programs.
#pragma once

#include "base/files.h"
#include "core/graphics/picture.h"

#include <optional>
#include <string>
#include <vector>

namespace partora {

class GPrint;

/// Scaled to fit into the width and height where they are not -1. None when the file is no picture.
std::optional<Picture> ReadPicture(const Path& file, int width = -1, int height = -1);

/// A picture file as a page box holds it, with the text lines that go with it.
struct Image {
    int width = 0;  ///< in pixels, of the bitmap once it is loaded
    int height = 0;
    std::string fileName;
    std::vector<std::string> lines;
    bool isImageScore = false;
    int printHeight = 0;
    int printWidth = 0;
    std::optional<Picture> bitmap;

    /// Scaled to the width and height unless they are -1. False, and the user is told, when the file cannot be read
    /// or is no picture; the image keeps no bitmap then.
    bool LoadFile(const Path& path, int height = -1, int width = -1);
    /// The loaded bitmap into the print file, after its translation: stretched over the print size when it is a page
    /// of an image score, else as large as fits into it; nothing when no bitmap is loaded.
    void PrintPS(GPrint& printer) const;
};

}  // namespace partora

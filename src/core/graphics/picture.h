/// A raster image in memory.
#pragma once

#include <cstdint>
#include <vector>

namespace partora {

struct Picture {
    int width = 0;
    int height = 0;
    /// Rows from the top, each pixel 0xAARRGGBB with its colours already multiplied by its alpha. A picture that
    /// could not be loaded has a size and no pixels.
    std::vector<std::uint32_t> pixels;
};

}  // namespace partora

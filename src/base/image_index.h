/// The index of an image score: for each scanned page, in order, its size and the lines that describe its measures
/// and links.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace partora {

struct ImagePage {
    int width = 0, height = 0;       ///< In pixels.
    std::vector<std::string> lines;  ///< The lines that follow the page's own, as the index has them.
};

/// A line that starts with "#" starts a page: the value after the "=" of its second blank-separated word is the width,
/// the number after the first "=" of the rest the height, both truncated. Lines before the first page are skipped.
std::vector<ImagePage> ParseImageIndex(std::string_view text);
std::string WriteImageIndex(const std::vector<ImagePage>& pages);

}  // namespace partora

#include "base/image_index.h"

#include "base/text.h"

#include <algorithm>
#include <utility>

namespace partora {
namespace {

/// The number after the first "=" of the text, truncated.
int SizeAfterEquals(std::string_view text)
{
    constexpr double kLargest = 1e6;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return 0;
    return static_cast<int>(std::clamp(LeadingReal(text.substr(equals + 1)), -kLargest, kLargest));
}

/// "# width=800 height=1130".
std::pair<int, int> ReadPageSize(std::string_view line)
{
    const auto skipBlanks = [&line] {
        const std::size_t word = line.find_first_not_of(" \t");
        line.remove_prefix(word == std::string_view::npos ? line.size() : word);
    };
    const auto takeWord = [&line] {
        const std::string_view word = line.substr(0, line.find_first_of(" \t"));
        line.remove_prefix(word.size());
        return word;
    };
    skipBlanks();
    takeWord();
    skipBlanks();
    const int width = SizeAfterEquals(takeWord());
    return {width, SizeAfterEquals(line)};
}

}  // namespace

std::vector<ImagePage> ParseImageIndex(std::string_view text)
{
    std::vector<ImagePage> pages;
    for (const std::string_view line : SplitLines(text)) {
        if (line.starts_with('#')) {
            const auto [width, height] = ReadPageSize(line);
            pages.push_back({width, height, {}});
        } else if (!pages.empty()) {
            pages.back().lines.emplace_back(line);
        }
    }
    return pages;
}

std::string WriteImageIndex(const std::vector<ImagePage>& pages)
{
    std::string text;
    for (const ImagePage& page : pages) {
        text += Format("# width=%d height=%d\n", page.width, page.height);
        for (const std::string& line : page.lines)
            text += line + "\n";
    }
    return text;
}

}  // namespace partora

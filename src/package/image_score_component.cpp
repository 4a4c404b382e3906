/*
 * Reads and writes the text index of a score's page pictures, and derives the component's list of
 * files from it. A line that starts with "#" opens a page and carries its size; the lines after it
 * are kept word for word for that page.
 */
#include "package/image_score_component.h"

#include "base/text.h"
#include "package/package.h"

#include <algorithm>

namespace partora {
namespace {

/// Takes the number after the next "=" off the line.
int TakeSize(std::string_view& line)
{
    constexpr double kLargest = 1e6;
    const std::size_t equals = line.find('=');
    // The number itself stays on the line, so a second call finds the next "=". With "# width=800
    // height=600" the first call leaves "800 height=600" and the second leaves "600".
    line.remove_prefix(equals == line.npos ? line.size() : equals + 1);
    const double size = LeadingReal(line);
    // The cap comes before the cast, because converting a double that int cannot hold is
    // undefined.
    return size > 0 ? static_cast<int>(std::min(size, kLargest)) : 0;
}

}  // namespace

std::vector<ImagePage> ParseImageIndex(std::string_view text)
{
    std::vector<ImagePage> pages;
    for (std::string_view line : SplitLines(text)) {
        // The braces evaluate from left to right, so the width is taken first. Lines before the
        // first "#" belong to no page and are dropped.
        if (line.starts_with('#'))
            pages.push_back({TakeSize(line), TakeSize(line)});
        else if (!pages.empty())
            pages.back().lines.emplace_back(line);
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

std::vector<std::string> ImgKF::GetFiles() const
{
    std::vector files{secondText, GetIndexFile()};
    // An index that cannot be read counts as no pages, which leaves the descriptor and the index.
    for (std::size_t page = 1, count = ReadPages().size(); page <= count; ++page)
        files.push_back(GetPageFile(page));
    return files;
}

std::vector<ImagePage> ImgKF::ReadPages() const
{
    return ParseImageIndex(GetOwner().ReadComponentFile(*this, GetIndexFile()).value_or(""));
}

}  // namespace partora

#include "package/image_score_component.h"

#include "package/package.h"

namespace partora {

std::vector<std::string> ImgKF::GetFiles() const
{
    std::vector files{secondText, GetIndexFile()};
    for (std::size_t page = 1, count = ReadPages().size(); page <= count; ++page)
        files.push_back(GetPageFile(page));
    return files;
}

std::vector<ImagePage> ImgKF::ReadPages() const
{
    return ParseImageIndex(GetOwner().ReadComponentFile(*this, GetIndexFile()).value_or(""));
}

}  // namespace partora

/*
 * Finds the index file of an image score by its name and returns it with the package's Image
 * folder, asking the package's own image scores first and trying the folder itself only when the
 * package is not packed.
 */
#include "packagefiles/score/image_pages.h"

#include "base/files.h"
#include "base/text.h"
#include "package/image_score_component.h"

namespace partora {

ScorePackage::ImageIndex FindImageIndex(const Package& package, const std::string& indexName)
{
    const Path folder = package.GetWorkDir() / "Image";
    if (!IsPlainName(indexName))
        return {{}, folder};
    for (const ImgKF* pages : package.GetItems<ImgKF>()) {
        if (EqualsNoCase(pages->GetIndexFile(), "Image/" + indexName))
            return {{package.ProvideFile(*pages, pages->GetIndexFile()), package.IsPacked()}, folder};
    }
    if (package.IsPacked())
        return {{}, folder};
    return {{SafeJoinPlain(folder, indexName).value_or(Path())}, folder};
}

}  // namespace partora

/// The main score or one part as pictures of its printed pages. Pages and index lie in the package's folder "Image".
#pragma once

#include "package/component.h"

namespace partora {

enum class PageImageFormat { Gif = 0, Tiff = 1, Png = 2 };
enum class PageImageType { BlackAndWhite = 0, Greyscale = 1, Colour = 2 };

struct ImagePage {
    int width = 0, height = 0;       ///< In pixels.
    std::vector<std::string> lines;  ///< Its measures and links, as the index has them.
};

std::vector<ImagePage> ParseImageIndex(std::string_view text);
std::string WriteImageIndex(const std::vector<ImagePage>& pages);

class ImgKF : public TDFRefModel {
public:
    static constexpr ItemKind kKind = ItemKind::ImageScore;

    PageImageFormat imageFormat = PageImageFormat::Png;
    PageImageType imageType = PageImageType::BlackAndWhite;
    int resolution = 300;  ///< Dots per inch.
    bool isMainScore = false;
    std::string pagePrefix;  ///< What its files' names start with. It stays when the item is renamed.

    ImgKF() : TDFRefModel(kKind, "", "tdfimage.ikf") {}
    explicit ImgKF(const std::string& itemName) : TDFRefModel(kKind, itemName, itemName + ".ikf"), pagePrefix(itemName)
    {
    }

    IdKind GetIdKind() const override { return isMainScore ? IdKind::ImageMainScore : IdKind::ImagePart; }
    std::vector<std::string> GetFiles() const override;

    /// Names for `Package::ProvideFile`. Pages count from 1.
    std::string GetIndexFile() const { return "Image/" + pagePrefix + "_index.txt"; }
    std::string GetPageFile(std::size_t page) const { return "Image/" + pagePrefix + std::to_string(page) + ".png"; }
    /// Empty when the index cannot be read.
    std::vector<ImagePage> ReadPages() const;
};

}  // namespace partora

/// The main score or one part as scanned pages, with the boxes of its measures.
#pragma once

#include "base/print_params.h"
#include "core/graphics/picture.h"
#include "core/hook_block.h"
#include "core/score/pagina.h"
#include "package/image_score_component.h"
#include "package/package.h"
#include "package/print_record.h"

namespace partora {

struct ImageMeasure {
    int number = 0;
    int page = 0;                                  ///< from 1
    int left = 0, top = 0, right = 0, bottom = 0;  ///< in pixels of the page's picture
    int numerator = 4, denominator = 4;
    std::string link;
};

class IPartitura : public HookBlock {
public:
    explicit IPartitura(ImgKF& item);

    /// Asked for the list of parts, it answers as every score does.
    std::int32_t Hook0(HookRequest* request) override;

    /// Null once its item has left the package.
    Package* GetPackage() const { return m_item ? &m_item->GetOwner() : nullptr; }
    /// The file of its own performance in the package, which its compilation writes; empty once its item has left.
    std::string GetPerformanceFile() const { return m_item ? m_item->pagePrefix + "-img.ett" : std::string(); }
    /// None once its item has left the package: deleting an image score empties it in memory, while the windows
    /// that show it are still open.
    int GetNumPages() const { return m_item ? static_cast<int>(m_pages.GetPages().size()) : 0; }
    /// From 1 to `GetNumPages`: its size as the index gives it, and the index's lines about it.
    const PageImage& GetPage(int page) const;
    /// Fitted into the size unless that is -1. A page that cannot be read has a size and no pixels.
    Picture ReadPage(int page, int width = -1, int height = -1) const;

    /// By page. A page for which the index has none counts as one measure. None once its item has left.
    std::vector<ImageMeasure>& GetMeasures();
    const std::vector<ImageMeasure>& GetMeasures() const;
    const ImageMeasure* FindMeasure(int number) const;
    /// Stores the measures in the index. False, and the user is told, when the package does not take it.
    bool SaveIndex();

    /// Kept in the package's print record of this image score; the defaults while it has none.
    PrintParams GetPageFormat() const;
    /// Makes that record when there is none yet.
    void SetPageFormat(const PrintParams& format);

    /// A failure is told to the user.
    bool Print(const Path& file, const PrintParams& format, int firstPage, int lastPage) const;

private:
    TDFPrintR* FindPrintRecord() const;
    PageImage& EditPage(int page);

    Handle<ImgKF> m_item;
    ListaPagine m_pages;  ///< One picture box to a page, numbered from 1 in order.
    std::vector<ImageMeasure> m_measures;
};

/// The image scores of a package as the windows that show them share them: one score object for each image score, for
/// as long as a window keeps it. The package keeps the master (`Package::MakeImageScore`).
class ImageScoreMaster : public PackageImageScore {
public:
    explicit ImageScoreMaster(Package& package) : m_package(package) {}

    /// The score object of image score `part` (0 the main one) that its views share: the one that a view holds, else
    /// one read afresh. Null when the package has no such score.
    std::shared_ptr<IPartitura> MakeView(int part);

private:
    Package& m_package;
    std::vector<std::pair<Handle<ImgKF>, std::weak_ptr<IPartitura>>> m_scores;
};

/// The image scores of the package other than its main one.
int GetImagePartCount(const Package& package);
/// Exchanges the places of image parts `a` and `b`, counted from 1, in the package. False, and nothing changes,
/// unless both exist.
bool SwapImageParts(Package& package, int a, int b);

}  // namespace partora

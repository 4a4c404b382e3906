/*
 * Holds the pages and measures of one image score. The constructor parses the text lines of each
 * page into m_measures, the views read and edit that list, and SaveIndex turns it back into lines
 * and writes the index. ImageScoreMaster hands the same object to the views of a score as long as
 * one of them keeps it alive, so they share their edits. The print format lives apart from this,
 * in a print record of the package.
 */
#include "media/image_score/ipartitura.h"

#include "base/image_index.h"
#include "base/prompts.h"
#include "base/service.h"
#include "base/text.h"
#include "core/score/partitura.h"
#include "media/image/image.h"
#include "package/package.h"
#include "packagefiles/score/image_pages.h"
#include "print/gprint.h"

namespace partora {
namespace {

// A line holds number, left, top, right, bottom and, if given, meter and link: "12 40 60 300 200
// 3/4 my notes" is measure 12 in 3/4 with the link "my notes". Without a meter it is 4/4. Fewer
// than five words or a number below 1 make it no measure.
std::optional<ImageMeasure> ParseMeasure(std::string_view line, int page)
{
    constexpr int kLargest = 1'000'000;
    const auto words = SplitWords(line);
    const auto meter = Split(words.size() > 5 ? words[5] : "4/4", '/');
    if (words.size() < 5 || ParseInt(words[0]) < 1 || meter.size() != 2)
        return std::nullopt;
    // Values out of range are moved into it, not refused. The meter's parts are at least 1, which
    // lets ImagePerformance divide by the denominator.
    const auto number = [&](std::string_view word, int least) { return std::clamp(LeadingInt(word), least, kLargest); };
    // The link is the rest of the line, blanks included. Its offset is a difference of pointers,
    // so the words must point into `line` itself and not be copies.
    return ImageMeasure{number(words[0], 1),
                        page,
                        number(words[1], 0),
                        number(words[2], 0),
                        number(words[3], 0),
                        number(words[4], 0),
                        number(meter[0], 1),
                        number(meter[1], 1),
                        std::string(words.size() > 6 ? Trim(line.substr(words[6].data() - line.data())) : "")};
}

/// The page list looks its index up in the open package; an image score's own package may be another.
class IndexOfPackage : public ScorePackage {
public:
    explicit IndexOfPackage(const Package& package) : m_package(package) {}

    ImageIndex FindImageIndex(const std::string& indexName) override
    {
        // Qualified, because the plain name would find only this member.
        return partora::FindImageIndex(m_package, indexName);
    }

private:
    const Package& m_package;
};

}  // namespace

std::int32_t IPartitura::Hook0(HookRequest* request)
{
    return Partitura().Hook0(request);
}

IPartitura::IPartitura(ImgKF& item) : m_item(&item)
{
    {
        // The block limits the provided lookup to the loading of the page list. The index is
        // declared first so that it outlives its registration.
        IndexOfPackage index(item.GetOwner());
        const Provide<ScorePackage> pagesOfThisPackage(index);
        m_pages.LoadImagePages(item.pagePrefix);
    }
    for (int page = 1; page <= GetNumPages(); ++page) {
        const int before = m_measures.empty() ? 0 : m_measures.back().number;
        for (const std::string& line : GetPage(page).lines) {
            if (std::optional<ImageMeasure> measure = ParseMeasure(line, page))
                m_measures.push_back(std::move(*measure));
        }
        // A page without measures gets one that covers it: if page 1 ends with measure 8, an empty
        // page 2 becomes measure 9. Testing the last entry is enough, as pages are read in order.
        if (m_measures.empty() || m_measures.back().page != page)
            m_measures.push_back({before + 1, page, 0, 0, GetPage(page).width, GetPage(page).height});
    }
}

Picture IPartitura::ReadPage(int page, int width, int height) const
{
    const Path file = m_item ? GetPackage()->ProvideFile(*m_item, m_item->GetPageFile(page)) : Path();
    // An unreadable page becomes a blank picture, so views can always draw: 780 x 780 for a width
    // of 780 without a height, 1 x 1 without either. Print recognises it by its lack of pixels.
    return ReadPicture(file, width, height).value_or(Picture{std::max(width, 1), std::max({height, width, 1})});
}

std::vector<ImageMeasure>& IPartitura::GetMeasures()
{
    if (!m_item)
        m_measures.clear();
    return m_measures;
}

const std::vector<ImageMeasure>& IPartitura::GetMeasures() const
{
    static const std::vector<ImageMeasure> kNone;
    return m_item ? m_measures : kNone;
}

// The first measure with the number, or null. The pointer leads into m_measures and holds only
// until that list changes.
const ImageMeasure* IPartitura::FindMeasure(int number) const
{
    const std::vector<ImageMeasure>& measures = GetMeasures();
    const auto found = std::ranges::find(measures, number, &ImageMeasure::number);
    return found == measures.end() ? nullptr : &*found;
}

// Pages count from 1, and callers must stay within GetNumPages, as the result of the lookup is
// used unchecked.
const PageImage& IPartitura::GetPage(int page) const
{
    return *static_cast<const CasellaImg&>(*m_pages.GetPagina(page)->GetFirst()).GetPageImage();
}

PageImage& IPartitura::EditPage(int page)
{
    return *static_cast<CasellaImg&>(*m_pages.GetPagina(page, false)->GetFirst()).GetPageImage();
}

/// Lines that are no measures are kept.
bool IPartitura::SaveIndex()
{
    // The old measure lines go first, or each save would add the measures once more. The parser
    // that read them decides which they are; the page number does not matter for that.
    for (int page = 1; page <= GetNumPages(); ++page)
        std::erase_if(EditPage(page).lines, [](const std::string& line) { return ParseMeasure(line, 0).has_value(); });
    for (const ImageMeasure& it : GetMeasures()) {
        EditPage(it.page).lines.emplace_back(Trim(Format("%d %d %d %d %d %d/%d %s", it.number, it.left, it.top,
                                                         it.right, it.bottom, it.numerator, it.denominator, it.link)));
    }
    std::vector<ImagePage> index;
    for (int page = 1; page <= GetNumPages(); ++page)
        index.push_back({GetPage(page).width, GetPage(page).height, GetPage(page).lines});
    const bool saved = m_item && GetPackage()->WriteComponentFile(m_item->GetIndexFile(), WriteImageIndex(index));
    if (!saved)
        MessageBox("Cannot open file " + (m_item ? m_item->GetIndexFile() : ""), "Save score image");
    return saved;
}

TDFPrintR* IPartitura::FindPrintRecord() const
{
    const std::vector<TDFPrintR*> records = m_item ? GetPackage()->GetItems<TDFPrintR>() : std::vector<TDFPrintR*>();
    const auto found = std::ranges::find_if(records, [&](const TDFPrintR* record) {
        return record->printType == PrintType::ImageScore &&
               std::ranges::count(record->components, m_item->GetComponentId());
    });
    return found == records.end() ? nullptr : *found;
}

PrintParams IPartitura::GetPageFormat() const
{
    const TDFPrintR* record = FindPrintRecord();
    return record ? record->params : PrintParams();
}

void IPartitura::SetPageFormat(const PrintParams& format)
{
    if (!m_item)
        return;
    Package& package = *GetPackage();
    TDFPrintR* record = FindPrintRecord();
    // The record is made at the first change of format and found again by the component's id. Part
    // number 0 is the main score, so isPart stays false for it.
    if (!record) {
        auto made = std::make_unique<TDFPrintR>(m_item->GetName());
        made->SetComponentId(package.NewComponentId(IdKind::PrintRecord));
        made->components.push_back(m_item->GetComponentId());
        made->printType = PrintType::ImageScore;
        made->partNumber = package.GetPartNumber(*m_item);
        made->isPart = made->partNumber > 0;
        record = &package.Add(std::move(made));
    }
    record->params = format;
    package.SetModified();
}

bool IPartitura::Print(const Path& file, const PrintParams& format, int firstPage, int lastPage) const
{
    const BusyCursor busy;
    GPrint printer(file, format);
    const bool opened = printer.WriteProlog(ReadFromFontDir);
    // The range is cut to the existing pages. Without a prolog the loop is skipped, and the
    // message at the end reports the failure.
    for (int page = std::max(firstPage, 1); opened && page <= std::min(lastPage, GetNumPages()); ++page) {
        const Picture picture = ReadPage(page);
        if (picture.pixels.empty()) {
            MessageBox(Format("Couldn't load image '%s'.", m_item ? m_item->GetPageFile(page) : ""));
            return false;
        }
        const PageBlock& margins = format.GetPageBlock(page);
        printer.BeginPage(page);
        // The picture gets the room between the margins: a layout 600 wide with 40 on either side
        // leaves 520.
        printer.DrawFitted({margins.leftMargin, margins.bottomMargin},
                           printer.GetLayoutSize().width - margins.leftMargin - margins.rightMargin,
                           printer.GetLayoutSize().height - margins.topMargin - margins.bottomMargin, picture);
        printer.EndPage();
    }
    if (opened && printer.Finish())
        return true;
    InfoBox(Format("Can't open %s for writing", PathToText(file.filename())));
    return false;
}

std::shared_ptr<IPartitura> ImageScoreMaster::MakeView(int part)
{
    // Entries whose item or score is gone are dropped first, so lock() below finds a living score.
    // The list holds weak pointers; the views own the score.
    std::erase_if(m_scores, [](const auto& entry) { return !entry.first || entry.second.expired(); });
    ImgKF* item = m_package.GetImageScore(part);
    if (!item)
        return nullptr;
    const auto kept = std::ranges::find(m_scores, item, [](const auto& entry) { return entry.first.Get(); });
    if (kept != m_scores.end())
        return kept->second.lock();
    auto made = std::make_shared<IPartitura>(*item);
    m_scores.emplace_back(item, made);
    return made;
}

int GetImagePartCount(const Package& package)
{
    return static_cast<int>(
        std::ranges::count_if(package.GetItems<ImgKF>(), [](const ImgKF* score) { return !score->isMainScore; }));
}

bool SwapImageParts(Package& package, int a, int b)
{
    // Parts count from 1, so the main score cannot be swapped. Swapping an existing part with
    // itself succeeds and changes nothing.
    const ImgKF* first = a >= 1 ? package.GetImageScore(a) : nullptr;
    const ImgKF* second = b >= 1 ? package.GetImageScore(b) : nullptr;
    if (!first || !second)
        return false;
    if (first != second)
        package.Exchange(*first, *second);
    return true;
}

}  // namespace partora

/*
 * Turns folders of PNG pages into image scores of a package. A chosen folder that holds pages
 * itself is one score; otherwise each of its subfolders is tried as one, with the main score's
 * folder in front. For each folder the pages are listed and measured, an index may replace the
 * measures, and the files are stored in the package before the score item is added. The order of
 * folders matters, because the first score added to a package without a main score becomes it.
 */
#include "packagefiles/commands/score_image_import.h"

#include "base/directories.h"
#include "base/files.h"
#include "base/prompts.h"
#include "base/settings.h"
#include "base/text.h"
#include "package/image_score_component.h"
#include "package/score_components.h"
#include "packagefiles/commands/item_commands.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace partora {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCaption = "TDFTreeCtrl::ImportScoreImages";
constexpr const char* kMainPrefix = "main";

template <class Accept>
std::vector<Path> ListEntries(const Path& folder, Accept accept)
{
    std::vector<Path> found;
    std::error_code error;
    // The error code keeps an unreadable folder from throwing: the loop ends and whatever was
    // found so far is returned, which is nothing when the folder cannot be opened.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (accept(entry->path()))
            found.push_back(entry->path());
    }
    // Directory iteration has no defined order, so sorting makes the result the same on every run.
    std::ranges::sort(found);
    return found;
}

std::vector<Path> ListFilesEndingIn(const Path& folder, std::string_view ending)
{
    auto files = ListEntries(
        folder, [&](const Path& file) { return EndsWithNoCase(file.native(), ending) && FileExists(file); });
    // "page2" comes before "page10".
    std::ranges::sort(files, [](const Path& a, const Path& b) { return strverscmp(a.c_str(), b.c_str()) < 0; });
    return files;
}

/// None when the file is no PNG.
std::optional<ImagePage> MeasurePage(const Path& file)
{
    using namespace std::string_view_literals;
    // The `sv` literal keeps the zero bytes inside the text, where a plain C string would end at
    // the first. These 16 bytes are the PNG signature and the start of its header chunk; width and
    // height follow as four bytes each.
    constexpr auto kStart = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"sv;
    std::string head(kStart.size() + 8, '\0');
    const auto stream = TDFDecryptStream::Open(file);
    if (!stream || stream->Read(head) != head.size() || !head.starts_with(kStart))
        return std::nullopt;
    const auto bigEndian = [&](std::size_t offset) {
        std::uint32_t value = 0;
        // The bytes must be unsigned, or one above 127 would be sign-extended and spoil the value.
        // For example, 00 00 03 20 gives 3 * 256 + 32 = 800.
        for (const unsigned char byte : head.substr(kStart.size() + offset, 4))
            value = value << 8 | byte;
        return static_cast<int>(value);
    };
    return ImagePage{bigEndian(0), bigEndian(4)};
}

/// A prefix that ends in a digit would share page names with a shorter one.
std::string FreePrefix(const Package& package, const std::string& folderName)
{
    std::string prefix = IsPlainName(folderName) && !Package::IsReservedName(folderName) ? folderName : "part";
    const auto taken = [&](const ImgKF* other) { return EqualsNoCase(other->pagePrefix, prefix); };
    // `taken` reads `prefix` by reference, so each added underscore is tested again. A score about
    // to be replaced is still in the package and counts as well: importing "violin" a second time
    // gives "violin_", and "part2" becomes "part2_" even when nothing else uses it.
    while (IsDigit(prefix.back()) || std::ranges::any_of(package.GetItems<ImgKF>(), taken))
        prefix += '_';
    return prefix;
}

bool StorePages(Package& package, const ImgKF& score, const std::vector<Path>& files,
                const std::vector<ImagePage>& pages)
{
    // Page files are numbered from 1 while the vector counts from 0. The index is written last, so
    // it is not written when a page fails to import.
    for (std::size_t page = 0; page < files.size(); ++page) {
        if (!package.ImportFile(files[page], score.GetPageFile(page + 1)))
            return false;
    }
    return package.WriteComponentFile(score.GetIndexFile(), WriteImageIndex(pages));
}

bool AddScore(Package& package, const std::string& label, const std::vector<Path>& files,
              const std::vector<ImagePage>& pages)
{
    // A folder named like the main score's node takes the main score's place, as one named like a part takes that
    // part's.
    ImgKF* const main = package.GetImageScore(0);
    const bool isMain = !main || label == kMainScoreName;
    auto score = std::make_unique<ImgKF>(label);
    score->isMainScore = isMain;
    score->pagePrefix = FreePrefix(package, isMain ? kMainPrefix : label);
    score->secondText = score->pagePrefix + ".ikf";
    if (!StorePages(package, *score, files, pages))
        return false;

    // New pages get new names, so the package as last saved stays whole until the next save.
    const auto scores = package.GetItems<ImgKF>();
    const auto old =
        std::ranges::find_if(scores, [&](auto* other) { return !other->isMainScore && other->GetName() == label; });
    ImgKF* replaced = isMain ? main : old == scores.end() ? nullptr : *old;
    package.Add(std::move(score), replaced);
    // The old score was handed to `Add` along with the new one, so it has to stay in the package
    // until that call is done.
    if (replaced)
        package.Remove(*replaced);
    return true;
}

/// None when the user cancels. The main score comes first.
std::optional<std::vector<Path>> ChooseSubfolders(const Path& folder)
{
    std::vector<Path> folders = ListEntries(folder, DirExists);
    std::vector<std::string> choices{"None"};
    for (const Path& each : folders)
        choices.push_back(PathToText(each.filename()));
    // With no subfolders the user is not asked, and the answer is the same as for a cancelled
    // choice.
    const auto choice = folders.empty() ? std::nullopt
                                        : Use<Prompts>().AskChoice("Choose the Main Score subfolder",
                                                                   "Import score image", choices, BoxOwner::None);
    if (!choice)
        return std::nullopt;
    // Entry 0 is "None", so folder i stands at entry i + 1. Choosing 3 among A, B, C rotates them
    // to C, A, B: the chosen one leads and the others keep their order. "None" leaves the order by
    // name.
    if (*choice > 0)
        std::rotate(folders.begin(), folders.begin() + *choice - 1, folders.begin() + *choice);
    return folders;
}

/// The image-score directory, or the score-text one when that is empty or a lone separator, without its closing one.
Path StartFolder()
{
    const Path images = GetDirVariable(kImageScoreDirVariable).value_or(Path());
    return WithoutClosingSeparator(PathToText(images).size() <= 1 ? TdfSettings::GetTdfPath() : images);
}

bool CanList(const Path& folder)
{
    std::error_code error;
    const fs::directory_iterator listing(folder, error);
    return !error;
}

}  // namespace

bool ImportScoreImageFolder(Package& package, const Path& folder)
{
    // A part folder that cannot be read adds nothing and spoils nothing.
    if (!CanList(folder))
        return true;
    const std::vector<Path> files = ListFilesEndingIn(folder, ".png");
    std::vector<ImagePage> pages;
    for (const Path& file : files) {
        if (const auto page = MeasurePage(file))
            pages.push_back(*page);
    }
    // A file that is no PNG adds no page, so one such file makes the counts differ and the whole
    // folder is refused.
    const bool allPictures = !files.empty() && pages.size() == files.size();

    bool measuresFit = true;
    if (const auto indexes = ListFilesEndingIn(folder, "index.txt"); !indexes.empty()) {
        auto indexed = ParseImageIndex(ReadFile(indexes.front()).value_or(""));
        // An index with one entry for each measured page replaces the measures. With 3 pictures
        // and 2 entries, the sizes read from the pictures are kept and the answer becomes false.
        if ((measuresFit = indexed.size() == pages.size()))
            pages = std::move(indexed);
    }
    // Appending an empty part gives the path a closing separator if it lacks one, so
    // "scores/violin" and "scores/violin/" both yield "violin".
    const std::string label =
        package.GetImageScore(0) ? PathToText((folder / "").parent_path().filename()) : kMainScoreName;
    if (!allPictures || !AddScore(package, label, files, pages))
        MessageBox("Cannot add score " + label, kCaption);
    // The answer speaks of the measures alone; a score that could not be added has been reported
    // just above.
    return measuresFit;
}

void ImportScoreImages(Package& package)
{
    if (!RequireWritable(package, "Clear Header, sorry I can't add objects"))
        return;
    const auto folder =
        Use<Prompts>().AskFolder({.title = "Choose the Image Score directory", .folder = StartFolder()});
    if (!folder)
        return;
    // Remembered before the folder is tried, so the next dialog starts from this choice even when
    // it cannot be listed.
    SetDirVariable(kImageScoreDirVariable, *folder);
    if (!CanList(*folder))
        return MessageBox("Cannot open folder " + PathToText(*folder), kCaption);

    const auto measureError = [&] { MessageBox("Error importing " + PathToText(*folder) + "\nMeasure incorrect"); };
    // Pages directly in the folder settle the case: it is imported as a single score and its
    // subfolders are not looked at.
    if (!ListFilesEndingIn(*folder, ".png").empty()) {
        if (!ImportScoreImageFolder(package, *folder))
            measureError();
        return;
    }
    // Nothing to choose from, or no choice made: nothing changes.
    const auto folders = ChooseSubfolders(*folder);
    if (!folders)
        return;
    bool measuresFit = true;
    // The import stands left of `&&` so that it runs for every folder; the other way round, the
    // first misfit would skip the rest. Misfits are gathered into one message after the loop.
    for (const Path& each : *folders)
        measuresFit = ImportScoreImageFolder(package, each) && measuresFit;
    if (!measuresFit)
        measureError();
    package.SetModified();
}

}  // namespace partora

// The component classes, and the two path operations that they share with the package files.
#include "base/files.h"
#include "base/service.h"
#include "base/text.h"
#include "package/component.h"
#include "package/component_viewer.h"
#include "package/image_score_component.h"
#include "package/package.h"
#include "package/score_components.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

using testing::ElementsAre;

TEST(PackageComponents, APartIsASymbolicScoreUnderItsOwnNameAndFile)
{
    const SymKFPart part("Violin", "1.violin.skf");
    EXPECT_EQ(part.GetName(), "Violin");
    EXPECT_EQ(part.GetKind(), ItemKind::SymbolicScore);
    EXPECT_EQ(part.secondText, "1.violin.skf");
    EXPECT_FALSE(part.IsMainScore());
    const SymKFMainScore main("main.skf");
    EXPECT_EQ(main.GetName(), "Main Score");
    EXPECT_TRUE(main.IsMainScore());
}

/// The two records that every package has, and nothing on disk.
struct RecordsOnlyPackage : Package {
    RecordsOnlyPackage()
    {
        Add(std::make_unique<TDFIdentificationR>());
        Add(std::make_unique<GroupRecord>());
    }
    bool PrepareFolder() override { return false; }
};

/// Tells what it was handed, and gives each part a body of its own.
class RecordedScore : public PackageScore {
public:
    std::vector<std::string> loaded;

    bool LoadPart(const std::string& fileName, std::string_view text, const Package&) override
    {
        loaded.push_back("part " + fileName + " " + std::string(text));
        return true;
    }
    bool LoadMainScore(const std::string& fileName, std::string_view text) override
    {
        loaded.push_back("main " + fileName + " " + std::string(text));
        return true;
    }
    void ReportUnread(const std::string&, const std::string&, bool) const override {}
    void CreateNew(const std::string&) override {}
    int GetPartCount() const override { return 2; }
    std::optional<std::string> WriteBody(int part) const override
    {
        return part <= GetPartCount() ? std::optional(Format("<body %d/>", part)) : std::nullopt;
    }
    bool HoldsLyric(const LyrKF&) const override { return false; }
    std::optional<std::string> WriteLyric(const LyrKF&) const override { return std::nullopt; }
    void UnlinkLyric(const LyrKF&) override {}
};

TEST(PackageComponents, EachScoreFileLoadsAndSavesItsOwnShareOfTheScore)
{
    RecordsOnlyPackage package;
    SymKFMainScore& main = package.Add(std::make_unique<SymKFMainScore>("main.skf"));
    SymKFMainScore& violin = package.Add(std::make_unique<SymKFPart>("Violin", "1.violin.skf"));

    RecordedScore score;
    EXPECT_TRUE(violin.Load(score, "<v/>"));
    EXPECT_TRUE(main.Load(score, "<m/>"));
    EXPECT_THAT(score.loaded, ElementsAre("part 1.violin.skf <v/>", "main main.skf <m/>"));
    EXPECT_EQ(main.SaveScore(score, "<SKF_Main>", 3), "<SKF_Main><body 0/>") << "the whole score, whatever the index";
    EXPECT_EQ(violin.SaveScore(score, "<SKF_Part>", 2), "<SKF_Part><body 2/>");
    EXPECT_EQ(violin.SaveScore(score, "<SKF_Part>", 5), std::nullopt);
}

TEST(PackageComponents, ScoresOpenNothingThemselvesSinceTheTreeOpensThemInTheirViews)
{
    struct : ComponentViewer {
        bool OpenScore(int part) override { return opened.emplace_back(part), true; }
        bool OpenImageScore(int part) override { return opened.emplace_back(-part - 1), true; }
        std::vector<int> opened;
    } viewer;
    const Provide<ComponentViewer> provided(viewer);
    RecordsOnlyPackage package;
    auto& pages = package.Add(std::make_unique<ImgKF>("Pages"));
    pages.isMainScore = true;
    for (TDFTreeItemData* score : {static_cast<TDFTreeItemData*>(&package.Add(std::make_unique<SymKFMainScore>())),
                                   static_cast<TDFTreeItemData*>(&pages)})
        EXPECT_TRUE(score->Open()) << score->GetName();
    EXPECT_THAT(viewer.opened, testing::IsEmpty());
}

TEST(PackageComponents, NormaliseSlashesMakesOneSlashOfEachPairAndLeavesASingleBackslash)
{
    for (const auto& [path, normal] : {std::pair{"C:\\\\dir//sub/\\x", "C:/dir/sub/x"},
                                       {"a\\b", "a\\b"},
                                       {"a///b", "a/b"},
                                       {"a\\/\\/b", "a//b"},
                                       {"", ""}})
        EXPECT_EQ(NormaliseSlashes(path), normal) << path;
}

TEST(PackageComponents, EnsurePathMakesEveryMissingLevelAndRefusesAnEmptyPath)
{
    const TemporaryFolder folder;
    EXPECT_FALSE(EnsurePath(Path()));
    EXPECT_TRUE(EnsurePath(folder / "page_file" / "img" / "small"));
    EXPECT_TRUE(DirExists(folder / "page_file" / "img" / "small"));
    EXPECT_TRUE(EnsurePath(folder / "page_file"));
    ASSERT_TRUE(WriteFile(folder / "plain", "x"));
    EXPECT_FALSE(EnsurePath(folder / "plain" / "below")) << "a file stands in the way";
}

}  // namespace
}  // namespace partora

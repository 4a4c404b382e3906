// The component classes, and the two path operations that they share with the package files.
#include "base/files.h"
#include "base/service.h"
#include "base/text.h"
#include "package/audio_component.h"
#include "package/component.h"
#include "package/component_viewer.h"
#include "package/image_score_component.h"
#include "package/media_components.h"
#include "package/package.h"
#include "package/performance_component.h"
#include "package/print_record.h"
#include "package/protected_input_source.h"
#include "package/records_only_package.h"
#include "package/score_components.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

using testing::ElementsAre;

// A part is built from a name and a file, and the file comes back as secondText. The main score
// below takes its file alone.
TEST(PackageComponents, APartIsASymbolicScoreUnderItsOwnNameAndFile)
{
    const SymKFPart part("Violin", "1.violin.skf");
    EXPECT_EQ(part.GetName(), "Violin");
    EXPECT_EQ(part.GetKind(), ItemKind::SymbolicScore);
    EXPECT_EQ(part.secondText, "1.violin.skf");
    EXPECT_FALSE(part.IsMainScore());
    // No name is passed here, so "Main Score" comes from the class itself. IsMainScore is what
    // separates the two, since both report the kind SymbolicScore.
    const SymKFMainScore main("main.skf");
    EXPECT_EQ(main.GetName(), "Main Score");
    EXPECT_TRUE(main.IsMainScore());
}

/// The two records that every package has, and nothing on disk.
TEST(PackageComponents, EachItemCarriesTheKindThatFilesAndTheTreeKnowItBy)
{
    struct Case {
        std::unique_ptr<TDFTreeItemData> item;
        ItemKind kind;
        // The number expected for the enumerator. It is written out beside the kind so that
        // inserting or reordering enumerators fails here, even where the code still compiles.
        int code;
    };
    // The position of the rows matters: the last check of the test takes the part by index 5. A
    // row added above it moves that index.
    Case cases[] = {
        {std::make_unique<TDFIdentificationR>(), ItemKind::Identification, 0},
        {std::make_unique<TDFClassificationR>(), ItemKind::Classification, 1},
        {std::make_unique<GroupRecord>(), ItemKind::Groups, 2},
        {std::make_unique<TDFPrintR>(), ItemKind::Print, 3},
        {std::make_unique<SymKFMainScore>(), ItemKind::SymbolicScore, 4},
        {std::make_unique<SymKFPart>(), ItemKind::SymbolicScore, 4},
        {std::make_unique<ImgKF>(), ItemKind::ImageScore, 5},
        {std::make_unique<ScoreKF>(), ItemKind::OtherScore, 6},
        {std::make_unique<AudioKF>(), ItemKind::Audio, 7},
        {std::make_unique<VideoKF>(), ItemKind::Video, 8},
        {std::make_unique<LyrKF>(), ItemKind::Lyrics, 9},
        {std::make_unique<ExecKF>(), ItemKind::Performance, 10},
        {std::make_unique<DocKF>(), ItemKind::Document, 11},
        {std::make_unique<BitmapKF>(), ItemKind::Image, 12},
        {std::make_unique<SymKFExtra>(), ItemKind::Extra, 13},
    };
    // The number is streamed into the messages because a failing check inside the loop would
    // otherwise not tell which row it belongs to.
    for (const Case& row : cases) {
        const TDFTreeItemData& item = *row.item;
        EXPECT_EQ(item.GetKind(), row.kind) << row.code;
        EXPECT_EQ(static_cast<int>(item.GetKind()), row.code);
        // The numbering carries a rule: 0 to 3 are records and 4 to 13 are components. A new
        // record numbered above 3 would break this check and the TDFRefModel check below.
        EXPECT_EQ(item.IsComponent(), row.code >= 4) << row.code;
        // Components with one content file of their own share the operations that find it.
        const bool ownFile =
            row.code == 6 || row.code == 7 || row.code == 8 || row.code == 10 || row.code == 11 || row.code == 12;
        // A dynamic_cast of a pointer gives null when the type does not match, so one comparison
        // covers both answers. Scores (4, 5), lyrics (9) and extra files (13) are components too,
        // yet they must give null here.
        EXPECT_EQ(dynamic_cast<const ExtKF*>(&item) != nullptr, ownFile) << row.code;
        EXPECT_EQ(dynamic_cast<const TDFRefModel*>(&item) != nullptr, row.code >= 4) << row.code;
    }
    // Row 5 is the SymKFPart. Code that looks for a SymKFMainScore by dynamic_cast therefore finds
    // parts as well, and has to ask IsMainScore to tell them apart.
    EXPECT_NE(dynamic_cast<const SymKFMainScore*>(cases[5].item.get()), nullptr) << "a part is a kind of main score";
}

TEST(PackageComponents, ANewRecordingStartsBlankWithOneItalianClassificationAndItsDescriptorStillToRead)
{
    AudioKF take("Take");
    EXPECT_EQ(take.GetName(), "Take");
    EXPECT_EQ(take.secondText, "-");
    EXPECT_EQ(take.fileName, "");
    // The empty identifiers still have their full width as text: nine zeros for the object and
    // twelve for the component. An identifier that is set keeps the same width, as "ABCD" and
    // "00001" give the nine characters of "ABCD00001" below.
    EXPECT_EQ(take.GetScoreId(), ObjectId());
    EXPECT_EQ(take.GetScoreId().GetText(), "000000000");
    EXPECT_EQ(take.GetComponentId().ToString(), "000000000000");
    EXPECT_TRUE(take.visible);
    EXPECT_FALSE(take.autoload);
    EXPECT_TRUE(take.available);
    EXPECT_EQ(take.checksum, "");
    EXPECT_EQ(take.size, 0);
    EXPECT_TRUE(take.descriptorPending);
    const TDFCRLIST& records = take.classifications;
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records.front().GetName(), "Italian");
    const WatermarkInfo mark = take.GetWatermark();
    // std::tie compares the three members in one go without copying them. The parameter starts as
    // a non-empty text, which is what makes the empty one set further down a real change.
    EXPECT_EQ(std::tie(mark.code, mark.algorithm, mark.parameter),
              std::tie("watermark", "watermark type", "watermark parameters"));
    EXPECT_EQ(take.recording.duration, 0);
    EXPECT_EQ(take.audioType, AudioType::Mp3);
    EXPECT_EQ(take.recording.sampleRate, 96000);
    // The joined text can be empty only if the three strings are.
    EXPECT_EQ(take.recording.director + take.recording.place + take.recording.condition, "");
    EXPECT_EQ(AudioKF().GetName(), "");

    // A copy is a whole one; the root's operations change nothing and succeed.
    take.SetWatermark("code", "algorithm", "");
    take.SetScoreId({"ABCD", "00001"});
    take.checksum = "sum";
    take.GetIdentificationPart().publisher = "Me";
    // The copy is taken after the changes, and each changed value differs from its default. The
    // empty watermark parameter, for example, can only come from the original, since a new
    // recording has "watermark parameters" there.
    const AudioKF copy = take;
    EXPECT_EQ(copy.GetWatermark().parameter, "");
    EXPECT_EQ(copy.GetScoreId().GetText(), "ABCD00001");
    EXPECT_EQ(copy.checksum, "sum");
    EXPECT_EQ(copy.GetIdentificationPart().publisher, "Me");
    // A print record stands for the items that do nothing of their own on Open and Edit. True is
    // the answer a caller gets when there was nothing to do.
    TDFPrintR record;
    EXPECT_TRUE(record.Open());
    EXPECT_TRUE(record.Edit());
}

TEST(PackageComponents, EachComponentStartsWithTheDescriptorNameAndTheFieldsOfItsKind)
{
    struct Case {
        std::unique_ptr<TDFRefModel> component;
        const char* name;
        // The text expected in secondText right after construction.
        const char* descriptor;
    };
    // An image score derives its descriptor from its name: "Pages" gives "Pages.ikf", and no name
    // gives "tdfimage.ikf". The other classes with a descriptor start with "-", named or not, and
    // the extra file starts with an empty text.
    Case cases[] = {
        {std::make_unique<BitmapKF>(), "", "-"},
        {std::make_unique<BitmapKF>("Cover"), "Cover", "-"},
        {std::make_unique<DocKF>("Notes"), "Notes", "-"},
        {std::make_unique<VideoKF>("Clip"), "Clip", "-"},
        {std::make_unique<ScoreKF>("Other"), "Other", "-"},
        {std::make_unique<ExecKF>("Show"), "Show", "-"},
        {std::make_unique<LyrKF>(), "", "-"},
        {std::make_unique<LyrKF>("Words"), "Words", "-"},
        {std::make_unique<ImgKF>(), "", "tdfimage.ikf"},
        {std::make_unique<ImgKF>("Pages"), "Pages", "Pages.ikf"},
        {std::make_unique<SymKFExtra>(), "", ""},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(row.component->GetName(), row.name) << row.descriptor;
        EXPECT_EQ(row.component->secondText, row.descriptor) << row.name;
        // Only an extra file is the plain component, with no classification and no descriptor still to read.
        const bool plain = row.component->GetKind() == ItemKind::Extra;
        // A row for a class of any other kind must start with exactly one classification, so a new
        // component class that forgets to add it fails here.
        EXPECT_EQ(row.component->classifications.size(), plain ? 0U : 1U) << row.name;
        EXPECT_EQ(row.component->descriptorPending, !plain) << row.name;
    }
    EXPECT_EQ(BitmapKF().imageType, BitmapType::Bmp);
    EXPECT_EQ(DocKF().documentType, DocumentType::Doc);
    EXPECT_EQ(DocKF().pageDimension, 0);
    const VideoKF video;
    // The left side is a tuple of references and the right one a tuple of values. They compare
    // member by member, so the types need not be the same.
    EXPECT_EQ(std::tie(video.videoType, video.recording.sampleRate, video.recording.duration),
              std::tuple(VideoType::Avi, 96000, 0));
    const ImgKF pages;
    EXPECT_EQ(std::tie(pages.imageFormat, pages.imageType, pages.resolution, pages.isMainScore),
              std::tuple(PageImageFormat::Png, PageImageType::BlackAndWhite, 300, false));
    EXPECT_EQ(LyrKF().partNumber + LyrKF().dimension, 0);
}

// A part that sings a lyric asks its item for the file of the words and for their language; other items have no
// language to give.
TEST(PackageComponents, ALyricGivesItsFileAsItsSecondTextAndItsLanguageAsItsExtraText)
{
    LyrKF lyric("Violin:English");
    lyric.secondText = "violin-en.lyric.xml";
    lyric.language = "English";
    // The result is changed on purpose of the check that follows: were GetSecondText to return a
    // reference bound to the field, this would not prove anything, so the string is held by value
    // and the field is read again.
    std::string file = lyric.GetSecondText();
    file += "~";
    EXPECT_EQ(lyric.secondText, "violin-en.lyric.xml") << "a copy";
    EXPECT_EQ(lyric.GetExtraText(), "English");
    // Seen through the base class, the language comes back only if GetExtraText is virtual.
    const TDFRefModel& component = lyric;
    EXPECT_EQ(component.GetExtraText(), "English");

    DocKF notes("Notes");
    // The file name is set to show that it plays no role: a document answers with its secondText,
    // still "-", and not with "notes.pdf".
    notes.fileName = "notes.pdf";
    EXPECT_EQ(notes.GetSecondText(), "-");
    EXPECT_EQ(notes.GetExtraText(), "");
    EXPECT_EQ(SymKFPart("Violin", "1.violin.skf").GetExtraText(), "");
}

TEST(PackageComponents, AComponentAttachedToAPackageTakesItsIdentifierAndOnlyComponentsAreFoundByTheirs)
{
    // The package's identifier is set before the attach below, which is the moment the component
    // takes it over.
    RecordsOnlyPackage package;
    package.GetIdentification()->objectId = {"ABCD", "00001"};
    AudioKF take("Take");
    take.AttachToPackage(package);
    // Addresses are compared, so the owner has to be this very package and not a copy of it.
    EXPECT_EQ(&take.GetOwner(), &package);
    EXPECT_EQ(take.GetScoreId().GetText(), "ABCD00001");
    // The identifier must also reach the identification that the component carries inside itself,
    // not just the answer of GetScoreId.
    EXPECT_EQ(take.GetIdentificationPart().objectId.GetText(), "ABCD00001");

    // The print record gets a componentId that matches the search exactly. The lookup must still
    // give null, because a record is not a component even when it holds such an identifier.
    auto& print = package.Add(std::make_unique<TDFPrintR>());
    print.componentId = ComponentId("ABCD16000001");
    EXPECT_EQ(package.FindComponentById(ComponentId("ABCD16000001")), nullptr);
    // The recording was attached but never passed to Add, and no audio component is in the
    // package. The search by file name reports that with an exception, where the search by
    // identifier gives null.
    EXPECT_THROW(AudioKF::GetAudioComponentByFileName(package, "take.wav"), AudioStreamError);
}

/// Tells what it was handed, and gives each part a body of its own.
class RecordedScore : public PackageScore {
public:
    // One line for each load, in the order of the calls: which function was reached, the file name
    // it got and the text it read.
    std::vector<std::string> loaded;

    bool LoadPart(const std::string& fileName, const TDFProtectedInputSource& file, const Package&) override
    {
        // value() throws when the source has no text, so an unreadable file fails the test instead
        // of being logged as an empty one.
        loaded.push_back("part " + fileName + " " + file.GetText().value());
        return true;
    }
    bool LoadMainScore(const std::string& fileName, const TDFProtectedInputSource& file) override
    {
        loaded.push_back("main " + fileName + " " + file.GetText().value());
        return true;
    }
    void ReportUnread(const std::string&, const std::string&, bool) const override {}
    void CreateNew(const std::string&) override {}
    int GetPartCount() const override { return 2; }
    // Index 0 is the whole score and 1 to GetPartCount() are the parts. With two parts, 2 gives
    // "<body 2/>" while 3 and above give nullopt.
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
    // The part is held by its base type, so it reaches LoadPart and its own body only if Load and
    // SaveScore are virtual.
    SymKFMainScore& violin = package.Add(std::make_unique<SymKFPart>("Violin", "1.violin.skf"));

    RecordedScore score;
    const TemporaryFolder folder;
    // Writes the text to disk first and then wraps a stream on it. The name given to the source is
    // the one that the score sees as its file name.
    const auto fileOf = [&](const char* name, const char* text) {
        EXPECT_TRUE(WriteFile(folder / name, text));
        return TDFProtectedInputSource(TDFDecryptStream::Open(folder / name), name);
    };
    EXPECT_TRUE(violin.Load(score, fileOf("1.violin.skf", "<v/>")));
    EXPECT_TRUE(main.Load(score, fileOf("main.skf", "<m/>")));
    EXPECT_THAT(score.loaded, ElementsAre("part 1.violin.skf <v/>", "main main.skf <m/>"));
    // The header goes in front of the body. The main score must not pass the index on: 3 is beyond
    // the two parts, so WriteBody(3) would give nullopt instead of body 0.
    EXPECT_EQ(main.SaveScore(score, "<SKF_Main>", 3), "<SKF_Main><body 0/>") << "the whole score, whatever the index";
    EXPECT_EQ(violin.SaveScore(score, "<SKF_Part>", 2), "<SKF_Part><body 2/>");
    // A missing body makes the whole save fail. The header alone is not returned, so a caller
    // cannot write a file that has nothing behind its first tag.
    EXPECT_EQ(violin.SaveScore(score, "<SKF_Part>", 5), std::nullopt);
}

TEST(PackageComponents, ScoresOpenNothingThemselvesSinceTheTreeOpensThemInTheirViews)
{
    // Notes the calls in one list. Image scores are stored as -part - 1, so part 0 becomes -1 and
    // cannot be taken for part 0 of a symbolic score.
    struct : ComponentViewer {
        bool OpenScore(int part) override { return opened.emplace_back(part), true; }
        bool OpenImageScore(int part) override { return opened.emplace_back(-part - 1), true; }
        std::vector<int> opened;
    } viewer;
    // The viewer is declared before this object and so outlives it, which keeps the provided
    // reference valid to the end.
    const Provide<ComponentViewer> provided(viewer);
    RecordsOnlyPackage package;
    auto& pages = package.Add(std::make_unique<ImgKF>("Pages"));
    pages.isMainScore = true;
    // The casts give both pointers the same type, which the braced list needs for its element type
    // to be deduced.
    for (TDFTreeItemData* score : {static_cast<TDFTreeItemData*>(&package.Add(std::make_unique<SymKFMainScore>())),
                                   static_cast<TDFTreeItemData*>(&pages)})
        EXPECT_TRUE(score->Open()) << score->GetName();
    // The Open calls returned true and the viewer still saw nothing, so a true answer from a score
    // does not mean that a view was opened.
    EXPECT_THAT(viewer.opened, testing::IsEmpty());
}

TEST(PackageComponents, NormaliseSlashesMakesOneSlashOfEachPairAndLeavesASingleBackslash)
{
    // One pass over "//" would not do: "a///b" becomes "a//b" and has to be shortened again to
    // "a/b". The double slash in the result for "a\/\/b" stays, because it comes from two mixed
    // pairs that each give one slash.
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
    // A folder that exists already counts as success, so callers may ask again without checking
    // first.
    EXPECT_TRUE(EnsurePath(folder / "page_file"));
    ASSERT_TRUE(WriteFile(folder / "plain", "x"));
    // The file "plain" cannot hold a folder, and the answer is false rather than an exception.
    EXPECT_FALSE(EnsurePath(folder / "plain" / "below")) << "a file stands in the way";
}

TEST(PackageComponents, EnsurePathTakesADriveAsThereWithoutTouchingTheDisk)
{
    const TemporaryFolder folder;
    // The second path shows that the drive is recognised by its last element, even below a real
    // folder.
    for (const Path& drive : {Path("C:"), folder / "D:"}) {
        EXPECT_TRUE(EnsurePath(drive)) << drive;
        EXPECT_FALSE(std::filesystem::exists(drive)) << drive;
    }
    // Where a colon is only a character of a name.
    EXPECT_TRUE(EnsurePath(folder / "take 1:" / "pages"));
    // "take 1:" ends in a colon just as "D:" does, but has more than one letter before it, so it
    // must really be created.
    EXPECT_TRUE(DirExists(folder / "take 1:" / "pages"));
}

}  // namespace
}  // namespace partora

#include "base/text.h"
#include "package/audio_component.h"
#include "package/component_groups.h"
#include "package/image_score_component.h"
#include "package/media_components.h"
#include "package/pack_file.h"
#include "package/package.h"
#include "package/performance_component.h"
#include "package/score_components.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

struct GroupedPackage : Package {
    GroupedPackage()
    {
        Add(std::make_unique<TDFIdentificationR>()).objectId = {"ABCD", "00001"};
        Add(std::make_unique<GroupRecord>());
    }
    bool PrepareFolder(std::string_view) override { return false; }

    template <class Component>
    Component& AddComponent(const char* id, std::string descriptor, std::string file = {})
    {
        auto component = std::make_unique<Component>();
        component->SetComponentId(ComponentId(id));
        component->secondText = std::move(descriptor);
        if constexpr (std::is_base_of_v<ExtKF, Component>)
            component->fileName = std::move(file);
        return Add(std::move(component));
    }

    /// A component of every sort that is filed in a pack, each the first of its sort.
    void AddOneOfEachSort()
    {
        AddComponent<SymKFMainScore>("ABCD00000001", "main.SKF");
        AddComponent<ImgKF>("ABCD03000001", "pages.ikf");
        AddComponent<ScoreKF>("ABCD26000001", "other.SKO", "other.pdf");
        AddComponent<AudioKF>("ABCD11000001", "take.AKF", "take.wav");
        AddComponent<VideoKF>("ABCD12000001", "film.VKF", "film.avi");
        AddComponent<DocKF>("ABCD09000001", "notes", "notes.pdf");
        AddComponent<BitmapKF>("ABCD13000001", "cover.part.BKF", "cover.png");
    }

    using Package::GetExtractionPackName;
    using Package::GetPackName;

    std::vector<std::string> Groups() const
    {
        std::vector<std::string> groups;
        for (const ComponentGroup& group : GetGroupRecord()->GetGroups()) {
            std::string members;
            for (const ComponentId& id : group.ids)
                members += " " + id.ToString();
            groups.push_back(group.name + " " + group.packName + members);
        }
        return groups;
    }
};

TEST(ComponentGroups, ScoresShareAPackAndEveryRecordingHasItsOwnWithItsPerformances)
{
    GroupedPackage package;
    package.AddComponent<SymKFMainScore>("ABCD00000001", "main.SKF");
    package.AddComponent<SymKFPart>("ABCD01000001", "part1.SKF");
    package.AddComponent<SymKFPart>("ABCD07000001", "ruska.SKF");
    package.AddComponent<AudioKF>("ABCD11000001", "song-mp3.AKF", "song.mp3");
    // The slide show's recording is added after it, so it is filed first.
    auto& show = package.AddComponent<ExecKF>("ABCD08000001", "show.ett", "take.wav");
    EXPECT_THAT(package.Groups(), ElementsAre("Symbolic-ABCD00000001 symbolic.tmo ABCD00000001 ABCD01000001 "
                                              "ABCD07000001",
                                              "Audio-ABCD11000001 song-mp3-aud.tmo ABCD11000001"));
    auto& take = package.AddComponent<AudioKF>("ABCD11000002", "take-wav.AKF", "take.wav");
    package.GetGroupRecord()->Rebuild();
    EXPECT_EQ(package.Groups().back(), "Audio-ABCD11000002 take-wav-aud.tmo ABCD11000002 ABCD08000001");
    EXPECT_EQ(package.GetGroupRecord()->FindComponentGroup(show.GetComponentId())->packName, "take-wav-aud.tmo");
    EXPECT_EQ(package.GetGroupRecord()->FindComponentGroup(ComponentId("ABCDx1000001"))->packName, "symbolic.tmo")
        << "a kind that is not a number counts as 0";
    EXPECT_EQ(package.GetGroupRecord()->FindComponentGroup(ComponentId("ABCD27000001")), nullptr);

    const auto& clip = package.AddComponent<VideoKF>("ABCD12000001", ".AKF", "clip.avi");
    EXPECT_EQ(package.GetGroupRecord()->FindComponentGroup(clip.GetComponentId())->packName, "ABCD12000001-vid.tmo")
        << "a descriptor with no base name gives the identifier";
    package.Remove(const_cast<VideoKF&>(clip));
    for (SymKFMainScore* score : package.GetItems<SymKFMainScore>())
        package.Remove(*score);
    package.Remove(take);
    EXPECT_THAT(package.Groups(), ElementsAre("Symbolic-ABCD00000001 symbolic.tmo ABCD00000001 ABCD01000001 "
                                              "ABCD07000001",
                                              "Audio-ABCD11000001 song-mp3-aud.tmo ABCD11000001",
                                              "Audio-ABCD11000002 take-wav-aud.tmo ABCD08000001"));
}

TEST(ComponentGroups, APerformanceJoinsWhateverGroupItsRecordingHas)
{
    GroupedPackage package;
    package.AddComponent<SymKFMainScore>("ABCD00000001", "main.SKF");
    package.AddComponent<ExecKF>("ABCD08000001", "timing.ett", "take.wav");
    // A recording whose identifier names the symbolic group has that group before it is filed itself.
    package.AddComponent<AudioKF>("ABCD00000009", "take.AKF", "take.wav");
    package.GetGroupRecord()->Rebuild();
    EXPECT_THAT(package.Groups(), ElementsAre("Symbolic-ABCD00000001 symbolic.tmo ABCD00000001 ABCD08000001 "
                                              "ABCD00000009"));

    // A new slide show has no file name until its SYNC file is read back: the recording chosen for it counts.
    package.AddComponent<AudioKF>("ABCD11000001", "song.AKF", "song.wav");
    auto show = std::make_unique<ExecKF>();
    show->SetComponentId(ComponentId("ABCD08000002"));
    show->slideShow.emplace().SetAudioFile("song.wav");
    package.Add(std::move(show));
    EXPECT_EQ(package.Groups().back(), "Audio-ABCD11000001 song-aud.tmo ABCD11000001 ABCD08000002");
}

TEST(ComponentGroups, NameTheirTypes)
{
    for (const auto& [type, name] : {std::pair{0, "Audio"},
                                     {1, "Document"},
                                     {2, "Image"},
                                     {3, "ImageScore"},
                                     {4, "OtherScore"},
                                     {5, "Symbolic"},
                                     {6, "Video"},
                                     {7, ""},
                                     {-1, ""}})
        EXPECT_EQ(GroupTypeName(static_cast<GroupType>(type)), name) << type;
}

TEST(ComponentGroups, FileEachKindInAPackOfItsOwn)
{
    GroupedPackage package;
    package.AddComponent<LyrKF>("ABCD10000001", "words.LKF");
    package.AddComponent<ExecKF>("ABCD08000001", "alone.ett", "unknown.wav");
    EXPECT_THAT(package.Groups(), ElementsAre()) << "lyrics, and a performance without its recording, are not filed";

    package.AddOneOfEachSort();
    package.AddComponent<LyrKF>("ABCD10000002", "more.LKF");
    EXPECT_THAT(package.Groups(), ElementsAre("Symbolic-ABCD00000001 symbolic.tmo ABCD00000001 ABCD10000002",
                                              "ImageScore-ABCD03000001 imagescore.tmo ABCD03000001",
                                              "OtherScore-ABCD26000001 other-sco.tmo ABCD26000001",
                                              "Audio-ABCD11000001 take-aud.tmo ABCD11000001",
                                              "Video-ABCD12000001 film-vid.tmo ABCD12000001",
                                              "Document-ABCD09000001 ABCD09000001-doc.tmo ABCD09000001",
                                              "Image-ABCD13000001 cover.part-img.tmo ABCD13000001"))
        << "a component whose identifier names the symbolic group joins it; a name without a dot gives the "
           "identifier";
}

TEST(ComponentGroups, FindTheirGroupByTheKindOfTheIdentifier)
{
    GroupedPackage package;
    package.AddOneOfEachSort();
    GroupRecord& groups = *package.GetGroupRecord();

    // An identifier that no group holds: the shared packs take it by its kind, the others want their members.
    const auto foundFor = [&](int kind) {
        const ComponentGroup* group = groups.FindComponentGroup(ComponentId(Format("ABCD%02d00000Z", kind)));
        return group ? GroupTypeName(group->type) : "none";
    };
    for (int kind = -1; kind <= 27; ++kind) {
        const bool imageScore = kind == 2 || kind == 3 || kind == 17;
        const bool ownGroup = kind == 8 || kind == 9 || (kind >= 11 && kind <= 13) || kind == 26;
        const std::string expected = kind < 0 || kind > 26 ? "none"
                                     : imageScore          ? "ImageScore"
                                     : ownGroup            ? "none"
                                                           : "Symbolic";
        EXPECT_EQ(foundFor(kind), expected) << kind;
    }

    // A member is found in its own group, and failing that in any group that holds it.
    EXPECT_EQ(groups.FindComponentGroup(ComponentId("ABCD12000001"))->name, "Video-ABCD12000001");
    ComponentGroup& audio = *groups.FindComponentGroup(ComponentId("ABCD11000001"));
    ASSERT_TRUE(audio.AddId(ComponentId("ABCD1200000Z")));
    ASSERT_TRUE(audio.AddId(ComponentId("ABCD0900000Z")));
    EXPECT_EQ(foundFor(12), "Audio");
    EXPECT_EQ(foundFor(9), "Audio");
    // A group of the wanted type that holds it goes before an earlier one that does too.
    ASSERT_TRUE(groups.FindComponentGroup(ComponentId("ABCD09000001"))->AddId(ComponentId("ABCD0900000Z")));
    EXPECT_EQ(foundFor(9), "Document");
}

TEST(ComponentGroups, KnowTheirMembersByPlace)
{
    const ComponentId audio("ABCD11000001"), show("ABCD08000001"), other("ABCD08000002");
    ComponentGroup group(audio, GroupType::Audio, "song-aud.tmo");
    EXPECT_EQ(group.GetPackName(), "song-aud.tmo");
    EXPECT_TRUE(group.AddId(show));
    EXPECT_FALSE(group.AddId(show));
    EXPECT_EQ(group.IndexOf(show), 1);
    EXPECT_EQ(group.IndexOf(other), -1);
    EXPECT_EQ(group.GetIdAt(1), show);
    EXPECT_EQ(group.GetIdAt(2), ComponentId());
    EXPECT_TRUE(group.SetIdAt(1, other));
    EXPECT_FALSE(group.SetIdAt(2, show));
    EXPECT_FALSE(group.RemoveId(show));
    EXPECT_TRUE(group.RemoveId(other));
    EXPECT_THAT(group.ids, ElementsAre(audio));
}

TEST(ComponentGroups, WalkTheirPackEntryByEntryAsAnotherProgramWroteIt)
{
    const TemporaryFolder folder;
    ComponentGroup group(ComponentId("ABCD11000001"), GroupType::Audio, "song-aud.tmo");
    EXPECT_EQ(group.OpenPackDirectory(folder.GetPath()), "") << "no pack";
    EXPECT_EQ(group.NextPackEntry(), "");

    const auto entry = [](const std::string& name, const std::string& data) {
        return char(data.size()) + "\0\0\0"s + char(name.size()) + '\0' + name + data;
    };
    const std::string pack = entry("song.mp3", "abc") + entry("page_files\\img1.gif.gz", "xyz");
    for (const auto& [tail, why] : {std::pair{""s, "at its end"}, {"\7\0\0\0\4\0ab"s, "where it is cut short"}}) {
        ASSERT_TRUE(WriteFile(folder / "song-aud.tmo", pack + tail));
        EXPECT_EQ(group.OpenPackDirectory(folder.GetPath()), "song.mp3");
        EXPECT_EQ(group.NextPackEntry(), "page_files/img1.gif.gz");
        EXPECT_EQ(group.NextPackEntry(), "") << why;
        EXPECT_EQ(group.NextPackEntry(), "") << why;
    }
}

TEST(ComponentGroups, FindTheFirstOfTheirTypeWhosePackStoresAFile)
{
    const TemporaryFolder folder;
    struct OpenPackage : GroupedPackage {
        explicit OpenPackage(const Path& at)
        {
            m_state.name = "Demo";
            m_state.folder = at;
        }
    } package(folder.GetPath());
    package.AddComponent<AudioKF>("ABCD11000001", "one.AKF", "one.wav");
    package.AddComponent<AudioKF>("ABCD11000002", "two.AKF", "two.wav");
    package.AddComponent<DocKF>("ABCD09000001", "notes.DKF", "notes.htm");
    const auto entry = [](const std::string& name, const std::string& data) {
        return char(data.size()) + "\0\0\0"s + char(name.size()) + '\0' + name + data;
    };
    ASSERT_TRUE(WriteFile(folder / "one-aud.tmo", entry("both.txt", "a") + entry("Cover.PNG.GZ", "b")));
    ASSERT_TRUE(WriteFile(folder / "two-aud.tmo", entry("both.txt", "a") + entry("old.tar.gz", "b")));
    ASSERT_TRUE(WriteFile(folder / "notes-doc.tmo", entry("notes_file\\logo.gif", "c")));

    const auto holder = [&](std::optional<GroupType> type, const char* file) {
        const ComponentGroup* group = package.GetGroupRecord()->FindGroupHoldingFile(type, file);
        return group ? group->packName : "none";
    };
    for (const auto& [type, file, pack] : {std::tuple{std::optional(GroupType::Audio), "BOTH.TXT", "one-aud.tmo"},
                                           {GroupType::Audio, "cover.png", "one-aud.tmo"},
                                           {GroupType::Audio, "old.tar.gz", "two-aud.tmo"},
                                           {GroupType::Audio, "old.tar", "two-aud.tmo"},
                                           {std::nullopt, "notes_file/LOGO.gif", "notes-doc.tmo"},
                                           {GroupType::Audio, "notes_file/logo.gif", "none"},
                                           {std::nullopt, "absent.txt", "none"}})
        EXPECT_EQ(holder(type, file), pack) << file;
}

// A pack that is no ".tmo" file belongs to a group written for the identifier without its publisher: the files to
// extract are looked for in the group of that identifier.
TEST(ComponentGroups, AGroupWhosePackIsNoTmoFileSendsTheExtractionToTheIdentifierWithoutPublisher)
{
    GroupedPackage package;
    const auto& take = package.AddComponent<AudioKF>("ABCD11000001", "take.AKF", "take.wav");
    const auto& anonymous = package.AddComponent<AudioKF>("000011000001", "anonymous.AKF", "anonymous.wav");
    EXPECT_EQ(package.GetExtractionPackName(take), "take-aud.tmo") << "a .tmo pack is taken as it stands";

    package.GetGroupRecord()->FindComponentGroup(take.GetComponentId())->packName = "take-aud.pak";
    EXPECT_EQ(package.GetPackName(take), "take-aud.pak");
    EXPECT_EQ(package.GetExtractionPackName(take), "anonymous-aud.tmo");
    EXPECT_EQ(package.GetExtractionPackName(anonymous), "anonymous-aud.tmo");

    package.GetGroupRecord()->FindComponentGroup(anonymous.GetComponentId())->packName = "anonymous-aud.pak";
    EXPECT_EQ(package.GetExtractionPackName(anonymous), "anonymous-aud.pak") << "the second look finds itself";
}

}  // namespace
}  // namespace partora

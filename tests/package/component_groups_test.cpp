#include "package/audio_component.h"
#include "package/component_groups.h"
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
    bool PrepareFolder() override { return false; }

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

}  // namespace
}  // namespace partora

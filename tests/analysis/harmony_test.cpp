#include "analysis/harmony/harmony.h"
#include "analysis/score/score_reader.h"
#include "analysis/support/analysis_test.h"

namespace partora::analysis {
namespace {

HarmonyEvent Quarters(std::string_view names)
{
    HarmonyEvent event;
    for (const std::string_view name : SplitWords(names))
        event.AddNote({ParseNote(name).pitch, {1, 4}});
    return event;
}

TEST(Chords, AreNamedOnAnyDegree)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"C4 E4 G4", "5"},      {"A4 F#4 D5", "6"},        {"Bb3 Eb4 G4", "64"}, {"F#3 A3 C4 D4", "65/"},
        {"B3 D4 F4 Ab4", "7/"}, {"C4 C#4 D4 D#4 E4", "?"}, {"~", "?"},
    };
    for (const auto& [notes, figure] : cases)
        EXPECT_EQ(Quarters(notes).Name(), figure) << notes;
    EXPECT_THAT(Quarters("D4 F4 A4").TonalitySet().GetNames(),
                testing::ElementsAre("D Minor", "F Major", "A Minor", "C Major"));
}

TEST(Chords, BearOnlyAShortPassingNote)
{
    for (const auto& [length, recognized] : {std::pair{Fraction(1, 8), true}, {Fraction(1, 4), false}}) {
        HarmonyEvent event = Quarters("C4 E4 G4");
        event.AddNote({ParseNote("D4").pitch, length, true});
        EXPECT_EQ(event.WeightedMatch() != nullptr, recognized);
    }
}

TEST(Harmony, TheGridIsAsFineAsEachBeatNeedsAndChordsJoinOnlyWithinAMeasure)
{
    TypedScore score;
    score.AddPart("C5/16 E5/16 G5/16 E5/16 C5/4 | E5/4 r/4", {"2/4"});
    score.AddPart("C4/2 | C4/4 r/4", {"2/4"});
    const auto describe = [](const HarmonyEvents& events) {
        std::string text;
        for (const HarmonyEvent& event : events)
            text += Format("%d:1/%d ", event.mark, event.duration.Denominator());
        return text;
    };
    const HarmonyEvents cells = Quantize(*BuildFromScore());
    EXPECT_EQ(describe(cells), "0:1/16 0:1/16 0:1/16 0:1/16 0:1/4 1:1/2 ");
    EXPECT_EQ(describe(AggregateChords(cells)), "0:1/2 1:1/2 ");
}

}  // namespace
}  // namespace partora::analysis

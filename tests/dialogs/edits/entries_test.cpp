/*
 * Checks the rules behind the edit dialogs without opening a window: which typed text is accepted,
 * what a refusal says, how a measure sequence folds into runs, and how performance tables are
 * named and chosen. A check yields a Verdict, which is empty when the input passes and otherwise
 * carries a text and a caption; Passes turns it into a message box. A time signature yields either
 * the command's text or a Complaint. Where boxes would open, RecordedPrompts supplies the answers
 * from its choices and keeps what was shown.
 */
#include "dialogs/edits/entries.h"

#include "dialogs/edits/measure_sequence.h"
#include "dialogs/edits/performance_names.h"
#include "support/recorded_prompts.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

// An accepted entry has no complaint to read, so it comes out as the empty string that the tables
// below use for a pass.
std::string TextOf(const Verdict& verdict)
{
    return verdict ? verdict->text : "";
}

TEST(DialogEntries, EachBadEntryGetsItsMessage)
{
    // Messages for a measure range add up: an empty start with the end "x" gives three lines, for
    // the missing value, the non-number and the positive values. An end of std::nullopt is not
    // asked for, whereas "" is a missing value. A lone start of 11 passes with 10 measures, and so
    // does 3 to 2. CheckMeasureText takes 5-2 and an empty text as well, but holds both ends
    // against the limit, as 21-2 shows.
    const std::pair<Verdict, const char*> cases[] = {
        {CheckMeasureRange("3", "2", 10), ""},
        {CheckMeasureRange("1", "11", 10), "End Measure value out of range\n"},
        {CheckMeasureRange("", "x", 10),
         "Insert a value for Start Measure\nEnd Measure value must be a number\nValues must be positive\n"},
        {CheckMeasureRange("11", std::nullopt, 10), ""},
        {CheckMeasureRange("0", std::nullopt, 10), "Values must be positive\n"},
        {CheckMeasureRange("0", "2", 10), "Values must be positive\n"},
        {CheckMeasureRange("-2", "+12", 10), "Values must be positive\nEnd Measure value out of range\n"},
        {CheckMeasureRange("x", "", 10),
         "Insert a value for End Measure\nStart Measure value must be a number\nValues must be positive\n"},
        {CheckMeasureRange("x", std::nullopt, 10), "Start Measure value must be a numberValues must be positive\n"},
        {CheckMeasureText("", 20), ""},
        {CheckMeasureText("5-2", 20), ""},
        {CheckMeasureText("3-", 20), "Invalid input!"},
        {CheckMeasureText("-3", 20), "Invalid input!"},
        {CheckMeasureText("2-3-4", 20), "Invalid input!"},
        {CheckMeasureText("2-21", 20), "Max value allowed = 20"},
        {CheckMeasureText("21-2", 20), "Max value allowed = 20"},
        {CheckMeasureText("+5", 20), ""},
        {CheckMeasureText("5a", 20), "Invalid input!"},
        {CheckSequenceRange("", "4", 9), "Error: From value is empty!"},
        {CheckSequenceRange("4", "", 9), "Error: To value is empty!"},
        {CheckSequenceRange("4", "x", 9), "Error: To & From value must be numbers!"},
        {CheckSequenceRange("0", "4", 9), "Error: you can't insert negative value!"},
        {CheckSequenceRange("4", "4", 9), "Error: From value must be lower than To!"},
        {CheckSequenceRange("4", "10", 9), "Error: To value is bigger than number of measures!"},
        {CheckPageRange("", "5"), "Error reading from-to informations!"},
        {CheckPageRange("2", "5"), ""},
        {CheckPageRange("-3", "5"), "Error reading from-to informations!"},
        {CheckPageRange("2", "2.5"), "Error reading from-to informations!"},
        {CheckImageBox("4", "50", true), "Invalid Dimension!"},
        {CheckImageBox("4", "50", false), "Empty File name!"},
        {CheckTupletNumber(""), ""},
        {CheckTupletNumber("12"), "Please insert a number between 0-9"},
        {CheckTupletNumber("x"), "Please insert a number!"},
        {CheckMetronome("A*B", true), "The movement cannot contain \"*\""},
        {CheckMetronome("Largo", false), "Please select a note value"},
        {CheckTableName("../take", 200), "Invalid file name"},
        {CheckTableName(std::string(201, 'a'), 200), "File name too long"},
    };
    for (int row = 0; const auto& [verdict, text] : cases)
        EXPECT_EQ(TextOf(verdict), text) << "row " << row++;
    // The table compares texts alone, so captions are checked here. Each call must be refused, or
    // there is no complaint whose caption could be read. CheckMeasureText has one caption for
    // malformed text and another for a number past the limit.
    EXPECT_EQ(CheckSequenceRange("", "4", 9)->caption, "Message");
    EXPECT_EQ(CheckMeasureRange("1", "11", 10)->caption, "Error!");
    EXPECT_EQ(CheckMeasureText("x", 20)->caption, "Error");
    EXPECT_EQ(CheckMeasureText("21", 20)->caption, "Out of range!");
}

TEST(DialogEntries, ATypedTimeSignatureBecomesTheCommandsText)
{
    // The second column is the internal signature, with {} for none given. A sum such as 3+2/8
    // needs one, while a plain 3/4 does not. The literal "3\xC6" is cut before "2/8" because a hex
    // escape takes in every hex digit that follows it and would swallow the 2.
    const std::tuple<const char*, std::optional<std::string>, const char*> cases[] = {
        {"C", {}, "c"},
        {"c/", {}, "C"},
        {" 3 / 4 ", {}, "3/4"},
        {"3+2/8", "5/8", "\x33\xC6\x32\x2F\x38\xB5\x35\x2F\x38"},
        {"3+2/8", {}, "Please insert the internal time signature."},
        {"5/8",
         "3\xC6"
         "2/8",
         "The internal time signature must have format num/den!!"},
        {"5/8", "3+2/8", "Please insert correct data"},
        {"", "5/8", "Please insert correct data"},
        {"4/0", {}, "Please insert correct data"},
        {"1+1+1+1+1+1+1+1+1+1/8", "10/8", "Please insert correct data"},
    };
    for (const auto& [shown, internal, expected] : cases) {
        const auto result = ComposeTimeSignature(shown, internal);
        // Index 0 holds the command's text and index 1 the complaint. Either one is compared with
        // the same column, so a row does not say by itself which of the two it expects.
        EXPECT_EQ(result.index() == 0 ? std::get<0>(result) : std::get<1>(result).text, expected) << shown;
    }
    for (const auto& [shown, internal, caption] :
         {std::tuple<const char*, std::optional<std::string>, const char*>{"", std::nullopt, "Syntax Error"},
          {"5/8",
           "3\xC6"
           "2/8",
           "Syntax Error"},
          {"3+2/8", std::nullopt, "MISSING DATA"}}) {
        const auto result = ComposeTimeSignature(shown, internal);
        // Without a complaint at index 1 the std::get below would throw, so the test stops here
        // with the input named.
        ASSERT_EQ(result.index(), 1U) << shown;
        EXPECT_EQ(std::get<1>(result).caption, caption) << shown;
    }
}

TEST(DialogEntries, TheSignatureAndTableNameBoxesArePlainBoxesWithTheirCaption)
{
    // Turns the refusal into the Verdict that Passes takes. If the signature were accepted,
    // std::get would throw and the test would fail.
    const auto refused = [](std::string_view shown, std::optional<std::string> internal) {
        return Verdict(std::get<Complaint>(ComposeTimeSignature(shown, internal)));
    };
    const std::tuple<Verdict, const char*, const char*> cases[] = {
        {refused("", std::nullopt), "Please insert correct data", "Syntax Error"},
        {refused("5/8", "3\xC6"
                        "2/8"),
         "The internal time signature must have format num/den!!", "Syntax Error"},
        {refused("3+2/8", std::nullopt), "Please insert the internal time signature.", "MISSING DATA"},
        {CheckTableName(std::string(201, 'a'), 200), "File name too long", "Error"},
        {CheckTableName("../take", 200), "Invalid file name", "Error"},
    };
    for (const auto& [verdict, text, caption] : cases) {
        // A fresh recorder for each row, so that the lists below hold the one box of this verdict
        // and none from the row before.
        RecordedPrompts prompts;
        EXPECT_FALSE(Passes(verdict));
        // Told, not asked: a box with its OK button alone.
        EXPECT_THAT(prompts.messages, testing::ElementsAre(text));
        EXPECT_THAT(prompts.captions, testing::ElementsAre(caption)) << text;
        EXPECT_THAT(prompts.icons, testing::ElementsAre(Icon::None)) << text;
        EXPECT_TRUE(prompts.okCancel.empty()) << text;
    }
}

TEST(MeasureSequence, RepeatsAndSingleMeasuresSurviveBeingShownAsRuns)
{
    const std::vector sequence{1, 2, 3, 4, 1, 2, 3, 7};
    // A run goes on while each measure is one more than the last. Here 4 to 1 and 3 to 7 break it,
    // which leaves 1-4, 1-3 and 7-7; a single measure is a run with equal ends.
    EXPECT_EQ(CompressSequence(sequence), (std::vector<MeasureRun>{{1, 4}, {1, 3}, {7, 7}}));
    EXPECT_EQ(ExpandSequence(CompressSequence(sequence)), sequence);
}

// The false in "Slides" keeps it from being offered in the choosers below, though its file name
// still counts as taken. The position of an entry in this list is what ChoosePerformance returns.
const StoredPerformances kStored = {
    {"Slides", "song.ett", "a.mp3", false}, {"Fast", "song-1.ett", "b.mp3"}, {"Slow", "slow.ett", "a.mp3"}};

TEST(PerformanceNames, ANewTableGetsAFreeName)
{
    // Both song.ett and song-1.ett are taken, so counting goes on to 2. A free name, as on the
    // next line, is returned unchanged.
    EXPECT_EQ(ProposeTableName("song.ett", kStored), "song-2.ett");
    EXPECT_EQ(ProposeTableName("other.ett", kStored), "other.ett");
    EXPECT_EQ(WithTableExtension("take2"), "take2.ett");
    EXPECT_EQ(WithTableExtension("take2.ett"), "take2.ett");
    EXPECT_EQ(ProposeTableName("slow", {{"Slow", "slow", "a.mp3"}}), "-1.ett") << "a name without its extension";
    // A bare ".ett" has no name before the extension, so it counts as a name and gets an extension
    // of its own.
    EXPECT_EQ(WithTableExtension(".ett"), ".ett.ett");
}

TEST(PerformanceNames, OnlyThePlayableTablesOfTheRecordingAreOffered)
{
    RecordedPrompts prompts;
    // One answer for each of the two choosers that follow. For a.mp3 the list is "Default" and
    // "Slow", since "Slides" is barred and "Fast" belongs to b.mp3. Answer 1 is therefore "Slow",
    // returned as its index 2 in kStored and not as its row.
    prompts.choices = {0, 1};
    EXPECT_EQ(ChoosePerformance(kStored, {"Default", "a.mp3"}), kExtraPerformance);
    EXPECT_EQ(ChoosePerformance(kStored, {"Default", "a.mp3"}), 2);

    prompts.messages.clear();
    // A preselected performance is returned without a box: the captions below hold two choosers
    // and two notices, and nothing for this call.
    EXPECT_EQ(ChoosePerformance(kStored, {.preselected = "Fast"}), 1);
    EXPECT_EQ(ChoosePerformance(kStored, {.reference = "c.mp3"}), std::nullopt);
    EXPECT_EQ(ChoosePerformance({}, {}), std::nullopt);
    EXPECT_THAT(prompts.messages, testing::ElementsAre("No ETT files present for c.mp3", "No ETT files present"));
    // Captions were not cleared with the messages, so the two choosers from the start of the test
    // are still in front.
    EXPECT_THAT(prompts.captions,
                testing::ElementsAre("performance resources", "performance resources", "Message", "  "));
}

TEST(PerformanceNames, TheExtraEntryAloneIsOfferedAndTheChooserCanBeCancelled)
{
    RecordedPrompts prompts;
    // A single answer for two choosers: the second one finds none left, which counts as a cancel.
    prompts.choices = {0};
    EXPECT_EQ(ChoosePerformance({}, {"Default"}), kExtraPerformance);
    EXPECT_EQ(ChoosePerformance(kStored, {"Default"}), std::nullopt) << "cancelled";
    // The extra entry opens a chooser even when nothing is stored. With no recording given, the
    // playable tables of all recordings are listed.
    EXPECT_THAT(prompts.offered,
                testing::ElementsAre(testing::ElementsAre("Default"), testing::ElementsAre("Default", "Fast", "Slow")));
    EXPECT_THAT(prompts.messages, testing::Each("Select the performance"));
    ASSERT_EQ(prompts.paletteSizes.size(), 2U);
    EXPECT_EQ(std::pair(prompts.paletteSizes[0].width, prompts.paletteSizes[0].height), std::pair(500, 200));
}

}  // namespace
}  // namespace partora

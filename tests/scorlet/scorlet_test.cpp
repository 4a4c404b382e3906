// The module, loaded into the host with our decoder behind it.
#include "base/files.h"
#include "base/text.h"
#include "support/patched_object.h"
#include "support/paused_program.h"

#include <gmock/gmock.h>

#include <fstream>
#include <functional>

namespace {

using namespace maxhost;
using namespace partora;
using testing::ElementsAre;

// Several tests count on details of this score. The first part has one staff of four measures,
// with two voices in the first measure and none in the last. The second part has no name, and its
// second staff is empty. Tests that edit the text with ReplaceAll rely on "B4/4", "A2/4" and
// "First" each standing here once.
constexpr std::string_view kDuet = R"(smr-text 1
part First violin
lyrics english italian
staff
measure key=2 time=3/4 metro=8/96 label=A
voice B4/4 F#4+A4/2~
voice r/2 C4/4
measure bar=double
voice D5/8 r/8 Bb4/16 r/16 G4/8 r/4
measure clef=alto label=B
voice C4/1
measure key=-1 bar=final
part
staff
measure clef=bass time=3/4
voice D3/2 A2/4
staff
)";

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xDC0000;
constexpr std::uint32_t kGrey = 0x808080;
constexpr std::uint32_t kBackground = 0x0000FF;
/// The head of the first note, in the window.
constexpr Point kFirstNote{10 + 56, 20 + 40};

// Built anew for each test, with a box that has loaded no score yet. Most exchanges go through
// Converse, which sends a message, lets the host do its queued work and compares all that came
// out, so an empty answer demands silence from both outlets and the console.
class Scorlet : public testing::Test {
protected:
    Scorlet()
    {
        EXPECT_TRUE(WriteFile(folder / "duet.txt", kDuet));
        // The box restored below covers x from 10 to 509 and y from 20 to 219 of this window.
        patcher.window.emplace(600, 300, kBackground);
        EXPECT_TRUE(host.Load(SCORLET_MODULE));
        EXPECT_THAT(std::exchange(host.Console(), {}), ElementsAre("scorlet loaded. ver. May  3 2007, 13:11:14"));
        EXPECT_THAT(host.CopiedResources(), ElementsAre(std::pair(kStringListResource, 10101)));
        patched.emplace(host.Restore(patcher, atombuf_text("#P user scorlet 10 20 500 200")));
    }

    Box& GetBox() { return static_cast<Box&>(patched->Get()); }

    /// What has come out since the last look: "<" is the left outlet, ">" the right one and "!" the console.
    std::string Heard()
    {
        host.Pump();
        std::string heard;
        // Grouped by source and not by time: whatever was sent first, a refused Save reads ">Save
        // 0" and then "!SCORLET: ...".
        for (const auto& [mark, lines] :
             {std::pair{"<", patched->Take(0)}, {">", patched->Take(1)}, {"!", std::exchange(host.Console(), {})}}) {
            for (const std::string& line : lines)
                heard += mark + line;
        }
        return heard;
    }

    struct Line {
        int inlet;
        std::string message;
        std::string answer;
    };

    /// "$" stands for the test's folder.
    void Converse(const std::vector<Line>& lines)
    {
        const std::string path = PathToText(folder.GetPath());
        for (const auto& [inlet, message, answer] : lines) {
            patched->Send(inlet, ReplaceAll(message, "$", path));
            EXPECT_EQ(ReplaceAll(Heard(), path, "$"), answer) << message << " at inlet " << inlet;
        }
    }

    // A load puts the cursor on the first event of the first voice, B4, from which the tests go
    // on.
    void LoadDuet() { Converse({{4, "Load $/duet.txt", ">Load 1"}}); }
    std::uint32_t Pixel(Point at) const { return patcher.window->At(at.x, at.y); }

    // Members end in reverse order: the box first, then its patcher, the host and at last the
    // folder.
    TemporaryFolder folder;
    Host host;
    Patcher patcher;
    std::optional<PatchedObject> patched;
};

TEST_F(Scorlet, AnswersAFollowerAboutTheCursor)
{
    // Without a score, a count is 0, a move fails with 0, Pitch names nothing and the questions
    // for part names stay silent.
    Converse({{0, "NumParts", "<NumParts 0"},
              {0, "PartName", ""},
              {2, "PartNames", ""},
              {0, "Pitch", "<Pitch "},
              {1, "Event 1", "<Event 0"}});
    LoadDuet();
    // Each line starts from the cursor that the one before has left. Event 2 is the chord
    // F#4+A4/2~, with F#4 current until Note 2; Note 3 is not there, so it answers 0 and Pitch
    // still tells A_4. Voice 2 begins at its first event, the rest. Measure 4.5 counts as 4, where
    // the key changes. Inlet 0 counts the measures of the cursor's part, 1, while inlet 2 answers
    // 4. The console numbers inlets from 1, so its "inlet 1 or 3" are 0 and 2 here.
    Converse({
        {0, "NumParts", "<NumParts 2"},
        {3, "PartName", "<PartName First violin"},
        {0, "NumStaves", "<NumStaves 1"},
        {0, "NumVoices", "<NumVoices 2"},
        {0, "NumEvents", "<NumEvents 2"},
        {0, "Metro", "<Metro 8 96"},
        {0, "TimeSign", "<TimeSign 3 4"},
        {0, "Label", "<Label A"},
        {0, "Key", "<Key 2"},
        {0, "Pitch", "<Pitch B_4"},
        {1, "Event 2", "<Event 1"},
        {0, "EventType", "<EventType 3"},
        {0, "NumNotes", "<NumNotes 2"},
        {0, "Duration", "<Duration 2"},
        {0, "IsTied", "<IsTied 1"},
        {0, "Pitch", "<Pitch F#4"},
        {1, "Note 2", "<Note 1"},
        {1, "Note 3", "<Note 0"},
        {0, "Pitch", "<Pitch A_4"},
        {1, "Voice 2", "<Voice 1"},
        {0, "EventType", "<EventType 1"},
        {1, "Measure 3", "<Measure 1"},
        {0, "Clef", "<Clef 2"},
        {0, "ClefChange", "<ClefChange 1"},
        {0, "KeyChange", "<KeyChange 0"},
        {1, "Measure 4.5", "<Measure 1"},
        {0, "KeyChange", "<KeyChange 1"},
        {0, "BarType", "<BarType 2"},
        {1, "Part 2", "<Part 1"},
        {0, "PartName", ""},
        {0, "EventType", "<EventType 0"},
        {0, "NumMeasures", "<NumMeasures 1"},
        {2, "NumMeasures", ">NumMeasures 4"},
        {1, "NumMeasures", "!SCORLET: use inlet 1 or 3 for NumMeasures command"},
        {1, "Staff 2", "<Staff 1"},
        {1, "Staff 3", "<Staff 0"},
        {1, "Staff", "!scorlet: bad arguments for message \"Staff\""},
        {1, "Stave 1", "!scorlet: doesn't understand \"Stave\""},
    });
}

TEST_F(Scorlet, AnswersAnEditorAboutTheView)
{
    LoadDuet();
    // The view is kept from line to line. Two steps forward from measure 1 lead to 3. OneBar takes
    // 5 as 1, and with one measure shown GoBottom leads to 4 and GoBackward to 3. GotoMeasure
    // repeats its 99 but stops at 4. PartShown drops the word among its numbers, and PartLyrics
    // without words leaves the earlier ones set. Size keeps the width at 256 or more and the
    // height from 128 to 960, so 100 by 2000 becomes 256 by 960.
    Converse({
        {2, "SMRdir", ">SMRdir $"},
        {2, "AvailableCommands", ">AvailableCommands select transpose delete"},
        {2, "AvailableViewTypes", ">AvailableViewTypes MainScore OneBar"},
        {2, "AvailableLabels", ">AvailableLabels A B"},
        {2, "AvailableLyrics", ">AvailableLyrics english italian"},
        {2, "PartNames", ">PartNames First violin "},
        {2, "LastVisibleMeasure", ">LastVisibleMeasure 2"},
        {4, "GoForward", ">GoForward"},
        {4, "GoForward", ">GoForward"},
        {2, "FirstVisibleMeasure", ">FirstVisibleMeasure 3"},
        {4, "GoTop", ">GoTop"},
        {2, "FirstVisibleMeasure", ">FirstVisibleMeasure 1"},
        {4, "GotoLabel B", ">GotoLabel B"},
        {2, "FirstVisibleMeasure", ">FirstVisibleMeasure 3"},
        {4, "OneBar 5", ">Onebar 1"},
        {3, "OneBar 0", ""},
        {4, "GoBottom", ">GoBottom"},
        {4, "GoBackward", ">GoBackward"},
        {2, "LastVisibleMeasure", ">LastVisibleMeasure 3"},
        {4, "GotoMeasure 99", ">GotoMeasure 99"},
        {2, "FirstVisibleMeasure", ">FirstVisibleMeasure 4"},
        {3, "PartShown 1 x 3", ">PartShown 1 3"},
        {4, "Hilight 2", ""},
        {3, "Hilight 1", ""},
        {2, "PartLyrics", ">PartLyrics"},
        {3, "PartLyrics italian 7", ">PartLyrics italian 7"},
        {3, "PartLyrics", ">PartLyrics"},
        {2, "PartLyrics", ">PartLyrics italian  "},
        {4, "PartLyrics", "!SCORLET: use inlet 3 or 4 for PartLyrics command"},
        {3, "Size 100 2000", ">Size 256 960"},
        {2, "Size 500 500", ">Size 256 960"},
        {0, "Size", "!SCORLET: use inlet 3 or 4 for Size command"},
        {3, "Size", ">Size 256 128"},
        {4, "OneBar 0", ">Onebar 0"},
    });

    // The score has 300 parts but the answers stop at 256: v0 to v255 come back, v256 to v299 do
    // not.
    std::string orchestra = "smr-text 1\n";
    std::string noLyrics = ">AvailableLyrics";
    std::string verses;
    std::string versesKept = ">PartLyrics";
    for (int part = 0; part < 300; ++part) {
        orchestra += "part\n";
        noLyrics += part < 256 ? " \"\"" : "";
        verses += " v" + std::to_string(part);
        versesKept += part < 256 ? " v" + std::to_string(part) : "";
    }
    ASSERT_TRUE(WriteFile(folder / "orchestra.txt", orchestra));
    // A path written the old way, with backslashes.
    std::filesystem::create_directory(folder / "old");
    ASSERT_TRUE(WriteFile(folder / "old" / "duet.txt", kDuet));
    Converse({{4, "Load $\\old\\duet.txt", ">Load 1"}, {2, "SMRdir", ">SMRdir $/old"}});
    Converse({{4, "Load $/orchestra.txt", ">Load 1"},
              {2, "AvailableLyrics", noLyrics},
              {3, "PartLyrics" + verses, versesKept}});
}

TEST_F(Scorlet, TurnsAClickIntoACommandThatEditsTheScore)
{
    LoadDuet();
    // No command is set yet, so this click must send nothing; whatever it sent would turn up in
    // the first answer below, which has to be empty.
    GetBox().Click(kFirstNote, 0);
    // A different command drops the arguments: x is gone once transpose follows select. Giving
    // transpose again keeps 3 and 0.5, as the click further down shows. A number is no command,
    // and nine arguments are refused whole, so neither changes what was set.
    Converse({
        {2, "CommandOnExecute", ""},
        {0, "CommandOnExecute select", "!SCORLET: use inlet 3 or 4 for CommandOnExecute command"},
        {4, "ArgumentOnExecute x", "!SCORLET: use inlet 3 or 4 for ArgumentOnExecute command"},
        {3, "CommandOnExecute", ""},
        {2, "ArgumentOnExecute", ""},
        {3, "CommandOnExecute select", ">CommandOnExecute select"},
        {3, "ArgumentOnExecute x", ">ArgumentOnExecute x"},
        {3, "CommandOnExecute transpose", ">CommandOnExecute transpose"},
        {2, "ArgumentOnExecute", ""},
        {3, "ArgumentOnExecute 3 0.5", ">ArgumentOnExecute 3 0.500000"},
        {3, "CommandOnExecute transpose", ">CommandOnExecute transpose"},
        {3, "CommandOnExecute 5", ""},
        {3, "ArgumentOnExecute 1 2 3 4 5 6 7 8 9", "!ArgumentOnExecute: too much params"},
        {2, "CommandOnExecute", ">CommandOnExecute transpose"},
    });
    std::vector<bool> lockedOut;
    GetBox().OutletAt(1).cords.push_back([&](const Message&) { lockedOut.push_back(host.IsLockedOut()); });
    // Still inside the box, but away from the notes, so only the click after it gives a message.
    GetBox().Click({kFirstNote.x, 215}, 0);
    GetBox().Click(kFirstNote, 0);
    // The place is part, staff, measure, voice and event, each counted from 1. The arguments
    // follow it, and then it comes once more on its own.
    EXPECT_EQ(Heard(), ">click transpose,1,1,1,1,1,3,0.500000 1,1,1,1,1");
    EXPECT_THAT(lockedOut, ElementsAre(true));
    EXPECT_FALSE(host.IsLockedOut());
    // The cord refers to `lockedOut`, which ends with the test's body, before the box does.
    GetBox().OutletAt(1).cords.pop_back();
    Converse({
        {4, "ExecuteCommand transpose,1,1,1,1,1,3,0.500000", ">ExecuteCommand 1"},
        {4, "ExecuteCommand transpose,1,1,1,1,1,2147483647", ">ExecuteCommand 1"},
        {4, "ExecuteCommand delete,9,1,1,1,1", ">ExecuteCommand 1"},
        {4, "Save $/copy.txt", ">Save 1"},
        {4, "ExecuteCommand delete,2,1,1,1,2", ">ExecuteCommand 1"},
        {4, "Save $/no/folder", ">Save 0"},
        {4, "Save", ">Save 1"},
        {4, "ExecuteCommand select,1,1,2,1,3", ">ExecuteCommand 1"},
        {0, "Pitch", "<Pitch Bb4"},
        {3, "ArgumentOnExecute", ">ArgumentOnExecute"},
        {2, "ArgumentOnExecute", ""},
    });
    // Transposing by 3 counts steps of the scale, B4 over C5 and D5 to E5, and the one by
    // 2147483647 changes nothing. A2 became a rest only after copy.txt was first saved, so the
    // rest is here because the later Save without a path went to copy.txt again: the failed Save
    // to $/no/folder did not become the box's file.
    EXPECT_EQ(ReadFile(folder / "copy.txt"), ReplaceAll(ReplaceAll(kDuet, "B4/4", "E5/4"), "A2/4", "r/4"));
}

TEST_F(Scorlet, KeepsItsScoreWhenAFileIsWrong)
{
    Converse({{4, "Save $/duet.txt", ">Save 0"}});
    // After a load, though it failed, the box draws its score, an empty one, once the drawing is made anew.
    const Point inside{15, 25};
    // The point is 5 pixels in from the box's corner, deeper than the borders of 2 and 3, so its
    // colour comes from the drawing.
    Converse({{0, "border 2", ""}});
    EXPECT_EQ(Pixel(inside), kGrey);
    Converse({{4, "Load $/missing.txt", ">Load 0"}, {0, "NumParts", "<NumParts 0"}, {0, "border 3", ""}});
    EXPECT_EQ(Pixel(inside), Bitmap::kWhite);
    LoadDuet();
    // Each pair spoils the text wherever it stands, so "time=3/4" turns bad in both parts. After
    // every failure Pitch must still tell the first note of the score loaded before.
    for (const auto& [good, bad] : {std::pair{"smr-text 1", "MThd"},
                                    {"staff\n", ""},
                                    {"B4/4", "H4/4"},
                                    {"B4/4", "B4/3"},
                                    {"B4/4", "/4"},
                                    {"time=3/4", "time=3/0"},
                                    {"key=2", "key=8"},
                                    {"alto", "tenor"}}) {
        ASSERT_TRUE(WriteFile(folder / "bad.txt", ReplaceAll(kDuet, good, bad)));
        Converse({{4, "Load $/bad.txt", ">Load 0"}, {0, "Pitch", "<Pitch B_4"}});
    }
}

TEST_F(Scorlet, LeavesTheSaveOfAnotherProgramInPlaceOfItsOwn)
{
    // The reason on the console repeats the path as the message gave it, or names the loaded file
    // when Save had none.
    const auto refused = [](const std::string& path) {
        return ">Save 0!SCORLET: " + path +
               " was saved by another program after it was loaded; use Save with another path";
    };
    // Leads out of the folder and back in: another text for the same file, which a comparison of
    // the paths as text would miss.
    const std::string otherSpelling = "$/../" + PathToText(folder.GetPath().filename()) + "/./duet.txt";
    const std::string ours = ReplaceAll(kDuet, "B4/4", "r/4");
    // Another program writes a new file in its place, writes into the same file, or removes it.
    const std::vector<std::pair<const char*, std::function<void()>>> outsideSaves{
        {"replaced", [&] { ASSERT_TRUE(WriteFile(folder / "duet.txt", ReplaceAll(kDuet, "First", "Second"))); }},
        {"rewritten", [&] { std::ofstream(folder / "duet.txt", std::ios::app) << "part Viola\n"; }},
        {"removed", [&] { std::filesystem::remove(folder / "duet.txt"); }},
    };
    for (const auto& [how, saveOutside] : outsideSaves) {
        ASSERT_TRUE(WriteFile(folder / "duet.txt", kDuet));
        LoadDuet();
        // The box's own saves must not count as another program's, or the second one here would be
        // refused.
        Converse({{4, "ExecuteCommand delete,1,1,1,1,1", ">ExecuteCommand 1"},
                  {4, "Save", ">Save 1"},
                  {4, "Save " + otherSpelling, ">Save 1"},
                  {4, "Save", ">Save 1"}});
        ASSERT_EQ(ReadFile(folder / "duet.txt"), ours) << how;
        saveOutside();
        // Holds nothing when the file was removed; the comparison below then demands that no
        // refused Save has made it again.
        const std::optional<std::string> outside = ReadFile(folder / "duet.txt");
        Converse({{4, "Save", refused("$/duet.txt")},
                  {4, "Save $/duet.txt", refused("$/duet.txt")},
                  {4, "Save " + otherSpelling, refused(otherSpelling)}});
        EXPECT_EQ(ReadFile(folder / "duet.txt"), outside) << how;
    }
    // Saved under another name, the score is the box's own again; loaded anew, so is the other program's.
    Converse({{4, "Save $/mine.txt", ">Save 1"}, {4, "Save", ">Save 1"}});
    EXPECT_EQ(ReadFile(folder / "mine.txt"), ours);
    EXPECT_FALSE(FileExists(folder / "duet.txt"));
    ASSERT_TRUE(WriteFile(folder / "duet.txt", kDuet));
    Converse({{4, "Load $/duet.txt", ">Load 1"}, {4, "Save", ">Save 1"}, {4, "Save $/mine.txt", ">Save 1"}});
    EXPECT_EQ(ReadFile(folder / "mine.txt"), kDuet);
}

/// Another program's save that ends while this one waits for it, after this one has looked at the file, stays.
TEST_F(Scorlet, LeavesASaveThatAnotherProgramEndsWhileItBeginsItsOwn)
{
    LoadDuet();
    Converse({{4, "ExecuteCommand delete,1,1,1,1,1", ">ExecuteCommand 1"}});
    const std::string theirs = ReplaceAll(kDuet, "First", "Second");
    PausedProgram program([&](const PausedProgram::Pause& pause) {
        bool refused = false;
        return ReplaceFile(folder / "duet.txt", theirs, pause, refused);
    });
    // Without this check the Save below could run before the other program has begun, and nothing
    // would make it wait.
    ASSERT_TRUE(program.HasPaused()) << "the other program is about to write";
    // Arranged before the Save, because Converse keeps this thread busy until that Save has ended.
    program.GoOnAfter(std::chrono::milliseconds(300));
    Converse({{4, "Save",
               ">Save 0!SCORLET: $/duet.txt"
               " was saved by another program after it was loaded; use Save with another path"}});
    EXPECT_TRUE(program.Finish());
    EXPECT_EQ(ReadFile(folder / "duet.txt"), theirs);
}

TEST_F(Scorlet, PaintsTheScoreUprightWithinItsBorder)
{
    const Point corner{10, 20};
    LoadDuet();
    EXPECT_EQ(Pixel({9, 20}), kBackground);
    EXPECT_EQ(Pixel(corner), kGrey);
    EXPECT_EQ(Pixel({11, 21}), Bitmap::kWhite);
    EXPECT_EQ(Pixel({kFirstNote.x, kFirstNote.y + 2}), kBlack);

    Converse({{4, "Hilight 1", ">Hilight 1"}});
    EXPECT_EQ(Pixel(kFirstNote), kRed);
    EXPECT_FALSE(GetBox().IsDrawing());
    Converse({{4, "Hilight 0", ">Hilight 0"}});
    EXPECT_EQ(Pixel(kFirstNote), kBlack);
    Converse({{4, "Hilight 1", ">Hilight 1"}});
    // Highlighting stays on, but the cursor's note belongs to part 1, which is no longer shown, so
    // no red is left here.
    Converse({{0, "border 0", ""}, {3, "PartShown 2", ">PartShown 2"}});
    EXPECT_EQ(Pixel(corner), Bitmap::kWhite);
    EXPECT_EQ(Pixel(kFirstNote), kBlack);
    // The box is 200 pixels high, so borders of 100 from above and below meet and leave no white.
    Converse({{0, "border 100", ""}});
    EXPECT_EQ(Pixel({160, 120}), kGrey);

    // Dragged too wide and too low, and beyond the window.
    box_size(GetBox(), 1500, 100);
    host.Pump();
    EXPECT_EQ(GetBox().GetRect(), (Rect{10, 20, 1280, 128}));
    box_size(GetBox(), 300, 150);
    host.Pump();
    EXPECT_EQ(GetBox().GetRect(), (Rect{10, 20, 300, 150}));

    patcher.window.reset();
    Converse({{4, "GoTop", ">GoTop"}});
    // Sent without Heard, so that work may still be queued when the box is freed; the Pump after
    // that must not reach for the box.
    patched->Send(4, "GoTop");
    patched->Free();
    host.Pump();
}

TEST_F(Scorlet, TakesABorderFromTheLowHalfOfItsNumberAndIgnoresOneBelowZero)
{
    const Point corner{10, 20};
    LoadDuet();
    constexpr std::uint32_t kMarked = 0x123456;
    // Marks a pixel that any drawing of the box covers, so the mark lasts only if nothing was
    // drawn. Each call starts from the border that the one before has left.
    const auto cornerAfter = [&](const std::string& message) {
        patcher.window->At(corner.x, corner.y) = kMarked;
        patched->Send(0, message);
        Heard();
        return Pixel(corner);
    };
    // Only a border that changes redraws the box.
    EXPECT_EQ(cornerAfter("border 1"), kMarked);
    EXPECT_EQ(cornerAfter("border 0"), Bitmap::kWhite);
    EXPECT_EQ(cornerAfter("border -5"), kMarked);
    // 65535 is 0xFFFF, which is -1 as a signed 16-bit number and so is ignored like -5; 65537 is
    // 0x10001, whose low half is 1.
    EXPECT_EQ(cornerAfter("border 65535"), kMarked) << "-1 in its low half";
    EXPECT_EQ(cornerAfter("border 65537"), kGrey) << "1 in its low half";
    EXPECT_EQ(cornerAfter("border"), Bitmap::kWhite) << "none stands for 0";
}

TEST_F(Scorlet, RedrawsOnlyForTheCursorMovesThatShowOnTheScore)
{
    LoadDuet();
    constexpr std::uint32_t kMarked = 0x123456;
    const auto drawnAfter = [&](const std::string& message, int inlet = 1) {
        patcher.window->At(kFirstNote.x, kFirstNote.y + 2) = kMarked;
        patched->Send(inlet, ReplaceAll(message, "$", PathToText(folder.GetPath())));
        Heard();
        return Pixel({kFirstNote.x, kFirstNote.y + 2}) != kMarked;
    };
    // The cursor already stands at all these places. Event and Note redraw all the same, while
    // these four do not: the message decides, not whether the cursor has moved.
    for (const char* message : {"Part 1", "Staff 1", "Measure 1", "Voice 1"})
        EXPECT_FALSE(drawnAfter(message)) << message;
    for (const char* message : {"Event 1", "Note 1"})
        EXPECT_TRUE(drawnAfter(message)) << message;
    EXPECT_FALSE(drawnAfter("Save $/copy.txt", 4));
    EXPECT_TRUE(drawnAfter("Load $/copy.txt", 4));
}

TEST_F(Scorlet, DrawsNothingUntilItsPatcherHasAWindow)
{
    patcher.window.reset();
    // A second box, made while there is no window. Converse speaks to `patched`, so this one is
    // addressed directly.
    PatchedObject closed(host.Restore(patcher, atombuf_text("#P user scorlet 10 20 500 200")));
    closed.Send(4, "Load " + PathToText(folder.GetPath()) + "/duet.txt");
    closed.Send(4, "Hilight 1");
    host.Pump();
    EXPECT_THAT(closed.Take(1), ElementsAre("Load 1", "Hilight 1"));

    // The first drawing once the window is open shows the score as it now stands.
    patcher.window.emplace(600, 300, kBackground);
    static_cast<Box&>(closed.Get()).Update();
    EXPECT_EQ(Pixel({9, 20}), kBackground);
    EXPECT_EQ(Pixel({10, 20}), kGrey);
    EXPECT_EQ(Pixel(kFirstNote), kRed);
}

TEST_F(Scorlet, ShowsEveryPartAskedForThoughItsAnswerStopsAt256)
{
    LoadDuet();
    Converse({{3, "PartShown 2", ">PartShown 2"}});
    const Bitmap secondAlone = *patcher.window;

    std::string many = "PartShown";
    std::string answered = ">PartShown";
    for (int i = 0; i < 256; ++i) {
        many += " 9";
        answered += " 9";
    }
    // Showing part 1 in between changes the picture, so it can match again only if the last
    // message took in its 257th number, the 2. The nines before it name no part of this score.
    Converse({{3, "PartShown 1", ">PartShown 1"}, {3, many + " 2", answered}});
    for (int y = 0; y < secondAlone.Height(); ++y) {
        for (int x = 0; x < secondAlone.Width(); ++x)
            ASSERT_EQ(patcher.window->At(x, y), secondAlone.At(x, y)) << x << "," << y;
    }
}

TEST_F(Scorlet, IsMadeSavedAndRestoredByAPatcher)
{
    EXPECT_EQ(host.New("scorlet"), nullptr);
    EXPECT_EQ(GetBox().GetFlags(), 0x0A25);
    EXPECT_EQ(GetBox().InletCount(), 5);
    const std::tuple<Side, int, std::string> hints[] = {
        {Side::Inlet, 0, "ScoreFollowerSupport Get Commands"},
        {Side::Inlet, 1, "ScoreFollowerSupport Set Commands"},
        {Side::Inlet, 2, "MusicEditingService Get Commands"},
        {Side::Inlet, 3, "MusicEditingService Set Commands"},
        {Side::Inlet, 4, "MusicEditingService Other Commands"},
        {Side::Inlet, 5, "unchanged"},
        {Side::Outlet, 0, "ScoreFollowerSupport Outlet"},
        {Side::Outlet, 1, "MusicEditingService Outlet"},
        {Side::Outlet, 2, "unchanged"},
        {Side::Outlet, -1, "unchanged"},
    };
    for (const auto& [side, index, hint] : hints) {
        // Set anew each round, because an index outside the inlets or outlets must leave the text
        // as it was.
        std::string text = "unchanged";
        GetBox().Assist(side, index, text);
        EXPECT_EQ(text, hint) << index;
    }

    Binbuf saved;
    // A box from the menu gets 512 by 256. The restored one stays hidden, and its 100 by 2000 is
    // brought within the limits.
    host.NewFromMenu("scorlet", patcher, {1, 2})->Psave(saved);
    host.Restore(patcher, atombuf_text("#P hidden user scorlet 3 4 100 2000"))->Psave(saved);
    // The preset message writes to the Binbuf bound here. The symbol outlives `saved`, so it is
    // unbound before the test ends.
    gensym("_preset")->bound = &saved;
    patched->Send(0, "preset");
    gensym("_preset")->bound = nullptr;
    EXPECT_THAT(saved, ElementsAre(atombuf_text("#P user scorlet 1 2 512 256"),
                                   atombuf_text("#P hidden user scorlet 3 4 256 960"),
                                   Atoms{&GetBox(), gensym("scorlet"), gensym("list")}));
}

}  // namespace

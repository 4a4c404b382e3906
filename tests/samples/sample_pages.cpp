// Pages of music as a user would write them.
#include "base/directories.h"
#include "base/files.h"
#include "midi/score_midi.h"
#include "packagefiles/score/symbolic_score.h"
#include "packagefiles/talvo_file.h"
#include "samples/sheet.h"

namespace partora {
namespace {

// These are offsets from Cmd::FirstDynamic, so they hold only as long as the dynamic commands keep
// their order.
constexpr int kPiano = 5;
constexpr int kMezzoForte = 7;
constexpr int kForte = 8;

EditCommand MakeDynamic(int dynamic)
{
    // The dynamic goes in twice, as the choice of command and as its value: 5 gives
    // Cmd::FirstDynamic + 5 with kArgValue 5. Both have to agree.
    return MakeCommand(Cmd::FirstDynamic + dynamic, {{kArgValue, dynamic}});
}

void SetClef(Sheet& sheet, int place, Kind clef)
{
    // A clef's command is found from its position in this list, so the list and the clef commands
    // must share one order. The kind asked for has to be in the list. The local copy keeps both
    // iterators of the subtraction in the same range.
    const auto clefs = GetClefs();
    const auto found = std::ranges::find(clefs, clef, &ClefInfo::kind);
    sheet.Put(Cmd::FirstClef + static_cast<int>(found - clefs.begin()), sheet.Measure(1, place));
}

TEST(SamplePage, Piano)
{
    // Two staves, three systems to a page. The destructor draws and prints the sheet and then
    // checks that no prompt came up, so the whole piece must be in place when the test body ends.
    Sheet sheet(2, "Piano", 3);
    sheet.Put(Cmd::FirstKey + 2, sheet.Measure(1));
    sheet.Put(MakeCommand(Cmd::TempoMark, {{0, ToInt(Kind::NSemiminima)}, {2, 72}}, "Andante"), sheet.Measure(1));
    // Bars part the measures, and a note without a value takes the one before it: "F4/2 G4/4 F4"
    // is a half and two quarters, one full 4/4 measure.
    sheet.Write("F4/2 G4/4 F4 | E4/2 E4/4 G4 | F4/4 A4 G4 F4 | E4/2 C#4 | D4/4 F4 A4 G4 | F4/2 E4 | D4+F4/1",
                {.layer = 1});
    sheet.Write("A4/4 D5/8 C5 B4/4 A4/8. B4/16 | G#4/8 A4 B4 C5 A4/2 | D5/16 E5 F5 G5 A5/4 B4/8 E5 D5/4 | "
                "C5/4. B4/8 A4/2 | F5/8 E5 D5 Cn5 D5/4 B4 | A4/8 D5 F5 D5 C5/2 | D5/1");
    sheet.Write("D3/2 G2/4 D3 | E3/2 A2 | D3/4 F2 G2 G#2 | A2/1 | D3/2 F2/4 G2 | A2/2 A2 | D2/1",
                {.layer = 5, .staff = 1});
    sheet.Write("A3/2 B3/4 A3 | B3/4 D4 C4/2 | A3/4 D4 B3/2 | A3/8 G3 F3 G3 E3/2 | A3/2 A3/4 B3 | A3/2 G3 | A3/1",
                {.layer = 4, .staff = 1});
    sheet.Put(MakeDynamic(kPiano), sheet.Note(1, 0, 1));
    // Note indices count from 0 while measures count from 1. The six notes of the first measure
    // are 0 to 5, so this slur covers it all.
    sheet.Span(Cmd::Slur, sheet.Note(1, 0), sheet.Note(1, 5));
    sheet.Span(Cmd::Slur, sheet.Note(3, 0), sheet.Note(3, 4));
    sheet.Span(Cmd::Crescendo, sheet.Note(3, 0, 1), sheet.Note(3, 3, 1));
    // These are the four falling eighths that open measure 5. The finger offsets run down with
    // them: 5, 4, 3, 2.
    for (int index = 0; index < 4; ++index) {
        sheet.Put(Cmd::Staccato, sheet.Note(5, index));
        sheet.Put(Cmd::FirstFinger + (5 - index), sheet.Note(5, index));
    }
    // Index 4 is the half note C5 that follows four eighths.
    sheet.Put(Cmd::Trill, sheet.Note(6, 4));
    sheet.Put(Cmd::FirstFermata, sheet.Note(7, 0));
    sheet.Put(Cmd::FinalBar, sheet.Measure(7));
}

TEST(SamplePage, Song)
{
    Sheet sheet(1, "Voice");
    sheet.Put(Cmd::FirstKey + 8, sheet.Measure(1));
    sheet.Put(MakeCommand(Cmd::TimeSignature, {}, "6/8"), sheet.Measure(1));
    // Each measure fills the 6/8 set above. The sixth, in eighths, is 1.5 + 0.5 + 1 + 2 + 1 = 6.
    sheet.Write("F4/4 G4/8 A4/4 C5/8 | D5/4 C5/8 A4/4. | B4/8 A4 G4 A4/4 F4/8 | G4/4. G4/4 r/8 | "
                "C5/4 D5/8 F5/4 D5/8 | C5/8. B4/16 A4/8 G4/4 E4/8 | F4/2.");
    // The text is linked to notes that exist already, so it comes after Write. Its 23 syllables
    // and the underscore match the 24 notes: "wall;" falls on the first G4 of measure 4 and the
    // underscore on the second, which is tied to it below. A change to the number of notes shifts
    // the words.
    EXPECT_TRUE(sheet.Part().GetLyrics().LinkLyricText(
        "Low and slow the eve-ning tide, o-ver the har-bour wall;_ and now at last the boats are all at rest.",
        sheet.Part()));
    sheet.Span(Cmd::Tie, sheet.Note(4, 0), sheet.Note(4, 1));
    // Index 2 is the last note of measure 2, the one under "tide,". The space made for the breath
    // becomes a figure of its own at index 3.
    sheet.BreatheAfter(2, 2);
    sheet.Measure(3).lineBreak = sheet.Measure(5).lineBreak = PerLayout<bool>(true);
    sheet.Put(Cmd::EndRepeatBar, sheet.Measure(7));
}

TEST(SamplePage, Quartet)
{
    Sheet sheet(1, "Violin I", 2);
    for (const char* name : {"Violin II", "Viola", "Cello"})
        sheet.AddPart(1, name);
    // Places count from 1 through the parts in the order they were added, with the constructor's
    // own part first, so the viola is 3 and the cello 4.
    SetClef(sheet, 3, Kind::CContralto);
    SetClef(sheet, 4, Kind::CBasso);
    const char* const music[] = {
        "G5/4. Eb5/8 C5/16 D5 Eb5 F5 G5/8 G5 | Ab5/4 C6 B5/2 | C6/8 G5 Eb5 C5 D5/4 B4 | C5/2 r",
        "Eb4+C5/4 r/8 G4 G4/4 Eb4 | F4/8 Ab4 C5 Eb5 D5/2 | Eb5/4 G4 Ab4 F4 | Eb4/2 r",
        "G3/8 C4 Eb4 C4 G3 C4 Eb4 C4 | C4/2 F4 | G4/4 Eb4 F4/8 Eb4 D4/4 | G3/2 r",
        "C3/4 r C2 r | F2/4 Ab2 G2/2 | C3/4 Eb3 F3 G3 | C2+C3/2 r",
    };
    // The strings stand in the order of the parts, hence place - 1. Place 1 gets the offset 8 and
    // the other three get 7, so that the first violin leads.
    for (int place = 1; place <= 4; ++place) {
        sheet.Write(music[place - 1], {.place = place});
        sheet.Put(MakeDynamic(place == 1 ? kForte : kMezzoForte), sheet.Note(1, 0, 0, place));
        sheet.Put(Cmd::Accento, sheet.Note(4, 0, 0, place));
    }
    sheet.Put(Cmd::DownBow, sheet.Note(1, 0));
    sheet.Put(Cmd::UpBow, sheet.Note(1, 1));
    // Indices 2 to 5 are the run of four sixteenths, C5 to F5.
    sheet.Span(Cmd::Slur, sheet.Note(1, 2), sheet.Note(1, 5));
    sheet.Span(Cmd::Slur, sheet.Note(2, 0, 0, 2), sheet.Note(2, 3, 0, 2));
    // This measure of the viola is eight eighths without a rest, so each nested figure is a note
    // that can take the dot.
    for (Figura* note : sheet.Measure(1, 3).GetNested())
        sheet.Put(Cmd::Staccato, *note);
    sheet.Put(Cmd::Pizzicato, sheet.Note(1, 0, 0, 4));
    sheet.Put(Cmd::Arco, sheet.Note(2, 0, 0, 4));
    sheet.Put(Cmd::FinalBar, sheet.Measure(4));
}

/// A violin line marked as a player reads it: bowings, where the bow goes, strings and ornaments; a guitar with its
/// chord diagrams and the timpani retuning in a rest.
TEST(SamplePage, StringsAndTempo)
{
    Sheet sheet(1, "Violin", 3);
    sheet.AddPart(1, "Guitar");
    sheet.AddPart(1, "Timpani");
    SetClef(sheet, 3, Kind::CBasso);
    // The meter is put on the first measure of each of the three parts, whereas the tempo mark
    // below goes on the top part alone.
    for (int place = 1; place <= 3; ++place)
        sheet.Put(MakeCommand(Cmd::TimeSignature, {}, "6/8"), sheet.Measure(1, place));
    sheet.Put(MakeCommand(Cmd::TempoMark, {{0, ToInt(Kind::NSemiminima)}, {1, 1}, {2, 92}}, "Allegro"),
              sheet.Measure(1));
    sheet.Write("D5/8 E5 F#5 G5/4 A5/8 | B5/4. A5/4 G5/8 | F#5/8 G5 A5 D5/4. | E5/4 C#5/8 D5/4.");
    sheet.Write("D4+A4+D5+F#5/4. G4+B4+D5+G5 | E4+B4+E5+G5/4. A4+C#5+E5+A5 | D4+A4+D5+F#5/4. D4+A4+D5+F#5 | "
                "A4+C#5+E5+A5/4. D4+A4+D5+F#5",
                {.place = 2});
    sheet.Write("D3/4. r/4. | r/4. A2/4. | D3/4. r/4. | A2/4 A2/8 D3/4.", {.place = 3});

    Nota& first = sheet.Note(1, 0);
    sheet.Put(MakeCommand(Cmd::Arco, {{kArgSide, 1}}), first);
    sheet.Put(MakeCommand(Cmd::DownBow, {{kArgSide, 1}}), first);
    sheet.Put(MakeCommand(Cmd::BowFrog, {{kArgSide, 0}}), first);
    sheet.Put(MakeCommand(Cmd::FirstDynamic + kForte, {{kArgValue, kForte}}), first);
    sheet.Put(MakeCommand(Cmd::UpBow, {{kArgSide, 1}}), sheet.Note(1, 1));
    sheet.Put(MakeCommand(Cmd::FirstString + 2, {{kArgSide, 1}}), sheet.Note(1, 3));
    sheet.Put(MakeCommand(Cmd::Bridge, {{kArgSide, 1}}), sheet.Note(1, 3));
    sheet.Put(Cmd::UpperMordent, sheet.Note(1, 4));
    sheet.Put(MakeCommand(Cmd::Trill, {{kArgValue, 3}}), sheet.Note(2, 0));
    // The accidental belongs to the trill and not to the note, so its target is the sign in the
    // ornament slot. The trill must be put first, or there is no sign to take it. The turn and its
    // flat below work the same way.
    sheet.Put(MakeCommand(Cmd::Sharp, {{kArgSide, 1}}), *sheet.Note(2, 0).GetSign(SignSlot::Ornament));
    sheet.Put(MakeCommand(Cmd::Fingerboard, {{kArgSide, 1}}), sheet.Note(2, 1));
    sheet.Put(MakeCommand(Cmd::BowTip, {{kArgSide, 0}}), sheet.Note(2, 1));
    sheet.Put(Cmd::LowerTurn, sheet.Note(2, 2));
    sheet.Put(MakeCommand(Cmd::Flat, {{kArgSide, 0}}), *sheet.Note(2, 2).GetSign(SignSlot::Ornament));
    sheet.Put(MakeCommand(Cmd::Pizzicato, {{kArgSide, 1}}), sheet.Note(3, 0));
    sheet.Put(MakeCommand(Cmd::FirstDynamic + kPiano, {{kArgValue, kPiano}}), sheet.Note(3, 0));
    sheet.Put(MakeCommand(Cmd::GenericText, {{kArgSide, 0}}, "dolce"), sheet.Note(3, 1));
    sheet.Put(MakeCommand(Cmd::Arco, {{kArgSide, 1}}), sheet.Note(4, 0));

    for (const auto& [measure, shape] : {std::pair{1, "D xxo232 00 0 777132"},
                                         {1, "G 32ooo3 00 0 217773"},
                                         {2, "Em o22ooo 00 0 723777"},
                                         {2, "A xo222o 00 0 772347"}}) {
        // Each guitar measure holds two chords. The shapes starting with D and E belong to the
        // first and those with G and A to the second: measure 1 is D then G, measure 2 is Em then
        // A.
        const int index = shape[0] == 'D' || shape[0] == 'E' ? 0 : 1;
        sheet.Put(MakeCommand(Cmd::ChordDiagram, {{kArgSide, 1}}, shape), sheet.Figure(measure, index, 0, 2));
    }
    // Index 1 is the rest after D3 in measure 1, so the change comes before the A2 of measure 2.
    sheet.Put(MakeCommand(Cmd::Timpani, {{kArgValue, 1}}, "A-D"), sheet.Figure(1, 1, 0, 3));
    sheet.Put(Cmd::FinalBar, sheet.Measure(4));
}

/// The example that comes with the program, printed as its package sets it.
TEST(SamplePage, ExampleSong)
{
    const ViewGuard view;
    RecordedPrompts prompts;
    SymbolicScoreStore store;
    // The provider refers to the store, so the store is declared first and outlives it. The
    // package, declared after both and after the folder, is destroyed before them.
    const Provide<ScoreStore> provided(store);
    // A copy, so that the example test may have the installed package open at the same time.
    const TemporaryFolder copy;
    // Without the recursive option, folders inside the package would not be copied.
    std::filesystem::copy(DataDir() / "examples/ode-to-joy.tdf", copy / "ode-to-joy.tdf",
                          std::filesystem::copy_options::recursive);
    TalvoFile package;
    // Stops here on failure, as there would be no example to print.
    ASSERT_TRUE(package.Load(copy / "ode-to-joy.tdf"));
    CurView().CurViewKind = ViewKind::Print;
    // An assertion that fails inside PrintSheet leaves only that function, so the check of the
    // messages still runs.
    PrintSheet(CurPartitura(), "ExampleSong", 1);
    EXPECT_THAT(prompts.messages, testing::IsEmpty());
}

/// The first pages of the MIDI file that $PARTORA_MIDI names, as imported with the default page format.
TEST(SamplePage, ChosenMidi)
{
    constexpr int kPages = 3;
    // A song of the package openttd-openmsx, unless another file is named.
    const char* chosen = std::getenv("PARTORA_MIDI");
    const std::string song = chosen ? chosen : "/usr/share/games/openttd/baseset/openmsx/chemistry_lab.mid";
    // A plain TestScore, because the destructor of Sheet would refuse any message and its
    // constructor would change the page settings.
    TestScore score;
    std::optional<ScoreContent> imported = ImportMidi(song);
    // An empty result ends the test and names the file, before the content is taken out of the
    // optional below.
    ASSERT_TRUE(imported) << song;
    score.editor.Adopt(std::move(*imported));
    CurView().CurViewKind = ViewKind::Print;
    score.Look("ChosenMidi");
    PrintSheet(CurPartitura(), "ChosenMidi", kPages);
    // An imported song may be too crowded for its pages, so these two reports are accepted and any
    // other fails. An empty list passes as well.
    EXPECT_THAT(score.prompts.messages, testing::Each(testing::AnyOf(testing::HasSubstr("Symbols out of page"),
                                                                     testing::HasSubstr("could not be placed"))));
}

}  // namespace
}  // namespace partora

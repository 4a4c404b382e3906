/*
 * Tests the logic behind the edit dialogs on real scores, without windows. An edit object is made
 * for one figure or sign: Read gives the values a dialog would show, Apply writes changed values
 * into the score at once, and Revert restores the state from when the edit was made. The time
 * report is tested by the lines it gives for a range of measures. TestScore builds the music from
 * short text and makes it the current score, which Describe turns into text for comparing before
 * and after.
 */
#include "dialogs/edits/figure_edit.h"
#include "dialogs/edits/placement_edit.h"
#include "dialogs/edits/time_report.h"
#include "support/score/test_score.h"
#include "symbols/abbellimento.h"
#include "symbols/value_signs.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

using testing::ElementsAre;

// A figure with members stands for its first one, and a figure without any for itself. The cast is
// not checked, so the figure must be a note or begin with one, never a rest.
Nota& Lowest(Figura& figure)
{
    return static_cast<Nota&>(figure.GetMembers().IsEmpty() ? figure : *figure.GetMembers().GetFirst());
}

TEST(FigureEditing, CancelAfterApplyLeavesTheScoreAsItWas)
{
    // A single note with an accidental, a chord, a beamed group and a chord within a beamed group:
    // each stores its values in different places, which Revert must all restore.
    const char* const situations[] = {"F#4/4 G4 A4/2", "C4+E4+G4/2 r/2", "C5/8 D5 E5 F5 G4 A4 B4 C5",
                                      "C4+E4/8 D4 r/4 r/2"};
    for (const char* music : situations) {
        TestScore score;
        score.Write(music);
        const std::string before = Describe(CurPartitura());

        FigureEdit edit(Lowest(score.Figure(1, 0)));
        edit.Apply({Kind::NSemicroma, 9, 0, FigureStatus::Hidden, Color::Blue, true, HeadKind::X, GroupStems::Down});
        // Shows that Apply took effect; otherwise the comparison after Revert would hold for an
        // edit that does nothing.
        EXPECT_EQ(edit.Read().value, Kind::NSemicroma) << music;
        EXPECT_EQ(edit.Read().step, 9) << music;
        EXPECT_NE(Describe(CurPartitura()), before) << music;
        // Drawing comes between Apply and Revert, as it would with a dialog open, so whatever it
        // does to the score must not spoil the restored state.
        score.editor.Redraw();

        edit.Revert();
        EXPECT_EQ(Describe(CurPartitura()), before) << music;
    }
}

TEST(FigureEditing, SizeStemAndStatusBelongToTheBeamedGroup)
{
    TestScore score;
    score.Write("C4/8 D4 E4 F4 r/2");
    FigureEdit edit(score.Note(1, 1));
    ASSERT_TRUE(edit.IsBeamed());
    FigureValues values = edit.Read();
    values.small = true;
    values.stem = GroupStems::Down;
    values.status = FigureStatus::Hidden;
    edit.Apply(values);

    // The edit was made for the second note, yet the first one is small, hidden and stemmed down
    // as well, since the three values are set for the whole beam.
    const Nota& neighbour = score.Note(1, 0);
    EXPECT_TRUE(neighbour.IsSmall() && !neighbour.IsStemUp() && !neighbour.IsVisible());

    // A hidden note has no colour to show, and gets none that does not exist.
    FigureEdit again(score.Note(1, 1));
    EXPECT_EQ(again.Read().color, std::nullopt);
    again.Apply(again.Read());
    again.Revert();
    EXPECT_EQ(score.Note(1, 1).GetColor(), kHighlightColor);
}

TEST(FigureEditing, ANoteOfAChordOrGroupShowsTheStatusOfItsContainer)
{
    for (const char* music : {"C4+E4/4 r/4 r/2", "C5/8 D5 E5 F5 r/2"}) {
        TestScore score;
        score.Write(music);
        Nota& note = Lowest(score.Figure(1, 0));
        // The container is hidden first and the note made normal afterwards. Whatever hiding does
        // to the members, the two then differ, and Read has to show the container's status.
        Figura& container = *note.GetContainer();
        container.SetStatus(FigureStatus::Hidden);
        // As a file may have it: the note itself is not hidden.
        note.SetStatus(FigureStatus::Normal);

        FigureEdit edit(note);
        EXPECT_EQ(edit.Read().status, FigureStatus::Hidden) << music;
        EXPECT_EQ(edit.Read().color, std::nullopt) << music;
        edit.Apply(edit.Read());
        EXPECT_EQ(container.GetStatus(), FigureStatus::Hidden)
            << music << ": an Apply of what was read changes nothing";
    }
}

TEST(FigureEditing, AChordKeepsItsNotesInOrderAndOneOnAStep)
{
    TestScore score;
    score.Write("E4+G4+B4/1");
    Figura& chord = score.Figure(1, 0);
    FigureEdit edit(Lowest(chord));
    // The notes start on steps 0, 2 and 4, and the edit holds the lowest. Step 2 is taken by
    // another note, so the chord stays as it is. Step 7 is free: the note moves there and becomes
    // the last member, which gives 2, 4 and 7. The edit keeps hold of its note although the place
    // in the chord changes.
    for (const auto& [wanted, steps] : {std::pair{2, std::vector{0, 2, 4}}, {7, {2, 4, 7}}}) {
        FigureValues values = edit.Read();
        values.step = wanted;
        edit.Apply(values);
        std::vector<int> found;
        for (const Figura& note : chord.GetMembers())
            found.push_back(note.GetStaffStep());
        EXPECT_EQ(found, steps);
    }
}

TEST(PlacementEditing, OffsetsStayInTheirViewAndCancelRestoresAnAutomaticSlur)
{
    TestScore score;
    score.Write("C5/2 E5");
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(1, 1)));
    IntEsteso& slur = *score.Part().GetSpanners().begin();

    // The view at the time the edit is made decides which offsets it works on. The switch to the
    // computer view before Apply must not redirect them: {3, 4} goes to the print slot and the
    // main slot stays at zero.
    CurView().CurViewKind = ViewKind::Print;
    const PlacementEdit edit(slur);
    const Placement start = edit.Read();
    CurView().CurViewKind = ViewKind::Computer;
    edit.Apply({!start.above, {1, 2}, {3, 4}, LineStyle::Dashed, SlurShape{0, 2, 0, -1}});
    EXPECT_EQ(slur.EndDisplacements()[LayoutSlot::PrintMain], (Displacement{3, 4}));
    EXPECT_EQ(slur.EndDisplacements()[LayoutSlot::Main], Displacement());

    edit.Revert();
    EXPECT_EQ(edit.Read(), start);
    // No shape means that the slur is laid out automatically. Revert has to take the shape away
    // again, not leave the applied one or a copy of the computed one.
    EXPECT_EQ(edit.Read().shape, std::nullopt);
}

TEST(PlacementEditing, OffersASideOnlyForSignsThatCanStandAboveOrBelow)
{
    TestScore score;
    struct Case {
        std::unique_ptr<Indicazione> sign;
        bool side;
    };
    // A plain array, because its elements are built in place or moved in. A std::vector filled
    // from braces would have to copy them, which unique_ptr does not allow.
    Case cases[] = {
        {Indicazione::Make(Kind::Occhiali), true},
        {Indicazione::Make(Kind::Martellato), true},
        {Indicazione::Make(Kind::Arco), true},
        {Indicazione::Make(Kind::ArcoSu), true},
        {Indicazione::Make(Kind::Tallone), true},
        {Indicazione::Make(Kind::Ponticello), true},
        {Indicazione::Make(Kind::PedalDown), true},
        {Indicazione::Make(Kind::PedalUp), true},
        {std::make_unique<Corda>(2, false, NumberFrame{}), true},
        {std::make_unique<GInferiore>(), true},
        {std::make_unique<TDinamico>(7), true},
        {std::make_unique<Glissato>(), true},
        {std::make_unique<Corona>(FermataType::Medium), false},
        {std::make_unique<PuntoValore>(1), false},
        {Indicazione::Make(Kind::PrFiato), false},
        {std::make_unique<Arpeggio>(ArpeggioDirection::Up), false},
        {std::make_unique<Suddivisione>(2), false},
    };
    for (const Case& one : cases)
        EXPECT_EQ(HasSide(*one.sign), one.side) << ToInt(one.sign->GetKind());
}

TEST(TimeReport, ListsEachLayerThatDoesNotFillItsMeasure)
{
    TestScore score(1, "Flute, first");
    // The first measure has three quarters, one beat short of four. In the second part the second
    // measure has a whole note and an eighth, 4.5 beats, hence the gap of 0.5.
    score.Write("C5/4 D5 E5 | C5/1 | C5/1");
    score.AddPart();
    score.Write("C5/1 | C5/1 C5/8", {.place = 2});
    score.Part(2).GetMeasures().DeleteBattuta(score.Measure(3, 2));

    const auto texts = [](const MeasureRange& range, bool single = false) {
        std::vector<std::string> lines;
        for (const TimeReportLine& line : ReportTime(range, single))
            lines.push_back(line.text);
        return lines;
    };
    // Without a part number, every part is tested and each line starts with the part's name. The
    // deleted measure 3 of part 2 is passed over here, while asking for it alone, as in the last
    // check, says that it is not present.
    EXPECT_THAT(texts({1, 3}),
                ElementsAre("Flute, first, measure 1, Layer 1, Gap -1.0000", "Part 2, measure 2, Layer 1, Gap 0.5000"));
    EXPECT_THAT(texts({1, 3, 2}), ElementsAre("Measure 2, Layer 1, Gap 0.5000"));
    EXPECT_THAT(texts({2, 2, 1}, true), ElementsAre("Measure is time consistent"));
    // A range that starts past its end tests nothing: measure 2 of the second part has a gap, yet
    // 3 to 2 reports none.
    EXPECT_THAT(texts({3, 2}), ElementsAre("Measures are time consistent"));
    EXPECT_THAT(texts({4, 3}), ElementsAre("Measures are time consistent")) << "no measure is tested";
    EXPECT_THAT(texts({3, 3, 2}, true), ElementsAre("Measure not present"));
}

TEST(TimeReport, AFullSecondVoiceOverAnEmptyFirstFailsWithoutAGap)
{
    TestScore score;
    score.Write("r/1", {.layer = 1});
    // Layers count from 0 here, so the rest is in the second one. The measure fails its check
    // although no layer has a gap to name: the single form then gives no line at all, not even
    // that the measure is consistent, and the other form gives one.
    ASSERT_FALSE(score.Measure(1).CheckTime());
    const auto count = [](bool single) { return ReportTime({1, 1, 1}, single).size(); };
    EXPECT_EQ(count(true), 0U);
    EXPECT_EQ(count(false), 1U);
}

TEST(TimeReport, GapsAreInBeatsOfTheMeterAndAMeasureRestOrATupletFillsItsMeasure)
{
    struct Case {
        const char* meter;
        const char* first;
        const char* second;  // the second layer
        const char* report;
    };
    // Gaps count in the unit below the meter's line: in 6/8 a dotted quarter and an eighth make 3
    // + 1 = 4 eighths, two short. In 2/4 the first three eighths become a triplet worth one beat,
    // and the quarter fills the second. A whole rest fills a 3/4 measure as a measure rest. An
    // empty second layer is not reported.
    const Case cases[] = {
        {"4/4", "C5/4 D5 E5", "", "Measure 1, Layer 1, Gap -1.0000"},
        {"3/4", "", "", "Measure 1, Layer 1, Gap -3.0000"},
        {"3/4", "r/1", "", "Measure is time consistent"},
        {"3/4", "K2 C5/2.", "", "Measure is time consistent"},
        {"2/4", "C5/8 D5 E5 F5/4", "", "Measure is time consistent"},
        {"2/4", "C5/8 D5 E5 F5/4", "C4/4", "Measure 1, Layer 2, Gap -1.0000"},
        {"6/8", "C5/4. D5/8", "", "Measure 1, Layer 1, Gap -2.0000"},
    };
    for (const Case& one : cases) {
        TestScore score;
        ASSERT_TRUE(score.Apply(MakeCommand(Cmd::TimeSignature, {}, one.meter), score.Measure(1)));
        if (*one.first)
            score.Write(one.first);
        if (*one.second)
            score.Write(one.second, {.layer = 1});
        if (std::string_view(one.first).starts_with("C5/8 D5 E5")) {
            // Joining comes after writing, since it needs the three figures to exist. As plain
            // eighths they would last 1.5 beats and leave the measure half a beat too long.
            ASSERT_TRUE(score.Join(MakeCommand(Cmd::Tuplet, {{kArgValue, 3}}), score.Figure(1, 0), score.Figure(1, 2)));
        }
        std::vector<std::string> lines;
        for (const TimeReportLine& line : ReportTime({1, 1, 1, true}, true))
            lines.push_back(line.text);
        EXPECT_THAT(lines, ElementsAre(one.report)) << one.meter << " " << one.first;
    }
}

}  // namespace
}  // namespace partora

// Every symbol, on staves.
#include "samples/sheet.h"
#include "symbols/formatting_rules.h"

namespace partora {
namespace {

/// Each sign on a note with its stem up and on one with its stem down.
void ShowSigns(Sheet& sheet, const std::vector<EditCommand>& signs)
{
    for (const EditCommand& sign : signs) {
        // A measure for each sign keeps neighbours from piling up on one note. Append moves on by
        // itself, so calls can follow one another on the same sheet.
        const MeasurePosition at = sheet.Append("G4/2 C5");
        sheet.Put(sign, sheet.Note(at, 0));
        sheet.Put(sign, sheet.Note(at, 1));
    }
}

void AddRun(std::vector<EditCommand>& commands, Cmd first, Cmd last, CommandArgs args = {})
{
    // Both ends are included, and the commands between them must be consecutive values. A first
    // beyond the last adds nothing. All commands of a run get the same arguments.
    for (Cmd id = first; id <= last; id = id + 1)
        commands.push_back(MakeCommand(id, args));
}

TEST(SymbolSheet, Values)
{
    // One staff and nine systems to a page by default. The destructor turns at most the first two
    // pages into pictures, so rows added far down may not be seen.
    Sheet sheet;
    // Beams would hide the flags of the single short notes, so they stay off for the rows of
    // values and come back on before the groups below.
    Options().AutoBeaming = false;
    // Three rows at full size, then the same three small.
    for (const bool small : {false, true}) {
        for (const char* music : {"G4/1 A4 G4/2 A4. G4/4 A4.. G4/8 A4/16 G4/32 F4/64 E4/128 A3/4 F3/8",
                                  "C5/1 D5 C5/2 D5. C5/4 D5.. C5/8 D5/16 C5/32 D5/64 E5/128 C6/4 E6/8",
                                  "r/1 r/2 r/4 r/8 r/16 r/32 r/64 r/128 r/2. r/4. r/8. r/16."}) {
            for (Figura* figure : sheet.Measure(sheet.Append(music)).GetNested()) {
                if (small)
                    sheet.Put(Cmd::MakeSmall, *figure);
                // A row is far longer than a measure: its first three notes alone make 1 + 1 + 1/2
                // wholes. The status is set after MakeSmall, so that it replaces whatever the
                // edits left there.
                figure->SetStatus(FigureStatus::Normal);
            }
        }
    }
    Options().AutoBeaming = true;
    sheet.Append("E4/8 F4 G4 A4 F5 D5 C5 A4");
    // A full 4/4 measure in uneven groups: eight sixteenths make a half, then 3/16 + 1/16 and 1/16
    // + 2/16 + 1/16 make a quarter each.
    sheet.Append("C4/16 E4 G4 C5 E5 G5 C6 E6 D5/8. C5/16 G4 A4/8 F4/16");
    sheet.Append("A4/32 G4 F4 E4 D4/16 E4 E5/64 F5 G5 F5 E5/16 D5/8 A4 r F4 G4");
    sheet.Append("C4+E4+G4/4 F4+G4+B4 C5+D5+F5 D#4+F#4+Bb4");
    sheet.Append("D4+E4+A4/2. B4+D5+G5/8 A4+C5+F5");
    sheet.Append("F4+G4+C5/1");
    // An empty string still yields a new measure, which gives each of these signs a place without
    // other notes.
    for (const Cmd id : {Cmd::FirstNote, Cmd::FirstRest, Cmd::FirstRest + 1, Cmd::GenericRest, Cmd::RepeatBeat,
                         Cmd::RepeatMeasure, Cmd::RepeatHalfMeasure})
        sheet.Put(MakeCommand(id, {{kArgAtStart, 1}}, "12"), sheet.Measure(sheet.Append("")));
}

TEST(SymbolSheet, Chords)
{
    Sheet sheet;
    // Seconds beside the stem, on either side of it and without one; accidentals in columns; arpeggios.
    for (const char* music :
         {"G4+A4/4 D5+E5 F4+G4+A4+B4 C5+D5+E5+F5", "G4+A4/1", "C4+D4/2 A4+B4+C5",
          "G#5+Fb5+B#4/4 C#4+E#4+G#4 Bb4+Db5+F5 E4+G#4+C#5+E5", "F#4+G4/8 A4+Bb4 E5+F#5/16 D5+E5 r/8 r/4"})
        sheet.Append(music);
    const MeasurePosition arpeggios = sheet.Append("C4+E4+G4/4 F#4+A4+D5 C5+E5+G5 G3+D4+B4+G5");
    // The remainder is taken before the sum, so the four chords get the offsets 0, 1, 2 and 0.
    for (int index = 0; index < 4; ++index)
        sheet.Put(Cmd::Arpeggio + index % 3, sheet.Figure(arpeggios, index));
    sheet.Put(Cmd::Arpeggio + 1, sheet.Figure(sheet.Append("C4+E4+G4+C5/1"), 0));
    sheet.Put(MakeCommand(Cmd::TempoMark, {{0, ToInt(Kind::NSemiminima)}, {1, 1}, {2, 96}}, "Con moto"),
              sheet.Measure(1));
    // With an empty text the mark is left with its note and number only.
    sheet.Put(MakeCommand(Cmd::TempoMark, {{0, ToInt(Kind::NCroma)}, {2, 120}}, ""), sheet.Measure(3));
    sheet.Put(Cmd::Segno, sheet.Measure(2));
    sheet.Put(Cmd::Coda, sheet.Measure(4));
    // Spaces of two sizes between the notes of a measure.
    const MeasurePosition spaced = sheet.Append("C5/4 D5 E5 F5");
    // The figure is looked up again each time because a space counts as a figure. After the first
    // one the order is C5, space, D5, E5, F5, so index 2 is D5 and the second space follows it. In
    // the reverse order it would follow E5.
    for (const auto& [index, size] : {std::pair{0, 100}, std::pair{2, 300}})
        sheet.Put(MakeCommand(Cmd::Space,
                              {{kArgReference, sheet.Figure(spaced, index).GetSeqNumber()}, {kArgSpaceSize, size}}),
                  sheet.Measure(spaced));
}

TEST(SymbolSheet, Heads)
{
    Sheet sheet;
    // The cast needs the head kinds to be the consecutive values from 0 to kHeadKinds - 1.
    for (int head = 0; head < kHeadKinds; ++head) {
        const MeasurePosition at = sheet.Append("A4/1 G4/2 C5 F4/4 D5 A4/8 E5/4");
        for (int index = 0; index < 7; ++index) {
            sheet.Note(at, index).SetHeadKind(static_cast<HeadKind>(head));
            sheet.Note(at, index).SetHeadCode("7");
            // The last two of the seven notes, an eighth and a quarter, show the head at small
            // size.
            if (index >= 5)
                sheet.Put(Cmd::MakeSmall, sheet.Note(at, index));
        }
    }
}

TEST(SymbolSheet, ClefsKeysAndBars)
{
    Sheet sheet;
    for (Cmd clef = Cmd::FirstClef; clef <= Cmd::LastClef; clef = clef + 1) {
        Battuta& measure = sheet.Measure(sheet.Append("r/1"));
        if (clef != Cmd::FirstClef)
            sheet.Put(clef, measure);
        // The clef is also put into a space at the start of the measure, so both ways of drawing
        // it can be compared.
        sheet.Put(MakeCommand(Cmd::Space, {{kArgSpaceCode, static_cast<int>(clef)}, {kArgAtStart, 1}}), measure);
    }
    // The loop ended on the last clef; going back to the first one lets the keys be read on
    // familiar lines.
    sheet.Put(Cmd::FirstClef, sheet.Measure(sheet.Append("")));
    for (const int key : {7, 14, 2, 0})
        sheet.Put(Cmd::FirstKey + key, sheet.Measure(sheet.Append("")));
    // A key change after a clef change within the measure, on the lines of the new clef.
    const MeasurePosition change = sheet.Append("C5/2 C5");
    // The clef goes in after figure 0, the first C5, and so becomes figure 1. The key then goes in
    // after figure 1, right behind the clef and still before the second C5. The order of the two
    // commands matters.
    for (const Cmd code : {Cmd::FirstClef + 3, Cmd::FirstKey + 2}) {
        const int after = sheet.Figure(change, code == Cmd::FirstClef + 3 ? 0 : 1).GetSeqNumber();
        sheet.Put(MakeCommand(Cmd::Space, {{kArgReference, after}, {kArgSpaceCode, static_cast<int>(code)}}),
                  sheet.Measure(change));
    }
    // Returns to the first clef and key, so that the meters below do not stand in those of the
    // change above.
    Battuta& back = sheet.Measure(sheet.Append(""));
    sheet.Put(Cmd::FirstClef, back);
    sheet.Put(Cmd::FirstKey, back);
    Cmd bar = Cmd::SingleBar;
    for (const char* meter : {"c", "C", "12/8", "3/4", "9/16", "3\3062/8\2655/8", "7/2"}) {
        Battuta& measure = sheet.Measure(sheet.Append("r/1"));
        sheet.Put(MakeCommand(Cmd::TimeSignature, {}, meter), measure);
        // The exchange hands over the current bar and steps to the next, so the seven meters also
        // show seven consecutive bar commands from SingleBar on.
        sheet.Put(std::exchange(bar, bar + 1), measure);
    }
    // The tempo mark, wider than a measure of two halves, opens a line as it would open a section.
    for (const EditCommand& sign :
         {MakeCommand(Cmd::RepeatSignBar),
          MakeCommand(Cmd::TempoMark, {{0, ToInt(Kind::NSemiminima)}, {1, 1}, {2, 96}}, "Allegro"),
          MakeCommand(Cmd::Segno), MakeCommand(Cmd::Coda), MakeCommand(Cmd::Label, {}, "B"),
          MakeCommand(Cmd::JumpText, {}, "D.C."), MakeCommand(Cmd::MeasureCount, {}, "4"),
          MakeCommand(Cmd::Scansion, {{kArgValue, 3}})})
        sheet.Put(sign, sheet.Measure(sheet.Append("G4/2 C5")));
}

TEST(SymbolSheet, ArticulationsAndOrnaments)
{
    Sheet sheet;
    // Signs that need arguments or stand alone are listed here, and the runs are added to them.
    // Each entry takes up one measure of the sheet.
    std::vector<EditCommand> signs{MakeCommand(Cmd::Trill), MakeCommand(Cmd::Trill, {{kArgValue, 1}}),
                                   MakeCommand(Cmd::UpperTurn), MakeCommand(Cmd::StemStrokes, {{kArgSide, 3}})};
    AddRun(signs, Cmd::SlashedTurn, Cmd::LowerTurn);
    AddRun(signs, Cmd::UpperMordent, Cmd::DoubleLowerMordent);
    AddRun(signs, Cmd::Tenuto, Cmd::Staccato);
    AddRun(signs, Cmd::FirstFermata, Cmd::PedalDown);
    AddRun(signs, Cmd::Sharp, Cmd::DoubleFlat);
    ShowSigns(sheet, signs);

    // On only while these three accidentals are put, which were already put once without it in the
    // last run above.
    Options().bracketAccidentals = true;
    ShowSigns(sheet, {MakeCommand(Cmd::Sharp), MakeCommand(Cmd::Flat), MakeCommand(Cmd::Natural)});
    Options().bracketAccidentals = false;
    // Three signs on one note show how they stack, at four heights on the staff.
    for (Figura* note : sheet.Measure(sheet.Append("E4/4 A4 B4 E5")).GetNested()) {
        for (const Cmd sign : {Cmd::Staccato, Cmd::Tenuto, Cmd::Accento})
            sheet.Put(sign, *note);
    }
    // The sign goes on the first of two notes, so a glissando has a second one to lead to.
    for (const EditCommand& sign :
         {MakeCommand(Cmd::Tremolo, {{kArgSide, 3}}), MakeCommand(Cmd::Glissando), MakeCommand(Cmd::WavyGlissando)})
        sheet.Put(sign, sheet.Note(sheet.Append("E4/2 A4"), 0));
    for (Cmd arpeggio = Cmd::Arpeggio; arpeggio <= Cmd::ArpeggioDown; arpeggio = arpeggio + 1)
        sheet.Put(arpeggio, sheet.Note(sheet.Append("E4+G4+C5+E5/1"), 0));
    sheet.BreatheAfter(sheet.Append("G4/2 C5"), 0);
    // The grace note is first written as a plain eighth, which makes the measure 1/8 too long
    // until the command below is applied to it.
    const MeasurePosition grace = sheet.Append("G#4/8 A4/1");
    sheet.Put(Cmd::Acciaccatura, sheet.Note(grace, 0));
}

TEST(SymbolSheet, Techniques)
{
    Sheet sheet;
    std::vector<EditCommand> signs;
    AddRun(signs, Cmd::MuteOffBrass, Cmd::Pizzicato);
    AddRun(signs, Cmd::BowTip, Cmd::DownBow);
    // Two finger commands for each frame: offsets 0 and 1 with frame 0, 2 and 3 with frame 1, 4
    // and 5 with frame 2.
    for (int frame = 0; frame < 3; ++frame)
        AddRun(signs, Cmd::FirstFinger + 2 * frame, Cmd::FirstFinger + (2 * frame + 1), {{kArgValue, frame}});
    // The count comes from the rules, so the sheet grows with their table of symbols.
    for (int index = 0; index < Rules().RuskaSymbols().GetCount(); ++index)
        signs.push_back(MakeCommand(Cmd::GenericArticulation, {{kArgValue, index}}));
    ShowSigns(sheet, signs);
    // Strings 0 to 3 are shown with Roman numbers and 4 to 7 without, each half going through the
    // four frames. The options differ for each string, so every one needs its own call of
    // ShowSigns.
    for (int string = 0; string < 8; ++string) {
        Options().romanStringNumbers = string < 4;
        Options().stringNumberFrame = static_cast<NumberFrame>(string % 4);
        ShowSigns(sheet, {MakeCommand(Cmd::FirstString + string)});
    }
    for (const char* shape : {"Am xo221o 00 0 772317", "F 133211 16 1 134211", "Bb7 x13131 25 3 713141"}) {
        for (const Side side : {Side::Above, Side::Below}) {
            const MeasurePosition at = sheet.Append("G4/2 C4+E4+G4");
            for (int index = 0; index < 2; ++index)
                sheet.Put(MakeCommand(Cmd::ChordDiagram, {{kArgSide, static_cast<int>(side)}}, shape),
                          sheet.Figure(at, index));
        }
    }
}

TEST(SymbolSheet, DynamicsAndLines)
{
    Sheet sheet;
    // Figures are remembered by address and compared at the end, which relies on their staying in
    // place while more measures are appended.
    std::vector<const Figura*> marked;
    // The difference is the offset of the last dynamic, so the comparison includes it.
    for (int dynamic = 0; dynamic <= Cmd::LastDynamic - Cmd::FirstDynamic; ++dynamic) {
        Figura& note = sheet.Note(sheet.Append("A4/1"), 0);
        sheet.Put(MakeCommand(Cmd::FirstDynamic + dynamic, {{kArgValue, dynamic}}), note);
        marked.push_back(&note);
    }
    std::vector<std::pair<const Figura*, const Figura*>> ends;
    for (Cmd line = Cmd::Slur; line <= Cmd::PedalLine; line = line + 1) {
        // Syllable lies within the range of line commands. Without this it would be joined like a
        // line and expected among the spanners below.
        if (line == Cmd::Syllable)
            continue;
        // A tuplet of quarters would be offered to a beam and refused, which is reported.
        const MeasurePosition at = sheet.Append(line == Cmd::Tuplet ? "G4/8 A4 F4 G4/4 A4 F4" : "G4/4 G4 C5 A4");
        Figura& start = sheet.Note(at, 0);
        // A tie joins a note to the next of its pitch.
        Figura& end = sheet.Note(at, line == Cmd::Tuplet ? 2 : line == Cmd::Tie ? 1 : 3);
        // A tuplet takes the number 3 and covers the three eighths at 0 to 2: they then fill one
        // quarter, and with the three quarters after them the measure is 4/4. Other lines get the
        // character '1', passed as its integer code.
        sheet.Span(MakeCommand(line, {{kArgValue, line == Cmd::Tuplet ? 3 : '1'}, {kArgTupletLine, 1}}), start, end);
        ends.emplace_back(&start, &end);
    }
    // The checks below ask for the segments of each line, so the score has to be drawn first.
    sheet.editor.Redraw();

    // Every dynamic stands on its own note, and every line spans the notes it was drawn between and is drawn.
    for (std::size_t dynamic = 0; dynamic < marked.size(); ++dynamic)
        EXPECT_EQ(marked[dynamic]->GetSigns().GetCount(), 1) << "dynamic " << dynamic;
    std::vector<std::pair<const Figura*, const Figura*>> made;
    for (IntEsteso& spanner : sheet.Part().GetSpanners()) {
        made.emplace_back(spanner.GetStartFigure(), spanner.GetEndFigure());
        EXPECT_FALSE(spanner.Segments().empty()) << "spanner " << spanner.GetId();
    }
    // Compares start and end by address in any order, so a line that is missing, extra or tied to
    // another note fails.
    EXPECT_THAT(made, testing::UnorderedElementsAreArray(ends));
}

}  // namespace
}  // namespace partora

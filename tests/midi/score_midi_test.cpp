/*
 * Checks the conversion of a score to MIDI and back, from pitches, ties and tempi to the prompts
 * shown and the settings kept for a part. A TestScore makes the score that CurPartitura() answers
 * with, and a test writes notes into it as text. Export tests mostly encode that score and decode
 * the bytes again: track 0 conducts, and after it come four voice tracks for a staff. Import tests
 * build a file from hex or from lists of notes and look at the parts made of it. Times are in
 * ticks at 480 to the quarter note, so a 4/4 measure lasts 1920. Dialogs are answered by what a
 * test puts in the prompts or installs through Provide.
 */
#include "midi/export/midi_write.h"
#include "midi/export/pitch_reader.h"
#include "midi/import/midi_import.h"
#include "midi/midi_error.h"
#include "midi/orchestration.h"
#include "midi/score_midi.h"
#include "midi_samples.h"
#include "support/failing_disk.h"
#include "support/score/test_score.h"
#include "symbols/legat_quadra.h"
#include "symbols/value_signs.h"

#include <gmock/gmock.h>

#include <random>

namespace partora {
namespace {

using testing::ElementsAre;
using Notes = std::vector<PlayedNote>;

// The default argument is evaluated at the call, so Exported() reads the score as it stands then,
// and two calls around a change see it before and after. Going through bytes and Midi_decoder
// tests the encoder along with the writer.
Midi_song Exported(const ScoreContent& score = CurPartitura())
{
    return Midi_decoder(EncodeScore(score, SmfFormat::MultiTrack).GetBytes()).Decode();
}

// The tie is kept by the part, reached through the measure of `start`, and not by either figure.
// That is why it can join figures of two measures.
void Tie(Figura& start, Figura& end)
{
    start.GetBattuta()->GetSpartito()->GetSpanners().AddTie(MakeCommand(Cmd::Tie), start, end);
}

// The sign has empty words, so a test sees the effect of the metronome mark alone. It goes through
// the same tempo slot of the measure as a mark with words.
void SetTempo(Battuta& measure, Metronomo mark)
{
    measure.SetSign(MeasureSlot::TempoMark, std::make_unique<Movimento>("", mark));
}

/// Confirms what it is shown once `change` has changed it; a change that answers false cancels.
struct ScriptedMixer : OrchestrationEditor {
    // By default the mixer is confirmed with nothing changed. A test that replaces this usually
    // captures a local by reference, so that it can steer later openings without installing a new
    // editor.
    std::function<bool(Orchestration&)> change = [](Orchestration&) { return true; };
    // Cancelled openings count too, since the count goes up before `change` is asked.
    int opened = 0;

    // Edits a copy taken from the score and writes it back only after `change` has agreed, so a
    // cancelled edit leaves the score as it was even if `change` had already altered the copy.
    bool Edit(ScoreContent& score, const MixerWindow&) override
    {
        ++opened;
        Orchestration edited = Orchestration::Of(score);
        if (!change(edited))
            return false;
        edited.ApplyTo(score);
        return true;
    }
};

// With `track` left at 0 the whole file is read, while a higher number picks one track. The result
// is empty when the file cannot be read or has no such track. The folder is a local, so it still
// exists while the return value is being made.
std::optional<ScoreContent> Imported(const Midi_buffer& file, int track = 0)
{
    const TemporaryFolder folder;
    file.SaveFile(folder / "song.mid");
    return ImportMidi(folder / "song.mid", track);
}

// Compares the exact bytes once and then only counts tracks, so a change in the order or form of
// the opening events shows here first.
TEST(MidiExport, WritesAConductorAndFourVoicesForAStaff)
{
    TestScore score;
    score.Write("C4/4");
    score.Part().midi.SetCode(40);
    // A voice without notes still sends its program (28 hex is 40), its volume and its key
    // signature before its end.
    const std::string_view silent = "00C028 00B0077F 00FF59020000 00FF2F00";
    // 83 60 is the delta time 480, as 3 * 128 + 96. 16E360 is 1,500,000 microseconds a quarter
    // note, or 40 to the minute, which is the tempo of a score without a mark.
    EXPECT_EQ(EncodeScore(CurPartitura(), SmfFormat::MultiTrack).GetBytes(),
              FileOfHex({"00FF580404021808 00FF510316E360 00FF2F00",
                         "00C028 00B0077F 00FF59020000 00903C7F 8360803C00 00FF2F00", silent, silent, silent}));

    // The new part has two staves: 1 conductor + 4 voices + 8 voices make 13 tracks. Muting the
    // first part then takes its 4 away and leaves 9.
    score.AddPart(2);
    EXPECT_EQ(Exported().tracks.size(), 13U);
    score.Part().midi.mute = true;
    EXPECT_EQ(Exported().tracks.size(), 9U);
}

// The part table and the tracks treat a muted part differently: it keeps its row in the table,
// with its staves but at volume 0, whereas it gets no tracks. A hidden part has no row at all.
TEST(MidiExport, TakesEveryShownPartWithAMutedOneAtVolumeNought)
{
    TestScore score;
    score.AddPart(2);
    score.AddPart();
    score.Part(1).midi.SetCode(40);
    score.Part(1).midi.SetChannel(3);
    score.Part(2).midi.mute = true;
    // The table must show 0 for this part although 90 is stored, so muting outweighs the volume.
    score.Part(2).midi.SetVolume(90);
    score.Part(3).shown = false;
    VeltaMidiWrite writer;
    writer.Setup(CurPartitura());
    std::vector<std::tuple<int, int, int, int>> table;
    for (const PlayedPart& part : writer.GetPartTable())
        table.emplace_back(part.program, part.volume, part.channel, part.staves);
    EXPECT_THAT(table, ElementsAre(std::tuple(40, 127, 3, 1), std::tuple(0, 0, 0, 2)));

    // The conductor is asked for after WriteMidi, which itself needs the score given to Setup.
    writer.WriteMidi();
    EXPECT_EQ(writer.GetConductor(), &score.Part(1));
}

// Follows the choice of conductor through three cases: the first part that is heard, the first
// that is shown when none is heard, and an error when none is shown.
TEST(MidiExport, AScoreOfMutedPartsKeepsItsTimeInTheConductorsTrackAlone)
{
    TestScore score;
    score.AddPart();
    score.Write("C4/4 | D4/1");
    score.Write("E4/1 | F4/1", {.place = 2});
    score.Part(1).midi.SetCode(1);
    score.Part(2).midi.SetCode(1);
    score.Part(1).midi.mute = true;
    VeltaMidiWrite writer;
    writer.Setup(CurPartitura());
    writer.WriteMidi();
    // 5 tracks are the conductor and the four voices of the second part, since the muted first
    // part adds none.
    EXPECT_EQ(std::tuple(writer.GetSong().tracks.size(), writer.GetConductor()), std::tuple(5U, &score.Part(2)))
        << "the first part that is heard conducts";

    score.Part(2).midi.mute = true;
    VeltaMidiWrite silent;
    silent.Setup(CurPartitura());
    silent.WriteMidi();
    ASSERT_EQ(silent.GetSong().tracks.size(), 1U);
    // The quarter of the upbeat gives 480 and the full measure 1920, so the last event of the
    // conductor's track stands at 2400 although no note was written.
    EXPECT_EQ(silent.GetSong().tracks[0].back().time, 480 + 1920) << "the upbeat and the measure after it";
    EXPECT_EQ(silent.GetConductor(), &score.Part(1));
    EXPECT_EQ(Exported().tracks.size(), 1U);
    // Silence is no reason to refuse playback: a sequencer is still made, and the message about
    // having no events does not appear.
    EXPECT_NE(MakeSequencer(CurPartitura(), PlaybackListener()), nullptr);
    EXPECT_THAT(score.prompts.messages, testing::Not(testing::Contains("No events to play !")));

    score.Part(1).shown = score.Part(2).shown = false;
    VeltaMidiWrite none;
    none.Setup(CurPartitura());
    EXPECT_THROW(none.WriteMidi(), MidiError) << "no part is shown";
}

// Offsets count staff steps from the treble clef. The bottom line is E4 there and G2 in the bass
// clef, which is 12 steps lower, hence -12. A clef with an octave sign gives the same offset as
// the plain one, and the percussion clef reads as a treble clef.
TEST(MidiExport, ReadsTheClefsStepsButNotTheirOctaveSigns)
{
    for (const auto& [clef, offset] : {std::pair{Kind::CViolino8, 0},
                                       {Kind::CBasso, -12},
                                       {Kind::CBasso8, -12},
                                       {Kind::CBaritono, -10},
                                       {Kind::CTenore, -8},
                                       {Kind::CContralto, -6},
                                       {Kind::CMezzoSoprano, -4},
                                       {Kind::CSoprano, -2},
                                       {Kind::CPercusBox, 0}})
        EXPECT_EQ(ClefStepOffset(clef), offset) << static_cast<int>(clef);
}

// Kinds 1 to 7 are sharps and 8 to 14 flats, and the minor keys follow from 15 in the same order,
// so 17 alters F and C as 2 does. Letters that the key does not name keep what they had, and a
// kind outside the range changes nothing.
TEST(MidiExport, KeySignaturesAlterTheirLettersInTheOrderOfFifths)
{
    using Letters = std::array<int, kLetters>;  // C D E F G A B
    const Letters clear{};
    // A double sharp on C and a double flat on B, set beforehand to show which letters a key
    // leaves alone. Kind 1 over these gives {2, 0, 0, 1, 0, 0, -2}.
    const Letters accidentals{2, 0, 0, 0, 0, 0, -2};
    struct Case {
        int kind;
        Letters before;
        Letters after;
    };
    for (const Case& test : {Case{0, accidentals, accidentals},
                             {1, clear, {0, 0, 0, 1, 0, 0, 0}},
                             {3, clear, {1, 0, 0, 1, 1, 0, 0}},
                             {7, clear, {1, 1, 1, 1, 1, 1, 1}},
                             {8, clear, {0, 0, 0, 0, 0, 0, -1}},
                             {10, clear, {0, 0, -1, 0, 0, -1, -1}},
                             {14, clear, {-1, -1, -1, -1, -1, -1, -1}},
                             {17, clear, {1, 0, 0, 1, 0, 0, 0}},
                             {1, accidentals, {2, 0, 0, 1, 0, 0, -2}},
                             {30, accidentals, accidentals},
                             {-1, accidentals, accidentals}}) {
        VeltaMidiWrite writer;
        // GetAlterations answers with a reference, so the state can be set before the key is
        // applied to it.
        writer.GetAlterations() = test.before;
        writer.SetKeyAlterations(test.kind);
        EXPECT_EQ(writer.GetAlterations(), test.after) << "kind " << test.kind;
    }
}

// The export keeps the channel that was set for a part, even when two parts share one.
TEST(MidiExport, WritesEveryShownPartOnItsOwnChannel)
{
    TestScore score;
    std::vector<int> shown;
    for (int place = 1; place <= 18; ++place) {
        if (place > 1)
            score.AddPart();
        // With 16 channels, the parts at places 17 and 18 wrap round to channels 0 and 1.
        score.Part(place).midi.SetChannel((place - 1) % kMidiChannels);
        score.Write("C4/4", {.place = place});
        if (place != 3)
            shown.push_back(place);
    }
    score.Part(3).shown = false;
    const Midi_song song = Exported();
    // 17 of the 18 parts are shown, each with one staff, so there are 1 + 17 * 4 = 69 tracks.
    ASSERT_EQ(song.tracks.size(), 1 + 17 * 4U);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int place = shown[i];
        // Tracks are numbered by shown parts and not by places. After the hidden third part, place
        // 4 has index 2 and starts at track 1 + 4 * 2 = 9, still on channel 3.
        const Midi_track& voice = song.tracks[1 + 4 * i];
        const auto noteOn = std::ranges::find(voice, MidiType::NoteOn, &Midi_struct::Type);
        ASSERT_NE(noteOn, voice.end()) << place;
        EXPECT_EQ(noteOn->Channel(), (place - 1) % kMidiChannels) << place;
    }
}

// Only the last part has a note, so finding it in track 133 proves that the 33 silent parts before
// it kept their tracks and that the writing went on to the end.
TEST(MidiExport, WritesEveryPartOfAScoreOfMoreThanThirtyThreeParts)
{
    TestScore score;
    for (int place = 2; place <= 34; ++place)
        score.AddPart();
    score.Write("C4/4", {.place = 34});
    const Midi_song song = Exported();
    ASSERT_EQ(song.tracks.size(), 1 + 34 * 4U);
    EXPECT_EQ(NotesOf(song.tracks[1 + 33 * 4]), (Notes{{0, 480, 60}}));
}

// An accidental holds for its letter in the other octaves too, until the bar line. The sharp on F4
// makes F5 78, and the natural on B4 keeps the next B4 at 71. In the second measure F4 is 65 again
// and B4 falls back to the key's flat, 70.
TEST(MidiExport, ReadsPitchesAsAPlayerDoes)
{
    TestScore score(2);
    // The second measure is full after F4 and the dotted half note (480 + 1440 = 1920), so the
    // closing C4 finds no room and is absent from the expected notes.
    score.Write("F#4/4 F5 Bn4 B4 | F4 B4/2. C4/4");
    // Layers 0 to 3 belong to the first staff and 4 to 7 to the second, so this note comes out in
    // track 5.
    score.Write("G2/1", {.layer = 4, .staff = 1});
    for (const MeasurePosition position : {1, 2})
        score.Measure(position).GetIntestazione(0).SetTipoArmatura(23);  // D minor
    const Midi_song song = Exported();
    EXPECT_EQ(
        NotesOf(song.tracks[1]),
        (Notes{{0, 480, 66}, {480, 960, 78}, {960, 1440, 71}, {1440, 1920, 71}, {1920, 2400, 65}, {2400, 3840, 70}}));
    EXPECT_EQ(NotesOf(song.tracks[5]), (Notes{{0, 1920, 43}}));
}

// The same letter throughout shows how long an accidental lasts. The double sharp carries to the
// second note (62, 62), and the double flat to the sixth (58, 58). A quarter tone plays as 60 and
// also ends the accidental before it, as in the seventh and eighth notes.
TEST(MidiExport, DoubleAccidentalsMoveByTwoAndQuarterTonesPlayTheNaturalNote)
{
    TestScore score;
    score.Write("C4/8 C4 C4 C4 C4 C4 C4 C4 | C4/1");
    for (const auto& [index, accidental] :
         {std::pair{0, Cmd::DoubleSharp}, {2, Cmd::Sharp1Q}, {3, Cmd::Flat}, {4, Cmd::DoubleFlat}, {6, Cmd::Sharp3Q}})
        ASSERT_TRUE(score.Apply(accidental, score.Figure(1, index))) << index;
    std::vector<int> keys;
    for (const PlayedNote& note : NotesOf(Exported().tracks[1]))
        keys.push_back(note.key);
    EXPECT_THAT(keys, ElementsAre(62, 62, 60, 59, 58, 58, 60, 60, 60));
}

// Here each letter has its own accidental, so nothing carries over. The double sharp lifts C4 from
// 60 to 62, the double flat lowers D4 from 62 to 60, and the sharp makes C5 73, while the five
// between keep their natural keys.
TEST(MidiExport, OnlyWholeAndDoubleAccidentalsMoveThePitchAndTheQuarterTonesPlayAsNaturals)
{
    TestScore score;
    score.Write("C4/8 D4 E4 F4 G4 A4 B4 C5");
    const Cmd accidentals[] = {Cmd::DoubleSharp, Cmd::DoubleFlat, Cmd::Sharp1Q, Cmd::Flat3Q,
                               Cmd::NaturalUp,   Cmd::Sharp3Q,    Cmd::Flat1Q,  Cmd::Sharp};
    for (int figure = 0; figure < 8; ++figure)
        ASSERT_TRUE(score.Apply(accidentals[figure], score.Figure(1, figure))) << figure;
    std::vector<int> keys;
    for (const auto& note : NotesOf(Exported().tracks[1]))
        keys.push_back(note.key);
    EXPECT_THAT(keys, ElementsAre(62, 60, 64, 65, 67, 69, 71, 73));
}

// Tied figures come out as one note from the start of the first to the end of the last: the
// quarter and the beamed eighth on C4 give 0 to 720.
TEST(MidiExport, HoldsTiedNotesIntoBeamsChordsAndTheNextMeasure)
{
    TestScore score;
    score.Write("C4/4 C4/8 D4 E4/4 F#4 | F4+A4/2 A4/4 r");
    score.Measure(1).DissolveGroups();
    // The figures keep their index inside a beam, so Figure(1, 4) below is still the F sharp after
    // this beam is made.
    ASSERT_TRUE(score.Measure(1).GetLayer(0).Note2GruppoNote(score.Figure(1, 1), score.Figure(1, 2)));
    Tie(score.Figure(1, 0), score.Figure(1, 1));
    // Goes over the bar line into a chord, where the F has no sign of its own. The tied note keeps
    // sounding as 66 until 2880 and is not struck again as 65.
    Tie(score.Figure(1, 4), score.Figure(2, 0));
    // The chord is tied on only through its A4, so 69 lasts to 3360 while 66 ends with the chord.
    Tie(score.Figure(2, 0), score.Figure(2, 1));
    EXPECT_EQ(NotesOf(Exported().tracks[1]),
              (Notes{{0, 720, 60}, {720, 960, 62}, {960, 1440, 64}, {1440, 2880, 66}, {1920, 3360, 69}}));
}

// A measure lasts as long as its longest part. The upbeat is a quarter in one part and a half note
// in the other, so both go on at 960.
TEST(MidiExport, KeepsThePartsTogetherAfterAnUpbeatAndChangesTempoOnTime)
{
    TestScore score;
    score.AddPart();
    score.Write("C4/4 | D4/1 | E4");
    score.Write("G4/2 | A4/1", {.place = 2});
    SetTempo(score.Measure(1), Metronomo(Kind::NSemiminima, false, 120));
    SetTempo(score.Measure(3), Metronomo(Kind::NSemiminima, false, 60));

    const Midi_song song = Exported();
    EXPECT_EQ(NotesOf(song.tracks[1])[1].start, 960);
    EXPECT_EQ(NotesOf(song.tracks[5])[1].start, 960);
    std::vector<std::pair<Ticks, MidiTempo>> tempi;
    for (const Midi_struct& event : song.tracks[0]) {
        if (event.GetTempo())
            tempi.emplace_back(event.time, *event.GetTempo());
    }
    // The third measure starts at 960 + 1920 = 2880. A tempo is given in microseconds a quarter
    // note: 60,000,000 / 120 = 500,000.
    EXPECT_THAT(tempi, ElementsAre(std::pair(0, 500'000), std::pair(2880, 1'000'000)));
}

// Gathers the cases in which the export must convert or leave out what is written: a beat other
// than the quarter note, a negative number of sharps, a repeated key, and notes that do not fit.
TEST(MidiExport, WritesTheBeatOfAHalfNoteMarkAFlatKeyAndDropsANoteThatOverrunsItsMeasure)
{
    TestScore score;
    score.Write("C4/2. D4/2 E4/4 | F4/4");
    SetTempo(score.Measure(1), Metronomo(Kind::NMinima, false, 60));
    score.Measure(1).GetIntestazione(0).SetTipoArmatura(10);  // three flats
    score.Measure(2).GetIntestazione(0).SetTipoArmatura(10);
    // The step no longer gives the F that was written. It is read as the bottom line, E4, which
    // the three flats lower from 64 to 63.
    score.Figure(2, 0).SetStaffStep(1000);

    const Midi_song song = Exported();
    const auto first = [](const Midi_track& track, Meta type) {
        return *std::ranges::find_if(track, [type](const Midi_struct& event) { return event.Is(type); });
    };
    const Midi_struct beat = first(song.tracks[0], Meta::TimeSignature);
    // Byte 0 is the type of the meta event and byte 1 its length, so the contents begin at byte 2:
    // the beats of the measure there, then the clocks a beat in byte 4.
    EXPECT_EQ(std::tuple(beat.Byte(2), beat.Byte(4), beat.Byte(5)), std::tuple(4, 48, 8)) << "48 clocks a half note";
    // 60 half notes a minute are 120 quarter notes, and MIDI counts a tempo by the quarter.
    EXPECT_EQ(first(song.tracks[0], Meta::Tempo).GetTempo(), 500'000);
    // Flats are stored as a negative number in one byte, so -3 reads as 253 without the cast.
    EXPECT_EQ(static_cast<std::int8_t>(first(song.tracks[1], Meta::KeySignature).Byte(2)), -3);
    // Both measures have the same key, and it is written only where it changes.
    EXPECT_EQ(
        std::ranges::count_if(song.tracks[1], [](const Midi_struct& event) { return event.Is(Meta::KeySignature); }),
        1);
    // The half note and the quarter after it find no room; a step beyond 999 is read as the bottom line.
    EXPECT_EQ(NotesOf(song.tracks[1]), (Notes{{0, 1440, 60}, {1920, 2400, 63}}));
}

// A code from 15 on is a minor key with the signature of the code 15 lower: 23 stands for 8, one
// flat, and is written as -1 with the minor flag 1. The fifth measure repeats code 10 and adds no
// event, so five measures give four keys.
TEST(MidiExport, KeySignaturesTellMajorKeysFromMinorOnes)
{
    TestScore score;
    score.Write("C4/1 | C4/1 | C4/1 | C4/1 | C4/1");
    int position = 1;
    for (const int key : {0, 15, 23, 10, 10})
        score.Measure(position++).GetIntestazione(0).SetTipoArmatura(key);
    std::vector<std::pair<int, int>> keys;
    const Midi_song song = Exported();
    for (const Midi_struct& event : song.tracks[1]) {
        if (event.Is(Meta::KeySignature))
            keys.emplace_back(static_cast<std::int8_t>(event.Byte(2)), event.Byte(3));
    }
    EXPECT_THAT(keys, ElementsAre(std::pair(0, 0), std::pair(0, 1), std::pair(-1, 1), std::pair(-3, 0)));
}

TEST(MidiExport, AMetronomeMarkWithoutItsNoteOrItsNumberLeavesWhatItCannotGive)
{
    TestScore score;
    score.Write("C4/4 | D4/4 | E4/4 | F4/4");
    // Puts a tempo mark with words on a measure. Its metronome stays without note and number
    // unless a pair is given, and a number of 0 stands for a missing one.
    const auto mark = [&score](MeasurePosition position, std::optional<std::pair<Kind, int>> metronome) {
        auto movimento = std::make_unique<Movimento>("mark");
        movimento->SetMetronomo();
        if (metronome)
            movimento->SetMovimento("mark", metronome->first, false, metronome->second);
        score.Measure(position).SetSign(MeasureSlot::TempoMark, std::move(movimento));
    };
    mark(1, std::nullopt);                     // no note: neither beat nor tempo
    mark(2, std::pair{Kind::NMinima, 0});      // a note without its number: the beat alone
    mark(3, std::pair{Kind::NMinima, 60});     // both
    mark(4, std::pair{Kind::NSemiminima, 0});  // the beat alone, at the tempo in force
    std::vector<std::tuple<Ticks, int, MidiTempo>> beats;
    const Midi_song song = Exported();
    // Takes each time signature as a new entry and lets the tempo after it fill in the last field.
    // This relies on the time signature coming before the tempo at the same time. A beat without a
    // tempo would show as 0.
    for (const Midi_struct& event : song.tracks[0]) {
        if (event.Is(Meta::TimeSignature))
            beats.emplace_back(event.time, event.Byte(4), 0);
        else if (event.GetTempo())
            std::get<2>(beats.back()) = *event.GetTempo();
    }
    // The first measure counts as an upbeat of one quarter. The later ones take their full 1920
    // though they hold only a quarter note, which puts the marks at 480, 2400 and 4320.
    EXPECT_THAT(beats, ElementsAre(std::tuple(0, 24, 1'500'000), std::tuple(480, 48, 1'500'000),
                                   std::tuple(2400, 48, 500'000), std::tuple(4320, 24, 500'000)));
}

// Values outside the range are brought to the nearest one that MIDI can send: program -1 becomes 0
// and channel 16 becomes 15. The part itself may hold such values, so the limit belongs to the
// export.
TEST(MidiExport, KeepsWhatItSendsWithinMidi)
{
    TestScore score;
    score.Write("C4/4");
    score.Part().midi.SetCode(-1);
    score.Part().midi.SetChannel(16);
    SetTempo(score.Measure(1), Metronomo(Kind::NSemiminima, false, 0));
    const Midi_song song = Exported();
    const auto program = std::ranges::find(song.tracks[1], MidiType::ProgramChange, &Midi_struct::Type);
    ASSERT_NE(program, song.tracks[1].end());
    EXPECT_EQ(std::tuple(program->Channel(), program->Byte(0)), std::tuple(15, 0));
    const auto tempo =
        std::ranges::find_if(song.tracks[0], [](const Midi_struct& event) { return event.Is(Meta::Tempo); });
    EXPECT_EQ(tempo->GetTempo(), 1'500'000) << "a mark without a number is no metronome mark";
}

TEST(MidiExport, WritesTheSameMusicInBothFormats)
{
    // A file of one track is made of the whole song; one of many is written a track at a time.
    TestScore score(2);
    score.AddPart();
    score.Write("C4+E4/4 D4/8 E4 F4/2 | G4/1");
    score.Write("C3/2 G2 | C3/1", {.layer = 4, .staff = 1});
    score.Write("E5/2. r/4 | D5/1", {.place = 2});
    const Midi_decoder multitrack(EncodeScore(CurPartitura(), SmfFormat::MultiTrack).GetBytes());
    // 1 conductor, 8 voices for the part with two staves and 4 for the other. The track count
    // guards the comparison below against two files that are equal but lack a part.
    EXPECT_EQ(multitrack.GetNumTracks(), 13);
    EXPECT_EQ(Midi_file::Convert(SmfFormat::SingleTrack, multitrack).GetBytes(),
              EncodeScore(CurPartitura(), SmfFormat::SingleTrack).GetBytes());
}

// Three eighths in a triplet take the time of two, so each lasts 480 / 3 = 160 ticks and the
// dotted half note starts at 480.
TEST(MidiExport, PlaysTripletsAndEachDynamicAtItsOwnLevel)
{
    TestScore score;
    Options().AutoBeaming = false;
    score.Write("C4/8 D4 E4 F4/2.");
    score.Part().GetSpanners().Add(std::make_unique<LegatQuadra>(3, true), score.Figure(1, 0), score.Figure(1, 2));
    score.Measure(1).GetLayer(0).SpreadTuplets();
    int index = 0;
    for (const std::string_view name : {"PPPPPP", "P", "F", "SFZ"}) {
        // TDinamico takes the place of a mark in the table of dynamics. Looking the place up by
        // name keeps the test from depending on the table's order.
        const auto mark = std::ranges::find(GetDynamics(), name, &DynamicInfo::name) - GetDynamics().begin();
        score.Figure(1, index++).Attach(std::make_unique<TDinamico>(mark));
    }

    const Midi_song song = Exported();
    EXPECT_EQ(NotesOf(song.tracks[1]), (Notes{{0, 160, 60}, {160, 320, 62}, {320, 480, 64}, {480, 1920, 65}}));
    std::vector<int> volumes;
    // A controller acts on the whole channel, so the tracks are merged to see the volumes in the
    // order in which a player would get them. The first voice opens at 127 and goes down to 12 at
    // once, and the other three voices then repeat 12.
    for (const Midi_struct& event : song.MergeTracks()) {
        if (event.Is(Controller::Volume))
            volumes.push_back(event.Byte(1));
    }
    // The three silent voices open after the first, and must leave its mark in force.
    EXPECT_THAT(volumes, ElementsAre(127, 12, 12, 12, 12, 50, 88, 127));
}

// Runs one export that is cancelled in the mixer, one that fails on the disk and one that
// succeeds. Only the last may report completion, and the failed one must leave no file behind.
TEST(MidiExport, AsksForInstrumentsAndReportsOnlyWhatWasWritten)
{
    std::optional<int> program;
    ScriptedMixer mixer;
    // `program` is captured by reference: empty, it makes the mixer cancel, and with a number the
    // mixer picks that program and confirms.
    mixer.change = [&program](Orchestration& shown) {
        shown.rows[0].program = program;
        return program.has_value();
    };
    const Provide<OrchestrationEditor> installed(mixer);
    TestScore score;
    const TemporaryFolder folder;
    score.prompts.paths.assign(3, folder / "song.mid");

    EXPECT_FALSE(ExportMidi(CurPartitura()));
    program = 80;
    {
        const FailingDisk full;
        EXPECT_FALSE(ExportMidi(CurPartitura()));
    }
    EXPECT_EQ(score.prompts.captions.back(), "ERROR");
    EXPECT_FALSE(FileExists(folder / "song.mid"));
    EXPECT_EQ(score.Part().midi.GetName(), "Lead 1 (square) ") << "the text before the bracket of its number";

    // The mixer would now cancel if it were opened. The export goes through because program 80 was
    // stored by the failed attempt, so no instrument is missing any more.
    program.reset();
    // Answers the question about the format with its first choice, which gives the file of one
    // track checked below.
    score.prompts.choices = {0};
    EXPECT_TRUE(ExportMidi(CurPartitura()));
    EXPECT_EQ(score.prompts.messages.back(), "Export completed !");
    EXPECT_EQ(Midi_buffer(*ReadFile(folder / "song.mid")).GetFormat(), SmfFormat::SingleTrack);
}

// The plain editor lets a part without an instrument pass, so what decides here is the file
// prompt: no path ends the export, and a path lets it finish.
TEST(MidiExport, AsksWhereAndInWhichFormatAndTakesACancelledAnswerForSmf1)
{
    OrchestrationEditor mixer;
    const Provide<OrchestrationEditor> installed(mixer);
    TestScore score;
    const TemporaryFolder folder;
    EXPECT_FALSE(ExportMidi(CurPartitura())) << "no file chosen";
    score.prompts.paths = {folder / "song.mid"};
    EXPECT_TRUE(ExportMidi(CurPartitura()));
    // Both exports ask for a file, the one that was given no answer included.
    ASSERT_EQ(score.prompts.requests.size(), 2U);
    EXPECT_EQ(score.prompts.requests[0].title, "Save MIDI");
    EXPECT_EQ(score.prompts.requests[0].wildcard, "Midi files (*.mid)|*.mid");
    EXPECT_THAT(score.prompts.messages, testing::Contains("Please choose destination format"));
    EXPECT_THAT(score.prompts.captions, testing::Contains("Midi Format"));
    // No choice was prepared for the format, which counts as a cancelled question and falls back
    // to a file of many tracks.
    EXPECT_EQ(Midi_buffer(*ReadFile(folder / "song.mid")).GetFormat(), SmfFormat::MultiTrack);
}

// A cancelled mixer must leave the writer without tracks. Once the part has an instrument the
// mixer is not opened again, so the count stays at 1 through the second conversion.
TEST(MidiOrchestration, ConvertsOnlyWhenNoInstrumentIsMissingOrTheMixerIsConfirmed)
{
    ScriptedMixer mixer;
    const Provide<OrchestrationEditor> installed(mixer);
    TestScore score;
    score.Write("C4/4");
    mixer.change = [](Orchestration&) { return false; };
    VeltaMidiWrite cancelled;
    EXPECT_FALSE(CheckMidiOrchestration(CurPartitura(), cancelled));
    EXPECT_EQ(std::tuple(mixer.opened, cancelled.GetSong().tracks.size()), std::tuple(1, 0U));

    score.Part().midi.SetCode(40);
    VeltaMidiWrite writer;
    EXPECT_TRUE(CheckMidiOrchestration(CurPartitura(), writer));
    EXPECT_EQ(std::tuple(mixer.opened, writer.GetSong().tracks.size(), writer.GetSong().division),
              std::tuple(1, 5U, 480));
}

// This writer hands its results to a sequencer, which keeps the first tempo as the one to start
// from. Later tempi stay in the conductor's track for the player to meet in time.
TEST(Playback, TheConversionGivesThePlayerItsDivisionAndItsFirstTempo)
{
    TestScore score;
    score.Write("C4/4 D4 E4 F4 | G4/1");
    // Code 1 and not 0, because 0 counts as no instrument and would bring up the mixer.
    score.Part().midi.SetCode(1);
    SetTempo(score.Measure(1), Metronomo(Kind::NMinima, false, 60));
    SetTempo(score.Measure(2), Metronomo(Kind::NSemiminima, false, 60));
    Midi_sequencer sequencer{PlaybackListener()};
    VeltaSequencerWrite writer(sequencer);
    ASSERT_TRUE(CheckMidiOrchestration(CurPartitura(), writer));
    EXPECT_EQ(sequencer.GetTempo(), 500'000) << "the first tempo, not the later one";
    std::vector<MidiTempo> tempos;
    for (const Midi_struct& event : writer.GetSong().tracks.front()) {
        if (const auto tempo = event.GetTempo())
            tempos.push_back(*tempo);
    }
    EXPECT_THAT(tempos, ElementsAre(500'000, 1'000'000)) << "every tempo is still written";
}

// A confirmed mixer is not yet a change: the package is told only when a value differs from what
// the part had.
TEST(MidiOrchestration, ChangesThePackageOnlyWhenSomethingWasChanged)
{
    int volume = 0;
    ScriptedMixer mixer;
    mixer.change = [&volume](Orchestration& shown) {
        shown.rows[0].volume += volume;
        return true;
    };
    struct : ScorePackage {
        void NotifyModified() override { ++changes; }
        int changes = 0;
    } package;
    TestScore score;
    const Provide<OrchestrationEditor> installed(mixer);
    const Provide<ScorePackage> provided(package);
    score.Part().midi.SetCode(1);
    // Each pair is the step in volume and the total of notices after it. The volume carries over
    // from turn to turn: 127, then 120 with one notice, then 120 again with no further one.
    for (const auto& [change, changes] : {std::pair{0, 0}, {-7, 1}, {0, 1}}) {
        volume = change;
        EXPECT_TRUE(EditOrchestration(CurPartitura()));
        EXPECT_EQ(package.changes, changes) << change;
    }
    EXPECT_EQ(score.Part().midi.GetVolume(), 120);
}

// Confirming the mixer does not by itself supply an instrument. After code -1 or code 0 the part
// still counts as unset, so the check before a conversion opens the mixer a second time.
TEST(MidiOrchestration, APartConfirmedWithoutAnInstrumentIsAskedForOneAgain)
{
    std::optional<int> picked;
    ScriptedMixer mixer;
    mixer.change = [&picked](Orchestration& shown) {
        shown.rows[0].program = picked;
        return true;
    };
    const Provide<OrchestrationEditor> installed(mixer);
    TestScore score;
    const MidiInfo& midi = score.Part().midi;
    // "(None)", and the first program of General MIDI, which counts as none chosen.
    for (const auto& [program, name] : {std::pair{std::optional<int>(), ""}, {0, "Acoustic Grand Piano "}}) {
        picked = program;
        mixer.opened = 0;
        // Starts from a real instrument each time, so the code and the name checked below must
        // have been overwritten by the edit.
        score.Part().midi.SetCode(40);
        score.Part().midi.SetName("Violin ");
        EXPECT_TRUE(EditOrchestration(CurPartitura()));
        EXPECT_EQ(std::tuple(midi.GetCode(), midi.GetName(), midi.IsCodeSet()),
                  std::tuple(program.value_or(-1), name, false));
        VeltaMidiWrite writer;
        EXPECT_TRUE(CheckMidiOrchestration(CurPartitura(), writer));
        EXPECT_EQ(mixer.opened, 2);
    }

    MidiInfo chosen;
    chosen.SetCode(12);
    chosen.mute = true;
    chosen.trackIndex = 3;
    // Replaces the settings in place: `midi`, the reference taken at the start of the test, shows
    // the new values.
    score.Part().SetMidiInfo(chosen);
    EXPECT_EQ(std::tuple(midi.GetCode(), midi.IsCodeSet(), midi.mute, midi.trackIndex), std::tuple(12, true, true, 3));
}

// A setting keeps the number it was given even when that number chooses nothing. Codes from 1 to
// 128 count as chosen, and channels from 0 to 16.
TEST(MidiSettings, MarkOnlyTheValuesThatChooseSomething)
{
    const MidiInfo fresh;
    EXPECT_EQ(std::tuple(fresh.GetName(), fresh.GetCode(), fresh.GetVolume(), fresh.GetChannel(), fresh.mute,
                         fresh.GetSolo(), fresh.IsCodeSet(), fresh.IsChannelSet(), fresh.IsVolumeSet()),
              std::tuple("", 0, 127, 0, false, false, false, false, false));
    struct Case {
        int value;
        bool codeSet, channelSet;
    };
    for (const auto& [value, codeSet, channelSet] : {Case{-1, false, false},
                                                     {0, false, true},
                                                     {1, true, true},
                                                     {16, true, true},
                                                     {17, true, false},
                                                     {128, true, false},
                                                     {129, false, false}}) {
        MidiInfo midi;
        midi.SetCode(value);
        midi.SetChannel(value);
        EXPECT_EQ(std::tuple(midi.GetCode(), midi.GetChannel(), midi.IsCodeSet(), midi.IsChannelSet()),
                  std::tuple(value, value, codeSet, channelSet))
            << value;
    }
    MidiInfo midi;
    midi.SetName("Oboe ");
    midi.SetSolo(true);
    EXPECT_EQ(std::tuple(midi.GetName(), midi.GetSolo()), std::tuple("Oboe ", true));
    // The volume of a fresh part is 127 and does not count as set, whereas an explicit 0 does, so
    // silence can be told from no choice.
    EXPECT_FALSE(midi.IsVolumeSet());
    midi.SetVolume(0);
    EXPECT_TRUE(midi.IsVolumeSet());
    EXPECT_EQ(midi.GetVolume(), 0);
}

// Notes on the grid must survive import and export unchanged, also across bar lines, where the
// import writes them as tied figures and the export joins them again. The three rounds vary the
// meter, the key and the file format.
TEST(MidiImport, AQuantisedFileComesBackNoteForNote)
{
    TestScore score;
    // The seed is fixed and the sequence of std::mt19937 is laid down by the standard, so a
    // failing round can be repeated exactly.
    std::mt19937 random(1);
    for (const auto& [beats, sharps, format] :
         {std::tuple{4, 0, SmfFormat::MultiTrack}, {3, -4, SmfFormat::SingleTrack}, {6, 5, SmfFormat::MultiTrack}}) {
        Notes notes;
        for (Ticks time = 0; notes.size() < 300; time = notes.back().end) {
            // One note in four, on average, is preceded by a gap of 0 to 29 sixteenths. A note
            // starts no earlier than the one before it ends, so the melody has one voice.
            time += random() % 4 == 0 ? random() % 30 * 120 : 0;
            // Shifting 120 by 0, 1 or 2 makes a sixteenth, an eighth or a quarter. The % binds
            // before the shift. The keys run from 55 to 80.
            notes.push_back({time, time + (120 << random() % 3), static_cast<int>(55 + random() % 26)});
        }
        // The second number of the meter is a power of two, so 2 means quarter notes. The file
        // keeps the number of sharps in a byte, where -4 stands for four flats.
        const Midi_track conductor{Midi_struct::MetaEvent(0, Meta::TimeSignature, {beats, 2, 24, 8}),
                                   Midi_struct::MetaEvent(0, Meta::KeySignature, {sharps, 0})};
        const auto imported = Imported(FileOf({conductor, TrackOf(notes)}, format));
        EXPECT_EQ(NotesOf(Exported(imported.value()).tracks[1]), notes) << beats;
    }
}

// Chooses the third track of a file whose first only conducts. The part takes its name from the
// instrument name rather than the track name "B", with the double quote turned into a space, and
// its program, channel and volume from the events.
TEST(MidiImport, TakesOneTrackWithItsSettingsOrSaysWhyNot)
{
    TestScore score;
    const Midi_buffer file(FileOfHex({"00FF510307A120 00FF2F00", "00FF030141 00FF2F00",
                                      "00FF030142 00FF0403562231 00C328 00B30750 00933C40 83603C00 00FF2F00"}));
    const auto imported = Imported(file, 2);
    const Spartito& part = *imported.value().parts.GetFirst();
    EXPECT_EQ(imported->parts.GetCount(), 1);
    EXPECT_EQ(std::tuple(part.GetNome(), part.midi.GetCode(), part.midi.GetChannel(), part.midi.GetVolume()),
              std::tuple("V 1", 40, 3, 80));
    const Movimento& tempo = *part.GetMeasures().At(1)->GetMovimento();
    // 07A120 is 500,000 microseconds a quarter note, and 60,000,000 / 500,000 = 120.
    EXPECT_EQ(tempo.GetMetronomo()->GetNumero(), 120);
    EXPECT_EQ(tempo.GetMetronomo()->GetBeat(), Kind::NSemiminima) << "a quarter note to the beat";
    EXPECT_FALSE(tempo.GetMetronomo()->IsDotted());
    EXPECT_EQ(tempo.GetText(), "") << "no words";
    EXPECT_EQ(part.GetMeasures().At(1)->GetChiave(0).GetKind(), Kind::CViolino) << "under a treble clef";
    EXPECT_EQ(part.GetMeasures().At(1)->GetBarra().GetKind(), Kind::BFinale);

    // Tracks count from the one after the conductor, so this file has no third. That alone brings
    // up no message: the only one expected below comes from the file that is cut short.
    EXPECT_FALSE(Imported(file, 3));
    const std::string single = FromHex("4D546864 00000006 0000 0001 01E0 4D54726B 0000000B 00903C40 83603C00 00FF2F00");
    // Dropping the last two bytes leaves the closing event without its type and length, so the
    // reader runs out of data.
    EXPECT_FALSE(Imported(Midi_buffer(single.substr(0, single.size() - 2))));
    EXPECT_THAT(score.prompts.messages, ElementsAre("Reached the end of the buffer! "));
    EXPECT_THAT(score.prompts.captions, ElementsAre("ERROR"));
}

// Each of these events gives its own length, which is what lets the reader step over it. If one
// were passed over wrongly, the note behind it would be lost or misplaced, which the kinds of the
// figures would show.
TEST(MidiImport, PassesOverAnSmpteOffsetSequencerDataAndMetaEventsThatItDoesNotKnow)
{
    TestScore score;
    const auto imported = Imported(Midi_buffer(FileOfHex(
        {"00FF2F00", "00FF54056000000000 00FF7F03000102 00FF210100 00FF00020001 00903C40 83603C00 00FF2F00"})));
    ASSERT_EQ(imported.value().parts.GetCount(), 1);
    const Layer& layer = imported->parts.GetFirst()->GetMeasures().At(1)->GetLayer(0);
    std::vector<Kind> kinds;
    std::ranges::transform(layer.GetFigures(), std::back_inserter(kinds), &Figura::GetKind);
    // The quarter note is followed by rests for the remaining three quarters, written as a half
    // rest and a quarter rest.
    EXPECT_THAT(kinds, ElementsAre(Kind::NSemiminima, Kind::PMinima, Kind::PSemiminima));
}

// The name of the first track, "Co", appears nowhere, since that track has no notes and becomes no
// part.
TEST(MidiImport, MakesAPartOfEachTrackAfterTheFirstNamedAfterItsInstrumentOrElseItself)
{
    TestScore score;
    // Track names "Fl" and "T", the second track's instrument "Ob"; the third track's name has a double quote.
    const Midi_buffer file(
        FileOfHex({"00FF0302436F 00FF2F00", "00FF0302466C 00903C40 83603C00 00FF2F00",
                   "00FF030154 00FF04024F62 00903E40 83603E00 00FF2F00", "00FF0303412242 00904040 83604000 00FF2F00"}));
    const auto imported = Imported(file);
    std::vector<std::string> names;
    for (const Spartito& part : imported.value().parts)
        names.push_back(part.GetNome());
    EXPECT_THAT(names, ElementsAre("Fl", "Ob", "A B"));
    EXPECT_EQ(imported->marker, 1) << "a symbolic score, as the score text's \"BP\" marks one";
}

// The first track takes two roles here. Its tempo and its 3/4 must reach the other part as well,
// and its own note makes it a part.
TEST(MidiImport, MakesAPartOfAFirstTrackThatPlaysAndLetsItConductAsWell)
{
    TestScore score;
    // As many programs write a file: its first track names itself, sets a tempo and 3/4, and plays.
    Midi_track first = TrackOf({{0, 1440, 67}});
    first.insert(first.begin(), {Midi_struct::MetaEvent(0, Meta::TrackName, {'P', 'n'}), TempoEvent(0, 600'000),
                                 Midi_struct::MetaEvent(0, Meta::TimeSignature, {3, 2, 24, 8})});
    const Midi_buffer file = Midi_file::Encode({{first, TrackOf({{0, 2880, 60}})}}, SmfFormat::MultiTrack);

    const auto imported = Imported(file);
    ASSERT_EQ(imported.value().parts.GetCount(), 2);
    for (const Spartito& part : imported->parts) {
        const Battuta& measure = *part.GetMeasures().At(1);
        // The first track fills one measure of 3 * 480 = 1440 ticks and the second fills two, so
        // the shorter part is lengthened to match.
        EXPECT_EQ(part.GetNumBattute(), 2) << part.GetNome();
        EXPECT_TRUE(measure.GetMeter().HasValuesOf(Meter{3, 4})) << part.GetNome();
        ASSERT_TRUE(measure.GetMovimento()) << part.GetNome();
        // 60,000,000 / 600,000 = 100 quarter notes a minute.
        EXPECT_EQ(measure.GetMovimento()->GetMetronomo()->GetNumero(), 100) << part.GetNome();
        const Figura& note = *measure.GetLayer(0)->GetFigures().GetFirst();
        EXPECT_EQ(std::pair(note.GetKind(), note.GetDots()), std::pair(Kind::NMinima, 1)) << part.GetNome();
    }
    EXPECT_EQ(imported->parts.GetFirst()->GetNome(), "Pn");

    // Chosen alone, the first track is track 1 and the second track 2.
    const auto firstAlone = Imported(file, 1);
    ASSERT_EQ(firstAlone.value().parts.GetCount(), 1);
    EXPECT_EQ(firstAlone->parts.GetFirst()->GetNome(), "Pn");
    const auto secondAlone = Imported(file, 2);
    ASSERT_EQ(secondAlone.value().parts.GetCount(), 1);
    EXPECT_EQ(secondAlone->parts.GetFirst()->GetNumBattute(), 2);
    EXPECT_FALSE(Imported(file, 3));
}

// A note that lies under a longer one, and one that is never released, cannot be placed. Both are
// counted in one message for the whole file. The part without losses is not listed, and a track
// without a name goes by its number.
TEST(MidiImport, TellsOnceHowManyNotesOfWhichPartsItCouldNotPlace)
{
    TestScore score;
    Midi_track covered = TrackOf({{0, 1920}, {480, 960, 64}});
    covered.insert(covered.begin(), Midi_struct::MetaEvent(0, Meta::TrackName, {'V', 'n'}));
    Midi_track unreleased = TrackOf({{0, 480}});
    unreleased.push_back(Midi_struct::Message(480, MidiType::NoteOn, 0, {62, 100}));
    const auto imported = Imported(FileOf({{}, covered, TrackOf({{0, 480}}), unreleased}));
    EXPECT_EQ(imported.value().parts.GetCount(), 3);
    EXPECT_THAT(score.prompts.messages, ElementsAre("Some notes could not be placed:\nVn: 1 of 2\nTrack 3: 1 of 2"));
}

// The names come up before the track is converted, so the last name shown is that of the track at
// fault. The third track is never reached, and the import as a whole gives nothing.
TEST(MidiImport, NamesEachTrackAsItIsRead)
{
    TestScore score;
    // Drops what setting up the score may have recorded, so that the lists hold the import's
    // entries alone.
    score.prompts.progress.clear();
    score.prompts.progressTotals.clear();
    score.prompts.progressSteps.clear();
    // The second track asks for more measures than a part can have: its name is up when that is found.
    EXPECT_FALSE(Imported(FileOf({{}, TrackOf({{0, 480}}), TrackOf({{0, 0xFFFFFFF}}), TrackOf({{0, 480}})})));
    EXPECT_THAT(score.prompts.progress, ElementsAre("Importing... ", "Track 1", "Track 2"));
    EXPECT_THAT(score.prompts.progressTotals, ElementsAre(3)) << "the tracks after the first";
    EXPECT_THAT(score.prompts.progressSteps, ElementsAre(1, 2));
}

// The kept part has two measures and the file three (4320 / 1440), so the part gets a third
// measure with a whole rest in the meter and key of the file. The measures that it had must stay
// untouched.
TEST(MidiImport, AddsItsPartsAfterThoseOfTheScoreAndLengthensTheShorterOnes)
{
    TestScore score;
    score.Write("C4/1 | D4/1");
    const Midi_struct threeFour = Midi_struct::MetaEvent(0, Meta::TimeSignature, {3, 2, 24, 8});
    const Midi_struct twoSharps = Midi_struct::MetaEvent(0, Meta::KeySignature, {2, 0});
    const Midi_buffer file(Midi_file::Encode({{{threeFour, twoSharps}, TrackOf({{0, 4320, 67}}), TrackOf({{0, 480}})}},
                                             SmfFormat::MultiTrack)
                               .GetBytes());
    const TemporaryFolder folder;
    file.SaveFile(folder / "song.mid");

    ASSERT_TRUE(ImportMidiInto(CurPartitura(), folder / "song.mid"));
    EXPECT_EQ(score.prompts.openProgress, 0) << "the progress box is closed";
    ASSERT_EQ(CurPartitura().parts.GetCount(), 3);
    const Spartito& kept = score.Part(1);
    ASSERT_EQ(kept.GetNumBattute(), 3);
    EXPECT_EQ(score.Figure(1, 0).GetKind(), Kind::NSemibreve);
    EXPECT_EQ(score.Figure(2, 0).GetKind(), Kind::NSemibreve);
    const Battuta& added = score.Measure(3);
    EXPECT_EQ(score.Figure(3, 0).GetKind(), Kind::PSemibreve);
    EXPECT_TRUE(added.GetMeter().HasValuesOf(Meter{3, 4}));
    EXPECT_EQ(added.GetArmatura(0), 2);
    // The final bar moves with the end of the part: the new last measure has it, and the second
    // measure gets a single bar.
    EXPECT_EQ(added.GetBarra().GetKind(), Kind::BFinale);
    EXPECT_EQ(score.Measure(2).GetBarra().GetKind(), Kind::BSingola);
    EXPECT_EQ(score.Part(3).GetNumBattute(), 3) << "the imported parts are as long as each other";

    // One track alone lengthens nothing; a file that cannot be read adds nothing.
    ASSERT_TRUE(ImportMidiInto(CurPartitura(), folder / "song.mid", 2));
    EXPECT_EQ(CurPartitura().parts.GetCount(), 4);
    EXPECT_EQ(score.Part(4).GetNumBattute(), 1);
    // 20 bytes hold the header chunk of 14 and break off inside the heading of the first track.
    Midi_buffer(file.GetBytes().substr(0, 20)).SaveFile(folder / "song.mid");
    EXPECT_FALSE(ImportMidiInto(CurPartitura(), folder / "song.mid"));
    EXPECT_EQ(CurPartitura().parts.GetCount(), 4);
}

// The measures added to a short part take their meter and key one by one from the imported
// measures at the same place, rather than all from the last or the first.
TEST(MidiImport, PadsAPartWithTheMeterAndKeyOfEachMeasureItStandsBeside)
{
    TestScore score;
    score.Write("C4/1");
    // 3/4 with two sharps, then 2/4 with one flat from the third measure.
    const Midi_track conductor{Midi_struct::MetaEvent(0, Meta::TimeSignature, {3, 2, 24, 8}),
                               Midi_struct::MetaEvent(0, Meta::KeySignature, {2, 0}),
                               Midi_struct::MetaEvent(2880, Meta::TimeSignature, {2, 2, 24, 8}),
                               Midi_struct::MetaEvent(2880, Meta::KeySignature, {0xFF, 0})};
    const Midi_buffer file(
        Midi_file::Encode({{conductor, TrackOf({{0, 3840, 67}})}}, SmfFormat::MultiTrack).GetBytes());
    const TemporaryFolder folder;
    file.SaveFile(folder / "song.mid");
    ASSERT_TRUE(ImportMidiInto(CurPartitura(), folder / "song.mid"));
    const Spartito& kept = score.Part(1);
    ASSERT_EQ(kept.GetNumBattute(), 3);
    EXPECT_TRUE(kept.GetMeasures().At(2)->GetMeter().HasValuesOf(Meter{3, 4}));
    EXPECT_EQ(kept.GetMeasures().At(2)->GetArmatura(0), 2);
    EXPECT_TRUE(kept.GetMeasures().At(3)->GetMeter().HasValuesOf(Meter{2, 4}));
    EXPECT_EQ(kept.GetMeasures().At(3)->GetArmatura(0), 8);
}

// Drives the importer step by step, as a caller does: the source, the header, the score, then the
// tracks. The first check of the header fills in format, count and division before any score is
// known.
TEST(MidiImport, ReadsTheHeaderFirstAndAnswersForEachTrackAsked)
{
    TestScore score;
    MidiImport import;
    import.SetKey("D major", true);
    import.SetSource(FileOfHex({"00FF2F00", "00903C40 83603C00 00FF2F00", "00903E40 83603E00 00FF2F00"}));
    ASSERT_TRUE(import.ReadHeader(true));
    EXPECT_EQ(std::tuple(import.GetFormat(), import.GetTrackCount(), import.GetDivision()), std::tuple(1, 3, 480));
    ASSERT_TRUE(import.ReadHeader(false));
    import.SetScore(CurPartitura());
    // Answers with the number of parts made. Track 3 is past the end of a file of three tracks,
    // and track 0 has no notes, so both give 0 and leave the score alone.
    EXPECT_EQ(import.ImportTrack(3), 0);
    EXPECT_EQ(import.ImportTrack(0), 0);
    EXPECT_EQ(CurPartitura().parts.GetCount(), 1);
    EXPECT_EQ(import.ImportTrack(2), 1);
    ASSERT_EQ(CurPartitura().parts.GetCount(), 2);
    EXPECT_EQ(score.Measure(1, 2).GetArmatura(0), 2) << "the forced key";

    // A file of one track is read as its converted image, whose tracks the caller counts; only so much of the image
    // as the size given is read.
    const std::string oneTrack =
        FromHex("4D546864 00000006 0000 0001 01E0 4D54726B 00000012 00903C40 00913E40 8360803C00 00913E00 00FF2F00");
    MidiImport single;
    single.SetSource(oneTrack);
    single.UseConverted(1);
    single.SetTrackCount(single.GetImage().GetNumTracks());
    ASSERT_TRUE(single.ReadHeader(true));
    // The format is still that of the source, 0, while the count is that of the converted image: a
    // conductor and one track for each of the two channels.
    EXPECT_EQ(std::tuple(single.GetFormat(), single.GetTrackCount()), std::tuple(0, 3));
    single.SetSize(single.GetImage().GetSize());
    ASSERT_TRUE(single.ReadHeader(false));
    single.SetScore(CurPartitura());
    single.ImportAll();
    EXPECT_EQ(CurPartitura().parts.GetCount(), 4) << "a part for each channel";
    EXPECT_EQ(score.Figure(1, 0, 0, 3).GetKind(), Kind::NSemiminima);

    MidiImport cut;
    cut.SetSource(oneTrack);
    cut.UseConverted(1);
    cut.SetTrackCount(cut.GetImage().GetNumTracks());
    // 30 bytes end early in the image, after the header chunk and a little of what follows. The
    // import still makes both parts, each from an empty track.
    cut.SetSize(30);
    ASSERT_TRUE(cut.ReadHeader(false));
    ScoreContent silent;
    cut.SetScore(silent);
    cut.ImportAll();
    ASSERT_EQ(silent.parts.GetCount(), 2);
    EXPECT_EQ(silent.parts.GetFirst()->GetMeasures().At(1)->GetLayer(0).GetFigures().GetFirst()->GetKind(),
              Kind::PSemibreve)
        << "its notes are past the size";

    const TemporaryFolder folder;
    // The constructor prints its complaint instead of throwing, so the output is caught around it
    // alone.
    testing::internal::CaptureStdout();
    const Import missing(folder / "missing.mid");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Can NOT Open:  " + (folder / "missing.mid").string() + " \n");
    EXPECT_EQ(missing.GetPath(), folder / "missing.mid");
}

// A key text with a name in it means that the file has a key of its own. The chosen key then takes
// the place of that one where it stands, in the second measure, and the first stays at 0. With the
// text for no key it holds from the first measure.
TEST(MidiImport, AChosenKeyHoldsFromTheStartOnlyWhenTheDialogFoundNoneInTheFile)
{
    const auto keys = [](const Spartito& part) {
        std::vector<int> codes;
        for (int number = 1; number <= part.GetNumBattute(); ++number)
            codes.push_back(part.GetMeasures().At(number)->GetArmatura(0));
        return codes;
    };
    // The file's only key, of one sharp, comes in the second measure; the key code of E major is 4.
    const Midi_buffer file(FileOfHex({"8F00FF59020100 00FF2F00", "00903C40 9E003C00 00FF2F00"}));
    const TemporaryFolder folder;
    file.SaveFile(folder / "song.mid");
    for (const auto& [keyText, expected] : {std::pair{"G major", std::vector{0, 4}}, {"MIDI key not coded", {4, 4}}}) {
        TestScore score;
        CurPartitura().midiKeyText = keyText;
        ASSERT_TRUE(ImportMidiInto(CurPartitura(), folder / "song.mid", 0, MidiKey{4}.Code()));
        EXPECT_EQ(keys(score.Part(2)), expected) << keyText;
    }
}

// Only the signature of the name counts: "F# minor" gives 3, the code of three sharps, and not the
// minor code 18. Flats start at 8, so the three of Eb major give 10.
TEST(MidiImport, TakesTheSharpsOfTheKeyNamedAndCMajorForANameThatNoKeyHas)
{
    for (const auto& [name, code] : {std::pair{"F# minor", 3}, {"Eb major", 10}, {"Cb major", 14}, {"H major", 0}}) {
        TestScore score;
        MidiImport import;
        import.SetKey(name, true);
        import.SetSource(FileOfHex({"00FF2F00", "00903C40 83603C00 00FF2F00"}));
        ASSERT_TRUE(import.ReadHeader(false));
        import.SetScore(CurPartitura());
        ASSERT_EQ(import.ImportTrack(1), 1);
        EXPECT_EQ(score.Measure(1, 2).GetArmatura(0), code) << name;
    }
    // A key once forced stays forced when another is chosen.
    TestScore score;
    MidiImport import;
    import.SetKey("A major", true);
    import.SetKey("E major", false);
    import.SetSource(FileOfHex({"00FF2F00", "00903C40 83603C00 00FF2F00"}));
    ASSERT_TRUE(import.ReadHeader(false));
    import.SetScore(CurPartitura());
    ASSERT_EQ(import.ImportTrack(1), 1);
    EXPECT_EQ(score.Measure(1, 2).GetArmatura(0), 4);
}

// Value classes run from 0, a 128th, to 13, a whole note, in order of length with the dotted
// values between. Both functions answer null outside that range.
TEST(MidiImport, MakesTheNoteAndTheRestOfEachValueClass)
{
    TestScore score;
    const auto dotted = NoteOfClass(8, 3);
    // Class 8 is the dotted quarter note, and the second argument is its step on the staff.
    EXPECT_EQ(std::tuple(dotted->GetKind(), dotted->GetDots(), dotted->GetStaffStep()),
              std::tuple(Kind::NSemiminima, 1, 3));
    // Notes from the 128th to the dotted eighth show their own flags.
    for (int valueClass = 0; valueClass < 14; ++valueClass)
        EXPECT_EQ(NoteOfClass(valueClass)->GetFlag(), valueClass <= 6) << valueClass;
    // Each class is a note and a rest of one value; rests stand on their usual steps from the bottom line.
    {
        using enum Kind;
        struct Written {
            Kind note;
            Kind rest;
            int dots;
            int restStep;
        };
        constexpr Written kClasses[] = {
            {NFusa, PFusa, 0, 0},
            {NSemibiscroma, PSemibiscroma, 0, 0},
            {NBiscroma, PBiscroma, 0, 0},
            {NSemicroma, PSemicroma, 0, 0},
            {NSemicroma, PSemicroma, 1, 0},
            {NCroma, PCroma, 0, 2},
            {NCroma, PCroma, 1, 2},
            {NSemiminima, PSemiminima, 0, 1},
            {NSemiminima, PSemiminima, 1, 1},
            {NSemiminima, PSemiminima, 2, 1},
            {NMinima, PMinima, 0, 4},
            {NMinima, PMinima, 1, 4},
            {NMinima, PMinima, 2, 4},
            {NSemibreve, PSemibreve, 0, 6},
        };
        for (int valueClass = 0; valueClass < 14; ++valueClass) {
            const Written& expected = kClasses[valueClass];
            const auto note = NoteOfClass(valueClass);
            const auto rest = RestOfClass(valueClass);
            EXPECT_EQ(
                std::tuple(note->GetKind(), note->GetDots(), rest->GetKind(), rest->GetDots(), rest->GetStaffStep()),
                std::tuple(expected.note, expected.dots, expected.rest, expected.dots, expected.restStep))
                << valueClass;
        }
    }
    EXPECT_FALSE(NoteOfClass(14));
    EXPECT_FALSE(RestOfClass(-1));

    // A chord of eighths shows its flag, one of quarters has none.
    const auto imported = Imported(FileOf({{}, TrackOf({{0, 240}, {0, 240, 64}, {960, 1440}, {960, 1440, 64}})}));
    const Layer& layer = imported.value().parts.GetFirst()->GetMeasures().At(1)->GetLayer(0);
    std::vector<std::pair<Kind, bool>> chords;
    for (const Figura& figure : layer.GetFigures()) {
        if (figure.GetKind() == Kind::Accordo)
            chords.emplace_back(static_cast<const Nota&>(figure).GetValue(),
                                static_cast<const Nota&>(figure).GetFlag());
    }
    EXPECT_THAT(chords, ElementsAre(std::pair(Kind::NCroma, true), std::pair(Kind::NSemiminima, false)));
}

// Takes the longest rest that fits, then the next for what is left: 1080 is a half rest (960) and
// a sixteenth (120). More than a whole rest gives nothing at all, and a rest of a few ticks is
// dropped, as the shortest class, the 128th, lasts 1920 / 128 = 15.
TEST(MidiImport, FillsARemainderWithTheLongestRestsThatFit)
{
    TestScore score;
    const Quantiser grid(480);
    const std::pair<Ticks, std::vector<Kind>> cases[] = {
        {960 + 120, {Kind::PMinima, Kind::PSemicroma}},
        {1920, {Kind::PSemibreve}},
        {1920 + 1, {}},
        {5 * 480, {}},
        {480 + 7, {Kind::PSemiminima}},
        {14, {}},
        {0, {}},
    };
    for (const auto& [remaining, rests] : cases) {
        Battuta measure;
        FillRests(grid, remaining, measure);
        std::vector<Kind> kinds;
        std::ranges::transform(measure.GetLayer(0).GetFigures(), std::back_inserter(kinds), &Figura::GetKind);
        EXPECT_EQ(kinds, rests) << remaining;
    }
    // A rest takes the place of its class.
    Battuta measure;
    // Three quarters make one dotted half rest, which stands on step 4 like the plain one.
    FillRests(grid, 1440, measure);
    ASSERT_EQ(std::ranges::distance(measure.GetLayer(0).GetFigures()), 1);
    const Figura& dotted = *measure.GetLayer(0).GetFigures().begin();
    EXPECT_EQ(std::tuple(dotted.GetKind(), static_cast<const Pausa&>(dotted).GetDots(), dotted.GetStaffStep()),
              std::tuple(Kind::PMinima, 1, 4));
}

// In 5/4 a silent measure is 2400 ticks long, beyond the 1920 of a whole rest, so it stays empty
// unless complete layers are asked for.
TEST(MidiImport, CompletesTheLayersOfEachMeasureWhenThatIsAsked)
{
    TestScore score;
    // Five quarters of silence before the end of the track are more than rests up to a whole one can fill.
    const Midi_buffer file(FileOfHex({"00FF580405021808 00FF2F00", "00903C40 83603C00 B440FF2F00"}));
    // Imports the file anew at each call, so that it follows the option as set at that moment. The
    // track ends at 480 + 6720 = 7200, three measures, and the second has no note in it.
    const auto silentMeasure = [&] {
        const auto imported = Imported(file);
        Battuta& measure = *imported.value().parts.GetFirst()->GetMeasures().At(2);
        std::vector<Kind> kinds;
        std::ranges::transform(measure.GetLayer(0).GetFigures(), std::back_inserter(kinds), &Figura::GetKind);
        return kinds;
    };
    EXPECT_THAT(silentMeasure(), testing::IsEmpty());
    Options().completeLayers = true;
    EXPECT_THAT(silentMeasure(), ElementsAre(Kind::PSemibreve));
    Options().completeLayers = false;
}

// The sign of the stem's length is its direction: positive is up, negative is down.
TEST(MidiImport, StemsGoWhereTheFormattingRulesSay)
{
    TestScore score;
    const auto imported = Imported(FileOf({{}, TrackOf({{0, 480, 60}, {480, 960, 81}})}));
    const Layer& layer = imported.value().parts.GetFirst()->GetMeasures().At(1)->GetLayer(0);
    std::vector<int> stems;
    for (const Figura& figure : layer.GetFigures()) {
        if (figure.IsNota())
            stems.push_back(static_cast<const Nota&>(figure).GetStemLength());
    }
    EXPECT_THAT(stems, ElementsAre(testing::Gt(0), testing::Lt(0))) << "up from middle C, down from a high A";
}

// Steps count from the bottom line, so the middle line is 4. In the chord the ties on -2 and 2
// bend down and the one on 7 bends up. In the other part, step 6 lies above the middle and its tie
// bends up.
TEST(MidiImport, TiesBendAwayFromTheMiddleLineAndAChordsOuterTiesOutwards)
{
    TestScore score;
    // Held over the bar line: a chord of three keys in one part, a note above the middle line in another.
    const auto imported =
        Imported(FileOf({{}, TrackOf({{960, 2880}, {960, 2880, 67}, {960, 2880, 76}}), TrackOf({{960, 2880, 74}})}));
    std::vector<std::pair<int, bool>> ties;
    for (const Spartito& part : imported.value().parts) {
        for (const IntEsteso& tie : part.GetSpanners())
            ties.emplace_back(tie.GetStartFigure()->GetStaffStep(), tie.GetUpDown());
    }
    std::ranges::sort(ties);
    EXPECT_THAT(ties, ElementsAre(std::pair(-2, false), std::pair(2, false), std::pair(6, true), std::pair(7, true)));

    // A note that enters an eighth in its second half sounds with its tied copy and goes on tied alone: the outer
    // notes are those of the ties, not of the chord.
    const auto overlapped = Imported(FileOf({{}, TrackOf({{0, 480}, {240, 720, 64}})}));
    ties.clear();
    for (const IntEsteso& tie : overlapped.value().parts.GetFirst()->GetSpanners())
        ties.emplace_back(tie.GetStartFigure()->GetStaffStep(), tie.GetUpDown());
    std::ranges::sort(ties);
    // The E4 on step 0 is the top note of the chord it shares with C4, yet its tie to the next
    // figure bends down, because it goes on there alone and lies below the middle line.
    EXPECT_THAT(ties, ElementsAre(std::pair(-2, false), std::pair(0, false)));
}

// Status 99 is a note on channel 9, counted from 0, the drum channel of General MIDI. No program
// change comes with it, and the part must still take over that channel.
TEST(MidiImport, DrumsWithoutAProgramStayOnTheirChannel)
{
    TestScore score;
    const auto imported = Imported(Midi_buffer(FileOfHex({"00FF2F00", "00992440 83602400 00FF2F00"})));
    EXPECT_EQ(imported.value().parts.GetFirst()->midi.GetChannel(), 9);
}

/// A score made from a file prints as many whole systems a page as fit, however many tracks it has.
TEST(MidiImport, FillsEachPrintedPageWithWholeSystems)
{
    for (const int tracks : {1, 3, 5, 9}) {
        TestScore score;
        // Starts with one empty track to conduct, so that the tracks added below become parts 1 to
        // `tracks`.
        std::vector<Midi_track> file{{}};
        for (int track = 0; track < tracks; ++track) {
            Notes notes;
            // 600 quarter notes are 150 measures of 4/4, enough systems for a full page even with
            // a single staff.
            for (Ticks time = 0; notes.size() < 600; time += 480)
                notes.push_back({time, time + 480, 67 + track % 5});
            file.push_back(TrackOf(notes));
        }
        score.editor.Adopt(Imported(FileOf(file)).value());
        CurView().CurViewKind = ViewKind::Print;
        score.editor.Redraw();
        // What the systems leave empty at the foot of the page, below the room of the last staff.
        const Spartito& lowest = score.Part(tracks);
        const System& last = lowest.Systems().back();
        const int empty =
            lowest.GetStavesRect(last).bottom - last.staffDistance - CurPartitura().setup.print.first.bottomMargin;
        const int page = CurPartitura().setup.print.GetPageSize().height;
        // Under a twentieth of the page may stay empty. With one more system left out the gap
        // would be far wider for the larger scores.
        EXPECT_LT(empty, page / 20) << tracks << " staves on " << lowest.Systems().size() << " systems";
    }
}

// Playback names a note by a reference that turns empty when the figure is deleted. The second
// note must still find its figure, which has meanwhile moved to index 0.
TEST(Playback, NamesTheSoundingNotesEvenWhenOneIsDeletedMeanwhile)
{
    // SDL reads this variable when it opens its audio, so it has to be set before the sequencer is
    // made.
    setenv("SDL_AUDIODRIVER", "none", 1);
    TestScore score;
    score.Write("C4/16 D4");
    // At 600 quarter notes a minute a sixteenth lasts 25 milliseconds, which keeps the wait below
    // short.
    SetTempo(score.Measure(1), Metronomo(Kind::NSemiminima, false, 600));
    std::vector<PlaybackEvent> events;
    const auto sequencer = MakeSequencer(CurPartitura(), [&](const PlaybackEvent& event) { events.push_back(event); });
    sequencer->Start();
    score.Measure(1).DeleteSym(score.Figure(1, 0));
    // Playback goes on by itself after Start, so the events are read only once the player has
    // stopped.
    while (sequencer->GetState() != PlayerState::Stopped)
        std::this_thread::yield();
    // Two notes give a start and an end each, so index 0 is the start of the deleted C4 and index
    // 2 that of D4.
    ASSERT_EQ(events.size(), 4U);
    EXPECT_FALSE(events[0].symbol);
    EXPECT_EQ(events[2].symbol.Get(), &score.Figure(1, 0));
}

}  // namespace
}  // namespace partora

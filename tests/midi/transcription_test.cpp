#include "base/files.h"
#include "midi/import/transcriber.h"
#include "midi_samples.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

using testing::ElementsAre;

/// "r2." is a dotted half rest, "4(60 ~64)" a quarter chord whose second note is tied from the figure before.
std::string Rhythm(const ImportPart& part)
{
    constexpr std::array kNames{"128", "64", "32", "16", "16.", "8", "8.", "4", "4.", "4..", "2", "2.", "2..", "1"};
    std::string text;
    for (const ImportMeasure& measure : part.measures) {
        for (const ImportFigure& figure : measure.figures) {
            std::string keys;
            for (const ImportNote& note : figure.notes)
                keys += Format(note.continues ? " ~%d" : " %d", note.key);
            const char* name = kNames[static_cast<int>(figure.value)];
            text += figure.IsRest() ? Format("r%s ", name) : Format("%s(%s) ", name, keys.substr(1));
        }
        text += "| ";
    }
    return text.substr(0, text.size() - 3);
}

ImportPart Transcribe(const std::vector<PlayedNote>& notes, Midi_track conductor = {}, std::optional<MidiKey> key = {},
                      bool keyForced = false)
{
    return Transcriber(FileOf({std::move(conductor), TrackOf(notes)}), key, keyForced).TranscribeTrack(1);
}

Midi_struct MeterEvent(Ticks time, int numerator, int exponent)
{
    return Midi_struct::MetaEvent(time, Meta::TimeSignature, {numerator, exponent, 24, 8});
}

TEST(Quantiser, ChoosesTheLikeliestValue)
{
    const Quantiser grid(480);
    const std::pair<Ticks, Ticks> cases[] = {{40, 30},     {45, 60},     {120, 120},   {166, 120}, {167, 180},
                                             {648, 480},   {649, 720},   {840, 840},   {960, 960}, {1440, 1440},
                                             {1680, 1680}, {1800, 1920}, {1950, 1920}, {2000, 15}, {240, 240},
                                             {480, 480},   {1920, 1920}};
    for (const auto& [played, written] : cases)
        EXPECT_EQ(grid.Quantise(played, 1920), written) << played;
}

TEST(Quantiser, HasAGridOfFourteenValuesAndATolerance)
{
    const Quantiser grid(480);
    std::vector<Ticks> lengths;
    for (int value = 0; value < kValueCount; ++value)
        lengths.push_back(grid.Length(static_cast<Value>(value)));
    EXPECT_THAT(lengths, ElementsAre(15, 30, 60, 120, 180, 240, 360, 480, 720, 840, 960, 1440, 1680, 1920));
    EXPECT_EQ(grid.Tolerance(), 45);
}

TEST(Quantiser, IsTunedByPercentages)
{
    EXPECT_THAT(QuantiserTuning::Parse("100\n").factors, ElementsAre(1, 0.8F, 1, 0.54F, 1, 0.52F, 0.9F, 0.9F));
    EXPECT_THAT(QuantiserTuning::Parse("100\r\n50").factors, ElementsAre(1, 0, 0.5F, 0.54F, 1, 0.52F, 0.9F, 0.9F));
    EXPECT_EQ(Quantiser(480, QuantiserTuning::Parse("200\n")).Classify(166, 1920), Value::Dotted16th);

    // A value is its leading digits with their fraction, and nothing else that a number may be written as.
    for (const auto& [line, percent] : {std::pair{"12.5", 0.125F},
                                        {".5\n", 0.005F},
                                        {"0x64", 0},
                                        {"1e2\n", 0.01F},
                                        {"-50\n", 0},
                                        {" 50\n", 0},
                                        {"7%\n", 0.07F}}) {
        EXPECT_EQ(QuantiserTuning::Parse(line).factors[0], percent) << line;
    }
}

TEST(Quantiser, TakesTheNearerOfTwoDottedValuesThatNoBellReaches)
{
    // Bells of no width hold their exact value only.
    const Quantiser still(480, QuantiserTuning::Parse("0\n0\n0\n0\n0\n0\n"));
    for (const auto& [played, written] : {std::pair{720, 720}, {840, 840}, {1440, 1440}, {1680, 1680}, {360, 360}})
        EXPECT_EQ(still.Quantise(played, 1920), written) << played;
    // Between the dotted and the double-dotted quarter, both bells far too narrow.
    const Quantiser narrow(480, QuantiserTuning::Parse("1\n1\n1\n1\n1\n1\n"));
    for (const auto& [played, written] : {std::pair{740, 720}, {779, 720}, {780, 840}, {830, 840}})
        EXPECT_EQ(narrow.Quantise(played, 1920), written) << played;
}

TEST(Quantiser, ReadsItsTuningFromMappingCfgInTheCurrentFolderIfThereIsOne)
{
    const TemporaryFolder here;
    const Path before = std::filesystem::current_path();
    std::filesystem::current_path(here.GetPath());
    EXPECT_EQ(ReadMappingCfg().factors, QuantiserTuning().factors);
    ASSERT_TRUE(WriteFile(here / "Mapping.cfg", "100\n"));
    EXPECT_THAT(ReadMappingCfg().factors, ElementsAre(1, 0.8F, 1, 0.54F, 1, 0.52F, 0.9F, 0.9F));
    std::filesystem::current_path(before);
}

TEST(Transcription, TakesTheNotesOfAFileWithoutAConductorTrack)
{
    EXPECT_EQ(Rhythm(Transcriber(FileOf({TrackOf({{0, 1920}})}), std::nullopt).TranscribeTrack(1)), "1(60)");
}

TEST(Transcription, ReadsOnPastAnEndOfTrackThatCarriesData)
{
    const Midi_decoder file(FileOfHex({"00FF2F00", "00FF2F0100 00903C40 83603C00 00FF2F00 00903E40 83603E00"}));
    EXPECT_EQ(Rhythm(Transcriber(file).TranscribeTrack(1)), "4(60) r2 r4");
}

TEST(Transcription, ATrackLastsUntilItsEnd)
{
    // A quarter note, then silence until the end of the fourth measure, or a tick past it.
    for (const auto& [end, rhythm] : {std::pair{"B820", "4(60) r2. | r1 | r1 | r1"},
                                      {"B821", "4(60) r2. | r1 | r1 | r1 | r1"},
                                      {"00", "4(60) r2 r4"}}) {
        const Midi_decoder file(FileOfHex({"00FF2F00", Format("00903C40 83603C00 %sFF2F00", end)}));
        EXPECT_EQ(Rhythm(Transcriber(file).TranscribeTrack(1)), rhythm) << end;
    }
    // Some programs write no end of track: the last event ends it.
    const Midi_decoder unended(FileOfHex({"00FF2F00", "00903C40 83603C00 00903E40 83603E00"}));
    EXPECT_EQ(Rhythm(Transcriber(unended).TranscribeTrack(1)), "4(60) 4(62) r2");
}

TEST(Transcription, ReadsATrackThatTheFileCutsShortAsFarAsItGoes)
{
    const std::string whole = FileOfHex({"00FF2F00", "00903C40 83603C00 00903E40 83603E00 00FF2F00"});
    // The length of the last track says more than there is.
    std::string overlong = whole;
    overlong[overlong.size() - 21] = 0x40;
    EXPECT_EQ(Rhythm(Transcriber(Midi_decoder(overlong)).TranscribeTrack(1)), "4(60) 4(62) r2");
    // Cut within the release of the second note, which is then never released.
    const ImportPart cut = Transcriber(Midi_decoder(whole.substr(0, whole.size() - 6))).TranscribeTrack(1);
    EXPECT_EQ(Rhythm(cut), "4(60) r2 r4");
    EXPECT_EQ(std::pair(cut.played, cut.unplaced), std::pair(2UL, 1UL));

    // A track of no bytes, and one that the header counts but the file does not hold, are silent.
    std::string missing = FileOfHex({"00FF2F00", "", "00903C40 83603C00 00FF2F00"});
    missing[11] = 4;
    const Transcriber tracks{Midi_decoder(missing)};
    ASSERT_EQ(tracks.PartCount(), 3);
    EXPECT_EQ(Rhythm(tracks.TranscribeTrack(1)), "r1");
    EXPECT_EQ(Rhythm(tracks.TranscribeTrack(2)), "4(60) r2 r4");
    EXPECT_EQ(Rhythm(tracks.TranscribeTrack(3)), "r1");

    // The converter of a file of one track takes no file that ends too soon.
    const std::string single = FromHex("4D546864 00000006 0000 0001 01E0 4D54726B 0000000B 00903C40 83603C00 00FF2F00");
    EXPECT_EQ(ErrorOf([&] { Transcriber{Midi_decoder(single.substr(0, single.size() - 2))}; }),
              "Reached the end of the buffer! ");
}

TEST(Transcription, AnEventThatReachesPastTheEndOfItsTrackEndsItThere)
{
    // A text that claims twenty bytes where its track has one left, and a system-exclusive message longer than the
    // file.
    for (const char* overrun : {"00FF0114 41", "00F0 8FFFFFFF7F 41"}) {
        const Transcriber tracks{Midi_decoder(
            FileOfHex({"00FF2F00", Format("00903C40 83603C00 %s", overrun), "00904040 83604000 00FF2F00"}))};
        ASSERT_EQ(tracks.PartCount(), 2) << overrun;
        EXPECT_EQ(Rhythm(tracks.TranscribeTrack(1)), "4(60) r2 r4") << overrun;
        EXPECT_EQ(Rhythm(tracks.TranscribeTrack(2)), "4(64) r2 r4") << overrun;
    }
}

TEST(Transcription, AChunkWhoseLengthFallsShortOfItsEndOfTrackStillLeadsToTheNextTrack)
{
    // One or two bytes of the end of the first track lie past the length that its chunk gives.
    for (const char short_by : {1, 2}) {
        std::string file = FileOfHex({"00FF2F00", "00903C40 83603C00 00FF2F00", "00904040 83604000 00FF2F00"});
        file[33] = static_cast<char>(file[33] - short_by);
        const Transcriber tracks{Midi_decoder(file)};
        ASSERT_EQ(tracks.PartCount(), 2) << int{short_by};
        EXPECT_EQ(Rhythm(tracks.TranscribeTrack(1)), "4(60) r2 r4") << int{short_by};
        EXPECT_EQ(Rhythm(tracks.TranscribeTrack(2)), "4(64) r2 r4") << int{short_by};
    }
}

// After its end of track a chunk may be padded up to its length; a length that reaches past the tag of the next
// chunk is wrong instead, and that chunk follows the end of track.
TEST(Transcription, AChunkWhoseLengthReachesIntoTheNextTrackEndsAtItsEndOfTrack)
{
    const std::string second = "4D54726B 0000000C 00904040 83604000 00FF2F00";
    const std::string firstTrack = "4D54726B 00000004 00FF2F00";
    for (const auto& [length, padding] : {std::pair("0000000F", ""), std::pair("00000020", ""),
                                          std::pair("FFFFFF00", ""), std::pair("0000000E", "0000")}) {
        SCOPED_TRACE(length);
        const std::string file =
            FromHex(Format("4D546864 00000006 0001 0003 01E0 %s 4D54726B %s 00903C40 83603C00 00FF2F00 %s %s",
                           firstTrack, length, padding, second));
        const Transcriber tracks{Midi_decoder(file)};
        ASSERT_EQ(tracks.PartCount(), 2);
        EXPECT_EQ(Rhythm(tracks.TranscribeTrack(1)), "4(60) r2 r4");
        EXPECT_EQ(Rhythm(tracks.TranscribeTrack(2)), "4(64) r2 r4");
        EXPECT_EQ(NotesOf(Midi_decoder(file).Decode().tracks[2]), (std::vector<PlayedNote>{{0, 480, 64}}));
    }
}

TEST(Transcription, ReadsVariableLengthQuantitiesOfAnyLength)
{
    // A text's length of 2 and a delta of 480, each padded to five bytes, which the codec refuses.
    const Midi_decoder file(FileOfHex({"00FF2F00", "00FF03 8080808002 4142 00903C40 8080808360 803C00 00FF2F00"}));
    const ImportPart part = Transcriber(file).TranscribeTrack(1);
    EXPECT_EQ(Rhythm(part), "4(60) r2 r4");
    EXPECT_EQ(part.name, "AB");
    EXPECT_EQ(ErrorOf([&] { file.Decode(); }), "Delta Time decoding error ");
}

TEST(Transcription, FindsTheTracksAfterAHeaderLongerThanItsSixBytes)
{
    // Two more bytes than the header's fields, which the header's length counts.
    const std::string longer = "MThd" + FromHex("00000008 0001 0002 01E0 0000");
    const std::string tracks = FileOfHex({"00FF2F00", "00903C40 83603C00 00FF2F00"}).substr(14);
    EXPECT_EQ(Rhythm(Transcriber(Midi_decoder(longer + tracks)).TranscribeTrack(1)), "4(60) r2 r4");
    EXPECT_EQ(NotesOf(Midi_decoder(longer + tracks).Decode().tracks[1]), (std::vector<PlayedNote>{{0, 480}}));

    std::string single = longer + FromHex("4D54726B 0000000B 00903C40 83603C00 00FF2F00");
    single[9] = 0;
    single[11] = 1;
    EXPECT_EQ(Rhythm(Transcriber(Midi_decoder(single)).TranscribeTrack(1)), "4(60) r2 r4");
}

// A header whose length leads to no chunk lies about it: its tracks follow its six bytes, as in any other file.
TEST(Transcription, FindsTheTracksAfterAHeaderWhoseLengthLeadsNowhere)
{
    const std::string file = FileOfHex({"00FF2F00", "00903C40 83603C00 00FF2F00"});
    for (const char* length : {"FFFFFFFF", "00000100", "00000009"}) {
        SCOPED_TRACE(length);
        const std::string lying = file.substr(0, 4) + FromHex(length) + file.substr(8);
        EXPECT_EQ(Rhythm(Transcriber(Midi_decoder(lying)).TranscribeTrack(1)), "4(60) r2 r4");
        EXPECT_EQ(NotesOf(Midi_decoder(lying).Decode().tracks[1]), (std::vector<PlayedNote>{{0, 480}}));
    }
}

TEST(Transcription, ReadsAFileTimedInFramesAsIfAQuarterLastedHalfASecond)
{
    // 25 frames a second of 40 ticks each: the note lasts a second.
    std::string file = FileOfHex({"00FF2F00", "00903C40 87683C00 00FF2F00"});
    file.replace(12, 2, FromHex("E728"));
    EXPECT_EQ(Rhythm(Transcriber(Midi_decoder(file)).TranscribeTrack(1)), "2(60) r2");
    // So is one of a single track, which is made into one of many first.
    const std::string single = FromHex("4D546864 00000006 0000 0001 E728 4D54726B 0000000B 00903C40 87683C00 00FF2F00");
    EXPECT_EQ(Rhythm(Transcriber(Midi_decoder(single)).TranscribeTrack(1)), "2(60) r2");
    file.replace(12, 2, FromHex("E200"));
    EXPECT_EQ(ErrorOf([&] { Transcriber{Midi_decoder(file)}; }), kMalformedMidi);
}

TEST(Transcription, FindsTheRhythm)
{
    const std::pair<std::vector<PlayedNote>, std::string> cases[] = {
        {{{0, 470}, {480, 950}}, "4(60) 4(60) r2"},
        {{{0, 960}, {30, 960, 64}}, "2(60 64) r2"},
        {{{0, 60}, {60, 120, 64}, {120, 480, 65}}, "32(60) 32(64) 8.(65) r2 r4"},
        {{{1800, 2300}}, "r1 | 4(60) r2 r4"},
        {{{1800, 2280}}, "r2 r4 r8 r16 16(60) | 8.(~60) r2 r4 r16"},
        {{{0, 480}, {1920, 3840}}, "4(60) r4 r2 | 1(60)"},
        {{{0, 600}, {600, 960, 62}}, "4(60) 16(~60) 8.(62) r2"},
        {{{960, 4800}, {960, 4800, 67}}, "r2 2(60 67) | 1(~60 ~67) | 2(~60 ~67) r2"},
        {{{0, 480}, {240, 720, 64}}, "8(60) 8(~60 64) 8(~64) r2 r8"},
        {{{0, 480}, {420, 900, 64}}, "4(60) 4(64) r2"},
        {{{0, 1920}, {480, 960, 64}}, "1(60)"},
        // A rest of a dotted sixteenth before a single note is a sixteenth; a short breath after a long note is none.
        {{{0, 480}, {660, 1140, 62}}, "4(60) r16 4(62) r4 r8 r16"},
        {{{0, 1500}, {1500, 1900, 62}}, "2.(60) 4(62)"},
        // A note that enters early in an eighth joins it; one late in it ties it in two; one late in a quarter but
        // not near its end is lost; one early in it sounds with its first part.
        {{{0, 240}, {60, 300, 64}}, "8(60 64) r2 r4 r8"},
        {{{0, 240}, {120, 360, 64}}, "16(60) 16(~60 64) 16(~64) r2 r4 r16"},
        {{{0, 480}, {240, 360, 64}}, "4(60) r2 r4"},
        {{{0, 480}, {120, 240, 64}}, "16(60 64) 8.(~60) r2 r4"},
        {{{0, 180}, {60, 300, 64}}, "8(60 64) r2 r4 r8"},
        {{{0, 180}, {120, 360, 64}}, "16.(60) 8(64) r2 r4 r32"},
        {{{0, 360}, {100, 460, 64}}, "8.(60 64) r2 r4 r16"},
        {{{0, 360}, {200, 560, 64}}, "8(60) 16(~60 64) 8(~64) r2 r8."},
        // An eighth entering a quarter in its second half sounds with its tied second part, in its first half with
        // its first; a half entering a half early sounds with its second quarter and goes on tied.
        {{{0, 480}, {260, 500, 64}}, "8(60) 8(~60 64) r2 r4"},
        {{{0, 480}, {100, 340, 64}}, "8(60 64) 8(~60) r2 r4"},
        {{{0, 960}, {300, 1260, 64}}, "4(60) 4(~60 64) 4(~64) r4"},
        // A 32nd late in a sixteenth follows it. A quarter early in a dotted eighth makes it a quarter chord; late in
        // it, the quarter follows when it overlaps by about a 32nd and is lost when by more. A dotted eighth near the
        // end of a quarter follows it; early in it, the quarter shortens to a dotted eighth and ties on.
        {{{0, 120}, {70, 130, 64}}, "16(60) 32(64) r2 r4 r8 r32"},
        {{{0, 360}, {120, 600, 64}}, "4(60 64) r2 r4"},
        {{{0, 360}, {290, 770, 64}}, "8.(60) 4(64) r2 r16"},
        {{{0, 360}, {250, 730, 64}}, "8.(60) r2 r4 r16"},
        {{{0, 480}, {400, 760, 64}}, "4(60) 8.(64) r2 r16"},
        {{{0, 480}, {150, 510, 64}}, "8.(60 64) 16(~60) r2 r4"},
        // A sixteenth near the end of a quarter sounds with its tied last sixteenth; a dotted quarter in its middle
        // with its tied second eighth, going on tied; a half early in it with the whole quarter, going on tied.
        {{{0, 480}, {360, 480, 64}}, "8.(60) 16(~60 64) r2 r4"},
        {{{0, 480}, {240, 960, 64}}, "8(60) 8(~60 64) 4(~64) r2"},
        {{{0, 480}, {100, 1060, 64}}, "4(60 64) 4(~64) r2"},
        // Entering within a thirty-second of the end of an eighth or a dotted sixteenth of its own length, a note
        // follows it; a half entering a half late but not near its end, or early, ties it in two quarters and
        // sounds with the second; what enters a dotted quarter is lost.
        {{{0, 240}, {200, 260, 64}}, "8(60) 32(64) r2 r4 r16."},
        {{{0, 240}, {150, 390, 64}}, "8(60) 8(64) r2 r4"},
        {{{0, 180}, {100, 280, 64}}, "16.(60) 16.(64) r2 r4 r16"},
        {{{0, 960}, {700, 1660, 64}}, "4(60) 4(~60 64) 4(~64) r4"},
        {{{0, 960}, {200, 1160, 64}}, "4(60) 4(~60 64) 4(~64) r4"},
        {{{0, 720}, {600, 840, 64}}, "4.(60) r2 r8"},
        // A short gap before the first note is dropped; one after a dotted sixteenth or a 32nd lengthens it.
        {{{60, 540}}, "4(60) r2 r4"},
        {{{0, 180}, {240, 480, 64}}, "8(60) 8(64) r2 r4"},
        {{{0, 60}, {120, 360, 64}}, "16(60) 8(64) r2 r4 r16"},
        // A chord is not tied in two for a note that enters it.
        {{{0, 480}, {0, 480, 67}, {240, 720, 64}}, "4(60 67) r2 r4"},
        // Notes 60 ticks apart are no chord. What a measure leaves is filled with rests, the shorter one first
        // where another measure follows.
        {{{0, 480}, {60, 540, 64}}, "8(60) 8(~60 64) 8(~64) r2 r8"},
        {{{0, 840}}, "4..(60) r2 r16"},
        {{{0, 840}, {1920, 2400}}, "4..(60) r16 r2 | 4(60) r2 r4"},
        // A note that stands exactly on a sixteenth stays there, though the rest before it would be quantised to
        // a longer value.
        {{{0, 480}, {1800, 1920}}, "4(60) r2 r8. 16(60)"},
        // So do short strokes on the beats, though the values written for them are not whole sixteenths.
        {{{0, 40}, {480, 540}, {960, 1000}}, "64(60) r8. r32 r64 32(60) r8. r32 64(60) r4 r8 r16 r32 r64"},
        // Rests of a dotted and a double-dotted quarter are written as plain values.
        {{{0, 480}, {1200, 1680}}, "4(60) r4 r8 4(60) r8"},
        {{{0, 240}, {1080, 1320}}, "8(60) r4 r8 r16 8(60) r4 r16"},
        // More entries into a note that still sounds: a sixteenth takes an eighth as a chord member early and
        // anything up to a quarter after it late; a dotted sixteenth takes a 32nd or a sixteenth after it, or
        // shortens to a sixteenth before a close next note; an eighth late in its last sixteenth takes a dotted
        // eighth over its tied copy.
        {{{0, 120}, {50, 290, 64}}, "16(60 64) 16(~64) r2 r4 r8"},
        {{{0, 120}, {70, 190, 64}}, "16(60) 16(64) r2 r4 r8"},
        {{{0, 120}, {80, 560, 64}}, "16(60) 4(64) r2 r8."},
        {{{0, 180}, {100, 160, 64}}, "16.(60) 32(64) r2 r4 r8"},
        {{{0, 180}, {100, 220, 64}}, "16.(60) 16(64) r2 r4 r16."},
        {{{0, 180}, {100, 220, 64}, {250, 490, 65}}, "16(60) 16(64) 8(65) r2 r4"},
        {{{0, 180}, {50, 230, 64}}, "16.(60 64) r2 r4 r8 r32"},
        {{{0, 180}, {100, 460, 64}}, "16.(60) 8.(64) r2 r8. r32"},
        {{{0, 240}, {130, 490, 64}}, "16(60) 16(~60 64) 8(~64) r2 r4"},
        // A dotted eighth takes a 32nd after it when it enters near its end, ties in two for a sixteenth that
        // enters later in it, and gives way to a dotted quarter: after it late, as a chord of its eighth early.
        {{{0, 360}, {300, 360, 64}}, "8.(60) 32(64) r2 r4 r32"},
        {{{0, 360}, {200, 320, 64}}, "8(60) 16(~60 64) r2 r4 r16"},
        {{{0, 360}, {200, 920, 64}}, "8.(60) 4.(64) r4 r8 r16"},
        {{{0, 360}, {60, 780, 64}}, "8(60 64) 4(~64) r2 r8"},
        // A quarter and a half take a note after them only when it enters near their end.
        {{{0, 480}, {400, 1240, 64}}, "4(60) 4..(64) r4 r16"},
        {{{0, 480}, {250, 1090, 64}}, "4(60) r2 r4"},
        {{{0, 960}, {900, 1020, 64}}, "2(60) 16(64) r4 r8 r16"},
        {{{0, 960}, {820, 940, 64}}, "2(60) r2"},
        // Entering a sixteenth or a dotted sixteenth early, a note joins it; late, it follows it. A dotted eighth
        // after a sixteenth sounds with it and goes on tied when the next note comes within an eighth.
        {{{0, 120}, {50, 170, 64}}, "16(60 64) r2 r4 r8 r16"},
        {{{0, 120}, {50, 230, 64}}, "16(60 64) r2 r4 r8 r16"},
        {{{0, 120}, {70, 250, 64}}, "16(60) 16.(64) r2 r4 r16."},
        {{{0, 120}, {70, 310, 64}}, "16(60) 8(64) r2 r4 r16"},
        {{{0, 120}, {70, 430, 64}}, "16(60) 8.(64) r2 r4"},
        {{{0, 120}, {70, 430, 64}, {330, 570, 65}}, "16(60 64) 8(~64) 8(65) r2 r8."},
        {{{0, 180}, {50, 170, 64}}, "16.(60 64) r2 r4 r8 r32"},
        {{{0, 180}, {100, 460, 64}, {300, 540, 65}}, "16(60) 16(64) 8(~64 65) r2 r4"},
        // An eighth: a sixteenth or a dotted sixteenth after it near its end, over its tied second sixteenth a bit
        // earlier, with its first sixteenth early; a note as long or longer joins it early and goes on tied.
        {{{0, 240}, {160, 280, 64}}, "8(60) 16(64) r2 r4 r16"},
        {{{0, 240}, {130, 250, 64}}, "16(60) 16(~60 64) r2 r4 r8"},
        {{{0, 240}, {130, 310, 64}}, "16(60) 16(~60 64) r2 r4 r8"},
        {{{0, 240}, {60, 180, 64}}, "16(60 64) 16(~60) r2 r4 r8"},
        {{{0, 240}, {60, 300, 64}}, "8(60 64) r2 r4 r8"},
        {{{0, 240}, {160, 640, 64}}, "8(60) 4(64) r2 r8"},
        {{{0, 240}, {130, 610, 64}}, "16(60) 16(~60 64) 8.(~64) r2 r8."},
        {{{0, 240}, {60, 540, 64}}, "8(60 64) 8(~64) r2 r4"},
        {{{0, 240}, {160, 880, 64}}, "8(60) 4.(64) r2"},
        {{{0, 240}, {60, 780, 64}}, "8(60 64) 4(~64) r2 r8"},
        // A dotted eighth: early shorter notes sound with its first part, a sixteenth near its end follows it, and
        // a dotted eighth a little earlier sounds over its tied last sixteenth.
        {{{0, 360}, {60, 180, 64}}, "16(60 64) 8(~60) r2 r4 r16"},
        {{{0, 360}, {60, 240, 64}}, "16(60 64) 8(~60) r2 r4 r16"},
        {{{0, 360}, {280, 460, 64}}, "8.(60) 16.(64) r2 r8. r32"},
        {{{0, 360}, {60, 300, 64}}, "8(60 64) 16(~60) r2 r4 r16"},
        {{{0, 360}, {200, 560, 64}}, "8(60) 16(~60 64) 8(~64) r2 r8."},
        {{{0, 360}, {280, 640, 64}}, "8.(60) 8.(64) r2 r8"},
        // A quarter: short notes follow it near its end and are lost a little earlier, or tie its last sixteenth;
        // early they sound with its first sixteenth. A half near its end follows it; in its second half it goes
        // on tied from the quarter's second eighth.
        {{{0, 480}, {400, 460, 64}}, "4(60) 32(64) r2 r8. r32"},
        {{{0, 480}, {330, 390, 64}}, "4(60) r2 r4"},
        {{{0, 480}, {400, 580, 64}}, "4(60) 16.(64) r2 r8 r32"},
        {{{0, 480}, {400, 580, 64}, {580, 820, 65}}, "4(60) 16(64) 8(65) r2 r16"},
        {{{0, 480}, {330, 510, 64}}, "8.(60) 16(~60 64) r2 r4"},
        {{{0, 480}, {100, 280, 64}}, "16(60 64) 8.(~60) r2 r4"},
        {{{0, 480}, {400, 1360, 64}}, "4(60) 2(64) r4"},
        {{{0, 480}, {260, 1220, 64}}, "8(60) 8(~60 64) 4.(~64) r4 r8"},
    };
    for (const auto& [notes, rhythm] : cases)
        EXPECT_EQ(Rhythm(Transcribe(notes)), rhythm);
}

TEST(Transcription, WritesNoWholeRestInsideAMeasureLongerThanAWhole)
{
    EXPECT_EQ(Rhythm(Transcribe({{0, 480}}, {MeterEvent(0, 6, 2)})), "4(60) r2 r2 r4");
    EXPECT_EQ(Rhythm(Transcribe({{0, 480}}, {MeterEvent(0, 5, 2)})), "4(60) r2 r2");
}

TEST(Transcription, WritesAnAccidentalWheneverAnotherIsInForce)
{
    using enum Kind;
    struct Case {
        int sharps;
        std::vector<int> keys;
        std::vector<std::pair<int, Kind>> written;
    };
    const Case cases[] = {
        {1, {65, 66, 66}, {{1, Bequadro}, {1, Diesis}, {1, None}}},
        {0, {61, 60, 61, 72}, {{-2, Diesis}, {-2, Bequadro}, {-2, Diesis}, {5, Bequadro}}},
        {-1, {70, 71, 70, 66}, {{4, None}, {4, Bequadro}, {4, Bemolle}, {1, Diesis}}},
        {2, {60, 61, 61, 68}, {{-2, Bequadro}, {-2, Diesis}, {-2, None}, {2, Diesis}}},
        {-2, {63, 64, 66, 68}, {{0, None}, {0, Bequadro}, {1, Diesis}, {2, Diesis}}},
    };
    for (const auto& [sharps, keys, expected] : cases) {
        std::vector<PlayedNote> notes;
        for (const int key : keys)
            notes.push_back({std::ssize(notes) * 480, std::ssize(notes) * 480 + 480, key});
        std::vector<std::pair<int, Kind>> written;
        const ImportPart part = Transcribe(notes, {}, MidiKey{sharps}, true);
        for (const ImportFigure& figure : part.measures[0].figures) {
            if (!figure.IsRest())
                written.emplace_back(figure.notes[0].step, figure.notes[0].accidental);
        }
        EXPECT_EQ(written, expected) << sharps;
    }
}

TEST(Transcription, FollowsChangesOfMeterKeyAndTempo)
{
    const auto key = [](Ticks time, int sharps) {
        return Midi_struct::MetaEvent(time, Meta::KeySignature, {sharps, 0});
    };
    const Midi_track conductor{TempoEvent(0, 500'000),    key(0, 2),    MeterEvent(0, 2, 2),
                               TempoEvent(960, 450'000),  key(1920, 0), MeterEvent(1920, 3, 3),
                               TempoEvent(2640, 400'000), key(3360, -3)};
    std::vector<std::string> headers;
    for (const ImportMeasure& measure : Transcribe({{0, 4080}}, conductor).measures) {
        headers.push_back(Format("%d/%d %d %d", measure.meter.numerator, measure.meter.denominator, measure.sharps,
                                 measure.beatsPerMinute.value_or(0)));
    }
    EXPECT_THAT(headers, ElementsAre("2/4 2 120", "2/4 2 0", "3/8 0 0", "3/8 0 150", "3/8 -3 0"));
    EXPECT_EQ(Transcribe({{0, 4080}}, conductor, MidiKey{4}).measures.back().sharps, 4);
}

/// A measure shows the first tempo that it changes to; when it changes again before its end, the next measure shows
/// the tempo that the music goes on in, unless it changes there itself.
TEST(Transcription, ATempoChangedAgainWithinAMeasureIsMarkedOnTheNext)
{
    const auto marks = [](const Midi_track& conductor) {
        std::vector<int> bpm;
        for (const ImportMeasure& measure : Transcribe({{0, 4 * 1920}}, conductor).measures)
            bpm.push_back(measure.beatsPerMinute.value_or(0));
        return bpm;
    };
    EXPECT_THAT(marks({TempoEvent(0, 500'000), TempoEvent(720, 250'000), TempoEvent(1200, 1'000'000)}),
                ElementsAre(120, 60, 0, 0));
    EXPECT_THAT(marks({TempoEvent(0, 500'000), TempoEvent(960, 250'000), TempoEvent(2400, 1'000'000)}),
                ElementsAre(120, 60, 0, 0))
        << "the next measure's own change";
    EXPECT_THAT(marks({TempoEvent(0, 500'000), TempoEvent(480, 250'000), TempoEvent(960, 500'000)}),
                ElementsAre(120, 0, 0, 0))
        << "back to the tempo shown";
    EXPECT_THAT(marks({TempoEvent(1920, 500'000), TempoEvent(2000, 250'000)}), ElementsAre(0, 120, 240, 0));
    EXPECT_THAT(marks({TempoEvent(5760, 500'000), TempoEvent(6000, 250'000)}), ElementsAre(0, 0, 0, 120))
        << "no measure after the last";
}

TEST(Transcription, AChosenKeyTakesThePlaceOfEveryKeyThatTheFileNames)
{
    const auto key = [](Ticks time, int sharps) {
        return Midi_struct::MetaEvent(time, Meta::KeySignature, {sharps, 0});
    };
    const auto keys = [](const ImportPart& part) {
        std::vector<int> sharps;
        std::ranges::transform(part.measures, std::back_inserter(sharps), &ImportMeasure::sharps);
        return sharps;
    };
    const std::vector<PlayedNote> notes{{0, 4 * 1920}};
    // The file's first key comes in the third measure: the chosen one holds from there.
    EXPECT_THAT(keys(Transcribe(notes, {key(2 * 1920, 2), key(3 * 1920, -1)}, MidiKey{4})), ElementsAre(0, 0, 4, 4));
    // Unforced, it waits for a key of the file, also in a file that names none; forced, it holds from the start.
    EXPECT_THAT(keys(Transcribe(notes, {TempoEvent(1920, 500'000)}, MidiKey{-3})), ElementsAre(0, 0, 0, 0));
    const Midi_decoder lateKey = FileOf({{key(2 * 1920, 2)}, TrackOf(notes)});
    EXPECT_THAT(keys(Transcriber(lateKey, MidiKey{4}, true).TranscribeTrack(1)), ElementsAre(4, 4, 4, 4));
}

TEST(Transcription, APartTakesTheFirstVolumeThatItsTrackSetsUnlessItFadesInFromSilence)
{
    const auto volume = [](Ticks time, int value) {
        return Midi_struct::Message(time, MidiType::ControlChange, 0, {7, value});
    };
    for (const auto& [settings, expected] : {std::pair{Midi_track{}, std::optional<int>()},
                                             {Midi_track{volume(0, 80), volume(480, 100)}, 80},
                                             {Midi_track{volume(0, 0), volume(240, 60), volume(480, 100)}, 100}}) {
        Midi_track track = TrackOf({{0, 1920}});
        track.insert(track.begin() + 1, settings.begin(), settings.end());
        EXPECT_EQ(Transcriber(FileOf({{}, track})).TranscribeTrack(1).volume, expected) << settings.size();
    }
}

TEST(Transcription, ReadsAVolumeAndAProgramThatComeUnderRunningStatus)
{
    // Pan, then the volume under its status; no program, then program 40 under its status.
    const Midi_decoder file(FileOfHex({"00FF2F00", "00B00A40 000750 00C000 0028 00903C40 83603C00 00FF2F00"}));
    const ImportPart part = Transcriber(file).TranscribeTrack(1);
    EXPECT_EQ(part.volume, 80);
    EXPECT_EQ(part.program, 40);
}

TEST(Transcription, AReleaseOfAKeyThatWasNotDownCostsNothing)
{
    Midi_track broken = TrackOf({{0, 1920}, {1920, 3840}, {3840, 5760}});
    broken.insert(broken.begin() + 2, 20, Midi_struct::Message(1920, MidiType::NoteOff, 0, {10, 0}));
    const auto parts = Transcriber(FileOf({{}, broken, TrackOf({{0, 3840, 62}})})).TranscribeAll();
    ASSERT_EQ(parts.size(), 2U);
    EXPECT_EQ(Rhythm(parts[0]), "1(60) | 1(60) | 1(60)");
    EXPECT_EQ(parts[0].unplaced, 0U);
    EXPECT_EQ(Rhythm(parts[1]), "1(62) | 1(~62) | r1");
}

TEST(Transcription, AKeyStruckAgainEndsTheNoteItSounded)
{
    const auto on = [](Ticks time) { return Midi_struct::Message(time, MidiType::NoteOn, 0, {60, 100}); };
    const auto off = [](Ticks time) { return Midi_struct::Message(time, MidiType::NoteOff, 0, {60, 0}); };
    const ImportPart part =
        Transcriber(FileOf({{}, {on(0), on(1920), off(3840), on(3840), off(4320), off(5760)}})).TranscribeTrack(1);
    EXPECT_EQ(Rhythm(part), "1(60) | 1(60) | 4(60) r2 r4");
    EXPECT_EQ(part.unplaced, 0U);

    const ImportPart doubled = Transcriber(FileOf({{}, {on(0), on(0), off(1920)}})).TranscribeTrack(1);
    EXPECT_EQ(Rhythm(doubled), "1(60)");
    EXPECT_EQ(doubled.unplaced, 1U);

    // Some programs write the release of a key after the stroke that repeats it at the same tick: that release
    // ends the note before, not the new one.
    const ImportPart repeated =
        Transcriber(FileOf({{}, {on(0), on(480), off(480), on(960), off(960), off(1440)}})).TranscribeTrack(1);
    EXPECT_EQ(Rhythm(repeated), "4(60) 4(60) 4(60) r4");
    EXPECT_EQ(repeated.unplaced, 0U);
}

TEST(Transcription, RefusesWhatNoScoreCanHold)
{
    for (const Midi_struct& event : {TempoEvent(0, 0), MeterEvent(0, 0, 2), MeterEvent(0, 4, 200)})
        EXPECT_EQ(ErrorOf([&] { Transcribe({{0, 480}}, {event}); }), kMalformedMidi);
    EXPECT_EQ(ErrorOf([] { Transcribe({{0, 480, 200}}); }), kMalformedMidi);
    EXPECT_EQ(ErrorOf([] { Transcribe({{0, 0xFFFFFFF}}); }), kMalformedMidi);
}

}  // namespace
}  // namespace partora

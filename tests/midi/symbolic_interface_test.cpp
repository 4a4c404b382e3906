/*
 * Drives the writer through its call order: Init sets the number of tracks, NextTrack selects one,
 * AdvanceTime moves the clock, and event calls append to the song that GetSong returns. The first
 * test covers moving between tracks and running out of them, the second the bytes stored for each
 * kind of event.
 */
#include "midi/symbolic_interface.h"
#include "midi_samples.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

TEST(MidiSymbolicInterface, MovesFromTrackToTrackOfThoseItWasGiven)
{
    Midi_symbolic_interface writer;
    writer.Init(0, 3, 480);
    EXPECT_EQ(writer.GetContext(), 480);
    // The first NextTrack lands on track 0, and each move sets the clock back to 0.
    for (const std::size_t track : {0, 1, 2}) {
        writer.AdvanceTime(100);
        writer.NextTrack();
        EXPECT_EQ(writer.GetCurrentTrack(), track);
        EXPECT_EQ(writer.GetTime(), 0);
    }
    writer.AdvanceTime(100);
    // A refused move must leave both track and time as they were.
    EXPECT_EQ(ErrorOf([&] { writer.NextTrack(); }), "Can't add new track !");
    EXPECT_EQ(writer.GetCurrentTrack(), 2U);
    EXPECT_EQ(writer.GetTime(), 100);

    writer.EndOfTrack();
    writer.Init(0, 2, 0);
    ASSERT_EQ(writer.GetSong().tracks.size(), 2U);
    EXPECT_TRUE(writer.GetSong().tracks[1].empty());
}

TEST(MidiSymbolicInterface, AppendsEachEventAtTheCurrentTimeAndTrack)
{
    struct Case {
        std::function<void(Midi_symbolic_interface&)> call;
        int status;
        std::string data;
    };
    // Meta events keep type and length ahead of their payload: 500,000 is 07A120 after 5103.
    // Oversized arguments lose their high bits (0x13C becomes 3C), the denominator 8 is stored as
    // its exponent 3, and -3 sharps as FD.
    const Case cases[] = {
        {[](auto& writer) { writer.NoteOn(3, 0x13C, 0x140); }, 0x93, "3C40"},
        {[](auto& writer) { writer.NoteOff(3, 60, 0); }, 0x83, "3C00"},
        {[](auto& writer) { writer.Tempo(500'000); }, 0xFF, "5103 07A120"},
        {[](auto& writer) { writer.ProgramChange(9, 0x128); }, 0xC9, "28"},
        {[](auto& writer) { writer.SetVolume(1, 100); }, 0xB1, "0764"},
        {[](auto& writer) { writer.TimeSignature(6, 8, 24, 8); }, 0xFF, "5804 06031808"},
        {[](auto& writer) { writer.KeySignature(-3, 1); }, 0xFF, "5902 FD01"},
        {[](auto& writer) { writer.EndOfTrack(); }, 0xFF, "2F00"},
    };
    for (const Case& row : cases) {
        Midi_symbolic_interface writer;
        writer.Init(0, 2, 0);
        writer.NextTrack();
        writer.NextTrack();
        // Must follow the NextTrack calls, which would reset the time.
        writer.AdvanceTime(240);
        row.call(writer);
        ASSERT_EQ(writer.GetSong().tracks[1].size(), 1U) << row.data;
        const Midi_struct& event = writer.GetSong().tracks[1][0];
        EXPECT_EQ(event.status, row.status) << row.data;
        EXPECT_EQ(event.data, FromHex(row.data)) << row.data;
        EXPECT_EQ(event.time, 240) << row.data;
        EXPECT_EQ(event.track, 1) << row.data;
    }
}

}  // namespace
}  // namespace partora

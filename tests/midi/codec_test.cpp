/*
 * Tests reading, writing, converting and searching Standard MIDI Files, mostly with small files
 * spelled in hex. A decoder turns bytes into songs of timed events, sorted by file track, by
 * channel or both; an encoder turns tracks back into bytes; Midi_file joins the two to convert
 * between one track and several. Most checks either compare the exact bytes or decode the result
 * again and compare its notes. Error texts are compared whole, with their spaces, so a change of
 * wording breaks these tests. One test reads songs installed on the system and fails if there are
 * none.
 */
#include "midi/midi_key.h"
#include "midi_samples.h"

#include <gmock/gmock.h>

#include <sstream>

namespace partora {
namespace {

using testing::ElementsAre;

// Gives the text of the error, or an empty string if the bytes decode.
std::string DecodingError(const std::string& bytes)
{
    return ErrorOf([&] { Midi_decoder(bytes).Decode(); });
}

TEST(MidiCodec, NamesWhatIsWrongWithAFile)
{
    // The header stops after the format number. The cases that use it add the count of tracks and
    // the division themselves, to get one of them wrong at a time.
    const std::string header = "4D546864 00000006 0001";
    const std::string track = "4D54726B 00000004 00FF2F00";
    // Some cases lie about size: a count of two tracks with one present, or a text of 0x0FFFFFFF
    // bytes with one byte there. A delta time may take four bytes at most, so the one of five is
    // refused. The last case starts with data bytes before there is a status to repeat.
    const std::pair<std::string, std::string> cases[] = {
        {"RIFF" + FileOfHex({"00FF2F00"}), "Unknown file header !"},
        {FileOfHex({"00FF2F00"}).substr(0, 24), "Not a SMF source !"},
        {FromHex(header + "0000 01E0" + track), "No Midi tracks to process !"},
        {FromHex(header + "0001 0000" + track), "PPQN is 0 !"},
        {FromHex(header + "0002 01E0" + track), "Problems in file decoding !"},
        {FileOfHex({"00FF2F00", ""}), "Incorrect Midi track size"},
        {FileOfHex({"FFFFFFFF7F FF2F00"}), "Delta Time decoding error "},
        {FileOfHex({"00 FF01 FFFFFF7F 41"}), "Reached the end of the buffer! "},
        {FileOfHex({"00 3C40 00FF2F00"}), "Problems in file decoding !"},
    };
    for (const auto& [bytes, message] : cases)
        EXPECT_EQ(DecodingError(bytes), message);
    // Format 2 is refused by GetFormat, though Decode can read such a file.
    EXPECT_EQ(ErrorOf([] { Midi_buffer(FromHex("4D546864 00000006 0002")).GetFormat(); }), "Format not supported !");

    // The songs are given their tracks before the division is looked at, and keep them.
    Midi_decoder noDivision(FromHex(header + "0001 0000" + track));
    Midi_song song;
    noDivision.SetTargets(&song, &song);
    EXPECT_EQ(ErrorOf([&] { noDivision.Decode(DecodeMode::Both); }), "PPQN is 0 !");
    // Both targets are the same song, so it gets one track for the file's track and 17 for the
    // channels: sixteen, and one for events that belong to no channel.
    EXPECT_EQ(song.tracks.size(), 1U + 17U);
}

TEST(MidiCodec, RefusesEveryTruncation)
{
    // The second track has a two-byte delta time (83 60 is 3 * 128 + 96 = 480), running status and
    // a system exclusive message, so that cuts fall inside each of these.
    const std::string file = FileOfHex({"00FF510307A120 00FF2F00", "00C028 00903C7F 8360 3C00 00F0020102 00FF2F00"});
    // The whole file has to decode first; otherwise the refusals below could have a cause other
    // than the cut.
    EXPECT_EQ(DecodingError(file), "");
    for (std::size_t size = 0; size < file.size(); ++size)
        EXPECT_NE(DecodingError(file.substr(0, size)), "") << size;
}

TEST(MidiCodec, RunningStatusKeepsNoteOnsAndNoteOffsApart)
{
    // The bytes 40 40 occur twice under running status. After 90 they start key 64, and after 80
    // they end it, although the velocity is not zero. The empty text between the notes does not
    // end the running status. Key 64 thus sounds from 16 to 48.
    const auto song =
        Midi_decoder(FileOfHex({"00903C40 103C00 003E40 004040 00FF0100 004140 10803E40 104040 104140"})).Decode();
    EXPECT_THAT(NotesOf(song.tracks[0]), ElementsAre(PlayedNote{0, 16, 60}, PlayedNote{16, 32, 62},
                                                     PlayedNote{16, 48, 64}, PlayedNote{16, 64, 65}));
}

TEST(MidiCodec, SkipsWhatFollowsTheEndOfATrack)
{
    // The three zeros lie within the length of the first track but after its end. The second track
    // is still found, since the next chunk begins where the length says.
    const auto song = Midi_decoder(FileOfHex({"00FF2F00 000000", "00903C40 103C00 00FF2F00 00"})).Decode();
    EXPECT_THAT(NotesOf(song.tracks[1]), ElementsAre(PlayedNote{0, 16, 60}));
}

TEST(MidiCodec, ConvertsBetweenTheFormatsWithoutLoss)
{
    // The length 81 48 is 128 + 72 = 200, and 400 hex digits make those 200 bytes. It takes two
    // bytes to write, so the length itself is tested as well.
    const std::string exclusive = "00 F0 8148" + std::string(400, '5');
    // The file already has the shape that a conversion to several tracks produces: a first track
    // without notes, then one track for each channel in rising order, with each status written
    // out. Only so can the way there and back give the same bytes.
    const std::string original =
        FileOfHex({exclusive + "00FF2F00", "8100 903C40 FFFFFF7F 803C00 00FF2F00", "8100 953E40 01 853E00 00FF2F00"});
    const Midi_decoder single(Midi_file::Convert(SmfFormat::SingleTrack, Midi_decoder(original)).GetBytes());
    ASSERT_EQ(single.GetNumTracks(), 1);
    // Both notes start at 128. In the single track the lower track comes first, and the second
    // note follows with a delta time of 0.
    EXPECT_THAT(single.GetBytes(), testing::HasSubstr(FromHex("8100 903C40 00 953E40 01 853E00")));
    EXPECT_EQ(Midi_file::Convert(SmfFormat::MultiTrack, single).GetBytes(), original);
    EXPECT_EQ(ErrorOf([&] { Midi_file::Convert(SmfFormat::SingleTrack, single); }), "Dest format=Source format !");
}

TEST(MidiCodec, WritesTheConductorAndEveryTrackWithEvents)
{
    std::vector<Midi_track> tracks(301, TrackOf({{0, 480}}));
    // Tracks 0 and 7 hold only their end. Track 0 is written all the same, as the conductor, and
    // track 7 is left out, which makes 300 of 301. That count no longer fits in one byte.
    tracks[0] = tracks[7] = {Midi_struct::MetaEvent(960, Meta::EndOfTrack, {})};
    EXPECT_EQ(FileOf(tracks).Decode().tracks.size(), 300U);
}

TEST(MidiCodec, ReportsAFileThatCannotBeReadOrWritten)
{
    const TemporaryFolder folder;
    EXPECT_EQ(ErrorOf([&] { Midi_buffer().LoadFile(folder / "none.mid"); }), "Invalid path !");
    EXPECT_EQ(ErrorOf([&] { Midi_buffer("x").SaveFile(folder / "no/such.mid"); }), "Incorrect destination path ! ");
    // Here the path and the buffer are both empty, and the path is reported: it is checked first.
    EXPECT_EQ(ErrorOf([&] { Midi_buffer().SaveFile(""); }), "Incorrect destination path ! ");
    EXPECT_EQ(ErrorOf([&] { Midi_buffer().SaveFile(folder / "empty.mid"); }), "Empty out buffer, can not save !");
    // A file that was read keeps its own texts.
    EXPECT_EQ(ErrorOf([&] { Midi_decoder("x").SaveFile(""); }), "Destination file name is incorrect ! ");
    EXPECT_EQ(ErrorOf([&] { Midi_decoder().SaveFile(folder / "empty.mid"); }), "Empty out buffer, can not save ! ");
}

TEST(MidiCodec, EditsItsBytesAndFlag)
{
    Midi_buffer buffer;
    // Only the low byte of a number is kept: 0x1FF is stored as FF, and 0x101 is inserted as 01
    // before the byte at index 1.
    buffer.AddByte(0x1FF);
    buffer.AddBytes(FromHex("0203"));
    buffer.InsertByte(0x101, 1);
    buffer.SetFlag(7);
    EXPECT_EQ(buffer.GetBytes(), FromHex("FF010203"));
    EXPECT_EQ(buffer.GetSize(), 4U);
    // Values are read with the high byte first. A length of zero gives 0, even at the end of the
    // buffer.
    EXPECT_EQ(buffer.GetValue(0, 4), 0xFF010203U);
    EXPECT_EQ(buffer.GetValue(4, 0), 0U);
    EXPECT_EQ(buffer.GetFlag(), 7);
    buffer.SetBytes("AB");
    EXPECT_EQ(buffer.GetBytes(), "AB");
    buffer.Clear();
    EXPECT_EQ(buffer.GetSize(), 0U);
    EXPECT_EQ(buffer.GetFlag(), 0);
}

TEST(MidiCodec, KeepsAReadFileAsItWasRead)
{
    const TemporaryFolder folder;
    // Loading does not decode, so the long second track need not hold valid events.
    const std::string file = FileOfHex({"00FF2F00", "00F0" + std::string(2 * 30'000, '0')});
    ASSERT_TRUE(WriteFile(folder / "song.mid", file));

    Midi_buffer_IO read;
    EXPECT_EQ(ErrorOf([&] { read.GetSize(); }), "Can't get buf_len ");
    read.LoadFile(folder / "song.mid", true);
    EXPECT_EQ(read.GetBytes(), file.substr(0, 14));
    read.LoadFile(folder / "song.mid");
    EXPECT_EQ(read.GetSize(), file.size());
    // Loading replaces the bytes that the buffer held before; it does not append to them.
    Midi_buffer plain("earlier bytes");
    plain.LoadFile(folder / "song.mid");
    EXPECT_EQ(plain.GetBytes(), file);
    // The pass with only the header comes last on purpose: the checks below expect the buffer to
    // hold just those fourteen bytes.
    for (const bool headerOnly : {false, true}) {
        std::istringstream stream(file);
        read.LoadStream(stream, headerOnly);
        EXPECT_EQ(read.GetBytes(), headerOnly ? file.substr(0, 14) : file);
    }

    // On this type the four calls that would change the bytes do nothing. Clear does drop them, so
    // GetSize fails again, but it leaves the flag, while Clear on a plain Midi_buffer sets it to
    // 0.
    read.AddByte(1);
    read.AddBytes("x");
    read.InsertByte(1, 0);
    read.SetBytes("x");
    EXPECT_EQ(read.GetBytes(), file.substr(0, 14));
    read.SetFlag(3);
    read.Clear();
    EXPECT_EQ(read.GetFlag(), 3);
    EXPECT_EQ(ErrorOf([&] { read.GetSize(); }), "Can't get buf_len ");

    std::istringstream failed;
    // A stream that has already failed is reported with the same text as a path that cannot be
    // opened.
    failed.setstate(std::ios::failbit);
    EXPECT_EQ(ErrorOf([&] { read.LoadStream(failed); }), "Invalid path !");
    EXPECT_EQ(ErrorOf([&] { read.LoadFile(""); }), "Invalid path !");
    EXPECT_EQ(ErrorOf([&] { Midi_buffer().LoadFile(""); }), "Invalid path !");
}

TEST(MidiCodec, DecodesByChannelAndByTrack)
{
    Midi_decoder file(FileOfHex(
        {"00FF510307A120 00FF2F00", "00C528 00953C40 10853C00 00FF2F00", "00903E40 00F7020102 10803E00 00FF2F00"}));
    for (const DecodeMode mode : {DecodeMode::ByChannel, DecodeMode::ByTrack, DecodeMode::Both}) {
        Midi_song byChannel;
        Midi_song byTrack;
        file.SetTargets(&byChannel, &byTrack);
        // Songs and flag start afresh for each mode, so a result of the mode before cannot pass
        // for one of this mode.
        file.SetFlag(0);
        file.Decode(mode);
        if (mode != DecodeMode::ByTrack) {
            ASSERT_EQ(byChannel.tracks.size(), 17U);
            // Decoding by channel leaves the number of channels in use in the flag, here 0 and 5.
            // Decoding by track alone does not touch it.
            EXPECT_EQ(file.GetFlag(), 2);
            EXPECT_EQ(byChannel.tracks[0].size(), 2U);
            EXPECT_EQ(byChannel.tracks[5].size(), 3U);
            // The tempo, each track's end and the escape.
            EXPECT_EQ(byChannel.tracks[16].size(), 5U);
            // Events without a channel are gathered file track by file track: the tempo, the ends
            // of tracks 0 and 1, then the escape from track 2 at index 3. Each event remembers the
            // track that it came from.
            EXPECT_EQ(byChannel.tracks[16][3].track, 2);
        } else {
            EXPECT_TRUE(byChannel.tracks.empty());
            EXPECT_EQ(file.GetFlag(), 0);
        }
        if (mode != DecodeMode::ByChannel) {
            ASSERT_EQ(byTrack.tracks.size(), 3U);
            EXPECT_EQ(byTrack.tracks[1].size(), 4U);
            // The data of an escape begins with its length byte, so two bytes of content are
            // stored as three.
            EXPECT_EQ(byTrack.tracks[2][1].data, FromHex("020102"));
            EXPECT_EQ(byTrack.tracks[2][1].track, 2);
        } else {
            EXPECT_TRUE(byTrack.tracks.empty());
        }
    }

    Midi_song both;
    file.SetTargets(&both, &both);
    file.Decode(DecodeMode::Both);
    // One song for both: the file's tracks first, then the channels.
    ASSERT_EQ(both.tracks.size(), 3U + 17U);
    EXPECT_EQ(both.tracks[1].size(), 4U);
    // The file has three tracks, so channel 5 is found at 3 + 5.
    EXPECT_EQ(both.tracks[3 + 5].size(), 3U);
    EXPECT_EQ(both.tracks[3 + 16].size(), 5U);
}

TEST(MidiCodec, WritesDeltaTimesAsVariableLengthQuantities)
{
    // Seven bits go into each byte, and all but the last have the top bit set: 0x80 becomes 81 00.
    // The largest value in four bytes is 0x0FFFFFFF; one more comes out as a single zero.
    const std::pair<Ticks, std::string> cases[] = {
        {0x0FFFFFFF, "FFFFFF7F"}, {0, "00"}, {0x80, "8100"}, {0x3FFF, "FF7F"}, {0x4000, "818000"}, {0x10000000, "00"},
    };
    for (const auto& [delta, bytes] : cases) {
        Midi_encoder encoder;
        // The encoder is given the times of the previous and the current event and writes the
        // difference. Starting from 100 shows that it does not write the time itself.
        encoder.WriteVarLen(100, 100 + delta);
        EXPECT_EQ(encoder.GetBytes(), FromHex(bytes)) << delta;
    }
}

TEST(MidiCodec, CountsTheEndOfTrackInTheTrackLength)
{
    Midi_encoder encoder;
    // The two notes take 4 + 5 = 9 bytes, but the length says 13: it counts the four bytes of the
    // end of track in advance. WriteTrack must therefore be followed by WriteEndOfTrack, or the
    // chunk is shorter than it claims.
    encoder.WriteTrack(TrackOf({{0, 0x80}}));
    EXPECT_EQ(encoder.GetBytes(), FromHex("4D54726B 0000000D 00903C64 8100803C00"));
    encoder.WriteEndOfTrack();
    EXPECT_EQ(encoder.GetBytes().substr(8), FromHex("00903C64 8100803C00 00FF2F00"));
}

TEST(MidiCodec, ExportsTheSourceTracks)
{
    Midi_file file;
    EXPECT_EQ(ErrorOf([&] { file.Encode(SmfFormat::MultiTrack); }), "Incorrect destination path !");
    const Midi_struct end = Midi_struct::MetaEvent(0, Meta::EndOfTrack, {});
    file.GetSourceTracks().tracks.assign(9, {end});
    file.GetSourceTracks().division = 96;
    // Only tracks 2, 5 and 8 have notes, and the key of each is its own number. With the conductor
    // that makes four tracks in the file, and source track 8 becomes track 3.
    for (const std::size_t track : {2, 5, 8}) {
        Midi_track& events = file.GetSourceTracks().tracks[track];
        events = TrackOf({{0, 480, static_cast<int>(track)}});
        events.push_back(Midi_struct::MetaEvent(960, Meta::EndOfTrack, {}));
    }
    file.Encode(SmfFormat::MultiTrack);
    const Midi_decoder written(file.GetEncoder().GetBytes());
    EXPECT_EQ(written.GetNumTracks(), 4);
    // The division written is 480, although the source says 96, and the times are not scaled: the
    // note still ends at 480.
    EXPECT_EQ(written.GetDivision(), 480);
    const Midi_song song = written.Decode();
    ASSERT_EQ(song.tracks.size(), 4U);
    EXPECT_THAT(NotesOf(song.tracks[3]), ElementsAre(PlayedNote{0, 480, 8}));
    // The end of track that the writer left is taken away; the file's own follows the last note.
    EXPECT_EQ(song.tracks[3].back().time, 480);
    // The end of track is removed from the source song itself: three events went in, two are left.
    // Encoding thus changes its source, and the call below works on the shortened tracks.
    EXPECT_EQ(file.GetSourceTracks().tracks[8].size(), 2U);

    file.Encode(SmfFormat::SingleTrack);
    const Midi_decoder single(file.GetEncoder().GetBytes());
    EXPECT_EQ(single.GetFormat(), SmfFormat::SingleTrack);
    EXPECT_EQ(single.GetNumTracks(), 1);
    EXPECT_EQ(single.GetDivision(), 480);
    // Three tracks of two events each, and one end of track for all.
    EXPECT_EQ(single.Decode().tracks[0].size(), 7U);
    EXPECT_EQ(ErrorOf([&] { file.Encode(static_cast<SmfFormat>(2)); }), "Unknown Midi Format !");

    using enum Midi_file::Held;
    struct Case {
        Midi_file::Held what;
        bool keepsTracks, keepsImage;
    };
    // Clearing the tracks by file track or all songs drops the source tracks but not the encoded
    // bytes; clearing the encoder does the reverse. Clearing the songs by channel or the decoder
    // touches neither.
    for (const auto& [what, keepsTracks, keepsImage] :
         {Case{ByChannel, true, true}, Case{ByTrack, false, true}, Case{Songs, false, true}, Case{Decoder, true, true},
          Case{Encoder, true, false}, Case{All, false, false}}) {
        // A new file for each case, since a cleared part would be missing in the next one.
        Midi_file cleared;
        cleared.GetSourceTracks().tracks.assign(2, TrackOf({{0, 480}}));
        cleared.Encode(SmfFormat::MultiTrack);
        cleared.Clear(what);
        EXPECT_EQ(cleared.GetSourceTracks().tracks.empty(), !keepsTracks) << static_cast<int>(what);
        EXPECT_EQ(cleared.GetEncoder().GetBytes().empty(), !keepsImage) << static_cast<int>(what);
    }
}

TEST(MidiCodec, ConvertsAFileOnDisk)
{
    const TemporaryFolder folder;
    const std::string multitrack = FileOfHex({"00FF510307A120 00FF2F00", "00903C40 8360803C00 00FF2F00"});
    ASSERT_TRUE(WriteFile(folder / "multi.mid", multitrack));
    // Only the header is read before the formats are compared.
    ASSERT_TRUE(WriteFile(folder / "header.mid", multitrack.substr(0, 14)));

    Midi_file file;
    EXPECT_EQ(ErrorOf([&] { file.Convert(SmfFormat::SingleTrack, ""); }), "No source to load !");
    EXPECT_EQ(ErrorOf([&] { file.Convert(SmfFormat::MultiTrack, folder / "header.mid"); }),
              "Dest format=Source format !");
    // A refused conversion leaves the image that the encoder held.
    file.GetEncoder().SetBytes("held");
    EXPECT_EQ(ErrorOf([&] { file.Convert(static_cast<SmfFormat>(2), folder / "multi.mid"); }), "Incorrect Dest format");
    EXPECT_EQ(file.GetEncoder().GetBytes(), "held");

    ASSERT_TRUE(
        WriteFile(folder / "single.mid", file.Convert(SmfFormat::SingleTrack, folder / "multi.mid").GetBytes()));
    EXPECT_EQ(file.GetEncoder().GetFormat(), SmfFormat::SingleTrack);
    // The same Midi_file is used again, so nothing of the first conversion may slip into the
    // second. The bytes match because the source has a conductor and one track for its one
    // channel.
    EXPECT_EQ(file.Convert(SmfFormat::MultiTrack, folder / "single.mid").GetBytes(), multitrack);
}

/// Files as other programs write them.
TEST(MidiCodec, ReadsWhatOtherProgramsWrite)
{
    // Chunks of other kinds, before, between and after the tracks, are not tracks.
    const std::string alien = "XFIH" + FromHex("00000004 00903C40");
    const std::string tracks = FileOfHex({"00903C40 103C00 00FF2F00", "00903E40 103E00 00FF2F00"});
    // The second track starts after the header of 14 bytes, the 8 bytes before the first track's
    // events and the 11 bytes of those events, at 33. The foreign chunk has to go in exactly there
    // to lie between two chunks.
    const std::size_t second = 14 + 8 + FromHex("00903C40 103C00 00FF2F00").size();
    const std::string mixed =
        tracks.substr(0, 14) + alien + tracks.substr(14, second - 14) + alien + tracks.substr(second) + alien;
    const Midi_song song = Midi_decoder(mixed).Decode();
    ASSERT_EQ(song.tracks.size(), 2U);
    EXPECT_THAT(NotesOf(song.tracks[1]), ElementsAre(PlayedNote{0, 16, 62}));

    // A track without its end of track keeps its last event when it changes format.
    const Midi_decoder unended(FileOfHex({"00FF2F00", "00903C40 103C00"}));
    const Midi_decoder single(Midi_file::Convert(SmfFormat::SingleTrack, unended).GetBytes());
    EXPECT_THAT(NotesOf(single.Decode().tracks[0]), ElementsAre(PlayedNote{0, 16, 60}));

    // A file of one format but several tracks becomes a file of tracks in order of time.
    std::string several = FileOfHex({"00903C40 203C00 00FF2F00", "10903E40 103E00 00FF2F00"});
    // Bytes 8 and 9 hold the format with the high byte first, so this alone turns format 1 into 0
    // and leaves the two tracks.
    several[9] = 0;
    const Midi_song byChannel =
        Midi_decoder(Midi_file::Convert(SmfFormat::MultiTrack, Midi_decoder(several)).GetBytes()).Decode();
    // Both tracks play on channel 0, so their notes meet in one track after the conductor.
    ASSERT_EQ(byChannel.tracks.size(), 2U);
    EXPECT_THAT(NotesOf(byChannel.tracks[1]), ElementsAre(PlayedNote{0, 32, 60}, PlayedNote{16, 32, 62}));
}

TEST(MidiCodec, ReadsFilesOfEachFormatAsOthersWriteThem)
{
    // One track, running status carried over a tempo change and a text, and no end of track.
    std::string single = FileOfHex({"00FF510307A120 00903C40 10FF510307A120 003C00 00FF010141 00 3E40 10 3E00"});
    single[9] = 0;
    const Midi_decoder single0(single);
    EXPECT_THAT(NotesOf(single0.Decode().tracks[0]), ElementsAre(PlayedNote{0, 16, 60}, PlayedNote{16, 32, 62}));
    const Midi_song multitrack = Midi_decoder(Midi_file::Convert(SmfFormat::MultiTrack, single0).GetBytes()).Decode();
    ASSERT_EQ(multitrack.tracks.size(), 2U);
    // The two tempo changes and the text go to the conductor, and the writer adds an end of track,
    // which the source did not have.
    EXPECT_EQ(multitrack.tracks[0].size(), 4U);
    EXPECT_THAT(NotesOf(multitrack.tracks[1]), ElementsAre(PlayedNote{0, 16, 60}, PlayedNote{16, 32, 62}));

    // Tracks that are songs of their own are read one after the other, but not converted.
    std::string sequences = FileOfHex({"00903C40 103C00 00FF2F00", "00903E40 203E00 00FF2F00"});
    sequences[9] = 2;
    const Midi_decoder patterns(sequences);
    const Midi_song read = patterns.Decode();
    ASSERT_EQ(read.tracks.size(), 2U);
    // The second track counts its time from 0 again; it does not go on from the end of the first.
    EXPECT_THAT(NotesOf(read.tracks[1]), ElementsAre(PlayedNote{0, 32, 62}));
    EXPECT_EQ(ErrorOf([&] { Midi_file::Convert(SmfFormat::SingleTrack, patterns); }), "Format not supported !");
}

TEST(MidiCodec, RefusesATrackThatRunsPastTheFileAndKeepsWhatWasRead)
{
    const std::string first = FromHex("4D54726B 00000007 00903C40 103C00");
    const std::string second = FromHex("4D54726B 00000010 00903E40 103E00 00FF2F00");
    const std::string header = FromHex("4D546864 00000006 0001 0002 01E0");
    // The header promises two tracks. In one file the second track claims 16 bytes and has 11, in
    // the other it claims 8 and has 4, so the check must hold whether or not its events look
    // complete.
    for (const std::string& file : {header + first + second, header + first + FromHex("4D54726B 00000008 00903E40")}) {
        Midi_decoder decoder(file);
        Midi_song song;
        decoder.SetTargets(&song, &song);
        EXPECT_EQ(ErrorOf([&] { decoder.Decode(DecodeMode::ByTrack); }), "Reached the end of the buffer! ");
        // The song has a place for both tracks from the start, so its size is 2 even though the
        // second could not be read.
        ASSERT_EQ(song.tracks.size(), 2U);
        EXPECT_THAT(NotesOf(song.tracks[0]), ElementsAre(PlayedNote{0, 16, 60}));
    }
}

TEST(MidiCodec, ReadsTheHeaderAsWritten)
{
    // One byte past the smallest file, the tracks are looked for.
    EXPECT_EQ(DecodingError(FileOfHex({"00FF2F00"}).substr(0, 25)), "Reached the end of the buffer! ");
    // The format bytes 01 00 are read as format 0, by the second byte. The count of tracks below
    // uses both bytes.
    EXPECT_EQ(Midi_buffer(FromHex("4D546864 00000006 0100 0001 01E0")).GetFormat(), SmfFormat::SingleTrack);
    // The tracks follow the fourteen bytes of the header, whatever length it gives itself.
    std::string unmeasured = FileOfHex({"00903C40 103C00 00FF2F00"});
    // Byte 7 is the low byte of the header's length, which now says 0.
    unmeasured[7] = 0;
    EXPECT_THAT(NotesOf(Midi_decoder(unmeasured).Decode().tracks[0]), ElementsAre(PlayedNote{0, 16, 60}));
    // Files of more than 255 tracks are written, and read back.
    EXPECT_EQ(Midi_buffer(FromHex("4D546864 00000006 0001 0100 01E0")).GetNumTracks(), 256);
}

TEST(MidiCodec, ReadsSystemCommonMessagesWithTheirOwnLengths)
{
    // F2 is followed by two data bytes, F3 by one, F6 and F8 by none. Taking a wrong length for
    // one of them would shift all that follows, so the note at the end shows that each was right.
    const Midi_song song = Midi_decoder(FileOfHex({"00F20102 00F305 00F6 00F8 00903C40 00FF2F00"})).Decode();
    std::vector<std::pair<int, std::string>> events;
    for (const Midi_struct& event : song.tracks[0])
        events.emplace_back(event.status, event.data);
    using Event = std::pair<int, std::string>;
    EXPECT_THAT(events, ElementsAre(Event{0xF2, "\x01\x02"}, Event{0xF3, "\x05"}, Event{0xF6, ""}, Event{0xF8, ""},
                                    Event{0x90, "\x3C\x40"}, Event{0xFF, FromHex("2F00")}));
}

TEST(MidiCodec, MergesSimultaneousEventsLowerTrackFirst)
{
    // At time 10 three events meet: key 62 ends in track 0, then key 60 ends and key 64 starts in
    // track 1. The order of the tracks decides first, then the order within the track.
    const Midi_song song{{TrackOf({{0, 10, 62}}), TrackOf({{0, 10, 60}, {10, 20, 64}})}};
    const Midi_track merged = song.MergeTracks();
    std::vector<int> keys;
    for (const Midi_struct& event : merged)
        keys.push_back(event.Byte(0));
    EXPECT_THAT(keys, ElementsAre(62, 60, 62, 60, 64, 64));
    // Merging relies on tracks that are already in order of time. One that goes from 10 back to 0
    // is refused, not sorted.
    const Midi_song unordered{{{Midi_struct::Message(10, MidiType::NoteOn, 0, {60, 1}),
                                Midi_struct::Message(0, MidiType::NoteOn, 0, {60, 1})}}};
    EXPECT_EQ(ErrorOf([&] { unordered.MergeTracks(); }), "Corrupted track found !");
}

/// Of the package openttd-openmsx: files of format 1 that other programs wrote.
const Path kSongs = "/usr/share/games/openttd/baseset/openmsx";

/// The notes of each channel in use, in order of time, from a song by channel.
std::vector<std::vector<PlayedNote>> NotesByChannel(Midi_song song)
{
    std::vector<std::vector<PlayedNote>> channels;
    // The track after the sixteen channels holds no notes and is left out. Decoding by channel
    // adds one file track after another, so a channel used by two tracks has to be sorted first;
    // the stable sort keeps events of the same time in their order. The song is taken by value, so
    // the caller's stays as it was.
    for (Midi_track& track : std::span(song.tracks).first(kMidiChannels)) {
        std::ranges::stable_sort(track, {}, &Midi_struct::time);
        if (!track.empty())
            channels.push_back(NotesOf(track));
    }
    return channels;
}

TEST(MidiCodec, ConvertsTheFilesOfOthersBothWaysWithoutLosingANote)
{
    std::vector<Path> songs;
    std::error_code missing;
    // With an error code, a missing folder gives an empty range instead of an exception, and the
    // assertion below can then say what to install.
    for (const auto& entry : std::filesystem::directory_iterator(kSongs, missing)) {
        if (entry.path().extension() == ".mid")
            songs.push_back(entry.path());
    }
    // The package list installs these songs; without them the test would prove nothing.
    ASSERT_FALSE(songs.empty()) << "no songs in " << kSongs << ": install openttd-openmsx (scripts/setup)";

    const TemporaryFolder folder;
    for (const Path& song : songs) {
        Midi_decoder original;
        original.LoadFile(song);
        Midi_song byChannel;
        // Decoding by channel needs no target for the file's tracks, so that one may be null.
        original.SetTargets(&byChannel, nullptr);
        original.Decode(DecodeMode::ByChannel);

        Midi_file file;
        ASSERT_TRUE(WriteFile(folder / "single.mid", file.Convert(SmfFormat::SingleTrack, song).GetBytes()));
        Midi_file back;
        const Midi_decoder multitrack(back.Convert(SmfFormat::MultiTrack, folder / "single.mid").GetBytes());
        // The flag holds the number of channels in use since the decoding above. The converted
        // file has a track for each of them and the conductor.
        EXPECT_EQ(multitrack.GetNumTracks(), original.GetFlag() + 1) << song;
        EXPECT_EQ(multitrack.GetDivision(), original.GetDivision()) << song;

        Midi_song restored;
        Midi_decoder reread(multitrack.GetBytes());
        reread.SetTargets(&restored, nullptr);
        reread.Decode(DecodeMode::ByChannel);
        // Notes are compared by channel because the conversion does not keep the original division
        // into tracks.
        EXPECT_EQ(NotesByChannel(restored), NotesByChannel(byChannel)) << song;
    }
}

TEST(MidiCodec, FindsEventsByTheirStatusAndFirstBytes)
{
    const Midi_song song =
        Midi_decoder(FileOfHex({"00FF0301 41 00FF5902FD01", "00903C40 00913C40 00903E40 10803C00 00FF030142"}))
            .Decode();
    using Places = std::vector<EventPlace>;
    EXPECT_EQ(song.FindEvents(Midi_struct::Message(0, MidiType::NoteOn, 0, {60})), Places({{1, 0}}));
    // Events match if the status is equal and the data begins with the given bytes. Without bytes,
    // each note-on of channel 0 matches, but not the one at place 1, whose status is 91.
    EXPECT_EQ(song.FindEvents(Midi_struct::Message(0, MidiType::NoteOn, 0, {})), Places({{1, 0}, {1, 2}}));
    // The data of a meta event begins with its type, so the type alone finds both track names,
    // whatever their text.
    EXPECT_EQ(song.FindEvents({.status = kMetaStatus, .data = "\x03"}), Places({{0, 0}, {1, 4}}));
    EXPECT_EQ(song.FindEvents(Midi_struct::MetaEvent(0, Meta::TrackName, {'B'})), Places({{1, 4}}));
}

TEST(MidiCodec, NamesEveryKeyAsItsSignatureHasIt)
{
    struct Row {
        int sharps;
        std::string_view major, minor;
    };
    const Row rows[] = {
        {-7, "Cb major", "Ab minor"}, {-6, "Gb major", "Eb minor"}, {-5, "Db major", "Bb minor"},
        {-4, "Ab major", "F minor"},  {-3, "Eb major", "C minor"},  {-2, "Bb major", "G minor"},
        {-1, "F major", "D minor"},   {0, "C major", "A minor"},    {1, "G major", "E minor"},
        {2, "D major", "B minor"},    {3, "A major", "F# minor"},   {4, "E major", "C# minor"},
        {5, "B major", "G# minor"},   {6, "F# major", "D# minor"},  {7, "C# major", "A# minor"},
    };
    for (const Row& row : rows) {
        for (const int mode : {0, 1}) {
            // The signature stands in the second track, behind an empty one, so the search must
            // not stop at the first track.
            const Midi_song song{{{}, {Midi_struct::MetaEvent(0, Meta::KeySignature, {row.sharps, mode})}}};
            EXPECT_EQ(song.GetKeyName(), mode == 1 ? row.minor : row.major) << row.sharps;
        }
        // As commands carry them: the minor keys first.
        EXPECT_EQ(MidiKey::FromCode(row.sharps + 7)->Name(), row.minor);
        // Codes 0 to 14 are the minor keys from seven flats to seven sharps, and 15 to 29 the
        // major keys in the same order. A minor is 0 + 7 = 7, and C# major is 7 + 7 + 15 = 29.
        EXPECT_EQ(MidiKey::FromCode(row.sharps + 7 + 15)->Name(), row.major);
    }
}

TEST(MidiCodec, NamesTheFirstKey)
{
    const auto nameOf = [](std::string_view track) { return Midi_decoder(FileOfHex({track})).Decode().GetKeyName(); };
    // The byte FD is -3, three flats, and 01 means minor. The second signature, of D major, is not
    // looked at.
    EXPECT_EQ(nameOf("00FF5902FD01 00FF59020200"), "C minor");
    // 0x40 would be 64 sharps. A signature outside the table gives this text rather than an error.
    EXPECT_EQ(nameOf("00FF59024000 00FF2F00"), "MIDI key not coded");
    EXPECT_EQ(MidiKey::FromName("A minor")->Code(), 7);
    EXPECT_EQ(MidiKey::FromCode(29)->Name(), "C# major");
    // An unknown name gives an empty result.
    EXPECT_FALSE(MidiKey::FromName("H major"));
}

}  // namespace
}  // namespace partora

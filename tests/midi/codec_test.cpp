#include "midi/midi_key.h"
#include "midi_samples.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

using testing::ElementsAre;

std::string DecodingError(const std::string& bytes)
{
    return ErrorOf([&] { Midi_decoder(bytes).Decode(); });
}

TEST(MidiCodec, NamesWhatIsWrongWithAFile)
{
    const std::string header = "4D546864 00000006 0001";
    const std::string track = "4D54726B 00000004 00FF2F00";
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
    EXPECT_EQ(ErrorOf([] { Midi_buffer(FromHex("4D546864 00000006 0002")).GetFormat(); }), "Format not supported !");
}

TEST(MidiCodec, RefusesEveryTruncation)
{
    const std::string file = FileOfHex({"00FF510307A120 00FF2F00", "00C028 00903C7F 8360 3C00 00F0020102 00FF2F00"});
    EXPECT_EQ(DecodingError(file), "");
    for (std::size_t size = 0; size < file.size(); ++size)
        EXPECT_NE(DecodingError(file.substr(0, size)), "") << size;
}

TEST(MidiCodec, RunningStatusKeepsNoteOnsAndNoteOffsApart)
{
    const auto song =
        Midi_decoder(FileOfHex({"00903C40 103C00 003E40 004040 00FF0100 004140 10803E40 104040 104140"})).Decode();
    EXPECT_THAT(NotesOf(song.tracks[0]), ElementsAre(PlayedNote{0, 16, 60}, PlayedNote{16, 32, 62},
                                                     PlayedNote{16, 48, 64}, PlayedNote{16, 64, 65}));
}

TEST(MidiCodec, SkipsWhatFollowsTheEndOfATrack)
{
    const auto song = Midi_decoder(FileOfHex({"00FF2F00 000000", "00903C40 103C00 00FF2F00 00"})).Decode();
    EXPECT_THAT(NotesOf(song.tracks[1]), ElementsAre(PlayedNote{0, 16, 60}));
}

TEST(MidiCodec, ConvertsBetweenTheFormatsWithoutLoss)
{
    const std::string exclusive = "00 F0 8148" + std::string(400, '5');
    const std::string original =
        FileOfHex({exclusive + "00FF2F00", "8100 903C40 FFFFFF7F 803C00 00FF2F00", "8100 953E40 01 853E00 00FF2F00"});
    const Midi_decoder single(Midi_file::Convert(SmfFormat::SingleTrack, Midi_decoder(original)).GetBytes());
    ASSERT_EQ(single.GetNumTracks(), 1);
    EXPECT_THAT(single.GetBytes(), testing::HasSubstr(FromHex("8100 903C40 00 953E40 01 853E00")));
    EXPECT_EQ(Midi_file::Convert(SmfFormat::MultiTrack, single).GetBytes(), original);
    EXPECT_EQ(ErrorOf([&] { Midi_file::Convert(SmfFormat::SingleTrack, single); }), "Dest format=Source format !");
}

TEST(MidiCodec, WritesTheConductorAndEveryTrackWithEvents)
{
    std::vector<Midi_track> tracks(301, TrackOf({{0, 480}}));
    tracks[0] = tracks[7] = {Midi_struct::MetaEvent(960, Meta::EndOfTrack, {})};
    EXPECT_EQ(FileOf(tracks).Decode().tracks.size(), 300U);
}

TEST(MidiCodec, ReportsAFileThatCannotBeReadOrWritten)
{
    const TemporaryFolder folder;
    EXPECT_EQ(ErrorOf([&] { Midi_buffer().LoadFile(folder / "none.mid"); }), "Invalid path !");
    EXPECT_EQ(ErrorOf([&] { Midi_buffer("x").SaveFile(folder / "no/such.mid"); }), "Incorrect destination path ! ");
    EXPECT_EQ(ErrorOf([&] { Midi_buffer().SaveFile(""); }), "Incorrect destination path ! ");
    EXPECT_EQ(ErrorOf([&] { Midi_buffer().SaveFile(folder / "empty.mid"); }), "Empty out buffer, can not save !");
    // A file that was read keeps its own texts.
    EXPECT_EQ(ErrorOf([&] { Midi_decoder("x").SaveFile(""); }), "Destination file name is incorrect ! ");
    EXPECT_EQ(ErrorOf([&] { Midi_decoder().SaveFile(folder / "empty.mid"); }), "Empty out buffer, can not save ! ");
}

TEST(MidiCodec, FindsEventsByTheirStatusAndFirstBytes)
{
    const Midi_song song =
        Midi_decoder(FileOfHex({"00FF0301 41 00FF5902FD01", "00903C40 00913C40 00903E40 10803C00 00FF030142"}))
            .Decode();
    using Places = std::vector<EventPlace>;
    EXPECT_EQ(song.FindEvents(Midi_struct::Message(0, MidiType::NoteOn, 0, {60})), Places({{1, 0}}));
    EXPECT_EQ(song.FindEvents(Midi_struct::Message(0, MidiType::NoteOn, 0, {})), Places({{1, 0}, {1, 2}}));
    EXPECT_EQ(song.FindEvents({.status = kMetaStatus, .data = "\x03"}), Places({{0, 0}, {1, 4}}));
    EXPECT_EQ(song.FindEvents(Midi_struct::MetaEvent(0, Meta::TrackName, {'B'})), Places({{1, 4}}));
}

TEST(MidiCodec, NamesTheFirstKey)
{
    const auto nameOf = [](std::string_view track) { return Midi_decoder(FileOfHex({track})).Decode().GetKeyName(); };
    EXPECT_EQ(nameOf("00FF5902FD01 00FF59020200"), "C minor");
    EXPECT_EQ(nameOf("00FF59024000 00FF2F00"), "MIDI key not coded");
    EXPECT_EQ(MidiKey::FromName("A minor")->Code(), 7);
    EXPECT_EQ(MidiKey::FromCode(29)->Name(), "C# major");
    EXPECT_FALSE(MidiKey::FromName("H major"));
}

}  // namespace
}  // namespace partora

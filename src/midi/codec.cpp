#include "midi/codec.h"

#include "midi/midi_error.h"

#include <algorithm>

namespace partora {
namespace {

constexpr std::size_t kHeaderSize = 14;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kLargestNonFile = 24;
constexpr std::size_t kMostTracks = 0xFFFF;
constexpr int kLongestVarLen = 4;
constexpr int kContinues = 0x80;
constexpr const char* kEndOfBuffer = "Reached the end of the buffer! ";

constexpr int kSystemExclusive = 0xF0;
constexpr int kSongPosition = 0xF2;
constexpr int kSongSelect = 0xF3;
constexpr int kEscape = 0xF7;

/// Reads the events of one track after another.
class EventReader {
public:
    explicit EventReader(const Midi_buffer& file) : m_file(file) {}

    Midi_track ReadTrack()
    {
        if (m_file.GetBytes().size() < m_position + kChunkHeaderSize)
            throw MidiError(kMalformedMidi);
        const std::size_t length = m_file.GetValue(m_position + 4, 4);
        if (length == 0)
            throw MidiError("Incorrect Midi track size");
        m_position += kChunkHeaderSize;
        m_runningStatus = 0;

        Midi_track track;
        constexpr std::size_t kUsualEventSize = 4;
        track.reserve(std::min(length, m_file.GetBytes().size() - m_position) / kUsualEventSize);
        const std::size_t end = m_position + length;
        for (Ticks time = 0; m_position < end;) {
            time += ReadVarLen();
            track.push_back(ReadEvent(time));
            // Some programs pad the chunk after the end of its track.
            if (track.back().Is(Meta::EndOfTrack) && track.back().MetaContents().empty() && m_position < end)
                SkipTo(end);
        }
        return track;
    }

private:
    int ReadByte() { return static_cast<int>(m_file.GetValue(m_position++, 1)); }

    void SkipTo(std::size_t position)
    {
        if (position > m_file.GetBytes().size())
            throw MidiError(kEndOfBuffer);
        m_position = position;
    }

    std::uint32_t ReadVarLen()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < kLongestVarLen; ++i) {
            const int byte = ReadByte();
            value = value << 7 | (byte & kMidiDataMax);
            if (byte < kContinues)
                return value;
        }
        throw MidiError("Delta Time decoding error ");
    }

    std::uint8_t ReadStatus()
    {
        const int byte = ReadByte();
        if (byte >= kSystemExclusive)
            return static_cast<std::uint8_t>(byte);
        if (byte > kMidiDataMax)
            m_runningStatus = static_cast<std::uint8_t>(byte);
        else if (m_runningStatus == 0)
            throw MidiError(kMalformedMidi);
        else
            --m_position;
        return m_runningStatus;
    }

    /// Reads what there is of a type and a length.
    std::size_t ReadDataLength(const Midi_struct& event)
    {
        switch (event.status) {
        case kMetaStatus: ReadByte(); return ReadVarLen();
        case kSystemExclusive:
        case kEscape: return ReadVarLen();
        case kSongPosition: return 2;
        case kSongSelect: return 1;
        default:
            if (event.Type() == MidiType::System)
                return 0;
            return event.Type() == MidiType::ProgramChange || event.Type() == MidiType::ChannelPressure ? 1 : 2;
        }
    }

    Midi_struct ReadEvent(Ticks time)
    {
        Midi_struct event{time, ReadStatus()};
        const std::size_t start = m_position;
        const std::size_t length = ReadDataLength(event);
        SkipTo(m_position + length);
        event.data.assign(m_file.GetBytes(), start, m_position - start);

        if (event.Type() == MidiType::NoteOn && event.Byte(1) == 0)
            return Midi_struct::Message(time, MidiType::NoteOff, event.Channel(), {event.Byte(0), 0});
        return event;
    }

    const Midi_buffer& m_file;
    std::size_t m_position = kHeaderSize;
    std::uint8_t m_runningStatus = 0;  ///< Of the last channel message.
};

bool HasEvents(const Midi_track& track)
{
    return std::ranges::any_of(track, [](const Midi_struct& event) { return !event.Is(Meta::EndOfTrack); });
}

Midi_song SplitByChannel(const Midi_song& song)
{
    Midi_song split{std::vector<Midi_track>(1 + kMidiChannels), song.division};
    for (Midi_struct& event : song.MergeTracks())
        split.tracks[event.Type() == MidiType::System ? 0 : 1 + event.Channel()].push_back(std::move(event));
    return split;
}

}  // namespace

void Midi_buffer::LoadFile(const Path& path)
{
    auto bytes = ReadFile(path);
    if (!bytes)
        throw MidiError("Invalid path !");
    m_bytes = std::move(*bytes);
}

void Midi_buffer::SaveFile(const Path& path) const
{
    Save(path, "Incorrect destination path ! ", "Empty out buffer, can not save !");
}

void Midi_buffer::Save(const Path& path, const char* badDestination, const char* empty) const
{
    if (path.empty())
        throw MidiError(badDestination);
    if (m_bytes.empty())
        throw MidiError(empty);
    if (!WriteFile(path, m_bytes))
        throw MidiError(badDestination);
}

std::uint32_t Midi_buffer::GetValue(std::size_t offset, std::size_t count) const
{
    if (offset + count > m_bytes.size())
        throw MidiError(kEndOfBuffer);
    std::uint32_t value = 0;
    for (std::size_t i = offset; i < offset + count; ++i)
        value = value << 8 | static_cast<std::uint8_t>(m_bytes[i]);
    return value;
}

SmfFormat Midi_buffer::GetFormat() const
{
    const std::uint32_t format = GetValue(9, 1);
    if (format > 1)
        throw MidiError("Format not supported !");
    return static_cast<SmfFormat>(format);
}

int Midi_buffer::GetNumTracks() const
{
    return static_cast<int>(GetValue(10, 2));
}

int Midi_buffer::GetDivision() const
{
    return static_cast<int>(GetValue(12, 2));
}

Midi_song Midi_decoder::Decode() const
{
    if (!m_bytes.starts_with("MThd"))
        throw MidiError("Unknown file header !");
    if (m_bytes.size() <= kLargestNonFile)
        throw MidiError("Not a SMF source !");
    if (GetNumTracks() == 0)
        throw MidiError("No Midi tracks to process !");
    if (GetDivision() == 0)
        throw MidiError("PPQN is 0 !");

    Midi_song song{{}, GetDivision()};
    EventReader reader(*this);
    for (int i = 0; i < GetNumTracks(); ++i)
        song.tracks.push_back(reader.ReadTrack());
    return song;
}

void Midi_decoder::SaveFile(const Path& path) const
{
    Save(path, "Destination file name is incorrect ! ", "Empty out buffer, can not save ! ");
}

void Midi_encoder::WriteHeader(SmfFormat format, std::size_t trackCount, int division)
{
    m_bytes += "MThd";
    WriteValue(kHeaderSize - kChunkHeaderSize, 4);
    WriteValue(static_cast<std::size_t>(format), 2);
    WriteValue(trackCount, 2);
    WriteValue(division, 2);
}

void Midi_encoder::WriteTrack(const Midi_track& track)
{
    Midi_encoder body;
    Ticks time = 0;
    const auto write = [&](const Midi_struct& event) {
        body.WriteVarLen(event.time - time);
        time = event.time;
        body.WriteValue(event.status, 1);
        body.m_bytes += event.data;
    };
    for (const Midi_struct& event : track) {
        if (!event.Is(Meta::EndOfTrack))
            write(event);
    }
    write(Midi_struct::MetaEvent(time, Meta::EndOfTrack, {}));

    m_bytes += "MTrk";
    WriteValue(body.m_bytes.size(), 4);
    m_bytes += body.m_bytes;
}

void Midi_encoder::SetTrackCount(std::size_t trackCount)
{
    // After the chunk's name, its length and the format.
    constexpr std::size_t kTrackCountAt = kChunkHeaderSize + 2;
    m_bytes.at(kTrackCountAt) = static_cast<char>(trackCount >> 8);
    m_bytes.at(kTrackCountAt + 1) = static_cast<char>(trackCount);
}

void Midi_encoder::WriteValue(std::size_t value, int count)
{
    while (count-- > 0)
        m_bytes += static_cast<char>(value >> 8 * count);
}

void Midi_encoder::WriteVarLen(Ticks value)
{
    value &= (1 << 7 * kLongestVarLen) - 1;
    for (int shift = 7 * (kLongestVarLen - 1); shift > 0; shift -= 7) {
        if (value >> shift != 0)
            m_bytes += static_cast<char>(value >> shift | kContinues);
    }
    m_bytes += static_cast<char>(value & kMidiDataMax);
}

Midi_multitrack_encoder::Midi_multitrack_encoder(int division)
{
    m_encoder.WriteHeader(SmfFormat::MultiTrack, 0, division);
}

void Midi_multitrack_encoder::Add(const Midi_track& track)
{
    if (m_written == 0 || (HasEvents(track) && m_written < kMostTracks)) {
        m_encoder.WriteTrack(track);
        m_encoder.SetTrackCount(++m_written);
    }
}

Midi_buffer Midi_multitrack_encoder::Finish() &&
{
    return std::move(m_encoder);
}

Midi_buffer Midi_file::Encode(const Midi_song& song, SmfFormat format)
{
    if (song.tracks.empty())
        throw MidiError("Incorrect destination path !");

    if (format == SmfFormat::SingleTrack) {
        Midi_encoder encoder;
        encoder.WriteHeader(format, 1, song.division);
        encoder.WriteTrack(song.MergeTracks());
        return encoder;
    }

    Midi_multitrack_encoder tracks(song.division);
    for (const Midi_track& track : song.tracks)
        tracks.Add(track);
    return std::move(tracks).Finish();
}

Midi_buffer Midi_file::Convert(SmfFormat destination, const Midi_decoder& source)
{
    if (source.GetFormat() == destination)
        throw MidiError("Dest format=Source format !");
    const Midi_song song = source.Decode();
    return destination == SmfFormat::MultiTrack ? Encode(SplitByChannel(song), destination) : Encode(song, destination);
}

}  // namespace partora

#include "midi/codec.h"

#include "midi/midi_error.h"

#include <algorithm>
#include <cstddef>
#include <fstream>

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

constexpr int kChannelTracks = kMidiChannels + 1;
/// Of a song by channel: every system and meta event.
constexpr std::size_t kSystemTrack = kMidiChannels;
constexpr std::size_t kStreamPiece = 10'000;

bool IsEndOfTrack(const Midi_struct& event)
{
    return event.Is(Meta::EndOfTrack);
}

/// A chunk's tag of four letters.
bool StartsChunk(std::string_view bytes, std::size_t position)
{
    if (position >= bytes.size() || bytes.size() - position < 4)
        return false;
    return std::ranges::all_of(bytes.substr(position, 4),
                               [](char byte) { return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'); });
}

/// Reads the events of one track after another.
class EventReader {
public:
    /// To the end: a track ends where the bytes end, and one that has none, or none left, is empty; a variable-length
    /// quantity may be longer than four bytes.
    explicit EventReader(const Midi_buffer& file, bool toTheEnd = false)
        : m_file(file), m_toTheEnd(toTheEnd), m_position(FirstChunk(file))
    {
    }

    /// Gives each event of the next track chunk to `take`. The chunks of other kinds that a file may hold are passed
    /// over, as they do not count among the header's tracks.
    void ReadTrack(std::uint8_t track, const auto& take)
    {
        if (!m_toTheEnd)
            return ReadChunk(track, take);
        try {
            ReadChunk(track, take);
        } catch (const CutShort&) {
            // The event that the bytes cut is not taken. One that reached past the end of its chunk took nothing of
            // the next.
            m_position = std::min(m_chunkEnd, m_file.GetBytes().size());
        }
    }

private:
    struct CutShort {};

    /// The header's length tells where its chunk ends: a later kind of file may give it more than its six bytes. A
    /// length that leads to no chunk is wrong, and the tracks follow the six bytes, as they do in any other file.
    static std::size_t FirstChunk(const Midi_buffer& file)
    {
        const std::size_t longer = kChunkHeaderSize + std::size_t{file.GetValue(4, 4)};
        return longer > kHeaderSize && StartsChunk(file.GetBytes(), longer) ? longer : kHeaderSize;
    }

    void ReadChunk(std::uint8_t track, const auto& take)
    {
        m_chunkEnd = std::string::npos;
        FindTrackChunk();
        const std::size_t length = m_file.GetValue(m_position + 4, 4);
        if (length == 0 && !m_toTheEnd)
            throw MidiError("Incorrect Midi track size");
        m_position += kChunkHeaderSize;
        m_runningStatus = 0;

        const std::size_t end = m_position + length;
        // An event is held to its chunk only where another chunk begins at the chunk's end: a length that falls
        // short of the track's last event would otherwise lose the track after it.
        m_chunkEnd = BeginsChunk(end) ? end : std::string::npos;
        for (Ticks time = 0; m_position < end;) {
            time += ReadVarLen();
            Midi_struct event = ReadEvent(time);
            event.track = track;
            const bool ends = IsEndOfTrack(event) && event.MetaContents().empty();
            take(std::move(event));
            if (ends && m_position < end) {
                // Some programs pad the chunk after the end of its track. A length that reaches past the tag of the
                // next chunk is wrong instead, and that chunk follows the end of track.
                if (StartsChunk(m_file.GetBytes(), m_position) && !StartsChunk(m_file.GetBytes(), end))
                    return;
                SkipTo(end);
            }
        }
    }

    /// At the end of the file, or at a chunk's tag of four letters.
    bool BeginsChunk(std::size_t position) const
    {
        return position >= m_file.GetBytes().size() || StartsChunk(m_file.GetBytes(), position);
    }

    int ReadByte()
    {
        if (m_toTheEnd && m_position >= std::min(m_chunkEnd, m_file.GetBytes().size()))
            throw CutShort{};
        return static_cast<int>(m_file.GetValue(m_position++, 1));
    }

    void FindTrackChunk()
    {
        for (;;) {
            if (m_file.GetBytes().size() < m_position + kChunkHeaderSize) {
                if (m_toTheEnd)
                    throw CutShort{};
                throw MidiError(kMalformedMidi);
            }
            if (m_file.GetBytes().compare(m_position, 4, "MTrk") == 0)
                return;
            m_position += kChunkHeaderSize + m_file.GetValue(m_position + 4, 4);
        }
    }

    void SkipTo(std::size_t position)
    {
        if (m_toTheEnd && position > std::min(m_chunkEnd, m_file.GetBytes().size()))
            throw CutShort{};
        if (position > m_file.GetBytes().size()) {
            throw MidiError(kEndOfBuffer);
        }
        m_position = position;
    }

    /// Of at most four bytes; read to the end, as the import reads, of as many as carry the high bit, keeping the low
    /// 32 bits of the value.
    std::uint32_t ReadVarLen()
    {
        std::uint32_t value = 0;
        for (int i = 0; m_toTheEnd || i < kLongestVarLen; ++i) {
            const int byte = ReadByte();
            value = value << 7 | (byte & kMidiDataMax);
            if (byte < kContinues)
                return value;
        }
        throw MidiError("Delta Time decoding error ");
    }

    /// Running status carries the status byte of the last channel message, whatever came between: a note-off that
    /// the file wrote as such stays one, and a note-on stays one whatever notes were struck with no velocity.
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
            event.status = static_cast<std::uint8_t>(static_cast<int>(MidiType::NoteOff) << 4 | event.Channel());
        return event;
    }

    const Midi_buffer& m_file;
    bool m_toTheEnd;
    std::size_t m_position;
    std::uint8_t m_runningStatus = 0;  ///< Of the last channel message.
    /// Read to the end, no event of a chunk reaches past it, when another chunk begins there.
    std::size_t m_chunkEnd = std::string::npos;
};

/// Appends the tracks of the file to the songs that are given, and answers how many channels it uses.
int DecodeInto(const Midi_buffer& file, Midi_song* byChannel, Midi_song* byTrack, bool toTheEnd = false)
{
    if (!file.GetBytes().starts_with("MThd"))
        throw MidiError("Unknown file header !");
    if (file.GetBytes().size() <= kLargestNonFile)
        throw MidiError("Not a SMF source !");
    const int trackCount = file.GetNumTracks();
    if (trackCount == 0)
        throw MidiError("No Midi tracks to process !");

    std::size_t firstTrack = 0;
    if (byTrack) {
        firstTrack = byTrack->tracks.size();
        byTrack->tracks.resize(firstTrack + trackCount);
    }
    std::size_t firstChannel = 0;
    if (byChannel) {
        firstChannel = byChannel->tracks.size();
        byChannel->tracks.resize(firstChannel + kChannelTracks);
    }
    const int division = file.GetDivision();
    if (division == 0)
        throw MidiError("PPQN is 0 !");
    for (Midi_song* song : {byChannel, byTrack}) {
        if (song)
            song->division = division;
    }

    EventReader reader(file, toTheEnd);
    for (int t = 0; t < trackCount; ++t) {
        reader.ReadTrack(static_cast<std::uint8_t>(t), [&](Midi_struct&& event) {
            if (byChannel) {
                const std::size_t channel = event.Type() == MidiType::System ? kSystemTrack : event.Channel();
                byChannel->tracks[firstChannel + channel].push_back(event);
            }
            if (byTrack)
                byTrack->tracks[firstTrack + t].push_back(std::move(event));
        });
        // A track grown an event at a time may hold room for nearly as many again, which a long file would keep for
        // as long as its song is held.
        if (byTrack)
            byTrack->tracks[firstTrack + t].shrink_to_fit();
    }
    if (!byChannel)
        return 0;
    for (Midi_track& track : std::span(byChannel->tracks).subspan(firstChannel))
        track.shrink_to_fit();
    const auto channels = std::span(byChannel->tracks).subspan(firstChannel, kMidiChannels);
    return static_cast<int>(std::ranges::count_if(channels, [](const Midi_track& track) { return !track.empty(); }));
}

bool HasEvents(std::span<const Midi_struct> track)
{
    return std::ranges::any_of(track, [](const Midi_struct& event) { return !IsEndOfTrack(event); });
}

/// A track but for the end of track that closes it. A track that has none loses nothing.
std::span<const Midi_struct> BeforeEndOfTrack(const Midi_track& track)
{
    if (!track.empty() && IsEndOfTrack(track.back()))
        return std::span(track).first(track.size() - 1);
    return track;
}

void DropEndOfTrack(Midi_track& track)
{
    if (!track.empty() && IsEndOfTrack(track.back()))
        track.pop_back();
}

void WriteChunk(Midi_encoder& encoder, std::span<const Midi_struct> track)
{
    encoder.WriteTrack(track);
    encoder.WriteEndOfTrack();
}

/// All events in one track, closed by the one end of track.
void WriteSingleTrack(Midi_encoder& encoder, const Midi_song& song, int division)
{
    Midi_track merged = song.MergeTracks();
    std::erase_if(merged, IsEndOfTrack);
    encoder.WriteHeader(SmfFormat::SingleTrack, 1, division);
    WriteChunk(encoder, merged);
}

/// The first track always, the others unless they are empty.
void WriteMultiTrack(Midi_encoder& encoder, const Midi_song& song, int division)
{
    const auto written = [&](std::size_t index) { return index == 0 || HasEvents(song.tracks[index]); };
    std::size_t count = 0;
    for (std::size_t i = 0; i < song.tracks.size(); ++i)
        count += written(i);
    count = std::min(count, kMostTracks);
    encoder.WriteHeader(SmfFormat::MultiTrack, count, division);
    for (std::size_t i = 0, done = 0; i < song.tracks.size() && done < count; ++i) {
        if (written(i)) {
            WriteChunk(encoder, BeforeEndOfTrack(song.tracks[i]));
            ++done;
        }
    }
}

void WriteSong(Midi_encoder& encoder, const Midi_song& song, SmfFormat format, int division)
{
    switch (format) {
    case SmfFormat::SingleTrack: return WriteSingleTrack(encoder, song, division);
    case SmfFormat::MultiTrack: return WriteMultiTrack(encoder, song, division);
    }
    throw MidiError("Unknown Midi Format !");
}

/// Of a song by channel: the system and meta events first, then each channel in use.
void WriteChannels(Midi_encoder& encoder, Midi_song& song, int division)
{
    std::span<Midi_track> tracks(song.tracks);
    tracks = tracks.last(kChannelTracks);
    // A file of one track has one end of track, the last of its system events; one of several chunks has one in
    // each, and their events come chunk by chunk.
    std::erase_if(tracks[kSystemTrack], IsEndOfTrack);
    for (Midi_track& track : tracks) {
        if (!std::ranges::is_sorted(track, {}, &Midi_struct::time))
            std::ranges::stable_sort(track, {}, &Midi_struct::time);
    }
    const auto channels = tracks.first(kMidiChannels);
    const auto used = [](const Midi_track& track) { return !track.empty(); };
    encoder.WriteHeader(SmfFormat::MultiTrack, 1 + std::ranges::count_if(channels, used), division);
    WriteChunk(encoder, tracks[kSystemTrack]);
    for (const Midi_track& track : channels) {
        if (used(track))
            WriteChunk(encoder, track);
    }
}

void WriteMerged(Midi_encoder& encoder, Midi_song& song, int division)
{
    for (Midi_track& track : song.tracks)
        DropEndOfTrack(track);
    WriteSingleTrack(encoder, song, division);
}

void Write(Midi_encoder& encoder, SmfFormat destination, const Midi_buffer& source, Midi_song& song)
{
    switch (destination) {
    case SmfFormat::MultiTrack:
        DecodeInto(source, &song, nullptr);
        return WriteChannels(encoder, song, source.GetDivision());
    case SmfFormat::SingleTrack:
        DecodeInto(source, nullptr, &song);
        return WriteMerged(encoder, song, source.GetDivision());
    }
    throw MidiError("Incorrect Dest format");
}

}  // namespace

void Midi_buffer::LoadFile(const Path& path)
{
    if (path.empty())
        throw MidiError("Invalid path !");
    auto bytes = ReadFile(path);
    if (!bytes)
        throw MidiError("Invalid path !");
    m_bytes = std::move(*bytes);
}

void Midi_buffer::Clear()
{
    m_bytes.clear();
    m_flag = 0;
}

void Midi_buffer::AddByte(int byte)
{
    m_bytes += static_cast<char>(byte);
}

void Midi_buffer::AddBytes(std::string_view bytes)
{
    m_bytes += bytes;
}

void Midi_buffer::InsertByte(int byte, std::size_t index)
{
    m_bytes.insert(std::min(index, m_bytes.size()), 1, static_cast<char>(byte));
}

void Midi_buffer::SetBytes(std::string_view bytes)
{
    m_bytes = bytes;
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
    if (count == 0)
        return 0;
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

/// All sixteen bits: a file of this program may hold more than 255 tracks.
int Midi_buffer::GetNumTracks() const
{
    return static_cast<int>(GetValue(10, 2));
}

int Midi_buffer::GetDivision() const
{
    return static_cast<int>(GetValue(12, 2));
}

std::size_t Midi_buffer_IO::GetSize() const
{
    if (!m_loaded)
        throw MidiError("Can't get buf_len ");
    return m_bytes.size();
}

void Midi_buffer_IO::Clear()
{
    m_bytes.clear();
    m_bytes.shrink_to_fit();
    m_loaded = false;
}

void Midi_buffer_IO::SaveFile(const Path& path) const
{
    Save(path, "Destination file name is incorrect ! ", "Empty out buffer, can not save ! ");
}

void Midi_buffer_IO::LoadFile(const Path& path, bool headerOnly)
{
    Clear();
    if (path.empty())
        throw MidiError("Invalid path !");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw MidiError("Invalid path !");
    LoadStream(file, headerOnly);
}

void Midi_buffer_IO::LoadStream(std::istream& stream, bool headerOnly)
{
    Clear();
    if (!stream)
        throw MidiError("Invalid path !");
    std::string block;
    for (std::size_t piece = headerOnly ? kHeaderSize : kStreamPiece;;) {
        const std::size_t size = block.size();
        block.resize(size + piece);
        stream.read(block.data() + size, static_cast<std::streamsize>(piece));
        block.resize(size + static_cast<std::size_t>(stream.gcount()));
        if (headerOnly || block.size() < size + piece)
            break;
    }
    if (stream.bad())
        throw MidiError("Invalid path !");
    m_bytes = std::move(block);
    m_loaded = true;
}

void Midi_decoder::SetTargets(Midi_song* byChannel, Midi_song* byTrack)
{
    m_byChannel = byChannel;
    m_byTrack = byTrack;
}

void Midi_decoder::Decode(DecodeMode mode)
{
    const int channels = DecodeInto(*this, mode == DecodeMode::ByTrack ? nullptr : m_byChannel,
                                    mode == DecodeMode::ByChannel ? nullptr : m_byTrack);
    if (mode != DecodeMode::ByTrack)
        SetFlag(static_cast<std::uint8_t>(channels));
}

Midi_song Midi_decoder::Decode() const
{
    Midi_song song;
    DecodeInto(*this, nullptr, &song);
    return song;
}

Midi_song Midi_decoder::DecodeToTheEnd() const
{
    Midi_song song;
    DecodeInto(*this, nullptr, &song, true);
    return song;
}

void Midi_encoder::WriteHeader(SmfFormat format, std::size_t trackCount, int division)
{
    m_bytes += "MThd";
    WriteValue(kHeaderSize - kChunkHeaderSize, 4);
    WriteValue(static_cast<std::size_t>(format), 2);
    WriteValue(trackCount, 2);
    WriteValue(division, 2);
}

void Midi_encoder::WriteTrack(std::span<const Midi_struct> track)
{
    const std::size_t start = m_bytes.size();
    m_bytes += "MTrk";
    WriteValue(0, 4);
    Ticks time = 0;
    for (const Midi_struct& event : track) {
        WriteVarLen(time, event.time);
        time = event.time;
        WriteValue(event.status, 1);
        m_bytes += event.data;
    }
    constexpr std::size_t kEndOfTrackSize = 4;
    const std::size_t length = m_bytes.size() - start - kChunkHeaderSize + kEndOfTrackSize;
    for (int i = 0; i < 4; ++i)
        m_bytes[start + 4 + i] = static_cast<char>(length >> 8 * (3 - i));
}

void Midi_encoder::WriteEndOfTrack()
{
    m_bytes += std::string_view("\x00\xFF\x2F\x00", 4);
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

void Midi_encoder::WriteVarLen(Ticks previous, Ticks time)
{
    const std::uint32_t value = static_cast<std::uint32_t>(time - previous) & ((1U << 7 * kLongestVarLen) - 1);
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
        WriteChunk(m_encoder, BeforeEndOfTrack(track));
        m_encoder.SetTrackCount(++m_written);
    }
}

Midi_buffer Midi_multitrack_encoder::Finish() &&
{
    return std::move(m_encoder);
}

Midi_file::Midi_file()
{
    m_decoder.SetTargets(&m_byChannel, &m_byTrack);
}

void Midi_file::Encode(SmfFormat format)
{
    if (m_byTrack.tracks.empty())
        throw MidiError("Incorrect destination path !");
    for (Midi_track& track : m_byTrack.tracks)
        DropEndOfTrack(track);
    m_encoder.Clear();
    WriteSong(m_encoder, m_byTrack, format, kScoreDivision);
}

Midi_encoder& Midi_file::Convert(SmfFormat destination, const Path& path)
{
    if (path.empty())
        throw MidiError("No source to load !");
    m_decoder.LoadFile(path, true);
    if (m_decoder.GetFormat() == destination)
        throw MidiError("Dest format=Source format !");
    m_decoder.Clear();
    m_decoder.LoadFile(path);
    switch (destination) {
    case SmfFormat::MultiTrack:
        m_byChannel.tracks.clear();
        m_decoder.Decode(DecodeMode::ByChannel);
        m_encoder.Clear();
        WriteChannels(m_encoder, m_byChannel, m_decoder.GetDivision());
        return m_encoder;
    case SmfFormat::SingleTrack:
        m_byTrack.tracks.clear();
        m_decoder.Decode(DecodeMode::ByTrack);
        m_encoder.Clear();
        WriteMerged(m_encoder, m_byTrack, m_decoder.GetDivision());
        return m_encoder;
    }
    throw MidiError("Incorrect Dest format");
}

void Midi_file::Clear(Held what)
{
    const auto is = [&](std::initializer_list<Held> cases) { return std::ranges::find(cases, what) != cases.end(); };
    if (is({Held::ByChannel, Held::Songs, Held::All}))
        m_byChannel.tracks.clear();
    if (is({Held::ByTrack, Held::Songs, Held::All}))
        m_byTrack.tracks.clear();
    if (is({Held::Decoder, Held::All}))
        m_decoder.Clear();
    if (is({Held::Encoder, Held::All}))
        m_encoder.Clear();
}

Midi_buffer Midi_file::Encode(const Midi_song& song, SmfFormat format)
{
    if (song.tracks.empty())
        throw MidiError("Incorrect destination path !");
    Midi_encoder encoder;
    WriteSong(encoder, song, format, song.division);
    return encoder;
}

Midi_buffer Midi_file::Convert(SmfFormat destination, const Midi_decoder& source)
{
    if (source.GetFormat() == destination)
        throw MidiError("Dest format=Source format !");
    Midi_encoder encoder;
    Midi_song song;
    Write(encoder, destination, source, song);
    return encoder;
}

}  // namespace partora

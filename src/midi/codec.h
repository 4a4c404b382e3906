/// Standard MIDI Files of formats 0 and 1. Every failure throws a `MidiError`.
#pragma once

#include "base/files.h"
#include "midi/song.h"

#include <iosfwd>
#include <span>

namespace partora {

enum class SmfFormat { SingleTrack = 0, MultiTrack = 1 };

/// The bytes of one file, and a flag that a decoder leaves in it.
class Midi_buffer {
public:
    Midi_buffer() = default;
    explicit Midi_buffer(std::string bytes) : m_bytes(std::move(bytes)) {}
    virtual ~Midi_buffer() = default;
    Midi_buffer(const Midi_buffer&) = default;
    Midi_buffer(Midi_buffer&&) = default;
    Midi_buffer& operator=(const Midi_buffer&) = default;
    Midi_buffer& operator=(Midi_buffer&&) = default;

    /// The header's count of track chunks.
    int GetNumTracks() const;
    SmfFormat GetFormat() const;
    std::uint8_t GetFlag() const { return m_flag; }
    int GetDivision() const;
    /// The big-endian number of `count` bytes, at most four.
    std::uint32_t GetValue(std::size_t offset, std::size_t count) const;
    virtual std::size_t GetSize() const { return m_bytes.size(); }
    const std::string& GetBytes() const { return m_bytes; }

    void LoadFile(const Path& path);
    /// Empties the bytes and the flag.
    virtual void Clear();
    /// The low 8 bits of `byte`.
    virtual void AddByte(int byte);
    virtual void AddBytes(std::string_view bytes);
    virtual void InsertByte(int byte, std::size_t index);
    void SetFlag(std::uint8_t flag) { m_flag = flag; }
    virtual void SetBytes(std::string_view bytes);
    virtual void SaveFile(const Path& path) const;

protected:
    void Save(const Path& path, const char* badDestination, const char* empty) const;

    std::string m_bytes;
    std::uint8_t m_flag = 0;
};

/// A file as it was read, whole or only its header. It cannot be changed, only read, cleared or loaded again; its
/// refusals to save have texts of their own.
class Midi_buffer_IO : public Midi_buffer {
public:
    Midi_buffer_IO() = default;
    /// Holds `bytes` as a loaded file.
    explicit Midi_buffer_IO(std::string bytes) : Midi_buffer(std::move(bytes)), m_loaded(true) {}

    /// Refuses to answer when nothing is loaded.
    std::size_t GetSize() const override;
    /// Forgets the file; the flag stays.
    void Clear() override;
    void AddByte(int /*byte*/) override {}
    void AddBytes(std::string_view /*bytes*/) override {}
    void InsertByte(int /*byte*/, std::size_t /*index*/) override {}
    void SetBytes(std::string_view /*bytes*/) override {}
    void SaveFile(const Path& path) const override;

    /// The whole file, or with `headerOnly` its first 14 bytes.
    void LoadFile(const Path& path, bool headerOnly = false);
    void LoadStream(std::istream& stream, bool headerOnly = false);

private:
    bool m_loaded = false;
};

/// Which songs `Midi_decoder::Decode` fills.
enum class DecodeMode { ByChannel = 0, ByTrack = 1, Both = 2 };

class Midi_decoder : public Midi_buffer_IO {
public:
    using Midi_buffer_IO::Midi_buffer_IO;

    /// The songs that `Decode` appends to; they may be the same song, and the owner keeps them alive.
    void SetTargets(Midi_song* byChannel, Midi_song* byTrack);
    /// By channel: seventeen tracks, one for each channel and the last for every system and meta event; the flag
    /// then counts the channels in use. By track: a track for each track of the file. A note-on without velocity
    /// comes as a note-off. What was read before a failure stays in the songs.
    void Decode(DecodeMode mode);
    /// A song of a track for each track of the file.
    Midi_song Decode() const;
    /// As `Decode`, but a file that ends before its tracks do still gives them: each track ends where the bytes end,
    /// without the event that they cut, and a track that has no bytes left, or none of its own, is empty. Its
    /// variable-length quantities may be longer than four bytes.
    Midi_song DecodeToTheEnd() const;

private:
    Midi_song* m_byChannel = nullptr;
    Midi_song* m_byTrack = nullptr;
};

class Midi_encoder : public Midi_buffer {
public:
    void WriteHeader(SmfFormat format, std::size_t trackCount, int division);
    /// The events as they are, each with its status byte. The chunk's length counts the four bytes of the end of
    /// track that `WriteEndOfTrack` must append right after.
    void WriteTrack(std::span<const Midi_struct> track);
    void WriteEndOfTrack();
    /// The ticks from `previous` to `time` as a variable-length quantity; 2^28 ticks or more lose their top bits.
    void WriteVarLen(Ticks previous, Ticks time);

    /// Rewrites the count of tracks in the header that `WriteHeader` wrote.
    void SetTrackCount(std::size_t trackCount);

private:
    void WriteValue(std::size_t value, int count);
};

/// Format 1 written a track at a time, so that the events of a track may go as soon as it is written. The first track
/// is always written, the others unless they are empty.
class Midi_multitrack_encoder {
public:
    explicit Midi_multitrack_encoder(int division);

    void Add(const Midi_track& track);
    Midi_buffer Finish() &&;

private:
    Midi_encoder m_encoder;
    std::size_t m_written = 0;
};

/// Makes files of songs, and of files of the other format. It lives for one export or one conversion.
class Midi_file {
public:
    Midi_file();
    Midi_file(const Midi_file&) = delete;
    Midi_file& operator=(const Midi_file&) = delete;

    /// Of a song to export: the conductor first, then the other tracks, each ending with its end of track.
    Midi_song& GetSourceTracks() { return m_byTrack; }
    Midi_encoder& GetEncoder() { return m_encoder; }

    /// Encodes the source tracks, at 480 ticks per quarter, into the encoder; their ends of track are taken away.
    void Encode(SmfFormat format);
    /// Reads the file and encodes it in the other format.
    Midi_encoder& Convert(SmfFormat destination, const Path& path);
    /// What `Clear` empties, by the numbers that callers pass.
    enum class Held { ByChannel = 0, ByTrack = 1, Songs = 2, Decoder = 3, Encoder = 4, All = 5 };
    void Clear(Held what);

    /// In format 1 the first track is always written, the others unless they are empty.
    static Midi_buffer Encode(const Midi_song& song, SmfFormat format);
    /// Format 1 gets a first track of all system and meta events, then one for each channel in use.
    static Midi_buffer Convert(SmfFormat destination, const Midi_decoder& source);

private:
    Midi_song m_byChannel;
    Midi_song m_byTrack;
    Midi_decoder m_decoder;
    Midi_encoder m_encoder;
};

}  // namespace partora

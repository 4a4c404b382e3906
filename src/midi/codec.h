/// Standard MIDI Files of formats 0 and 1. Every failure throws a `MidiError`.
#pragma once

#include "base/files.h"
#include "midi/song.h"

namespace partora {

enum class SmfFormat { SingleTrack = 0, MultiTrack = 1 };

/// The bytes of one file.
class Midi_buffer {
public:
    Midi_buffer() = default;
    explicit Midi_buffer(std::string bytes) : m_bytes(std::move(bytes)) {}

    void LoadFile(const Path& path);
    void SaveFile(const Path& path) const;

    const std::string& GetBytes() const { return m_bytes; }
    /// The big-endian number of `count` bytes.
    std::uint32_t GetValue(std::size_t offset, std::size_t count) const;

    SmfFormat GetFormat() const;
    int GetNumTracks() const;
    int GetDivision() const;

protected:
    void Save(const Path& path, const char* badDestination, const char* empty) const;

    std::string m_bytes;
};

class Midi_decoder : public Midi_buffer {
public:
    using Midi_buffer::Midi_buffer;

    /// A track for each track of the file. A note-on without velocity comes as a note-off.
    Midi_song Decode() const;
    /// Writes the file as it was read; its refusals have texts of their own.
    void SaveFile(const Path& path) const;
};

class Midi_encoder : public Midi_buffer {
public:
    void WriteHeader(SmfFormat format, std::size_t trackCount, int division);
    /// Writes its own end of track, right after the last event, in place of any that the track holds.
    void WriteTrack(const Midi_track& track);

    /// Rewrites the count of tracks in the header that `WriteHeader` wrote.
    void SetTrackCount(std::size_t trackCount);

private:
    void WriteValue(std::size_t value, int count);
    void WriteVarLen(Ticks value);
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

/// Makes files of songs, and of files of the other format.
class Midi_file {
public:
    /// In format 1 the first track is always written, the others unless they are empty.
    static Midi_buffer Encode(const Midi_song& song, SmfFormat format);
    /// Format 1 gets a first track of all system and meta events, then one for each channel in use.
    static Midi_buffer Convert(SmfFormat destination, const Midi_decoder& source);
};

}  // namespace partora

/// MIDI music in memory: events, tracks of them, and a song of tracks.
#pragma once

#include "base/handle.h"
#include "core/measure_id.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace partora {

class DrawObject;

using Ticks = std::int64_t;
/// Microseconds per quarter note.
using MidiTempo = std::int32_t;

constexpr int kMidiChannels = 16;
constexpr int kMidiDataMax = 127;
/// Ticks per quarter note of a converted score.
constexpr int kScoreDivision = 480;
/// What a file means until it says otherwise.
constexpr MidiTempo kStandardTempo = 500'000;
constexpr MidiTempo kSlowestTempo = 0xFFFFFF;

/// The high half of the status byte.
enum class MidiType : std::uint8_t {
    NoteOff = 8,
    NoteOn = 9,
    KeyPressure = 10,
    ControlChange = 11,
    ProgramChange = 12,
    ChannelPressure = 13,
    PitchBend = 14,
    System = 15,
};

enum class Meta : std::uint8_t {
    TrackName = 3,
    InstrumentName = 4,
    EndOfTrack = 0x2F,
    Tempo = 0x51,
    TimeSignature = 0x58,
    KeySignature = 0x59,
};

enum class Controller : std::uint8_t { Volume = 7, Pan = 10, AllNotesOff = 123 };

constexpr std::uint8_t kMetaStatus = 0xFF;
constexpr std::uint8_t kNoTrack = 255;

struct Midi_struct {
    Ticks time = 0;  ///< From the start of the track.
    std::uint8_t status = 0;
    /// What follows the status byte in a file: of a meta event its type, its length and its contents.
    std::string data;
    /// Of a file, the track that it was read from; of a song being written, the track that it was written to.
    std::uint8_t track = kNoTrack;

    /// Where a note of a score that is being played comes from; measure 0 is nowhere.
    MeasurePosition measure = 0;
    Handle<DrawObject> symbol;

    static Midi_struct Message(Ticks time, MidiType type, int channel, std::initializer_list<int> bytes);
    static Midi_struct MetaEvent(Ticks time, Meta type, std::initializer_list<int> bytes);

    MidiType Type() const { return static_cast<MidiType>(status >> 4); }
    int Channel() const { return status & 0x0F; }
    int Byte(std::size_t index) const { return static_cast<std::uint8_t>(data[index]); }

    bool IsNote() const { return Type() == MidiType::NoteOn || Type() == MidiType::NoteOff; }
    bool Is(Controller controller) const;
    bool Is(Meta type) const { return status == kMetaStatus && Byte(0) == static_cast<int>(type); }
    /// Of a meta event: what follows its length.
    std::string_view MetaContents() const;
    /// None unless it is a well-formed tempo event.
    std::optional<MidiTempo> GetTempo() const;
};

/// In order of time.
using Midi_track = std::vector<Midi_struct>;

constexpr std::string_view kKeyNotCoded = "MIDI key not coded";

/// Where an event stands in a song.
struct EventPlace {
    std::size_t track;
    std::size_t index;

    bool operator==(const EventPlace&) const = default;
};

struct Midi_song {
    std::vector<Midi_track> tracks;
    int division = kScoreDivision;
    /// Of the file that a player decoded.
    int format = 1;

    /// All events by time; of simultaneous ones, those of the lower track first.
    Midi_track MergeTracks() const;
    /// The events of the pattern's status whose data begins with the pattern's, track by track.
    std::vector<EventPlace> FindEvents(const Midi_struct& pattern) const;
    /// The name of the first key signature of the lowest track that has one, or `kKeyNotCoded`.
    std::string_view GetKeyName() const;
};

}  // namespace partora

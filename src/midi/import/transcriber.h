/// Writes out the tracks of a MIDI file. The first track conducts; each of the others becomes a part, and so does the
/// first when it plays notes too.
#pragma once

#include "midi/codec.h"
#include "midi/import/transcription.h"
#include "midi/midi_key.h"

#include <functional>

namespace partora {

/// Throws a `MidiError` for a file that is malformed, or longer than a score can be.
class Transcriber {
public:
    /// A file of format 0 gives a part for each channel. A forced key holds from the first measure.
    explicit Transcriber(const Midi_decoder& file, std::optional<MidiKey> chosenKey = {}, bool keyForced = false);

    int PartCount() const { return static_cast<int>(m_song.tracks.size()) - 1; }
    /// Tracks count from 1: the first is the file's second, or its first when that plays.
    ImportPart TranscribeTrack(int track) const;
    /// All parts, padded with whole rests to the length of the longest. `reading` is told of each track before it is
    /// read.
    std::vector<ImportPart> TranscribeAll(const std::function<void(int track)>& reading = {}) const;

private:
    Midi_song m_song;
    Quantiser m_grid;
    std::optional<MidiKey> m_chosenKey;
    bool m_keyForced;
};

}  // namespace partora

/// Makes a score of a MIDI file. Every failure throws a `MidiError`.
#pragma once

#include "core/score/score_content.h"
#include "midi/import/transcriber.h"

namespace partora {

class MidiImport {
public:
    /// A chosen key stands for all the key signatures of the file.
    explicit MidiImport(const Midi_decoder& file, std::optional<MidiKey> chosenKey = {})
        : m_transcriber(file, chosenKey)
    {
    }

    ScoreContent ImportAll() const;
    /// Tracks count from 1, after the conductor's. None when there is no such track.
    std::optional<ScoreContent> ImportTrack(int track) const;

private:
    Transcriber m_transcriber;
};

}  // namespace partora

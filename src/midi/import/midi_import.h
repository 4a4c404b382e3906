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

    ScoreContent ImportAll();
    /// Tracks count from 1, after the conductor's. None when there is no such track.
    std::optional<ScoreContent> ImportTrack(int track);

    /// For the user: how many notes of which imported parts no figure could hold. Empty when none were lost.
    std::string UnplacedNotes() const;

private:
    void Count(const ImportPart& part, int track);

    struct Shortfall {
        std::string part;
        std::size_t unplaced;
        std::size_t played;
    };

    Transcriber m_transcriber;
    std::vector<Shortfall> m_shortfalls;
};

}  // namespace partora

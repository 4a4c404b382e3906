/// When each measure or slide starts in a recording. The user anchors some; the others are spread evenly between.
#pragma once

#include "media/sound/audio_thread.h"

#include <vector>

namespace partora {

/// A line of a score's SYNC file.
struct TimedMeasure {
    int measure = 0;
    int millis = 0;
    AudioPosition end = 0;
    bool anchored = false;
};

/// In playing order, in which a measure may come more than once.
std::vector<TimedMeasure> ReadTimedMeasures(std::string_view file);

class SyncTable {
public:
    struct Step {
        AudioPosition start = 0;
        bool anchored = false;
    };

    /// The first step starts with the recording, and the last ends with it.
    SyncTable(int steps, AudioPosition length);

    const std::vector<Step>& GetSteps() const { return m_steps; }
    /// Frees the anchors that it would put out of order. The first step cannot be moved.
    void Anchor(int step, AudioPosition start);
    void Free(int step);

    /// The SYNC file of a score. `kind` is "sym" or "img"; `measures` has the measure of each step.
    std::string WriteScoreSync(std::string_view kind, const std::string& audioFile,
                               std::span<const int> measures) const;
    /// Takes the anchors of such a file.
    void ReadScoreSync(std::string_view file);

private:
    int Count() const { return static_cast<int>(m_steps.size()); }
    AudioPosition GetStart(int step) const { return step < Count() ? m_steps[step].start : m_length; }
    void Spread();

    std::vector<Step> m_steps;
    AudioPosition m_length;
};

}  // namespace partora

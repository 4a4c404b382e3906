/// Lays the occurrences of a score's motives out in time, as one voice.
#pragma once

#include "analysis/search/occurrence.h"

namespace partora::analysis {

/// "A" to "Z" for the first 26, then "BA", "BB" and so on. `index` counts from 0.
std::string MotiveLabel(int index);

struct MotiveLayout {
    struct Label {
        const an_voice* voice;
        int note;
        std::string text;
    };

    OccurrenceList occurrences;
    /// "A1", "A2", "B1": for each note at which occurrences start, that of the first.
    std::vector<Label> labels;
    /// In the key of the score. Where occurrences overlap in time it has the longer; between them it rests. The score
    /// owns it.
    const an_part* part = nullptr;
};

/// Motives are found under all the kinds, but their occurrences only under the first. When the score already has its
/// motive part, that is the answer, without occurrences or labels to add again.
MotiveLayout BuildMotivePart(const an_score& score, KindFilter kinds);

}  // namespace partora::analysis

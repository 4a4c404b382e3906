/// The stems of the notes of a part as they stood, so that undoing an edit can give back those that automatic beaming
/// changed on the way.
#pragma once

#include "core/score/spartito.h"

#include <cstdint>
#include <vector>

namespace partora {

/// Each note's stem, measure by measure and layer by layer, in the order of the figures.
class StemsRecord {
public:
    explicit StemsRecord(const Spartito& part);

    /// Whether each note's stem points the same way, or both have none: the length follows from the layout.
    bool operator==(const StemsRecord& other) const;
    /// Gives each note whose stem points another way the stem it had. False, changing nothing, when the part does not
    /// hold the same number of notes.
    bool RestoreInto(Spartito& part) const;

private:
    std::vector<std::int16_t> m_stems;  ///< lengths as the notes keep them, upwards positive
};

/// What an edit left of the stems of its part.
struct StemsChange {
    int part;
    StemsRecord before;
    StemsRecord after;
};

}  // namespace partora

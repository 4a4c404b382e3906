/// The lyrics of a part as they stood, so that undoing a deletion can give back the syllables that it moved on.
#pragma once

#include "core/score/spartito.h"

#include <optional>

namespace partora {

/// Outlives the figure: one that returns takes its number again.
struct FigureAddress {
    MeasureKey measure;
    int layer;
    int number;
    bool operator==(const FigureAddress& other) const = default;
};

/// Its syllables, each with its figures named by their addresses.
class LyricsRecord {
public:
    explicit LyricsRecord(const Spartito& part);

    bool operator==(const LyricsRecord& other) const = default;
    /// False, changing nothing, when a figure that it names is not there.
    bool RestoreInto(Spartito& part) const;

private:
    struct Stored {
        Sillaba syllable;  ///< without its figures
        std::optional<FigureAddress> start;
        std::optional<FigureAddress> end;
        bool operator==(const Stored& other) const;
    };

    std::vector<Stored> m_syllables;
};

/// What a deletion did to the lyrics of its part.
struct LyricsChange {
    int part;
    LyricsRecord before;
    LyricsRecord after;
};

}  // namespace partora

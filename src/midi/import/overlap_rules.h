/// What to write when a note begins while the one before it still lasts. One voice must hold them both.
#pragma once

#include "midi/import/quantiser.h"

namespace partora {

struct Overlap {
    Value earlier;
    bool earlierIsChord;
    Value later;
    bool laterIsLong;  ///< Longer than a measure.
    Ticks ticks;       ///< From the later's onset to the earlier's written end.
    Ticks space;       ///< From the earlier's written end to the next onset.
};

struct OverlapAction {
    enum class Type {
        Drop,        ///< The later is not written.
        Place,       ///< It is written after the earlier, like any note.
        After,       ///< The same, but it is not tied over the bar line unless its value reaches it.
        Chord,       ///< It joins the earlier.
        JoinFirst,   ///< The earlier becomes two tied notes; the later joins the first,
        JoinSecond,  ///< or the second.
    };

    Type type = Type::Drop;
    /// The earlier's new value, or that of its first part.
    std::optional<Value> first;
    std::optional<Value> second;
    /// The later's new value, or after joining that of a note tied to it.
    std::optional<Value> own;
};

OverlapAction ResolveOverlap(const Overlap& overlap, const Quantiser& grid);

}  // namespace partora

/// The dialogs of the words in a score: tempo marks, and the texts attached to figures.
#pragma once

#include "core/graphics/draw_object.h"

#include <optional>

namespace partora {

struct MetronomeEntry {
    std::string text;  ///< Such as "Allegro*30120"; empty for a new mark.
    Displacement offset;
};

std::optional<MetronomeEntry> RunMetronomeDlg(const MetronomeEntry& initial);

struct GenericTextEntry {
    std::string text;
    bool above = true;
    bool hidden = false;
    Displacement offset;
};

std::optional<GenericTextEntry> RunGenericTextDlg(const GenericTextEntry& initial, bool mayHide);

}  // namespace partora

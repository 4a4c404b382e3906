/// Shows the results of a search on the figures of the score.
#pragma once

#include "analysis/search/occurrence.h"
#include "core/graphics/color.h"

namespace partora::analysis {

/// Colours figures, and remembers what colour they had. Figures that are deleted meanwhile do no harm.
class Highlights {
public:
    void HighlightAll(std::span<const Occurrence> occurrences);
    void Restore();

private:
    void Highlight(Figura& figure);

    std::vector<std::pair<Handle<Figura>, Color>> m_before;
};

/// Attaches the text to the note's figure or chord, unless that has an annotation already.
void AnnotateNote(const an_voice& voice, int note, const std::string& text);

}  // namespace partora::analysis

/// Shows the results of a search on the figures of the score.
#pragma once

#include "analysis/search/occurrence.h"

namespace partora::analysis {

/// Tints figures until it is told to restore them. Figures that are deleted meanwhile do no harm.
class Highlights {
public:
    void HighlightAll(std::span<const Occurrence> occurrences);
    void Restore();
    /// Makes the highlight the figures' own colour, which is saved with them.
    void Keep();

private:
    void Highlight(Figura& figure);

    std::vector<Handle<Figura>> m_tinted;
};

/// Colours the figures of `count` notes from `first` on, or gives them the foreground colour, and redraws the score.
void HighlightNotes(const an_voice& voice, int first, int count, bool on);

/// Attaches the text to the note's figure or chord, unless that has an annotation already.
void AnnotateNote(const an_voice& voice, int note, const std::string& text);

}  // namespace partora::analysis

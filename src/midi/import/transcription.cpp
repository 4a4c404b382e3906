/*
 * Joins figures by key: a note already held keeps its own tie, and repeats among the added
 * collapse.
 */
#include "midi/import/transcription.h"

#include <algorithm>

namespace partora {

void ImportFigure::Join(const std::vector<ImportNote>& others)
{
    for (const ImportNote& note : others) {
        if (std::ranges::find(notes, note.key, &ImportNote::key) == notes.end())
            notes.push_back(note);
    }
}

}  // namespace partora

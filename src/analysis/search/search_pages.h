/// The two searches that end in an HTML page: within the open score, and among the normal forms in the database.
#pragma once

#include "analysis/search/occurrence.h"

namespace partora::analysis {

/// How a page shows what was searched for; without a face, in the page's own font.
struct QueryDisplay {
    std::string text;
    std::string_view fontFace;
    int fontSize = 0;
};

/// Searches the voices for the query and adds what it finds to `found`, which stays with the caller; answers the page
/// of those occurrences, a row for each with the link "hilite:" and its index.
std::string WriteOccurrencesPage(const QueryDisplay& display, std::span<an_voice* const> voices,
                                 std::span<const AnNote> query, KindFilter kinds, OccurrenceList& found);

/// A row for each stored package and each representation of the voices that it contains. Without a database the user
/// is told, and the page has no rows.
std::string SearchInDatabase(std::span<an_voice* const> voices, KindFilter kinds);

}  // namespace partora::analysis

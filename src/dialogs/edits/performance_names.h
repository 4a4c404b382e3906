/// The names of execution time tables, and the choice among those of a package.
#pragma once

#include "dialogs/edits/entries.h"

#include <cstddef>
#include <vector>

namespace partora {

/// What the choosers need to know of a package's performance.
struct StoredPerformance {
    std::string name;
    std::string file;
    std::string reference;  ///< The score folder or the recording that it belongs to.
    bool playable = true;   ///< Available, and not a slide show.
};

using StoredPerformances = std::vector<StoredPerformance>;

/// `wanted`, or the first of its numbered forms that no performance has as its file.
std::string ProposeTableName(const std::string& wanted, const StoredPerformances& stored);
/// A name longer than `longest` characters is refused.
Verdict CheckTableName(std::string_view typed, std::size_t longest);
std::string WithTableExtension(const std::string& typed);

struct PerformanceChoice {
    std::string extraEntry;   ///< Offered first, unless empty.
    std::string reference;    ///< Empty offers all.
    std::string preselected;  ///< The entry to take without asking, if it is offered.
};

constexpr int kExtraPerformance = -1;

/// The index in `stored`, or `kExtraPerformance`. None when there is nothing to choose, or the user cancels.
std::optional<int> ChoosePerformance(const StoredPerformances& stored, const PerformanceChoice& choice);

}  // namespace partora

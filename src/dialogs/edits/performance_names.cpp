/*
 * Proposes, checks and completes file names for execution time tables, and lets the user pick one
 * of the stored performances. The choice is made over a filtered list of names, then mapped back
 * to a position in the unfiltered one.
 */
#include "dialogs/edits/performance_names.h"

#include "base/prompts.h"
#include "base/text.h"

#include <algorithm>

namespace partora {

std::string ProposeTableName(const std::string& wanted, const StoredPerformances& stored)
{
    const std::size_t dot = wanted.rfind('.');
    const std::string stem = wanted.substr(0, dot == std::string::npos ? 0 : dot);
    std::string proposal = wanted;
    // With "a.ett" and "a-1.ett" both taken, the loop ends at "a-2.ett".
    for (int number = 1; std::ranges::count(stored, proposal, &StoredPerformance::file); ++number)
        proposal = Format("%s-%d.ett", stem, number);
    return proposal;
}

Verdict CheckTableName(std::string_view typed, std::size_t longest)
{
    // Plain boxes with their OK button.
    if (typed.size() > longest)
        return Complaint{"File name too long", "Error", Icon::None};
    if (!IsPlainName(typed))
        return Complaint{"Invalid file name", "Error", Icon::None};
    return std::nullopt;
}

std::string WithTableExtension(const std::string& typed)
{
    constexpr std::string_view kExtension = ".ett";
    // The size test makes a bare ".ett" count as a name without extension, so it becomes
    // ".ett.ett".
    return typed.size() > kExtension.size() && typed.ends_with(kExtension) ? typed : typed + std::string(kExtension);
}

std::optional<int> ChoosePerformance(const StoredPerformances& stored, const PerformanceChoice& choice)
{
    std::vector<std::string> entries;
    // Runs parallel to `entries`, because rows and indexes in `stored` differ once a performance
    // is left out.
    std::vector<int> indexes;
    if (!choice.extraEntry.empty()) {
        entries.push_back(choice.extraEntry);
        indexes.push_back(kExtraPerformance);
    }
    for (int index = 0; index < std::ssize(stored); ++index) {
        if (stored[index].playable && (choice.reference.empty() || stored[index].reference == choice.reference)) {
            entries.push_back(stored[index].name);
            indexes.push_back(index);
        }
    }

    // An extra entry keeps the list from being empty, so neither message appears with it.
    if (entries.empty()) {
        if (stored.empty())
            InfoBox("No ETT files present");
        else
            MessageBox(Format("No ETT files present for %s", choice.reference));
        return std::nullopt;
    }
    // Matched by name, so the first of two equal names is taken; a name not offered leads on to
    // the question.
    if (const auto found = std::ranges::find(entries, choice.preselected);
        !choice.preselected.empty() && found != entries.end())
        return indexes[found - entries.begin()];
    const std::optional<int> row =
        Use<Prompts>().AskPaletteChoice("Select the performance", "performance resources", entries, {500, 200});
    return row ? std::optional(indexes[*row]) : std::nullopt;
}

}  // namespace partora

/*
 * Keeps the chosen symbols of an alphabet both as flags, for lookup by index, and as a list in the
 * order of choosing, which AddIndex extends together.
 */
#include "analysis/harmony/symbol_set.h"

#include <algorithm>

namespace partora::analysis {

bool SymbolSet::Has(int index) const
{
    return index >= 0 && index < std::ssize(m_has) && m_has[index];
}

void SymbolSet::AddIndex(int index)
{
    if (index < 0 || index >= std::ssize(m_has) || m_has[index])
        return;
    m_has[index] = true;
    m_chosen.push_back(index);
}

int SymbolSet::IndexAt(int k) const
{
    return k >= 0 && k < Count() ? m_chosen[k] : -1;
}

std::vector<std::string> SymbolSet::GetNames() const
{
    std::vector<std::string> names(m_chosen.size());
    for (const AlphabetSymbol& symbol : m_alphabet->GetSymbols()) {
        // The names follow the order of choosing, not that of the alphabet: with 5 and then 2
        // chosen, symbol 2 fills the second place.
        if (const auto at = std::ranges::find(m_chosen, symbol.index); at != m_chosen.end())
            names[at - m_chosen.begin()] = symbol.name;
    }
    return names;
}

std::string SymbolSet::GetName() const
{
    return Count() == 1 ? GetNames().front() : "?";
}

void SymbolSet::Intersect(const SymbolSet& first, const SymbolSet& second)
{
    // Indices mean the same only within one alphabet; otherwise this set stays unchanged, its
    // times included.
    if (first.m_alphabet != second.m_alphabet)
        return;
    for (const int index : first.m_chosen) {
        if (second.Has(index))
            AddIndex(index);
    }
    mark = first.mark;
    onset = first.onset;
    // The sum is the whole stretch only if the second set follows directly on the first.
    duration = first.duration + second.duration;
}

SymbolSet SymbolSet::Intersect(const SymbolSet& next) const
{
    SymbolSet shared(*m_alphabet);
    shared.Intersect(*this, next);
    return shared;
}

}  // namespace partora::analysis

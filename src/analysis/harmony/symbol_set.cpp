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
        if (const auto at = std::ranges::find(m_chosen, symbol.index); at != m_chosen.end())
            names[at - m_chosen.begin()] = symbol.name;
    }
    return names;
}

std::string SymbolSet::GetName() const
{
    return Count() == 1 ? GetNames().front() : "?";
}

SymbolSet SymbolSet::Intersect(const SymbolSet& next) const
{
    SymbolSet shared(*m_alphabet);
    if (next.m_alphabet != m_alphabet)
        return shared;
    for (const int index : m_chosen) {
        if (next.Has(index))
            shared.AddIndex(index);
    }
    shared.mark = mark;
    shared.onset = onset;
    shared.duration = duration + next.duration;
    return shared;
}

}  // namespace partora::analysis

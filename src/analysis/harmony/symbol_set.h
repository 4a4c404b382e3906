/// A choice among the names of an alphabet that holds for a stretch of time: the tonalities that a passage may be in.
#pragma once

#include "analysis/values/fraction.h"

#include <set>
#include <string>
#include <vector>

namespace partora::analysis {

using Alphabet = std::set<std::string>;

/// Every note with every accidental in every mode: "Bb Major", "C# in D mode".
const Alphabet& TonalityAlphabet();

class SymbolSet {
public:
    explicit SymbolSet(const Alphabet& alphabet) : m_alphabet(&alphabet) {}

    /// A name that the alphabet lacks adds nothing.
    void AddByName(const std::string& name);
    /// In the order in which they were added.
    const std::vector<std::string>& GetNames() const { return m_chosen; }
    /// "?" unless exactly one is chosen.
    std::string GetName() const { return m_chosen.size() == 1 ? m_chosen[0] : "?"; }

    /// What this and the set that follows it share, over the time of both.
    SymbolSet Intersect(const SymbolSet& next) const;

    int mark = 0;  ///< The index of the measure in which it begins.
    Fraction onset;
    Fraction duration;

private:
    bool Has(const std::string& name) const;

    const Alphabet* m_alphabet;
    std::vector<std::string> m_chosen;
};

}  // namespace partora::analysis

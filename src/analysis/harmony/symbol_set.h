/// A choice among the names of an alphabet that holds for a stretch of time: the tonalities that a passage may be in.
#pragma once

#include "analysis/harmony/alphabet.h"
#include "analysis/values/fraction.h"

#include <string>
#include <vector>

namespace partora::analysis {

class SymbolSet {
public:
    explicit SymbolSet(const Alphabet& alphabet) : m_alphabet(&alphabet), m_has(alphabet.GetCount()) {}

    /// An index outside the alphabet, or one chosen already, adds nothing.
    void AddIndex(int index);
    /// So does a name that the alphabet lacks.
    void AddByName(std::string_view name) { AddIndex(m_alphabet->Find(name)); }
    bool Has(int index) const;
    int Count() const { return static_cast<int>(m_chosen.size()); }
    /// The k-th chosen, in the order of choosing; -1 when there is none.
    int IndexAt(int k) const;
    /// In the order in which they were chosen.
    std::vector<std::string> GetNames() const;
    /// "?" unless exactly one is chosen.
    std::string GetName() const;

    /// Adds to this set what the first and the second share, in the first's order, and takes the time of both from
    /// the first's onset and measure. Sets of two alphabets leave this one as it was.
    void Intersect(const SymbolSet& first, const SymbolSet& second);
    /// What this and the set that follows it share, in a new set of this one's alphabet.
    SymbolSet Intersect(const SymbolSet& next) const;

    int mark = 0;  ///< The index of the measure in which it begins.
    Fraction onset;
    Fraction duration;

private:
    const Alphabet* m_alphabet;
    std::vector<bool> m_has;
    std::vector<int> m_chosen;
};

}  // namespace partora::analysis

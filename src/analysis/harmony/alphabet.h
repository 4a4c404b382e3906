/// The fixed alphabets of names that the analysis reasons with: note letters, accidentals, octaves, modes, and the
/// alphabets joined from them, such as the tonalities "Bb Major" and "C# in D mode".
#pragma once

#include "analysis/values/an_note.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace partora::analysis {

struct AlphabetSymbol {
    std::string name;
    int index;    ///< In the order of creation, from 0.
    AnNote note;  ///< Empty for the symbols of the built-in alphabets.
};

class Alphabet {
public:
    explicit Alphabet(std::string name) : m_name(std::move(name)) {}

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int GetCount() const { return static_cast<int>(m_symbols.size()); }

    /// A name that is there already adds nothing.
    void AddSymbol(std::string_view name);
    /// -1 when the alphabet lacks it.
    int Find(std::string_view name) const;

    /// The list is sorted by name before a look-up, and each new symbol goes to its end; the indexes of a joined
    /// alphabet follow from this order, which stored sets rely on.
    const std::vector<AlphabetSymbol>& GetSymbols() const { return m_symbols; }

private:
    void Sort() const;

    std::string m_name;
    mutable std::vector<AlphabetSymbol> m_symbols;
    mutable bool m_sorted = false;
};

/// The alphabets of the program. Each is made once and stays where it is in memory.
class AlphabetRegistry {
public:
    AlphabetRegistry() { BuildAlphabets(); }

    /// A new alphabet of those names, in order.
    Alphabet& CreateAlphabet(std::string name, const std::vector<std::string_view>& names);
    /// Every name of the first followed by every name of the second; null when either is missing.
    Alphabet* ProductAlphabet(std::string name, std::string_view first, std::string_view second);
    /// The first of that name, or null.
    Alphabet* FindAlphabet(std::string_view name) const;

private:
    /// The four base alphabets, "notesacc" (notes with accidentals) and "tonalities" (those with modes).
    void BuildAlphabets();

    std::vector<std::unique_ptr<Alphabet>> m_alphabets;
};

/// The tonalities of the program's registry, which is made on first use.
const Alphabet& TonalityAlphabet();

}  // namespace partora::analysis

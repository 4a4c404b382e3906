/*
 * Builds and searches lists of names in which each name keeps the index it was created with. The
 * registry makes the base alphabets first and then joins them in pairs, the tonalities from the
 * result of the first join. Look-ups sort a list in place, and since adding a name looks it up
 * first, the order in memory depends on the calls made so far. Joined alphabets take their indexes
 * from that order.
 */
#include "analysis/harmony/alphabet.h"

#include "base/service.h"

#include <algorithm>

namespace partora::analysis {

namespace {

struct AlphabetDefinition {
    std::string_view name;
    std::vector<std::string_view> symbols;
};

const AlphabetDefinition kBaseAlphabets[] = {
    {"notes", {"C", "D", "E", "F", "G", "A", "B"}},
    {"accidentals", {"bb", "b", "", "#", "##"}},
    {"octaves", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    {"modes", {" Major", " Minor", " in D mode", " in E mode", " in F mode", " in G mode", " in A mode"}},
};

}  // namespace

void Alphabet::Sort() const
{
    if (!m_sorted)
        std::ranges::sort(m_symbols, {}, &AlphabetSymbol::name);
    m_sorted = true;
}

int Alphabet::Find(std::string_view name) const
{
    Sort();
    const auto found = std::ranges::lower_bound(m_symbols, name, {}, &AlphabetSymbol::name);
    // The answer is the stored index, not the place in the sorted list: in "notes", C is found
    // after A but keeps index 0.
    return found != m_symbols.end() && found->name == name ? found->index : -1;
}

void Alphabet::AddSymbol(std::string_view name)
{
    if (Find(name) >= 0)
        return;
    // The index is the count before the insertion. Appending may break the order, so the next
    // look-up has to sort again.
    m_symbols.push_back({std::string(name), GetCount(), {}});
    m_sorted = false;
}

void AlphabetRegistry::BuildAlphabets()
{
    for (const auto& [name, symbols] : kBaseAlphabets)
        CreateAlphabet(std::string(name), symbols);
    // This join has to come first, since the next one looks up "notesacc" by name.
    ProductAlphabet("notesacc", "notes", "accidentals");
    ProductAlphabet("tonalities", "notesacc", "modes");
}

Alphabet& AlphabetRegistry::CreateAlphabet(std::string name, const std::vector<std::string_view>& names)
{
    Alphabet& alphabet = *m_alphabets.emplace_back(std::make_unique<Alphabet>(std::move(name)));
    for (const std::string_view symbol : names)
        alphabet.AddSymbol(symbol);
    return alphabet;
}

Alphabet* AlphabetRegistry::ProductAlphabet(std::string name, std::string_view first, std::string_view second)
{
    const Alphabet* x = FindAlphabet(first);
    const Alphabet* y = FindAlphabet(second);
    if (!x || !y)
        return nullptr;
    auto product = std::make_unique<Alphabet>(std::move(name));
    // The lists are walked as they stand. "notes" was filled from C to B, but adding B sorted the
    // six before it, so the heads come as A C D E F G B. A sort here would change the indexes of
    // the joined names.
    for (const AlphabetSymbol& head : x->GetSymbols()) {
        for (const AlphabetSymbol& tail : y->GetSymbols())
            product->AddSymbol(head.name + tail.name);
    }
    return m_alphabets.emplace_back(std::move(product)).get();
}

Alphabet* AlphabetRegistry::FindAlphabet(std::string_view name) const
{
    const auto found = std::ranges::find(m_alphabets, name, &Alphabet::GetName);
    return found == m_alphabets.end() ? nullptr : found->get();
}

const Alphabet& TonalityAlphabet()
{
    return *Use<AlphabetRegistry>().FindAlphabet("tonalities");
}

}  // namespace partora::analysis

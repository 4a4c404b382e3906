#include "analysis/harmony/symbol_set.h"

#include <algorithm>

namespace partora::analysis {

namespace {

Alphabet ProductAlphabet(const Alphabet& first, const Alphabet& second)
{
    Alphabet product;
    for (const std::string& x : first) {
        for (const std::string& y : second)
            product.insert(x + y);
    }
    return product;
}

}  // namespace

const Alphabet& TonalityAlphabet()
{
    static const Alphabet tonalities =
        ProductAlphabet(ProductAlphabet({"C", "D", "E", "F", "G", "A", "B"}, {"bb", "b", "", "#", "##"}),
                        {" Major", " Minor", " in D mode", " in E mode", " in F mode", " in G mode", " in A mode"});
    return tonalities;
}

bool SymbolSet::Has(const std::string& name) const
{
    return std::ranges::find(m_chosen, name) != m_chosen.end();
}

void SymbolSet::AddByName(const std::string& name)
{
    if (m_alphabet->contains(name) && !Has(name))
        m_chosen.push_back(name);
}

SymbolSet SymbolSet::Intersect(const SymbolSet& next) const
{
    SymbolSet shared = *this;
    std::erase_if(shared.m_chosen, [&](const std::string& name) { return !next.Has(name); });
    shared.duration += next.duration;
    return shared;
}

}  // namespace partora::analysis

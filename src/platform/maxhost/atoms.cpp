/*
 * Turns text into atoms and atoms back into text, on top of one table of symbols that the whole
 * process shares. Words that are not numbers go through that table, so equal words give the same
 * pointer.
 */
#include "platform/maxhost/atoms.h"

#include "base/text.h"

#include <map>
#include <mutex>

namespace maxhost {

Symbol* gensym(std::string_view name)
{
    static std::mutex lock;
    // A map's entries stay where they are when others are added, so the addresses handed out
    // remain valid.
    static std::map<std::string, Symbol, std::less<>> symbols;

    const std::lock_guard guard(lock);
    auto found = symbols.find(name);
    if (found == symbols.end())
        found = symbols.emplace(name, Symbol{std::string(name)}).first;
    return &found->second;
}

Atoms atombuf_text(std::string_view text)
{
    Atoms atoms;
    for (const std::string_view word : partora::SplitWords(text)) {
        // Whole numbers are tried first, so "3" becomes a `long` and "3.5" a `float`.
        if (const auto whole = partora::ParseInt(word))
            atoms.emplace_back(long{*whole});
        else if (const auto real = partora::ParseReal(word))
            atoms.emplace_back(static_cast<float>(*real));
        else
            atoms.emplace_back(gensym(word));
    }
    return atoms;
}

std::unique_ptr<Atoms> atombuf_new(std::size_t count)
{
    return std::make_unique<Atoms>(count, Atom{0L});
}

void atombuf_text(Atoms& buffer, std::string_view text)
{
    buffer = atombuf_text(text);
}

void atombuf_free(std::unique_ptr<Atoms> buffer)
{
    buffer.reset();
}

AtomType TypeOf(const Atom& atom)
{
    // The cast below relies on this order: a `float` has index 1 and becomes 2, the host's number
    // for it.
    static_assert(std::is_same_v<std::variant_alternative_t<0, Atom>, long> &&
                  std::is_same_v<std::variant_alternative_t<1, Atom>, float> &&
                  std::is_same_v<std::variant_alternative_t<2, Atom>, Symbol*> &&
                  std::is_same_v<std::variant_alternative_t<3, Atom>, Object*>);
    return static_cast<AtomType>(atom.index() + 1);
}

std::string AtomToText(const Atom& atom)
{
    if (const long* whole = std::get_if<long>(&atom))
        return std::to_string(*whole);
    if (const float* real = std::get_if<float>(&atom))
        return partora::Format("%f", double{*real});
    if (Symbol* const* symbol = std::get_if<Symbol*>(&atom))
        return (*symbol)->name;
    // Only an object is left, and it has no text.
    return {};
}

void binbuf_insert(Binbuf& binbuf, Atoms atoms)
{
    binbuf.push_back(std::move(atoms));
}

}  // namespace maxhost

/// What the messages of a patch are made of. Texts are Latin-1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace maxhost {

class Object;
struct Symbol;

/// A real number is single precision, as the atoms of a patch hold it.
using Atom = std::variant<long, float, Symbol*, Object*>;
using Atoms = std::vector<Atom>;

/// How the host numbers the kinds of atom.
enum class AtomType : std::int16_t { Long = 1, Float = 2, Symbol = 3, Object = 4 };
AtomType TypeOf(const Atom& atom);

/// A list of messages, as a patcher file or a preset holds them.
using Binbuf = std::vector<Atoms>;

/// There is one for each text and it is never freed, so symbols compare by address.
struct Symbol {
    std::string name;
    /// Set on "_preset" while a preset is being stored.
    Binbuf* bound = nullptr;
};

/// Any thread may call it.
Symbol* gensym(std::string_view name);

/// The words of a text as whole numbers, real numbers and symbols. Any thread may call it.
Atoms atombuf_text(std::string_view text);

/// The atom buffers too may be used from any thread, each by one at a time.
/// A buffer of `count` atoms, each the whole number 0.
std::unique_ptr<Atoms> atombuf_new(std::size_t count);
/// Replaces what the buffer holds by the words of the text.
void atombuf_text(Atoms& buffer, std::string_view text);
void atombuf_free(std::unique_ptr<Atoms> buffer);

/// A real number has six decimals.
std::string AtomToText(const Atom& atom);

/// Appends one message.
void binbuf_insert(Binbuf& binbuf, Atoms atoms);

/// Appends one message whose atoms the letters describe, one for each value: "s" a symbol, "l" a whole number.
/// Letters that do not fit the values append nothing.
template <class... Values>
bool binbuf_vinsert(Binbuf& binbuf, std::string_view letters, Values... values)
{
    if (letters.size() != sizeof...(values))
        return false;
    Atoms atoms;
    bool fits = true;
    const auto take = [&](auto value) {
        const char letter = letters[atoms.size()];
        if constexpr (std::is_integral_v<decltype(value)>) {
            fits = fits && letter == 'l';
            atoms.emplace_back(static_cast<long>(value));
        } else {
            fits = fits && letter == 's';
            atoms.emplace_back(static_cast<Symbol*>(value));
        }
    };
    (take(values), ...);
    if (fits)
        binbuf_insert(binbuf, std::move(atoms));
    return fits;
}

}  // namespace maxhost

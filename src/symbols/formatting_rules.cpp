/*
 * Holds what a rule file declares, its font groups, symbols and stacking order, and answers
 * lookups by name or index. A symbol is built up field by field and joins the table on NextSymbol;
 * it is tied to its group's font slot there, or in DeclareFont if the group comes later. Fonts are
 * read only in LoadFonts, after which LoadGlyph can replace declared dimensions by measured ones.
 * The base rules answer with shared empty tables.
 */
#include "symbols/formatting_rules.h"

#include "core/error_manager.h"
#include "core/graphics/gscreen.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace partora {
namespace {

template <class Range, class Value, class Projection = std::identity>
int IndexOf(const Range& range, const Value& value, Projection projection = {})
{
    const auto found = std::ranges::find(range, value, projection);
    return found == std::ranges::end(range) ? -1 : static_cast<int>(found - std::ranges::begin(range));
}

/// The first word within the quotes of a group's name, as a word is read: blanks before it do not count.
std::string GetFontFileName(std::string_view group)
{
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    // Without a quote, find gives npos and adding 1 wraps to 0, so the name is read from its
    // start. The name "Alpha Two" in quotes gives Alpha.fon.
    group.remove_prefix(std::min<std::size_t>(group.find('"') + 1, group.size()));
    // A name of blanks alone is cut to nothing here, which leaves just the extension.
    group.remove_prefix(std::min(group.find_first_not_of(kBlanks), group.size()));
    return std::string(group.substr(0, group.find_first_of("\"" + std::string(kBlanks)))) + ".fon";
}

}  // namespace

void RuskaPriorityList::Reset()
{
    m_entries.clear();
    // FindSlur keeps the old index when it finds no slur, so it has to be cleared here.
    m_slurIndex = 0;
}

int RuskaPriorityList::IndexOf(int value) const
{
    // The qualifier is needed because the member of the same name hides the template.
    return partora::IndexOf(m_entries, value);
}

int RuskaPriorityList::FindSlur()
{
    const auto last = std::ranges::find(m_entries.rbegin(), m_entries.rend(), ToInt(Kind::Legatura));
    // The base of a reverse iterator lies one past its element: for a slur at index 3 it points to
    // 4, hence the 1 taken off.
    if (last != m_entries.rend())
        m_slurIndex = static_cast<int>(std::distance(m_entries.begin(), last.base()) - 1);
    return GetCount();
}

const RuskaPriorityList& FormattingRules::RuskaPriorityList() const
{
    static const partora::RuskaPriorityList kNone;
    return kNone;
}

const RuskaSymbols& FormattingRules::RuskaSymbols() const
{
    static const partora::RuskaSymbols kNone;
    return kNone;
}

// Also drops a symbol still being declared. Fonts already loaded stay in their slots.
void RuskaSymbols::Reset()
{
    *this = {};
}

void RuskaSymbols::DeclareFont(const std::string& group)
{
    m_fonts.push_back(group);
    // A symbol may be declared before its group.
    for (DeclaredSymbol& symbol : m_symbols) {
        // Symbols that have a slot keep it, so a second group of the same name takes none over.
        if (symbol.glyph.font == FontSlot::None && symbol.font == group)
            symbol.glyph.font = GetGroupSlot(GetFontCount() - 1);
    }
}

void RuskaSymbols::SetSymbolDims(int up, int down, int left, int right, int refX, int refY)
{
    // Designated initialisers must follow the member order of the struct, which differs from that
    // of the parameters.
    m_declaring.metrics = {.down = down, .up = up, .right = right, .left = left, .ref = {refX, refY}};
}

void RuskaSymbols::NextSymbol()
{
    const int group = FindFont(m_declaring.font);
    m_declaring.glyph.font = group < 0 ? FontSlot::None : GetGroupSlot(group);
    // The exchange leaves a blank symbol, so no field carries over into the next one.
    m_symbols.push_back(std::exchange(m_declaring, {}));
}

void RuskaSymbols::LoadFonts(const FontSource& fonts) const
{
    for (int group = 0; group < GetFontCount(); ++group) {
        // A font that cannot be made for want of memory leaves its slot empty; the other groups still load.
        try {
            Screen().LoadFont(GetGroupSlot(group), GetFontFileName(m_fonts[group]), fonts);
        } catch (const std::bad_alloc&) {
            ReportError(ErrorArea::General, "EC_MEMORYFAULT", "GScreen", "GScreen");
        }
    }
}

void RuskaSymbols::LoadGlyph(FontSlot slot, int index) const
{
    const DeclaredSymbol& symbol = At(index);
    // Measures in the slot passed in, which need not be the symbol's own; the symbol's glyph is
    // left as it was.
    symbol.metrics = GetMetrics(Glyph{symbol.glyph.code, slot});
}

int RuskaSymbols::FindSymbol(std::string_view name) const
{
    // Of symbols with the same name, the first declared is found.
    return partora::IndexOf(m_symbols, name, &DeclaredSymbol::name);
}

int RuskaSymbols::FindFont(std::string_view name) const
{
    return partora::IndexOf(m_fonts, name);
}

int RuskaSymbols::GetSymbolMetric(int index, SymbolMetric which) const
{
    // A bad index throws std::out_of_range here, before the metric asked for is looked at.
    const GlyphMetrics& metrics = At(index).metrics;
    switch (which) {
    case SymbolMetric::Up: return metrics.up;
    case SymbolMetric::Down: return metrics.down;
    case SymbolMetric::Left: return metrics.left;
    case SymbolMetric::Right: return metrics.right;
    case SymbolMetric::RefX: return metrics.ref.x;
    case SymbolMetric::RefY: return metrics.ref.y;
    }
    return 0;
}

}  // namespace partora

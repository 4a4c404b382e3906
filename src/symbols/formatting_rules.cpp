#include "symbols/formatting_rules.h"

#include "core/graphics/gscreen.h"

#include <algorithm>
#include <iterator>

namespace partora {
namespace {

template <class Range, class Value, class Projection = std::identity>
int IndexOf(const Range& range, const Value& value, Projection projection = {})
{
    const auto found = std::ranges::find(range, value, projection);
    return found == std::ranges::end(range) ? -1 : static_cast<int>(found - std::ranges::begin(range));
}

}  // namespace

void RuskaPriorityList::Reset()
{
    m_entries.clear();
    m_slurIndex = 0;
}

int RuskaPriorityList::IndexOf(int value) const
{
    return partora::IndexOf(m_entries, value);
}

int RuskaPriorityList::FindSlur()
{
    const auto last = std::ranges::find(m_entries.rbegin(), m_entries.rend(), ToInt(Kind::Legatura));
    if (last != m_entries.rend())
        m_slurIndex = static_cast<int>(std::distance(m_entries.begin(), last.base()) - 1);
    return GetCount();
}

const RuskaPriorityList& FormattingRules::RuskaPriorityList() const
{
    static const partora::RuskaPriorityList kNone;
    return kNone;
}

int FormattingRules::FindSymbol(std::string_view name) const
{
    return IndexOf(RuskaSymbols(), name, &DeclaredSymbol::name);
}

int FormattingRules::FindFont(std::string_view name) const
{
    return IndexOf(RuskaFonts(), name);
}

int FormattingRules::GetSymbolMetric(int index, SymbolMetric which) const
{
    const GlyphMetrics& metrics = RuskaSymbols()[index].metrics;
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

void FormattingRules::LoadGlyph(FontSlot slot, int index) const
{
    const DeclaredSymbol& symbol = RuskaSymbols()[index];
    symbol.metrics = GetMetrics(Glyph{symbol.glyph.code, slot});
}

}  // namespace partora

#include "symbols/formatting_rules.h"

#include "core/graphics/gscreen.h"

#include <algorithm>

namespace partora {
namespace {

template <class Range, class Projection>
int IndexOf(const Range& range, std::string_view name, Projection projection)
{
    const auto found = std::ranges::find(range, name, projection);
    return found == std::ranges::end(range) ? -1 : static_cast<int>(found - std::ranges::begin(range));
}

}  // namespace

int FormattingRules::FindSymbol(std::string_view name) const
{
    return IndexOf(RuskaSymbols(), name, &DeclaredSymbol::name);
}

int FormattingRules::FindFont(std::string_view name) const
{
    return IndexOf(RuskaFonts(), name, std::identity{});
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

#include "core/score/justification.h"

#include "core/score/griglia_giust.h"

#include <numeric>

namespace partora {
namespace {

constexpr Justification kDefault{JustificationType::Logarithmic, 2.0};

Justification GetJustification(std::span<Battuta* const> column)
{
    const auto set = std::ranges::find_if(
        column, [](const Battuta* measure) { return measure->justification->type != JustificationType::NotSet; });
    return set == column.end() ? kDefault : *(*set)->justification;
}

int GetContentWidth(std::span<Battuta* const> column)
{
    int width = 0;
    for (const Battuta* measure : column)
        width = std::max(width, measure->GetContentWidth());
    return width;
}

}  // namespace

void Justify(std::span<Battuta* const> column, JustificationType type, double value)
{
    for (Battuta* measure : column) {
        measure->Place({}, 0, 0, 0);
        measure->LayoutFigures(LayoutPass::OutsideSlurs);
        *measure->justification = {type, value, true};
    }
    GrigliaGiust grid(column);
    grid.Space(type, value);
    grid.Store(&Spacing::automatic);
}

void JustifyColumn(std::span<Battuta* const> column, JustificationType type, double value)
{
    for (Battuta* measure : column) {
        if (!measure->justification->done)
            continue;
        for (Layer& layer : measure->GetLayers())
            layer.Offsets()->user = 0;
        for (Figura* figure : measure->GetNested())
            figure->Spacings()->user = 0;
    }
    Justify(column, type, value);
}

void EnsureJustified(std::span<Battuta* const> column)
{
    if (std::ranges::all_of(column, [](const Battuta* measure) { return measure->justification->done; }))
        return;
    const Justification last = GetJustification(column);
    Justify(column, last.type, last.value);
}

int GetNaturalWidth(std::span<Battuta* const> column)
{
    const ViewGuard guard;
    CurView().LineBreakMode = false;
    return GetContentWidth(column);
}

/// The width grows with the justification value, so doubling and then halving the step finds it.
void FitColumn(std::span<Battuta* const> column, int width)
{
    constexpr int kTrials = 14;
    const Justification natural = GetJustification(column);
    GrigliaGiust grid(column);
    grid.Space(natural.type, natural.value);
    grid.Store(&Spacing::lineBreaking);
    const int target = grid.GetWidth() + 100 * (width - GetContentWidth(column));

    const auto fits = [&](double value) {
        grid.Space(natural.type, value);
        return grid.GetWidth() <= target;
    };
    double value = fits(natural.value) ? natural.value : 0;
    double step = natural.type == JustificationType::Linear ? 2000 : 1;
    for (int trial = 0; trial < kTrials && fits(value + step); ++trial, step *= 2)
        value += step;
    for (int trial = 0; trial < kTrials; ++trial) {
        step /= 2;
        value += fits(value + step) ? step : 0;
    }
    grid.Space(natural.type, value);
    grid.Store(&Spacing::lineBreaking);
}

std::vector<int> ShareOut(std::vector<int> widths, int total)
{
    const std::int64_t used = std::reduce(widths.begin(), widths.end(), std::int64_t{0});
    int left = total;
    for (int& width : widths) {
        width += static_cast<int>(used == 0 ? 0 : (total - used) * width / used);
        left -= width;
    }
    for (std::size_t i = 0; left > 0 && !widths.empty(); ++i, --left)
        ++widths[i % widths.size()];
    return widths;
}

}  // namespace partora

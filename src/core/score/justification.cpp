#include "core/score/justification.h"

#include "base/prompts.h"
#include "core/score/griglia_giust.h"
#include "core/score/lista_spartiti.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <vector>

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
    // A part view spaces its own part alone, whatever else the table holds.
    const std::size_t parts = CurView().CurPartView != 0 ? std::min<std::size_t>(column.size(), 1) : column.size();
    std::vector<Battuta*> present;
    std::ranges::copy_if(column.first(parts), std::back_inserter(present),
                         [](const Battuta* measure) { return measure != nullptr; });
    for (Battuta* measure : present) {
        if (!measure->justification->done)
            continue;
        for (Layer& layer : measure->GetLayers())
            layer.Offsets()->user = 0;
        for (Figura* figure : measure->GetNested())
            figure->Spacings()->user = 0;
    }
    Justify(present, type, value);
}

void ListaSpartiti::JustifyCursorColumn(std::span<Battuta* const> column)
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

/// The width grows with the justification value: steps upwards until the column reaches its width, then halves the
/// last step until it meets the width or the step no longer matters. Its spacing never leaves it wider than the
/// width, where its music allows, so that it keeps clear of its bar line.
FitResult FitColumn(std::span<Battuta* const> column, int width, FitLimits limits)
{
    constexpr double kClosest = 0.0001;
    // Line breaking stretches the spacing that the user chose; a column never justified has none to stretch.
    if (!column.empty() && column.front()->justification->type == JustificationType::NotSet) {
        InfoBox("Please Justify score");
        return FitResult::Failed;
    }
    const Justification natural = GetJustification(column);
    GrigliaGiust grid(column);
    grid.Space(natural.type, natural.value);
    grid.Store(&Spacing::lineBreaking);
    // Spaces, repeat signs and grace notes keep the room they take, whatever the value: such a column, like an empty
    // one, fills its share with room after its figures.
    if (!grid.TakesSpacing())
        return FitResult::Done;
    const int target = grid.GetWidth() + 100 * (width - GetContentWidth(column));
    const auto widthAt = [&](double value) {
        grid.Space(natural.type, value);
        return grid.GetWidth();
    };
    const auto keep = [&](double value) {
        grid.Space(natural.type, value);
        grid.Store(&Spacing::lineBreaking);
        return FitResult::Done;
    };
    const double step = natural.type == JustificationType::Logarithmic ? 0.2
                        : natural.type == JustificationType::Linear    ? 100
                                                                       : 1;
    // A measure wider than its line is pressed into it from the narrowest spacing, and squeezed into it when even
    // that is too wide, so that its last figures stay before its bar line.
    double below = widthAt(natural.value) <= target ? natural.value : 0;
    if (widthAt(below) >= target) {
        grid.Squeeze(target);
        grid.Store(&Spacing::lineBreaking);
        return FitResult::Done;
    }
    double above = below + step;
    int steps = 0;
    for (; steps < limits.steps && widthAt(above) < target; ++steps) {
        below = above;
        above += step;
    }
    if (steps == limits.steps) {
        if (limits.report)
            InfoBox("Warning: A) Too Iterations for getting Line Breaking");
        return FitResult::Failed;
    }
    for (int halving = 0; halving < limits.halvings; ++halving) {
        if (above - below < kClosest)
            return keep(below);
        const double middle = (below + above) / 2;
        const int reached = widthAt(middle);
        if (reached == target)
            return keep(middle);
        (reached < target ? below : above) = middle;
    }
    if (limits.report)
        InfoBox("Warning: B) Too Iterations for getting Line Breaking");
    return FitResult::Failed;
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

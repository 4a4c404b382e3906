#include "core/score/griglia_giust.h"

#include "core/score/spartito.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace partora {
namespace {

constexpr int kHundredths = 100;
constexpr int kPerHalving = 720;
/// No file can make a row wider than this.
constexpr double kWidestRow = 1'000'000;

/// Between neighbours in a voice, in units; an accidental keeps a little more from the note before it.
constexpr int kLeastGap = 1;
constexpr int kGapBeforeAccidental = 3;

bool HasAccidental(Figura& figure)
{
    bool found = false;
    figure.ForSelfAndMembers([&](const Figura& one) { found = found || !one.GetSigns(SignSlot::Accidental).empty(); });
    return found;
}

/// Figures stand on whole units.
int RoundUp(int width)
{
    return (width + kHundredths - 1) / kHundredths * kHundredths;
}

template <class A, class B>
bool ComesBefore(const A& a, const B& b)
{
    return std::abs(a.time - b.time) >= kTimeTolerance ? a.time < b.time : a.graceRank < b.graceRank;
}

}  // namespace

GrigliaGiust::GrigliaGiust(std::span<Battuta* const> measures)
{
    int rows = 0;
    int columns = 0;
    for (const Battuta* measure : measures) {
        int most = 0;
        for (const Layer& layer : measure->GetLayers()) {
            most = std::max(most, layer.CountFigures());
            columns += layer.IsEmpty() ? 0 : 1;
        }
        rows += 2 * most;
    }
    Init(rows, columns);
    for (Battuta* measure : measures)
        Fill(*measure);
    Align();
}

void GrigliaGiust::Init(int rows, int columns)
{
    m_voices.clear();
    m_rows.clear();
    m_governed = false;
    m_sized = rows > 0;
    if (!m_sized)
        return;
    m_voices.reserve(static_cast<std::size_t>(std::max(columns, 0)));
    m_rows.reserve(static_cast<std::size_t>(rows));
}

void GrigliaGiust::Fill(Battuta& measure)
{
    if (!m_sized)
        return;
    m_governed = false;
    const Meter& meter = measure.GetMeter();
    const Spartito* part = measure.GetSpartito();
    for (Layer& layer : measure.GetLayers()) {
        if (layer.IsEmpty())
            continue;
        layer.SpreadTuplets();
        std::vector<Cell>& cells = m_voices.emplace_back(Voice{&measure, &layer, {}}).cells;
        float time = 0;
        for (Figura* figure : layer.GetNested()) {
            if (figure->IsSpace())
                continue;
            const float duration =
                figure->GetRealDuration(static_cast<float>(meter.denominator), static_cast<float>(meter.numerator));
            cells.push_back({figure, part ? part->GetLyrics().GetRoomFor(*figure) : figure->GetExtents(), time,
                             duration, HasAccidental(*figure) ? kGapBeforeAccidental : kLeastGap});
            time += duration;
        }
        int rank = 0;
        for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell)
            cell->graceRank = rank = cell->duration > 0 ? 0 : rank - 1;
    }
}

void GrigliaGiust::Align()
{
    m_governed = false;
    const auto findRow = [&](const Cell& cell) {
        return std::ranges::partition_point(m_rows, [&](const Row& row) { return ComesBefore(row, cell); });
    };
    for (const Voice& voice : m_voices) {
        for (const Cell& cell : voice.cells) {
            if (const auto row = findRow(cell); row == m_rows.end() || ComesBefore(cell, *row))
                m_rows.insert(row, {cell.time, cell.graceRank});
        }
    }
    for (Voice& voice : m_voices) {
        for (Cell& cell : voice.cells) {
            cell.row = std::min<std::size_t>(findRow(cell) - m_rows.begin(), m_rows.size() - 1);
            const int least = cell.graceRank ? (cell.extents.left + cell.extents.right) * 120
                                             : (cell.extents.right + 7) * kHundredths;
            m_rows[cell.row].leastWidth = std::max(m_rows[cell.row].leastWidth, least);
        }
    }
    // The grace rows have their widths before any spacing, and keep them when none follows.
    for (Row& row : m_rows) {
        if (row.graceRank != 0)
            row.width = RoundUp(row.leastWidth);
    }
}

/// The shortest figure that sounds in a row governs its width, for the share of it that passes before the next row.
void GrigliaGiust::ChooseGoverningDurations()
{
    m_shortest = 1.0F / 8;
    for (Row& row : m_rows) {
        row.duration = 0;
        row.share = 1;
    }
    for (const Voice& voice : m_voices) {
        for (const Cell& cell : voice.cells) {
            if (cell.duration > 0)
                m_shortest = std::min(m_shortest, cell.duration);
            for (std::size_t r = cell.row;
                 r < m_rows.size() && m_rows[r].time < cell.time + cell.duration - kTimeTolerance; ++r) {
                if (m_rows[r].graceRank == 0 && (m_rows[r].duration == 0 || cell.duration < m_rows[r].duration))
                    m_rows[r].duration = cell.duration;
            }
        }
    }
    for (std::size_t r = 0; r + 1 < m_rows.size(); ++r) {
        if (m_rows[r].duration > 0)
            m_rows[r].share = std::min(1.0F, (m_rows[r + 1].time - m_rows[r].time) / m_rows[r].duration);
    }
    for (Row& row : m_rows)
        row.halvings = row.duration > 0 ? std::log2(row.duration / m_shortest) : 0;
}

/// A spacing gives every row at least its least width and only widens rows to keep neighbours apart, so neighbours
/// that the least widths keep far enough apart never need more. Should a row have a share below 0, a widening could
/// narrow it, and every pair is kept.
void GrigliaGiust::FindCloseNeighbours()
{
    m_close.clear();
    const bool onlyWiden = std::ranges::all_of(m_rows, [](const Row& row) { return row.share >= 0; });
    for (const Voice& voice : m_voices) {
        for (std::size_t i = 1; i < voice.cells.size(); ++i) {
            const Cell& left = voice.cells[i - 1];
            const Cell& right = voice.cells[i];
            const int room = (left.extents.right + right.gapBefore + right.extents.left) * kHundredths;
            int least = 0;
            for (std::size_t r = left.row; r < right.row; ++r)
                least += m_rows[r].leastWidth;
            if (room > least || !onlyWiden)
                m_close.push_back({room, left.row, right.row});
        }
    }
    // Down the rows, and across the columns within a row: each widening sees those of the rows above it.
    std::ranges::stable_sort(m_close, {}, &Neighbours::to);
}

void GrigliaGiust::ClearSpacing()
{
    for (Row& row : m_rows) {
        if (row.graceRank == 0)
            row.width = 0;
    }
}

void GrigliaGiust::SpaceLog(double value)
{
    Space(JustificationType::Logarithmic, value);
}

void GrigliaGiust::SpaceLinear(double value)
{
    Space(JustificationType::Linear, value);
}

void GrigliaGiust::Space(JustificationType type, double value)
{
    if (type != JustificationType::Logarithmic && type != JustificationType::Linear)
        return;
    // A column is spaced many times over while it is fitted to its line; what governs its rows stays the same.
    if (!m_governed) {
        ChooseGoverningDurations();
        FindCloseNeighbours();
        m_governed = true;
    }
    for (Row& row : m_rows) {
        double width = 0;
        if (row.duration > 0 && type == JustificationType::Linear)
            width = row.share * row.duration * value / (8 * m_shortest);
        else if (row.duration > 0)
            width = (row.halvings + value) * row.share * kPerHalving;
        row.width = std::max(row.leastWidth, static_cast<int>(std::clamp(width, 0.0, kWidestRow)));
    }
    AvoidCollisions();
    // Figures stand on whole units: rows of equal width have to stay equal once they are rounded.
    for (Row& row : m_rows)
        row.width = RoundUp(row.width);
}

void GrigliaGiust::Squeeze(int width)
{
    const int spaced = GetWidth();
    width = std::max(width, 0);
    if (spaced <= width)
        return;
    // The least widths: each pair of neighbours, the nearer ones first, widens only the row just before the right
    // one, as far as the rows between them are still short of their room.
    std::vector<Neighbours> pairs;
    for (const Voice& voice : m_voices) {
        for (std::size_t i = 1; i < voice.cells.size(); ++i) {
            const Cell& left = voice.cells[i - 1];
            const Cell& right = voice.cells[i];
            pairs.push_back(
                {(left.extents.right + right.gapBefore + right.extents.left) * kHundredths, left.row, right.row});
        }
        if (!voice.cells.empty())
            pairs.push_back(
                {(voice.cells.back().extents.right + kLeastGap) * kHundredths, voice.cells.back().row, m_rows.size()});
    }
    std::ranges::stable_sort(pairs, {}, &Neighbours::to);
    std::vector<double> least(m_rows.size(), 0);
    for (const Neighbours& pair : pairs) {
        double sum = 0;
        for (std::size_t r = pair.from; r < pair.to; ++r)
            sum += least[r];
        if (pair.to > pair.from && sum < pair.room)
            least[pair.to - 1] += pair.room - sum;
    }
    const double leastSum = std::reduce(least.begin(), least.end());
    // Where even that is too wide, the figures keep it: heads on top of each other would say nothing, and a page
    // that its music leaves is printed smaller.
    if (leastSum >= width) {
        for (std::size_t r = 0; r < m_rows.size(); ++r)
            m_rows[r].width = RoundUp(static_cast<int>(std::ceil(least[r])));
        return;
    }
    // Each row ends on the last whole unit before its place, so that the last one ends within the width.
    double sum = 0;
    int placed = 0;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        sum += least[r] + (m_rows[r].width - least[r]) * (width - leastSum) / (spaced - leastSum);
        const int next =
            std::min(width / kHundredths, static_cast<int>(std::floor(sum / kHundredths + 1e-9))) * kHundredths;
        m_rows[r].width = std::max(0, next - placed);
        placed += m_rows[r].width;
    }
}

void GrigliaGiust::AvoidCollisions()
{
    for (const Neighbours& pair : m_close) {
        const int lacking = pair.room - SumWidths(pair.from, pair.to);
        if (lacking <= 0)
            continue;
        float shares = 0;
        for (std::size_t r = pair.from; r < pair.to; ++r)
            shares += m_rows[r].share;
        for (std::size_t r = pair.from; r < pair.to && shares > 0; ++r)
            m_rows[r].width += static_cast<int>(static_cast<float>(lacking) * m_rows[r].share / shares);
    }
}

int GrigliaGiust::SumWidths(std::size_t from, std::size_t to) const
{
    int sum = 0;
    for (std::size_t r = from; r < to; ++r)
        sum += m_rows[r].width;
    return sum;
}

/// Advances are differences of rounded places, so that no voice drifts away from the others.
void GrigliaGiust::Store(int Spacing::*member, ViewScope scope, bool takeBackUser) const
{
    const ViewKind kind = CurView().CurViewKind;
    const LayoutSlot slot = GetLayoutSlot(scope, kind);
    if (takeBackUser) {
        const int layout = scope == ViewScope::Part ? 1 : 0;
        for (const Voice& voice : m_voices) {
            if (!voice.measure->IsJustified(layout, kind))
                continue;
            voice.layer->Offsets()[slot].user = 0;
            for (const Cell& cell : voice.cells)
                cell.figure->Spacings()[slot].user = 0;
        }
    }
    int overhang = 0;
    for (const Voice& voice : m_voices)
        overhang = std::max(overhang, voice.cells.empty() ? 0 : (voice.cells.front().extents.left - 2) * kHundredths);

    std::vector<int> places{0};
    int sum = overhang;
    for (const Row& row : m_rows) {
        places.back() = SpacingToUnits(sum) * kHundredths;
        sum += row.width;
        places.push_back(SpacingToUnits(sum) * kHundredths);
    }
    for (const Voice& voice : m_voices) {
        voice.layer->Offsets()[slot].*member = voice.cells.empty() ? 0 : places[voice.cells.front().row];
        for (std::size_t i = 0; i < voice.cells.size(); ++i) {
            const int next = i + 1 < voice.cells.size() ? places[voice.cells[i + 1].row] : places.back();
            voice.cells[i].figure->Spacings()[slot].*member = next - places[voice.cells[i].row];
        }
    }
}

bool GrigliaGiust::TakesSpacing() const
{
    return std::ranges::any_of(m_voices, [](const Voice& voice) {
        return std::ranges::any_of(voice.cells, [](const Cell& cell) { return cell.duration > 0; });
    });
}

std::vector<float> GrigliaGiust::GetRowTimes() const
{
    std::vector<float> times;
    std::ranges::transform(m_rows, std::back_inserter(times), &Row::time);
    return times;
}

int GrigliaGiust::GetWidth() const
{
    return SumWidths(0, m_rows.size());
}

}  // namespace partora

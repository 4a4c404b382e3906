// Where the spanners of a page lie.
#include "core/score/lista_int_est.h"

#include "core/graphics/gboxes.h"
#include "symbols/nota.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace partora {
namespace {

constexpr int kGap = 2;
constexpr int kLeadIn = 20;

int GetStartX(const IntEsteso& spanner)
{
    const Figura& figure = *spanner.GetStartFigure();
    return figure.GetPos().x + (spanner.GetKind() == Kind::LegaturaValore ? figure.GetBaseExtents().right + 2 : 0);
}

/// A tie ends a space before its head, and short of the accidentals of its chord and the heads beside its own that
/// stand at the height where it ends or just above its arch.
int GetTieEndX(const IntEsteso& tie)
{
    // How far beside the end of the curve a sign is in its way: on the side the tie bends to, its arch and the
    // thicker middle of its crescent rise a little further.
    constexpr int kReach = 2;
    constexpr int kArchReach = 5;
    constexpr int kHeadHalf = 3;
    const Figura& note = *tie.GetEndFigure();
    // Beside the heads where they stand now, not where an earlier layout of the line left them.
    Figura* chord = note.GetContainer();
    Figura& owner = chord && chord->GetKind() == Kind::Accordo ? *chord : *tie.GetEndFigure();
    if (owner.IsNota())
        static_cast<Nota&>(owner).PlaceAccidentals();
    const GPoint head = note.GetPos();
    const int y = head.y + (tie.GetUpDown() ? 2 : -2);
    const int reachUp = tie.GetUpDown() ? kArchReach : kReach;
    const int reachDown = tie.GetUpDown() ? kReach : kArchReach;
    int end = head.x - 6;
    const auto avoid = [&](const GRect& box) {
        if (box.bottom <= y + reachUp && box.top >= y - reachDown && box.left < head.x)
            end = std::min(end, box.left - kGap);
    };
    const auto avoidNote = [&](const Figura& one) {
        for (const Indicazione* accidental : one.GetSigns(SignSlot::Accidental))
            avoid(accidental->GetRect());
        const GPoint at = one.GetPos();
        avoid({{at.x, at.y + kHeadHalf}, {at.x + one.GetWidth(), at.y - kHeadHalf}});
    };
    if (chord && chord->GetKind() == Kind::Accordo)
        std::ranges::for_each(chord->GetMembers(), avoidNote);
    else
        avoidNote(note);
    return end;
}

/// A tie ends before the head; any other spanner a little short of the middle of its figure.
int GetEndX(const IntEsteso& spanner)
{
    const Figura& figure = *spanner.GetEndFigure();
    if (spanner.GetKind() == Kind::LegaturaValore)
        return GetTieEndX(spanner);
    return figure.GetPos().x + figure.GetWidth() / 2 - 2;
}

/// Just after the clef, key and meter that open the system.
int GetHeaderEndX(const Battuta& first)
{
    return first.GetPos().x + first.GetHeaderWidth() + kGap;
}

/// Where a spanner that comes from the system before takes up again: before the first figure, but never over the
/// clef, key and meter that open the system.
int GetLeadInX(const Battuta& first)
{
    const Figura* figure = first.GetLayers().GetFirst()->GetFigures().GetFirst();
    return figure ? std::max(figure->GetPos().x - kLeadIn, GetHeaderEndX(first)) : GetHeaderEndX(first) - kGap;
}

/// Where a spanner that goes on to the next system leaves this one.
int GetLeadOutX(const Battuta& last)
{
    return last.GetBarra().GetPos().x + kGap;
}

/// The staff whose edge it keeps clear of.
int GetStaffOf(const IntEsteso& spanner)
{
    const auto start = spanner.GetStartFigure()->GetStaffRange();
    const auto end = spanner.GetEndFigure()->GetStaffRange();
    return spanner.GetUpDown() ? std::min(start.first, end.first) : std::max(start.second, end.second);
}

bool Overlap(const Segm& a, const Segm& b)
{
    return a.pos.x < b.pos.x + b.width - 1 && b.pos.x < a.pos.x + a.width - 1;
}

bool Overlap(const Segm& segment, const GRect& box)
{
    return segment.pos.x <= box.right && box.left <= segment.pos.x + segment.width;
}

bool IsCurved(const IntEsteso& spanner)
{
    return spanner.GetKind() == Kind::Legatura || spanner.GetKind() == Kind::LegaturaValore;
}

/// The highest (or lowest) point of the staff and of its figures along its active segment, whose figures between its
/// ends are counted on the way.
int FindEdge(IntEsteso& spanner, const Segm& segment, const std::vector<Battuta*>& measures)
{
    const int staff = GetStaffOf(spanner);
    const Pentagramma& lines = measures.front()->GetStaff(staff);
    int edge = measures.front()->GetIntestazione(staff).GetPos().y +
               (spanner.GetUpDown() ? lines.GetTopLine() : -lines.GetDrop());
    for (const Battuta* measure : measures) {
        if (measure->GetRect().right < segment.pos.x || measure->GetRect().left > segment.pos.x + segment.width)
            continue;
        for (const Figura* figure : measure->GetNested()) {
            const auto [top, bottom] = figure->GetStaffRange();
            const int x = figure->GetPos().x - segment.pos.x;
            if (x < 0 || x > segment.width || staff < top || staff > bottom)
                continue;
            edge =
                spanner.GetUpDown() ? std::max(edge, figure->GetRect().top) : std::min(edge, figure->GetRect().bottom);
            if (figure != spanner.GetStartFigure() && figure != spanner.GetEndFigure() &&
                figure->GetLayerIndex() == spanner.GetStartFigure()->GetLayerIndex())
                spanner.UpdateGambiInterni(*figure);
        }
    }
    return edge;
}

/// The notes of the tie's layer and staff on these measures from its start to its end, both included, the notes of a
/// chord one by one from the lowest: what the tie passes, on its way from one head to the other.
std::vector<const Figura*> GetNotesPassed(const IntEsteso& tie, const std::vector<Battuta*>& measures)
{
    const Figura& start = *tie.GetStartFigure();
    const Figura& end = *tie.GetEndFigure();
    std::vector<const Figura*> passed;
    bool started = std::ranges::count(measures, start.GetBattuta()) == 0;
    for (const Battuta* measure : measures) {
        if (measure->Position() < start.GetBattuta()->Position())
            continue;
        const auto layer = std::ranges::find(measure->GetLayers(), start.GetLayerIndex(), &Layer::GetIndex);
        if (layer == measure->GetLayers().end())
            continue;
        for (Figura* figure : layer->GetNested()) {
            bool ended = false;
            figure->ForSelfAndMembers([&](const Figura& one) {
                started = started || &one == &start;
                if (started && !ended && IsNote(one.GetKind()) && one.GetStaff() == start.GetStaff())
                    passed.push_back(&one);
                ended = ended || &one == &end;
            });
            if (ended)
                return passed;
        }
    }
    return passed;
}

/// A tie lies on a track of its own next to its notes, which the lines placed with it keep clear of: 2 beyond the
/// staff's edge, or beyond the heads that it passes where they stand out of the staff. From a lower note of a chord
/// it therefore lies over the tracks of the notes above.
void PlaceOnTieTrack(const IntEsteso& tie, Segm& segment, const std::vector<Battuta*>& measures)
{
    constexpr int kHeadReach = 3;
    const int staff = GetStaffOf(tie);
    const Pentagramma& lines = measures.front()->GetStaff(staff);
    int track =
        measures.front()->GetIntestazione(staff).GetPos().y + (tie.GetUpDown() ? lines.GetTopLine() : -lines.GetDrop());
    for (const Figura* note : GetNotesPassed(tie, measures))
        track = tie.GetUpDown() ? std::max(track, note->GetPos().y - kHeadReach)
                                : std::min(track, note->GetPos().y + kHeadReach);
    segment.pos.y = tie.GetUpDown() ? track + kGap : track - kGap - segment.height;
}

MeasurePosition GetStartPosition(const IntEsteso& spanner)
{
    return spanner.GetStartFigure()->GetBattuta()->Position();
}

MeasurePosition GetEndPosition(const IntEsteso& spanner)
{
    return spanner.GetEndFigure()->GetBattuta()->Position();
}

const Battuta* Later(const Battuta* one, const Battuta* other)
{
    return !one || (other && other->Position() > one->Position()) ? other : one;
}

}  // namespace

void ListaIntEst::CutIntoSegments(std::span<const System> systems)
{
    std::vector<IntEsteso*> touching;
    for (const System& system : systems) {
        for (const Battuta* measure : system.GetMeasures()) {
            for (Figura* figure : measure->GetNested())
                figure->ForSelfAndMembers(
                    [&](const Figura& one) { std::ranges::copy(one.GetSpanners(), std::back_inserter(touching)); });
        }
    }
    // A long line may pass over the page with neither of its ends on it. Ties, which are many, never do.
    if (const std::vector<Battuta*> firstLine =
            systems.empty() ? std::vector<Battuta*>() : systems.front().GetMeasures();
        !firstLine.empty())
        FindCrossing(firstLine.front()->Position(), firstLine.back()->Position(), touching);
    std::ranges::sort(touching, {},
                      [](const IntEsteso* spanner) { return std::pair(spanner->GetKind(), spanner->GetId()); });
    touching.erase(std::unique(touching.begin(), touching.end()), touching.end());

    m_shown->assign(touching.begin(), touching.end());
    m_pieces.clear();
    for (IntEsteso* spanner : touching)
        CutIntoSegments(*spanner, systems);
}

void ListaIntEst::IndexCrossing()
{
    m_byStart.clear();
    for (IntEsteso& spanner : m_spanners) {
        if (spanner.GetKind() != Kind::LegaturaValore && GetStartPosition(spanner) < GetEndPosition(spanner))
            m_byStart.push_back(&spanner);
    }
    std::ranges::stable_sort(m_byStart, {}, [](const IntEsteso* spanner) { return GetStartPosition(*spanner); });
    const std::size_t leaves = std::bit_ceil(std::max<std::size_t>(m_byStart.size(), 1));
    m_latestEnd.assign(2 * leaves, nullptr);
    for (std::size_t index = 0; index < m_byStart.size(); ++index)
        m_latestEnd[leaves + index] = m_byStart[index]->GetEndFigure()->GetBattuta();
    for (std::size_t node = leaves - 1; node > 0; --node)
        m_latestEnd[node] = Later(m_latestEnd[2 * node], m_latestEnd[2 * node + 1]);
    m_crossingIndexed = true;
}

void ListaIntEst::FindCrossing(MeasurePosition first, MeasurePosition last, std::vector<IntEsteso*>& found)
{
    if (!m_crossingIndexed)
        IndexCrossing();
    const std::size_t leaves = m_latestEnd.size() / 2;
    // Those that start before `first` lie in front of this one.
    const auto before = static_cast<std::size_t>(
        std::ranges::partition_point(m_byStart, [&](const IntEsteso* one) { return GetStartPosition(*one) < first; }) -
        m_byStart.begin());
    // Down the tree, leaving out each range that starts too late or whose latest end is not after `last`.
    std::vector<std::pair<std::size_t, std::size_t>> open{{1, 0}};  // node, first index of its range
    while (!open.empty()) {
        const auto [node, from] = open.back();
        open.pop_back();
        if (from >= before || !m_latestEnd[node] || m_latestEnd[node]->Position() <= last)
            continue;
        if (node >= leaves) {
            found.push_back(m_byStart[from]);
            continue;
        }
        const std::size_t half = leaves >> std::bit_width(node);
        open.push_back({2 * node + 1, from + half});
        open.push_back({2 * node, from});
    }
}

void ListaIntEst::CutIntoSegments(IntEsteso& spanner, std::span<const System> systems)
{
    const Battuta* start = spanner.GetStartFigure()->GetBattuta();
    const Battuta* end = spanner.GetEndFigure()->GetBattuta();
    spanner.ClearSegms();
    spanner.SetEnded(false);
    for (std::size_t line = 0; line < systems.size(); ++line) {
        const std::vector<Battuta*> measures = systems[line].GetMeasures();
        if (measures.empty() || start->Position() > measures.back()->Position() ||
            end->Position() < measures.front()->Position())
            continue;
        const bool starts = std::ranges::count(measures, start) > 0;
        const bool ends = std::ranges::count(measures, end) > 0;
        int x = starts ? GetStartX(spanner) : GetLeadInX(*measures.front());
        const int endX = ends ? GetEndX(spanner) : GetLeadOutX(*measures.back());
        // A tie taken up again that must stop short of its chord's accidentals starts as early as the system allows.
        if (!starts && ends && spanner.GetKind() == Kind::LegaturaValore)
            x = std::min(x, std::max(GetHeaderEndX(*measures.front()), endX - kLeadIn));
        spanner.AddSegm();
        spanner.SetAbsPosX(x);
        spanner.SizeSegm(endX - x);
        spanner.SetStartInView(starts);
        spanner.SetEndInView(ends);
        spanner.SetEnded(spanner.GetEnded() || ends);
        m_pieces.push_back({&spanner, spanner.Segments().size() - 1, line});
    }
}

std::optional<GRect> ListaIntEst::GetDrawnBox(const IntEsteso& spanner, const Segm& segment)
{
    GBoxes boxes;
    return boxes.Record(&spanner, [&] { spanner.DrawSegm(spanner.Displace(segment)); });
}

/// On the track beside their notes, each beyond those before it in the list that it overlaps.
void ListaIntEst::PlaceTies(std::span<const System> systems)
{
    std::vector<const Piece*> placed;
    for (const Piece& piece : m_pieces) {
        IntEsteso& tie = *piece.spanner;
        if (tie.GetKind() != Kind::LegaturaValore)
            continue;
        Segm& segment = tie.Segments()[piece.segment];
        PlaceOnTieTrack(tie, segment, systems[piece.system].GetMeasures());
        for (const Piece* before : placed) {
            const Segm& under = before->spanner->Segments()[before->segment];
            if (before->system != piece.system || before->spanner->GetUpDown() != tie.GetUpDown() ||
                GetStaffOf(*before->spanner) != GetStaffOf(tie) || !Overlap(segment, under))
                continue;
            segment.pos.y = tie.GetUpDown() ? std::max(segment.pos.y, under.pos.y + under.height + kGap)
                                            : std::min(segment.pos.y, under.pos.y - kGap - segment.height);
        }
        placed.push_back(&piece);
    }
}

/// Each spanner keeps clear of its figures and of those that lie nearer to them: the lines by their segments, ties
/// and slurs by what their curves cover.
void ListaIntEst::Place(std::span<const System> systems, bool slurLike)
{
    // A curve is measured once, when it first lies in the way: it no longer moves by then.
    std::vector<std::optional<std::optional<GRect>>> curves(m_pieces.size());
    const auto measureCurve = [&](std::size_t index) -> const std::optional<GRect>& {
        if (!curves[index]) {
            const Piece& piece = m_pieces[index];
            curves[index] = GetDrawnBox(*piece.spanner, piece.spanner->Segments()[piece.segment]);
        }
        return *curves[index];
    };
    if (!slurLike)
        PlaceTies(systems);
    for (auto piece = m_pieces.begin(); piece != m_pieces.end(); ++piece) {
        IntEsteso& spanner = *piece->spanner;
        if (spanner.IsSlurLike() != slurLike || spanner.GetKind() == Kind::LegaturaValore)
            continue;
        *spanner.m_active = piece->segment;
        Segm& segment = spanner.Segments()[piece->segment];
        int edge = FindEdge(spanner, segment, systems[piece->system].GetMeasures());
        for (auto inner = m_pieces.begin(); inner != m_pieces.end(); ++inner) {
            IntEsteso& other = *inner->spanner;
            // Ties lie nearest to their notes, before every other line.
            const bool tie = other.GetKind() == Kind::LegaturaValore;
            const bool placed = tie || (other.IsSlurLike() == slurLike ? inner < piece : other.IsSlurLike());
            const Segm& under = other.Segments()[inner->segment];
            if (!placed || &other == &spanner || inner->system != piece->system ||
                other.GetUpDown() != spanner.GetUpDown() || !Overlap(segment, under) ||
                GetStaffOf(other) != GetStaffOf(spanner))
                continue;
            // The lines placed with the ties keep clear of their tracks; slurs keep clear of what the curves cover.
            if (!IsCurved(other) || (tie && !slurLike))
                edge = spanner.GetUpDown() ? std::max(edge, under.pos.y + under.height) : std::min(edge, under.pos.y);
            else if (const std::optional<GRect>& curve = measureCurve(inner - m_pieces.begin());
                     curve && Overlap(segment, *curve)) {
                edge = spanner.GetUpDown() ? std::max(edge, curve->top) : std::min(edge, curve->bottom);
            }
        }
        const int depth = spanner.GetKind() == Kind::Legatura ? 0 : segment.height;
        segment.pos.y = spanner.GetUpDown() ? edge + kGap : edge - kGap - depth;
    }
    for (const Handle<IntEsteso>& spanner : *m_shown) {
        if (slurLike && !spanner->Segments().empty())
            spanner->UpdateFigExtents();
    }
}

}  // namespace partora

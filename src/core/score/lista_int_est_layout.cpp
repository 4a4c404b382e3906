// Where the spanners of a page lie.
#include "core/score/lista_int_est.h"

#include "core/graphics/gboxes.h"
#include "core/graphics/slur.h"

#include "symbols/legatura.h"
#include "symbols/nota.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace partora {
namespace {

constexpr int kGap = 2;
constexpr int kLeadIn = 20;

// How far beside the end of a tie's curve a sign is in its way: on the side the tie bends to, its arch and the thicker
// middle of its crescent rise a little further.
constexpr int kTieReach = 2;
constexpr int kTieArchReach = 5;
constexpr int kHeadHalf = 3;

/// Whether the box stands where the end of the tie lies, at height `y`.
bool IsInTiesWay(const IntEsteso& tie, const GRect& box, int y)
{
    const int reachUp = tie.GetUpDown() ? kTieArchReach : kTieReach;
    const int reachDown = tie.GetUpDown() ? kTieReach : kTieArchReach;
    return box.bottom <= y + reachUp && box.top >= y - reachDown;
}

GRect GetHeadBox(const Figura& note)
{
    const GPoint at = note.GetPos();
    return {{at.x, at.y + kHeadHalf}, {at.x + note.GetWidth(), at.y - kHeadHalf}};
}

int GetTieY(const IntEsteso& tie, bool atStart)
{
    return static_cast<const Legatura&>(tie).GetTieY(atStart);
}

/// A tie starts just beyond its head, and beyond the heads beside its own in its chord that stand where it starts.
int GetTieStartX(const IntEsteso& tie)
{
    const Figura& note = *tie.GetStartFigure();
    int start = note.GetPos().x + note.GetBaseExtents().right + 2;
    const Figura* chord = note.GetContainer();
    if (!chord || chord->GetKind() != Kind::Accordo)
        return start;
    const int y = GetTieY(tie, true);
    std::vector<GRect> heads;
    for (const Figura& other : chord->GetMembers()) {
        if (&other != &note && other.GetStaff() == note.GetStaff())
            heads.push_back(GetHeadBox(other));
    }
    std::ranges::sort(heads, {}, &GRect::left);
    for (const GRect& head : heads) {
        if (head.right + kGap > start && IsInTiesWay(tie, head, y))
            start = head.right + kGap;
    }
    return start;
}

/// Beyond the dots of its chord and the flags of its stem that stand where the tie starts, as far as the tie keeps two
/// spaces of length. They are placed with the figures, after the ties are cut.
int GetTieStartPastSigns(const IntEsteso& tie, const Segm& segment)
{
    constexpr int kShortest = 2 * kStaffSpace;
    const Figura& note = *tie.GetStartFigure();
    const Figura* chord = note.GetContainer();
    const Figura& owner = chord && chord->GetKind() == Kind::Accordo ? *chord : note;
    std::vector<GRect> inWay;
    const auto addDots = [&](const Figura& one) {
        if (const Indicazione* dots = one.GetSign(SignSlot::Dots); dots && one.GetStaff() == note.GetStaff())
            inWay.push_back(dots->GetRect());
    };
    addDots(owner);
    std::ranges::for_each(owner.GetMembers(), addDots);
    if (const auto* stemmed = dynamic_cast<const Nota*>(&owner)) {
        if (const std::optional<GRect> flags = stemmed->GetFlagsBox())
            inWay.push_back(*flags);
    }
    std::ranges::sort(inWay, {}, &GRect::left);
    const int y = GetTieY(tie, true);
    int start = segment.pos.x;
    for (const GRect& box : inWay) {
        if (box.right + kGap > start && IsInTiesWay(tie, box, y))
            start = box.right + kGap;
    }
    return std::max(segment.pos.x, std::min(start, segment.pos.x + segment.width - kShortest));
}

int GetStartX(const IntEsteso& spanner)
{
    if (spanner.GetKind() == Kind::LegaturaValore)
        return GetTieStartX(spanner);
    return spanner.GetStartFigure()->GetPos().x;
}

/// A tie ends a space before its head, and short of the accidentals of its chord and the heads beside its own that
/// stand at the height where it ends or just above its arch.
int GetTieEndX(const IntEsteso& tie)
{
    const Figura& note = *tie.GetEndFigure();
    // Beside the heads where they stand now, not where an earlier layout of the line left them.
    Figura* chord = note.GetContainer();
    Figura& owner = chord && chord->GetKind() == Kind::Accordo ? *chord : *tie.GetEndFigure();
    if (owner.IsNota())
        static_cast<Nota&>(owner).PlaceAccidentals();
    const GPoint head = note.GetPos();
    const int y = GetTieY(tie, false);
    int end = head.x - 6;
    const auto avoid = [&](const GRect& box) {
        if (IsInTiesWay(tie, box, y) && box.left < head.x)
            end = std::min(end, box.left - kGap);
    };
    const auto avoidNote = [&](const Figura& one) {
        for (const Indicazione* accidental : one.GetSigns(SignSlot::Accidental))
            avoid(accidental->GetRect());
        avoid(GetHeadBox(one));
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

    // What the page showed before keeps no segment of it: only what touches the page now lies in this view. One that
    // has gone to another part is that part's to cut.
    for (const Handle<IntEsteso>& shown : *m_shown) {
        if (shown && shown->m_list == this) {
            shown->ClearSegms();
            shown->SetEnded(false);
        }
    }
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
    std::size_t lastLine = systems.size();
    for (std::size_t line = 0; line < systems.size(); ++line) {
        if (!systems[line].GetMeasures().empty())
            lastLine = line;
    }
    for (std::size_t line = 0; line < systems.size(); ++line) {
        const std::vector<Battuta*> measures = systems[line].GetMeasures();
        if (measures.empty() || start->Position() > measures.back()->Position() ||
            end->Position() < measures.front()->Position())
            continue;
        const bool starts = std::ranges::count(measures, start) > 0;
        const bool ends = std::ranges::count(measures, end) > 0;
        int x = starts ? GetStartX(spanner) : GetLeadInX(*measures.front());
        // One that runs on past the page stops at its last bar line.
        const bool pageEnds = line == lastLine;
        const int endX = ends       ? GetEndX(spanner)
                         : pageEnds ? measures.back()->GetBarra().GetPos().x
                                    : GetLeadOutX(*measures.back());
        // A tie taken up again that must stop short of its chord's accidentals starts as early as the system allows.
        if (!starts && ends && spanner.GetKind() == Kind::LegaturaValore)
            x = std::min(x, std::max(GetHeaderEndX(*measures.front()), endX - kLeadIn));
        spanner.AddSegm();
        spanner.SetAbsPosX(x);
        spanner.SizeSegm(endX - x);
        // A segment is made unmarked: only the one at the start figure is marked as beginning.
        if (starts)
            spanner.SetStartInView(true);
        spanner.SetEndInView(ends);
        spanner.SetEnded(spanner.GetEnded() || ends);
        m_pieces.push_back({&spanner, spanner.Segments().size() - 1, line});
    }
}

namespace {

/// Measures a slur by the box of all the lines that draw it, without drawing each of them.
class SpannerBoxes final : public GBoxes {
public:
    void DrawSlur(const Slur& slur) override
    {
        if (const std::optional<GRect> box = slur.GetDrawnBox())
            Cover(*box);
    }
};

}  // namespace

std::optional<GRect> ListaIntEst::GetDrawnBox(const IntEsteso& spanner, const Segm& segment)
{
    SpannerBoxes boxes;
    return boxes.Record(&spanner, [&] { spanner.DrawSegm(spanner.Displace(segment)); });
}

/// Stacks the spanners of one pass outwards, figure by figure, in two sweeps over each system: the first sweep lifts
/// each spanner clear of the figures it passes and of those listed before it, the second lifts it again clear of where
/// those before it ended up along their whole length.
void ListaIntEst::Place(std::span<const System> systems, bool slurLike)
{
    if (!slurLike)
        StartTiesPastSigns();
    std::vector<int> ys(m_pieces.size());
    // The ties lie nearest to their notes in both passes, so that the slurs keep clear of them too; the lines placed
    // after the slurs keep clear of their curves.
    const auto takesPart = [slurLike](const IntEsteso& spanner) {
        return spanner.IsSlurLike() == slurLike || spanner.GetKind() == Kind::LegaturaValore;
    };
    for (std::size_t line = 0; line < systems.size(); ++line) {
        const std::vector<Battuta*> measures = systems[line].GetMeasures();
        if (measures.empty())
            continue;
        m_curves.clear();
        for (const Piece& piece : m_pieces) {
            if (!slurLike && piece.system == line && piece.spanner->IsSlurLike())
                m_curves.push_back({&piece, GetDrawnBox(*piece.spanner, piece.spanner->Segments()[piece.segment])});
        }
        std::vector<std::size_t> pieces;
        for (std::size_t index = 0; index < m_pieces.size(); ++index) {
            const Piece& piece = m_pieces[index];
            if (piece.system == line && takesPart(*piece.spanner)) {
                pieces.push_back(index);
                ys[index] = measures.front()->GetIntestazione(GetStaffOf(*piece.spanner)).GetPos().y;
            }
        }
        for (const bool secondSweep : {false, true})
            StackLine(measures, pieces, ys, secondSweep);
    }
    m_curves.clear();
    for (std::size_t index = 0; index < m_pieces.size(); ++index) {
        const Piece& piece = m_pieces[index];
        if (piece.spanner->IsSlurLike() != slurLike)
            continue;
        IntEsteso& spanner = *piece.spanner;
        Segm& segment = spanner.Segments()[piece.segment];
        // Above, a segment rises from its track; below, it hangs from it. A slur is measured from its ends.
        const int depth = spanner.GetKind() == Kind::Legatura || spanner.GetUpDown() ? 0 : segment.height;
        segment.pos.y = ys[index] - depth;
    }
    for (const Handle<IntEsteso>& spanner : *m_shown) {
        if (slurLike && !spanner->Segments().empty())
            spanner->UpdateFigExtents();
    }
}

void ListaIntEst::StartTiesPastSigns()
{
    for (const Piece& piece : m_pieces) {
        IntEsteso& tie = *piece.spanner;
        Segm& segment = tie.Segments()[piece.segment];
        if (tie.GetKind() != Kind::LegaturaValore || !segment.starts)
            continue;
        const int start = GetTieStartPastSigns(tie, segment);
        segment.width -= start - segment.pos.x;
        segment.height = std::clamp(tie.GetSegmHeight(segment.width), kLowestSegment, kHighestSegment);
        segment.pos.x = start;
    }
}

namespace {

/// A tie keeps to its own track next to the notes; every other line to the track beyond the figures' extents, which
/// the ties listed before it push outwards too.
struct Tracks {
    int tie;
    int line;
};

/// Where the tracks begin on the spanner's side of its staff at a figure, or at a bar line when there is none: 2 beyond
/// the staff's edge, or beyond the figure's head (for a tie) and its extent (for the rest) when these lie further out.
Tracks GetTracks(const Battuta& measure, int staff, bool up, const Figura* figure)
{
    constexpr int kHeadReach = 3;
    const Pentagramma& lines = measure.GetStaff(staff);
    const int base = measure.GetIntestazione(staff).GetPos().y;
    if (up) {
        const int edge = base + lines.GetTopLine();
        return figure ? Tracks{std::max(edge, figure->GetPos().y - kHeadReach) + kGap,
                               std::max(edge, figure->GetRect().top) + kGap}
                      : Tracks{edge + kGap, edge + kGap};
    }
    const int edge = base - lines.GetDrop();
    return figure ? Tracks{std::min(edge, figure->GetPos().y + kHeadReach) - kGap,
                           std::min(edge, figure->GetRect().bottom) - kGap}
                  : Tracks{edge - kGap, edge - kGap};
}

}  // namespace

/// The listed ones, and with them, in the order of their kinds, those whose segment passes over a figure of another
/// layer than their own: the layers are walked one after the other, and one walked before a spanner starts may still
/// lie under it.
std::vector<std::size_t> ListaIntEst::GetStacked(const std::vector<std::size_t>& listed,
                                                 const std::vector<std::size_t>& pieces, const Figura* figure) const
{
    std::vector<std::size_t> stacked = listed;
    for (const std::size_t index : figure ? pieces : std::vector<std::size_t>()) {
        const IntEsteso& spanner = *m_pieces[index].spanner;
        const Segm& segment = spanner.Segments()[m_pieces[index].segment];
        const int x = figure->GetPos().x;
        if (figure->GetLayerIndex() != spanner.GetStartFigure()->GetLayerIndex() && segment.pos.x <= x &&
            x <= segment.pos.x + segment.width && !std::ranges::count(listed, index))
            stacked.push_back(index);
    }
    // The listed ones are kept in the order of their kinds already.
    if (stacked.size() > listed.size())
        std::ranges::stable_sort(stacked, {}, [&](std::size_t index) { return m_pieces[index].spanner->GetKind(); });
    return stacked;
}

void ListaIntEst::StackAt(const Battuta& measure, const Figura* figure, const std::vector<std::size_t>& listed,
                          const std::vector<std::size_t>& pieces, std::vector<int>& ys) const
{
    // Each side of each staff has its own stack; a figure that spans staves lies in the way of the stacks of each.
    const std::pair<int, int> staves =
        figure ? figure->GetStaffRange() : std::pair(0, measure.GetIntestazioni().GetCount() - 1);
    const std::vector<std::size_t> stacked = GetStacked(listed, pieces, figure);
    for (int staff = staves.first; staff <= staves.second; ++staff) {
        for (const bool up : {true, false}) {
            Tracks tracks = GetTracks(measure, staff, up, figure);
            const int x = figure ? figure->GetPos().x : GetLeadOutX(measure);
            for (const auto& [piece, curve] : m_curves) {
                if (curve && piece->spanner->GetUpDown() == up && GetStaffOf(*piece->spanner) == staff &&
                    curve->left <= x && x <= curve->right)
                    tracks.line =
                        up ? std::max(tracks.line, curve->top + kGap) : std::min(tracks.line, curve->bottom - kGap);
            }
            for (const std::size_t index : stacked) {
                const IntEsteso& spanner = *m_pieces[index].spanner;
                if (spanner.GetUpDown() != up || GetStaffOf(spanner) != staff)
                    continue;
                const bool tie = spanner.GetKind() == Kind::LegaturaValore;
                int& track = tie ? tracks.tie : tracks.line;
                int& y = ys[index];
                y = up ? std::max(y, track) : std::min(y, track);
                const int height = m_pieces[index].spanner->Segments()[m_pieces[index].segment].height;
                const int room = spanner.GetKind() == Kind::Legatura ? kGap : height + kGap;
                track = up ? y + room : y - room;
                if (tie)
                    tracks.line = up ? std::max(tracks.line, tracks.tie) : std::min(tracks.line, tracks.tie);
            }
        }
    }
}

void ListaIntEst::StackLine(const std::vector<Battuta*>& measures, const std::vector<std::size_t>& pieces,
                            std::vector<int>& ys, bool secondSweep) const
{
    // Listed by kind, ties first; those of one kind in the order in which they come.
    std::vector<std::size_t> listed;
    const auto list = [&](std::size_t index) {
        const Kind kind = m_pieces[index].spanner->GetKind();
        listed.insert(std::ranges::upper_bound(listed, kind, {},
                                               [&](std::size_t other) { return m_pieces[other].spanner->GetKind(); }),
                      index);
    };
    for (const std::size_t index : pieces) {
        if (std::ranges::count(measures, m_pieces[index].spanner->GetStartFigure()->GetBattuta()) == 0)
            list(index);
    }
    for (const Battuta* measure : measures) {
        for (const Layer& layer : measure->GetLayers()) {
            layer.ForEachNested([&](Figura& nested) {
                nested.ForSelfAndMembers([&](Figura& figure) {
                    StackAt(*measure, &figure, listed, pieces, ys);
                    std::erase_if(
                        listed, [&](std::size_t index) { return m_pieces[index].spanner->GetEndFigure() == &figure; });
                    bool started = false;
                    for (const std::size_t index : pieces) {
                        if (m_pieces[index].spanner->GetStartFigure() == &figure &&
                            m_pieces[index].spanner->GetEndFigure() != &figure) {
                            list(index);
                            started = true;
                        }
                    }
                    if (started)
                        StackAt(*measure, &figure, listed, pieces, ys);
                });
            });
        }
    }
    StackAt(*measures.back(), nullptr, listed, pieces, ys);
    if (!secondSweep) {
        for (const std::size_t index : pieces)
            CountPassedStems(index, measures);
    }
}

/// The figures of its layer between its ends count into its shape.
void ListaIntEst::CountPassedStems(std::size_t index, const std::vector<Battuta*>& measures) const
{
    IntEsteso& spanner = *m_pieces[index].spanner;
    if (spanner.GetKind() == Kind::LegaturaValore)
        return;
    *spanner.m_active = m_pieces[index].segment;
    const Segm& segment = spanner.Segments()[m_pieces[index].segment];
    const int staff = GetStaffOf(spanner);
    for (const Battuta* measure : measures) {
        if (measure->GetRect().right < segment.pos.x || measure->GetRect().left > segment.pos.x + segment.width)
            continue;
        for (const Figura* figure : measure->GetNested()) {
            const auto [top, bottom] = figure->GetStaffRange();
            const int x = figure->GetPos().x - segment.pos.x;
            if (x < 0 || x > segment.width || staff < top || staff > bottom)
                continue;
            if (figure != spanner.GetStartFigure() && figure != spanner.GetEndFigure() &&
                figure->GetLayerIndex() == spanner.GetStartFigure()->GetLayerIndex())
                spanner.UpdateGambiInterni(*figure);
        }
    }
}

}  // namespace partora

#include "symbols/legatura.h"

#include "core/graphics/gscreen.h"
#include "symbols/nota.h"

#include <algorithm>
#include <vector>

namespace partora {
namespace {

/// Of a chord, the note nearest to the slur.
const Figura& GetNearestHead(const Figura& figure, bool above)
{
    const Figura* note = above ? figure.GetMembers().GetLast() : figure.GetMembers().GetFirst();
    return note ? *note : figure;
}

}  // namespace

void Legatura::AutoUpDown()
{
    const DirectionInputs& inputs = GetDirectionInputs();
    Slur curve;
    curve.SetDirInputs({.forced = inputs.forced,
                        .forcedDirection = inputs.forcedDirection,
                        .startStemUp = inputs.startStemUp,
                        .endStemUp = inputs.endStemUp,
                        .firstAuxiliary = inputs.stemBetweenUp,
                        .secondAuxiliary = inputs.noteFollows});
    curve.ChooseDirection();
    SetUpDown(curve.IsUp());
}

bool Legatura::LeavesAbove(bool atStart) const
{
    return GetUpDown() == ((atStart ? m_shape.k1 : m_shape.k2) >= 0);
}

void Legatura::ApplyShape(Slur& slur) const
{
    if (m_userShape) {
        slur.SetUserShape(m_shape);
    } else {
        slur.ClearUserFlag();
        m_shape = slur.GetShape();
    }
}

/// Beyond the stem and the signs under the slur; but beside the head when that stem is the only one in the way.
int Legatura::GetEndY(const Segm& segment, bool atStart) const
{
    const Figura& figure = *(atStart ? GetStartFigure() : GetEndFigure());
    if (GetKind() == Kind::LegaturaValore)
        return GetTieY(atStart);

    const bool above = LeavesAbove(atStart);
    const int direction = above ? 1 : -1;
    const int besideHead = GetNearestHead(figure, above).GetPos().y + 7 * direction;
    const bool stemsBetween = (above ? segment.upStems : segment.downStems) > 0;
    if (figure.GetKind() == Kind::Spazio)
        return besideHead;
    // Any other figure without a stem or signs of its own, such as a rest, is cleared as a bare note would be.
    if (!figure.IsNota()) {
        const Extents& base = figure.GetBaseExtents();
        return stemsBetween ? figure.GetPos().y + ((above ? base.up : base.down) + 3) * direction : besideHead;
    }

    const auto& note = static_cast<const Nota&>(figure);
    const int reach = note.GetReachUnderSlur(above);
    const bool bare = reach == (above ? note.GetBaseExtents().up : note.GetBaseExtents().down);
    if (bare && !stemsBetween && note.GetStemLength() * direction >= 0)
        return besideHead;
    return note.GetPos().y + (reach + 3) * direction;
}

int Legatura::GetTieY(bool atStart) const
{
    const Figura& note = *(atStart ? GetStartFigure() : GetEndFigure());
    const bool above = GetUpDown();
    const int beside = above ? 2 : -2;
    const Figura* chord = note.GetContainer();
    if (!chord || chord->GetKind() != Kind::Accordo)
        return note.GetPos().y + beside;
    // The heights of the ties on this side, from the outermost in.
    std::vector<std::pair<int, const Legatura*>> ties;
    for (const Figura& member : chord->GetMembers()) {
        for (const IntEsteso* spanner : member.GetSpanners()) {
            if (spanner->GetKind() == Kind::LegaturaValore && spanner->GetUpDown() == above &&
                (atStart ? spanner->GetStartFigure() : spanner->GetEndFigure()) == &member &&
                member.GetStaff() == note.GetStaff())
                ties.emplace_back(member.GetPos().y + beside, static_cast<const Legatura*>(spanner));
        }
    }
    std::ranges::stable_sort(ties, [above](const auto& one, const auto& other) {
        return above ? one.first > other.first : one.first < other.first;
    });
    for (std::size_t index = 1; index < ties.size(); ++index) {
        int& y = ties[index].first;
        const int beyond = ties[index - 1].first;
        y = above ? std::min(y, beyond - kStaffSpace) : std::max(y, beyond + kStaffSpace);
    }
    const auto own = std::ranges::find(ties, this, &std::pair<int, const Legatura*>::second);
    return own != ties.end() ? own->first : note.GetPos().y + beside;
}

/// Where a segment that has only one of the two figures meets the edge of its system.
int Legatura::GetOpenEndY(const Figura& anchored) const
{
    constexpr int kClearance = 17;
    const Figura& head = GetNearestHead(anchored, GetUpDown());
    const int start = GetNearestHead(*GetStartFigure(), GetUpDown()).GetStaffStep();
    const int end = GetNearestHead(*GetEndFigure(), GetUpDown()).GetStaffStep();
    const int step = GetUpDown() ? std::max(start, end) : std::min(start, end);
    return head.GetPos().y + (step - head.GetStaffStep()) * kStaffStep + (GetUpDown() ? kClearance : -kClearance);
}

std::pair<int, int> Legatura::GetEndsY(const Segm& segment) const
{
    if (GetKind() == Kind::LegaturaValore) {
        // Cut by a system break, a tie runs level: before the break at the height of its start, after it at that of
        // its end, and across a whole system between them at the height of its start.
        int startY = GetEndY(segment, true);
        int endY = GetEndY(segment, false);
        if (!segment.ends)
            endY = startY;
        if (!segment.starts)
            startY = endY;
        return {startY, endY};
    }
    return {segment.starts ? GetEndY(segment, true) : GetOpenEndY(*GetEndFigure()),
            segment.ends ? GetEndY(segment, false) : GetOpenEndY(*GetStartFigure())};
}

std::optional<Slur> Legatura::ComputeEnds(const Segm& segment) const
{
    if (!GetStartFigure() || !GetEndFigure())
        return std::nullopt;
    GPoint from = segment.pos;
    GPoint to = from + GPoint{segment.width, 0};
    if (GetKind() == Kind::LegaturaValore || segment.starts || segment.ends) {
        const auto [startY, endY] = GetEndsY(segment);
        from.y = startY + GetCurOffset().y;
        to.y = endY + EndDisplacements()->ToUnits().y;
        KeepSegmY(segment, startY);
    } else {
        // A piece with neither of its figures runs flat across the system, where the user's displacements of the
        // ends do not reach.
        from -= GetCurOffset();
        to = from + GPoint{segment.width - GetCurEndOffsetX() + GetCurOffset().x, 0};
    }
    Slur slur(from, to, GetUpDown(), GetLineStyle(), GetShownColor());
    ApplyShape(slur);
    return slur;
}

void Legatura::DrawSegm(const Segm& segment) const
{
    if (const std::optional<Slur> slur = ComputeEnds(segment))
        CurDevice().DrawSlur(*slur);
}

bool Legatura::HitsSegm(const Segm& segment, GPoint point) const
{
    const std::optional<Slur> slur = ComputeEnds(segment);
    return slur && slur->HitTest(point);
}

/// Room for a curve drawn from the first segment's x to its end, two units beyond the heads, on the side that each
/// height factor gives: the height the curve reaches near each end, and 4 more.
void Legatura::UpdateFigExtents()
{
    if (Segments().empty() || !GetStartFigure() || !GetEndFigure())
        return;
    const Segm& segment = Segments().front();
    const auto endY = [&](const Figura& figure, bool atStart) {
        return figure.GetPos().y + (LeavesAbove(atStart) ? 2 : -2);
    };
    const Slur slur({segment.pos.x, endY(*GetStartFigure(), true)},
                    {segment.pos.x + segment.width, endY(*GetEndFigure(), false)}, GetUpDown());
    for (const bool atStart : {true, false}) {
        const int room = static_cast<int>(atStart ? slur.GetStartHeight() : slur.GetEndHeight()) + 4;
        Figura& figure = *(atStart ? GetStartFigure() : GetEndFigure());
        const bool above = LeavesAbove(atStart);
        figure.GrowExtents(above ? figure.GetVU2Up() + room : 0, above ? 0 : figure.GetVU2Dwn() + room);
    }
}

}  // namespace partora

#include "symbols/int_esteso.h"

#include "core/graphics/gscreen.h"
#include "core/score/lista_int_est.h"
#include "symbols/inspector.h"

namespace partora {

IntEsteso::~IntEsteso()
{
    SetEstremi(nullptr, nullptr);
}

void IntEsteso::SetEstremi(Figura* start, Figura* end)
{
    for (Figura* figure : {std::exchange(m_start, start), std::exchange(m_end, end)}) {
        if (figure)
            std::erase(figure->m_spanners, this);
    }
    for (Figura* figure : {start, end}) {
        if (figure)
            figure->m_spanners.push_back(this);
    }
}

bool IntEsteso::CanJoin(const Figura& start, const Figura& end) const
{
    const auto canEnd = [&](Kind figure) {
        return figure != Kind::GruppoNote && (GetKind() == Kind::ModifOttava || !IsRepeatSign(figure)) &&
               (GetKind() != Kind::Legatura || !IsBetween(figure, Kind::PQuattroBattute, Kind::PSemibiscroma));
    };
    return &start != &end && canEnd(start.GetKind()) && canEnd(end.GetKind());
}

void IntEsteso::MoveEnd(const Figura& from, Figura& to)
{
    Figura* start = m_start == &from ? &to : m_start;
    Figura* end = m_end == &from ? &to : m_end;
    if (CanJoin(*start, *end)) {
        SetEstremi(start, end);
        m_list->EndsMoved();
    } else
        Destroy();
}

void IntEsteso::FigureMoved()
{
    if (m_list)
        m_list->EndsMoved();
}

void IntEsteso::Destroy()
{
    m_list->DeleteSpanner(this);
}

bool IntEsteso::IsSlurLike() const
{
    return GetKind() == Kind::Legatura || GetKind() == Kind::LegatQuadra || GetKind() == Kind::Bend;
}

Segm IntEsteso::Displace(Segm segment) const
{
    segment.pos += GetCurOffset();
    segment.width += m_endDisplacements->ToUnits().x - GetCurOffset().x;
    return segment;
}

void IntEsteso::Draw()
{
    CurDevice().SetColor(GetShownColor());
    for (const Segm& segment : *m_segments)
        DrawSegm(Displace(segment));
}

bool IntEsteso::IsPointIn(GPoint point) const
{
    return std::ranges::any_of(*m_segments, [&](const Segm& segment) { return HitsSegm(Displace(segment), point); });
}

bool IntEsteso::HitsSegm(const Segm& segment, GPoint point) const
{
    return GRect::FromExtents(segment.pos, {.up = segment.height, .right = segment.width}).Contains(point);
}

void IntEsteso::FillLogEntry(EditCommand& entry) const
{
    entry.Path1 = m_start->GetPath();
    entry.Path2 = m_end->GetPath();
    FillKindAndColor(entry);
    entry.Path1.symbol = entry.CommandId == Cmd::Delete ? m_id : 0;
    entry.ArgV[kArgSpannerLayer] = m_start->GetLayerIndex();
    entry.ArgV[kArgSpannerSide] = m_above;
    entry.ArgV[kArgSequenceNumber] = m_id;
    entry.ArgV[kArgLineStyle] = static_cast<std::int16_t>(m_style);
}

bool IntEsteso::Inspect()
{
    return Use<Inspector>().RunSpannerDlg(*this);
}

}  // namespace partora

/*
 * Binds a spanner to its two figures and keeps the segments that are filled for each view and then
 * drawn. `Attach` changes the end pointers, the figures' own spanner lists and the tie marks
 * together; `SetEstremi` checks the ends before calling it, and `MoveEnd` goes through
 * `SetEstremi`. The segment operations share one cursor per view, the active segment, which
 * `AddSegm`, the `Go` methods and `Draw` move. Stored segments lack the user's displacements,
 * which `Displace` adds for drawing and hit tests.
 */
#include "symbols/int_esteso.h"

#include "core/error_manager.h"
#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"
#include "core/score/battuta.h"
#include "core/score/lista_int_est.h"
#include "symbols/inspector.h"
#include "symbols/nota.h"

#include <algorithm>

namespace partora {

IntEsteso::~IntEsteso()
{
    // Takes the spanner out of both figures' lists, which would otherwise keep a pointer to a
    // destroyed object.
    Attach(nullptr, nullptr);
}

void IntEsteso::Attach(Figura* start, Figura* end)
{
    // The old start is kept because its tie mark is worked out again below, when `m_start` already
    // holds the new one.
    Figura* left = std::exchange(m_start, start);
    for (Figura* figure : {left, std::exchange(m_end, end)}) {
        // Old ends let go before new ones are taken: a figure that stays an end loses its entry
        // and gets it back once, at the back of its list. In the other order this erase would
        // remove the new entry too.
        if (figure)
            std::erase(figure->m_spanners, this);
    }
    for (Figura* figure : {start, end}) {
        if (figure)
            figure->m_spanners.push_back(this);
    }
    if (GetKind() != Kind::LegaturaValore)
        return;
    // Another tie may still start where this one did. A note that is being destroyed, and takes its ties with it,
    // is a note no longer.
    const auto marks = [](Figura* figure) {
        // The cast gives null for an absent figure as for one that is no note, so either start may
        // be null.
        if (auto* note = dynamic_cast<Nota*>(figure))
            note->SetTieStart(std::ranges::any_of(figure->m_spanners, [&](const IntEsteso* tie) {
                // The start is compared because a figure's list also holds the ties that end
                // there.
                return tie->GetKind() == Kind::LegaturaValore && tie->m_start == figure;
            }));
    };
    marks(left);
    marks(start);
}

bool IntEsteso::CanEnd(Kind figure) const
{
    return figure != Kind::GruppoNote && (GetKind() == Kind::ModifOttava || !IsRepeatSign(figure)) &&
           (GetKind() != Kind::Legatura || !IsBetween(figure, Kind::PQuattroBattute, Kind::PSemibiscroma));
}

bool IntEsteso::CanJoin(const Figura& start, const Figura& end) const
{
    return &start != &end && CanEnd(start.GetKind()) && CanEnd(end.GetKind());
}

bool IntEsteso::SetEstremi(Figura* start, Figura* end, bool upDown)
{
    // A spanner in a part is laid out, drawn and logged from both of its figures.
    const auto canEnd = [&](const Figura* figure) { return !figure || CanEnd(figure->GetKind()); };
    // Comparing the ends also refuses two absent ones, list or no list; the destructor, which
    // needs both cleared, calls `Attach` directly.
    if (start == end || (m_list && (!start || !end)) || !canEnd(start) || !canEnd(end))
        return false;
    Attach(start, end);
    m_above = upDown;
    SetBattEstremo(1, start ? start->GetBattuta() : nullptr);
    SetBattEstremo(2, end ? end->GetBattuta() : nullptr);
    // Told last, when figures, side and measures are all set.
    if (m_list)
        m_list->EndsMoved();
    return true;
}

void IntEsteso::MoveEnd(const Figura& from, Figura& to)
{
    // `Attach` edits the figures' spanner lists, so a caller walking one of them must walk a copy.
    // With ends A and B, moving A to B gives B twice, which `SetEstremi` refuses, and the spanner
    // is deleted; a `to` that cannot carry it has the same result.
    Figura* start = m_start == &from ? &to : m_start;
    Figura* end = m_end == &from ? &to : m_end;
    if (!SetEstremi(start, end, m_above))
        Destroy();
}

void IntEsteso::SetBattEstremo(int which, Battuta* measure)
{
    (which == 1 ? m_startMeasure : m_endMeasure) = measure;
}

void IntEsteso::FigureMoved(const Figura& figure, Battuta* measure)
{
    // The figures themselves stay the ends, so their lists need no change and just the recorded
    // measure follows.
    if (&figure == m_start)
        SetBattEstremo(1, measure);
    if (&figure == m_end)
        SetBattEstremo(2, measure);
    if (m_list)
        m_list->EndsMoved();
}

void IntEsteso::Destroy()
{
    // Precondition: the spanner belongs to a list.
    m_list->DeleteSpanner(this);
}

void IntEsteso::SetLineStyle(LineStyle style)
{
    const Kind kind = GetKind();
    if (kind == Kind::Legatura || kind == Kind::LegaturaValore || kind == Kind::Forcella || kind == Kind::Bend)
        m_style = style;
}

bool IntEsteso::IsSlurLike() const
{
    return GetKind() == Kind::Legatura || GetKind() == Kind::LegatQuadra || GetKind() == Kind::Bend;
}

Segm IntEsteso::Displace(Segm segment) const
{
    segment.pos += GetCurOffset();
    // The end offset is counted from the undisplaced right edge, so the start's shift is taken out
    // of the width. With x 100, width 50, offset 10 and end offset 4, the segment starts at 110,
    // is 44 wide and ends at 154, which is 150 + 4.
    segment.width += GetCurEndOffsetX() - GetCurOffset().x;
    return segment;
}

void IntEsteso::KeepSegmY(const Segm& displaced, int y) const
{
    // The drawing holds a displaced copy, so its source is found by displacing each stored segment
    // and comparing position and width. Without a match nothing is kept.
    const auto from = std::ranges::find_if(*m_segments, [&](const Segm& segment) {
        const Segm shown = Displace(segment);
        return shown.pos == displaced.pos && shown.width == displaced.width;
    });
    if (from != m_segments->end())
        from->pos.y = y;
}

void IntEsteso::GrowFiguresUnderBracket()
{
    if (m_segments->empty() || !m_start || !m_end)
        return;
    const Segm& segment = m_segments->front();
    const int height = GetSegmHeight(segment.width);
    for (Figura* figure : {m_start, m_end}) {
        // Measures from the figure to the segment. Above, a bracket 10 high at y 50 over a figure
        // at y 30 has a rise of 20 and asks for 30 units of room.
        const int rise = segment.pos.y - figure->GetPos().y;
        figure->GrowExtents(m_above ? height + rise : 0, m_above ? 0 : height - rise);
    }
}

std::optional<std::size_t> IntEsteso::GetActive(std::string_view method) const
{
    if (!*m_active)
        ReportError(ErrorArea::Musical, "EC_SEGM_NOTFOUND", "IntEsteso", method);
    return *m_active;
}

void IntEsteso::AddSegm()
{
    std::vector<Segm>& segments = *m_segments;
    // Drops what an earlier layout left after the active segment: with three segments and the
    // first active, one stays and the new one becomes the second. With none active nothing is
    // dropped, and the new one goes after all that exist.
    if (*m_active)
        segments.resize(**m_active + 1);
    segments.emplace_back();
    *m_active = segments.size() - 1;
}

void IntEsteso::ClearSegms()
{
    m_segments->clear();
    m_active->reset();
    *m_view = {};
}

Segm* IntEsteso::GetFirstSegm()
{
    return m_segments->empty() ? nullptr : &m_segments->front();
}

void IntEsteso::GoFirstSegm()
{
    *m_active = m_segments->empty() ? std::nullopt : std::optional<std::size_t>(0);
}

void IntEsteso::GoNextActiveSegm()
{
    // Moving past the last segment clears the cursor, which is what ends the loop in `Draw`.
    if (const auto active = GetActive("GoNextActiveSegm()"))
        *m_active = *active + 1 < m_segments->size() ? std::optional(*active + 1) : std::nullopt;
}

void IntEsteso::SetAbsPosX(int x)
{
    if (const auto active = GetActive("SetAbsPosX()"))
        (*m_segments)[*active].pos.x = x;
}

void IntEsteso::SetAbsPosY(int y)
{
    if (const auto active = GetActive("SetAbsPosY()"))
        (*m_segments)[*active].pos.y = y;
}

void IntEsteso::SetWidth(int width)
{
    if (const auto active = GetActive("SetWidth()"))
        (*m_segments)[*active].width = width;
}

void IntEsteso::SetHeight(int height)
{
    if (const auto active = GetActive("SetHeight()"))
        (*m_segments)[*active].height = std::clamp(height, kLowestSegment, kHighestSegment);
}

int IntEsteso::GetOpening()
{
    const GlyphMetrics& hairpin = GetMetrics(glyph::kHairpin);
    const int height = hairpin.down + 12;
    if (const auto active = GetActive("GetOpening()"))
        (*m_segments)[*active].height = std::clamp(height, kLowestSegment, kHighestSegment);
    // Worked out from the height before clamping: a glyph with `down` 4 and `up` 6 gives 16 - 6 =
    // 10.
    return height - hairpin.up;
}

GPoint IntEsteso::GetAbsPos() const
{
    const auto active = GetActive("GetAbsPos()");
    return active ? (*m_segments)[*active].pos : GPoint{};
}

void IntEsteso::SizeSegm(int width)
{
    SetWidth(width);
    SetHeight(GetSegmHeight(width));
}

void IntEsteso::UpdateGambiInterni(const Figura& figure)
{
    const auto active = *m_active;
    // The end figures are refused because these counts are for the figures between them.
    if (!active || &figure == m_start || &figure == m_end) {
        ReportError(ErrorArea::Musical, "EC_SEGM_NOTFOUND", "IntEsteso", "UpdateGambiInterni()");
        return;
    }
    Segm& segment = (*m_segments)[*active];
    ++segment.figures;
    // A figure that is no note has stem 0 and adds to `figures` alone, so the two stem counts may
    // sum to less than `figures`.
    const int stem = figure.IsNota() ? static_cast<const Nota&>(figure).GetStemLength() : 0;
    segment.upStems += stem > 0;
    segment.downStems += stem < 0;
}

void IntEsteso::SetStartInView(bool starts)
{
    m_view->startsIn = starts;
    // Having no active segment is no error here: the view's flag is kept and nothing is reported.
    if (*m_active)
        (*m_segments)[**m_active].starts = starts;
}

void IntEsteso::SetEndInView(bool ends)
{
    m_view->endsIn = ends;
    if (*m_active)
        (*m_segments)[**m_active].ends = ends;
}

Extents IntEsteso::GetExtents() const
{
    const std::optional<std::size_t> active = *m_active;
    return active ? Extents{.up = (*m_segments)[*active].height, .right = (*m_segments)[*active].width} : Extents{};
}

int IntEsteso::GetVU2Up() const
{
    return GetActive("GetVU2Up()") ? GetExtents().up : 0;
}

int IntEsteso::GetVU2Rgt() const
{
    return GetActive("GetVU2Rgt()") ? GetExtents().right : 0;
}

void IntEsteso::Draw()
{
    CurDevice().SetColor(GetShownColor());
    // Uses the view's cursor and leaves no segment active, so `GetExtents` is empty afterwards
    // until a segment is made active again.
    for (GoFirstSegm(); *m_active; GoNextActiveSegm())
        DrawSegm(Displace((*m_segments)[**m_active]));
}

bool IntEsteso::IsPointIn(GPoint point) const
{
    return std::ranges::any_of(*m_segments, [&](const Segm& segment) { return HitsSegm(Displace(segment), point); });
}

int IntEsteso::SelectAt(GPoint point, int /*flag*/, DrawObject*& found, SelectionPath& path)
{
    found = nullptr;
    if (!IsPointIn(point))
        return 0;
    found = this;
    path.symbol = static_cast<std::int16_t>(m_id);
    return 1;
}

int IntEsteso::SelectByKind(const SelectionPath& path, int flag, DrawObject*& found)
{
    found = nullptr;
    if (path.symbol != m_id)
        return 0;
    // With any other flag the answer is still 1 while `found` stays null, so a match is told by
    // the return value.
    if (flag == 0)
        found = this;
    return 1;
}

bool IntEsteso::HitsSegm(const Segm& segment, GPoint point) const
{
    return GRect::FromExtents(segment.pos, {.up = segment.height, .right = segment.width}).Contains(point);
}

void IntEsteso::FillLogEntry(EditCommand& entry) const
{
    // Both ends must be present, as `SetEstremi` ensures while the spanner is in a part.
    entry.Path1 = m_start->GetPath();
    entry.Path2 = m_end->GetPath();
    FillKindAndColor(entry);
    // Set after `Path1` is assigned whole, which would overwrite it. A deletion names the spanner
    // itself; other commands leave 0 here and carry the number in `ArgV`.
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

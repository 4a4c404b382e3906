// How wide a measure is, where its contents lie, and what a click in it means.
#include "core/error_manager.h"
#include "core/graphics/color.h"
#include "core/graphics/gboxes.h"
#include "core/graphics/gscreen.h"
#include "core/graphics/picture.h"
#include "core/score/partitura.h"
#include "core/score/score_services.h"
#include "core/score/spartito.h"
#include "symbols/abbellimento.h"

#include <string_view>

namespace partora {
namespace {

constexpr int kBeforeFirstFigure = 15;

constexpr MeasureSlot kSlots[] = {MeasureSlot::Count,    MeasureSlot::RepeatCount, MeasureSlot::Scansion,
                                  MeasureSlot::Jump,     MeasureSlot::SegnoOrCoda, MeasureSlot::Label,
                                  MeasureSlot::TempoMark};

/// The mark of a measure that ends its line, a blue return arrow. It is drawn, never printed.
const Picture& GetLineBreakPicture()
{
    static const Picture picture = [] {
        constexpr std::string_view kRows[] = {
            "..........####", "..........####", "..........####", "..........####", "..........####", "..........####",
            "...#......####", "..##......####", ".###......####", "##############", "##############", ".#############",
            "..##..........", "...#..........", "...#..........", "...#..........",
        };
        Picture made{14, 16, {}};
        for (const std::string_view row : kRows) {
            for (const char pixel : row)
                made.pixels.push_back(pixel == '#' ? 0xFF000000 | ToRgb(Color::Blue) : 0);
        }
        return made;
    }();
    return picture;
}

/// How far `x` lies from `from` towards `to`, in percent: the share of the way times 100, truncated as it comes out
/// (29 of 100 gives 28). Commands carry it in 16 bits, so a click far outside the measure stops at 1000.
int GetPercent(int x, int from, int to)
{
    if (from == to)
        return 0;
    const double share = static_cast<double>(x - from) / static_cast<double>(to - from);
    return static_cast<int>(std::clamp(share * 100, -1000.0, 1000.0));
}

}  // namespace

void Battuta::SetBattuta(LineKind place, const Battuta* previous, bool leadsSystem)
{
    m_frame->place = place;
    m_frame->leadsSystem = leadsSystem;
    // The first measure of a part shows no number, one that opens any later line does; in the whole score only the
    // part that leads the system shows it, in a part view the part alone always does.
    const bool opensLine = place == LineKind::LineStart || place == LineKind::PageStart ||
                           (place == LineKind::PartStart && m_position > 1);
    if (!opensLine || (!leadsSystem && !CurView().PartWindowActive()))
        m_frame->number.reset();
    else if (m_frame->number)
        m_frame->number->SetNumber(m_position);
    else
        m_frame->number = std::make_unique<NumBattuta>(m_position);
    for (int staff = 0; staff < GetNumPentagrammi(); ++staff)
        GetIntestazione(staff).Update(place, previous ? std::optional(previous->BuildEndHeader(staff)) : std::nullopt);
}

int Battuta::GetHeaderWidth() const
{
    return std::ranges::max_element(m_headers, {}, &Intestazione::GetWidth)->GetWidth();
}

int Battuta::GetContentWidth() const
{
    int widest = 0;
    for (const Layer& layer : m_layers)
        widest = std::max(widest, layer.IsEmpty() ? 0 : SpacingToUnits(layer.GetWidth() + layer.Offsets()->Get()));
    return kBeforeFirstFigure + widest + m_bar.GetVU2Rgt();
}

int Battuta::ComputeWidth(int target)
{
    const int header = m_frame->headerWidth > 0 ? m_frame->headerWidth : GetHeaderWidth();
    const int natural = header + GetContentWidth();
    if (target != 0)
        m_frame->adjustment = target - natural;
    m_frame->extents.left = GetIntestazione(0).GetVU2Lft();
    m_frame->extents.right = natural + m_frame->adjustment;
    return m_frame->extents.right;
}

int Battuta::UpdateWidth(int headerOverride, int target)
{
    m_frame->headerWidth = headerOverride;
    return ComputeWidth(target);
}

void Battuta::Place(GPoint origin, int headerWidth, int width, int staffDistance, std::span<const int> spread)
{
    SetPos(origin);
    int y = origin.y;
    for (int staff = 0; staff < GetNumPentagrammi(); ++staff) {
        if (staff > 0) {
            const int added = staff - 1 < static_cast<int>(spread.size()) ? spread[staff - 1] : 0;
            y -= GetStaff(staff - 1).GetDrop() + 2 * staffDistance + added + GetStaff(staff).GetTopLine();
        }
        GetIntestazione(staff).SetPos({origin.x, y});
    }
    const int top = GetStaff(0).GetTopLine();
    const int depth = origin.y - y + GetStaff(GetNumPentagrammi() - 1).GetDrop();
    m_frame->extents.up = top + staffDistance;
    m_frame->extents.down = depth + staffDistance - 1;
    UpdateWidth(headerWidth, width);

    // Without the header width of its column, the measure's own widest header.
    const int header = headerWidth > 0 ? headerWidth : GetHeaderWidth();
    for (Layer& layer : m_layers)
        layer.Place(origin.x + header + kBeforeFirstFigure);
    m_bar.SetPos(this, {GetWidth() - m_bar.GetVU2Rgt(), 0});
    m_bar.SetStaffLines(GetStaff(0).GetLines());
    m_bar.SetExtent(0, 0);
    m_bar.SetPartStretch(depth - GetStaff(0).GetDrop());
    PlaceSigns();
}

bool Battuta::IsSignShown(MeasureSlot slot) const
{
    // A part view shows a part alone, so each of its measures shows what a system's first part would; the whole
    // score shows the tempo mark and the rehearsal letter over its top part only.
    return GetSign(slot) && (m_frame->leadsSystem || CurView().PartWindowActive() ||
                             (slot != MeasureSlot::Label && slot != MeasureSlot::TempoMark));
}

void Battuta::PlaceSigns(bool clearOfFigures)
{
    // A count stands over the rest or repeat sign that it counts, and follows it up or down the staff.
    constexpr int kCountHeight = 24;
    for (const auto& [slot, counted] :
         {std::pair(MeasureSlot::Count, Kind::PGenerica), std::pair(MeasureSlot::RepeatCount, Kind::RipBattuta)}) {
        DrawObject* count = GetSign(slot);
        if (count && count->GetKind() == Kind::NumUguale) {
            count->SetPos(this, {GetWidth() / 2, kCountHeight});
            continue;
        }
        const Figura* sign = nullptr;
        for (auto layer = m_layers.begin(); count && !sign && layer != m_layers.end(); ++layer) {
            const auto found = std::ranges::find(layer->GetFigures(), counted, &Figura::GetKind);
            sign = found == layer->GetFigures().end() ? nullptr : &*found;
        }
        if (sign)
            count->SetPos(sign, {0, kCountHeight});
    }
    if (m_frame->number)
        m_frame->number->SetPos(this, {0, kNumberHeight});
    if (DrawObject* jump = GetSign(MeasureSlot::Jump))
        jump->SetPos(this, {GetWidth() - jump->GetWidth(), -jump->GetHeight()});

    // The marks over the staff stand one above the other.
    std::optional<std::vector<GRect>> figures;
    int y = 48;
    for (const MeasureSlot slot :
         {MeasureSlot::TempoMark, MeasureSlot::Scansion, MeasureSlot::SegnoOrCoda, MeasureSlot::Label}) {
        if (!IsSignShown(slot))
            continue;
        DrawObject& mark = *GetSign(slot);
        mark.SetPos(this, {0, y});
        if (clearOfFigures && !figures)
            figures = GetFigureBoxes();
        if (const int rise = clearOfFigures ? GetRiseClearOf(mark, *figures) : 0; rise > 0) {
            y += rise;
            mark.SetPos(this, {0, y});
        }
        y += mark.GetVU2Up() + kStaffSpace;
    }
}

std::vector<GRect> Battuta::GetFigureBoxes() const
{
    std::vector<GRect> boxes;
    GBoxes device;
    for (const Layer& layer : m_layers) {
        for (Figura& figure : layer.GetFigures()) {
            if (const std::optional<GRect> box = device.Record(&figure, [&figure] { figure.Draw(); }))
                boxes.push_back(*box);
        }
    }
    return boxes;
}

int Battuta::GetRiseClearOf(DrawObject& mark, std::span<const GRect> figures)
{
    GBoxes device;
    const std::optional<GRect> drawn = device.Record(&mark, [&mark] { mark.Draw(); });
    if (!drawn)
        return 0;
    int rise = 0;
    for (const GRect& figure : figures) {
        if (figure.right + kStaffSpace >= drawn->left && drawn->right + kStaffSpace >= figure.left)
            rise = std::max(rise, figure.top + kStaffSpace - drawn->bottom + 1);
    }
    return rise;
}

void Battuta::LayoutFigures(LayoutPass pass)
{
    for (const Layer& layer : m_layers)
        layer.LayoutFigures(pass);
}

void Battuta::ArrangeLayers()
{
    RefreshStems();
    for (const LayoutPass pass : {LayoutPass::UnderSlurs, LayoutPass::OutsideSlurs})
        LayoutFigures(pass);
}

void Battuta::AdjustTremolo(Figura& figure, int layer)
{
    SpanToNextNote(figure, layer, Kind::Tremolo, "AdjustTremolo()");
}

void Battuta::AdjustGlissato(Figura& figure, int layer)
{
    SpanToNextNote(figure, layer, Kind::Glissato, "AdjustGlissato()");
}

void Battuta::SpanToNextNote(Figura& figure, int layer, Kind ornamentKind, const char* method)
{
    auto* ornament = static_cast<Abbellimento*>(figure.GetSign(SignSlot::Ornament));
    if (!figure.IsNota() || !ornament || ornament->GetKind() != ornamentKind)
        return;
    const Layer& voice = GetLayer(layer);
    const Figura* partner = voice.GetFollowing(figure);
    while (partner && partner->IsSpace())
        partner = voice.GetFollowing(*partner);
    if (partner && partner->IsNota()) {
        ornament->SetEstremi(figure.GetPos() + GPoint{figure.GetVU2Rgt() + 4, 0},
                             partner->GetPos() - GPoint{partner->GetVU2Lft() + 4, 0});
        return;
    }
    EditCommand deletion{Cmd::Delete, SelectionType::Symbol, SelObjType::Symbol};
    deletion.Path1 = Partitura::Select(*ornament).path;
    ornament->FillLogEntry(deletion);
    Use<ActionLog>().NotifyDropped(deletion);
    figure.RemoveSigns(SignSlot::Ornament);
    ReportError(ErrorArea::Musical, "EC_FIG_NOTFOUND", "Battuta", method);
}

void Battuta::DrawFrame()
{
    m_bar.Draw();
    for (Intestazione& header : m_headers) {
        header.Draw();
        m_bar.DrawSign(header.GetPos().y);
    }
}

void Battuta::Draw()
{
    for (Intestazione& header : m_headers)
        header.Draw();
    for (const Layer& layer : m_layers)
        layer.DrawAll();
    m_bar.Draw();
    for (const Intestazione& header : m_headers)
        m_bar.DrawSign(header.GetPos().y);
    DrawSigns();
}

void Battuta::DrawSigns()
{
    // The number first; the tempo mark and the rehearsal letter, which only a measure that leads its system shows,
    // last.
    constexpr MeasureSlot kDrawn[] = {MeasureSlot::Count, MeasureSlot::RepeatCount, MeasureSlot::Scansion,
                                      MeasureSlot::Jump,  MeasureSlot::SegnoOrCoda, MeasureSlot::TempoMark,
                                      MeasureSlot::Label};
    if (m_frame->number)
        m_frame->number->Draw();
    for (const MeasureSlot slot : kDrawn) {
        if (IsSignShown(slot))
            GetSign(slot)->Draw();
    }
    if (*lineBreak)
        CurDevice().DrawPicture(GetPos() + GPoint{GetWidth() - 20, -20}, GetLineBreakPicture());
}

std::vector<DrawObject*> Battuta::GetShownSigns() const
{
    std::vector<DrawObject*> signs;
    for (const MeasureSlot slot : kSlots) {
        if (IsSignShown(slot))
            signs.push_back(GetSign(slot));
    }
    if (m_frame->number)
        signs.push_back(m_frame->number.get());
    return signs;
}

void Battuta::Highlight()
{
    // Drawn again, the frame leaves the screen as it was.
    GScreen& screen = Screen();
    screen.SetColor(kFrameColor);
    screen.SetDrwMode(DrawMode::Xor);
    screen.DrawRect(GetRect(), false);
    screen.SetDrwMode(DrawMode::Copy);
}

DrawObject* Battuta::SelectAt(GPoint point, SelObjType level)
{
    const GRect rect = GetRect();
    if (level == SelObjType::MeasureByX && !CurView().PartWindowActive())
        return point.x >= rect.left && point.x <= rect.right ? this : nullptr;
    if (level == SelObjType::Measure || level == SelObjType::MeasureByX)
        return rect.Contains(point) ? this : nullptr;

    for (const Layer& layer : m_layers) {
        for (Figura& figure : layer.GetFigures()) {
            if (DrawObject* hit = figure.SelectAt(point, level))
                return hit;
        }
    }
    if (level != SelObjType::Symbol)
        return nullptr;
    for (const MeasureSlot slot : kSlots) {
        if (IsSignShown(slot) && GetSign(slot)->IsPointIn(point))
            return GetSign(slot);
    }
    // A click on no symbol of the measure, but within it, names the measure.
    return rect.Contains(point) ? this : nullptr;
}

int Battuta::GetStaffAt(int y) const
{
    const auto distance = [&](int staff) {
        return std::abs(GetIntestazione(staff).GetPos().y + kMiddleLineStep * kStaffStep - y);
    };
    // Halfway between two staves a click belongs to the lower one.
    int nearest = 0;
    for (int staff = 1; staff < GetNumPentagrammi(); ++staff) {
        if (distance(staff) <= distance(nearest))
            nearest = staff;
    }
    return nearest;
}

/// From the top of the measure down, each staff takes its lines and twice the distance that the measure keeps
/// above its first staff. Room that the line adds between two staves belongs to the lower one.
int Battuta::GetInsertionStaff(int y) const
{
    const Pentagramma& first = GetStaff(0);
    const int distance = GetVU2Up() + kStaffSpace - kStaffSpace * first.GetLines();
    const int staffDistance = GetVU2Up() - first.GetTopLine();
    const int depth = GetPos().y - y + distance + first.GetTopLine();
    int total = 0;
    for (int staff = 0; staff < GetNumPentagrammi(); ++staff) {
        if (staff > 0) {
            const int gap = GetIntestazione(staff - 1).GetPos().y - GetIntestazione(staff).GetPos().y;
            total += gap - (GetStaff(staff - 1).GetDrop() + GetStaff(staff).GetTopLine() + 2 * staffDistance);
        }
        total += kStaffSpace * GetStaff(staff).GetLines() - kStaffSpace + 2 * distance;
        if (total >= depth)
            return staff;
    }
    return GetNumPentagrammi() - 1;
}

bool Battuta::LocateInsertion(GPoint point, int layer, InsertionPoint& place)
{
    place.inside = GetRect().Contains(point);
    place.atStart = false;
    place.staff = GetInsertionStaff(point.y);
    const int height = point.y - GetIntestazione(place.staff).GetPos().y;
    // A step takes the unit on each side of its line; below the staff its band runs from two units above its line
    // down to the line.
    const int step = (2 * height + 2) / (2 * kStaffStep) - (height < -1);
    place.step = std::abs(step);
    place.above = step > 0;

    const std::vector<Figura*> figures = GetLayer(layer).GetNested();
    if (place.mode == 2) {
        place.mode = std::ranges::any_of(figures, [&](const Figura* figure) {
            const int x = point.x - figure->GetPos().x;
            return x > -figure->GetBaseExtents().left && x < figure->GetBaseExtents().right;
        });
    }
    if (place.mode == 1) {
        // Of two figures equally far, the one to the right.
        const auto nearest = std::ranges::min_element(figures.rbegin(), figures.rend(), {}, [&](const Figura* figure) {
            return std::abs(figure->GetPos().x - point.x);
        });
        place.reference = figures.empty() ? 0 : (*nearest)->GetSeqNumber();
        return !figures.empty();
    }

    const auto next = std::ranges::find_if(
        figures, [&](const Figura* figure) { return !figure->IsSpace() && figure->GetPos().x > point.x; });
    place.atStart = next == figures.begin();
    place.reference = next == figures.begin() ? 0 : next[-1]->GetSeqNumber();
    int previousX = GetPos().x + (m_frame->headerWidth > 0 ? m_frame->headerWidth : GetIntestazione(0).GetWidth());
    for (auto figure = figures.begin(); figure != next; ++figure)
        previousX = (*figure)->IsSpace() ? previousX : (*figure)->GetPos().x;
    m_insertionRatio = figures.empty() ? 0
                                       : GetPercent(point.x, previousX,
                                                    (next == figures.end() ? m_bar.GetPos() : (*next)->GetPos()).x);
    return true;
}

/// The command's `kArgInto` comes in as 0 (between figures), 1 (into the nearest) or 2 (into one that is clicked).
bool Battuta::LocateInsertion(GPoint point, EditCommand& command)
{
    auto& args = command.ArgV;
    if (args[kArgLayer] < 1 || args[kArgLayer] > kMostLayers)
        return false;
    InsertionPoint place{.mode = args[kArgInto]};
    const bool found = LocateInsertion(point, args[kArgLayer] - 1, place);
    args[kArgInto] = static_cast<std::int16_t>(place.mode);
    args[kArgStep] = static_cast<std::int16_t>(place.step);
    args[kArgStepIsPositive] = place.above;
    args[kArgReference] = static_cast<std::int16_t>(place.reference);
    args[kArgAtStart] = place.atStart;
    args[kArgStaff] = static_cast<std::int16_t>(place.staff);
    if (found && place.mode == 0 && command.CommandId == Cmd::Space)
        args[kArgSpaceSize] = static_cast<std::int16_t>(m_insertionRatio);
    return found;
}

bool Battuta::LocateFiguraAt(GPoint point, int& reference, bool& atStart)
{
    InsertionPoint place{.mode = 1};
    const bool found = LocateInsertion(point, 1, place);
    reference = place.reference;
    atStart = place.atStart;
    return found;
}

}  // namespace partora

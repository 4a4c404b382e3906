// Where a figure and its signs lie, how they are drawn, and what a click hits.
#include "core/graphics/gscreen.h"
#include "core/score/battuta.h"
#include "symbols/abbellimento.h"
#include "symbols/editing_options.h"
#include "symbols/figure_text.h"

namespace partora {
namespace {

/// From the inside out.
constexpr SignSlot kOuterSlots[] = {SignSlot::Fermata,     SignSlot::Dynamic, SignSlot::Text,
                                    SignSlot::Annotation,  SignSlot::Glasses, SignSlot::Instrument,
                                    SignSlot::ChordDiagram};

/// A figure's own signs, drawn before those that a note adds.
constexpr SignSlot kDrawOrder[] = {SignSlot::Dots,    SignSlot::Fermata, SignSlot::Glasses,    SignSlot::ChordDiagram,
                                   SignSlot::Dynamic, SignSlot::Text,    SignSlot::Annotation, SignSlot::Instrument};

/// A figure's own signs first, then those of a note; the breath mark of a space before all.
constexpr SignSlot kSelectionOrder[] = {
    SignSlot::Breath,       SignSlot::Fermata,     SignSlot::Dots,         SignSlot::Glasses,    SignSlot::ChordDiagram,
    SignSlot::Dynamic,      SignSlot::Text,        SignSlot::Annotation,   SignSlot::Instrument, SignSlot::StringNumber,
    SignSlot::BowDirection, SignSlot::BowPart,     SignSlot::BowPosition,  SignSlot::Accidental, SignSlot::Ornament,
    SignSlot::Fingering,    SignSlot::StemStrokes, SignSlot::Articulation, SignSlot::Mute,       SignSlot::Harmonic,
    SignSlot::Arpeggio,
};
static_assert(std::size(kSelectionOrder) == static_cast<std::size_t>(SignSlot::Arpeggio) + 1,
              "every slot answers a click");

/// The figure's own signs, in the order that a click at a point asks them.
constexpr SignSlot kClickOrder[] = {SignSlot::Fermata, SignSlot::Dots, SignSlot::Glasses,    SignSlot::ChordDiagram,
                                    SignSlot::Dynamic, SignSlot::Text, SignSlot::Annotation, SignSlot::Instrument};

/// The same for a path that names a sign's kind.
constexpr SignSlot kPathOrder[] = {SignSlot::Instrument, SignSlot::Fermata, SignSlot::Glasses, SignSlot::ChordDiagram,
                                   SignSlot::Dots,       SignSlot::Dynamic, SignSlot::Text,    SignSlot::Annotation};

/// The box that a band has to take whole, whatever the figure's glyphs.
constexpr Extents kBandBox{3, 3, 4, 3};

/// The entry of the innermost figure of a path; none when the path names no figure.
std::int16_t* NumberAtDepth(SelectionPath& path)
{
    const int depth = path.level - kLayerTopLevel;
    return depth >= 0 && depth < std::ssize(path.figure) ? &path.figure[depth] : nullptr;
}

/// Arco and pizzicato are placed by the note, in the order of the formatting rules.
bool IsPlacedOutside(const Indicazione& sign)
{
    if (sign.GetKind() == Kind::TGenerico)
        return !static_cast<const FigureText&>(sign).IsHidden() || Options().seeInvisibleFigures ||
               Options().showHiddenTexts;
    return sign.GetKind() != Kind::Arco && sign.GetKind() != Kind::Pizzicato;
}

/// Dots stand in a space: beside the head of a note, beside the top hook of a rest.
int GetDotHeight(Kind kind, int step)
{
    const int offLine = step % 2 == 0 ? kStaffStep : 0;
    switch (kind) {
    case Kind::PSemibreve: return -kStaffStep;
    case Kind::PSemiminima:
    case Kind::PSemicroma: return 12 + offLine;
    case Kind::PCroma: return 6 + offLine;
    case Kind::PBiscroma:
    case Kind::PSemibiscroma: return 18 + offLine;
    default: return offLine;
    }
}

}  // namespace

int Figura::GetStaffY(int staff) const
{
    // A figure of no staff stands on the first.
    return m_measure ? m_measure->GetIntestazione(std::max(staff, 0)).GetPos().y : 0;
}

void Figura::GrowExtents(int up, int down)
{
    m_extents.up = std::max(m_extents.up, up);
    m_extents.down = std::max(m_extents.down, down);
}

void Figura::PlaceAt(int x)
{
    SetPos({x, GetStaffY(m_staff) + m_step * kStaffStep});
    m_extents = m_base;
}

void Figura::SetPos(const DrawObject* staff, GPoint point)
{
    PlaceOnStaff(staff, point);
    m_extents = m_base;
}

int Figura::PlaceOnStaff(const DrawObject* staff, GPoint point)
{
    DrawObject::SetPos(staff, point);
    const int lift = GetStaffLift();
    MovePos({0, lift});
    return lift;
}

int Figura::GetStaffLift() const
{
    return m_step * kStaffStep;
}

LayoutPass Figura::Layout(LayoutPass pass)
{
    PlaceDots();
    if (pass == LayoutPass::OutsideSlurs)
        PlaceOuterSigns();
    return pass;
}

void Figura::PlaceDots()
{
    Indicazione* dots = GetSign(SignSlot::Dots);
    if (!dots)
        return;
    const Extents size = dots->GetExtents();
    const int height = GetDotHeight(GetKind(), m_step);
    dots->SetPos(this, {m_base.right + size.left + 1, height});
    m_extents.right = m_base.right + dots->GetWidth() + 1;
    GrowExtents(height + size.up, size.down - height);
}

void Figura::PlaceOuterSigns()
{
    if (m_signs.IsEmpty())
        return;
    for (const SignSlot slot : kOuterSlots) {
        if (Indicazione* sign = GetSign(slot); sign && IsPlacedOutside(*sign))
            Stack(*sign, sign->IsAbove(), {});
    }
}

void Figura::Stack(Indicazione& sign, bool above, const Stacking& stacking)
{
    const Extents size = sign.GetExtents();
    const auto [topStaff, bottomStaff] = GetStaffRange();
    // Without a measure the staff is taken to lie at 0.
    const int upperLimit = m_measure ? GetStaffY(topStaff) + m_measure->GetStaff(topStaff).GetTopLine() : 0;
    const int lowerLimit = m_measure ? GetStaffY(bottomStaff) - m_measure->GetStaff(bottomStaff).GetDrop() : 0;
    int y = GetPos().y + stacking.offset.y;
    if (above) {
        y += m_extents.up + size.down + stacking.gap;
        if (stacking.staffGap)
            y = std::max(y, upperLimit + size.down + *stacking.staffGap);
        m_extents.up = y + size.up - GetPos().y;
    } else {
        y -= m_extents.down + size.up + stacking.gap;
        if (stacking.staffGap)
            y = std::min(y, lowerLimit - size.up - *stacking.staffGap);
        m_extents.down = GetPos().y - y + size.down;
    }
    sign.SetPos({GetPos().x + stacking.offset.x, y});
    const Extents drawn = sign.GetDrawnExtents();
    m_extents.left = std::max(m_extents.left, drawn.left - stacking.offset.x);
    m_extents.right = std::max(m_extents.right, drawn.right + stacking.offset.x);
}

void Figura::Draw()
{
    if (IsVisible())
        DrawSigns();
}

void Figura::DrawSigns(std::span<const SignSlot> leftOut)
{
    const auto drawn = [&](const Indicazione& sign) {
        return std::ranges::find(leftOut, sign.GetSlot()) == leftOut.end();
    };
    // A string technique sign draws the signs that it holds right after itself, in an order of its own.
    const Indicazione* technique = GetSign(SignSlot::Instrument);
    const std::span<const SignSlot> held =
        technique ? Indicazione::GetHeldDrawOrder(technique->GetKind()) : std::span<const SignSlot>();
    const auto drawSlot = [&](SignSlot slot) {
        for (Indicazione& sign : m_signs) {
            if (sign.GetSlot() == slot && drawn(sign))
                sign.Draw();
        }
    };
    // Every figure of a page is drawn for each measuring and printing of it, and most have few signs or none: the
    // list is walked for each slot, without gathering the slot's signs first.
    for (const SignSlot slot : kDrawOrder) {
        drawSlot(slot);
        if (slot == SignSlot::Instrument)
            std::ranges::for_each(held, drawSlot);
    }
    for (Indicazione& sign : m_signs) {
        const SignSlot slot = sign.GetSlot();
        if (std::ranges::find(kDrawOrder, slot) == std::end(kDrawOrder) &&
            std::ranges::find(held, slot) == held.end() && drawn(sign))
            sign.Draw();
    }
    CurDevice().SetColor(GetShownColor());
}

DrawObject* Figura::SelectAt(GPoint point, SelObjType level)
{
    const bool wanted = level == SelObjType::Symbol || level == SelObjType::Figure ||
                        (IsNota() && (level == SelObjType::NoteOrChord || level == SelObjType::SingleNote));
    if (wanted && GRect::FromExtents(GetPos(), m_base).Contains(point))
        return this;
    return level == SelObjType::Symbol ? SelectSign(point, kSelectionOrder) : nullptr;
}

int Figura::SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path)
{
    found = nullptr;
    if (flag != 0 && flag != static_cast<int>(SelObjType::Figure))
        return 0;
    return SelectBodyOrSign(point, flag, true, kClickOrder, found, path);
}

int Figura::SelectBodyOrSign(GPoint point, int flag, bool takesBody, std::span<const SignSlot> order,
                             DrawObject*& found, SelectionPath& path)
{
    found = nullptr;
    if (takesBody && GRect::FromExtents(GetPos(), m_base).Contains(point)) {
        found = this;
    } else if (flag == 0) {
        for (const SignSlot slot : order) {
            for (Indicazione* sign : GetSigns(slot)) {
                if (sign->SelectAt(point, 0, found, path) == 1)
                    break;
            }
            if (found)
                break;
        }
    }
    if (!found)
        return 0;
    if (std::int16_t* number = NumberAtDepth(path))
        *number = m_number;
    return 1;
}

int Figura::SelectByKind(const SelectionPath& path, int flag, DrawObject*& found)
{
    const bool takesBody = flag == 0 || flag == static_cast<int>(SelObjType::Figure);
    return SelectBodyOrSignByKind(path, flag, takesBody, kPathOrder, found);
}

int Figura::SelectBodyOrSignByKind(const SelectionPath& path, int flag, bool takesBody, std::span<const SignSlot> order,
                                   DrawObject*& found)
{
    found = nullptr;
    SelectionPath asked = path;
    const std::int16_t* number = NumberAtDepth(asked);
    if (!number || *number != m_number)
        return 0;
    if (path.symbol == 0) {
        if (!takesBody)
            return 0;
        found = this;
        return 1;
    }
    if (flag != 0)
        return 0;
    for (const SignSlot slot : order) {
        for (Indicazione* sign : GetSigns(slot)) {
            if (sign->SelectByKind(path, 0, found) == 1)
                return 1;
        }
    }
    found = nullptr;
    return 0;
}

DrawObject* Figura::SelectSign(GPoint point, std::span<const SignSlot> order) const
{
    for (const SignSlot slot : order) {
        for (Indicazione* sign : GetSigns(slot)) {
            if (slot == SignSlot::Ornament) {
                for (const bool upper : {true, false}) {
                    Alterazione* accidental = static_cast<Abbellimento&>(*sign).GetAlterazione(upper);
                    if (accidental && accidental->IsPointIn(point))
                        return accidental;
                }
            }
            if (sign->IsPointIn(point))
                return sign;
        }
    }
    return nullptr;
}

bool Figura::IsInRect(const GRect& band) const
{
    if (GetKind() == Kind::GruppoNote)
        return std::ranges::any_of(m_members, [&](const Figura& member) { return member.IsInRect(band); });
    return GRect::FromExtents(GetPos(), kBandBox).IsInside(band);
}

int Figura::IsInRect(const GRect& band, int flag, SelectionPath& first, SelectionPath& last) const
{
    if (flag != 0 || !GRect::FromExtents(GetPos(), kBandBox).IsInside(band))
        return 0;
    if (std::int16_t* number = NumberAtDepth(first); number && *number == 0)
        *number = m_number;
    if (std::int16_t* number = NumberAtDepth(last))
        *number = m_number;
    return 1;
}

}  // namespace partora

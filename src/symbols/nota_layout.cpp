// The head, stem and signs of a note: where they lie and how they are drawn.
#include "core/graphics/gboxes.h"
#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"
#include "symbols/abbellimento.h"
#include "symbols/nota.h"
#include "symbols/value_signs.h"

namespace partora {
namespace {

using namespace glyph;

/// Whether an entry of the rules' priority list stands for this sign.
bool IsNamedBy(int entry, const Indicazione& sign)
{
    const Kind kind = sign.GetKind();
    if (entry >= FormattingRules::kFirstDeclaredEntry)
        return kind == Kind::EspGenerica &&
               Rules().RuskaSymbols().FindSymbol(static_cast<const EspGenerica&>(sign).GetName()) ==
                   entry - FormattingRules::kFirstDeclaredEntry;
    switch (static_cast<Kind>(entry)) {
    case Kind::AnyConSord: return IsBetween(kind, Kind::ConSordBrass, Kind::ConSordText);
    case Kind::AnyViaSord: return IsBetween(kind, Kind::ViaSordBrass, Kind::ViaSordText);
    case Kind::AnyArmonici: return sign.GetSlot() == SignSlot::Harmonic;
    case Kind::AnyMordente: return kind == Kind::MInferiore || kind == Kind::MSuperiore;
    case Kind::AnyGruppetto:
        return kind == Kind::GInferiore || kind == Kind::GSuperiore || kind == Kind::GSlash || kind == Kind::GUp;
    default: break;
    }
    // Only these are stacked by the note: the figure places its fermata, dots and other signs itself.
    constexpr Kind kStacked[] = {Kind::Trillo, Kind::ArcoGiu, Kind::ArcoSu,   Kind::Arco,       Kind::Pizzicato,
                                 Kind::Punta,  Kind::Tallone, Kind::Tastiera, Kind::Ponticello, Kind::Corda};
    return entry == ToInt(kind) && (IsBetween(kind, Kind::Staccato, Kind::Diteggiato) ||
                                    std::ranges::find(kStacked, kind) != std::end(kStacked));
}

}  // namespace

void Nota::ShowStemLengthRule() const
{
    // Only the debugger learns the length here: a beam gives its notes theirs, and a cue-size stem has its own.
    const bool traced = IsTraced();
    const bool beamed = GetContainer() && GetContainer()->GetKind() == Kind::GruppoNote;
    if (traced && !IsSmall() && !beamed)
        Rules().RuskaStemLength(*this, IsStemUp());
    SetTraced(traced);
}

void Nota::ChooseHead()
{
    // Each traced question takes the mark away; the note keeps it for those that follow.
    const bool traced = IsTraced();
    ShowStemLengthRule();
    if (!IsAlphanumeric(m_headKind))
        m_headGlyph = static_cast<GlyphCode>(Rules().RuskaNoteHead(*this));
    // A breve draws a head of its own whatever the rules answer; they are asked all the same, as their trace shows.
    if (m_value == Kind::NBreve)
        m_headGlyph = (IsSmall() ? kSmallBreveHead : kBreveHead).code;
    SetTraced(traced);
    m_stemSides = Rules().RuskaStemStart(*this).value_or(m_stemSides);
    if (GetContainer())
        SetTraced(false);
}

Extents Nota::GetHeadExtents() const
{
    if (IsAlphanumeric(m_headKind)) {
        const int half = MeasureText(GetHeadCode(), FontSlot::Text).right / 2;
        return {6, 7, half + 1, half + 3};
    }
    if (m_headGlyph != 0)
        return GetMetrics({m_headGlyph}).GetExtents();
    return IsSmall() ? Extents{1, 2, 2, 1} : Extents{3, 3, 4, 3};
}

int Nota::GetStemX() const
{
    return GetStemStart().x;
}

int Nota::GetStemY() const
{
    return GetStemStart().y;
}

GPoint Nota::GetStemStart() const
{
    if (!GetMembers().IsEmpty()) {
        const auto& farthest =
            static_cast<const Nota&>(*(m_stem < 0 ? GetMembers().GetLast() : GetMembers().GetFirst()));
        return {farthest.GetStemStart().x, GetPos().y};
    }
    const Extents head = GetHeadExtents();
    const auto edge = [](int side, int positive, int negative) {
        return side > 0 ? positive : side < 0 ? -negative : 0;
    };
    return GetPos() + GPoint{edge(m_stemSides.x, head.right, head.left), edge(m_stemSides.y, head.up, head.down)};
}

void Nota::AddStemExtents(Extents& extents) const
{
    constexpr int kBeamRoom = 5;
    int reach = std::abs(m_stem);
    if (GetFlag()) {
        reach += (CountFlags(m_value) - 1) * (IsSmall() ? 4 : 6);
        if (m_stem > 0)
            extents.right = std::max(extents.right, IsSmall() ? 6 : 11);
    } else if (CountFlags(m_value) > 0) {
        // A beamed note keeps only a narrow margin beside its head, whatever the head's glyph.
        extents.right = IsSmall() ? 1 : 3;
        reach += kBeamRoom;
    }
    int& side = m_stem > 0 ? extents.up : extents.down;
    if (m_stem != 0)
        side = std::max(side, reach);
}

void Nota::SetPos(const DrawObject* staff, GPoint point)
{
    PlaceOnStaff(staff, point);
    UpdateStemExtents();
}

void Nota::PlaceAt(int x)
{
    Figura::PlaceAt(x);
    ArrangeHeads();
}

void Nota::FitStem()
{
    if (IsTraced())
        return PlaceAt(GetPos().x);
    Figura::PlaceAt(GetPos().x);
    UpdateStemExtents();
}

void Nota::ArrangeHeads()
{
    ChooseHead();
    UpdateStemExtents();
}

void Nota::UpdateStemExtents()
{
    if (m_value == Kind::Nota)
        return;
    if (m_value == Kind::NSemibreve) {
        // Only the side away from the head's left is measured on the whole-note head: above, below and to the left
        // a whole note alone keeps the box of any figure, one in a chord that of its head.
        Extents extents = GetContainer() ? GetHeadExtents() : kFigureExtents;
        extents.right = IsSmall() ? 2 : GetMetrics(kWholeHead).right;
        return SetBaseExtents(extents);
    }
    // A breve measures the breve head of its size, whatever head it was given.
    if (m_value == Kind::NBreve)
        return SetBaseExtents(GetMetrics(IsSmall() ? kSmallBreveHead : kBreveHead).GetExtents());
    Extents extents = GetHeadExtents();
    AddStemExtents(extents);
    SetBaseExtents(extents);
}

LayoutPass Nota::Layout(LayoutPass pass)
{
    PlaceAccidentals();
    if (pass == LayoutPass::UnderSlurs) {
        // The accidentals stand beside the head from the first pass on, but the slurs pass over the head alone.
        m_extents = m_base;
        StackSigns(pass);
        m_underSlur = m_extents;
        return pass;
    }
    StackSigns(pass);
    PlaceTremolo();
    const LayoutPass done = Figura::Layout(pass);
    SetTraced(false);
    return done;
}

int Nota::GetReachUnderSlur(bool above) const
{
    return above ? m_underSlur.up : m_underSlur.down;
}

void Nota::PlaceAccidentals()
{
    const int gap = IsSmall() ? 2 : 4;
    int left = m_base.left;
    const auto accidentals = GetSigns(SignSlot::Accidental);
    for (auto sign = accidentals.rbegin(); sign != accidentals.rend(); ++sign) {
        auto& accidental = static_cast<Alterazione&>(**sign);
        accidental.SetSmall(IsSmall());
        const Extents size = accidental.GetExtents();
        accidental.SetPos(this, {-left - size.right - gap, 0});
        left += size.left + size.right + gap;
        GrowExtents(size.up, size.down);
    }
    m_extents.left = std::max(m_extents.left, left);
}

void Nota::StackSigns(LayoutPass pass)
{
    if (GetSigns().IsEmpty())
        return;
    const RuskaPriorityList& list = Rules().RuskaPriorityList();
    const std::span<const int> order = list.GetEntries();
    // Slurs pass at the last of their entries; what stands before it lies under them, as all do in a list without one.
    const auto slur = list.IndexOf(ToInt(Kind::Legatura)) < 0 ? order.end() : order.begin() + list.GetSlurIndex();
    bool inside = false;
    GPoint offset;
    for (const int entry :
         pass == LayoutPass::UnderSlurs ? std::span(order.begin(), slur) : std::span(slur, order.end())) {
        for (Indicazione& sign : GetSigns()) {
            if (IsNamedBy(entry, sign))
                StackSign(sign, inside, offset);
        }
    }
}

const Indicazione* Nota::GetOutermostSign(bool above) const
{
    const RuskaPriorityList& list = Rules().RuskaPriorityList();
    const std::span<const int> order = list.GetEntries();
    const auto slur = list.IndexOf(ToInt(Kind::Legatura)) < 0 ? order.end() : order.begin() + list.GetSlurIndex();
    const bool bowing = GetSign(SignSlot::Instrument) && GetSign(SignSlot::Instrument)->GetKind() == Kind::Arco;
    const Indicazione* outermost = nullptr;
    for (const int entry : std::span(order.begin(), slur)) {
        const auto kind = static_cast<Kind>(entry);
        const Indicazione* sign = nullptr;
        if (IsBetween(kind, Kind::Staccato, Kind::PuntoAllung))
            sign = m_articulations.FindEspressione(kind);
        else if (kind == Kind::ArcoGiu || kind == Kind::ArcoSu)
            sign = GetSign(SignSlot::BowDirection);
        else if (kind == Kind::Punta || kind == Kind::Tallone)
            sign = GetSign(SignSlot::BowPart);
        else if ((kind == Kind::Tastiera || kind == Kind::Ponticello) && bowing)
            sign = GetSign(SignSlot::BowPosition);
        if (sign && sign->IsAbove() == above)
            outermost = sign;
    }
    return outermost;
}

void Nota::StackSign(Indicazione& sign, bool& inside, GPoint& offset)
{
    // The look-up of the placement comes first, as it is the one that shows a trace.
    const std::optional<SignPlacement> placement = Rules().RuskaPosLookupFor(sign, *this);
    if (sign.GetSlot() != SignSlot::Articulation)
        offset = Rules().RuskaOffset(sign, *this);
    else if (placement && sign.GetKind() != Kind::PuntoAllung)
        // The rule of a lengthening dot gives its place on the staff alone; it keeps the offsets of the sign before.
        offset = placement->offset;
    switch (sign.GetSlot()) {
    case SignSlot::Articulation:
        inside = placement.value_or(SignPlacement{}).onStaff.value_or(inside);
        return PlaceArticulation(sign, inside, offset);
    case SignSlot::Ornament: return PlaceOrnament(static_cast<Abbellimento&>(sign), offset);
    case SignSlot::Fingering: return PlaceFingering(sign);
    case SignSlot::Mute: return PlaceMute(sign);
    case SignSlot::Harmonic: return PlaceHarmonics(sign);
    case SignSlot::Instrument: return PlaceInstrumentSign(sign, offset);
    case SignSlot::BowDirection: return PlaceBowDirection(sign, offset);
    case SignSlot::BowPart: return PlaceBowPart(sign, offset);
    case SignSlot::BowPosition: return PlaceBowPosition(sign, offset);
    case SignSlot::StringNumber: return PlaceStringNumber(sign, offset);
    default: return Stack(sign, sign.IsAbove(), {offset});
    }
}

void Nota::PlaceArticulation(Indicazione& articulation, bool inside, GPoint offset)
{
    // Within the staff it has to come to lie in a space; a positive offset moves it away from the note on either side.
    const int toSpace = !inside ? 0 : GetStaffStep() % 2 == 0 ? 2 : -1;
    const bool above = articulation.IsAbove();
    const GPoint sided{offset.x, above ? offset.y : -offset.y};
    Stack(articulation, above,
          {sided, 4 + toSpace - (articulation.GetKind() == Kind::Tenuto), inside ? std::nullopt : std::optional(3)});
}

void Nota::PlaceOrnament(Abbellimento& ornament, GPoint offset)
{
    // A tremolo reaches to the next note and a glissando runs to it: both are placed with the figure.
    if (ornament.GetKind() == Kind::Tremolo || ornament.GetKind() == Kind::Glissato)
        return;
    const bool above = ornament.IsAbove();
    const GPoint accidentalOffset = offset + GPoint{1, 0};
    if (Alterazione* inner = ornament.GetAlterazione(!above))
        Stack(*inner, above, {accidentalOffset, 2});
    Stack(ornament, above, {offset, 2});
    if (Alterazione* outer = ornament.GetAlterazione(above))
        Stack(*outer, above, {accidentalOffset, 2, std::nullopt});
}

void Nota::PlaceFingering(Indicazione& fingering)
{
    Stack(fingering, fingering.IsAbove(), {});
    GiveFingeringRoom(fingering);
}

void Nota::PlaceMute(Indicazione& mute)
{
    Stack(mute, mute.IsAbove(), {.gap = 2});
}

void Nota::PlaceHarmonics(Indicazione& harmonics)
{
    Stack(harmonics, harmonics.IsAbove(), {.gap = 2});
}

void Nota::PlaceInstrumentSign(Indicazione& sign, GPoint offset)
{
    if (sign.GetWidth() > 0)
        Stack(sign, sign.IsAbove(), {offset});
}

void Nota::PlaceBowDirection(Indicazione& sign, GPoint offset)
{
    Stack(sign, sign.IsAbove(), {offset});
}

void Nota::PlaceBowPart(Indicazione& sign, GPoint offset)
{
    Stack(sign, sign.IsAbove(), {offset});
}

void Nota::PlaceBowPosition(Indicazione& sign, GPoint offset)
{
    Stack(sign, sign.IsAbove(), {offset});
}

void Nota::PlaceStringNumber(Indicazione& number, GPoint offset)
{
    Stack(number, number.IsAbove(), {offset - GPoint{3, 0}});
}

void Nota::PlaceTremolo()
{
    if (Indicazione* strokes = GetSign(SignSlot::StemStrokes))
        strokes->SetPos(this, GetMetrics(kStemStroke).ref + (m_stem > 0 ? GPoint{6, 20} : GPoint{}));
}

void Nota::Draw()
{
    // The note's own signs come over its head and stem, the figure's before them, and the flags last of all.
    constexpr SignSlot kNoteSigns[] = {SignSlot::Accidental, SignSlot::Articulation, SignSlot::Ornament,
                                       SignSlot::Fingering,  SignSlot::Mute,         SignSlot::Harmonic,
                                       SignSlot::StemStrokes};
    if (!IsVisible())
        return;
    DrawSigns(kNoteSigns);
    DrawLedgerLines();
    DrawHead();
    DrawStem(GetStemStart());
    for (const SignSlot slot : kNoteSigns) {
        for (Indicazione* sign : GetSigns(slot))
            sign->Draw();
    }
    CurDevice().SetColor(GetShownColor());
    DrawOwnFlags();
}

void Nota::DrawBody()
{
    DrawHead();
    DrawStem(GetStemStart());
    for (Indicazione* accidental : GetSigns(SignSlot::Accidental))
        accidental->Draw();
    CurDevice().SetColor(GetShownColor());
    for (const SignSlot slot : {SignSlot::Dots, SignSlot::Fingering}) {
        for (Indicazione* sign : GetSigns(slot))
            sign->Draw();
    }
    DrawOwnFlags();
}

void Nota::DrawHead() const
{
    GDevice& device = CurDevice();
    device.SetColor(GetShownColor());
    if (!IsAlphanumeric(m_headKind))
        return DrawGlyph(GetPos(), {m_headGlyph});

    const bool reverse = m_headKind == HeadKind::AlphanumReverse;
    const Extents head = GetHeadExtents();
    const GRect box = GRect::FromExtents(GetPos(), head);
    device.SetColor(reverse ? GetShownColor() : Color::White);
    device.DrawRect(box, true);
    device.SetColor(reverse ? Color::White : GetShownColor());
    if (m_headKind == HeadKind::AlphanumSquare)
        device.DrawRect(box, false);
    device.DrawText(GetPos() + GPoint{1 - head.left, -4}, GetHeadCode(), FontSlot::Text);
    device.SetColor(GetShownColor());
}

void Nota::DrawLedgerLines() const
{
    constexpr int kFirstStepAbove = 10;
    const Extents head = GetHeadExtents();
    const int overhang = IsSmall() ? 1 : 2;
    // A lettered head's box leaves room on the left that the line does not cross.
    const int left = IsAlphanumeric(m_headKind) ? head.left - 2 : head.left;
    const auto draw = [&](int step) {
        const GPoint centre = GetPos() + GPoint{0, (step - GetStaffStep()) * kStaffStep};
        CurDevice().DrawLine(centre - GPoint{left + overhang, 0}, centre + GPoint{head.right + overhang, 0});
    };
    for (int step = -2; step >= GetStaffStep(); step -= 2)
        draw(step);
    for (int step = kFirstStepAbove; step <= GetStaffStep(); step += 2)
        draw(step);
}

void Nota::DrawStemAndFlags(GPoint foot) const
{
    DrawStem(foot);
    DrawOwnFlags();
}

void Nota::DrawStem(GPoint foot) const
{
    if (m_stem == 0)
        return;
    const GPoint tip = GetStemStart() + GPoint{0, m_stem};
    // Ending within its beam, a stem cannot show beyond a sloping one; a note standing alone has its whole length.
    const int inset = GetContainer() ? 2 : 0;
    CurDevice().DrawLine(foot, tip - GPoint{0, m_stem > 0 ? inset : -inset});
}

void Nota::DrawOwnFlags() const
{
    if (m_stem != 0 && GetFlag())
        DrawFlags(GetStemStart() + GPoint{0, m_stem});
}

std::optional<GRect> Nota::GetFlagsBox() const
{
    GBoxes boxes;
    return boxes.Record(this, [this] { DrawOwnFlags(); });
}

void Nota::DrawFlags(GPoint tip) const
{
    const bool up = m_stem > 0;
    const bool small = IsSmall();
    const int count = CountFlags(m_value);
    const int pitch = (small ? 4 : -6) * (up ? 1 : -1);
    // Every flag of a stem is placed by one glyph's reference point, a small flag's by the other direction's; a
    // single flag below the note hangs that far below the tip.
    const Glyph placing = up ? (small ? kSmallFlagDown : kFlagUp) : (small ? kSmallFlagUp : kExtraFlagDown);
    const GPoint ref = GetMetrics(placing).ref;
    const GPoint first = tip + GPoint{ref.x, !up && count == 1 ? -ref.y : ref.y};
    for (int i = 0; i < count; ++i) {
        Glyph flag = up ? kFlagUp : kFlagDown;
        if (small)
            flag = up ? kSmallFlagUp : kSmallFlagDown;
        else if (i < count - 2)
            flag = up ? kExtraFlagUp : kExtraFlagDown;
        else if (i == count - 1 && count > 1)
            flag = up ? kLastFlagUp : kLastFlagDown;
        DrawGlyphAtPen(first + GPoint{0, i * pitch}, flag);
    }
    if (m_acciaccatura)
        CurDevice().DrawLine(tip + GPoint{-3, up ? -7 : 3},
                             up ? GPoint{GetPos().x + 6, tip.y - 3} : tip + GPoint{3, 7});
}

}  // namespace partora

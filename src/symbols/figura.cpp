/*
 * Keeps the tree of figures, in which beamed groups and chords hold member figures, together with
 * the signs attached to each figure. The lists number the figures and find or walk them at
 * different depths, while a figure passes its measure, layer, status and dots on to its members.
 * Signs stand in one list ordered by slot: `Attach` keeps the order and the limits, and
 * `RemoveSigns` also takes what a removed sign holds. Durations come from the nominal value and
 * the dots, and the automatic spacing is derived from them.
 */
#include "symbols/figura.h"

#include "core/score/spartito.h"
#include "symbols/abbellimento.h"
#include "symbols/legat_quadra.h"
#include "symbols/value_signs.h"

#include <new>

namespace partora {

namespace {

bool IsGroup(const Figura& figure)
{
    return figure.GetKind() == Kind::GruppoNote;
}

}  // namespace

// Gives a new number even to a figure that has one; the other two insertions number only a figure
// whose number is 0.
int ListaFigure::InsertEnd(std::unique_ptr<Figura> figure)
{
    figure->SetSeqNumber(m_nextNumber++);
    return AppendPlain(std::move(figure));
}

int ListaFigure::InsertTop(std::unique_ptr<Figura> figure)
{
    if (figure->GetSeqNumber() == 0)
        figure->SetSeqNumber(m_nextNumber++);
    return Lista::InsertTop(std::move(figure));
}

Figura* ListaFigure::InsertAfterNumbered(const Figura& after, std::unique_ptr<Figura> figure)
{
    // The number is taken before the place is checked, so the counter moves on even when `after`
    // is not in this list. In that case the result is null and the figure is destroyed with its
    // pointer.
    if (figure->GetSeqNumber() == 0)
        figure->SetSeqNumber(m_nextNumber++);
    if (IndexOf(&after) < 0)
        return nullptr;
    Figura& inserted = *figure;
    InsertAfter(std::move(figure), &after);
    return &inserted;
}

Figura* ListaFigure::FindFiguraNum(int number) const
{
    // The comparison is made in 16 bits, so the wanted number is cut to that size first: 65537
    // finds the figure numbered 1.
    const auto wanted = static_cast<std::int16_t>(number);
    const auto found = std::ranges::find(*this, wanted, &Figura::GetSeqNumber);
    return found == end() ? nullptr : &*found;
}

// Enters groups at any depth but not chords. A group is never the result, whatever its own number,
// and neither is a note of a chord; the chord itself can be.
Figura* ListaFigure::FindFiguraNested(int number) const
{
    for (Figura& figure : *this) {
        if (Figura* found = IsGroup(figure) ? figure.GetMembers().FindFiguraNested(number)
                            : figure.GetSeqNumber() == static_cast<std::int16_t>(number) ? &figure
                                                                                         : nullptr)
            return found;
    }
    return nullptr;
}

// Goes one step deeper than `FindFiguraNested`: the notes of a chord are searched too, and before
// the chord, so a note wins when both carry the number. Groups are again entered but not returned.
Figura* ListaFigure::FindFiguraAll(int number) const
{
    for (Figura& figure : *this) {
        Figura* found = nullptr;
        if (IsGroup(figure))
            found = figure.GetMembers().FindFiguraAll(number);
        else if (!(found = figure.GetMembers().FindFiguraNum(number)) &&
                 figure.GetSeqNumber() == static_cast<std::int16_t>(number))
            found = &figure;
        if (found)
            return found;
    }
    return nullptr;
}

bool ListaFigure::Contains(const Figura& figure) const
{
    // Only one level is climbed: a member of a group or a note of a chord counts as contained when
    // its direct container stands in this list.
    const Figura* container = figure.GetContainer();
    return IndexOf(container ? container : &figure) >= 0;
}

Figura* ListaFigure::GetFollowing(const Figura& figure) const
{
    // Gives null when `top` is not in this list or is its last figure. With `intoGroup`, a group
    // that follows is replaced by its first member.
    const auto after = [&](const Figura& top, bool intoGroup) -> Figura* {
        const int index = IndexOf(&top);
        Figura* next = index < 0 ? nullptr : GetAt(index + 1);
        return next && intoGroup && IsGroup(*next) ? next->GetMembers().GetFirst() : next;
    };
    const Figura* container = figure.GetContainer();
    if (!container)
        return after(figure, true);
    // After the last member of a group comes whatever follows the group. With a group of a and b
    // before a single note c, a gives b and b gives c.
    if (IsGroup(*container)) {
        const ListaFigure& members = container->GetMembers();
        Figura* next = members.GetAt(members.IndexOf(&figure) + 1);
        return next ? next : after(*container, true);
    }
    // A note of a chord: the chord may stand in a beamed group.
    if (const Figura* group = container->GetContainer()) {
        const ListaFigure& members = group->GetMembers();
        Figura* next = members.GetAt(members.IndexOf(container) + 1);
        return next ? next : after(*group, false);
    }
    // From a note of a chord the search goes on after the whole chord, past its other notes, and a
    // group that follows is returned as the group, not as its first member.
    return after(*container, false);
}

std::pair<int, int> ListaFigure::GetStaffRange() const
{
    // Below the lowest staff and above the first, so that any figure narrows it.
    std::pair<int, int> range{4, -1};
    for (const Figura& figure : *this) {
        const auto [top, bottom] = figure.GetStaffRange();
        range = {std::min(range.first, top), std::max(range.second, bottom)};
    }
    return range;
}

// Starts a walk that passes through groups member by member. The position is stored in the list
// itself, so a list can carry one walk at a time, and calling this again starts over.
Figura* ListaFigure::GetFirstNested() const
{
    m_walkNode = 0;
    m_walkGroup = nullptr;
    Figura* first = GetFirst();
    if (!first || first->GetKind() != Kind::GruppoNote)
        return first;
    m_walkGroup = first;
    return first->GetMembers().GetFirstNested();
}

Figura* ListaFigure::GetNextNested() const
{
    // The group's own list remembers the place inside the group, while `m_walkNode` stays on the
    // group until its members are used up. The group must therefore stay in the list during the
    // walk.
    if (m_walkGroup) {
        if (Figura* next = m_walkGroup->GetMembers().GetNextNested())
            return next;
        m_walkGroup = nullptr;
    }
    if (m_walkNode >= GetCount())
        return nullptr;
    // From the last figure the index moves on to the count and there is no next figure; the check
    // above then ends every later call without moving the index further.
    Figura* next = GetAt(++m_walkNode);
    if (!next || next->GetKind() != Kind::GruppoNote)
        return next;
    m_walkGroup = next;
    return next->GetMembers().GetFirstNested();
}
namespace {

/// Unjustified, a quarter note takes 60 units.
constexpr int kSpacingOfWholeNote = 24000;

std::size_t GetCapacity(SignSlot slot)
{
    // `Attach` treats a slot for one sign differently from the two larger ones: there a new sign
    // replaces the old one, here a sign too many is refused.
    return slot == SignSlot::Accidental ? 2 : slot == SignSlot::Articulation ? 5 : 1;
}

}  // namespace

Figura::Figura(Kind kind) : DrawObject(kind) {}

Figura::Figura(double nominal) : DrawObject(Kind::Figura), m_nominal(static_cast<float>(nominal))
{
    ResetAutomaticSpacing();
}

Figura::~Figura()
{
    // `Destroy` has to take the spanner out of `m_spanners`, since nothing else in the loop
    // shortens the list. An iterator over it would not survive that, so the last entry is fetched
    // afresh each time.
    while (!m_spanners.empty())
        m_spanners.back()->Destroy();
}

void Figura::SetBattuta(Battuta* measure, int layer)
{
    ForSelfAndMembers([&](Figura& figure) {
        if (figure.m_measure != measure) {
            // The spanners are told while `m_measure` still holds the old measure, so they can
            // compare the two. A change of layer alone does not notify them.
            for (IntEsteso* spanner : figure.m_spanners)
                spanner->FigureMoved(figure, measure);
        }
        figure.m_measure = measure;
        figure.m_layer = layer;
    });
}

void Figura::AddSpannerRef(SpannerRole role, const IntEsteso& spanner)
{
    m_spannerRefs.push_back({role, &spanner});
}

std::optional<SpannerRef> Figura::GetSpannerRef(int index) const
{
    if (index < 0 || index >= std::ssize(m_spannerRefs))
        return std::nullopt;
    return m_spannerRefs[index];
}

Figura& Figura::Adopt(int index, std::unique_ptr<Figura> member)
{
    // Container, measure and layer are set before the member enters the list, and `SetBattuta`
    // carries the last two on to the member's own members.
    member->m_container = this;
    member->SetBattuta(m_measure, m_layer);
    Figura& adopted = *member;
    m_members.InsertAt(index, std::move(member));
    return adopted;
}

std::unique_ptr<Figura> Figura::Release(const Figura& member)
{
    // The figure must be a member of this one, as the result of `Take` is used directly. Ownership
    // goes to the caller, and the released figure keeps its measure and layer.
    std::unique_ptr<Figura> released = m_members.Take(&member);
    released->m_container = nullptr;
    return released;
}

SelectionPath Figura::GetPath() const
{
    SelectionPath path = m_measure ? m_measure->GetPath() : SelectionPath{};
    path.layer = m_layer + 1;
    path.staffPosition = std::max(m_staff, 0);
    path.level = kLayerTopLevel - 1;
    // The loop climbs from the figure to its outermost container and pushes each number in at the
    // front, so the outermost comes first. Note 3 of chord 5 in group 2 gives 3, then 5 3, then 2
    // 5 3, and the level ends at `kLayerTopLevel` + 2.
    for (const Figura* figure = this; figure; figure = figure->m_container) {
        path.figure = {figure->m_number, path.figure[0], path.figure[1]};
        ++path.level;
    }
    return path;
}

std::pair<int, int> Figura::GetStaffRange() const
{
    // Once there are members, their staffs alone decide and the figure's own `m_staff` is ignored:
    // members on staffs 1 and 2 give the pair 1, 2.
    return m_members.IsEmpty() ? std::pair{m_staff, m_staff} : m_members.GetStaffRange();
}

void Figura::SetStaffStep(int step)
{
    constexpr int kFarthestStep = 1000;
    m_step = std::clamp(step, -kFarthestStep, kFarthestStep);
}

float Figura::GetDuration() const
{
    // Indexed by the number of dots: a quarter note of 0.25 lasts 0.375 with one dot and 0.4375
    // with two. Beyond `kMostLengthening` the dots no longer lengthen the note, which also keeps
    // the index inside the table.
    constexpr float kDotted[] = {1, 1.5F, 1.75F, 1.875F};
    const int dots = GetDots();
    return TakesNoTime() ? 0 : GetNominalDuration() * (dots <= PuntoValore::kMostLengthening ? kDotted[dots] : 1);
}

float Figura::GetRealDuration(float denominator, float numerator) const
{
    const LegatQuadra* tuplet = GetLegatQuadra();
    return tuplet ? tuplet->ScaleDuration(GetDuration(), denominator, numerator) : GetDuration();
}

LegatQuadra* Figura::GetLegatQuadra() const
{
    return static_cast<LegatQuadra*>(m_tuplet.Get());
}

LegatQuadra* Figura::SetLegatQuadra(LegatQuadra& bracket)
{
    // The first bracket stays until it is cleared. The result is the bracket in force, so a caller
    // learns from it whether its own was taken.
    if (!m_tuplet)
        m_tuplet = &bracket;
    return GetLegatQuadra();
}

void Figura::ClearLegatQuadra(const LegatQuadra* bracket)
{
    // Only the bracket that is in force can clear itself; a call for another one, or for null,
    // changes nothing.
    if (bracket && m_tuplet.Get() == bracket)
        m_tuplet = nullptr;
}

void Figura::SetStatus(FigureStatus status)
{
    ForSelfAndMembers([&](Figura& figure) {
        // A value class takes its duration back from its class; a figure of no value cannot, and keeps none.
        if (status == FigureStatus::Graced || status == FigureStatus::Ghosted)
            figure.m_nominal = 0;
        else
            figure.SetDuration();
        figure.m_status = status;
        if (status == FigureStatus::Hidden || status == FigureStatus::Ghosted)
            figure.SetColor(kHighlightColor);
    });
}

bool Figura::IsVisible() const
{
    return (m_status != FigureStatus::Hidden && m_status != FigureStatus::Ghosted) || Options().seeInvisibleFigures;
}

void Figura::SetSmall(bool small)
{
    ForSelfAndMembers([&](Figura& figure) { figure.m_small = small; });
}

int Figura::GetSpacingFor(int lineBreaking, int part) const
{
    // One value out of range resets both: line breaking 1 with part 2 is answered as 0 and 0, the
    // automatic spacing of the full score.
    if ((lineBreaking != 0 && lineBreaking != 1) || (part != 0 && part != 1))
        lineBreaking = part = 0;
    const Spacing& spacing = SpacingOf(part == 1 ? ViewScope::Part : ViewScope::FullScore);
    return spacing.user + (lineBreaking == 1 ? spacing.lineBreaking : spacing.automatic);
}

int Figura::GetSpacingOfDuration() const
{
    // A quarter note gives 0.25 * 24000 = 6000, and 9000 with one dot. The tuplet does not count
    // here, because `GetDuration` leaves it out.
    return static_cast<int>(GetDuration() * kSpacingOfWholeNote);
}

void Figura::ResetAutomaticSpacing()
{
    for (Spacing& spacing : m_spacings.slots)
        spacing.automatic = GetSpacingOfDuration();
}

std::vector<Indicazione*> Figura::GetSigns(SignSlot slot) const
{
    std::vector<Indicazione*> signs;
    for (Indicazione& sign : m_signs) {
        if (sign.GetSlot() == slot)
            signs.push_back(&sign);
    }
    return signs;
}

Indicazione* Figura::GetSign(SignSlot slot) const
{
    const auto found = std::ranges::find(m_signs, slot, &Indicazione::GetSlot);
    return found == m_signs.end() ? nullptr : &*found;
}

Indicazione* Figura::FindSign(Kind kind) const
{
    const auto found = std::ranges::find(m_signs, kind, &Indicazione::GetKind);
    return found == m_signs.end() ? nullptr : &*found;
}

Indicazione* Figura::Attach(std::unique_ptr<Indicazione> sign)
{
    const SignSlot slot = sign->GetSlot();
    // Emptying a slot for one sign first makes the new sign a replacement. `RemoveSigns` also
    // takes what the old sign held, so replacing a bowing sign removes its bow signs as well.
    if (GetCapacity(slot) == 1)
        RemoveSigns(slot);
    // In the larger slots a sign is refused when the slot is full or an equal one is there; null
    // is returned and the sign is destroyed.
    const auto present = GetSigns(slot);
    if (present.size() == GetCapacity(slot) ||
        std::ranges::any_of(present, [&](auto* other) { return sign->Equals(*other); }))
        return nullptr;

    // Signs are kept by slot, articulations also by kind, so that files do not depend on the order of entry.
    const auto order = [](const Indicazione& s) {
        return std::pair(s.GetSlot(), s.GetSlot() == SignSlot::Articulation ? s.GetKind() : Kind::None);
    };
    // In an ordered list, the count of signs that sort no later than the new one is its index.
    // Equal keys count too, so a later sign of the same slot and kind goes behind the earlier
    // ones.
    const auto index =
        std::ranges::count_if(m_signs, [&](const Indicazione& other) { return order(other) <= order(*sign); });
    sign->m_owner = this;
    Indicazione* attached = sign.get();
    m_signs.InsertAt(static_cast<int>(index), std::move(sign));
    return attached;
}

void Figura::PutFirstOfSlot(const Indicazione& sign)
{
    std::unique_ptr<Indicazione> taken = m_signs.Take(&sign);
    if (!taken)
        return;
    const auto first = std::ranges::find(m_signs, sign.GetSlot(), &Indicazione::GetSlot);
    m_signs.InsertAt(static_cast<int>(std::ranges::distance(m_signs.begin(), first)), std::move(taken));
}

void Figura::RemoveSigns(SignSlot slot)
{
    // What a bowing or pizzicato sign holds goes with it.
    std::vector<SignSlot> held;
    // The held slots are collected before the signs are removed, because their kinds can no longer
    // be read afterwards.
    for (const Indicazione* sign : GetSigns(slot))
        std::ranges::copy(Indicazione::GetHeldSlots(sign->GetKind()), std::back_inserter(held));
    m_signs.RemoveIf([&](const Indicazione& sign) { return sign.GetSlot() == slot; });
    std::ranges::for_each(held, [this](SignSlot other) { RemoveSigns(other); });
}

void Figura::MoveAttachedFrom(Figura& other, const std::function<bool(SignSlot)>& wanted)
{
    // The whole list is emptied first, so that signs can go back into `other` while the loop runs.
    // Each goes through `Attach`, so a moved sign replaces one already here in a slot for one, and
    // is dropped where a larger slot refuses it.
    for (std::unique_ptr<Indicazione>& sign : other.m_signs.Clear())
        (wanted(sign->GetSlot()) ? *this : other).Attach(std::move(sign));
    if (other.m_link)
        m_link = std::move(other.m_link);
}

void Figura::MoveAttachedFrom(Figura& other)
{
    constexpr SignSlot kMoved[] = {SignSlot::Articulation, SignSlot::Ornament,     SignSlot::Instrument,
                                   SignSlot::StringNumber, SignSlot::BowDirection, SignSlot::BowPart,
                                   SignSlot::BowPosition,  SignSlot::Fermata,      SignSlot::Dynamic,
                                   SignSlot::Text,         SignSlot::Annotation,   SignSlot::Mute,
                                   SignSlot::Accidental};
    // The dots travel apart from the other signs because `SetPuntoValore` also recomputes the
    // spacing here. When `other` has none, this figure keeps its own.
    std::unique_ptr<Indicazione> dots;
    if (const Indicazione* own = other.GetSign(SignSlot::Dots))
        dots = other.TakeSign(*own);
    // The link is copied: the note left behind keeps its own.
    const std::string link = other.GetLink();
    MoveAttachedFrom(other, [&](SignSlot slot) { return std::ranges::find(kMoved, slot) != std::end(kMoved); });
    if (!link.empty()) {
        SetLink(link);
        other.SetLink(link);
    }
    if (dots) {
        SetPuntoValore(std::unique_ptr<PuntoValore>(static_cast<PuntoValore*>(dots.release())), true);
        other.SetPuntoValore(nullptr, true);
    }
}

const std::string& Figura::GetLink() const
{
    // The shared empty string lets the method return a reference even without a link. A reference
    // to a real link lasts only until the link is set again or moved away.
    static const std::string none;
    return m_link ? *m_link : none;
}

void Figura::SetLink(std::string link)
{
    m_link = link.empty() ? nullptr : std::make_unique<std::string>(std::move(link));
}

int Figura::GetDots() const
{
    const auto* dots = static_cast<const PuntoValore*>(GetSign(SignSlot::Dots));
    return dots ? dots->GetCount() : 0;
}

bool Figura::SetDots(int count, Battuta* measure)
{
    try {
        ForSelfAndMembers([&](Figura& figure) {
            figure.SetPuntoValore(count > 0 ? std::make_unique<PuntoValore>(count) : nullptr, true);
            // Without dots `SetPuntoValore` returns before it touches the spacing, so the shorter
            // duration is applied to it here.
            if (count <= 0)
                figure.SetAutoSpaceMain(figure.GetSpacingOfDuration());
        });
    } catch (const std::bad_alloc&) {
        ReportMemoryFault("Figura", "CmdFiguraPunto()");
        return false;
    }
    // The layers are updated once, after the figure and its members have their new durations. With
    // a null measure that is left to the caller.
    if (measure)
        measure->UpdateLayers();
    return true;
}

void Figura::SetPuntoValore(std::unique_ptr<PuntoValore> dots, bool reset)
{
    RemoveSigns(SignSlot::Dots);
    if (!dots)
        return;
    Attach(std::move(dots));
    if (reset)
        SetAutoSpaceMain(GetSpacingOfDuration());
}

// The number goes back to 0, which makes `InsertTop` and `InsertAfterNumbered` give a new one. The
// measure, the layer, the link and the members are not touched.
void Figura::InitDefaults()
{
    m_staff = 0;
    m_step = 0;
    m_figureCount = 1;
    m_signs.Clear();
    m_container = nullptr;
    m_base = m_extents = kFigureExtents;
    m_number = 0;
    m_tuplet = nullptr;
    m_small = false;
    m_spannerRefs.clear();
    m_status = FigureStatus::Normal;
}

void Figura::ClearAttached()
{
    m_signs.Clear();
    InitDefaults();
}

// True when the symbol was found and dealt with here or in a member. For a tuplet bracket the
// result is false although the reference is dropped, since the bracket itself still exists.
bool Figura::DeleteSym(const DrawObject& symbol)
{
    // The bracket belongs to its part's spanners; the figure only stops counting itself in it.
    if (m_tuplet && m_tuplet.Get() == &symbol) {
        m_tuplet = nullptr;
        return false;
    }
    // Each branch that changes `m_signs` returns at once, so the loop never steps on from a
    // removed sign. Dots on a note of a chord are removed through the chord, and so from all its
    // notes.
    for (Indicazione& sign : m_signs) {
        if (&sign != &symbol) {
            if (sign.GetSlot() == SignSlot::Ornament && static_cast<Abbellimento&>(sign).DelAlterazione(&symbol))
                return true;
        } else if (sign.GetSlot() == SignSlot::Dots) {
            (m_container && m_container->IsNota() ? m_container : this)->SetDots(0);
            return true;
        } else if (auto* bowing = dynamic_cast<Arco*>(&sign); bowing && bowing->IsArcoShown() && HoldsBowSigns()) {
            // The bow's signs stay: only the word goes, and the sign goes with the last of them. A sign that shows
            // no word any more goes whole.
            bowing->ShowArco(false);
            return true;
        } else {
            // The slot and the held slots are read before `Remove`, which destroys the sign they
            // come from.
            const std::span<const SignSlot> held = Indicazione::GetHeldSlots(sign.GetKind());
            const SignSlot slot = sign.GetSlot();
            m_signs.Remove(&sign);
            std::ranges::for_each(held, [this](SignSlot other) { RemoveSigns(other); });
            // If the removed sign was the last one held by a bowing sign that shows no word, that
            // bowing sign would be left with nothing to show, so it goes too.
            DropEmptyBowing(slot);
            return true;
        }
    }
    return std::ranges::any_of(m_members, [&](Figura& member) { return member.DeleteSym(symbol); });
}

bool Figura::HoldsBowSigns() const
{
    return std::ranges::any_of(Indicazione::GetHeldSlots(Kind::Arco),
                               [this](SignSlot slot) { return GetSign(slot) != nullptr; });
}

void Figura::DropEmptyBowing(SignSlot removed)
{
    const std::span<const SignSlot> held = Indicazione::GetHeldSlots(Kind::Arco);
    const auto* bowing = dynamic_cast<const Arco*>(GetSign(SignSlot::Instrument));
    // Four conditions must hold: there is a bowing sign, it shows no word, the removed slot is one
    // that it holds, and none of its slots has a sign left.
    if (bowing && !bowing->IsArcoShown() && std::ranges::find(held, removed) != held.end() && !HoldsBowSigns())
        m_signs.Remove(bowing);
}

void Figura::LogAttached(const std::function<void(const DrawObject&)>& log) const
{
    // A note of a chord does not log its dots, which belong to the chord as a whole; arpeggios are
    // left out for any figure. Spanners are logged before the signs.
    const bool inChord = m_container && m_container->IsNota();
    for (const IntEsteso* spanner : GetSpanners())
        spanner->LogAttached(log);
    for (const Indicazione& sign : GetSigns()) {
        // A bowing sign that shows no word comes back with the first of the signs that it holds.
        const auto* bowing = dynamic_cast<const Arco*>(&sign);
        if (sign.GetSlot() != SignSlot::Arpeggio && !(inChord && sign.GetSlot() == SignSlot::Dots) &&
            !(bowing && !bowing->IsArcoShown()))
            log(sign);
    }
}

}  // namespace partora

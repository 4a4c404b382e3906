/*
 * Keeps the figures of one layer as an ordered list whose entries may be beamed groups or chords
 * with members of their own, and edits that list without letting sequence numbers clash. The
 * adding and inserting methods first pass a figure through Admit, which ties it to the measure,
 * limits its staff and numbers it; Exchange swaps one figure for another in place and leaves
 * numbering to its callers. Beaming measures a run of figures and moves them into a group, and
 * dissolving puts them back at the same place. Edits that a beam cannot hold dissolve it first, so
 * pointers to a group may not outlive them.
 */
#include "core/score/layer.h"

#include "core/error_manager.h"
#include "core/score/score_services.h"
#include "core/score/spartito.h"
#include "symbols/formatting_rules.h"

namespace partora {
namespace {

// Accepts null, so the container of a top-level figure can be passed directly.
bool IsGroup(const Figura* figure)
{
    return figure && figure->GetKind() == Kind::GruppoNote;
}

/// The part of a run of figures that one beam can hold: from its first figure that is not a filler up to the first
/// that the beam cannot take. A note that stands in a beamed group counts as it would once the group is gone.
struct BeamReach {
    std::size_t begin = 0;
    std::size_t end = 0;
    int notes = 0;
};

// Counts only beamable notes, but lets fillers extend the reach, even behind the last note. For
// filler, eighth, filler, eighth, quarter it gives begin 1, end 4 and 2 notes. When the run is
// empty or holds fillers alone, begin reaches its size and the result is an empty reach with no
// notes.
BeamReach FindBeamReach(const std::vector<const Figura*>& run)
{
    const auto beamable = [&](const Figura& figure, const Figura& first) {
        // A note inside a chord is refused, since its container is not a group; size is compared
        // with the first figure because a beam does not mix small and normal notes.
        return figure.IsNota() && CountFlags(static_cast<const Nota&>(figure).GetValue()) > 0 &&
               (!figure.GetContainer() || IsGroup(figure.GetContainer())) && figure.IsSmall() == first.IsSmall();
    };
    BeamReach reach;
    while (reach.begin < run.size() && GruppoNote::IsFiller(*run[reach.begin]))
        ++reach.begin;
    for (reach.end = reach.begin; reach.end < run.size(); ++reach.end) {
        const bool note = beamable(*run[reach.end], *run[reach.begin]);
        if (!note && !GruppoNote::IsFiller(*run[reach.end]))
            break;
        reach.notes += note;
    }
    return reach;
}

}  // namespace

std::vector<Figura*> Layer::GetNested() const
{
    std::vector<Figura*> nested;
    nested.reserve(4 * m_figures.GetCount());
    ForEachNested([&](Figura& figure) { nested.push_back(&figure); });
    return nested;
}

// A group is looked up by its first member, so the answer is the figure before the whole beam.
// Null means that the figure comes first or is not in this layer.
Figura* Layer::GetPreceding(const Figura& figure) const
{
    const auto nested = GetNested();
    const auto found = std::ranges::find(nested, IsGroup(&figure) ? figure.GetMembers().GetFirst() : &figure);
    return found == nested.end() || found == nested.begin() ? nullptr : found[-1];
}

// Raises the requested number above every one in use, members included. Admit relies on this: it
// treats any number at or above the counter as free without searching.
void Layer::SetNextNum(int number)
{
    int highest = 0;
    for (Figura& top : m_figures)
        top.ForSelfAndMembers([&](const Figura& figure) { highest = std::max<int>(highest, figure.GetSeqNumber()); });
    m_figures.SetNextNum(std::max(number, highest + 1));
}

// Null stands for the end and gives the count of nested figures; a figure that is not found gives
// -1.
int Layer::IndexNested(const Figura* figure) const
{
    const std::vector<Figura*> nested = GetNested();
    if (!figure)
        return static_cast<int>(nested.size());
    const auto found = std::ranges::find(nested, figure);
    return found == nested.end() ? -1 : static_cast<int>(found - nested.begin());
}

// The last filled entry of the path names the figure and the one before it the chord. The chord's
// own members are tried first because a chord can bear the same number as one of its notes: for 5,
// 5, 0 the note 5 within chord 5 is preferred to the chord. The wider searches follow for paths
// that no longer match the nesting.
Figura* Layer::FindByPath(const SelectionPath& path) const
{
    const int depth = path.figure[2] ? 2 : path.figure[1] ? 1 : 0;
    const int number = path.figure[depth];
    const Figura* chord = depth > 0 ? FindFiguraNested(path.figure[depth - 1]) : nullptr;
    for (Figura* found : {chord ? chord->GetMembers().FindFiguraNum(number) : nullptr, FindFiguraNested(number),
                          FindFiguraNum(number)}) {
        if (found)
            return found;
    }
    return FindFiguraAll(number);
}

// The path's figure numbers are overwritten while searching, so after a failure they name the last
// top-level figure instead of what the caller passed; the level changes only on success.
bool Layer::LocateFigura(SelectionPath& path, const Figura& figure) const
{
    const Figura* outermost = &figure;
    while (outermost->GetContainer())
        outermost = outermost->GetContainer();
    for (const Figura& top : m_figures) {
        path.figure = {top.GetSeqNumber(), 0, 0};
        if (&top != outermost)
            continue;
        const SelectionPath found = figure.GetPath();
        path.figure = found.figure;
        path.level = found.level;
        return true;
    }
    return false;
}

// Must run before the figure joins the list, or its own number would be found as taken. A free
// number is kept and the counter moves past it: with the counter at 12, a figure that brings 40
// keeps it, and the next new number is 41.
void Layer::Admit(Figura& figure)
{
    figure.SetBattuta(&m_measure, m_index);
    GiveOwnFlags(figure);
    int next = GetNextNum();
    const auto isTaken = [&](int number) { return number < next && (FindFiguraNum(number) || FindFiguraAll(number)); };
    std::vector<Figura*> unnumbered;
    int highest = 0;
    figure.ForSelfAndMembers([&](Figura& one) {
        one.SetStaff(std::min(one.GetStaff(), m_measure.GetNumPentagrammi() - 1));
        if (one.GetSeqNumber() <= 0 || isTaken(one.GetSeqNumber()))
            unnumbered.push_back(&one);
        highest = std::max<int>(highest, one.GetSeqNumber());
    });
    // New numbers are given out only after all members have been seen; otherwise one could equal a
    // number that a later member brings along.
    next = std::max(next, highest + 1);

    // Only once the numbers have run out are free ones used again.
    int reused = 0;
    for (Figura* one : unnumbered) {
        while (next > INT16_MAX && isTaken(++reused)) {
        }
        one->SetSeqNumber(next > INT16_MAX ? reused : next++);
    }
    m_figures.SetNextNum(next);
}

// A figure in a container is left alone, as within a group the beam stands in for the flags.
void Layer::GiveOwnFlags(Figura& figure)
{
    if (figure.IsNota() && !figure.GetContainer())
        static_cast<Nota&>(figure).SetFlag(CountFlags(static_cast<Nota&>(figure).GetValue()) > 0);
}

// Any other value of the side leaves the stem as it is.
void Layer::SetStemByMode(Nota& note, Side stem)
{
    if (stem == Side::Below || stem == Side::Above || stem == Side::Automatic)
        note.SetStem(stem);
}

// The reference is bound before ownership moves to the list; it stays valid because the figure
// itself does not move in memory.
Figura& Layer::AddFigura(std::unique_ptr<Figura> figure)
{
    Admit(*figure);
    Figura& added = *figure;
    m_figures.AppendPlain(std::move(figure));
    return added;
}

// Splits the members into three stretches: those before the first flagged note, those that the
// beam can hold, and the rest. Quarter, eighth, eighth, quarter becomes a quarter, a group of two
// and a quarter. Without a flagged note everything is added singly, the group is discarded and
// null is returned.
GruppoNote* Layer::AddGroup(std::unique_ptr<GruppoNote> group, std::vector<std::unique_ptr<Figura>> members)
{
    const auto hasFlags = [](const Figura& figure) {
        return figure.IsNota() && CountFlags(static_cast<const Nota&>(figure).GetValue()) > 0;
    };
    auto member = members.begin();
    for (; member != members.end() && !hasFlags(**member); ++member)
        AddFigura(std::move(*member));
    // The notes of a beam are all of one size.
    const bool small = member != members.end() && (*member)->IsSmall();
    const auto belongs = [&](const Figura& figure) {
        return hasFlags(figure) ? figure.IsSmall() == small : GruppoNote::IsFiller(figure);
    };
    for (; member != members.end() && belongs(**member); ++member)
        group->InsertFigura(group->GetMembers().GetCount(), std::move(*member));
    // Read before the group is moved away. The group is added only once filled, so that Admit
    // numbers its members along with it.
    GruppoNote* added = group->GetMembers().IsEmpty() ? nullptr : group.get();
    if (added)
        AddFigura(std::move(group));
    for (; member != members.end(); ++member)
        AddFigura(std::move(*member));
    return added;
}

Figura& Layer::InsertTop(std::unique_ptr<Figura> figure)
{
    Admit(*figure);
    Figura& inserted = *figure;
    m_figures.InsertTop(std::move(figure));
    return inserted;
}

Figura* Layer::InsertAfterNumbered(const Figura& after, std::unique_ptr<Figura> figure)
{
    Admit(*figure);
    return m_figures.InsertAfterNumbered(after, std::move(figure));
}

// The container of `after` is taken to be a beamed group, so `after` must not be a note within a
// chord. Behind a group's last member the new figure goes after the group; further inside, only a
// filler other than a clef may join, and anything else dissolves the group, which brings `after`
// to the top level.
Figura& Layer::InsertAfterNested(const Figura* after, std::unique_ptr<Figura> figure)
{
    if (!after)
        return InsertTop(std::move(figure));
    if (auto* group = static_cast<GruppoNote*>(after->GetContainer())) {
        if (after == group->GetMembers().GetLast()) {
            after = group;
        } else if (GruppoNote::IsFiller(*figure) && !IsClef(figure->GetKind())) {
            Admit(*figure);
            return group->InsertFigura(group->GetMembers().IndexOf(after) + 1, std::move(figure));
        } else {
            DissolveGroup(*group);
        }
    }
    // Only a figure of this layer is asked for; any other leaves the new one at the start.
    if (m_figures.IndexOf(after) < 0)
        return InsertTop(std::move(figure));
    return *InsertAfterNumbered(*after, std::move(figure));
}

// Gives no number, so the caller must have set one. The old figure is handed back, and is
// destroyed if the caller ignores the result. A figure in a group is replaced there, which keeps
// the beam.
std::unique_ptr<Figura> Layer::Exchange(Figura& old, std::unique_ptr<Figura> figure)
{
    figure->SetBattuta(&m_measure, m_index);
    figure->Spacings() = old.Spacings();
    if (Spartito* part = m_measure.GetSpartito())
        part->MoveEnds(old, *figure);

    auto* group = static_cast<GruppoNote*>(old.GetContainer());
    if (!group) {
        GiveOwnFlags(*figure);
        return m_figures.Replace(&old, std::move(figure));
    }
    return group->ReplaceFigura(old, std::move(figure));
}

// Admits the new figure while the old one still holds its number, so the two never share one.
Figura& Layer::ReplaceNumbered(Figura& old, std::unique_ptr<Figura> figure)
{
    if (IsGroup(old.GetContainer()))
        DissolveGroup(*old.GetContainer());
    Figura& replacement = *figure;
    Admit(replacement);
    Exchange(old, std::move(figure));
    return replacement;
}

// A space is replaced by the note; a chord takes it if it can; a single note of the same kind at
// another staff position is turned into a chord of both. Otherwise null is returned and the layer
// is unchanged.
Nota* Layer::InsInAccordo(std::unique_ptr<Nota> note, Figura& target, Side stem, int chordNumber)
{
    if (target.IsSpace()) {
        auto& placed = static_cast<Nota&>(ReplaceNumbered(target, std::move(note)));
        SetStemByMode(placed, stem);
        return &placed;
    }

    auto* chord = target.GetKind() == Kind::Accordo ? static_cast<Accordo*>(&target) : nullptr;
    const bool sameHead = target.GetStaff() == note->GetStaff() && target.GetStaffStep() == note->GetStaffStep();
    if (chord ? !chord->CanTake(*note) : target.GetKind() != note->GetKind() || sameHead)
        return nullptr;

    // A chord bears the number of the note that made it. That note, put back into the chord, takes its own again.
    const int number = note->GetSeqNumber();
    const bool ownsChordNumber =
        chord && number > 0 && number == chord->GetSeqNumber() && FindFiguraAll(number) == chord;
    // Admit finds the number in use by the chord and gives the note another, which is why the
    // number was saved beforehand and is restored here.
    Admit(*note);
    if (ownsChordNumber)
        note->SetSeqNumber(number);
    if (!chord) {
        auto made = std::make_unique<Accordo>(note->GetValue());
        chord = made.get();
        // The requested number must lie below the counter, so that the counter still exceeds every
        // number in use; failing that, the chord shares the target's number.
        const bool numberIsFree =
            chordNumber > 0 && chordNumber < GetNextNum() && !FindFiguraAll(chordNumber) && !FindFiguraNum(chordNumber);
        chord->SetSeqNumber(numberIsFree ? chordNumber : target.GetSeqNumber());
        chord->SetColor(target.GetColor());
        chord->SetSmall(target.IsSmall());
        chord->SetStatus(target.GetStatus());
        chord->SetDots(target.GetDots());
        chord->SetAcciaccatura(static_cast<Nota&>(target).IsAcciaccatura());
        chord->SetFormerStem(static_cast<Nota&>(target).GetStemLength() > 0 ? Side::Above : Side::Below);
        chord->MoveAttachedFrom(target, std::not_fn(Accordo::BelongsToHead));
        // The chord takes the target's place first, in its beam if it has one, and the target that
        // this releases becomes its first note.
        chord->AddNota(std::unique_ptr<Nota>(static_cast<Nota*>(Exchange(target, std::move(made)).release())));
    }
    Nota* added = chord->AddNota(std::move(note));
    SetStemByMode(*chord, stem);
    return added;
}

// Taking a note from a chord of three leaves a chord of two; from a chord of two, the remaining
// note takes the chord's place; a chord of one goes as a whole.
std::unique_ptr<Figura> Layer::RemoveChordNote(Accordo& chord, Figura& note)
{
    if (chord.GetMembers().GetCount() == 1)
        return RemoveFigure(chord);
    std::unique_ptr<Figura> removed = chord.RemoveNota(note);
    if (chord.GetMembers().GetCount() > 1)
        return removed;

    const Side stem = chord.GetFormerStem();
    std::unique_ptr<Figura> last = chord.RemoveNota(chord.GetFirstNota());
    auto& single = static_cast<Nota&>(*last);
    single.MoveAttachedFrom(chord, [](SignSlot slot) { return slot != SignSlot::Dots && slot != SignSlot::Arpeggio; });
    single.SetAcciaccatura(chord.IsAcciaccatura());
    // At the top of the layer the note takes the stem that the rules give it alone; within a beam, the chord's.
    const bool inGroup = chord.GetContainer() != nullptr;
    // The chord that this returns is destroyed at once, so its stem and container are read above
    // and it must not be used below.
    Exchange(chord, std::move(last));
    single.SetStem(inGroup ? stem : Side::Automatic);
    return removed;
}

std::unique_ptr<Figura> Layer::RemoveFigure(Figura& figure)
{
    Figura* container = figure.GetContainer();
    if (container && container->IsNota())
        return RemoveChordNote(static_cast<Accordo&>(*container), figure);
    // A rest or a space leaves its beamed group; anything else breaks the group up first.
    if (container) {
        if (std::unique_ptr<Figura> rest = static_cast<GruppoNote*>(container)->RemoveRest(figure))
            return rest;
    }
    if (container)
        DissolveGroup(*container);
    // By now the figure stands at the top level, either from the start or because its group was
    // dissolved.
    return m_figures.Take(&figure);
}

// Looks inside existing groups as if they were already dissolved, whereas WouldBeam judges the
// top-level figures as they stand. If either end is not at the top level, the run is empty and the
// answer is false.
bool Layer::CanBeam(const Figura& first, const Figura& last) const
{
    const int from = m_figures.IndexOf(&first);
    const int to = m_figures.IndexOf(&last);
    std::vector<const Figura*> run;
    for (int index = from; from >= 0 && index <= to; ++index) {
        const Figura& figure = *m_figures.GetAt(index);
        if (!IsGroup(&figure)) {
            run.push_back(&figure);
            continue;
        }
        for (const Figura& member : figure.GetMembers())
            run.push_back(&member);
    }
    return FindBeamReach(run).notes >= 2;
}

// Empty when either end is missing from the top level: a missing `last` has index -1, which makes
// the limit 0.
std::vector<const Figura*> Layer::GetTopLevelRun(const Figura& first, const Figura& last) const
{
    const int from = m_figures.IndexOf(&first);
    const int limit = from < 0 ? 0 : m_figures.IndexOf(&last) + 1;
    std::vector<const Figura*> run;
    for (int index = std::max(from, 0); index < limit; ++index)
        run.push_back(m_figures.GetAt(index));
    return run;
}

bool Layer::WouldBeam(const Figura& first, const Figura& last) const
{
    return FindBeamReach(GetTopLevelRun(first, last)).notes >= 2;
}

// Fewer than two beamable notes are reported as an error and nothing changes. The reach counts
// from the start of the run, so with `first` at index 3 and a reach of 1 to 4, the figures at 4 to
// 6 are beamed.
GruppoNote* Layer::Note2GruppoNote(Figura& first, Figura& last, std::optional<GroupStems> stems)
{
    const int from = m_figures.IndexOf(&first);
    const BeamReach reach = FindBeamReach(GetTopLevelRun(first, last));
    if (reach.notes < 2) {
        ReportError(ErrorArea::Musical, "EC_GRUPPO_NON_PERMESSO", "Layer", "Note2GruppoNote()");
        return nullptr;
    }
    const int begin = from + static_cast<int>(reach.begin);
    const int end = from + static_cast<int>(reach.end);

    auto made = std::make_unique<GruppoNote>();
    // Admitted while still empty, so that only the group is numbered and its notes keep the
    // numbers they have.
    Admit(*made);
    GruppoNote& group = *made;
    m_figures.InsertAt(begin, std::move(made));
    // The group stands at `begin`, and each figure taken out draws the next one to `begin + 1`, so
    // the index stays fixed.
    for (int i = begin; i < end; ++i)
        group.InsertFigura(group.GetMembers().GetCount(), m_figures.Take(m_figures.GetAt(begin + 1)));

    constexpr GroupStems kByRule[] = {GroupStems::Down, GroupStems::Up, GroupStems::Staff12, GroupStems::Staff23};
    // Comes after the notes have moved in, since the rule is given the filled group. Its result is
    // an index into the table above, whose order must match it.
    group.SetStemDir(stems ? *stems : kByRule[static_cast<int>(Rules().RuskaStemDir(Kind::GruppoNote, group))]);
    return &group;
}

// The members come out last first and all go in at the same index, which restores their order: c,
// b, a inserted at 2 stand as a, b, c. They keep their numbers. The group is destroyed on return,
// so the caller's reference to it is dead.
void Layer::DissolveGroup(const Figura& group)
{
    const int index = m_figures.IndexOf(&group);
    const std::unique_ptr<Figura> taken = m_figures.Take(&group);
    // Automatic beaming that an undoing brings about gives the notes the stems they had before it beamed them, which
    // what stood around them then may have decided.
    const bool ownStemBack = Use<ActionLog>().IsUndoing();
    while (std::unique_ptr<Figura> released = static_cast<GruppoNote&>(*taken).RemoveLastFigura(ownStemBack))
        m_figures.InsertAt(index, std::move(released));
}

void Layer::DissolveGroups()
{
    // Runs backwards because the released members land at or after the index, leaving the entries
    // still to be visited where they were.
    for (int index = m_figures.GetCount() - 1; index >= 0; --index) {
        if (IsGroup(m_figures.GetAt(index)))
            DissolveGroup(*m_figures.GetAt(index));
    }
}

}  // namespace partora

/*
 * Edits one note or rest and can take the edit back. The constructor records the figure,
 * everything in its chord or group, and the beams of the measure. Apply() can run repeatedly, and
 * Revert() returns to that first record, not to the previous Apply(). What belongs to the whole
 * chord or group is written through Outermost(), which is looked up at each use because a change
 * of value can alter the containers. Both operations change the value first, so that the later
 * steps write to the figures it leaves.
 */
#include "dialogs/edits/figure_edit.h"

#include "base/prompts.h"
#include "core/score/battuta.h"

namespace partora {
namespace {

// Settings up to Down also turn the stems of the notes. A later one is only recorded by a group,
// and does nothing to a note or chord outside one.
void PointStems(Figura& outermost, GroupStems stems)
{
    const Side side = stems == GroupStems::Down ? Side::Below : Side::Above;
    if (auto* group = dynamic_cast<GruppoNote*>(&outermost)) {
        group->SetStemDir(stems);
        if (stems <= GroupStems::Down)
            std::ranges::for_each(group->GetNotes(), [&](Nota* note) { note->SetStem(side); });
    } else if (stems <= GroupStems::Down) {
        static_cast<Nota&>(outermost).SetStem(side);
    }
}

std::optional<GroupStems> ReadStems(const Figura& outermost)
{
    if (const auto* group = dynamic_cast<const GruppoNote*>(&outermost))
        return group->GetStemDir();
    // The sign of the length carries the direction: 7 reads as Up, -7 as Down, and 0 means no
    // stem.
    const int length = static_cast<const Nota&>(outermost).GetStemLength();
    if (length == 0)
        return std::nullopt;
    return length > 0 ? GroupStems::Up : GroupStems::Down;
}

}  // namespace

// Read() runs in the initialiser list and needs m_figure, so that member must stay declared before
// m_start.
FigureEdit::FigureEdit(Figura& noteOrRest) : m_figure(&noteOrRest), m_start(Read())
{
    if (const Nota* note = AsNote())
        m_startHeadText = note->GetHeadCode();
    Outermost().ForSelfAndMembers([&](Figura& figure) {
        const auto* note = dynamic_cast<const Nota*>(&figure);
        m_shared.push_back({&figure, figure.GetStatus(), figure.GetColor(), figure.IsSmall(),
                            note ? note->GetStemLength() : 0, note && note->IsAcciaccatura(), figure.Spacings()});
    });
    // A beam is kept by its end members, not by its group, because RestoreBeams() dissolves the
    // groups and builds new ones between those ends.
    for (const Layer& layer : noteOrRest.GetBattuta()->GetLayers()) {
        for (const Figura& figure : layer.GetFigures()) {
            if (const auto* group = dynamic_cast<const GruppoNote*>(&figure)) {
                m_beams.push_back({group->GetMembers().GetFirst(), group->GetMembers().GetLast(), group->GetStemDir(),
                                   group->GetSeqNumber()});
            }
        }
    }
}

// Climbs from a note to its chord and on to the group. The test looks at the edited figure, not at
// the one reached, so a rest always yields itself, even when it has a container.
Figura& FigureEdit::Outermost() const
{
    Figura* figure = m_figure.Get();
    while (AsNote() && figure->GetContainer())
        figure = figure->GetContainer();
    return *figure;
}

int FigureEdit::CountStaves() const
{
    return m_figure->GetBattuta()->GetNumPentagrammi();
}

bool FigureEdit::IsBeamed() const
{
    return Outermost().GetKind() == Kind::GruppoNote;
}

bool FigureEdit::IsGroupMember() const
{
    const Figura* container = m_figure->GetContainer();
    return container && container->GetKind() == Kind::GruppoNote;
}

FigureValues FigureEdit::Read() const
{
    FigureValues values{.value = m_figure->GetKind(),
                        .step = m_figure->GetStaffStep(),
                        .staff = m_figure->GetStaff(),
                        .status = Outermost().GetStatus(),
                        .small = m_figure->IsSmall()};
    // A hidden figure's colour is left out, so that Apply() does not write it back as a chosen
    // colour.
    if (values.status <= FigureStatus::Graced)
        values.color = m_figure->GetColor();
    if (const Nota* note = AsNote()) {
        values.value = note->GetValue();
        values.head = note->GetHeadKind();
        values.stem = ReadStems(Outermost());
        values.acciaccatura = note->IsAcciaccatura();
    }
    return values;
}

/// A chord keeps its notes in order of height, and has room for one on each step.
void FigureEdit::Move(int step, int staff) const
{
    const auto place = [&](std::pair<int, int> where) {
        m_figure->SetStaffStep(where.first);
        m_figure->SetStaff(where.second);
    };
    const std::pair from(m_figure->GetStaffStep(), m_figure->GetStaff());
    // With two staves, staff 2 becomes 1 and staff -1 becomes 0.
    const std::pair to(step, std::clamp(staff, 0, CountStaves() - 1));
    auto* chord = dynamic_cast<Accordo*>(m_figure->GetContainer());
    if (!chord || from == to)
        return place(to);

    // The note leaves the chord before its step changes, so CanTake() does not weigh it against
    // itself, and adding it again puts it in order. If the new place is taken, it returns to the
    // old one; it is added back either way.
    std::unique_ptr<Nota> note(static_cast<Nota*>(chord->RemoveNota(*m_figure).release()));
    place(to);
    if (!chord->CanTake(*note))
        place(from);
    chord->AddNota(std::move(note));
}

void FigureEdit::Apply(const FigureValues& values)
{
    Battuta& measure = *m_figure->GetBattuta();
    // The flag accumulates over several calls: once a replacement has succeeded, Revert() must
    // rebuild the beams even if the last Apply() left the value alone.
    if (values.value != Read().value)
        m_valueChanged |= measure.ReplaceFigura(*m_figure, values.value) != nullptr;
    // The colour of hidden figures marks their status, and goes with it.
    if (m_figure->GetStatus() > FigureStatus::Graced && values.status <= FigureStatus::Graced)
        Outermost().ForSelfAndMembers([](Figura& figure) { figure.SetColor(kForeColor); });
    // Comes after the reset above, so a chosen colour wins over the default one.
    if (values.color)
        m_figure->SetColor(*values.color);
    Move(values.step, values.staff);
    Outermost().SetSmall(values.small);
    Outermost().SetStatus(values.status);
    measure.InvalidateJustification();
    if (Nota* note = AsNote())
        ApplyToNote(*note, values);
}

void FigureEdit::FlagAgain() const
{
    // A note alone or a chord outside a group draws the flags of its value again; a beam draws none.
    if (auto* outermost = dynamic_cast<Nota*>(&Outermost()); outermost && CountFlags(outermost->GetValue()) > 0)
        outermost->SetFlag(true);
}

void FigureEdit::ApplyToNote(Nota& note, const FigureValues& values) const
{
    FlagAgain();
    if (values.stem)
        PointStems(Outermost(), *values.stem);
    // Only a small eighth offers the slash; any other eighth loses it, and other values keep theirs.
    if (!IsBeamed() && values.small && values.value == Kind::NCroma)
        note.SetAcciaccatura(values.acciaccatura);
    else if (!IsBeamed() && note.GetValue() == Kind::NCroma)
        note.SetAcciaccatura(false);
    note.GetBattuta()->ArrangeLayers();

    // The kind is set before the text is asked for, so cancelling the box keeps the new kind and
    // the old text. Exists() is tested once the box has closed, before the note is touched again.
    // Of "abc", "ab" is kept.
    note.SetHeadKind(values.head);
    std::string text;
    if (IsAlphanumeric(values.head) && GetTextFromUser("Head value (max 2 chars):", text, 10, "Head type") && Exists())
        note.SetHeadCode(text.substr(0, 2));
}

// Clears every group of the measure, then beams each recorded pair of ends again. A pair is
// skipped if an end is gone, has left the measure, already sits in a container, or no longer
// shares a layer with the other.
void FigureEdit::RestoreBeams() const
{
    Battuta& measure = *m_figure->GetBattuta();
    measure.DissolveGroups();
    for (const auto& [first, last, stems, number] : m_beams) {
        const auto isHere = [&](const Handle<Figura>& end) {
            return end && end->GetBattuta() == &measure && !end->GetContainer();
        };
        if (!isHere(first) || !isHere(last) || first->GetLayerIndex() != last->GetLayerIndex())
            continue;
        Layer& layer = measure.GetLayer(first->GetLayerIndex());
        GruppoNote* group = layer.Note2GruppoNote(*first, *last, stems);
        // The old number is given back only if nothing in the layer bears it by now.
        if (group && !layer.FindFiguraNum(number) && !layer.FindFiguraAll(number))
            group->SetSeqNumber(number);
    }
}

void FigureEdit::Revert()
{
    Battuta& measure = *m_figure->GetBattuta();
    if (m_start.value != Read().value)
        m_valueChanged |= measure.ReplaceFigura(*m_figure, m_start.value) != nullptr;
    Move(m_start.step, m_start.staff);
    // Asked after the replacement, since only a note has a head to restore.
    if (Nota* note = AsNote()) {
        note->SetHeadKind(m_start.head);
        note->SetHeadCode(m_startHeadText);
    }

    // Containers come before their members, so each member ends with its own state.
    for (const SharedState& state : m_shared) {
        if (!state.figure)
            continue;
        state.figure->SetStatus(state.status);
        state.figure->SetSmall(state.small);
        state.figure->SetColor(state.color);
    }
    FlagAgain();
    if (m_valueChanged)
        RestoreBeams();
    if (auto* group = dynamic_cast<GruppoNote*>(&Outermost()); group && m_start.stem)
        group->SetStemDir(*m_start.stem);
    // Stem lengths and slashes come last, so that they overwrite whatever the flags, the new beams
    // and the group's stem direction did to them. Spacings are put back only after a change of
    // value.
    for (const SharedState& state : m_shared) {
        if (state.figure && m_valueChanged)
            state.figure->Spacings() = state.spacings;
        if (auto* note = dynamic_cast<Nota*>(state.figure.Get())) {
            note->SetStemLength(state.stemLength);
            note->SetAcciaccatura(state.acciaccatura);
        }
    }
    measure.InvalidateJustification();
}

}  // namespace partora

/*
 * Turns the notes of one measure into MIDI keys. The constructor takes the opening clefs and key
 * and gathers the changes that any voice has; AdvanceTo applies them as time passes, and ReadKey
 * adds the alteration of the note's letter to the key of its step. The alterations live in the
 * writer, so notes must be read in the order they sound, each after AdvanceTo with its time.
 */
#include "midi/export/pitch_reader.h"

#include "midi/export/midi_write.h"
#include "midi/export/voice_writer.h"
#include "symbols/alterazione.h"

namespace partora {
namespace {

int StaffOf(const Figura& figure)
{
    return std::clamp(figure.GetStaff(), 0, kMostStaves - 1);
}

bool IsChange(const Figura& figure)
{
    return IsClef(figure.GetKind()) || figure.GetKind() == Kind::ArmaturaChiave;
}

}  // namespace

int ClefStepOffset(Kind clef)
{
    return GetClefInfo(clef).offset;
}

PitchReader::PitchReader(const Battuta& measure, VeltaMidiWrite& writer) : m_writer(writer)
{
    for (int staff = 0; staff < kMostStaves; ++staff)
        m_clefOffsets[staff] = ClefStepOffset(measure.GetIntestazione(staff).GetChiave().GetKind());
    TakeKey(measure.GetIntestazione(0).GetTipoArmatura());

    for (const Layer& layer : measure.GetLayers()) {
        Ticks time = 0;
        layer.ForEachNested([&](const Figura& figure) {
            if (IsChange(figure))
                m_changes.emplace_back(time, &figure);
            time += TicksOf(figure, measure);
        });
    }
    // Changes at one time keep the order of the layers, and after the reversal the next one due is
    // at the back, where AdvanceTo pops it.
    std::ranges::stable_sort(m_changes, {}, &std::pair<Ticks, const Figura*>::first);
    std::ranges::reverse(m_changes);
}

void PitchReader::AdvanceTo(Ticks time)
{
    for (; !m_changes.empty() && m_changes.back().first <= time; m_changes.pop_back()) {
        const Figura& change = *m_changes.back().second;
        if (IsClef(change.GetKind()))
            m_clefOffsets[StaffOf(change)] = ClefStepOffset(change.GetKind());
        else
            TakeKey(static_cast<const ArmaturaChiave&>(change).GetTipo());
    }
}

int PitchReader::GetStep(const Figura& note) const
{
    // Higher steps stand for no place on the staff, and are read as its bottom line.
    constexpr int kHighestStep = 999;
    const int step = note.GetStaffStep() + m_clefOffsets[StaffOf(note)];
    return step > kHighestStep ? 0 : step;
}

int PitchReader::ReadKey(const Figura& note)
{
    const int step = GetStep(note);
    // A reference, so that an accidental replaces the letter's entry and later notes on that
    // letter read it.
    int& alteration = m_writer.GetAlterations()[LetterOfStep(step)];
    if (const Indicazione* accidental = note.GetSign(SignSlot::Accidental))
        alteration = Alterazione::GetSemitones(accidental->GetKind());
    return KeyOfStep(step) + alteration;
}

void PitchReader::TakeKey(int keyKind)
{
    // SetKeyAlterations adds to the table, so it must be cleared first.
    m_writer.GetAlterations().fill(0);
    m_writer.SetKeyAlterations(keyKind);
}

}  // namespace partora

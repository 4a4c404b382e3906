// Changes to a measure as a whole: transposing, colouring, moving layers.
#include "core/score/battuta.h"

namespace partora {
namespace {

/// Calls `change` for each note on the staff, up to the first figure that `ends` the walk, which it answers.
template <class Ends, class Change>
Figura* ChangeNotes(const Layer& layer, int staff, const Ends& ends, const Change& change)
{
    for (Figura* figure : layer.GetNested()) {
        if (figure->GetStaff() == staff && ends(*figure))
            return figure;
        figure->ForSelfAndMembers([&](Figura& note) {
            if (IsNote(note.GetKind()) && note.GetStaff() == staff)
                change(static_cast<Nota&>(note));
        });
    }
    return nullptr;
}

/// A key signature or clef within a measure, and when it comes in whole notes from the start.
struct StaffChange {
    float time;
    Figura* sign;
    int oldKey = 0;
    int newKey = 0;
};

/// In the order of time: a key or clef in one voice holds for every voice on its staff.
std::vector<StaffChange> FindStaffChanges(const Lista<Layer>& layers, int staff, const Meter& meter)
{
    std::vector<StaffChange> changes;
    for (const Layer& layer : layers) {
        float time = 0;
        for (Figura* figure : layer.GetNested()) {
            const Kind kind = figure->GetKind();
            if (figure->GetStaff() == staff && (IsClef(kind) || kind == Kind::ArmaturaChiave))
                changes.push_back({time, figure});
            time += figure->GetRealDuration(static_cast<float>(meter.denominator), static_cast<float>(meter.numerator));
        }
    }
    std::ranges::stable_sort(changes, {}, &StaffChange::time);
    return changes;
}

/// In steps from the treble clef, counting the octave that an 8 stands for.
int GetSoundingOffset(Kind clef)
{
    using enum Kind;
    constexpr int kOctave = 7;
    const bool lower = clef == CViolino8 || clef == CBasso8 || clef == CTenore8;
    return GetClefInfo(clef).offset + (lower ? -kOctave : clef == CViolino8Sopra || clef == CBasso8Sopra ? kOctave : 0);
}

void Tint(Figura& figure, bool on, Color color)
{
    figure.ForSelfAndMembers([&](Figura& one) { one.SetTint(on ? std::optional(color) : std::nullopt); });
}

}  // namespace

bool Battuta::Transpose(const Transposition& how)
{
    if (how.staff > 0 && (GetNumPentagrammi() == 1 || how.staff > GetNumPentagrammi()))
        return !how.interval && !how.clef;

    bool goesOn = true;
    for (int staff = 0; staff < GetNumPentagrammi(); ++staff) {
        if (how.staff != 0 && how.staff != staff + 1)
            continue;
        for (const Layer& layer : m_layers)
            ChangeNotes(
                layer, staff, [](const Figura&) { return false; },
                [&](Nota& note) { note.SetStaffStep(note.GetStaffStep() + how.stepShift); });
        if (how.interval)
            TransposeKey(staff, *how.interval, how.preferSharps);
        goesOn &= !how.clef || ChangeClef(staff, *how.clef);
    }
    InvalidateJustification();
    return goesOn;
}

void Battuta::TransposeKey(int staff, Interval interval, bool preferSharps)
{
    Intestazione& header = GetIntestazione(staff);
    const int oldKey = header.GetTipoArmatura();
    const int newKey = partora::TransposeKey(oldKey, interval, preferSharps);
    header.SetTipoArmatura(newKey);

    // A key signature within the measure goes with the music, and the notes after it are spelt in its new key.
    std::vector<StaffChange> changes = FindStaffChanges(m_layers, staff, GetMeter());
    for (StaffChange& change : changes) {
        if (change.sign->GetKind() != Kind::ArmaturaChiave)
            continue;
        auto& key = static_cast<ArmaturaChiave&>(*change.sign);
        change.oldKey = key.GetTipo();
        change.newKey = partora::TransposeKey(change.oldKey, interval, preferSharps);
        key.SetTipo(change.newKey);
    }

    for (const Layer& layer : m_layers) {
        NoteTransposer transposer(header.GetChiave().GetKind(), oldKey, newKey, interval);
        auto next = changes.begin();
        float time = 0;
        for (Figura* figure : layer.GetNested()) {
            for (; next != changes.end() && next->time <= time + kTimeTolerance; ++next) {
                if (IsClef(next->sign->GetKind()))
                    transposer.SetClef(next->sign->GetKind());
                else
                    transposer.SetKeys(next->oldKey, next->newKey);
            }
            figure->ForSelfAndMembers([&](Figura& note) {
                if (IsNote(note.GetKind()) && note.GetStaff() == staff)
                    transposer.Transpose(static_cast<Nota&>(note));
            });
            time += figure->GetRealDuration(static_cast<float>(GetMeter().denominator),
                                            static_cast<float>(GetMeter().numerator));
        }
    }
}

bool Battuta::ChangeClef(int staff, Kind clef)
{
    Chiave& header = GetIntestazione(staff).GetChiave();
    const int shift = GetSoundingOffset(header.GetKind()) - GetSoundingOffset(clef);
    header.SetClef(clef);

    bool goesOn = true;
    for (Layer& layer : m_layers) {
        const auto isClef = [](const Figura& figure) { return IsClef(figure.GetKind()); };
        Figura* change =
            ChangeNotes(layer, staff, isClef, [&](Nota& note) { note.SetStaffStep(note.GetStaffStep() + shift); });
        goesOn &= !change;
        if (change && change->GetKind() == clef)
            layer.RemoveFigure(*change);
    }
    return goesOn;
}

void Battuta::MarkLinkedFigures(bool marked)
{
    // The notes of a chord each by their own link, or by the chord's.
    for (Figura* figure : GetNested()) {
        const bool linked = !figure->GetLink().empty();
        figure->ForSelfAndMembers([&](Figura& one) {
            one.SetTint(marked && (linked || !one.GetLink().empty()) ? std::optional(Color::Blue) : std::nullopt);
        });
    }
}

void Battuta::ColourLayer(bool coloured, int layer)
{
    if (!m_layers.GetAt(layer))
        return;
    for (Figura* figure : GetLayer(layer).GetNested())
        Tint(*figure, coloured, GetEditColour(layer));
}

void Battuta::TakeLayer(Battuta& other, int source, int target, std::optional<int> staff)
{
    if (!other.m_layers.GetAt(source) || other.GetLayer(source).IsEmpty())
        return;
    for (std::unique_ptr<Figura>& figure : other.GetLayer(source).Clear()) {
        if (staff)
            figure->ForSelfAndMembers([&](Figura& one) { one.SetStaff(*staff); });
        GetLayer(target).AddFigura(std::move(figure));
    }
    InvalidateJustification();
    other.InvalidateJustification();
}

void Battuta::SwapLayers(int first, int second)
{
    Battuta aside(GetNumPentagrammi());
    aside.TakeLayer(*this, first, 0);
    TakeLayer(*this, second, first);
    TakeLayer(aside, 0, second);
}

}  // namespace partora

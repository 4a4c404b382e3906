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
        goesOn &= (!how.interval || TransposeKey(staff, *how.interval, how.preferSharps)) &&
                  (!how.clef || ChangeClef(staff, *how.clef));
    }
    InvalidateJustification();
    return goesOn;
}

bool Battuta::TransposeKey(int staff, Interval interval, bool preferSharps)
{
    Intestazione& header = GetIntestazione(staff);
    const int oldKey = header.GetTipoArmatura();
    const int newKey = partora::TransposeKey(oldKey, interval, preferSharps);
    header.SetTipoArmatura(newKey);

    bool goesOn = true;
    for (Layer& layer : m_layers) {
        NoteTransposer transposer(header.GetChiave().GetKind(), oldKey, newKey, interval);
        const auto isKey = [&](const Figura& figure) {
            if (IsClef(figure.GetKind()))
                transposer.SetClef(figure.GetKind());
            return figure.GetKind() == Kind::ArmaturaChiave;
        };
        Figura* key = ChangeNotes(layer, staff, isKey, [&](Nota& note) { transposer.Transpose(note); });
        goesOn &= !key;
        if (key && static_cast<ArmaturaChiave*>(key)->GetTipo() == newKey)
            layer.RemoveFigure(*key);
    }
    return goesOn;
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
    for (Figura* figure : GetNested())
        Tint(*figure, marked && !figure->GetLink().empty(), Color::Blue);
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
    for (std::unique_ptr<Figura>& figure : other.GetLayer(source).TakeAll()) {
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

// Changes to a measure as a whole: transposing, colouring, moving layers.
#include "core/score/battuta.h"

#include <algorithm>
#include <string>

namespace partora {
namespace {

/// Calls `change` for each note on the staff, alone or in a chord, up to the first figure on any staff that `ends`
/// the walk, which it answers.
template <class Ends, class Change>
Figura* ChangeNotes(const Layer& layer, int staff, const Ends& ends, const Change& change)
{
    for (Figura* figure : layer.GetNested()) {
        if (ends(*figure))
            return figure;
        figure->ForSelfAndMembers([&](Figura& note) {
            if (IsNote(note.GetKind()) && note.GetStaff() == staff)
                change(static_cast<Nota&>(note));
        });
    }
    return nullptr;
}

/// A clef within a measure, and when it comes in whole notes from the start.
struct StaffChange {
    float time;
    Figura* sign;
};

/// In the order of time: a clef in one voice holds for every voice on its staff.
std::vector<StaffChange> FindStaffChanges(const Lista<Layer>& layers, int staff, const Meter& meter)
{
    std::vector<StaffChange> changes;
    for (const Layer& layer : layers) {
        float time = 0;
        for (Figura* figure : layer.GetNested()) {
            if (figure->GetStaff() == staff && IsClef(figure->GetKind()))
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

/// Of the figures that carry a link, while the links are shown.
constexpr Color kLinkColour = Color::Blue;

/// The clefs that a transposition changes to, by the index of the dialog's choice.
constexpr Kind kTransposeClefs[] = {Kind::CViolino,   Kind::CBasso,        Kind::CBaritono, Kind::CTenore,
                                    Kind::CContralto, Kind::CMezzoSoprano, Kind::CSoprano};

/// The staves that a staff number of the transposition names: 0 every staff, 1 to 3 that one alone, which a
/// measure of one staff does not offer.
std::vector<int> SelectStaves(const Battuta& measure, int staffNumber)
{
    std::vector<int> staves;
    const int count = measure.GetNumPentagrammi();
    if (staffNumber == 0) {
        for (int staff = 0; staff < count; ++staff)
            staves.push_back(staff);
    } else if (count > 1 && staffNumber >= 1 && staffNumber <= count) {
        staves.push_back(staffNumber - 1);
    }
    return staves;
}

/// A clef of those from treble to soprano ends a clef change within a layer.
bool EndsClefChange(const Figura& figure)
{
    return IsBetween(figure.GetKind(), Kind::CViolino, Kind::CSoprano);
}

/// A chord shows the colour in its notes; its stem keeps the colour of the music.
void Tint(Figura& figure, bool on, Color color)
{
    const std::optional<Color> tint = on ? std::optional(color) : std::nullopt;
    if (figure.GetKind() != Kind::Accordo) {
        figure.ForSelfAndMembers([&](Figura& one) { one.SetTint(tint); });
        return;
    }
    figure.SetTint(std::nullopt);
    for (Figura& note : figure.GetMembers())
        note.SetTint(tint);
}

}  // namespace

bool Battuta::Transpose(const Transposition& how)
{
    if (how.stepShift != 0)
        ShiftSteps(how.stepShift, how.staff);
    bool goesOn = !how.interval || TransposeKey(*how.interval, how.staff, how.preferSharps);
    if (goesOn && how.clef)
        goesOn = ChangeClefTo(*how.clef, how.staff);
    InvalidateJustification();
    return goesOn;
}

void Battuta::ShiftSteps(int shift, int staffNumber)
{
    for (const int staff : SelectStaves(*this, staffNumber)) {
        for (const Layer& layer : m_layers)
            ChangeNotes(
                layer, staff, [](const Figura&) { return false; },
                [&](Nota& note) { note.SetStaffStep(note.GetStaffStep() + shift); });
    }
}

bool Battuta::TransposeKey(Interval interval, int staffNumber, bool preferSharps)
{
    const std::vector<int> staves = SelectStaves(*this, staffNumber);
    if (staves.empty())
        return false;
    bool goesOn = true;
    for (const int staff : staves) {
        Intestazione& header = GetIntestazione(staff);
        const int oldKey = header.GetTipoArmatura();
        const int newKey = partora::TransposeKey(oldKey, interval, preferSharps);
        header.SetTipoArmatura(newKey);

        // The clefs within the measure hold for every voice of their staff from where they stand.
        const std::vector<StaffChange> clefs = FindStaffChanges(m_layers, staff, GetMeter());
        for (Layer& layer : m_layers) {
            NoteTransposer transposer(header.GetChiave().GetKind(), oldKey, newKey, interval);
            auto next = clefs.begin();
            float time = 0;
            // A key signature within the layer ends the transposition there: from it on, the key it gives holds.
            Figura* key = nullptr;
            for (Figura* figure : layer.GetNested()) {
                if (figure->GetKind() == Kind::ArmaturaChiave) {
                    key = figure;
                    break;
                }
                for (; next != clefs.end() && next->time <= time + kTimeTolerance; ++next)
                    transposer.SetClef(next->sign->GetKind());
                figure->ForSelfAndMembers([&](Figura& note) {
                    if (IsNote(note.GetKind()) && note.GetStaff() == staff)
                        transposer.Transpose(static_cast<Nota&>(note));
                });
                time += figure->GetRealDuration(static_cast<float>(GetMeter().denominator),
                                                static_cast<float>(GetMeter().numerator));
            }
            if (!key || key->GetStaff() != staff)
                continue;
            goesOn = false;
            if (static_cast<ArmaturaChiave*>(key)->GetTipo() == newKey)
                layer.RemoveFigure(*key);
        }
    }
    return goesOn;
}

int Battuta::ClefOffsetChange(Kind oldClef, Kind newClef)
{
    // Where middle C stands on the clef, in steps above the clef's bottom line, less 4. A clef that names no pitch
    // counts as 0; one with an octave sign counts its octave, so that a change from it keeps what the notes sound.
    const auto offset = [](Kind clef) {
        using enum Kind;
        constexpr Kind kUnpitched[] = {CPercusBox, CPercus2Lines, CTab, CVuota};
        constexpr int kMiddleCOnTreble = -6;
        return std::ranges::find(kUnpitched, clef) != std::end(kUnpitched) || !IsClef(clef)
                   ? 0
                   : kMiddleCOnTreble - GetSoundingOffset(clef);
    };
    return offset(newClef) - offset(oldClef);
}

bool Battuta::ChangeClef(int clefIndex, int staffNumber)
{
    return clefIndex >= 0 && clefIndex < std::ssize(kTransposeClefs) &&
           ChangeClefTo(kTransposeClefs[clefIndex], staffNumber);
}

bool Battuta::ChangeClefTo(Kind clef, int staffNumber)
{
    const std::vector<int> staves = SelectStaves(*this, staffNumber);
    if (staves.empty())
        return false;
    bool goesOn = true;
    for (const int staff : staves) {
        Chiave& header = GetIntestazione(staff).GetChiave();
        const int shift = ClefOffsetChange(header.GetKind(), clef);
        header.SetClef(clef);
        for (Layer& layer : m_layers) {
            Figura* change = ChangeNotes(layer, staff, EndsClefChange,
                                         [&](Nota& note) { note.SetStaffStep(note.GetStaffStep() + shift); });
            if (!change || change->GetStaff() != staff)
                continue;
            goesOn = false;
            if (change->GetKind() == clef)
                layer.RemoveFigure(*change);
        }
    }
    return goesOn;
}

void Battuta::MarkLinkedFigures(bool marked)
{
    // The notes of a chord each by their own link, or by the chord's.
    for (Figura* figure : GetNested()) {
        const bool linked = !figure->GetLink().empty();
        if (figure->GetKind() != Kind::Accordo) {
            Tint(*figure, marked && linked, kLinkColour);
            continue;
        }
        figure->SetTint(std::nullopt);
        for (Figura& note : figure->GetMembers())
            Tint(note, marked && (linked || !note.GetLink().empty()), kLinkColour);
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
    MoveLayer(other, source, target, staff, true);
}

void Battuta::MoveLayer(Battuta& other, int source, int target, std::optional<int> staff, bool renumber)
{
    if (!other.m_layers.GetAt(source) || other.GetLayer(source).IsEmpty())
        return;
    for (std::unique_ptr<Figura>& figure : other.GetLayer(source).Clear()) {
        if (staff)
            figure->ForSelfAndMembers([&](Figura& one) { one.SetStaff(*staff); });
        if (renumber)
            figure->SetSeqNumber(0);
        GetLayer(target).AddFigura(std::move(figure));
    }
    InvalidateJustification();
    other.InvalidateJustification();
}

void Battuta::TakeLayersAsFurther(Battuta& other)
{
    TakeLayer(other, 0, 2);
    TakeLayer(other, 1, 3);
}

void Battuta::TakeStaff(Battuta& other, int staff)
{
    int target = 0;
    for (Layer& layer : other.m_layers) {
        std::vector<Figura*> moving;
        for (Figura& figure : layer.GetFigures()) {
            if (figure.GetStaffRange() == std::pair(staff, staff))
                moving.push_back(&figure);
        }
        for (Figura* figure : moving) {
            std::unique_ptr<Figura> taken = layer.Take(*figure);
            taken->ForSelfAndMembers([](Figura& one) { one.SetStaff(0); });
            taken->SetSeqNumber(0);
            GetLayer(target).AddFigura(std::move(taken));
        }
        if (!moving.empty()) {
            ++target;
            other.InvalidateJustification();
        }
    }
    InvalidateJustification();
}

void Battuta::TakeIntoStaff(Battuta& other, int staff)
{
    for (int layer = 0; layer < kLayersPerStaff; ++layer)
        TakeLayer(other, layer, kLayersPerStaff * staff + layer, staff);
}

void Battuta::SwapLayers(int first, int second)
{
    // The layers change places whole, with the numbers of their figures and their spacing.
    Battuta aside(GetNumPentagrammi());
    aside.MoveLayer(*this, first, 0, std::nullopt, false);
    MoveLayer(*this, second, first, std::nullopt, false);
    MoveLayer(aside, 0, second, std::nullopt, false);
    std::swap(GetLayer(first).Offsets(), GetLayer(second).Offsets());
    InvalidateJustification();
}

bool Battuta::LayersOnOneStaff() const
{
    return std::ranges::all_of(m_layers, [](const Layer& layer) {
        const auto [low, high] = layer.GetStaffRange();
        return layer.IsEmpty() || low == high;
    });
}

Battuta::Compression Battuta::CanCompress(const Battuta* previous) const
{
    if (std::ranges::any_of(GetNested(), &Figura::IsNota))
        return Compression::HoldsNote;
    if (m_bar.GetBarKind() != 0)
        return Compression::OtherBarLine;
    if (!previous)
        return Compression::Folds;
    return !previous->GetMeter().Differs(GetMeter()) && !GetMovimento() ? Compression::Folds : Compression::StartsRun;
}

void Battuta::BuildMultiRest(const Battuta& first, const Battuta& last, int count)
{
    m_key = first.m_key;
    for (int staff = 0; staff < GetNumPentagrammi(); ++staff)
        CopyIntestazione(staff, first.GetIntestazione(staff));
    if (const Movimento* mark = first.GetMovimento())
        SetSign(MeasureSlot::TempoMark, std::make_unique<Movimento>(*mark));
    m_compressedCount = count;
    m_position = std::min(first.m_position, last.m_position);
    SetSign(MeasureSlot::Count, nullptr);
    InsNumPausa(std::to_string(count));
    // Built again in place, it keeps the rest that it has.
    if (!std::ranges::any_of(GetLayer(1).GetFigures(),
                             [](const Figura& figure) { return figure.GetKind() == Kind::PGenerica; }))
        InsPausa(std::nullopt, Kind::PGenerica, 1, 0, false, {0, true}, 0);
    ChangeBarra(last.GetBarra().GetBarKind());
}

}  // namespace partora

#include "symbols/transposition.h"

#include "symbols/alterazione.h"
#include "symbols/chiave.h"

#include <cmath>

namespace partora {
namespace {

constexpr int kLetters = 7;
constexpr int kOctave = 12;
constexpr int kKeysPerMode = 15;
/// From the double flats to the double sharps, seven letters each.
constexpr int kSpellings = 5 * kLetters;

/// The place of each natural, from E, in the order of fifths F C G D A E B.
constexpr int kFifthOfLetter[] = {5, 0, 2, 4, 6, 1, 3};
/// In semitones above E.
constexpr int kSemitonesOfLetter[] = {0, 1, 3, 5, 7, 8, 10};

struct QuarterTone {
    Kind kind;
    Alteration alteration;
};

/// The first of each sum of quarter tones is the one that a transposed note is given.
constexpr QuarterTone kQuarterTones[] = {
    {Kind::Diesis1Q, {0, 1}},    {Kind::Diesis3Q, {1, 1}},   {Kind::Bemolle1Q, {0, -1}},
    {Kind::Bemolle3Q, {-1, -1}}, {Kind::Bequadro1Q, {0, 1}}, {Kind::Bequadro3Q, {0, -1}},
};

int Modulo(int value, int divisor)
{
    return (value % divisor + divisor) % divisor;
}

int InQuarterTones(Alteration alteration)
{
    return 2 * alteration.semitones + alteration.quarter;
}

const Alterazione* FindQuarterTone(const Nota& note)
{
    for (const Indicazione* accidental : note.GetSigns(SignSlot::Accidental)) {
        if (std::ranges::find(kQuarterTones, accidental->GetKind(), &QuarterTone::kind) != std::end(kQuarterTones))
            return static_cast<const Alterazione*>(accidental);
    }
    return nullptr;
}

Alteration GetAlteration(Kind quarterTone)
{
    return std::ranges::find(kQuarterTones, quarterTone, &QuarterTone::kind)->alteration;
}

/// Of the natural on a diatonic step counted from the E on the treble clef's bottom line.
int GetNaturalSemitones(int step)
{
    return kOctave * static_cast<int>(std::floor(step / static_cast<double>(kLetters))) +
           kSemitonesOfLetter[Modulo(step, kLetters)];
}

}  // namespace

int KeyToFifths(int key)
{
    const int code = Modulo(key, kKeysPerMode);
    return code <= kLetters ? code : kLetters - code;
}

int KeyAlteration(int key, int letter)
{
    const int fifths = KeyToFifths(key);
    return kFifthOfLetter[letter] < fifths ? 1 : kFifthOfLetter[letter] >= kLetters + fifths ? -1 : 0;
}

int Interval::GetFifths() const
{
    constexpr int kFifths[] = {0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5, kOctave};
    const int fifths = kFifths[std::clamp(semitones, 0, kOctave)];
    return up ? fifths : -fifths;
}

int TransposeKey(int key, Interval interval, bool preferSharps)
{
    if (interval.GetFifths() % kOctave == 0)
        return key;
    int fifths = KeyToFifths(key) + interval.GetFifths();
    if (fifths > kLetters)
        fifths -= kOctave;
    else if (fifths < (preferSharps ? -4 : -kLetters))
        fifths += kOctave;
    return (key >= kKeysPerMode ? kKeysPerMode : 0) + (fifths >= 0 ? fifths : kLetters - fifths);
}

Alteration AccidentalsInForce::Read(const Nota& note, int letter)
{
    if (const Alterazione* quarterTone = FindQuarterTone(note))
        return GetAlteration(quarterTone->GetKind());
    for (const Indicazione* accidental : note.GetSigns(SignSlot::Accidental)) {
        const int semitones = Alterazione::GetSemitones(accidental->GetKind());
        if (semitones != 0 || accidental->GetKind() == Kind::Bequadro)
            m_written[letter] = semitones;
        if (accidental->GetKind() != Kind::Bequadro)
            break;
    }
    return {m_written[letter].value_or(KeyAlteration(m_key, letter))};
}

void AccidentalsInForce::Write(Nota& note, int letter, Alteration alteration)
{
    if (alteration.quarter != 0) {
        const Alterazione* shown = FindQuarterTone(note);
        if (shown && GetAlteration(shown->GetKind()) == alteration)
            return;
        const bool bracketed = shown && shown->IsBracketed();
        const Kind kind = std::ranges::find(kQuarterTones, InQuarterTones(alteration), [](const QuarterTone& one) {
                              return InQuarterTones(one.alteration);
                          })->kind;
        note.RemoveSigns(SignSlot::Accidental);
        note.Attach(std::make_unique<Alterazione>(kind, bracketed));
        return;
    }

    constexpr Kind kAccidentals[] = {Kind::DoppioBemolle, Kind::Bemolle, Kind::Bequadro, Kind::Diesis,
                                     Kind::DoppioDiesis};
    const int semitones = alteration.semitones;
    const std::optional<int> before = m_written[letter];
    const bool reminded = note.GetSign(SignSlot::Accidental) != nullptr;
    const bool needed = before ? *before != semitones || reminded : KeyAlteration(m_key, letter) != semitones;

    note.RemoveSigns(SignSlot::Accidental);
    if (needed && std::abs(semitones) == 1 && before.value_or(0) != 0 && before != semitones)
        note.Attach(std::make_unique<Alterazione>(Kind::Bequadro));
    if (needed)
        note.Attach(std::make_unique<Alterazione>(kAccidentals[semitones + 2]));
    if (needed || semitones != 0)
        m_written[letter] = semitones;
}

NoteTransposer::NoteTransposer(Kind clef, int oldKey, int newKey, Interval interval)
    : m_clefOffset(GetClefInfo(clef).offset), m_interval(interval), m_fifths(0), m_old(oldKey), m_new(newKey)
{
    SetKeys(oldKey, newKey);
}

void NoteTransposer::SetClef(Kind clef)
{
    m_clefOffset = GetClefInfo(clef).offset;
}

void NoteTransposer::SetKeys(int oldKey, int newKey)
{
    m_old = AccidentalsInForce(oldKey);
    m_new = AccidentalsInForce(newKey);
    // Where the key went round the circle, the notes go with it: D flat major written as C sharp major has C sharps.
    m_fifths = oldKey == newKey ? m_interval.GetFifths() : KeyToFifths(newKey) - KeyToFifths(oldKey);
}

void NoteTransposer::Transpose(Nota& note)
{
    if (m_interval.GetFifths() % kOctave == 0)
        return note.SetStaffStep(note.GetStaffStep() + m_interval.GetFifths() / kOctave * kLetters);

    const int step = note.GetStaffStep() + m_clefOffset;
    const int letter = Modulo(step, kLetters);
    const Alteration before = m_old.Read(note, letter);
    int spelling = kFifthOfLetter[letter] + kLetters * (before.semitones + 2) + m_fifths;
    while (spelling >= kSpellings)
        spelling -= kOctave;
    while (spelling < 0)
        spelling += kOctave;
    // No quarter-tone accidental stands on a double sharp or flat: take the next letter instead.
    if (before.quarter != 0 && (spelling < kLetters || spelling >= kSpellings - kLetters))
        spelling += spelling < kLetters ? kOctave : -kOctave;
    const Alteration after{spelling / kLetters - 2, before.quarter};

    // Of the steps that reach the new letter, the one that moves the pitch by the interval.
    const int newLetter = static_cast<int>(std::ranges::find(kFifthOfLetter, spelling % kLetters) - kFifthOfLetter);
    const int target =
        GetNaturalSemitones(step) + before.semitones + (m_interval.up ? m_interval.semitones : -m_interval.semitones);
    const int upwards = Modulo(newLetter - letter, kLetters);
    int steps = m_interval.up ? upwards : upwards - (upwards == 0 ? 0 : kLetters);
    for (const int candidate : {upwards - kLetters, upwards, upwards + kLetters}) {
        if (GetNaturalSemitones(step + candidate) + after.semitones == target)
            steps = candidate;
    }
    note.SetStaffStep(note.GetStaffStep() + steps);
    m_new.Write(note, newLetter, after);
}

}  // namespace partora

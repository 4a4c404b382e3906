#include "symbols/transposition.h"

#include "symbols/alterazione.h"
#include "symbols/chiave.h"

namespace partora {
namespace {

constexpr int kLetters = 7;
constexpr int kOctave = 12;
constexpr int kKeysPerMode = 15;

/// The place of each natural, from E, in the order of fifths F C G D A E B.
constexpr int kFifthOfLetter[] = {5, 0, 2, 4, 6, 1, 3};

int Modulo(int value, int divisor)
{
    return (value % divisor + divisor) % divisor;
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

int AccidentalsInForce::Read(const Nota& note, int letter)
{
    for (const Indicazione* accidental : note.GetSigns(SignSlot::Accidental)) {
        const int semitones = Alterazione::GetSemitones(accidental->GetKind());
        if (semitones != 0 || accidental->GetKind() == Kind::Bequadro)
            m_written[letter] = semitones;
        if (accidental->GetKind() != Kind::Bequadro)
            break;
    }
    return m_written[letter].value_or(KeyAlteration(m_key, letter));
}

void AccidentalsInForce::Write(Nota& note, int letter, int semitones)
{
    constexpr Kind kAccidentals[] = {Kind::DoppioBemolle, Kind::Bemolle, Kind::Bequadro, Kind::Diesis,
                                     Kind::DoppioDiesis};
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
    : m_clefOffset(GetClefInfo(clef).offset), m_interval(interval), m_old(oldKey), m_new(newKey)
{
}

void NoteTransposer::SetClef(Kind clef)
{
    m_clefOffset = GetClefInfo(clef).offset;
}

void NoteTransposer::Transpose(Nota& note)
{
    constexpr int kSpellings = 5 * kLetters;
    const int fifths = m_interval.GetFifths();
    if (fifths % kOctave == 0)
        return note.SetStaffStep(note.GetStaffStep() + fifths / kOctave * kLetters);

    const int letter = Modulo(note.GetStaffStep() + m_clefOffset, kLetters);
    int spelling = kFifthOfLetter[letter] + kLetters * (m_old.Read(note, letter) + 2) + fifths;
    if (spelling < 0 || spelling >= kSpellings)
        spelling += spelling < 0 ? kOctave : -kOctave;

    const int newLetter = static_cast<int>(std::ranges::find(kFifthOfLetter, spelling % kLetters) - kFifthOfLetter);
    const int steps = m_interval.up ? Modulo(newLetter - letter, kLetters) : -Modulo(letter - newLetter, kLetters);
    note.SetStaffStep(note.GetStaffStep() + steps);
    m_new.Write(note, newLetter, spelling / kLetters - 2);
}

}  // namespace partora

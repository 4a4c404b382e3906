#include "symbols/transposition.h"

#include "core/score/battuta.h"
#include "symbols/alterazione.h"
#include "symbols/chiave.h"

#include <cmath>
#include <vector>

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
    constexpr int kKeyKinds = 2 * kKeysPerMode;
    if (key < 0 || key >= kKeyKinds)
        return 0;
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
    const auto accidentals = note.GetSigns(SignSlot::Accidental);
    if (!accidentals.empty()) {
        const Kind first = accidentals.front()->GetKind();
        // After a natural only a plain sharp or flat counts: a natural and a double sharp is still a natural.
        const Kind second = accidentals.size() > 1 ? accidentals[1]->GetKind() : Kind::None;
        const bool plainAfterNatural = second == Kind::Diesis || second == Kind::Bemolle;
        if (first == Kind::Bequadro)
            m_written[letter] = plainAfterNatural ? Alterazione::GetSemitones(second) : 0;
        else if (const int semitones = Alterazione::GetSemitones(first); semitones != 0)
            m_written[letter] = semitones;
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

int Nota::GetClefOffset(Kind clef)
{
    // The clefs with an octave sign are read on their lines, as their staff shows the notes.
    return GetClefInfo(clef).offset;
}

int Nota::GetLetter(Kind clef) const
{
    return Modulo(GetClefOffset(clef) + GetStaffStep(), kLetters);
}

int Nota::GetOctave(Kind clef) const
{
    return static_cast<int>(std::floor((GetClefOffset(clef) + GetStaffStep()) / static_cast<double>(kLetters)));
}

int Nota::GetAccidentalShift(Kind accidental)
{
    switch (accidental) {
    case Kind::DoppioDiesis: return 2;
    case Kind::DoppioBemolle: return -2;
    case Kind::Diesis: return 1;
    case Kind::Bemolle: return -1;
    default: return 0;
    }
}

int Nota::GetFifthsPosition(Kind clef, Kind accidental) const
{
    constexpr int kNaturals = 2 * kLetters;
    return kLetters * GetAccidentalShift(accidental) + kNaturals + kFifthOfLetter[GetLetter(clef)];
}

int Nota::GetEffectiveAccidental(int key, AccidentalStates& states, int letter) const
{
    const auto accidentals = GetSigns(SignSlot::Accidental);
    int& state = states[letter];
    if (!accidentals.empty()) {
        const Kind first = accidentals.front()->GetKind();
        const Kind second = accidentals.size() > 1 ? accidentals[1]->GetKind() : Kind::None;
        if (first == Kind::Bequadro)
            state = ToInt(second == Kind::Diesis || second == Kind::Bemolle ? second : Kind::Bequadro);
        else if (GetAccidentalShift(first) != 0)
            state = ToInt(first);
    } else if (state == kNothingWritten && KeyAlteration(key, letter) != 0) {
        state = ToInt(KeyAlteration(key, letter) > 0 ? Kind::Diesis : Kind::Bemolle);
    }
    return state;
}

namespace {

struct Spelling {
    Kind accidental;
    int state;  ///< in force once written
};

/// What a transposed note of that accidental class shows in place of what it had, given what is in force for its
/// letter and what the key gives it. Empty when it shows no accidental.
std::vector<Kind> GetWrittenAccidentals(int spellingClass, int& state, int keyAlteration, bool hadAccidentals)
{
    constexpr Spelling kClasses[] = {{Kind::DoppioBemolle, 11},
                                     {Kind::Bemolle, 15},
                                     {Kind::Bequadro, 18},
                                     {Kind::Diesis, 12},
                                     {Kind::DoppioDiesis, 10}};
    const Spelling wanted = kClasses[spellingClass];
    const int before = state;
    const auto repeat = [&]() { return hadAccidentals ? std::vector<Kind>{wanted.accidental} : std::vector<Kind>{}; };
    state = wanted.state;
    if (before == wanted.state)
        return repeat();
    switch (wanted.accidental) {
    case Kind::Bemolle:
    case Kind::Diesis: {
        const int fromKey = wanted.accidental == Kind::Diesis ? 1 : -1;
        if (before == kNothingWritten || before == ToInt(Kind::Bequadro)) {
            if (keyAlteration == fromKey && before == kNothingWritten)
                return {};
            return {wanted.accidental};
        }
        return {Kind::Bequadro, wanted.accidental};
    }
    case Kind::Bequadro:
        if (before == kNothingWritten && keyAlteration == 0) {
            state = kNothingWritten;
            return {};
        }
        return {Kind::Bequadro};
    default: return {wanted.accidental};
    }
}

}  // namespace

void Nota::Transpose(const Battuta& measure, int interval, AccidentalStates& oldStates, int oldKey,
                     AccidentalStates& newStates, bool up)
{
    const int newKey = measure.GetArmatura(GetStaff());
    const Kind clef = measure.GetChiave(GetStaff()).GetKind();
    const int letter = GetLetter(clef);
    const int octave = GetOctave(clef);
    const auto accidental = static_cast<Kind>(GetEffectiveAccidental(oldKey, oldStates, letter));
    int position = GetFifthsPosition(clef, accidental);
    if (interval == 0)
        return;
    if (interval == kOctave || interval == -kOctave)
        return SetStaffStep(GetStaffStep() + (interval > 0 ? kLetters : -kLetters));

    // A double flat or sharp that goes two semitones further is still over the end after one octave of fifths.
    position += interval;
    while (position >= kSpellings)
        position -= kOctave;
    while (position < 0)
        position += kOctave;
    const int newLetter = static_cast<int>(std::ranges::find(kFifthOfLetter, position % kLetters) - kFifthOfLetter);
    int newOctave = octave;
    if (up && newLetter < letter)
        ++newOctave;
    else if (!up && newLetter > letter)
        --newOctave;
    SetStaffStep(kLetters * newOctave + newLetter - GetClefOffset(clef));

    // A quarter tone is no class of the line of fifths: the note keeps it as it was written.
    if (FindQuarterTone(*this))
        return;
    const std::vector<Kind> written =
        GetWrittenAccidentals(position / kLetters, newStates[newLetter], KeyAlteration(newKey, newLetter),
                              !GetSigns(SignSlot::Accidental).empty());
    RemoveSigns(SignSlot::Accidental);
    for (const Kind kind : written)
        m_accidentals.AddAlterazione(kind, AlterazComposta::kBracketsAsToggled);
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

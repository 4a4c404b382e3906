/*
 * Converts a major key between its name, its index, the score's symbol type and its counts of
 * sharps and flats. Only the two counts are stored; index, type and name are worked out from them
 * on request. The index is the common scale, 7 plus sharps less flats, and both the name table and
 * transposition rely on it.
 */
#include "analysis/values/an_key_signature.h"

#include <algorithm>
#include <array>

namespace partora::analysis {

namespace {

// Ordered by index, one fifth apart, with C major in the middle at 7. Reordering it would break
// both the lookup by name and GetName.
constexpr std::array<std::string_view, AnKeySignature::kCount> kNames = {
    "C flat Major", "G flat Major", "D flat Major", "A flat Major",  "E flat Major",
    "B flat Major", "F Major",      "C Major",      "G Major",       "D Major",
    "A Major",      "E Major",      "B Major",      "F sharp Major", "C sharp Major",
};

constexpr std::array kOrderOfSharps = {Letter::F, Letter::C, Letter::G, Letter::D, Letter::A, Letter::E, Letter::B};
constexpr std::array kOrderOfFlats = {Letter::B, Letter::E, Letter::A, Letter::D, Letter::G, Letter::C, Letter::F};

/// How far down its order a letter takes an accidental: 0 for the first.
int RankIn(const std::array<Letter, AnKeySignature::kMostAccidentals>& order, Letter letter)
{
    // A letter is altered when its rank is below the count. With two sharps, F (0) and C (1) are
    // sharp, while G (2) is not.
    return static_cast<int>(std::ranges::find(order, letter) - order.begin());
}

}  // namespace

AnKeySignature::AnKeySignature(std::string_view name)
{
    if (const auto found = std::ranges::find(kNames, name); found != kNames.end())
        SetIndex(static_cast<int>(found - kNames.begin()));
}

// At most one of the two counts ends above 0: index 9 gives two sharps, index 4 gives three flats.
void AnKeySignature::SetIndex(int index)
{
    Set(std::clamp(index - kMostAccidentals, 0, kMostAccidentals),
        std::clamp(kMostAccidentals - index, 0, kMostAccidentals));
}

void AnKeySignature::SetType(int type)
{
    if (type >= 0 && type <= kMostAccidentals)
        Set(type, 0);
    else if (type > kMostAccidentals && type < kCount)
        Set(0, type - kMostAccidentals);
}

void AnKeySignature::Set(int sharps, int flats)
{
    m_sharps = std::clamp(sharps, 0, kMostAccidentals);
    m_flats = std::clamp(flats, 0, kMostAccidentals);
}

int AnKeySignature::GetIndex() const
{
    const int index = m_sharps - m_flats + kMostAccidentals;
    return index >= 0 && index < kCount ? index : kMostAccidentals;
}

// The inverse of SetType: three flats have index 4 and so type 14 - 4 = 10, which SetType turns
// back into 10 - 7 = 3 flats.
int AnKeySignature::GetType() const
{
    const int index = GetIndex();
    return index < kMostAccidentals ? 2 * kMostAccidentals - index : index - kMostAccidentals;
}

std::string_view AnKeySignature::GetName() const
{
    return kNames[GetIndex()];
}

bool AnKeySignature::IsSharp(Letter letter) const
{
    return RankIn(kOrderOfSharps, letter) < m_sharps;
}

bool AnKeySignature::IsFlat(Letter letter) const
{
    return RankIn(kOrderOfFlats, letter) < m_flats;
}

// Sharps are asked first, so in a key with both, a letter that is in each set counts as sharp.
Accidental AnKeySignature::AccidentalOf(Letter letter) const
{
    if (IsSharp(letter))
        return Accidental::Sharp;
    return IsFlat(letter) ? Accidental::Flat : Accidental::Natural;
}

// Works from the index, so a key with both sharps and flats is first reduced to their difference.
// Twelve fifths lead back to the same sound: -1, eight flats, becomes 11, E major.
void AnKeySignature::Transpose(int fifths)
{
    constexpr int kEnharmonicFifths = 12;
    constexpr int kLowestWrapped = 3;
    int index = GetIndex() + fifths;
    while (index < 0)
        index += kEnharmonicFifths;
    // Taking 3 off and adding it back keeps the result within 3 to 14, the nearest key downwards:
    // 15, eight sharps, becomes 3, A flat major, and 26 becomes 14.
    if (index >= kCount)
        index = (index - kLowestWrapped) % kEnharmonicFifths + kLowestWrapped;
    SetIndex(index);
}

}  // namespace partora::analysis

#include "analysis/values/an_key_signature.h"

#include <algorithm>
#include <array>

namespace partora::analysis {

namespace {

constexpr std::array<std::string_view, AnKeySignature::kCount> kNames = {
    "C flat Major", "G flat Major", "D flat Major", "A flat Major",  "E flat Major",
    "B flat Major", "F Major",      "C Major",      "G Major",       "D Major",
    "A Major",      "E Major",      "B Major",      "F sharp Major", "C sharp Major",
};

constexpr std::array kOrderOfSharps = {Letter::F, Letter::C, Letter::G, Letter::D, Letter::A, Letter::E, Letter::B};

}  // namespace

AnKeySignature AnKeySignature::FromIndex(int index)
{
    AnKeySignature key;
    key.m_fifths = std::clamp(index, 0, kCount - 1) - kMostAccidentals;
    return key;
}

AnKeySignature AnKeySignature::FromType(int type)
{
    const int major = std::max(type, 0) % kCount;
    return FromIndex(major <= kMostAccidentals ? kMostAccidentals + major : kCount - 1 - major);
}

AnKeySignature AnKeySignature::FromName(std::string_view name)
{
    const auto found = std::ranges::find(kNames, name);
    return found == kNames.end() ? AnKeySignature() : FromIndex(static_cast<int>(found - kNames.begin()));
}

std::string_view AnKeySignature::GetName() const
{
    return kNames[GetIndex()];
}

Accidental AnKeySignature::AccidentalOf(Letter letter) const
{
    const auto rank = std::ranges::find(kOrderOfSharps, letter) - kOrderOfSharps.begin();
    if (rank < m_fifths)
        return Accidental::Sharp;
    return rank < kMostAccidentals && rank >= kMostAccidentals + m_fifths ? Accidental::Flat : Accidental::Natural;
}

void AnKeySignature::Transpose(int fifths)
{
    constexpr int kEnharmonicFifths = 12;
    m_fifths += fifths;
    while (m_fifths < -kMostAccidentals)
        m_fifths += kEnharmonicFifths;
    while (m_fifths > kMostAccidentals)
        m_fifths -= kEnharmonicFifths;
}

}  // namespace partora::analysis

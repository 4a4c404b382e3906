/// A key signature, known by the name of its major key.
#pragma once

#include "analysis/values/pitch.h"

#include <string_view>

namespace partora::analysis {

class AnKeySignature {
public:
    /// Indexes run from 0, seven flats, to 14, seven sharps.
    static constexpr int kCount = 15;

    AnKeySignature() = default;
    static AnKeySignature FromIndex(int index);
    /// From the score's code: 0 to 7 sharps, then 8 to 14 for the flats, then the same again for the minor keys.
    static AnKeySignature FromType(int type);
    /// C major for a name that is none of the fifteen.
    static AnKeySignature FromName(std::string_view name);

    int GetIndex() const { return m_fifths + kMostAccidentals; }
    int GetType() const { return m_fifths < 0 ? kMostAccidentals - m_fifths : m_fifths; }
    std::string_view GetName() const;
    Accidental AccidentalOf(Letter letter) const;

    /// Beyond seven accidentals it turns into the key that sounds the same.
    void Transpose(int fifths);

private:
    static constexpr int kMostAccidentals = 7;

    int m_fifths = 0;
};

}  // namespace partora::analysis

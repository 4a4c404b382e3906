/// A key signature, known by the name of its major key: how many sharps and flats it has, and so which letters
/// they alter.
#pragma once

#include "analysis/values/pitch.h"

#include <string_view>

namespace partora::analysis {

class AnKeySignature {
public:
    /// Indexes run from 0, seven flats, to 14, seven sharps.
    static constexpr int kCount = 15;
    static constexpr int kMostAccidentals = 7;

    AnKeySignature() = default;
    AnKeySignature(const AnKeySignature&) = default;
    AnKeySignature& operator=(const AnKeySignature&) = default;
    virtual ~AnKeySignature() = default;
    /// C major for a name that is none of the fifteen, which are compared exactly.
    explicit AnKeySignature(std::string_view name);

    /// An index outside the fifteen takes the nearest key: -1 gives seven flats.
    void SetIndex(int index);
    /// As the score's key-signature symbols count: 0 to 7 sharps, then 8 to 14 for one to seven flats. Any other
    /// value changes nothing.
    void SetType(int type);

    /// Sharps go to the first letters of F C G D A E B, flats to the first of B E A D G C F; each count is 0 to 7,
    /// and a key may have both.
    void Set(int sharps, int flats);
    /// Sharps less flats, as an index; a key beyond the fifteen counts as C major.
    int GetIndex() const;
    int GetType() const;
    std::string_view GetName() const;
    int GetSharps() const { return m_sharps; }
    int GetFlats() const { return m_flats; }
    /// 1, the major mode, which every key is made in.
    int GetMode() const { return m_mode; }
    bool IsSharp(Letter letter) const;
    bool IsFlat(Letter letter) const;
    Accidental AccidentalOf(Letter letter) const;

    /// Beyond seven accidentals it turns into the key that sounds the same.
    void Transpose(int fifths);

private:
    int m_sharps = 0;
    int m_flats = 0;
    int m_mode = 1;
};

}  // namespace partora::analysis

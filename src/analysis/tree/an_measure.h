/// A measure of an analysis voice: its signatures, and which of the voice's notes start in it.
#pragma once

#include "analysis/tree/an_node.h"
#include "analysis/values/an_key_signature.h"
#include "analysis/values/fraction.h"

namespace partora {
class Battuta;
}

namespace partora::analysis {

struct AnNote;

class an_measure : public TypedNode<an_measure> {
public:
    static constexpr std::string_view kTypeName = "an_measure";
    /// Each signature that is set is also listed once under the root, as the "value" of a text container so tagged.
    static constexpr std::string_view kTimeSignature = "TimeSignature";
    static constexpr std::string_view kKeySignature = "KeySignature";

    using TypedNode::TypedNode;

    RawRatio GetTimeSignature() const { return m_timeSignature; }
    void SetTimeSignature(RawRatio signature);
    void SetTimeSignature(int numerator, int denominator) { SetTimeSignature(RawRatio{numerator, denominator}); }
    AnKeySignature GetKeySignature() const { return m_key; }
    void SetKeySignature(AnKeySignature key);
    /// The key of the score measure's first staff, then its time signature.
    void SetFromScoreMeasure(const Battuta& measure);
    /// Moves the key signature by that many fifths.
    void TransposeKey(int fifths);

    /// Less than the time signature says for a pick-up or an unfinished measure.
    Fraction GetLength() const { return m_length; }
    void SetLength(Fraction length) { m_length = length; }
    /// How long a note that started in an earlier measure is held into this one.
    Fraction GetOverhang() const { return m_overhang; }
    void SetOverhang(Fraction overhang) { m_overhang = overhang; }

    /// The voice's note that is the measure's i-th; null outside the measure, or for a measure of no voice.
    const AnNote* NoteAt(int i) const;
    /// Each note starts where the notes before it in the measure end.
    void SetOnsets();
    /// Appends the note to the voice, and makes the measure that much longer.
    void AppendNote(const AnNote& note);

    /// -1 until it is set.
    int GetBeginAt() const { return m_firstNote; }
    void SetBeginAt(int index);
    int GetNFigures() const { return m_noteCount; }
    void SetNFigures(int count);

    void ApplyAttribute(std::string_view key, std::string_view value) override;

private:
    void SetSignature(std::string_view kind, std::string_view text);

    AnKeySignature m_key;
    RawRatio m_timeSignature;
    Fraction m_length;
    Fraction m_overhang;
    int m_firstNote = -1;
    int m_noteCount = -1;
};

}  // namespace partora::analysis

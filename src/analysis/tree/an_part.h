/// One instrument of the analysed score: its name, clef and key, and its voices.
#pragma once

#include "analysis/tree/an_voice.h"
#include "core/kind.h"

#include <memory>

namespace partora {
class Chiave;
class Spartito;
}  // namespace partora

namespace partora::analysis {

/// The voices of a part of this name also have their figures searched, and go into the normal form.
constexpr std::string_view kFiguredBassName = "Figured Bass";

/// The note on the bottom line under that clef, in steps above middle C; 0 for a kind that is no clef.
int ClefOffset(Kind clef);
/// The row of the clef in the table of stored clef codes: 0, the treble clef, for one that the table lacks.
int ClefCodeOf(Kind clef);
/// A clef of that row of the table; the treble clef for any other index.
std::unique_ptr<Chiave> NewClef(int index);
/// The note on the bottom line under that clef, as "E4".
std::string_view ClefBottomLine(Kind clef);

class an_part : public TypedNode<an_part> {
public:
    static constexpr std::string_view kTypeName = "an_part";

    using TypedNode::TypedNode;

    /// Key, name and clef from the score part's first measure, a voice from each of its first two layers with every
    /// note's accidental in force filled in, and all of it moved into the key of the score the part belongs to.
    void BuildFromSpartito(const Spartito& source);

    std::string GetName() const override { return GetAttribute(kInstrumentKey).value_or(""); }
    /// A part without a name is called after its number.
    void SetInstrument(std::string_view name);

    Kind GetClef() const { return m_clef; }
    void SetClef(Kind clef);
    /// The clef of that row of the table of stored codes; the treble clef for an index outside it.
    void SetClef(int index);

    /// As written, also after the notes have been transposed into the key of the score.
    AnKeySignature GetKeySignature() const { return m_key; }
    void SetKeySignature(AnKeySignature key) { m_key = key; }
    /// The key of the first staff of the part's first measure; a part without measures keeps its key.
    void SetKeyFromSpartito(const Spartito& source);
    /// The part and every measure of its voices take the key.
    void SetPartKey(AnKeySignature key);
    /// From the written key to that of the score; nothing for a part that belongs to none.
    FifthsInterval KeyDifference() const;

    std::vector<an_voice*> GetVoices() const { return ChildrenOf<an_voice>(); }
    an_voice* GetVoice(int index) const { return GetChild<an_voice>(index); }

    /// The accidental that a note without a sign has at that time of that measure: that of the last earlier note of
    /// the measure with its letter, in any octave, or else that of the first voice's key there. The second voice
    /// decides over the first. Each earlier note of the letter in that measure that has no sign yet is given its
    /// own on the way.
    Accidental EffectiveAccidental(const AnNote& note, Fraction position, int measure);
    /// The same for the note at its own place, with another key for the measure, as a copy written elsewhere has.
    Accidental EffectiveAccidental(const AnNote& note, AnKeySignature key) const;
    /// Gives that accidental to every note that has none.
    void CompleteAccidentals();
    void TransposeAll(FifthsInterval by);
    /// Spells each voice anew, for the simplest intervals.
    void RespellAll();

    void ApplyAttribute(std::string_view key, std::string_view value) override;

private:
    Accidental AccidentalInForce(const AnNote& note, Fraction position, int measure, AnKeySignature key) const;

    static constexpr std::string_view kInstrumentKey = "Instrument";
    static constexpr std::string_view kClefKey = "Key";

    Kind m_clef = Kind::CViolino;
    AnKeySignature m_key;
};

}  // namespace partora::analysis

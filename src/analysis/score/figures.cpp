/*
 * Translates pitches, durations, keys and texts of the analysis into figures of the score, and
 * reads some of them back. Notes and rests get their class and dots from ValueOf; AddNotes and
 * AddChord share Append and differ only in the maker that they pass. The tuplet and rest functions
 * at the end only calculate which written values stand for a duration, and touch no measure.
 */
#include "analysis/score/figures.h"

#include "analysis/tree/an_part.h"
#include "symbols/alterazione.h"
#include "symbols/figure_text.h"

#include <algorithm>

namespace partora::analysis {

namespace {

struct AccidentalSign {
    Accidental accidental;
    Kind kind;
};

// Searched in both directions: SetAccidental looks up the sign, NoteAccidental the accidental.
// Unset has no entry, so it attaches nothing.
constexpr AccidentalSign kAccidentalSigns[] = {
    {Accidental::DoubleFlat, Kind::DoppioBemolle}, {Accidental::Flat, Kind::Bemolle},
    {Accidental::Natural, Kind::Bequadro},         {Accidental::Sharp, Kind::Diesis},
    {Accidental::DoubleSharp, Kind::DoppioDiesis},
};

struct Value {
    Kind note;
    Kind rest;
    int dots = 0;
};

/// A quarter for what no figure can show.
Value ValueOf(Fraction duration)
{
    // The arithmetic on kinds needs the note kinds from NBreve to NFusa, and as many rest kinds
    // from PDueBattute, to follow one another without gaps, each half as long as the one before.
    constexpr int kValues = ToInt(Kind::NFusa) - ToInt(Kind::NBreve) + 1;
    for (int halvings = 0; halvings < kValues; ++halvings) {
        // Starts from two whole notes and halves. For 3/8 the third halving gives 1/4, whose
        // dotted form matches, so the result is a quarter with one dot; 5/8 matches nothing and
        // falls through.
        const Fraction plain(2, 1 << halvings);
        if (duration == plain || duration == plain * Fraction(3, 2)) {
            return {static_cast<Kind>(ToInt(Kind::NBreve) + halvings),
                    static_cast<Kind>(ToInt(Kind::PDueBattute) + halvings), duration == plain ? 0 : 1};
        }
    }
    return {Kind::NSemiminima, Kind::PSemiminima};
}

std::unique_ptr<Nota> NewNote(Kind value, Pitch pitch, Kind clef)
{
    auto note = std::make_unique<Nota>(value, pitch.Step() - ClefOffset(clef));
    SetAccidental(*note, pitch.accidental);
    return note;
}

std::unique_ptr<Nota> NewChord(Kind value, std::span<const Pitch> pitches, Kind clef)
{
    auto chord = std::make_unique<Accordo>(value);
    for (const Pitch pitch : pitches) {
        // A note that the chord cannot take is dropped. The chord is asked first, because AddNota
        // takes the note over.
        if (std::unique_ptr<Nota> note = NewNote(value, pitch, clef); chord->CanTake(*note))
            chord->AddNota(std::move(note));
    }
    return chord;
}

std::unique_ptr<Nota> NewNoteOrChord(Kind value, std::span<const Pitch> pitches, Kind clef)
{
    // Needs at least one pitch. C and C sharp in one octave share a step, so they give a plain
    // note with the first pitch instead of a chord.
    if (std::ranges::count(pitches, pitches[0].Step(), &Pitch::Step) == std::ssize(pitches))
        return NewNote(value, pitches[0], clef);
    return NewChord(value, pitches, clef);
}

using NoteMaker = std::unique_ptr<Nota> (*)(Kind value, std::span<const Pitch> pitches, Kind clef);

Nota& Append(NoteMaker make, Battuta& measure, int layer, std::span<const Pitch> pitches, Fraction value)
{
    const Value written = ValueOf(value);
    const Kind clef = measure.GetIntestazione(0).GetChiave().GetKind();
    // Both makers produce a Nota, on which the unchecked cast relies.
    auto& note = static_cast<Nota&>(measure.GetLayer(layer).AddFigura(make(written.note, pitches, clef)));
    note.SetDots(written.dots);
    note.SetStem(Side::Automatic);
    return note;
}

}  // namespace

std::unique_ptr<Nota> NewNote(Fraction value)
{
    const Value written = ValueOf(value);
    auto note = std::make_unique<Nota>(written.note);
    note->SetDots(written.dots);
    return note;
}

std::unique_ptr<Pausa> NewRest(Fraction value)
{
    const Value written = ValueOf(value);
    auto rest = std::make_unique<Pausa>(written.rest);
    rest->SetDots(written.dots);
    return rest;
}

void SetAccidental(Nota& note, Accidental accidental)
{
    const auto sign = std::ranges::find(kAccidentalSigns, accidental, &AccidentalSign::accidental);
    if (sign != std::end(kAccidentalSigns))
        note.Attach(std::make_unique<Alterazione>(sign->kind));
}

AnKeySignature KeyOf(const Battuta& measure)
{
    // The score counts the minor keys after the fifteen major ones; the analysis knows a key by its accidentals.
    AnKeySignature key;
    // A negative type counts as 0, since its remainder would otherwise be negative. With fifteen
    // keys, type 17 becomes 2.
    key.SetType(std::max(measure.GetIntestazione(0).GetTipoArmatura(), 0) % AnKeySignature::kCount);
    return key;
}

Accidental NoteAccidental(const Figura& note)
{
    const std::vector<Indicazione*> signs = note.GetSigns(SignSlot::Accidental);
    if (signs.empty())
        return Accidental::Unset;
    // Of several accidentals on the note, the last one counts.
    const auto sign = std::ranges::find(kAccidentalSigns, signs.back()->GetKind(), &AccidentalSign::kind);
    return sign == std::end(kAccidentalSigns) ? Accidental::Natural : sign->accidental;
}

std::string AnnotationOf(const Figura& figure)
{
    // The cast is unchecked, so this slot must hold only FigureText signs, such as those that
    // Annotate attaches.
    const auto* annotation = static_cast<const FigureText*>(figure.GetSign(SignSlot::Annotation));
    return annotation ? annotation->GetText() : "";
}

void Annotate(Figura& figure, const std::string& text)
{
    if (!text.empty())
        figure.Attach(std::make_unique<FigureText>(Kind::Annotazione, text));
}

Nota& AddNotes(Battuta& measure, int layer, std::span<const Pitch> pitches, Fraction value)
{
    return Append(NewNoteOrChord, measure, layer, pitches, value);
}

Nota& AddChord(Battuta& measure, int layer, std::span<const Pitch> pitches, Fraction value)
{
    return Append(NewChord, measure, layer, pitches, value);
}

Figura& AddRest(Battuta& measure, int layer, Fraction value)
{
    return measure.GetLayer(layer).AddFigura(NewRest(value));
}

Fraction TupletRatio(int number, RawRatio timeSignature)
{
    struct Ratios {
        int number;
        RawRatio inThrees;
        RawRatio otherwise;
    };
    constexpr Ratios kRatios[] = {
        {2, {3, 2}, {1, 1}},   {3, {2, 3}, {2, 3}},     {4, {3, 4}, {1, 1}},      {5, {6, 5}, {4, 5}},
        {6, {2, 3}, {2, 3}},   {7, {6, 7}, {8, 7}},     {8, {9, 8}, {1, 1}},      {9, {8, 9}, {8, 9}},
        {10, {9, 10}, {4, 5}}, {11, {12, 11}, {8, 11}}, {13, {12, 13}, {12, 13}},
    };
    // A number without an entry gives 1, which SplitReadableTuplet takes to mean that this bracket
    // cannot be used.
    const auto found = std::ranges::find(kRatios, number, &Ratios::number);
    if (found == std::end(kRatios))
        return 1;
    // True when the numerator is divisible by 3, as in 3/4 or 6/8. A bracket of 5 then has the
    // ratio 6/5, but 4/5 in 4/4.
    const bool inThrees = CommonDivisor(timeSignature.numerator, 3) == 3;
    return (inThrees ? found->inThrees : found->otherwise).Length();
}

TupletSplit SplitReadableTuplet(Fraction duration, RawRatio timeSignature)
{
    const TupletSplit split = SplitTuplet(duration);
    if (split.ratio == 1)
        return split;
    const Fraction ratio = TupletRatio(split.ratio.Denominator(), timeSignature);
    const Fraction written = duration / ratio;
    const int denominator = written.Denominator();
    // The bit test holds only for powers of two. With a bracket of 5 in 6/8, 3/20 divided by 6/5
    // is 1/8 and is accepted; 1/20 gives 1/24, so the first split is kept.
    return ratio != 1 && (denominator & (denominator - 1)) == 0 ? TupletSplit{written, ratio} : split;
}

std::vector<Fraction> RestValues(Fraction duration, RawRatio timeSignature)
{
    // A full measure of a whole note or more takes a single whole rest, whatever its length: 3/2
    // in 6/4 gives {1}, which is not the sum.
    if (duration >= 1 && duration == timeSignature.Length())
        return {1};
    // Only a measure that lasts exactly one whole note may use a rest of 1 here; in 5/4, for
    // example, pieces are capped at a half.
    const Fraction longest = timeSignature.Length() == 1 ? 1 : Fraction(1, 2);
    const Fraction shortest(1, 128);
    std::vector<Fraction> values;
    // Each pass subtracts the value just pushed. A remainder below 1/128 is dropped, and a
    // duration of zero gives no rests.
    for (; duration >= shortest; duration = duration - values.back())
        values.push_back(std::min(SplitPowerOfTwo(duration).head, longest));
    return values;
}

}  // namespace partora::analysis

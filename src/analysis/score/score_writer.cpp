/*
 * Writes analysed voices into a part of the score as notes, rests, ties and tuplet brackets.
 * Headers come first for all voices, because they create the measures that the pieces are then
 * looked up in. Each voice is next cut into pieces by Notate, and every piece becomes one figure
 * in the layer of that voice. The key signatures must be in the target beforehand, since they
 * decide which accidentals are written out. RefreshPart comes last, when all layers are filled.
 */
#include "analysis/score/score_writer.h"

#include "analysis/score/figures.h"
#include "analysis/score/notation.h"
#include "core/score/partitura.h"
#include "core/score/score_operations.h"
#include "symbols/legat_quadra.h"
#include "symbols/legatura.h"

namespace partora::analysis {

namespace {

void WriteHeaders(const an_voice& voice, Kind clef, Spartito& target)
{
    ListaBattute& measures = target.GetMeasures();
    for (const an_measure* source : voice.GetMeasures()) {
        // The analysis counts measures from 0 and the score from 1, so number 4 is position 5. A
        // position past the end gets a new measure.
        const MeasurePosition position = source->GetNumber() + 1;
        Battuta& measure = position <= measures.GetCount() ? *measures.At(position) : measures.AddBattuta(position);
        measure.GetIntestazione(0).GetChiave().SetClef(clef);
        const Meter meter{source->GetTimeSignature().numerator, source->GetTimeSignature().denominator};
        for (int staff = 0; staff < measure.GetNumPentagrammi(); ++staff) {
            if (!measure.GetIntestazione(staff).GetMeter().HasValuesOf(meter))
                measure.GetIntestazione(staff).SetMeter(meter);
        }
    }
}

/// Where the note is written in that measure: from its onset in its own measure, from the start of a later one that
/// it is tied into; nothing elsewhere.
std::optional<Fraction> WrittenAt(const an_voice& voice, const AnNote& note, int measure)
{
    if (note.measure == measure)
        return note.onset;
    // In 4/4, a half note at onset 3/4 of measure 0 ends at 5/4, past the start of measure 1 at 1,
    // so it is written there too. One that ends exactly at 1 is not.
    const Fraction end = voice.MeasureStart(note.measure) + note.onset + note.duration;
    if (note.measure >= 0 && note.measure < measure && end > voice.MeasureStart(measure))
        return Fraction();
    return std::nullopt;
}

/// What a musician would play without a sign: what the last note written on that very staff step had, or the key.
Accidental AccidentalOnStep(const an_part& part, const AnNote& note, AnKeySignature key)
{
    const AnNote* last = nullptr;
    Fraction lastAt;
    for (const an_voice* voice : part.GetVoices()) {
        for (const AnNote& earlier : voice->GetNotes()) {
            const std::optional<Fraction> at = WrittenAt(*voice, earlier, note.measure);
            // Notes that start together with this one do not count, only earlier ones. All voices
            // of the part are searched, and at equal times the one found later wins.
            if (earlier.pitch.Sounds() && earlier.pitch.Step() == note.pitch.Step() && at && *at < note.onset &&
                (!last || *at >= lastAt)) {
                last = &earlier;
                lastAt = *at;
            }
        }
    }
    return last ? last->pitch.accidental : key.AccidentalOf(note.pitch.letter);
}

/// A note goes without a sign only where both a musician and the analysis would read it right. A tied piece in a
/// later measure is judged at the start of that measure, one in the note's own measure as the note is.
std::vector<Pitch> WrittenPitches(const an_part& part, const Piece& piece, AnKeySignature key)
{
    std::vector<Pitch> pitches;
    for (const AnNote* source : piece.notes) {
        // A copy, because the measure and onset are changed below for a piece tied into a later
        // measure, and the analysis must keep its own.
        AnNote note = *source;
        if (piece.measure != note.measure) {
            note.measure = piece.measure;
            note.onset = 0;
        }
        Pitch& pitch = pitches.emplace_back(note.pitch);
        // In G major, an F sharp with no earlier F on its step agrees with the key and can lose
        // its sign, while an F natural differs from it and keeps its sign.
        if (pitch.accidental == part.EffectiveAccidental(note, key) &&
            pitch.accidental == AccidentalOnStep(part, note, key))
            pitch.accidental = Accidental::Unset;
    }
    return pitches;
}

/// Both have the same notes.
void AddTies(Figura& first, Figura& second, Spartito& target)
{
    const int members = first.GetMembers().GetCount();
    if (members == 0)
        AddTie(first, second, target);
    // Members are paired by index. Of three, 2 * i is 0, 2 and 4, so the first two ties go below
    // and the last goes above.
    for (int i = 0; i < members; ++i)
        AddTie(*first.GetMembers().GetAt(i), *second.GetMembers().GetAt(i), target, 2 * i >= members);
}

/// A plain stem: up on the middle line or below, and always for a chord.
void SetStemSide(Nota& note)
{
    if (note.GetMembers().GetCount() > 0 || note.GetStaffStep() <= kMiddleLineStep)
        note.SetStemUp();
    else
        note.SetStemDown();
}

void WriteVoice(const an_part& part, const an_voice& voice, int layer, Spartito& target)
{
    Figura* previous = nullptr;
    Figura* tupletStart = nullptr;
    for (const Piece& piece : Notate(voice)) {
        Battuta& measure = *target.GetMeasures().At(piece.measure + 1);
        Figura& figure = piece.IsRest()
                             ? AddRest(measure, layer, piece.value)
                             : AddNotes(measure, layer, WrittenPitches(part, piece, KeyOf(measure)), piece.value);
        if (!piece.IsRest()) {
            // The stem is set before the next piece is reached, because a tie from this figure
            // takes its side from that stem.
            SetStemSide(static_cast<Nota&>(figure));
            Annotate(figure, piece.notes[0]->text);
        }
        // A continuing piece directly follows one with the same notes, so the previous figure
        // exists and has matching members. Rests can continue too, but are not tied.
        if (!piece.IsRest() && piece.continues)
            AddTies(*previous, figure, target);
        if (piece.startsTuplet)
            tupletStart = &figure;
        // The start was stored in an earlier round, as a bracket has at least two figures. The
        // number comes from the ratio: 2/3 gives 3.
        if (piece.endsTuplet)
            target.GetSpanners().Add(std::make_unique<LegatQuadra>(piece.ratio.Denominator(), false), *tupletStart,
                                     figure);
        previous = &figure;
    }
}

}  // namespace

IntEsteso* AddTie(Figura& first, Figura& second, Spartito& part, std::optional<bool> above)
{
    auto tie = std::make_unique<Legatura>(Kind::LegaturaValore);
    // Without a given side the tie lies opposite the stem: below when the stem is up, otherwise
    // above.
    tie->SetUpDown(above.value_or(!first.IsNota() || !static_cast<Nota&>(first).IsStemUp()));
    return part.GetSpanners().Add(std::move(tie), first, second);
}

Spartito& NewSpartitoLike(Kind clef, const std::string& name)
{
    const ListaSpartiti& parts = CurPartitura().parts;
    Spartito& part = AddPart(parts.GetCount(), 1, name);
    for (Battuta& measure : part.GetMeasures()) {
        measure.GetIntestazione(0).GetChiave().SetClef(clef);
        // The key signature is copied measure by measure from the first part, so changes of key
        // carry over. Where that part has no such measure, the new one keeps what it has.
        if (const Battuta* model = parts.GetFirst()->GetMeasures().At(measure.Position()))
            measure.GetIntestazione(0).SetTipoArmatura(model->GetIntestazione(0).GetTipoArmatura());
    }
    return part;
}

void SetKeyOfAllMeasures(Spartito& part, AnKeySignature key)
{
    // Reaches only the measures that exist now; those that WriteHeaders adds later are not
    // covered.
    for (Battuta& measure : part.GetMeasures())
        measure.GetIntestazione(0).SetTipoArmatura(key.GetType());
}

void RefreshPart(Spartito& part)
{
    part.ClearNPValues();
    for (Battuta& measure : part.GetMeasures()) {
        // Whether the second layer is used is known only after every voice has been written, so
        // this cannot run earlier.
        if (measure.SecondLayerUsed())
            measure.ApplyRuskaStems();
        measure.MusicChanged();
    }
}

void WriteToSpartito(const an_part& part, Spartito& target)
{
    for (const an_voice* voice : part.GetVoices())
        WriteHeaders(*voice, part.GetClef(), target);
    for (int layer = 0; const an_voice* voice : part.GetVoices())
        WriteVoice(part, *voice, layer++, target);
    RefreshPart(target);
}

void WriteBack(const an_score& analysis, Partitura& score)
{
    for (int index = 0; const an_part* part : analysis.GetParts()) {
        // Parts are paired by position. With two parts in the score, a third analysed one finds
        // none at index 2 and gets a new part, whose treble clef WriteHeaders then replaces with
        // the analysed one.
        Spartito* target = CurPartitura().parts.GetAt(index++);
        WriteToSpartito(*part, target ? *target : NewSpartitoLike(Kind::CViolino));
        score.Refresh();
    }
}

}  // namespace partora::analysis

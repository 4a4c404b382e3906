#include "analysis/tree/an_part.h"

#include "analysis/harmony/spelling.h"
#include "analysis/score/figures.h"
#include "analysis/tree/an_score.h"
#include "base/text.h"
#include "core/score/spartito.h"
#include "symbols/chiave.h"

#include <algorithm>
#include <span>

namespace partora::analysis {

namespace {

struct ClefCode {
    Kind kind;
    std::string_view code;
    std::string_view bottomLine;
};

/// A code that is stored stands for the first clef that has it; a clef that is not listed counts as the first. The
/// bottom line is where the clef sounds: an octave sign below or above moves it by an octave, so that the treble
/// clef with 8 below reads E3 there, and the clefs that have no code of their own still read their notes right.
constexpr ClefCode kClefCodes[] = {
    {Kind::CViolino, "G2", "E4"},      {Kind::CBasso, "F4", "G2"},          {Kind::CSoprano, "C1", "C4"},
    {Kind::CMezzoSoprano, "C2", "A3"}, {Kind::CContralto, "C3", "F3"},      {Kind::CTenore, "C4", "D3"},
    {Kind::CBaritono, "F3", "B2"},     {Kind::CViolino8, "G2Octava", "E3"}, {Kind::CBasso8, "F4Octava", "G1"},
    {Kind::CTenore8, "C4", "D2"},      {Kind::CViolino8Sopra, "G2", "E5"},  {Kind::CBasso8Sopra, "F4", "G3"},
    {Kind::CBassoOld, "F4", "G2"},
};

/// The rows that a stored code can name, in the order of their indexes.
constexpr int kCodedClefs = 9;

const ClefCode& RowOf(Kind clef)
{
    const auto found = std::ranges::find(kClefCodes, clef, &ClefCode::kind);
    return found == std::end(kClefCodes) ? kClefCodes[0] : *found;
}

}  // namespace

int ClefOffset(Kind clef)
{
    // What is no clef at all puts middle C on the bottom line.
    return IsClef(clef) ? ParseNote(ClefBottomLine(clef)).pitch.Step() : 0;
}

int ClefCodeOf(Kind clef)
{
    const std::span<const ClefCode> coded(kClefCodes, kCodedClefs);
    const auto found = std::ranges::find(coded, clef, &ClefCode::kind);
    return found == coded.end() ? 0 : static_cast<int>(found - coded.begin());
}

std::unique_ptr<Chiave> NewClef(int index)
{
    return std::make_unique<Chiave>(index > 0 && index < kCodedClefs ? kClefCodes[index].kind : Kind::CViolino);
}

std::string_view ClefBottomLine(Kind clef)
{
    return RowOf(clef).bottomLine;
}

void an_part::SetInstrument(std::string_view name)
{
    SetAttribute(kInstrumentKey, name.empty() ? Format("Instrument %i", GetNumber()) : name);
}

void an_part::SetClef(Kind clef)
{
    // The part keeps its own clef for writing back, while the store knows it only by its row of the table.
    m_clef = RowOf(clef).kind;
    SetAttribute(kClefKey, kClefCodes[ClefCodeOf(clef)].code);
}

void an_part::SetClef(int index)
{
    SetClef(kClefCodes[index >= 0 && index < kCodedClefs ? index : 0].kind);
}

void an_part::SetKeyFromSpartito(const Spartito& source)
{
    if (const Battuta* first = source.GetMeasures().At(1))
        m_key = KeyOf(*first);
}

void an_part::SetPartKey(AnKeySignature key)
{
    m_key = key;
    for (an_voice* voice : GetVoices())
        voice->SetKeySignature(key);
}

void an_part::TransposeAll(FifthsInterval by)
{
    for (an_voice* voice : GetVoices())
        voice->TransposeVoice(by);
}

void an_part::RespellAll()
{
    for (an_voice* voice : GetVoices())
        RespellVoice(*voice);
}

FifthsInterval an_part::KeyDifference() const
{
    const auto* score = dynamic_cast<const an_score*>(GetParent());
    return {score ? score->GetKeySignature().GetIndex() - m_key.GetIndex() : 0};
}

Accidental an_part::EffectiveAccidental(const AnNote& note, Fraction position, int measure)
{
    const Letter letter = note.pitch.letter;
    for (an_voice* voice : GetVoices()) {
        const an_measure* bar = voice->GetMeasure(measure);
        if (!bar)
            continue;
        const std::span<const AnNote> notes = voice->GetNotes(*bar);
        const int first = static_cast<int>(notes.data() - voice->GetNotes().data());
        for (int index = first; index < first + std::ssize(notes); ++index) {
            const AnNote& earlier = voice->GetNotes()[index];
            if (earlier.onset >= position)
                break;
            if (earlier.pitch.letter != letter || !earlier.pitch.Sounds() ||
                earlier.pitch.accidental != Accidental::Unset)
                continue;
            Pitch pitch = earlier.pitch;
            pitch.accidental = EffectiveAccidental(earlier, earlier.onset, measure);
            voice->SetPitch(index, pitch);
        }
    }
    const an_measure* bar = GetVoice(0) ? GetVoice(0)->GetMeasure(measure) : nullptr;
    return AccidentalInForce(note, position, measure, bar ? bar->GetKeySignature() : AnKeySignature());
}

Accidental an_part::EffectiveAccidental(const AnNote& note, AnKeySignature key) const
{
    return AccidentalInForce(note, note.onset, note.measure, key);
}

Accidental an_part::AccidentalInForce(const AnNote& note, Fraction position, int measure, AnKeySignature key) const
{
    const AnNote* deciding = nullptr;
    for (const an_voice* voice : GetVoices()) {
        const an_measure* bar = voice->GetMeasure(measure);
        for (const AnNote& earlier : bar ? voice->GetNotes(*bar) : std::span<const AnNote>()) {
            if (earlier.onset < position && earlier.pitch.letter == note.pitch.letter)
                deciding = &earlier;
        }
    }
    if (!deciding) {
        // A key may carry both signs on one letter; the flat then holds.
        const Letter letter = note.pitch.letter;
        return key.IsFlat(letter) ? Accidental::Flat : key.IsSharp(letter) ? Accidental::Sharp : Accidental::Natural;
    }
    const Accidental accidental = deciding->pitch.accidental;
    return accidental != Accidental::Unset ? accidental : AccidentalInForce(*deciding, deciding->onset, measure, key);
}

void an_part::CompleteAccidentals()
{
    for (an_voice* voice : GetVoices()) {
        for (int index = 0; index < voice->GetLength(); ++index) {
            const AnNote& note = voice->GetNotes()[index];
            // A rest takes none: queries and stored voices hold their rests without one, and searches compare them.
            if (!note.pitch.Sounds() || note.pitch.accidental != Accidental::Unset)
                continue;
            Pitch pitch = note.pitch;
            pitch.accidental = EffectiveAccidental(note, note.onset, note.measure);
            voice->SetPitch(index, pitch);
        }
    }
}

void an_part::ApplyAttribute(std::string_view key, std::string_view value)
{
    const auto clef = std::ranges::find(kClefCodes, value, &ClefCode::code);
    if (key == kInstrumentKey)
        SetInstrument(value);
    else if (key == kClefKey && clef != std::end(kClefCodes))
        SetClef(clef->kind);
}

}  // namespace partora::analysis

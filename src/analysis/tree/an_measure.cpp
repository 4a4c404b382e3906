/*
 * Keeps a measure's signatures and its window onto the parent voice's notes, each held as a typed
 * field and as a text attribute. The setters write both forms, and ApplyAttribute sends stored
 * text back through the same setters, so the two agree. The notes belong to the voice; the measure
 * has a first index and a count, through which NoteAt reaches them.
 */
#include "analysis/tree/an_measure.h"

#include "analysis/score/figures.h"
#include "analysis/tree/an_textcontainer.h"
#include "analysis/tree/an_voice.h"
#include "base/text.h"

#include <algorithm>

namespace partora::analysis {

namespace {

constexpr std::string_view kBeginAt = "BeginAt";
constexpr std::string_view kNFigures = "NFigures";

RawRatio ParseTimeSignature(std::string_view text)
{
    // A missing numerator or denominator counts as 1, so "/8" gives 1/8 and "3" gives 3/1.
    const std::vector<std::string_view> terms = Split(text, '/');
    return {terms[0].empty() ? 1 : LeadingInt(terms[0]), terms.size() > 1 ? LeadingInt(terms[1]) : 1};
}

}  // namespace

void an_measure::SetTimeSignature(RawRatio signature)
{
    // A stored "2/0" would give beats of no length, and the harmony grid would step through the measure forever.
    m_timeSignature = {signature.numerator, std::max(signature.denominator, 1)};
    SetSignature(kTimeSignature, Format("%i/%i", m_timeSignature.numerator, m_timeSignature.denominator));
}

void an_measure::SetKeySignature(AnKeySignature key)
{
    m_key = key;
    SetSignature(kKeySignature, key.GetName());
}

void an_measure::SetFromScoreMeasure(const Battuta& measure)
{
    SetKeySignature(KeyOf(measure));
    SetTimeSignature({measure.GetMeter().numerator, measure.GetMeter().denominator});
}

void an_measure::TransposeKey(int fifths)
{
    // Works on a copy, so that the attribute and the root's list follow the field.
    AnKeySignature key = m_key;
    key.Transpose(fifths);
    SetKeySignature(key);
}

const AnNote* an_measure::NoteAt(int i) const
{
    const auto* voice = dynamic_cast<const an_voice*>(GetParent());
    // Until SetNFigures has run the count is -1, which turns away every index here.
    if (!voice || i < 0 || i >= m_noteCount || m_firstNote + i >= voice->GetLength() || m_firstNote + i < 0)
        return nullptr;
    return &voice->GetNotes()[m_firstNote + i];
}

void an_measure::SetOnsets()
{
    // Without a voice NoteAt gives null at once, so the loop body never meets a null voice.
    auto* voice = dynamic_cast<an_voice*>(GetParent());
    Fraction onset;
    for (int i = 0; const AnNote* note = NoteAt(i); ++i) {
        voice->SetOnset(m_firstNote + i, onset);
        onset += note->duration;
    }
}

void an_measure::AppendNote(const AnNote& note)
{
    if (auto* voice = dynamic_cast<an_voice*>(GetParent())) {
        voice->AppendNote(note);
        m_length += note.duration;
    }
}

void an_measure::SetSignature(std::string_view kind, std::string_view text)
{
    SetAttribute(kind, text);
    // The root is looked up at this moment: a measure not yet in a tree is its own root and lists
    // the signature under itself.
    an_node& root = GetRoot();
    if (!root.FindChild(kind, "value", text))
        root.Add<an_textcontainer>(kind).SetAttribute("value", text);
}

void an_measure::SetBeginAt(int index)
{
    m_firstNote = index;
    SetAttribute(kBeginAt, std::to_string(index));
}

void an_measure::SetNFigures(int count)
{
    m_noteCount = count;
    SetAttribute(kNFigures, std::to_string(count));
}

void an_measure::ApplyAttribute(std::string_view key, std::string_view value)
{
    if (key == kTimeSignature)
        SetTimeSignature(ParseTimeSignature(value));
    else if (key == kKeySignature)
        SetKeySignature(AnKeySignature(value));
    else if (key == kBeginAt)
        SetBeginAt(LeadingInt(value));
    else if (key == kNFigures)
        SetNFigures(LeadingInt(value));
}

}  // namespace partora::analysis

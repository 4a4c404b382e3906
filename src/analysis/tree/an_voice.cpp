/*
 * Keeps the notes of a voice in m_notes, with m_sources and m_figures as parallel vectors, and
 * writes note edits through to the first representation. Notes arrive as text in SetContent or as
 * a representation in TakeRepresentation, and both pass them to AppendNote, which grows the three
 * vectors together. Later edits reach the representation through MirrorNote or MirrorNotesFrom.
 * Prepare discards the representations and builds them anew from m_notes, so the notes must be in
 * place before it runs. Measures and figure containers are child nodes, and the child callbacks
 * keep the pointers to them in step.
 */
#include "analysis/tree/an_voice.h"

#include "analysis/rules/rule_nodes.h"
#include "analysis/tree/an_part.h"
#include "base/text.h"

#include <algorithm>
#include <utility>

namespace partora::analysis {

namespace {

// Holds the notes at even indexes against the first and those at odd indexes against the second.
// For seven notes wholePairs is 3, so notes 2 to 5 are compared. The span must not be empty, as
// the unsigned size would wrap.
bool RocksBetweenTwoLetters(std::span<const AnNote> notes)
{
    const std::size_t wholePairs = (notes.size() - 1) / 2;
    for (std::size_t i = 2; i < 2 * wholePairs; ++i) {
        // A rest or a note without a letter on either side matches anything.
        const Pitch& pitch = notes[i].pitch;
        const Pitch& pattern = notes[i % 2].pitch;
        if (pitch.Sounds() && pattern.Sounds() && pitch.letter != pattern.letter)
            return false;
    }
    return true;
}

}  // namespace

std::string an_voice::GetName() const
{
    return GetParent() ? Format("%s, Voice %i", GetParent()->GetName(), GetNumber()) : Format("Voice %i", GetNumber());
}

an_part* an_voice::GetPart() const
{
    return dynamic_cast<an_part*>(GetParent());
}

std::string an_voice::WriteContent(int first, int count) const
{
    std::string text;
    // The count runs from `first` even when that is negative: first -2 and count 3 write only note
    // 0.
    for (int i = std::max(first, 0); i < GetLength() && (count < 0 || i - first < count); ++i)
        text += NoteText(m_notes[i]) + ";";
    return text;
}

void an_voice::SetContent(std::string_view text, std::string_view separators)
{
    if (separators.empty())
        separators = ";";
    // A voice read from a text holds a sequence, an empty one too.
    OwnNotes();
    // For a text of nothing but separators the search gives npos, and npos + 1 wraps to 0, so no
    // note is read. "a;;b;" becomes "a;;b" and gives three pieces, the middle one empty.
    text = text.substr(0, text.find_last_not_of(separators) + 1);
    for (std::size_t start = 0; !text.empty() && start <= text.size();) {
        const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
        AppendNote(ParseNote(text.substr(start, end - start)));
        start = end + 1;
    }
    // The lengths come first, because Rebar moves on to the next measure once the length set here
    // is filled.
    CheckMeasureFill();
    Rebar();
}

std::span<const AnNote> an_voice::GetNotes(const an_measure& measure) const
{
    // A measure may reach past the notes, so both ends are clamped: in a voice of 5 notes, a
    // measure that begins at 4 with 3 figures yields one note.
    const int first = std::clamp(measure.GetBeginAt(), 0, GetLength());
    return GetNotes().subspan(first, std::clamp(measure.GetNFigures(), 0, GetLength() - first));
}

std::optional<AnNote> an_voice::NoteAt(int index) const
{
    if (index < 0 || index >= GetLength())
        return std::nullopt;
    AnNote note = m_notes[index];
    if (const an_figurecontainer* figure = m_figures[index]; figure && figure->GetAttribute("Figure"))
        note.SetText(figure->GetAttribute("Tag").value_or(""));
    note.duration = std::max(note.duration, Fraction());
    return note;
}

// The cached start times stay valid, since the new note starts where the voice ended before.
void an_voice::AppendNote(AnNote note, int measure, Handle<Figura> source)
{
    // With three measures -1 becomes 2; with none it stays -1, and the note belongs to no measure.
    note.measure = measure == -1 ? CountMeasures() - 1 : measure;
    auto& figure = Add<an_figurecontainer>(GetLength());
    figure.SetNote(note);
    m_figures.push_back(&figure);
    m_notes.push_back(std::move(note));
    m_sources.push_back(std::move(source));
    MirrorNotesFrom(GetLength() - 1);
}

void an_voice::SetOnset(int index, Fraction onset)
{
    m_notes[index].onset = onset;
    MirrorNote(index);
}

void an_voice::SetPitch(int index, Pitch pitch)
{
    m_notes[index].pitch = pitch;
    MirrorNote(index);
}

VoiceCriterion* an_voice::OwnNotes()
{
    EnsureRepresentation();
    return Representations().empty() ? nullptr : dynamic_cast<VoiceCriterion*>(Representations().front().get());
}

// Overwrites one element in place. If the representation does not reach that index yet, it is
// filled up to the end of the voice instead.
void an_voice::MirrorNote(int index)
{
    VoiceCriterion* own = OwnNotes();
    if (!own || index >= own->Count())
        return MirrorNotesFrom(index);
    std::vector<std::byte> element(own->GetElementSize());
    own->NoteToElement(m_notes[index], element.data(), index);
    own->SetAt(index, element);
}

void an_voice::MirrorNotesFrom(int first)
{
    VoiceCriterion* own = OwnNotes();
    if (!own)
        return;
    while (own->Count() > std::max(first, 0))
        own->RemoveAt(own->Count() - 1);
    // Starts at what the representation holds, not at `first`, so one that lags behind catches up:
    // with 3 elements, 6 notes and first 5, notes 3, 4 and 5 are appended.
    for (int index = own->Count(); index < GetLength(); ++index)
        own->AppendNote(m_notes[index]);
}

void an_voice::ProlongLastNote(Fraction duration)
{
    // Notes of zero duration at the end are passed over: for durations 1/4 and 0, adding 1/8 makes
    // the first 3/8. If no note has a duration, nothing changes.
    for (int index = GetLength() - 1; index >= 0; --index) {
        if (!m_notes[index].duration.IsZero())
            return SetDuration(index, m_notes[index].duration + duration);
    }
}

void an_voice::TransposeVoice(FifthsInterval by)
{
    if (by.fifths == 0)
        return;
    for (AnNote& note : m_notes)
        note.pitch = Transpose(note.pitch, by);
    // The notes were changed directly, so the whole representation is rewritten once, after the
    // loop.
    MirrorNotesFrom(0);
    for (an_measure* measure : m_measures)
        measure->TransposeKey(by.fifths);
}

Figura* an_voice::FigureOfNote(int index) const
{
    return index >= 0 && index < GetLength() ? m_sources[index].Get() : nullptr;
}

an_measure* an_voice::GetMeasure(int index) const
{
    return index >= 0 && index < std::ssize(m_measures) ? m_measures[index] : nullptr;
}

an_measure* an_voice::MeasureOfNote(int index) const
{
    const std::optional<AnNote> note = NoteAt(index);
    return note ? GetMeasure(note->measure) : nullptr;
}

void an_voice::SetKeySignature(AnKeySignature key)
{
    for (an_measure* measure : m_measures)
        measure->SetKeySignature(key);
}

an_measure& an_voice::AddMeasure(RawRatio timeSignature)
{
    // The number is the measure's index in m_measures, which it enters through OnChildAdded. Rebar
    // writes this number into the notes and GetMeasure looks it up, so the two must agree.
    an_measure& measure = Add<an_measure>(static_cast<int>(m_measures.size()));
    measure.SetTimeSignature(timeSignature);
    if (const an_part* part = GetPart())
        measure.SetKeySignature(part->GetKeySignature());
    measure.SetBeginAt(GetLength());
    return measure;
}

void an_voice::OnChildAdded(an_node& child)
{
    if (auto* measure = dynamic_cast<an_measure*>(&child))
        m_measures.push_back(measure);
}

void an_voice::OnChildRemoved(an_node& child)
{
    std::erase(m_measures, &child);
    // The slot is set to null, not erased, so that m_figures keeps one entry for each note.
    std::ranges::replace(m_figures, &child, nullptr);
}

void an_voice::RenewFigure(int index)
{
    if (an_figurecontainer* figure = m_figures[index])
        figure->SetNote(m_notes[index]);
}

void an_voice::Prepare()
{
    const bool figured = GetPart() && GetPart()->GetName() == kFiguredBassName;
    // Without this, preparing again would pile new representations onto those of the earlier
    // notes.
    Representations().clear();
    for (std::unique_ptr<SearchCriterion>& made : BuildRepresentations(m_notes, figured))
        AddRepresentation(std::move(made));
}

std::unique_ptr<SearchCriterion> an_voice::NewRepresentation() const
{
    return std::make_unique<VoiceCriterion>(this);
}

void an_voice::TakeRepresentation(const SearchCriterion& representation)
{
    if (representation.GetKind() != CriterionKind::Voice)
        return;
    m_notes.clear();
    m_sources.clear();
    // The figures are moved out first, because RemoveChild leads to OnChildRemoved, which writes
    // to m_figures while this loop runs.
    for (an_figurecontainer* figure : std::exchange(m_figures, {})) {
        if (figure)
            RemoveChild(*figure);
    }
    m_times = {0};
    // The representation may be the first, which the notes are written into as they come.
    std::vector<AnNote> notes(representation.Count());
    for (int i = 0; i < representation.Count(); ++i)
        representation.GetNote(i, notes[i]);
    // m_notes is empty here, so this empties the first representation before AppendNote fills it
    // again.
    MirrorNotesFrom(0);
    for (AnNote& note : notes) {
        const int measure = note.measure;
        AppendNote(std::move(note), measure);
    }
}

bool an_voice::IsValidSegment(int start, int length) const
{
    // A voice that never held a sequence has nothing to refute a stretch with. A note past the end refutes nothing,
    // and a longer stretch that runs past it has no inner notes to tell.
    if (!GetRepresentation())
        return true;
    if (length <= 1)
        return start < 0 || start >= GetLength() || m_notes[start].pitch.Sounds();
    if (start < 0 || start + length > GetLength())
        return false;

    const std::span<const AnNote> notes = GetNotes().subspan(start, length);
    // The first and last notes are left out. A stretch of two therefore has no inner note and
    // fails, while in one of three the middle note must differ from the first in both letter and
    // duration. In longer stretches two different notes may meet the two conditions.
    const auto anyInnerNote = [&](auto differs) {
        return std::ranges::any_of(notes.subspan(1, notes.size() - 2),
                                   [&](const AnNote& note) { return note.pitch.Sounds() && differs(note); });
    };
    return anyInnerNote([&](const AnNote& note) { return note.pitch.letter != notes[0].pitch.letter; }) &&
           anyInnerNote([&](const AnNote& note) { return note.duration != notes[0].duration; }) &&
           (length < 4 || !RocksBetweenTwoLetters(notes));
}

std::string an_voice::DescribePosition(int index) const
{
    // Notes appended before any measure was made stand in the first.
    return index >= 0 && index < GetLength() ? Format(" Measure %i", std::max(m_notes[index].measure, 0) + 1) : "";
}

std::unique_ptr<an_voice> NewQueryVoice(std::string_view text)
{
    // It has no measures, so SetContent leaves each note with measure -1. The content goes in
    // before PrepareTree, as the representations are built from the notes.
    auto voice = std::make_unique<an_voice>();
    voice->SetContent(text);
    voice->PrepareTree();
    return voice;
}

}  // namespace partora::analysis

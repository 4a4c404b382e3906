/// One voice of a part, or a query: a flat sequence of notes over a grid of measures. Tied notes are one note, and
/// tuplets are folded into the durations.
#pragma once

#include "analysis/search/search_criterion.h"
#include "analysis/tree/an_measure.h"
#include "base/handle.h"

namespace partora {
class Figura;
class Spartito;
}  // namespace partora

namespace partora::analysis {

class AnalysisWindow;
class an_figurecontainer;
class an_part;
struct Occurrence;

class an_voice : public TypedNode<an_voice> {
public:
    static constexpr std::string_view kTypeName = "an_voice";

    using TypedNode::TypedNode;

    std::string GetName() const override;
    an_part* GetPart() const;

    /// From that layer (from 1) of every measure of the score part, as written: accidentals are not yet filled in
    /// from the key and earlier notes. The voice holds a sequence of notes afterwards, an empty one too.
    void BuildFromSpartito(const Spartito& source, int layer);

    /// The notes in their text form, each followed by a semicolon.
    std::string GetContent() const override { return WriteContent(); }
    /// As its first representation writes them, also before the voice is prepared.
    std::string WriteContent(int first = 0, int count = -1) const override;
    /// Each piece of the text between two of the separators is a note, an empty one too, but separators after the
    /// last note give none; ";" separates when no separators are given.
    void SetContent(std::string_view text, std::string_view separators) override;
    using an_node::SetContent;

    std::span<const AnNote> GetNotes() const { return m_notes; }
    /// Those that start in the measure.
    std::span<const AnNote> GetNotes(const an_measure& measure) const;
    int GetLength() const { return static_cast<int>(m_notes.size()); }
    /// Nothing outside the voice. A note whose duration was never given is answered as lasting nothing. A note that
    /// was appended carries the text of its figure container, where a tag may have been given to it since.
    std::optional<AnNote> NoteAt(int index) const;
    /// The note after the one at that index.
    std::optional<AnNote> NextNote(int index) const { return NoteAt(index + 1); }
    /// Into that measure; -1 stands for the last, where the note stays until the next `Rebar`. The voice gets a child
    /// figure container that holds a copy of the note, numbered with its index.
    void AppendNote(AnNote note, int measure = -1, Handle<Figura> source = {});
    void AppendRest(Fraction duration, int measure = -1) { AppendNote({kRest, duration}, measure); }
    void SetPitch(int index, Pitch pitch);
    /// From the start of the note's measure.
    void SetOnset(int index, Fraction onset);
    /// Adds to the duration of the last note that has one, as a tie does.
    void ProlongLastNote(Fraction duration);
    void TransposeVoice(FifthsInterval by);
    /// Null for a note that was not read from a score, and for one that has since been deleted there.
    Figura* FigureOfNote(int index) const;

    const std::vector<an_measure*>& GetMeasures() const { return m_measures; }
    int CountMeasures() const { return static_cast<int>(m_measures.size()); }
    an_measure* GetMeasure(int index) const;
    /// The measure that the note at that index belongs to; null for a note outside the voice or any measure.
    an_measure* MeasureOfNote(int index) const;
    /// Every measure takes the key.
    void SetKeySignature(AnKeySignature key);
    an_measure& AddMeasure(RawRatio timeSignature);
    /// Takes over the time signatures and lengths of the other voice's measures, once those lengths have been fitted
    /// to what the other voice holds.
    void CopyMeasures(an_voice& other);
    /// Gives each measure the length of what it holds, at most that of its time signature.
    void CheckMeasureFill();
    /// Deals the notes out to the measures by their durations, and so gives each its measure and onset.
    void Rebar();

    /// The lengths of the measures before it.
    Fraction MeasureStart(int measure) const;
    /// The first measure that ends after that time; -1 past the last.
    int MeasureIndexAt(Fraction time) const;

    /// When the note starts, counted from the start of the voice; past the last note, when the voice ends.
    Fraction TimeAt(int index) const override;
    struct TimedNote {
        AnNote note;
        Fraction start;
    };
    /// The note that sounds at that time, and when it starts; nothing at or after the end of the voice.
    std::optional<TimedNote> NoteAtTime(Fraction time) const;
    /// Writes the note over what sounds at that time, or into a chord with what starts there, in the measure of that
    /// time. Later notes stay where they are in time.
    void InsertNoteAt(AnNote note, Fraction time);
    /// The note takes the place, and the measure, of the one at that index.
    void ReplaceNoteAt(int index, AnNote note);
    /// Into the sequence of notes, in that measure; later notes keep their times only if it lasts nothing.
    void InsertNoteAtIndex(AnNote note, int measure, int index);
    /// Out of the sequence of notes only: the measures are not told, as whoever removes notes bars the voice anew.
    void RemoveNoteAt(int index);

    /// Of its own notes, which come first; the others are empty until the voice is prepared.
    std::unique_ptr<SearchCriterion> NewRepresentation() const override;
    /// Whether the stretch can be a motive: one note must sound, and several must vary in pitch and in rhythm
    /// without only rocking between two letters.
    bool IsValidSegment(int start, int length) const override;
    std::string DescribePosition(int index) const override;
    /// Colours the figures of the occurrence's notes, or gives them the foreground colour again, and redraws the
    /// score.
    void HighlightOccurrence(const Occurrence& occurrence, bool on) const override;
    /// Attaches the text to the figure of the occurrence's first note, unless that has an annotation already.
    void AnnotateOccurrence(const Occurrence& occurrence, const std::string& text) const override;
    /// Brings the measure of the occurrence's first note into the window.
    void ShowOccurrence(const Occurrence& occurrence, AnalysisWindow& window) const override;

private:
    void Prepare() override;
    /// Notes that come as a representation become the voice's own.
    void TakeRepresentation(const SearchCriterion& representation) override;
    void OnChildAdded(an_node& child) override;
    void OnChildRemoved(an_node& child) override;

    /// The index of the note that sounds at that time; the length of the voice when none does.
    int IndexAtTime(Fraction time) const;
    void InsertAtStartOf(int index, AnNote note);
    /// A remainder left at the voice's end is written there when `fillAtEnd` is set (after a rest that ended the
    /// voice); otherwise it follows the note directly, as where a note is cut by one written inside it.
    void Overwrite(int index, AnNote note, bool fillAtEnd = true);
    void SetDuration(int index, Fraction duration);
    /// A rest that starts at that time of the voice, in the measure of that time.
    AnNote RestAt(Fraction duration, Fraction time) const;
    void ForgetTimesAfter(int index);
    /// The note at that index has been replaced.
    void RenewFigure(int index);
    /// The first representation, made when there is none: it holds the notes from the first one appended on, and
    /// each change to a note is written into it. Null when the first is of another kind.
    VoiceCriterion* OwnNotes();
    void MirrorNote(int index);
    /// The notes from that index to the end, written anew.
    void MirrorNotesFrom(int first);

    std::vector<AnNote> m_notes;
    std::vector<Handle<Figura>> m_sources;  ///< One for each note.
    /// One for each note; null for a note that was written in between, not appended.
    std::vector<an_figurecontainer*> m_figures;
    mutable std::vector<Fraction> m_times = {0};  ///< The start of each note, as far as anyone has asked.
    std::vector<an_measure*> m_measures;
};

/// A prepared voice without a part, made from the text form.
std::unique_ptr<an_voice> NewQueryVoice(std::string_view text);

}  // namespace partora::analysis

/// A representation of a voice under one search criterion: only its pitches, only its intervals, only its outline,
/// and so on. A query is found by looking for its representation within the voice's of the same kind.
#pragma once

#include "analysis/values/an_note.h"
#include "base/files.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace partora::analysis {

enum class CriterionKind {
    Voice,
    Notes,
    Interval,
    ApproxInterval,
    Outline,
    Rhythm,
    RhythmInterval,
    RhythmApproxInterval,
    RelativeRhythm,
    IntervalOrn,
    FiguredBass,
    Text,  ///< The characters of a text container; no voice has it.
};

/// In the order in which a voice has them, and results list them.
inline constexpr std::array kCriterionKinds = {
    CriterionKind::Voice,          CriterionKind::Notes,
    CriterionKind::Interval,       CriterionKind::ApproxInterval,
    CriterionKind::Outline,        CriterionKind::Rhythm,
    CriterionKind::RhythmInterval, CriterionKind::RhythmApproxInterval,
    CriterionKind::RelativeRhythm, CriterionKind::IntervalOrn,
    CriterionKind::FiguredBass,
};

/// The kinds that take part in a search.
using KindFilter = std::span<const CriterionKind>;
bool Passes(KindFilter filter, CriterionKind kind);

/// What the database calls it, and what the user reads.
std::string_view GetKey(CriterionKind kind);
std::string_view GetName(CriterionKind kind);
/// Four characters as one number, the first in the highest byte: 'voic' for the voice's own notes, 'exin' for its
/// exact intervals, and so on.
std::uint32_t GetKindCode(CriterionKind kind);

/// What a criterion keeps of a note, or of the step from one note to the next.
struct Element {
    Interval interval;
    Pitch pitch;
    int numerator = 0;  ///< A duration or a ratio of two, compared term by term; or a character of a text.
    int denominator = 1;
    int index = 0;  ///< Where the note stands, for the one criterion that compares whole notes.
    int measure = 0;
    std::string text;

    bool operator==(const Element&) const = default;
};

/// The elements looked for. They may lie in two places, so that the tail of a voice is a query without being copied.
struct Pattern {
    std::span<const Element> head;
    std::span<const Element> tail;

    int GetLength() const { return static_cast<int>(head.size() + tail.size()); }
    const Element& operator[](std::size_t i) const { return i < head.size() ? head[i] : tail[i - head.size()]; }
};

/// The first `n` elements of a pattern match at `start` for every `n` from `shortest` to `longest`. The inexact
/// criteria leave what is identical to the exact one, so there a match may need more than one element.
struct Match {
    int start;
    int shortest;
    int longest;
    int notes;  ///< How many the longest match spans.
};

class SearchCriterion {
public:
    SearchCriterion(CriterionKind kind, std::span<const AnNote> notes);
    /// Empty, to be built from another representation.
    explicit SearchCriterion(CriterionKind kind) : m_kind(kind) {}
    /// Of the kind `Text`: one element for each character, and one that ends them.
    explicit SearchCriterion(std::string_view text);

    /// Empty, to be filled by appending.
    void Reset() { m_elements.clear(); }
    /// Builds the elements of this kind from the representation of a voice's own notes, of which this takes what it
    /// keeps. -1, leaving it empty, from any other kind; a voice's own notes are appended, not built.
    int BuildFrom(const SearchCriterion& source);
    /// An outline made from exact intervals; -1, leaving it empty, from any other kind or into any other kind.
    int BuildFromIntervals(const SearchCriterion& source);
    void Append(const Element& element) { m_elements.push_back(element); }
    /// Before the element at `index`, or after the last; any other index is ignored.
    void InsertAt(const Element& element, int index);
    /// An index outside the elements is ignored.
    void RemoveAt(int index);
    /// One character of a `Text`, or the element that ends its characters.
    void AppendCharacter(char character);
    void AppendTextEnd();

    CriterionKind GetKind() const { return m_kind; }
    /// The note that element `index` keeps of what it was made from, with nothing else in it; none outside the
    /// elements, and none from the kinds that are not made of notes (outline, text). A note has no interval, so the
    /// kinds of steps between notes keep only their durations and figures here, and relative rhythm nothing.
    std::optional<AnNote> GetNote(int index) const;
    std::span<const Element> GetElements() const { return m_elements; }

    /// What the database stores and searches: the text of each element and a semicolon. A negative count means all.
    std::string GetText(int first = 0, int count = -1) const;
    /// What a `Text` holds, up to the element that ends its first characters.
    std::string GetCharacters() const;

    /// Appends an element for each line, read as a note. False when the file cannot be read, or the kind is one that
    /// is not made of notes (outline, text).
    bool LoadFromFile(const Path& path);
    /// Appends to the file a line for each element, in the text form without its semicolon. The file is made if need
    /// be. False when it could not be read or written, or the kind is one that is not made of notes.
    bool SaveToFile(const Path& path) const;

    /// Every place where at least the first `minimum` elements of the pattern are found, in ascending order.
    std::vector<Match> FindBeginnings(const Pattern& pattern, int minimum) const;
    /// The first place from `start` on where the whole query is found, with the number of elements that it took
    /// there; -1 when there is none, or the query is of another kind. An empty query is found nowhere.
    int Find(int start, const SearchCriterion& query, int& length) const;
    /// Moves `position` to the next place from it where the query is found, and answers what is found there. Where
    /// elements are steps between notes, it spans one note more than the elements it took.
    std::optional<Match> FindNext(int& position, const SearchCriterion& query) const;
    /// Every place where the whole query is found, in ascending order; they may overlap.
    std::vector<Match> FindAll(const SearchCriterion& query) const;

private:
    CriterionKind m_kind;
    std::vector<Element> m_elements;
};

}  // namespace partora::analysis

/// A representation of a voice under one search criterion: only its pitches, only its intervals, only its outline,
/// and so on. A query is found by looking for its representation within the voice's of the same kind.
///
/// Each kind is a class of its own over one array of equal-sized elements, so that a stretch of a voice matches a
/// query when their bytes agree.
#pragma once

#include "analysis/values/an_note.h"
#include "base/files.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace partora::analysis {

class an_node;
struct Occurrence;
class OccurrenceList;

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

/// The bytes of one element.
using ElementBytes = std::span<const std::byte>;

/// Elements of one size in one block, which grows by 16 elements whenever only one free slot would be left.
class ElementArray {
public:
    static constexpr int kGrowth = 16;

    /// A size of 0 stands for 4 bytes.
    explicit ElementArray(int elementSize = 0);

    /// A copy of the element after the last; answers the new count. Bytes that the element lacks are zero.
    int Append(ElementBytes element);
    /// Before the element at `index`, or after the last; any other index is ignored.
    void InsertAt(ElementBytes element, int index);
    /// An index outside the elements is ignored.
    void RemoveAt(int index);
    void SetAt(int index, ElementBytes element);
    /// Null outside the elements.
    const std::byte* At(int index) const;
    /// Every element equal to it byte for byte.
    void RemoveAllEqual(ElementBytes element);

    int Count() const { return m_count; }
    int GetElementSize() const { return m_elementSize; }
    int GetCapacity() const { return m_capacity; }

private:
    void MakeRoom();
    std::byte* Slot(int index) { return m_block.data() + static_cast<std::size_t>(index) * m_elementSize; }
    void CopyInto(int index, ElementBytes element);

    int m_elementSize;
    int m_capacity = kGrowth;
    int m_count = 0;
    std::vector<std::byte> m_block;
};

/// Elements of one size, one after another, seen in place.
struct ElementView {
    const std::byte* data = nullptr;
    int size = 0;  ///< Bytes of one element.
    int count = 0;

    ElementBytes operator[](int index) const
    {
        return {data + static_cast<std::ptrdiff_t>(index) * size, static_cast<std::size_t>(size)};
    }
    /// From `first` on, at most `length` of them; all to the end when the length is negative.
    ElementView Subview(int first, int length = -1) const;
    ElementView Last(int length) const { return Subview(count - length); }
};

/// The elements looked for. They may lie in two places, so that the tail of a voice is a query without being copied.
struct Pattern {
    ElementView head;
    ElementView tail;

    int GetLength() const { return head.count + tail.count; }
    ElementBytes operator[](int i) const { return i < head.count ? head[i] : tail[i - head.count]; }
};

/// The first `n` elements of a pattern match at `start` for every `n` from `shortest` to `longest`. The inexact
/// criteria leave what is identical to the exact one, so there a match may need more than one element.
struct Match {
    int start;
    int shortest;
    int longest;
    int notes;  ///< How many the longest match spans.
};

/// The base of every kind. A representation sees the elements of its own array or, when it shares those of another,
/// the ones that the other sees; appending to a sharing one appends to what it shares.
class SearchCriterion {
public:
    /// The kind code of a representation that was never reset to its kind: "0000".
    static constexpr std::uint32_t kUnsetCode = 0x30303030;

    explicit SearchCriterion(const an_node* owner = nullptr) : m_owner(owner) {}
    virtual ~SearchCriterion() = default;
    SearchCriterion(const SearchCriterion&) = delete;
    SearchCriterion& operator=(const SearchCriterion&) = delete;

    /// Takes the element size and kind code of the class.
    virtual void Init() = 0;
    virtual std::string GetKey() const { return {}; }
    virtual std::string GetName() const = 0;
    /// The text form of `count` elements from `first`, all to the end when the count is negative, each followed by a
    /// semicolon: what the database stores and searches. Kinds that have no text form write nothing.
    virtual void AppendText(std::string& text, int first, int count) const;
    /// Every place where the query is found, in ascending order; they may overlap. None when it is of another kind.
    virtual OccurrenceList FindAll(const SearchCriterion& query) const;
    /// Moves `position` to the next place from it where the query is found, and answers what is found there. Where
    /// elements are steps between notes, it spans one note more than the elements it took.
    virtual std::optional<Occurrence> FindNext(int& position, const SearchCriterion& query) const;
    /// 0 when `count` elements from `elements` match as many from `query`, and then `length` is the number of
    /// elements that the match took; otherwise -1 or 1 as the first differing byte of `elements` is lower or higher.
    virtual int CompareAt(const std::byte* elements, const std::byte* query, int count, int& length) const;
    /// Appends an element for each line of the file, read as a note. Kinds not made of notes read nothing. Answers 0.
    virtual int LoadFromFile(const Path& path);
    /// Appends to the file a line for each element, in the text form without its semicolon. Kinds not made of notes
    /// write nothing. Answers 0.
    virtual int SaveToFile(const Path& path) const;
    /// The first place from `start` on where the whole query is found, with the number of elements that it took
    /// there; -1 when there is none, or the query is of another kind.
    virtual int Find(int start, const SearchCriterion& query, int& length) const;

    /// Of the class's kind, with a new empty array of its own.
    void Reset();
    /// From now on sees the elements of `source`, and belongs to the same node; the kind stays.
    void ShareElements(SearchCriterion& source);

    std::uint32_t GetKindCode() const { return m_kindCode; }
    /// What the kind code names; a representation that was never reset is taken as its class's kind.
    CriterionKind GetKind() const;
    const an_node* GetOwner() const { return m_owner; }
    void SetOwner(const an_node* owner) { m_owner = owner; }
    int GetElementSize() const { return m_elementSize; }

    int Count() const;
    /// Null outside the elements.
    const std::byte* ElementAt(int index) const;
    /// Null when there are none.
    const std::byte* FirstElement() const { return ElementAt(0); }
    ElementView GetElements() const;
    int Append(ElementBytes element);
    void InsertAt(ElementBytes element, int index);
    void RemoveAt(int index);
    /// An index outside the elements is ignored.
    void SetAt(int index, ElementBytes element);

    /// False when there is no element at `index`, or the kind is not made of notes (outline, text); otherwise the
    /// note that the element gives.
    bool GetNote(int index, AnNote& note) const;
    /// `AppendText` into a new text.
    std::string GetText(int first = 0, int count = -1) const;

    /// Every place where at least the first `minimum` elements of the pattern are found, in ascending order.
    std::vector<Match> FindBeginnings(const Pattern& pattern, int minimum) const;

protected:
    /// What `Init` sets.
    void SetLayout(CriterionKind kind);

private:
    const ElementArray* SeenArray() const;
    ElementArray* SeenArray();

    std::unique_ptr<ElementArray> m_elements;
    SearchCriterion* m_source = nullptr;
    const an_node* m_owner;
    std::uint32_t m_kindCode = kUnsetCode;
    int m_elementSize = 0;
};

/// The kinds whose elements are made from notes and can be read back as notes.
class NoteCriterion : public SearchCriterion {
public:
    using SearchCriterion::SearchCriterion;

    void AppendText(std::string& text, int first, int count) const override;
    int LoadFromFile(const Path& path) override;
    int SaveToFile(const Path& path) const override;

    /// Builds the elements from a representation of a voice's own notes; -1, leaving it as it is, from any other
    /// kind. This generic form makes one element of each note.
    virtual int BuildFrom(const SearchCriterion& source);
    /// The element that the note at `index` gives, alone.
    virtual void NoteToElement(const AnNote& /*note*/, std::byte* /*element*/, int /*index*/) const {}
    /// Sets in `note` what the element keeps of a note; its other numbers are cleared first unless the kind says
    /// otherwise, and its text stays.
    virtual void ElementToNote(const std::byte* /*element*/, AnNote& /*note*/) const {}

protected:
    /// One element made with `NoteToElement` for each note of the source.
    int BuildOnePerNote(const SearchCriterion& source);
};

/// Gives a class its kind's code, key and name.
template <CriterionKind kKind, class Base>
class CriterionOf : public Base {
public:
    using Base::Base;

    void Init() override { this->SetLayout(kKind); }
    std::string GetKey() const override { return std::string(analysis::GetKey(kKind)); }
    std::string GetName() const override { return std::string(analysis::GetName(kKind)); }
};

/// The voice's own notes, whole.
class VoiceCriterion : public CriterionOf<CriterionKind::Voice, NoteCriterion> {
public:
    using CriterionOf::CriterionOf;
    /// Its notes are appended, not built: nothing happens.
    int BuildFrom(const SearchCriterion& source) override;
    void NoteToElement(const AnNote& note, std::byte* element, int index) const override;
    void ElementToNote(const std::byte* element, AnNote& note) const override;
    /// The whole note, with its place in the sequence unless it is given another.
    void AppendNote(const AnNote& note, std::optional<int> place = std::nullopt);
};

/// Pitches alone.
class NotesCriterion : public CriterionOf<CriterionKind::Notes, NoteCriterion> {
public:
    using CriterionOf::CriterionOf;
    void NoteToElement(const AnNote& note, std::byte* element, int index) const override;
    void ElementToNote(const std::byte* element, AnNote& note) const override;
};

/// The interval from each note that counts to the next, measured across what does not count.
class IntervalCriterion : public CriterionOf<CriterionKind::Interval, NoteCriterion> {
public:
    using CriterionOf::CriterionOf;
    int BuildFrom(const SearchCriterion& source) override;
    void NoteToElement(const AnNote& note, std::byte* element, int index) const override;
    void ElementToNote(const std::byte* element, AnNote& note) const override;
    std::optional<Occurrence> FindNext(int& position, const SearchCriterion& query) const override;
};

/// The exact intervals compared by size and direction alone; found only where the quality differs somewhere.
class ApproxIntervalCriterion : public CriterionOf<CriterionKind::ApproxInterval, IntervalCriterion> {
public:
    using CriterionOf::CriterionOf;
    void ElementToNote(const std::byte* element, AnNote& note) const override;
    int CompareAt(const std::byte* elements, const std::byte* query, int count, int& length) const override;
};

/// The exact intervals, where one interval of the query may also be filled by up to five that add up to it.
class IntervalOrnCriterion : public CriterionOf<CriterionKind::IntervalOrn, IntervalCriterion> {
public:
    using CriterionOf::CriterionOf;
    void AppendText(std::string& text, int first, int count) const override;
    int CompareAt(const std::byte* elements, const std::byte* query, int count, int& length) const override;
};

/// Each move as a repetition, a step or a leap, up or down.
class OutlineCriterion : public CriterionOf<CriterionKind::Outline, SearchCriterion> {
public:
    using CriterionOf::CriterionOf;
    void AppendText(std::string& text, int first, int count) const override;
    /// From exact intervals; -1, leaving it as it is, from any other kind.
    int BuildFromIntervals(const SearchCriterion& source);
};

/// Durations alone.
class RhythmCriterion : public CriterionOf<CriterionKind::Rhythm, NoteCriterion> {
public:
    using CriterionOf::CriterionOf;
    void NoteToElement(const AnNote& note, std::byte* element, int index) const override;
    void ElementToNote(const std::byte* element, AnNote& note) const override;
};

/// Each duration divided by the one before it.
class RelativeRhythmCriterion : public CriterionOf<CriterionKind::RelativeRhythm, NoteCriterion> {
public:
    using CriterionOf::CriterionOf;
    int BuildFrom(const SearchCriterion& source) override;
    std::optional<Occurrence> FindNext(int& position, const SearchCriterion& query) const override;
};

/// Each interval with the duration of the note that it starts from, the intervals exact or without their qualities.
template <CriterionKind kKind, bool kExact>
class RhythmStepsCriterion : public CriterionOf<kKind, NoteCriterion> {
public:
    using CriterionOf<kKind, NoteCriterion>::CriterionOf;
    int BuildFrom(const SearchCriterion& source) override;
    void ElementToNote(const std::byte* element, AnNote& note) const override;
    std::optional<Occurrence> FindNext(int& position, const SearchCriterion& query) const override;
};

/// Each interval with the duration of the note that it starts from.
class RhythmIntervalCriterion : public RhythmStepsCriterion<CriterionKind::RhythmInterval, true> {
public:
    using RhythmStepsCriterion::RhythmStepsCriterion;
};

/// As `RhythmIntervalCriterion`, without the qualities.
class RhythmApproxIntervalCriterion : public RhythmStepsCriterion<CriterionKind::RhythmApproxInterval, false> {
public:
    using RhythmStepsCriterion::RhythmStepsCriterion;
};

/// The intervals of a bass, each with the figure written over its note.
class FiguredBassCriterion : public CriterionOf<CriterionKind::FiguredBass, NoteCriterion> {
public:
    static constexpr std::size_t kLongestFigure = 7;

    using CriterionOf::CriterionOf;
    int BuildFrom(const SearchCriterion& source) override;
    void ElementToNote(const std::byte* element, AnNote& note) const override;
};

/// The characters of a text, and an element that ends them. A character may be a zero byte too, so each element is
/// the character and a mark that the end lacks.
class TextCriterion : public CriterionOf<CriterionKind::Text, SearchCriterion> {
public:
    using CriterionOf::CriterionOf;

    void AppendCharacter(char character);
    void AppendTextEnd();
    /// Up to the element that ends the first characters.
    std::string GetCharacters() const;
};

/// A new representation of that kind, not yet reset.
std::unique_ptr<SearchCriterion> NewCriterion(CriterionKind kind, const an_node* owner = nullptr);
/// The representation of the notes, and then every other that a voice derives from them in its order (the figured
/// bass only when asked), each built from the first or from the exact intervals as the voice builds its own. The notes
/// take their places in the first from `firstPlace` on: a stretch of a voice keeps those it has there.
std::vector<std::unique_ptr<SearchCriterion>> BuildRepresentations(std::span<const AnNote> notes, bool figuredBass,
                                                                   int firstPlace = 0);
/// A text of that kind, reset and filled.
std::unique_ptr<TextCriterion> NewTextCriterion(std::string_view text);

}  // namespace partora::analysis

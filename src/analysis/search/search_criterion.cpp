/*
 * Turns the notes of a voice into arrays of fixed-size byte elements, one array for each way of
 * comparing music, and searches them. BuildRepresentations first stores the notes as a
 * VoiceCriterion, then derives the other kinds from it or from the exact intervals; some kinds
 * hold no array and read that of the intervals through m_source. A search runs from FindAll
 * through FindNext and Find to CompareAt, which a kind may override, while FindBeginnings hands
 * the elements to the matcher named in the table. Since comparison is mostly by raw bytes, unused
 * bytes must be zero in every element.
 */
#include "analysis/search/search_criterion.h"

#include "analysis/search/line_file.h"
#include "analysis/search/matching.h"
#include "analysis/search/occurrence.h"
#include "analysis/tree/an_voice.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace partora::analysis {

namespace {

using Notes = std::span<const AnNote>;

// Packs the four letters with the first in the highest byte, so "voic" gives 0x766F6963. The zero
// that ends the literal is the fifth character of the parameter and is left out.
constexpr std::uint32_t Code(const char (&name)[5])
{
    std::uint32_t code = 0;
    for (int i = 0; i < 4; ++i)
        code = code << 8 | static_cast<unsigned char>(name[i]);
    return code;
}

// The layout of a whole note: letter, accidental, octave (16 bits), duration (two 32-bit terms), index, measure, the
// text with the zero that ends it, and the onset (two 32-bit terms).
constexpr int kTextBytes = 20;
// This comes to 40, so that a whole note takes 48 bytes. VoiceCriterion writes and reads the
// earlier fields at literal offsets, which have to change together with this layout.
constexpr int kOnsetAt = 20 + kTextBytes;
constexpr int kVoiceSize = kOnsetAt + 8;
constexpr int kIntervalSize = 4;
constexpr int kDurationSize = 8;
// The duration comes first and the interval at byte 8; a figure has it the other way round, with
// the interval first and 8 bytes of text after it.
constexpr int kStepSize = kDurationSize + kIntervalSize;
constexpr int kFigureSize = kIntervalSize + 8;
// The character, and a mark that tells it from the end of a text.
constexpr int kCharacterSize = 2;

// One row for each kind: its code and key identify it, elementSize is the number of bytes that one
// element takes in the array, and match is the function that FindBeginnings calls.
struct CriterionInfo {
    std::uint32_t code;
    std::string_view key;
    std::string_view name;
    int elementSize;
    Matcher* match;
    int extraNotes;  ///< 1 where n elements are taken to span n + 1 notes.
};

// clang-format off
constexpr CriterionInfo kCriteria[] = {
    {Code("voic"), "voice",                 "notes and rhythm",               kVoiceSize,    MatchExactly,       0},
    {Code("exno"), "notes",                 "exact notes",                    4,             MatchExactly,       0},
    {Code("exin"), "interval",              "exact intervals",                kIntervalSize, MatchExactly,       1},
    // It always shares the exact intervals, and then takes their size.
    {Code("__in"), "approxinterval",        "intervals",                      2,             MatchAnyQuality,    1},
    {Code("outl"), "outline",               "outline",                        1,             MatchExactly,       0},
    {Code("rhyt"), "rhythm",                "exact rhythm",                   kDurationSize, MatchExactly,       0},
    {Code("rhin"), "rhythm_interval",       "exact intervals and rhythm",     kStepSize,     MatchExactly,       1},
    {Code("rapi"), "rhythm_approxinterval", "intervals and rhythm",           kStepSize,     MatchExactly,       1},
    {Code("rery"), "relative rhythm",       "rhythm",                         kDurationSize, MatchExactly,       1},
    {Code("orin"), "intervalorn",           "intervals (with ornamentation)", kIntervalSize, MatchWithOrnaments, 1},
    {Code("fb__"), "figured bass",          "Figured bass",                   kFigureSize,   MatchExactly,       0},
    {Code("text"), "text",                  "text",                           kCharacterSize, MatchExactly,      0},
};
// clang-format on
static_assert(std::size(kCriteria) == kCriterionKinds.size() + 1, "every kind but Text belongs to a voice");

const CriterionInfo& GetInfo(CriterionKind kind)
{
    // The value of the kind is the row number, so the rows must stand in the order of the
    // enumeration, with Text last.
    return kCriteria[static_cast<int>(kind)];
}

void PutInt(std::byte* at, std::int32_t value)
{
    // Copied rather than assigned through a pointer, as a field may lie at any address in the
    // block. The bytes are in the order of the machine.
    std::memcpy(at, &value, sizeof value);
}

std::int32_t GetInt(const std::byte* at)
{
    std::int32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void PutInterval(std::byte* at, Interval interval)
{
    at[0] = static_cast<std::byte>(interval.number);
    at[1] = static_cast<std::byte>(interval.quality);
    at[2] = static_cast<std::byte>(interval.direction);
    // The fourth byte carries nothing, but it is compared with the rest and so needs a fixed
    // value.
    at[3] = std::byte{0};
}

/// A code outside its table reads as none.
template <class Code>
Code ByteAs(std::byte byte, Code highest)
{
    const auto value = static_cast<std::uint8_t>(byte);
    return value <= static_cast<std::uint8_t>(highest) ? static_cast<Code>(value) : Code{};
}

Interval GetInterval(const std::byte* at)
{
    return {ByteAs(at[0], IntervalNumber::DiminishedOctave), ByteAs(at[1], Quality::DoublyAugmented),
            ByteAs(at[2], Direction::Falling)};
}

void PutDuration(std::byte* at, Fraction duration)
{
    // 1/2 and 2/4 would differ as bytes, so durations are found equal only if their terms are the
    // same.
    PutInt(at, duration.Numerator());
    PutInt(at + 4, duration.Denominator());
}

/// As it is stored: 0/0 stays 0/0.
Fraction GetDuration(const std::byte* at)
{
    return {GetInt(at), GetInt(at + 4)};
}

void PutText(std::byte* at, std::string_view text, std::size_t bytes)
{
    // Clearing the whole field first makes equal texts equal in all their bytes and leaves a zero
    // at the end. A field of 20 bytes thus holds at most 19 characters; the rest of a longer text
    // is cut off.
    std::memset(at, 0, bytes);
    std::memcpy(at, text.data(), std::min(text.size(), bytes - 1));
}

std::string ReadText(const std::byte* at, std::size_t bytes)
{
    const auto* characters = reinterpret_cast<const char*>(at);
    // The length is bounded by the field, so a field without a zero is read to its end and no
    // further.
    return {characters, ::strnlen(characters, bytes)};
}

/// The integer fields of a note cleared; its text stays.
void ClearNumbers(AnNote& note)
{
    note = AnNote{.text = std::move(note.text)};
}

std::vector<AnNote> NotesOf(const SearchCriterion& source)
{
    // An element that GetNote cannot turn into a note leaves a default note in its place, so the
    // result has as many notes as the source has elements.
    std::vector<AnNote> notes(source.Count());
    for (int i = 0; i < source.Count(); ++i)
        source.GetNote(i, notes[i]);
    return notes;
}

bool IsVoice(const SearchCriterion& source)
{
    return source.GetKindCode() == GetKindCode(CriterionKind::Voice);
}

std::optional<Occurrence> OneNoteLonger(std::optional<Occurrence> found)
{
    // Three intervals found at 5 lie between the notes 5 to 8, so the length becomes 4.
    if (found)
        ++found->length;
    return found;
}

/// The steps of the scale that an interval moves, downwards negative.
int SignedSteps(Interval interval)
{
    // An augmented unison and all below it count as no step, a second as one; a falling third
    // therefore gives -2. The empty element of a note that does not count gives 0.
    const int steps =
        std::max(0, static_cast<int>(interval.number) - static_cast<int>(IntervalNumber::AugmentedUnison));
    return interval.direction == Direction::Falling ? -steps : steps;
}

bool IsMadeOf(Interval interval, int steps)
{
    // The counterpart of SignedSteps: the sum must give both the number and the direction of the
    // interval. Quality plays no part, so a major and a minor third are both made of two steps.
    const Direction direction = steps == 0 ? Direction::Same : steps > 0 ? Direction::Rising : Direction::Falling;
    return static_cast<int>(interval.number) == static_cast<int>(IntervalNumber::AugmentedUnison) + std::abs(steps) &&
           interval.direction == direction;
}

bool SameSize(Interval a, Interval b)
{
    return a.number == b.number && a.direction == b.direction;
}

}  // namespace

bool Passes(KindFilter filter, CriterionKind kind)
{
    return std::ranges::find(filter, kind) != filter.end();
}

std::string_view GetKey(CriterionKind kind)
{
    return GetInfo(kind).key;
}

std::string_view GetName(CriterionKind kind)
{
    return GetInfo(kind).name;
}

std::uint32_t GetKindCode(CriterionKind kind)
{
    return GetInfo(kind).code;
}

// The element array.

ElementArray::ElementArray(int elementSize) : m_elementSize(elementSize > 0 ? elementSize : 4)
{
    m_block.resize(static_cast<std::size_t>(m_capacity) * m_elementSize);
}

void ElementArray::MakeRoom()
{
    // Grows while one slot is still spare, by a fixed number of elements. InsertAt relies on this,
    // as it moves the tail one slot up before the count rises. Growing may move the block, so
    // pointers got from At do not survive an Append or InsertAt.
    if (m_count + 1 < m_capacity)
        return;
    m_capacity += kGrowth;
    m_block.resize(static_cast<std::size_t>(m_capacity) * m_elementSize);
}

void ElementArray::CopyInto(int index, ElementBytes element)
{
    std::byte* slot = Slot(index);
    // An element that is too long is cut, and one that is too short is filled up with zeros, so
    // that no bytes of a former element remain in the slot to spoil a comparison.
    const std::size_t taken = std::min(element.size(), static_cast<std::size_t>(m_elementSize));
    std::memcpy(slot, element.data(), taken);
    std::memset(slot + taken, 0, m_elementSize - taken);
}

int ElementArray::Append(ElementBytes element)
{
    MakeRoom();
    CopyInto(m_count, element);
    // The result is the new count, not the index of the element.
    return ++m_count;
}

void ElementArray::InsertAt(ElementBytes element, int index)
{
    // An index equal to the count is allowed and appends; any other index outside the array
    // changes nothing.
    if (index < 0 || index > m_count)
        return;
    MakeRoom();
    // The two ranges overlap, which memmove permits and memcpy does not.
    std::memmove(Slot(index + 1), Slot(index), static_cast<std::size_t>(m_count - index) * m_elementSize);
    CopyInto(index, element);
    ++m_count;
}

void ElementArray::RemoveAt(int index)
{
    if (index < 0 || index >= m_count)
        return;
    std::memmove(Slot(index), Slot(index + 1), static_cast<std::size_t>(m_count - index - 1) * m_elementSize);
    // The block keeps its size, and the freed slot its old bytes, until CopyInto overwrites it.
    --m_count;
}

void ElementArray::SetAt(int index, ElementBytes element)
{
    if (index >= 0 && index < m_count)
        CopyInto(index, element);
}

const std::byte* ElementArray::At(int index) const
{
    // Null outside the array, and so also for index 0 of an empty one.
    return index >= 0 && index < m_count ? m_block.data() + static_cast<std::size_t>(index) * m_elementSize : nullptr;
}

void ElementArray::RemoveAllEqual(ElementBytes element)
{
    // Going backwards, a removal shifts only elements that were already looked at. An element
    // shorter than a slot equals none, and of a longer one only the first m_elementSize bytes
    // count.
    for (int index = m_count - 1; index >= 0; --index) {
        if (element.size() >= static_cast<std::size_t>(m_elementSize) &&
            std::memcmp(At(index), element.data(), m_elementSize) == 0)
            RemoveAt(index);
    }
}

ElementView ElementView::Subview(int first, int length) const
{
    // Of 10 elements, first 8 and length 5 give the last 2. A negative first is moved to 0 without
    // shortening the length, and a negative length means all that remain.
    first = std::clamp(first, 0, count);
    const int rest = count - first;
    return {data ? data + static_cast<std::ptrdiff_t>(first) * size : nullptr, size,
            length < 0 ? rest : std::min(length, rest)};
}

// The base of every representation.

void SearchCriterion::SetLayout(CriterionKind kind)
{
    m_kindCode = GetInfo(kind).code;
    m_elementSize = GetInfo(kind).elementSize;
}

CriterionKind SearchCriterion::GetKind() const
{
    // The code decides; the key is asked only when no row has that code.
    const auto found = std::ranges::find(kCriteria, m_kindCode, &CriterionInfo::code);
    if (found != std::end(kCriteria))
        return static_cast<CriterionKind>(found - std::begin(kCriteria));
    const std::string key = GetKey();
    return static_cast<CriterionKind>(std::ranges::find(kCriteria, key, &CriterionInfo::key) - std::begin(kCriteria));
}

void SearchCriterion::Reset()
{
    // Init has to come first, because the new array takes the element size that is in force after
    // it. Afterwards the criterion is empty and no longer reads the elements of another.
    Init();
    m_source = nullptr;
    m_elements = std::make_unique<ElementArray>(m_elementSize);
}

void SearchCriterion::ShareElements(SearchCriterion& source)
{
    // Its own array has to go, as SeenArray stops at the first array it meets. The kind code
    // stays, so the criterion still searches in its own way, but the element size must be that of
    // the array it now reads: for the approximate intervals 4 instead of the 2 in the table. The
    // source is held by plain pointer and must outlive this criterion.
    m_elements.reset();
    m_owner = source.m_owner;
    m_elementSize = source.m_elementSize;
    m_source = &source;
}

const ElementArray* SearchCriterion::SeenArray() const
{
    const SearchCriterion* seen = this;
    // Follows the sources until one has an array, so sharing may go over several steps. The result
    // is null when the chain ends without one; a chain that led back to itself would never end.
    while (!seen->m_elements && seen->m_source)
        seen = seen->m_source;
    return seen->m_elements.get();
}

ElementArray* SearchCriterion::SeenArray()
{
    // Changes made through a criterion that shares its elements therefore reach the array of the
    // source, and everything else that reads it.
    return const_cast<ElementArray*>(std::as_const(*this).SeenArray());
}

int SearchCriterion::Count() const
{
    const ElementArray* elements = SeenArray();
    return elements ? elements->Count() : 0;
}

const std::byte* SearchCriterion::ElementAt(int index) const
{
    const ElementArray* elements = SeenArray();
    return elements ? elements->At(index) : nullptr;
}

ElementView SearchCriterion::GetElements() const
{
    const ElementArray* elements = SeenArray();
    // The size is taken from the array that is seen, not from m_elementSize. For an empty array
    // the data is null and the count 0.
    return elements ? ElementView{elements->At(0), elements->GetElementSize(), elements->Count()}
                    : ElementView{nullptr, m_elementSize, 0};
}

int SearchCriterion::Append(ElementBytes element)
{
    ElementArray* elements = SeenArray();
    // The first element makes the array when there is none to be seen, so a criterion can be
    // filled without Reset.
    if (!elements) {
        m_elements = std::make_unique<ElementArray>(m_elementSize);
        elements = m_elements.get();
    }
    return elements->Append(element);
}

void SearchCriterion::InsertAt(ElementBytes element, int index)
{
    if (ElementArray* elements = SeenArray())
        elements->InsertAt(element, index);
    else if (index == 0)
        Append(element);
}

void SearchCriterion::RemoveAt(int index)
{
    if (ElementArray* elements = SeenArray())
        elements->RemoveAt(index);
}

void SearchCriterion::SetAt(int index, ElementBytes element)
{
    if (ElementArray* elements = SeenArray())
        elements->SetAt(index, element);
}

bool SearchCriterion::GetNote(int index, AnNote& note) const
{
    const std::byte* element = ElementAt(index);
    const auto* notes = dynamic_cast<const NoteCriterion*>(this);
    // When it fails, the note is left as the caller passed it.
    if (!element || !notes)
        return false;
    notes->ElementToNote(element, note);
    return true;
}

std::string SearchCriterion::GetText(int first, int count) const
{
    std::string text;
    AppendText(text, first, count);
    return text;
}

void SearchCriterion::AppendText(std::string& /*text*/, int /*first*/, int /*count*/) const {}

int SearchCriterion::LoadFromFile(const Path& /*path*/)
{
    return 0;
}

int SearchCriterion::SaveToFile(const Path& /*path*/) const
{
    return 0;
}

// Compares count elements in one go and gives -1, 0 or 1. An override may set a length other than
// count when it accepts a stretch that is longer than the query, and needs to return 0 only for a
// match.
int SearchCriterion::CompareAt(const std::byte* elements, const std::byte* query, int count, int& length) const
{
    length = count;
    const int order = std::memcmp(elements, query, static_cast<std::size_t>(count) * m_elementSize);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int SearchCriterion::Find(int start, const SearchCriterion& query, int& length) const
{
    // An empty query would be found everywhere, and a place before the first element nowhere.
    const int wanted = query.Count();
    if (query.GetKindCode() != m_kindCode || wanted == 0 || start < 0)
        return -1;
    // At least as many elements as the query has must remain. A match with ornaments may take more
    // than that, and checks for itself where the array ends.
    for (int at = start; at + wanted <= Count(); ++at) {
        if (CompareAt(ElementAt(at), query.FirstElement(), wanted, length) == 0)
            return at;
    }
    return -1;
}

std::optional<Occurrence> SearchCriterion::FindNext(int& position, const SearchCriterion& query) const
{
    int length = 0;
    // The position becomes that of the hit, or -1. It is not moved past the hit, so a caller that
    // goes on has to add 1, as FindAll does.
    position = Find(position, query, length);
    if (position < 0)
        return std::nullopt;
    return Occurrence{m_owner, GetKind(), position, length};
}

OccurrenceList SearchCriterion::FindAll(const SearchCriterion& query) const
{
    OccurrenceList found;
    if (query.GetKindCode() != m_kindCode)
        return found;
    for (int position = 0;;) {
        std::optional<Occurrence> next = FindNext(position, query);
        if (!next)
            break;
        // Goes on one element after the start and not after the end, so overlapping places are
        // found too: a query of two equal elements occurs at 0 and at 1 among three of them.
        position = next->start + 1;
        found.Add(std::move(*next));
    }
    return found;
}

std::vector<Match> SearchCriterion::FindBeginnings(const Pattern& pattern, int minimum) const
{
    const CriterionInfo& info = GetInfo(GetKind());
    // A minimum below 1 is raised to 1. The matcher counts elements, and the loop below turns that
    // into notes by adding 1 for the kinds whose table row says so.
    std::vector<Match> matches = info.match(GetElements(), pattern, std::max(minimum, 1));
    for (Match& match : matches)
        match.notes += info.extraNotes;
    return matches;
}

// The kinds made of notes.

int NoteCriterion::BuildOnePerNote(const SearchCriterion& source)
{
    if (!IsVoice(source))
        return -1;
    std::vector<std::byte> element(std::max(GetElementSize(), 1));
    for (int i = 0; i < source.Count(); ++i) {
        AnNote note;
        source.GetNote(i, note);
        // The buffer serves all the notes, so it is cleared before each; otherwise bytes that
        // NoteToElement does not write would keep what the note before had left there.
        std::ranges::fill(element, std::byte{0});
        NoteToElement(note, element.data(), i);
        Append(element);
    }
    return 0;
}

int NoteCriterion::BuildFrom(const SearchCriterion& source)
{
    return BuildOnePerNote(source);
}

void NoteCriterion::AppendText(std::string& text, int first, int count) const
{
    AnNote note;
    // A negative count means to the end. The count runs from the first that was asked for, even a
    // negative one: with first -2 and count 5 only the notes 0 to 2 are written.
    for (int i = std::max(first, 0); i < Count() && (count < 0 || i - first < count); ++i) {
        ElementToNote(ElementAt(i), note);
        text +=
            NoteText(note.pitch, note.interval, {note.duration.Numerator(), note.duration.Denominator()}, note.text) +
            ";";
    }
}

int NoteCriterion::LoadFromFile(const Path& path)
{
    LineFile file;
    if (!file.Open(path))
        return -1;
    std::vector<std::byte> element(std::max(GetElementSize(), 1));
    // Lines are added behind the elements already there; the index given to NoteToElement is that
    // of the line in the file.
    for (int index = 0; const auto line = file.NextLine(); ++index) {
        std::ranges::fill(element, std::byte{0});
        NoteToElement(ParseNote(*line), element.data(), index);
        Append(element);
    }
    return 0;
}

int NoteCriterion::SaveToFile(const Path& path) const
{
    LineFile file;
    // Writing without the lines that could not be read would lose them.
    if (!file.Open(path) && FileExists(path))
        return -1;
    for (int i = 0; i < Count(); ++i) {
        std::string line = GetText(i, 1);
        // Takes off the ";" that AppendText puts after each note, since here the line ends it.
        line.pop_back();
        file.AddLine(std::move(line));
    }
    return file.Close() ? 0 : -1;
}

// Does nothing, as a voice is the source that other kinds are built from; its own notes come in
// through AppendNote.
int VoiceCriterion::BuildFrom(const SearchCriterion& /*source*/)
{
    return 0;
}

// Index, measure and onset are among the bytes, so a comparison of whole elements finds two notes
// equal only when these agree as well, not merely pitch and duration. This is why the places given
// to AppendNote matter to a search.
void VoiceCriterion::NoteToElement(const AnNote& note, std::byte* element, int index) const
{
    element[0] = static_cast<std::byte>(note.pitch.letter);
    element[1] = static_cast<std::byte>(note.pitch.accidental);
    std::memcpy(element + 2, &note.pitch.octave, sizeof note.pitch.octave);
    PutDuration(element + 4, note.duration);
    PutInt(element + 12, index);
    PutInt(element + 16, note.measure);
    PutText(element + 20, note.text, kTextBytes);
    PutDuration(element + kOnsetAt, note.onset);
}

void VoiceCriterion::ElementToNote(const std::byte* element, AnNote& note) const
{
    // Starting from a fresh note clears what the caller had in it. The index at byte 12 is not
    // read back, as a note has no field filled from it here.
    note = AnNote{};
    note.pitch.letter = ByteAs(element[0], Letter::Placeholder);
    note.pitch.accidental = ByteAs(element[1], Accidental::DoubleSharp);
    std::memcpy(&note.pitch.octave, element + 2, sizeof note.pitch.octave);
    note.duration = GetDuration(element + 4);
    note.measure = GetInt(element + 16);
    note.text = ReadText(element + 20, kTextBytes);
    note.onset = GetDuration(element + kOnsetAt);
}

void VoiceCriterion::AppendNote(const AnNote& note, std::optional<int> place)
{
    std::array<std::byte, kVoiceSize> element{};
    // Without a place the note gets the next free index, which is the count before it is added.
    NoteToElement(note, element.data(), place.value_or(Count()));
    Append(element);
}

void NotesCriterion::NoteToElement(const AnNote& note, std::byte* element, int /*index*/) const
{
    element[0] = static_cast<std::byte>(note.pitch.letter);
    element[1] = static_cast<std::byte>(note.pitch.accidental);
    element[2] = static_cast<std::byte>(note.pitch.octave);
    element[3] = std::byte{0};
}

void NotesCriterion::ElementToNote(const std::byte* element, AnNote& note) const
{
    ClearNumbers(note);
    note.pitch.letter = ByteAs(element[0], Letter::Placeholder);
    note.pitch.accidental = ByteAs(element[1], Accidental::DoubleSharp);
    // Only one byte of the octave is stored, so it has to be read as a signed one: 0xFF is the
    // octave -1 and not 255.
    note.pitch.octave = static_cast<std::int8_t>(element[2]);
}

int IntervalCriterion::BuildFrom(const SearchCriterion& source)
{
    if (!IsVoice(source))
        return -1;
    const std::vector<AnNote> notes = NotesOf(source);
    // One working record for the whole build: where no interval can be named, the last one is repeated.
    Interval interval;
    std::array<std::byte, kIntervalSize> element{};
    // Gives one element fewer than there are notes; element i - 1 belongs to note i. A note that
    // does not count leaves an empty element and does not become the previous one, so the next
    // interval reaches across it: with such a note between C and E, the elements are an empty one
    // and the third from C to E.
    for (std::size_t previous = 0, i = 1; i < notes.size(); ++i) {
        element.fill(std::byte{0});
        if (notes[i].Counts()) {
            SetInterval(interval, notes[previous].pitch, notes[i].pitch);
            previous = i;
            PutInterval(element.data(), interval);
        }
        Append(element);
    }
    return 0;
}

void IntervalCriterion::NoteToElement(const AnNote& note, std::byte* element, int /*index*/) const
{
    PutInterval(element, note.interval);
}

void IntervalCriterion::ElementToNote(const std::byte* element, AnNote& note) const
{
    ClearNumbers(note);
    note.interval = GetInterval(element);
}

// The elements are intervals, while an occurrence is measured in notes.
std::optional<Occurrence> IntervalCriterion::FindNext(int& position, const SearchCriterion& query) const
{
    return OneNoteLonger(SearchCriterion::FindNext(position, query));
}

void ApproxIntervalCriterion::ElementToNote(const std::byte* element, AnNote& note) const
{
    ClearNumbers(note);
    note.interval.number = GetInterval(element).number;
}

int ApproxIntervalCriterion::CompareAt(const std::byte* elements, const std::byte* query, int count, int& length) const
{
    // What is identical is for the exact intervals to find.
    const std::size_t size = GetElementSize();
    // Only a stretch that is identical throughout is refused. If a single interval differs in
    // quality, as a minor third does from a major one, the stretch goes on to the comparison by
    // size.
    if (std::memcmp(elements, query, count * size) == 0)
        return -1;
    for (int i = 0; i < count; ++i) {
        if (!SameSize(GetInterval(elements + i * size), GetInterval(query + i * size)))
            return -1;
    }
    // The occurrence is made a note longer than the intervals it took, as for the exact intervals.
    length = count;
    return 0;
}

void IntervalOrnCriterion::AppendText(std::string& /*text*/, int /*first*/, int /*count*/) const {}

int IntervalOrnCriterion::CompareAt(const std::byte* elements, const std::byte* query, int count, int& length) const
{
    // One interval of the query may be spread over at most five of the voice: the first and four
    // further ones.
    constexpr int kMostFurther = 4;
    const std::size_t size = GetElementSize();
    if (std::memcmp(elements, query, count * size) == 0)
        return -1;
    // The comparison may run past count elements, so it needs to know how many are left. That can
    // be told only if the pointer lies in the array this criterion reads; otherwise count is the
    // limit.
    const ElementView own = GetElements();
    const bool inside = own.data && elements >= own.data && elements < own.data + own.count * size;
    const int available =
        inside ? static_cast<int>(own.data + own.count * size - elements) / static_cast<int>(size) : count;

    int used = 0;
    for (int q = 0; q < count; ++q) {
        const Interval wanted = GetInterval(query + q * size);
        if (used >= available)
            return -1;
        // An interval that fits as it stands is always taken directly, and a choice once made is
        // not taken back if a later interval fails.
        if (SameSize(GetInterval(elements + used * size), wanted)) {
            ++used;
            continue;
        }
        // Adds up the voice's intervals until they make the wanted one. For a rising third, a
        // second up, a third up and a second down give 1, then 3, then 2, which fits after three
        // intervals. Empty elements add 0 steps but use up one of the five.
        int steps = SignedSteps(GetInterval(elements + used * size));
        bool matched = false;
        for (int further = 1; further <= kMostFurther && used + further < available; ++further) {
            steps += SignedSteps(GetInterval(elements + (used + further) * size));
            if (IsMadeOf(wanted, steps)) {
                used += further + 1;
                matched = true;
                break;
            }
        }
        if (!matched)
            return -1;
    }
    // Counted in elements of the voice, so with ornaments it is greater than the count of the
    // query.
    length = used;
    return 0;
}

void OutlineCriterion::AppendText(std::string& text, int first, int count) const
{
    for (int i = std::max(first, 0); i < Count() && (count < 0 || i - first < count); ++i) {
        // Read as a signed byte, since the falling values are stored as -1 and -2.
        switch (static_cast<std::int8_t>(*ElementAt(i))) {
        case 1: text += "1<;"; break;
        case 2: text += "2<;"; break;
        case -1: text += "1>;"; break;
        case -2: text += "2>;"; break;
        default: text += "0;"; break;
        }
    }
}

// Built from the exact intervals instead of the voice, one element for each, so the indices of
// both arrays agree.
int OutlineCriterion::BuildFromIntervals(const SearchCriterion& source)
{
    // The namespace has to be named, as the member of the same name hides the free function.
    if (source.GetKindCode() != analysis::GetKindCode(CriterionKind::Interval))
        return -1;
    for (int i = 0; i < source.Count(); ++i) {
        // A repetition, a step (an augmented unison or a second) or a leap (a third or more).
        const Interval interval = GetInterval(source.ElementAt(i));
        const int number = static_cast<int>(interval.number);
        // A falling second has the number 3 and becomes -1, a rising third has 4 and becomes 2,
        // and an empty element stays 0.
        const int step = number <= 1 ? 0 : number <= 3 ? 1 : 2;
        const auto element = static_cast<std::byte>(interval.direction == Direction::Falling ? -step : step);
        Append({&element, 1});
    }
    return 0;
}

void RhythmCriterion::NoteToElement(const AnNote& note, std::byte* element, int /*index*/) const
{
    PutDuration(element, note.duration);
}

void RhythmCriterion::ElementToNote(const std::byte* element, AnNote& note) const
{
    // Unlike most other kinds this leaves the remaining fields of the note untouched, so a caller
    // that reuses a note keeps what was in them.
    note.duration = GetDuration(element);
}

int RelativeRhythmCriterion::BuildFrom(const SearchCriterion& source)
{
    if (!IsVoice(source))
        return -1;
    // The last duration that was not zero. Each later note is stored as its ratio to it, so 1/4,
    // 1/8, 1/8 becomes 1/2, 1/1, and the same rhythm in doubled values gives the same elements.
    Fraction reference;
    std::array<std::byte, kDurationSize> element{};
    for (const AnNote& note : NotesOf(source)) {
        if (!reference.IsZero()) {
            element.fill(std::byte{0});
            // A note of zero duration gives an empty element and never becomes the reference,
            // which also keeps the division from having a zero divisor.
            if (!note.duration.IsZero())
                PutDuration(element.data(), note.duration / reference);
            Append(element);
        }
        if (!note.duration.IsZero())
            reference = note.duration;
    }
    return 0;
}

std::optional<Occurrence> RelativeRhythmCriterion::FindNext(int& position, const SearchCriterion& query) const
{
    return OneNoteLonger(SearchCriterion::FindNext(position, query));
}

namespace {

/// Each interval with the duration of the note that it starts from: no element for the first note that counts,
/// and an empty one for each that does not.
int BuildSteps(SearchCriterion& steps, const SearchCriterion& source, bool withQuality)
{
    if (!IsVoice(source))
        return -1;
    const std::vector<AnNote> notes = NotesOf(source);
    Interval interval;
    // Points into the local list of notes, which is not changed while the loop runs.
    const AnNote* previous = nullptr;
    std::array<std::byte, kStepSize> element{};
    for (const AnNote& note : notes) {
        element.fill(std::byte{0});
        if (!note.Counts()) {
            steps.Append(element);
        } else if (const AnNote* from = std::exchange(previous, &note)) {
            SetInterval(interval, from->pitch, note.pitch);
            // The duration is that of the note the interval leaves. A quarter C followed by an
            // eighth E gives 1/4 with the rising third, and the duration of the last note that
            // counts appears in no element.
            PutDuration(element.data(), from->duration);
            PutInterval(element.data() + kDurationSize, interval);
            // This is the quality byte that PutInterval wrote. With it cleared, major and minor
            // thirds have the same bytes, so a plain comparison of bytes finds them equal.
            if (!withQuality)
                element[kDurationSize + 1] = std::byte{0};
            steps.Append(element);
        }
    }
    return 0;
}

void StepToNote(const std::byte* element, AnNote& note)
{
    ClearNumbers(note);
    note.duration = GetDuration(element);
    note.interval = GetInterval(element + kDurationSize);
}

}  // namespace

template <CriterionKind kKind, bool kExact>
int RhythmStepsCriterion<kKind, kExact>::BuildFrom(const SearchCriterion& source)
{
    // kExact decides whether the quality of the intervals is kept.
    return BuildSteps(*this, source, kExact);
}

template <CriterionKind kKind, bool kExact>
void RhythmStepsCriterion<kKind, kExact>::ElementToNote(const std::byte* element, AnNote& note) const
{
    StepToNote(element, note);
}

template <CriterionKind kKind, bool kExact>
std::optional<Occurrence> RhythmStepsCriterion<kKind, kExact>::FindNext(int& position,
                                                                        const SearchCriterion& query) const
{
    return OneNoteLonger(SearchCriterion::FindNext(position, query));
}

// The members are defined in this source file, so the two classes that others use must be
// instantiated here or they would not link. A further kind needs a line of its own.
template class RhythmStepsCriterion<CriterionKind::RhythmInterval, true>;
template class RhythmStepsCriterion<CriterionKind::RhythmApproxInterval, false>;

int FiguredBassCriterion::BuildFrom(const SearchCriterion& source)
{
    // An empty voice is refused as well, because the first note is read below without a further
    // check.
    if (!IsVoice(source) || source.Count() == 0)
        return -1;
    const std::vector<AnNote> notes = NotesOf(source);
    Interval interval;
    std::array<std::byte, kFigureSize> element{};
    // The first note has a figure but no interval before it, so its interval bytes stay zero. This
    // gives one element for each note, where the interval kinds have one fewer.
    PutText(element.data() + kIntervalSize, notes[0].text.substr(0, kLongestFigure), kFigureSize - kIntervalSize);
    Append(element);
    // The element is deliberately not cleared between notes: the text bytes carry over, and only
    // the interval is emptied each time.
    for (std::size_t previous = 0, i = 1; i < notes.size(); ++i) {
        // A note that does not count carries the figure of the one before it.
        PutInterval(element.data(), {});
        if (notes[i].Counts()) {
            SetInterval(interval, notes[previous].pitch, notes[i].pitch);
            previous = i;
            PutInterval(element.data(), interval);
            PutText(element.data() + kIntervalSize, notes[i].text.substr(0, kLongestFigure),
                    kFigureSize - kIntervalSize);
        }
        Append(element);
    }
    return 0;
}

void FiguredBassCriterion::ElementToNote(const std::byte* element, AnNote& note) const
{
    ClearNumbers(note);
    note.interval = GetInterval(element);
    note.SetText(ReadText(element + kIntervalSize, kFigureSize - kIntervalSize));
}

void TextCriterion::AppendCharacter(char character)
{
    // The mark of 1 keeps even a character with the code 0 apart from the end of a text, where
    // both bytes are 0.
    const std::array element{static_cast<std::byte>(character), std::byte{1}};
    Append(element);
}

void TextCriterion::AppendTextEnd()
{
    Append(std::array<std::byte, kCharacterSize>{});
}

std::string TextCriterion::GetCharacters() const
{
    std::string characters;
    // Stops at the first end mark, so text appended after one is not returned.
    for (int i = 0; i < Count() && ElementAt(i)[1] != std::byte{0}; ++i)
        characters += static_cast<char>(ElementAt(i)[0]);
    return characters;
}

// Making them.

std::unique_ptr<SearchCriterion> NewCriterion(CriterionKind kind, const an_node* owner)
{
    // There is no default, so a compiler that warns about missing cases can point out a new kind.
    // A value outside the enumeration gets null.
    switch (kind) {
    case CriterionKind::Voice: return std::make_unique<VoiceCriterion>(owner);
    case CriterionKind::Notes: return std::make_unique<NotesCriterion>(owner);
    case CriterionKind::Interval: return std::make_unique<IntervalCriterion>(owner);
    case CriterionKind::ApproxInterval: return std::make_unique<ApproxIntervalCriterion>(owner);
    case CriterionKind::Outline: return std::make_unique<OutlineCriterion>(owner);
    case CriterionKind::Rhythm: return std::make_unique<RhythmCriterion>(owner);
    case CriterionKind::RhythmInterval: return std::make_unique<RhythmIntervalCriterion>(owner);
    case CriterionKind::RhythmApproxInterval: return std::make_unique<RhythmApproxIntervalCriterion>(owner);
    case CriterionKind::RelativeRhythm: return std::make_unique<RelativeRhythmCriterion>(owner);
    case CriterionKind::IntervalOrn: return std::make_unique<IntervalOrnCriterion>(owner);
    case CriterionKind::FiguredBass: return std::make_unique<FiguredBassCriterion>(owner);
    case CriterionKind::Text: return std::make_unique<TextCriterion>(owner);
    }
    return nullptr;
}

std::vector<std::unique_ptr<SearchCriterion>> BuildRepresentations(Notes notes, bool figuredBass, int firstPlace)
{
    std::vector<std::unique_ptr<SearchCriterion>> made;
    auto own = std::make_unique<VoiceCriterion>();
    own->Reset();
    // Places count up from firstPlace and become part of the stored bytes, so a stretch taken from
    // a voice can keep the places it has there.
    for (int place = firstPlace; const AnNote& note : notes)
        own->AppendNote(note, place++);
    // Moving the pointer into the list does not move the object, so this reference stays good for
    // the loop below.
    const VoiceCriterion& voice = *own;
    made.push_back(std::move(own));

    // Set once the exact intervals have been built. Kinds that share or derive from them must come
    // after Interval in kCriterionKinds, or this would still be null when they need it. It stays
    // valid as the list grows, since the list holds pointers and not the objects.
    SearchCriterion* intervals = nullptr;
    for (const CriterionKind kind : kCriterionKinds) {
        if (kind == CriterionKind::Voice || (kind == CriterionKind::FiguredBass && !figuredBass))
            continue;
        std::unique_ptr<SearchCriterion> criterion = NewCriterion(kind);
        // Must come before the elements are shared, as Reset clears the source and makes an array
        // of its own. The criteria that share keep pointing at the interval criterion, so whoever
        // takes the list must keep that one as long as them.
        criterion->Reset();
        if (kind == CriterionKind::ApproxInterval || kind == CriterionKind::IntervalOrn)
            criterion->ShareElements(*intervals);
        else if (kind == CriterionKind::Outline)
            static_cast<OutlineCriterion&>(*criterion).BuildFromIntervals(*intervals);
        else
            static_cast<NoteCriterion&>(*criterion).BuildFrom(voice);
        if (kind == CriterionKind::Interval)
            intervals = criterion.get();
        made.push_back(std::move(criterion));
    }
    return made;
}

std::unique_ptr<TextCriterion> NewTextCriterion(std::string_view text)
{
    auto made = std::make_unique<TextCriterion>();
    made->Reset();
    for (const char c : text)
        made->AppendCharacter(c);
    // The end mark is an element too: "ab" makes three, and a comparison of all of them matches
    // only where the other text ends as well.
    made->AppendTextEnd();
    return made;
}

}  // namespace partora::analysis

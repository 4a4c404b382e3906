#include "analysis/search/search_criterion.h"

#include "analysis/search/line_file.h"
#include "analysis/search/matching.h"

#include <algorithm>
#include <utility>

namespace partora::analysis {

namespace {

using Notes = std::span<const AnNote>;
using Elements = std::vector<Element>;

/// Stands for a note that does not count, in the criteria that hold durations.
const Element kGap{.denominator = 0};

Element Lasting(Fraction duration, Interval interval = {})
{
    return {.interval = interval, .numerator = duration.Numerator(), .denominator = duration.Denominator()};
}

Elements BuildVoice(Notes notes)
{
    Elements elements;
    for (const AnNote& note : notes) {
        elements.push_back({{},
                            note.pitch,
                            note.duration.Numerator(),
                            note.duration.Denominator(),
                            static_cast<int>(elements.size()),
                            note.measure,
                            note.text});
    }
    return elements;
}

Elements BuildPitches(Notes notes)
{
    Elements elements;
    for (const AnNote& note : notes)
        elements.push_back({.pitch = note.pitch});
    return elements;
}

Elements BuildRhythm(Notes notes)
{
    Elements elements;
    for (const AnNote& note : notes)
        elements.push_back(Lasting(note.duration));
    return elements;
}

Elements BuildIntervals(Notes notes)
{
    Elements elements;
    Interval interval;
    for (std::size_t previous = 0, i = 1; i < notes.size(); ++i) {
        if (notes[i].Counts())
            SetInterval(interval, notes[std::exchange(previous, i)].pitch, notes[i].pitch);
        elements.push_back({.interval = notes[i].Counts() ? interval : Interval()});
    }
    return elements;
}

/// Each move is a repetition, a step (which a second stands for) or a leap (a third).
Elements OutlineOf(Elements elements)
{
    for (Element& element : elements) {
        const Interval exact = std::exchange(element.interval, {});
        if (exact.number > IntervalNumber::Unison) {
            element.interval.number = std::clamp(exact.number, IntervalNumber::Second, IntervalNumber::Third);
            element.interval.direction = exact.direction;
        }
    }
    return elements;
}

Elements BuildOutline(Notes notes)
{
    return OutlineOf(BuildIntervals(notes));
}

Elements BuildRhythmIntervals(Notes notes)
{
    Elements elements;
    Interval interval;
    const AnNote* previous = nullptr;
    for (const AnNote& note : notes) {
        if (!note.Counts()) {
            elements.push_back(kGap);
        } else if (const AnNote* from = std::exchange(previous, &note)) {
            SetInterval(interval, from->pitch, note.pitch);
            elements.push_back(Lasting(from->duration, interval));
        }
    }
    return elements;
}

Elements BuildRhythmApproxIntervals(Notes notes)
{
    Elements elements = BuildRhythmIntervals(notes);
    for (Element& element : elements)
        element.interval.quality = Quality::None;
    return elements;
}

Elements BuildRelativeRhythm(Notes notes)
{
    Elements elements;
    Fraction reference;
    for (const AnNote& note : notes) {
        if (!reference.IsZero())
            elements.push_back(note.duration.IsZero() ? kGap : Lasting(note.duration / reference));
        if (!note.duration.IsZero())
            reference = note.duration;
    }
    return elements;
}

Elements BuildFiguredBass(Notes notes)
{
    constexpr std::size_t kLongestFigure = 7;
    if (notes.empty())
        return {};
    Elements elements = BuildIntervals(notes);
    elements.emplace(elements.begin());
    for (std::size_t i = 0; i < notes.size(); ++i)
        elements[i].text = i == 0 || notes[i].Counts() ? notes[i].text.substr(0, kLongestFigure) : elements[i - 1].text;
    return elements;
}

std::string WholeText(const Element& element)
{
    return NoteText(element.pitch, element.interval, {element.numerator, element.denominator}, element.text) + ";";
}

std::string IntervalNumberText(const Element& element)
{
    return WholeText({.interval = {element.interval.number}});
}

std::string OutlineText(const Element& element)
{
    if (element.interval.number == IntervalNumber::None)
        return "0;";
    return std::string(element.interval.number == IntervalNumber::Second ? "1" : "2") +
           (element.interval.direction == Direction::Falling ? ">;" : "<;");
}

std::string PlaceholderText(const Element&)
{
    return WholeText({});
}

std::string NoText(const Element&)
{
    return {};
}

Elements BuildNothing(Notes)
{
    return {};
}

/// What a note read from a file gives, alone: what the builder would take from it, but nothing of its neighbours.
Element VoiceElement(const AnNote& note, int index)
{
    return {{}, note.pitch, note.duration.Numerator(), note.duration.Denominator(), index, note.measure, note.text};
}

Element PitchElement(const AnNote& note, int)
{
    return {.pitch = note.pitch};
}

/// A note that is read has no interval.
Element IntervalElement(const AnNote&, int)
{
    return {};
}

Element DurationElement(const AnNote& note, int)
{
    return Lasting(note.duration);
}

Element RatioElement(const AnNote&, int)
{
    return kGap;
}

Element FigureElement(const AnNote& note, int)
{
    return {.text = note.text.substr(0, 7)};
}

constexpr std::uint32_t Code(const char (&name)[5])
{
    std::uint32_t code = 0;
    for (int i = 0; i < 4; ++i)
        code = code << 8 | static_cast<unsigned char>(name[i]);
    return code;
}

struct CriterionInfo {
    std::uint32_t code;
    std::string_view key;
    std::string_view name;
    Elements (*build)(Notes);
    std::string (*text)(const Element&);
    Matcher* match;
    int extraNotes;  ///< 1 where n elements are taken to span n + 1 notes.
    /// For the kinds that are made of notes: an element from a note of a file, and the line that an element gives.
    Element (*read)(const AnNote&, int index);
    std::string (*line)(const Element&);
};

// clang-format off
constexpr CriterionInfo kCriteria[] = {
    {Code("voic"), "voice",                 "notes and rhythm",               BuildVoice,                 WholeText,          MatchExactly,       0, VoiceElement,    WholeText},
    {Code("exno"), "notes",                 "exact notes",                    BuildPitches,               WholeText,          MatchExactly,       0, PitchElement,    WholeText},
    {Code("exin"), "interval",              "exact intervals",                BuildIntervals,             WholeText,          MatchExactly,       1, IntervalElement, WholeText},
    {Code("__in"), "approxinterval",        "intervals",                      BuildIntervals,             IntervalNumberText, MatchAnyQuality,    1, IntervalElement, IntervalNumberText},
    {Code("outl"), "outline",               "outline",                        BuildOutline,               OutlineText,        MatchExactly,       0, nullptr,         nullptr},
    {Code("rhyt"), "rhythm",                "exact rhythm",                   BuildRhythm,                WholeText,          MatchExactly,       0, DurationElement, WholeText},
    {Code("rhin"), "rhythm_interval",       "exact intervals and rhythm",     BuildRhythmIntervals,       WholeText,          MatchExactly,       1, DurationElement, WholeText},
    {Code("rapi"), "rhythm_approxinterval", "intervals and rhythm",           BuildRhythmApproxIntervals, WholeText,          MatchExactly,       1, DurationElement, WholeText},
    {Code("rery"), "relative rhythm",       "rhythm",                         BuildRelativeRhythm,        PlaceholderText,    MatchExactly,       1, RatioElement,    PlaceholderText},
    {Code("orin"), "intervalorn",           "intervals (with ornamentation)", BuildIntervals,             NoText,             MatchWithOrnaments, 1, IntervalElement, WholeText},
    {Code("fb__"), "figured bass",          "Figured bass",                   BuildFiguredBass,           WholeText,          MatchExactly,       0, FigureElement,   WholeText},
    {Code("text"), "text",                  "text",                           BuildNothing,               NoText,             MatchExactly,       0, nullptr,         nullptr},
};
// clang-format on
static_assert(std::size(kCriteria) == kCriterionKinds.size() + 1, "every kind but Text belongs to a voice");

const CriterionInfo& GetInfo(CriterionKind kind)
{
    return kCriteria[static_cast<int>(kind)];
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

SearchCriterion::SearchCriterion(CriterionKind kind, Notes notes) : m_kind(kind), m_elements(GetInfo(kind).build(notes))
{
}

std::optional<AnNote> SearchCriterion::GetNote(int index) const
{
    if (index < 0 || index >= std::ssize(m_elements) || !GetInfo(m_kind).read)
        return std::nullopt;
    AnNote note;
    if (m_kind == CriterionKind::RelativeRhythm)
        return note;
    const Element& element = m_elements[index];
    note.pitch = element.pitch;
    note.duration = Fraction(element.numerator, element.denominator);
    note.measure = m_kind == CriterionKind::Voice ? element.measure : note.measure;
    note.text = element.text;
    return note;
}

int SearchCriterion::BuildFrom(const SearchCriterion& source)
{
    Reset();
    if (source.m_kind != CriterionKind::Voice)
        return -1;
    if (m_kind == CriterionKind::Voice)
        return 0;
    std::vector<AnNote> notes;
    for (int i = 0; i < std::ssize(source.m_elements); ++i)
        notes.push_back(*source.GetNote(i));
    m_elements = GetInfo(m_kind).build(notes);
    return 0;
}

int SearchCriterion::BuildFromIntervals(const SearchCriterion& source)
{
    Reset();
    if (m_kind != CriterionKind::Outline || source.m_kind != CriterionKind::Interval)
        return -1;
    m_elements = OutlineOf(source.m_elements);
    return 0;
}

SearchCriterion::SearchCriterion(std::string_view text) : m_kind(CriterionKind::Text)
{
    for (const char c : text)
        AppendCharacter(c);
    AppendTextEnd();
}

namespace {

/// A character may be a zero byte too, so the end of a text is an element that no character gives.
bool IsTextEnd(const Element& element)
{
    return element.numerator == 0 && element.denominator == 0;
}

}  // namespace

void SearchCriterion::InsertAt(const Element& element, int index)
{
    if (index >= 0 && index <= std::ssize(m_elements))
        m_elements.insert(m_elements.begin() + index, element);
}

void SearchCriterion::RemoveAt(int index)
{
    if (index >= 0 && index < std::ssize(m_elements))
        m_elements.erase(m_elements.begin() + index);
}

void SearchCriterion::AppendCharacter(char character)
{
    Append({.numerator = static_cast<unsigned char>(character)});
}

void SearchCriterion::AppendTextEnd()
{
    Append({.numerator = 0, .denominator = 0});
}

std::string SearchCriterion::GetCharacters() const
{
    std::string characters;
    for (const Element& element : m_elements) {
        if (IsTextEnd(element))
            break;
        characters += static_cast<char>(element.numerator);
    }
    return characters;
}

bool SearchCriterion::LoadFromFile(const Path& path)
{
    const auto read = GetInfo(m_kind).read;
    LineFile file;
    if (!read || !file.Open(path))
        return false;
    for (int index = 0; const auto line = file.NextLine(); ++index)
        m_elements.push_back(read(ParseNote(*line), index));
    return true;
}

bool SearchCriterion::SaveToFile(const Path& path) const
{
    const auto line = GetInfo(m_kind).line;
    if (!line)
        return false;
    LineFile file;
    // Writing without the lines that could not be read would lose them.
    if (!file.Open(path) && FileExists(path))
        return false;
    for (const Element& element : m_elements) {
        std::string text = line(element);
        text.pop_back();
        file.AddLine(std::move(text));
    }
    return file.Close();
}

std::string SearchCriterion::GetText(int first, int count) const
{
    std::string text;
    for (int i = first; i < std::ssize(m_elements) && (count < 0 || i - first < count); ++i)
        text += GetInfo(m_kind).text(m_elements[i]);
    return text;
}

std::vector<Match> SearchCriterion::FindBeginnings(const Pattern& pattern, int minimum) const
{
    std::vector<Match> matches = GetInfo(m_kind).match(m_elements, pattern, std::max(minimum, 1));
    for (Match& match : matches)
        match.notes += GetInfo(m_kind).extraNotes;
    return matches;
}

int SearchCriterion::Find(int start, const SearchCriterion& query, int& length) const
{
    if (query.m_kind != m_kind || query.m_elements.empty() || start < 0 || start >= std::ssize(m_elements))
        return -1;
    const Pattern pattern{query.m_elements};
    // A match looks only forwards, so the elements before the start need not be seen.
    const std::vector<Match> matches =
        GetInfo(m_kind).match(std::span(m_elements).subspan(start), pattern, pattern.GetLength());
    if (matches.empty())
        return -1;
    length = matches.front().notes;
    return start + matches.front().start;
}

std::optional<Match> SearchCriterion::FindNext(int& position, const SearchCriterion& query) const
{
    int length = 0;
    position = Find(position, query, length);
    if (position < 0)
        return std::nullopt;
    const int elements = static_cast<int>(query.GetElements().size());
    return Match{position, elements, elements, length + GetInfo(m_kind).extraNotes};
}

/// What `FindNext` from 0, and then from each find on, would give, in one pass.
std::vector<Match> SearchCriterion::FindAll(const SearchCriterion& query) const
{
    const Pattern pattern{query.m_elements};
    return query.m_kind == m_kind ? FindBeginnings(pattern, pattern.GetLength()) : std::vector<Match>();
}

}  // namespace partora::analysis

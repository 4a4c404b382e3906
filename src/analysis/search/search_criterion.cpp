#include "analysis/search/search_criterion.h"

#include "analysis/search/matching.h"

#include <algorithm>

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
Elements BuildOutline(Notes notes)
{
    Elements elements = BuildIntervals(notes);
    for (Element& element : elements) {
        const Interval exact = std::exchange(element.interval, {});
        if (exact.number > IntervalNumber::Unison) {
            element.interval.number = std::clamp(exact.number, IntervalNumber::Second, IntervalNumber::Third);
            element.interval.direction = exact.direction;
        }
    }
    return elements;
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

struct CriterionInfo {
    std::string_view key;
    std::string_view name;
    Elements (*build)(Notes);
    std::string (*text)(const Element&);
    Matcher* match;
    int extraNotes;  ///< 1 where n elements are taken to span n + 1 notes.
};

// clang-format off
constexpr CriterionInfo kCriteria[] = {
    {"voice",                 "notes and rhythm",               BuildVoice,                 WholeText,          MatchExactly,       0},
    {"notes",                 "exact notes",                    BuildPitches,               WholeText,          MatchExactly,       0},
    {"interval",              "exact intervals",                BuildIntervals,             WholeText,          MatchExactly,       1},
    {"approxinterval",        "intervals",                      BuildIntervals,             IntervalNumberText, MatchAnyQuality,    1},
    {"outline",               "outline",                        BuildOutline,               OutlineText,        MatchExactly,       0},
    {"rhythm",                "exact rhythm",                   BuildRhythm,                WholeText,          MatchExactly,       0},
    {"rhythm_interval",       "exact intervals and rhythm",     BuildRhythmIntervals,       WholeText,          MatchExactly,       1},
    {"rhythm_approxinterval", "intervals and rhythm",           BuildRhythmApproxIntervals, WholeText,          MatchExactly,       1},
    {"relative rhythm",       "rhythm",                         BuildRelativeRhythm,        PlaceholderText,    MatchExactly,       1},
    {"intervalorn",           "intervals (with ornamentation)", BuildIntervals,             NoText,             MatchWithOrnaments, 1},
    {"figured bass",          "Figured bass",                   BuildFiguredBass,           WholeText,          MatchExactly,       0},
};
// clang-format on
static_assert(std::size(kCriteria) == kCriterionKinds.size());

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

SearchCriterion::SearchCriterion(CriterionKind kind, Notes notes) : m_kind(kind), m_elements(GetInfo(kind).build(notes))
{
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

std::vector<Match> SearchCriterion::FindAll(const SearchCriterion& query) const
{
    const Pattern pattern{query.m_elements};
    return query.m_kind == m_kind ? FindBeginnings(pattern, pattern.GetLength()) : std::vector<Match>();
}

}  // namespace partora::analysis

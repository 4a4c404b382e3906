/*
 * Turns the text form of a score into parts, staves, measures, voices and events, and writes it
 * back. Reading goes line by line: the first word of a line picks what it adds, and each line adds
 * to the part, staff or measure opened last, so the order of lines carries the nesting. Writing
 * walks the same tree from the outside in. Both directions keep a running signature for each
 * staff, so a measure states only what changes.
 */
#include "platform/smrdecoder/text_score.h"

#include "base/text.h"

#include <algorithm>
#include <bit>
#include <span>

namespace smr {
namespace {

using namespace partora;
using Words = std::span<const std::string_view>;

constexpr std::string_view kHeading = "smr-text 1";
constexpr std::string_view kLetters = "CDEFGAB";
constexpr std::string_view kRest = "r";
// These names and those of the bars stand in the order of their enumerators, since reading and
// writing cast between index and enumerator.
constexpr std::string_view kClefNames[] = {"treble", "bass", "alto"};
constexpr std::string_view kBarNames[] = {"single", "double", "final"};
constexpr int kShortestDivision = 64;
constexpr int kMostAccidentals = 7;

// An unknown name leaves a value past the last enumerator, so the result counts only when this
// returns true.
template <class Enum>
bool ReadName(std::string_view word, Words names, Enum& value)
{
    const auto found = std::ranges::find(names, word);
    value = static_cast<Enum>(found - names.begin());
    return found != names.end();
}

// Both numbers must be above zero. A lone "4" is front and back at once and would pass as 4/4, so
// the count of pieces is checked too.
bool ReadRatio(std::string_view word, Ratio& ratio)
{
    const auto numbers = Split(word, '/');
    ratio = {ParseInt(numbers.front()).value_or(0), ParseInt(numbers.back()).value_or(0)};
    return numbers.size() == 2 && ratio.first > 0 && ratio.second > 0;
}

bool ReadAttribute(std::string_view word, Measure& measure)
{
    const auto sides = Split(word, '=');
    if (sides.size() != 2)
        return false;
    const std::string_view name = sides[0];
    const std::string_view value = sides[1];
    Signature& signature = measure.signature;
    if (name == "clef")
        return ReadName(value, kClefNames, signature.clef);
    if (name == "bar")
        return ReadName(value, kBarNames, measure.bar);
    if (name == "time")
        return ReadRatio(value, signature.time);
    if (name == "metro")
        return ReadRatio(value, signature.metronome);
    if (name == "key") {
        // A key that is no number becomes 8, which the range check below then refuses.
        signature.key = ParseInt(value).value_or(kMostAccidentals + 1);
        return -kMostAccidentals <= signature.key && signature.key <= kMostAccidentals;
    }
    measure.label = value;
    return name == "label";
}

// Takes "C4" or "Bb3": the last digit is the octave and the letter the step within it, so "Bb3"
// gives 3 * 7 + 6 = 27. The length is tested first, so that an empty word is never indexed.
std::optional<Note> ParseNote(std::string_view word)
{
    const bool altered = word.size() == 3 && (word[1] == '#' || word[1] == 'b');
    if ((word.size() != 2 && !altered) || kLetters.find(word[0]) == kLetters.npos || !IsDigit(word.back()))
        return std::nullopt;
    const int octave = word.back() - '0';
    return Note{octave * Note::kStepsPerOctave + static_cast<int>(kLetters.find(word[0])), altered ? word[1] : ' '};
}

bool ReadEvent(std::string_view word, Event& event)
{
    // The tie mark ends the word, so it comes off before the division is parsed: "C4+E4/8~" leaves
    // "C4+E4/8".
    event.tied = word.ends_with('~');
    word.remove_suffix(event.tied ? 1 : 0);
    const auto sides = Split(word, '/');
    event.division = ParseInt(sides.back()).value_or(0);
    // The sign is tested before the cast to unsigned; what remains must be a power of two from 1
    // to 64.
    if (sides.size() != 2 || event.division > kShortestDivision || event.division < 1 ||
        !std::has_single_bit(static_cast<unsigned>(event.division)))
        return false;
    if (sides[0] == kRest)
        return true;
    for (const std::string_view name : Split(sides[0], '+')) {
        const std::optional<Note> note = ParseNote(name);
        if (!note)
            return false;
        event.notes.push_back(*note);
    }
    return true;
}

bool ReadStaffLine(std::string_view keyword, Words words, Staff& staff)
{
    if (keyword == "measure") {
        // A measure starts with the signature of the one before it, or with the defaults at the
        // head of a staff, and its attributes then overwrite that. Label and bar line do not carry
        // over.
        staff.push_back({staff.empty() ? Signature{} : staff.back().signature});
        return std::ranges::all_of(words, [&](std::string_view word) { return ReadAttribute(word, staff.back()); });
    }
    if (keyword != "voice" || staff.empty())
        return false;
    Voice& voice = staff.back().voices.emplace_back();
    return std::ranges::all_of(words, [&](std::string_view word) { return ReadEvent(word, voice.emplace_back()); });
}

bool ReadLine(std::string_view line, Score& score)
{
    const std::vector<std::string_view> words = SplitWords(line);
    if (words.empty())
        return true;
    const std::string_view keyword = words.front();
    const Words arguments = Words(words).subspan(1);
    // The name is the rest of the line rather than a single word, so it may contain blanks.
    if (keyword == "part")
        score.push_back({std::string(Trim(Trim(line).substr(keyword.size())))});
    else if (score.empty())
        return false;
    else if (keyword == "lyrics")
        score.back().lyrics.assign(arguments.begin(), arguments.end());
    else if (keyword == "staff")
        score.back().staves.emplace_back();
    else
        return !score.back().staves.empty() && ReadStaffLine(keyword, arguments, score.back().staves.back());
    return true;
}

// An event without notes is written as a rest, and the blank that stands for no accidental is
// dropped: "C 4" becomes "C4".
std::string EventText(const Event& event)
{
    std::string text;
    for (const Note& note : event.notes)
        text += (text.empty() ? "" : "+") + ReplaceAll(note.Name(), " ", "");
    return Format("%s/%d%s", text.empty() ? std::string(kRest) : text, event.division, event.tied ? "~" : "");
}

// `before` must be the signature that reading would have reached at this point. After a measure
// with key 2, another with key 2 writes nothing, while a return to 0 writes "key=0".
std::string MeasureText(const Measure& measure, const Signature& before)
{
    const auto& [clef, key, time, metronome] = measure.signature;
    std::string text = "measure";
    if (clef != before.clef)
        text += " clef=" + std::string(kClefNames[static_cast<int>(clef)]);
    if (key != before.key)
        text += Format(" key=%d", key);
    if (time != before.time)
        text += Format(" time=%d/%d", time.first, time.second);
    if (metronome != before.metronome)
        text += Format(" metro=%d/%d", metronome.first, metronome.second);
    if (!measure.label.empty())
        text += " label=" + measure.label;
    if (measure.bar != BarType::Single)
        text += " bar=" + std::string(kBarNames[static_cast<int>(measure.bar)]);
    for (const Voice& voice : measure.voices) {
        text += "\nvoice";
        for (const Event& event : voice)
            text += ' ' + EventText(event);
    }
    return text + '\n';
}

}  // namespace

std::string Note::Name() const
{
    // Step 28 gives letter 28 % 7 = 0 and octave 28 / 7 = 4, hence "C 4". The octave is one digit,
    // so steps must lie from 0 to kHighestStep.
    return {kLetters[step % kStepsPerOctave], accidental, static_cast<char>('0' + step / kStepsPerOctave)};
}

std::optional<Score> ParseScore(std::string_view text)
{
    const std::vector<std::string_view> lines = SplitLines(text);
    // The heading is required even for an empty score; a text with nothing after it gives a score
    // without parts.
    if (lines.empty() || Trim(lines.front()) != kHeading)
        return std::nullopt;
    Score score;
    for (const std::string_view line : Words(lines).subspan(1)) {
        if (!ReadLine(line, score))
            return std::nullopt;
    }
    return score;
}

std::string WriteScore(const Score& score)
{
    std::string text = std::string(kHeading) + '\n';
    for (const Part& part : score) {
        text += part.name.empty() ? "part\n" : "part " + part.name + '\n';
        if (!part.lyrics.empty()) {
            text += "lyrics";
            for (const std::string& name : part.lyrics)
                text += ' ' + name;
            text += '\n';
        }
        for (const Staff& staff : part.staves) {
            text += "staff\n";
            // Starts afresh for each staff, as reading does, so no staff depends on the signature
            // of the one above it.
            Signature before;
            for (const Measure& measure : staff) {
                text += MeasureText(measure, before);
                before = measure.signature;
            }
        }
    }
    return text;
}

}  // namespace smr

/*
 * Converts between AnNote and its comma-separated text. ParseNote cuts the text at the first
 * comma, reads letter, accidental and octave from the left part and the duration from the right,
 * and leaves the other fields at their defaults. NoteText goes back by indexing the text tables
 * with enum values, so each table must keep the order of its enum.
 */
#include "analysis/values/an_note.h"

#include "base/text.h"

#include <algorithm>

namespace partora::analysis {

namespace {

constexpr std::size_t kLongestText = 19;
constexpr std::size_t kLongestNote = 31;
constexpr int kHighestOctave = 12;

constexpr std::string_view kLetterTexts[] = {"", "C", "D", "E", "F", "G", "A", "B", "~", "_"};
constexpr std::string_view kAccidentalTexts[] = {"", "bb", "b", "", "#", "##"};
constexpr std::string_view kNumberTexts[] = {"", "0", "~", "2", "3", "4", "5", "6", "7", "8"};
// Quality has no values 1 and 2, so two filler entries keep DoublyDiminished, which is 3, in its
// place.
constexpr std::string_view kQualityTexts[] = {"", "--", "--", "--", "-", "min", "j", "Maj", "+", "++"};
constexpr std::string_view kDirectionTexts[] = {"", "", "<", ">"};

void ReadLetter(std::string_view text, Pitch& pitch)
{
    constexpr std::string_view kLetters = "CDEFGAB";
    for (const char c : ToUpper(text)) {
        // These signs do not end the search, since both sort after 'H': a letter further on in the
        // text replaces them.
        if (c == '_' || c == '~')
            pitch.letter = c == '_' ? Letter::Placeholder : Letter::Rest;
        if (c < 'A' || c > 'H')
            continue;
        pitch.accidental = Accidental::Natural;
        if (c != 'H')
            pitch.letter = static_cast<Letter>(kLetters.find(c) + 1);
        return;
    }
}

void ReadSign(std::string_view text, char sign, Accidental once, Accidental twice, Pitch& pitch)
{
    if (const std::size_t at = text.find(sign); at != std::string_view::npos)
        pitch.accidental = text.substr(at + 1).starts_with(sign) ? twice : once;
}

/// A lower-case "b" is both the letter and its flat.
Pitch ParsePitch(std::string_view text)
{
    Pitch pitch;
    ReadLetter(text, pitch);
    ReadSign(text, '#', Accidental::Sharp, Accidental::DoubleSharp, pitch);
    // Must come after ReadLetter, which resets the accidental to Natural. The text keeps its case
    // here, so "Bb" is B flat, "bb" B double flat and "B" B natural.
    ReadSign(text, 'b', Accidental::Flat, Accidental::DoubleFlat, pitch);
    // Only the first digit counts, and it is stored one higher: "A5" gives 6.
    if (const auto digit = std::ranges::find_if(text, IsDigit); digit != text.end())
        pitch.octave = static_cast<std::int16_t>(*digit - '0' + 1);
    return pitch;
}

Fraction ParseDuration(std::string_view text)
{
    const std::vector<std::string_view> terms = Split(text.substr(0, text.find(':')), '/');
    const int numerator = terms[0].empty() ? -1 : LeadingInt(terms[0]);
    const int denominator = terms.size() > 1 ? LeadingInt(terms[1]) : 1;
    return {numerator, std::max(denominator, 1)};
}

}  // namespace

int AnNote::SetText(std::string_view newText)
{
    if (newText.size() > kLongestText)
        return 0;
    text = newText;
    // The added one tells an accepted empty text, 1, from a refused text, 0.
    return static_cast<int>(text.size()) + 1;
}

AnNote ParseNote(std::string_view text)
{
    // A text of white space alone makes the search return npos, on which substr would throw; the
    // minimum gives an empty view instead.
    text = text.substr(std::min(text.find_first_not_of("\t\n\r "), text.size()), kLongestNote);
    const std::size_t comma = text.find(',');
    return {ParsePitch(text.substr(0, comma)),
            ParseDuration(comma == std::string_view::npos ? "" : text.substr(comma + 1))};
}

std::string PitchClassText(Pitch pitch)
{
    return std::string(kLetterTexts[static_cast<int>(pitch.letter)])
        .append(kAccidentalTexts[static_cast<int>(pitch.accidental)]);
}

std::string NoteText(Pitch pitch, Interval interval, RawRatio duration, std::string_view text)
{
    std::string result = PitchClassText(pitch);
    // B flat with octave 5, a falling perfect fifth and 1/4 come out as "Bb45j>,1/4,": the octave
    // is printed one lower, directly before the interval number.
    if (pitch.octave > 0 && pitch.octave <= kHighestOctave)
        result += std::to_string(pitch.octave - 1);
    result += kNumberTexts[static_cast<int>(interval.number)];
    result += kQualityTexts[static_cast<int>(interval.quality)];
    result += kDirectionTexts[static_cast<int>(interval.direction)];
    result += Format(",%i/%i,", duration.numerator, duration.denominator);
    return result.append(text);
}

std::string NoteText(const AnNote& note)
{
    return NoteText(note.pitch, note.interval, {note.duration.Numerator(), note.duration.Denominator()}, note.text);
}

}  // namespace partora::analysis

/*
 * Converts between Latin-1 and UTF-8, cuts texts into pieces, and reads and writes numbers without
 * regard to the user's locale. The pieces that `Trim` and the splitting functions return are views
 * into the caller's text and hold only as long as it does. The number readers share `NumberText`
 * for what `from_chars` would refuse; the `Parse` pair then insists on the whole text, while the
 * `Leading` pair takes what it can.
 */
#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace partora {
namespace {

// Bytes from 0x80 up pass unchanged, so UTF-8 sequences stay intact, and the locale has no say as
// it would in `tolower`.
char LowerCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char UpperCase(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsContinuationByte(char c)
{
    return (c & 0xC0) == 0x80;
}

/// `from_chars` takes neither white space nor a plus sign.
std::string_view NumberText(std::string_view text)
{
    text = Trim(text);
    // "+5" becomes "5", but "+-5" keeps its plus so that `from_chars` refuses it; stripped, it
    // would pass as -5.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    return text;
}

}  // namespace

std::string Latin1ToUtf8(std::string_view latin1)
{
    std::string utf8;
    for (const unsigned char c : latin1) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            // For 0xE9 the shift gives 3, so the lead byte is 0xC3; the low six bits, 0x29, make
            // the second byte 0xA9.
            utf8 += static_cast<char>(0xC0 | c >> 6);
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

std::string Utf8ToLatin1(std::string_view utf8)
{
    std::string latin1;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = utf8[i++];
        if (lead < 0x80) {
            latin1 += static_cast<char>(lead);
            continue;
        }
        // All continuation bytes are consumed together, so that a longer character such as E2 82
        // AC gives one "?" and not three.
        const std::size_t tail = i;
        while (i < utf8.size() && IsContinuationByte(utf8[i]))
            ++i;
        // The leads 0xC2 and 0xC3 cover exactly U+0080 to U+00FF, the part of Latin-1 beyond
        // ASCII.
        const bool fits = (lead == 0xC2 || lead == 0xC3) && i == tail + 1;
        // The cast keeps the low byte: C3 A9 gives 0x30C0 | 0x29 = 0x30E9, hence 0xE9.
        latin1 += fits ? static_cast<char>(lead << 6 | (utf8[tail] & 0x3F)) : '?';
    }
    return latin1;
}

std::string ToLower(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), LowerCase);
    return result;
}

std::string ToUpper(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), UpperCase);
    return result;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, {}, LowerCase, LowerCase);
}

bool EndsWithNoCase(std::string_view text, std::string_view ending)
{
    // The sizes are compared first, because the subtraction would wrap around for a text shorter
    // than the ending.
    return text.size() >= ending.size() && EqualsNoCase(text.substr(text.size() - ending.size()), ending);
}

bool AllDigits(std::string_view text)
{
    return std::ranges::all_of(text, IsDigit);
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> fields;
    for (std::size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1))
        fields.push_back(text.substr(0, end));
    fields.push_back(text);
    return fields;
}

std::vector<std::string_view> SplitWords(std::string_view text)
{
    std::vector<std::string_view> words;
    // Trimming before each word ensures that it has at least one character, so the loop always
    // advances.
    while (!(text = Trim(text)).empty()) {
        words.emplace_back(text.begin(), std::ranges::find_if(text, IsSpace));
        text.remove_prefix(words.back().size());
    }
    return words;
}

std::vector<std::string_view> SplitLines(std::string_view text)
{
    // `Split` returns at least one field, so `back` is valid. Only one empty field is dropped:
    // "a\n" is one line, "a\n\n" two, and an empty text none.
    std::vector<std::string_view> lines = Split(text, '\n');
    if (lines.back().empty())
        lines.pop_back();
    for (std::string_view& line : lines) {
        if (line.ends_with('\r'))
            line.remove_suffix(1);
    }
    return lines;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    // An empty `from` would be found at 0 again and again without progress. Inserted text is not
    // searched, so "aaa" with "aa" replaced by "b" gives "ba".
    for (std::size_t at; !from.empty() && (at = text.find(from)) != text.npos; text.remove_prefix(at + from.size()))
        result.append(text.substr(0, at)).append(to);
    return result.append(text);
}

std::optional<int> ParseInt(std::string_view text, int base)
{
    text = NumberText(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value, base);
    // Stopping short of the end means something follows the number, as in "12x".
    return error == std::errc{} && end == text.end() ? std::optional(value) : std::nullopt;
}

std::optional<double> ParseReal(std::string_view text)
{
    text = NumberText(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
    // `from_chars` also accepts "inf" and "nan", which are turned away here.
    return error == std::errc{} && end == text.end() && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

int LeadingInt(std::string_view text)
{
    text = NumberText(text);
    int value = 0;
    // On overflow `from_chars` leaves `value` alone, so the sign in the text decides the limit.
    // Without any digits it stays 0.
    if (std::from_chars(text.begin(), text.end(), value).ec == std::errc::result_out_of_range)
        return text.starts_with('-') ? INT_MIN : INT_MAX;
    return value;
}

double LeadingReal(std::string_view text)
{
    text = NumberText(text);
    // `from_chars` reads hexadecimal digits only without their "0x".
    const bool negative = text.starts_with('-');
    const std::string_view digits = text.substr(negative ? 1 : 0);
    double value = 0;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        // The sign stands before the "0x", so it is applied afterwards: "-0x10" is read as 16 and
        // becomes -16.
        std::from_chars(digits.begin() + 2, digits.end(), value, std::chars_format::hex);
        value = negative ? -value : value;
    } else {
        std::from_chars(text.begin(), text.end(), value);
    }
    return std::isfinite(value) ? value : 0;
}

std::string detail::FormatInCLocale(const char* format, ...)
{
    static const locale_t kCLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    // `uselocale` affects the calling thread only; the locale it returns is put back at the end.
    const locale_t userLocale = uselocale(kCLocale);

    std::string result(120, '\0');
    // A text of 200 characters does not fit the first 120; the string grows to 200 and the second
    // pass fits. The argument list is started anew each time because `vsnprintf` uses it up.
    for (bool fitted = false; !fitted;) {
        va_list arguments;
        va_start(arguments, format);
        // The extra one is the string's own closing null, so exactly 120 characters still fit. An
        // error, reported as a negative length, gives an empty text.
        const std::size_t length = std::max(0, std::vsnprintf(result.data(), result.size() + 1, format, arguments));
        va_end(arguments);
        fitted = length <= result.size();
        result.resize(length);
    }

    uselocale(userLocale);
    return result;
}

}  // namespace partora

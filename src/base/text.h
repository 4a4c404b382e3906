/// Texts and numbers as files hold them: eight bits a character (Latin-1), and a point before the decimals whatever
/// the user's locale says.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace partora {

std::string Latin1ToUtf8(std::string_view latin1);
/// A character that Latin-1 lacks, or a malformed sequence, becomes "?".
std::string Utf8ToLatin1(std::string_view utf8);

/// Case is that of ASCII; other characters stay as they are.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool EndsWithNoCase(std::string_view text, std::string_view ending);

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/// True for the empty text too.
bool AllDigits(std::string_view text);

std::string_view Trim(std::string_view text);
/// Empty fields are kept: "a,,b" has three, "" has one.
std::vector<std::string_view> Split(std::string_view text, char separator);
/// The runs between white space.
std::vector<std::string_view> SplitWords(std::string_view text);
/// Lines without their LF or CR LF. The last needs no line end.
std::vector<std::string_view> SplitLines(std::string_view text);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// The whole text as a signed number, white space around it allowed; none when it is anything else or out of range.
std::optional<int> ParseInt(std::string_view text, int base = 10);
std::optional<double> ParseReal(std::string_view text);
/// The number that the text starts with, or 0, as `atoi` and `atof` read it. Out of range, an integer is clamped and
/// a real is 0.
int LeadingInt(std::string_view text);
double LeadingReal(std::string_view text);

namespace detail {

std::string FormatInCLocale(const char* format, ...);

template <class T>
auto FormatArgument(const T& value)
{
    if constexpr (std::is_same_v<T, std::string>) {
        return value.c_str();
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int>(value);
    } else {
        static_assert(std::is_scalar_v<std::decay_t<T>>, "Format takes numbers, std::string and C strings");
        return value;
    }
}

}  // namespace detail

/// `printf` into a string. "%s" also takes a `std::string`, "%d" an enumerator.
template <class... Arguments>
std::string Format(const char* format, const Arguments&... arguments)
{
    return detail::FormatInCLocale(format, detail::FormatArgument(arguments)...);
}

}  // namespace partora

/*
 * Turns rule text into lexemes on demand, moving one position forward through a view of the text.
 * Next first drops blanks and comments, then tries numbers, quoted texts, words and signs in that
 * order. The counting methods only measure ahead; Take alone moves the position and counts line
 * breaks, so whatever is consumed has to go through it.
 */
#include "textformat/ruska/scanner.h"

#include "base/text.h"

#include <algorithm>

namespace partora::ruska {
namespace {

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsInName(char c)
{
    return IsLetter(c) || IsDigit(c);
}

/// A carriage return or another control character is a stray character.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

bool IsInQuotes(char c)
{
    return c != '"' && c != '\n';
}

}  // namespace

std::size_t Scanner::CountWhile(std::size_t from, bool (*accepts)(char)) const
{
    // The bound matters for an unclosed quote: past the end Peek gives '\0', which IsInQuotes
    // accepts.
    while (m_at + from < m_text.size() && accepts(Peek(from)))
        ++from;
    return from;
}

std::size_t Scanner::CountUntil(std::size_t from, std::string_view closing, std::size_t included) const
{
    const std::size_t found = m_text.find(closing, m_at + from);
    // The find position is absolute, the result relative to m_at. npos passes through, and the
    // substr in Take cuts it to what is left.
    return found == std::string_view::npos ? found : found + included - m_at;
}

std::string_view Scanner::Take(std::size_t length)
{
    const std::string_view taken = m_text.substr(m_at, length);
    m_at += taken.size();
    m_line += static_cast<int>(std::ranges::count(taken, '\n'));
    return taken;
}

bool Scanner::SkipBlankOrComment()
{
    const std::string_view rest = m_text.substr(m_at);
    if (IsBlank(Peek()))
        Take(1);
    else if (rest.starts_with("//") || rest.starts_with('%'))
        Take(CountUntil(0, "\n", 0));
    else if (rest.starts_with("/*"))
        Take(CountUntil(2, "*/", 2));
    else if (rest.starts_with('#') && (m_at == 0 || m_text[m_at - 1] == '\n'))
        m_echo += Take(CountUntil(0, "\n", 1));
    else
        return false;
    return true;
}

Lexeme Scanner::ReadNumber()
{
    // Next has checked the first character, a digit or a minus. In "-3.5" whole is 2 and the real
    // takes 4 characters; "12." gives the integer 12 and leaves the point.
    const std::size_t whole = CountWhile(1, IsDigit);
    if (Peek(whole) == '.' && IsDigit(Peek(whole + 1)))
        return {{0, Token::Real}, Take(CountWhile(whole + 1, IsDigit))};
    return {{0, Token::Integer}, Take(whole)};
}

Lexeme Scanner::Next()
{
    while (m_at < m_text.size()) {
        if (SkipBlankOrComment())
            continue;
        if (IsDigit(Peek()) || (Peek() == '-' && IsDigit(Peek(1))))
            return ReadNumber();
        if (Peek() == '"')
            return {{0, Token::Quoted}, Take(CountWhile(1, IsInQuotes) + 1)};

        const bool isWord = IsLetter(Peek());
        const bool isTwoSigns = (Peek() == '<' || Peek() == '>') && Peek(1) == '=';
        const std::string_view text = Take(isWord ? CountWhile(1, IsInName) : isTwoSigns ? 2 : 1);
        if (const Keyword* keyword = FindKeyword(text))
            return {*keyword, text};
        if (isWord)
            return {{0, Token::Name}, text};
        m_echo += text;
    }
    return {{0, Token::End}, {}};
}

}  // namespace partora::ruska

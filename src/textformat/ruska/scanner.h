/// Cuts the text of a rule file into words, numbers, quoted texts and signs.
#pragma once

#include "textformat/ruska/keywords.h"

#include <string>

namespace partora::ruska {

struct Lexeme {
    Keyword meaning;
    std::string_view text;
};

class Scanner {
public:
    /// Lines that start with "#", and characters that start no token, are appended to `echo` and skipped.
    Scanner(std::string_view text, std::string& echo) : m_text(text), m_echo(echo) {}

    Lexeme Next();
    /// Of the lexeme read last, from 1.
    int GetLine() const { return m_line; }

private:
    char Peek(std::size_t ahead = 0) const { return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : '\0'; }
    std::size_t CountWhile(std::size_t from, bool (*accepts)(char)) const;
    /// The length up to `closing`, looked for from `from` on, and `included` characters of it; or all that is left.
    std::size_t CountUntil(std::size_t from, std::string_view closing, std::size_t included) const;
    std::string_view Take(std::size_t length);
    bool SkipBlankOrComment();
    Lexeme ReadNumber();

    std::string_view m_text;
    std::string& m_echo;
    std::size_t m_at = 0;
    int m_line = 1;
};

}  // namespace partora::ruska

/// The plain text in which lyrics are written, where a few characters say how the syllables meet the notes.
#pragma once

#include <optional>
#include <string>

namespace partora {

struct LyricToken {
    enum class Type { Blank, Skip, Syllable, End };

    Type type = Type::End;
    std::string text;
    char separator = '\0';  ///< 'e' when the next token follows at once
    int count = 0;          ///< of separators
};

class LyricScanner {
public:
    explicit LyricScanner(std::string_view text) : m_rest(text.substr(0, text.find('\0'))) {}

    LyricToken ScanToken();

private:
    LyricToken ScanBlank();
    LyricToken ScanSyllable();
    void ScanRun(LyricToken& token);
    std::string Take(std::size_t length);

    std::string_view m_rest;
};

struct TokenFault {
    std::string message;
    std::size_t position;
};

/// The first fault, if there is one.
std::optional<TokenFault> CheckTokens(std::string_view text);
/// The text as it is read. With `dropMarkup`, a group in braces that starts with "<" is left out.
std::string StripTokens(std::string_view text, bool dropMarkup);

}  // namespace partora

/// The plain text in which lyrics are written, where a few characters say how the syllables meet the notes.
#pragma once

#include "base/files.h"

#include <functional>
#include <string>
#include <string_view>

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

/// True when the text can be linked; otherwise false, after its first fault has been given to `show`. The text ends
/// at its first NUL.
bool CheckTokens(std::string_view text, const std::function<void(const TokenFault&)>& show);
/// The text as it is read. With `dropMarkup`, a group in braces that starts with "<" is left out.
std::string StripTokens(std::string_view text, bool dropMarkup);
/// The plain words of a token text as the body of a page: markup in braces passes (with `groups`), the words are
/// escaped.
std::string PageText(std::string_view tokens, bool groups);
/// Writes `body` as a page, up to its first NUL; without markup its line ends become breaks.
[[nodiscard]] bool WritePage(std::string body, const Path& page);
/// Writes a token text as a page of its plain words. Markup in braces passes into the page; the words are escaped.
[[nodiscard]] bool ExportHTML(std::string_view tokenText, const Path& page);

}  // namespace partora

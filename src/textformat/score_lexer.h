/// Turns a score text, with the files that it includes, into tokens, and lets the parser ask for the next one.
#pragma once

#include "base/files.h"
#include "base/name_table.h"

#include <deque>
#include <utility>
#include <vector>

namespace partora::vds {

/// Thrown by the lexer and the parser: reading stops at the first fault.
struct SyntaxError {
    std::string message;
    int line = 0;
    std::string file;
    std::string token;
};

/// Thrown once the fault has been reported: a part or a measure that could not be made.
struct ParseStopped {};

/// Takes off the first and the last character of a string token's text: its quotes, or its opening quote and the
/// end of its line. What has fewer than two characters becomes empty.
void StripQuotes(std::string& text);

class ScoreLexer {
public:
    enum class Type { Word, Integer, Real, String, End };
    /// A word is a keyword or a punctuation mark; a string keeps its quotes, or its opening quote and its line end.
    struct Token {
        Type type = Type::End;
        std::string_view text;
    };

    /// Included files are looked for within each of `folders`; an empty one is the working folder, where a file
    /// keeps the name it was given.
    ScoreLexer(std::string text, std::string fileName, std::vector<Path> folders = {});

    Token Current() const { return {m_type, m_token}; }
    /// Moves on to the next token and answers it; the end comes when the main text ends.
    Token NextToken();
    /// Where the current token was read: the included file while one is read, else the main text.
    int Line() const { return m_inputs.back().line; }
    const std::string& FileName() const { return m_inputs.back().name; }

    bool At(Type type) const { return m_type == type; }
    /// A keyword or a punctuation mark.
    bool At(std::string_view word) const { return At(Type::Word) && m_token == word; }

    /// Each `Accept` takes the next token if it fits; all others fail when it does not.
    bool Accept(std::string_view word);
    void Expect(std::string_view word);
    int Integer();
    int Integer(int lowest, int highest);
    /// An integer, or a real at the precision of a single float.
    double Number();
    /// Without its quotes.
    std::string String();
    /// With its quotes, or with the opening quote and the end of its line.
    std::string RawString();

    template <class T, std::size_t N>
    std::optional<T> Accept(const Named<T> (&table)[N])
    {
        return TakeIf(At(Type::Word) ? ValueOf(table, m_token) : std::nullopt);
    }

    template <std::size_t N>
    std::optional<int> Accept(const char* const (&names)[N])
    {
        return TakeIf(At(Type::Word) ? IndexOfName(names, m_token) : std::nullopt);
    }

    template <class Table>
    auto OneOf(const Table& table)
    {
        const auto value = Accept(table);
        Require(value.has_value());
        return *value;
    }

    void Require(bool condition) const;

private:
    /// What the next characters are read as. An included file that ends leaves it to the file that included it.
    enum class Mode { Normal, IncludeName, Comment, ErrorLine };

    struct Input {
        std::string text;
        std::string name;
        std::size_t position = 0;
        int line = 1;
    };

    template <class T>
    std::optional<T> TakeIf(std::optional<T> value)
    {
        if (value)
            NextToken();
        return value;
    }

    /// Each of these takes some characters, and answers whether they make a token.
    bool Scan();
    bool ScanWord();
    bool ScanNumber();
    bool ScanString();

    void Include();
    /// Where it was found, and what it holds.
    std::optional<std::pair<Path, std::string>> ReadIncluded(std::string_view name) const;
    std::string_view Rest() const;
    std::string_view Take(std::size_t length);
    void SkipLine() { Take(Rest().find('\n')); }
    /// Up to the end of a block comment, and up to the end of a line after "ERROR".
    void SkipComment();
    void SkipErrorLine();
    [[noreturn]] void Fail(std::string message) const;

    std::deque<Input> m_inputs;
    std::vector<Path> m_folders;
    int m_included = 0;
    Mode m_mode = Mode::Normal;
    Type m_type = Type::End;
    std::string_view m_token;
};

}  // namespace partora::vds

/*
 * Cuts a score text into words, numbers and strings, keeping one token ready for the parser. The
 * inputs form a stack: an included file is pushed on top of the text that names it, read to its
 * end and popped, after which the includer goes on where it stood. `NextToken` drives this,
 * calling `Scan` until a token is set; comments, blanks and unknown words set none. Tokens are
 * views into the text of an input, so what must outlast the next step has to be copied first.
 */
#include "textformat/score_lexer.h"

#include "base/text.h"
#include "textformat/keywords.h"

#include <fstream>

namespace partora::vds {
namespace {

// The main text counts as one input, so ten files may be open on top of it and the eleventh nested
// include fails.
constexpr std::size_t kDeepestInclude = 10;
/// Files that include each other many times over would take for ever.
constexpr int kMostIncludes = 1000;

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::size_t SkipDigits(std::string_view text, std::size_t from)
{
    // Clamping turns "nothing found" and a start beyond the end into the end of the text, so
    // `MeasureReal` may probe past the last character.
    return std::min(text.find_first_not_of("0123456789", from), text.size());
}

bool HasOneOf(std::string_view text, std::size_t at, std::string_view characters)
{
    return at < text.size() && characters.find(text[at]) != std::string_view::npos;
}

/// 0 when the text does not start with a real.
std::size_t MeasureReal(std::string_view text)
{
    // For "-3.5e2" `point` is 2, `end` is 4 and the exponent's digits run from 5 to 6, so the
    // length is 6. ".5" gives 2, but "3." and "1e5" give 0: a real needs a point with a digit
    // after it.
    const std::size_t point = SkipDigits(text, HasOneOf(text, 0, "+-"));
    const std::size_t end = SkipDigits(text, point + 1);
    if (!HasOneOf(text, point, ".") || end == point + 1)
        return 0;
    // An "e" without digits behind it is left out: "2.5e" measures 3.
    const std::size_t exponent = end + 1 + HasOneOf(text, end + 1, "+-");
    return HasOneOf(text, end, "eE") && SkipDigits(text, exponent) > exponent ? SkipDigits(text, exponent) : end;
}

}  // namespace

ScoreLexer::ScoreLexer(std::string text, std::string fileName, std::vector<Path> folders)
    : m_folders(std::move(folders))
{
    m_inputs.push_back({std::move(text), std::move(fileName)});
    // Reads the first token at once, so `Current` and `At` work from the start; a failing include
    // at the head of the text therefore throws from the constructor.
    NextToken();
}

bool ScoreLexer::Accept(std::string_view word)
{
    const bool found = At(word);
    if (found)
        NextToken();
    return found;
}

void ScoreLexer::Expect(std::string_view word)
{
    Require(Accept(word));
}

int ScoreLexer::Integer()
{
    return Integer(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

int ScoreLexer::Integer(int lowest, int highest)
{
    const int value = LeadingInt(m_token);
    Require(At(Type::Integer) && value >= lowest && value <= highest);
    NextToken();
    return value;
}

double ScoreLexer::Number()
{
    Require(At(Type::Integer) || At(Type::Real));
    // Only a real is narrowed: "0.1" comes out as about 0.10000000149, while an integer token
    // stays a double.
    const double value = At(Type::Real) ? static_cast<float>(LeadingReal(m_token)) : LeadingReal(m_token);
    NextToken();
    return value;
}

void StripQuotes(std::string& text)
{
    if (text.size() < 2) {
        text.clear();
        return;
    }
    text.pop_back();
    text.erase(0, 1);
}

std::string ScoreLexer::String()
{
    Require(At(Type::String));
    // Copied before `NextToken`, which may pop the included file that the token points into.
    std::string text(m_token);
    StripQuotes(text);
    // An unclosed string in a text with CRLF line ends still has its carriage return once the
    // quote and the line feed are gone.
    if (m_token.ends_with("\r\n"))
        text.pop_back();
    NextToken();
    return text;
}

std::string ScoreLexer::RawString()
{
    Require(At(Type::String));
    std::string text(m_token);
    NextToken();
    return text;
}

void ScoreLexer::Require(bool condition) const
{
    if (!condition)
        Fail("syntax error");
}

void ScoreLexer::Fail(std::string message) const
{
    throw SyntaxError{std::move(message), Line(), FileName(), std::string(m_token)};
}

std::string_view ScoreLexer::Rest() const
{
    return std::string_view(m_inputs.back().text).substr(m_inputs.back().position);
}

std::string_view ScoreLexer::Take(std::size_t length)
{
    // A length of npos takes all that is left. Line feeds are counted here, so moving `position`
    // elsewhere would put `Line` out of step.
    const std::string_view taken = Rest().substr(0, length);
    m_inputs.back().position += taken.size();
    m_inputs.back().line += static_cast<int>(std::ranges::count(taken, '\n'));
    return taken;
}

ScoreLexer::Token ScoreLexer::NextToken()
{
    // Cleared first, since popping an input destroys the text that the old token points into.
    m_token = {};
    m_type = Type::End;
    // The main text is never popped, so `Line` and `FileName` stay valid at the end, and further
    // calls answer `End` again.
    while (!Rest().empty() || m_inputs.size() > 1) {
        if (Rest().empty())
            m_inputs.pop_back();
        else if (Scan())
            break;
    }
    return {m_type, m_token};
}

bool ScoreLexer::Scan()
{
    // A mode other than Normal was left by an included file that ended too early, and its includer
    // resumes it here.
    switch (m_mode) {
    case Mode::Comment: SkipComment(); return false;
    case Mode::ErrorLine: SkipErrorLine(); return false;
    case Mode::IncludeName: Include(); return false;
    case Mode::Normal: break;
    }
    const std::string_view rest = Rest();
    if (IsLetter(rest.front()))
        return ScanWord();
    // Comments are tested before punctuation, because a lone "/" is a word token.
    if (rest.starts_with("//") || rest.starts_with('%')) {
        SkipLine();
    } else if (rest.starts_with("/*")) {
        Take(2);
        SkipComment();
    } else if (HasOneOf(rest, 0, ",;()/@")) {
        m_type = Type::Word;
        m_token = Take(1);
    } else if (!ScanString() && !ScanNumber()) {
        // Blanks, line ends and characters that start nothing are dropped without a fault.
        Take(1);
    }
    return !m_token.empty();
}

bool ScoreLexer::ScanWord()
{
    const std::string_view rest = Rest();
    const auto end = std::ranges::find_if_not(rest, [](char c) { return IsLetter(c) || IsDigit(c); });
    const std::string_view word = Take(end - rest.begin());
    if (IsKeyword(word)) {
        m_type = Type::Word;
        m_token = word;
        return true;
    }
    if ((word == "SRC" || word == "SOURCE") && Rest().starts_with(' '))
        Include();
    else if (word == "ERROR")
        SkipErrorLine();
    return false;
}

void ScoreLexer::SkipComment()
{
    const std::size_t end = Rest().find("*/");
    m_mode = end == std::string_view::npos ? Mode::Comment : Mode::Normal;
    Take(end == std::string_view::npos ? end : end + 2);
}

void ScoreLexer::SkipErrorLine()
{
    // Unlike `SkipLine`, which stops with its input, an error line cut off by the end of an
    // included file goes on in the includer.
    const std::size_t end = Rest().find('\n');
    m_mode = end == std::string_view::npos ? Mode::ErrorLine : Mode::Normal;
    Take(end);
}

bool ScoreLexer::ScanNumber()
{
    const std::string_view rest = Rest();
    if (!IsDigit(rest.front()) && !HasOneOf(rest, 0, "+-."))
        return false;
    // Only a minus belongs to an integer. "+5" is refused here, so `Scan` drops the sign and 5
    // follows as an integer, while "+5.0" is one real.
    const std::size_t sign = rest.starts_with('-');
    const std::size_t real = MeasureReal(rest);
    if (real == 0 && SkipDigits(rest, sign) == sign)
        return false;
    m_type = real > 0 ? Type::Real : Type::Integer;
    m_token = Take(real > 0 ? real : SkipDigits(rest, sign));
    return true;
}

/// A string without its closing quote ends with its line.
bool ScoreLexer::ScanString()
{
    // With neither a closing quote nor a line feed ahead there is no string: `Scan` drops the
    // quote and reads on behind it.
    const std::size_t end = Rest().starts_with('"') ? Rest().find_first_of("\"\n", 1) : std::string_view::npos;
    if (end == std::string_view::npos)
        return false;
    m_type = Type::String;
    m_token = Take(end + 1);
    return true;
}

std::optional<std::pair<Path, std::string>> ScoreLexer::ReadIncluded(std::string_view name) const
{
    // Folders are tried in order and the first file that can be read wins; with no folders, no
    // include is found.
    for (const Path& folder : m_folders) {
        if (const std::optional<Path> path = SafeJoin(folder, name); path && FileExists(*path)) {
            if (std::optional<std::string> text = ReadFile(*path))
                return std::pair(*path, std::move(*text));
            // A file that opens and then cannot be read is not looked for elsewhere.
            if (std::ifstream(*path).is_open())
                Fail("input in flex scanner failed");
        }
    }
    return std::nullopt;
}

/// The name is the rest of the line if there is such a file, so that it may hold blanks, and else one word.
void ScoreLexer::Include()
{
    // What comes between the keyword and the name is passed over, line ends uncounted.
    const std::string_view gap = Take(Rest().find_first_not_of(" \t\r\n"));
    m_inputs.back().line -= static_cast<int>(std::ranges::count(gap, '\n'));
    m_mode = Rest().empty() ? Mode::IncludeName : Mode::Normal;
    if (m_mode == Mode::IncludeName)
        return;
    // `Rest` starts with a non-blank here, so both names begin at the current position and taking
    // `name.size()` characters passes over just the one found. "SRC my part" tries "my part", then
    // "my"; in the second case "part" is scanned after the included file ends.
    const std::string_view line = Trim(Rest().substr(0, Rest().find('\n')));
    const std::string_view word = line.substr(0, line.find_first_of(" \t\r"));
    if (m_inputs.size() > kDeepestInclude || ++m_included > kMostIncludes)
        Fail("Includes nested too deeply");
    for (const std::string_view name : {line, word}) {
        // Messages name an included file by the path where it was found.
        if (auto found = ReadIncluded(name)) {
            Take(name.size());
            m_inputs.push_back({std::move(found->second), PathToText(found->first)});
            return;
        }
    }
    Fail(Format("il file %s non puo' essere aperto", std::string(word)));
}

}  // namespace partora::vds

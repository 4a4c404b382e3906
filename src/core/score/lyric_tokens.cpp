/*
 * Splits lyric text into tokens, checks which separators may stand next to each other, and reduces
 * the text to plain words or an HTML page. The scanner eats its text from the front: each call to
 * ScanToken removes at least one character until nothing is left, and from then on answers End.
 * Checking is a separate pass that the scanner does not run itself. Scanner and stripper both
 * measure groups in braces with MeasureGroup, so they agree on where a group ends.
 */
#include "core/score/lyric_tokens.h"

#include "base/text.h"

#include <algorithm>

namespace partora {
namespace {

bool IsOneOf(char c, std::string_view set)
{
    return set.find(c) != set.npos;
}

struct Group {
    std::size_t length = 0;
    bool closed = false;
};

/// The group in braces that the text starts with: up to the brace that closes it, or to the end of the text.
Group MeasureGroup(std::string_view text)
{
    // The text must not be empty, since its first character is read before any size check. Nested
    // braces are counted: "{a{b}c}d" gives length 7, closed, and "{ab" gives length 3, not closed.
    Group group;
    int depth = 0;
    do {
        depth += (text[group.length] == '{') - (text[group.length] == '}');
    } while (++group.length < text.size() && depth > 0);
    group.closed = depth == 0;
    return group;
}

}  // namespace

std::string LyricScanner::Take(std::size_t length)
{
    // substr cuts the length to what is left, so npos takes everything. The prefix is removed by
    // the size actually taken, because remove_prefix must not go past the end.
    std::string taken(m_rest.substr(0, length));
    m_rest.remove_prefix(taken.size());
    return taken;
}

LyricToken LyricScanner::ScanToken()
{
    if (m_rest.empty())
        return {};
    if (IsOneOf(m_rest.front(), " \t\n{"))
        return ScanBlank();
    if (m_rest.front() != '@')
        return ScanSyllable();
    LyricToken skip{LyricToken::Type::Skip};
    ScanRun(skip);
    return skip;
}

LyricToken LyricScanner::ScanBlank()
{
    LyricToken token{LyricToken::Type::Blank};
    // A group is taken whole, so blanks and braces inside it cannot end the run; blanks and groups
    // in a row become one token.
    while (!m_rest.empty() && IsOneOf(m_rest.front(), " \t\n{"))
        token.text += Take(m_rest.front() == '{' ? MeasureGroup(m_rest).length : 1);
    return token;
}

void LyricScanner::ScanRun(LyricToken& token)
{
    token.separator = m_rest.front();
    // Only repeats of the same character count: "--a" gives 2 and leaves "a". A bracket that
    // closes right after the run goes into this token's text.
    token.count = static_cast<int>(Take(m_rest.find_first_not_of(token.separator)).size());
    if (m_rest.starts_with(']'))
        token.text += Take(1);
}

LyricToken LyricScanner::ScanSyllable()
{
    // A leading "-", "_" or "/" means an empty syllable, so the search starts at 0. Any other
    // first character is taken unseen; otherwise a leading "[" or "%" would stop the search at
    // once and the scanner would never move on. "Glo-ria" gives "Glo" with one "-", then "ria"
    // with no separator and count 0.
    const std::size_t from = IsOneOf(m_rest.front(), "-_/") ? 0 : 1;
    LyricToken token{LyricToken::Type::Syllable, Take(m_rest.find_first_of(" \t\n/%-@[_{]", from))};
    if (m_rest.empty())
        return token;
    if (IsOneOf(m_rest.front(), "-_")) {
        ScanRun(token);
    } else if (IsOneOf(m_rest.front(), " \t\n/")) {
        // Just one character is taken, so "a//b" yields "a", an empty syllable and "b", and a
        // second space becomes a Blank token.
        token.separator = Take(1).front();
        token.count = 1;
    } else {
        // A closing bracket, like what starts the next token, leaves the syllable without a separator of its own;
        // the one before it does not carry over.
        token.separator = 'e';
        token.text += Take(m_rest.starts_with(']') ? 1 : 0);
    }
    return token;
}

bool CheckTokens(std::string_view text, const std::function<void(const TokenFault&)>& show)
{
    text = text.substr(0, text.find('\0'));
    constexpr const char* kUnequal = "Two adjacent syllable separators must be equal";
    const auto isSeparator = [](char c) { return IsOneOf(c, "+-/@_"); };
    const auto isRefrain = [](char c) { return IsOneOf(c, "%[]"); };
    int verses = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char current = text[i];
        // At the start a character stands in as its own predecessor. The separator and refrain
        // sets share no character, so no rule about the previous one can apply there.
        const char previous = text[i == 0 ? 0 : i - 1];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // Counts "%" since the last "]"; three pass and the fourth is a fault.
        verses = current == ']' ? 0 : verses + (current == '%');
        // The earliest character with a fault decides, and for that character the order of this
        // table. "a--b" passes, "a-/b" is reported at 1, and "a -b" at 2, since that rule points
        // to the next character.
        const struct {
            bool applies;
            const char* message;
            std::size_t position;
        } rules[] = {
            {isSeparator(current) && i == 0 && current != '@', "Syllable separators cannot not stay in this position",
             0},
            {isSeparator(current) && isSeparator(next) && next != current, kUnequal, i},
            {isSeparator(current) && isRefrain(next) && next != '[' && current != '@',
             "Refrain symbols cannot be in this position", i + 1},
            {isSeparator(current) && isRefrain(previous), "This symbols do not be in this position", i},
            {IsOneOf(current, " 0|") && isSeparator(next), kUnequal, i + 1},
            {isRefrain(current) && isSeparator(next), "The lyric symbol must be started with syllabes", i},
            {isRefrain(current) && isSeparator(previous) && previous != '@',
             "The lyric symbol must be ended with syllabes", i},
            {IsOneOf(current, "[]") && next == current, "Two symbols adjacent do not be equals", i},
            {verses == 4, "You have only four line of strofes", i},
        };
        for (const auto& rule : rules) {
            if (rule.applies) {
                show(TokenFault{rule.message, rule.position});
                return false;
            }
        }
    }
    return true;
}

namespace {

/// The plain words of a token text; `word` adds what a syllable says. With `groups`, a group in braces is added as it
/// stands; without, a brace is a letter like any other.
template <typename AddWord>
std::string Strip(std::string_view text, bool dropMarkup, bool groups, AddWord word)
{
    std::string plain;
    while (!text.empty()) {
        const char first = text.front();
        const bool group = groups && first == '{';
        const Group measured = group ? MeasureGroup(text) : Group{1, false};
        const std::string_view token = text.substr(0, measured.length);
        text.remove_prefix(token.size());
        // The group's text skips `word`, which is how markup reaches a page unescaped. An unclosed
        // group has only its opening brace to lose: "{abc}" and "{abc" both give "abc".
        if (group && !(dropMarkup && token.starts_with("{<")))
            plain += token.substr(1, token.size() - (measured.closed ? 2 : 1));
        else if (!group && !IsOneOf(first, "%-/@[]_"))
            word(plain, first == '+' ? ' ' : first);
    }
    return plain;
}

}  // namespace

std::string StripTokens(std::string_view text, bool dropMarkup)
{
    return Strip(text, dropMarkup, true, [](std::string& plain, char character) { plain += character; });
}

std::string PageText(std::string_view tokens, bool groups)
{
    // Only a group in braces is markup: the words themselves are shown as they are, whatever they hold.
    return Strip(tokens, false, groups, [](std::string& body, char character) {
        // Characters are replaced one at a time on the way in, so the "&" of an added entity is
        // not escaped again.
        switch (character) {
        case '<': body += "&lt;"; break;
        case '>': body += "&gt;"; break;
        case '&': body += "&amp;"; break;
        default: body += character;
        }
    });
}

bool WritePage(std::string body, const Path& page)
{
    // Without a NUL, find gives npos and the minimum keeps the full size.
    body.resize(std::min(body.size(), body.find('\0')));
    // Escaped words hold no "<", so a body from PageText counts as markup only through its groups.
    // A single "<" anywhere leaves all line ends as they are.
    const bool hasMarkup = body.find('<') != std::string::npos;
    return WriteFile(page,
                     "<html>\n<body>\n" + (hasMarkup ? body : ReplaceAll(body, "\n", "<br>\n")) + "</body>\n</html>\n");
}

bool ExportHTML(std::string_view tokenText, const Path& page)
{
    return WritePage(PageText(tokenText, true), page);
}

}  // namespace partora

/*
 * Turns clause text into functors with named attributes in one pass from left to right.
 * ParseClauses asks a ClauseReader for one clause after another until the text is used up, and the
 * reader's methods share one view, from whose front they cut what they have read. A part that
 * cannot be read gives none or false, which passes up through the callers, so one malformed clause
 * discards the whole result.
 */
#include "base/clauses.h"

#include "base/text.h"

namespace partora {
namespace {

class ClauseReader {
public:
    explicit ClauseReader(std::string_view text) : m_rest(text) {}

    bool AtEnd()
    {
        SkipSpaceAndComments();
        return m_rest.empty();
    }

    std::optional<Clause> ReadClause()
    {
        Clause clause{ReadWord(), {}};
        if (clause.functor.empty() || !Accept('('))
            return std::nullopt;
        if (!Accept(')')) {
            // A comma must be followed by another attribute: "f(a=1,)" fails because the name read
            // after the comma is empty, while "f()" is a clause without attributes.
            do {
                if (!ReadAttribute(clause))
                    return std::nullopt;
            } while (Accept(','));
            if (!Accept(')'))
                return std::nullopt;
        }
        return Accept('.') ? std::optional(clause) : std::nullopt;
    }

private:
    bool ReadAttribute(Clause& clause)
    {
        const std::string name = ReadWord();
        if (name.empty() || !Accept('='))
            return false;
        const std::optional<std::string> value = Accept('"') ? ReadQuoted() : ReadWord();
        // Of two attributes with the same name the first one stays. An unquoted value may be
        // empty: "a=," stores an empty text under "a".
        if (value)
            clause.attributes.try_emplace(name, *value);
        return value.has_value();
    }

    void SkipSpaceAndComments()
    {
        while ((m_rest = Trim(m_rest)).starts_with("/*")) {
            const std::size_t end = m_rest.find("*/", 2);
            m_rest.remove_prefix(end == m_rest.npos ? m_rest.size() : end + 2);
        }
    }

    bool Accept(char c)
    {
        if (AtEnd() || m_rest.front() != c)
            return false;
        m_rest.remove_prefix(1);
        return true;
    }

    std::string ReadWord()
    {
        SkipSpaceAndComments();
        // A point does not end a word, so "a=1.5" keeps its value whole.
        std::string word(m_rest.substr(0, m_rest.find_first_of("(),=\" \t\r\n")));
        m_rest.remove_prefix(word.size());
        return word;
    }

    /// A backslash escapes only a quote or another backslash, so that paths may be written with single ones.
    std::optional<std::string> ReadQuoted()
    {
        std::string text;
        for (; !m_rest.empty() && m_rest.front() != '"'; m_rest.remove_prefix(1)) {
            if (m_rest.starts_with("\\\"") || m_rest.starts_with("\\\\"))
                m_rest.remove_prefix(1);
            text += m_rest.front();
        }
        return Accept('"') ? std::optional(text) : std::nullopt;
    }

    // Only a view: the text given to the constructor must outlive the reader.
    std::string_view m_rest;
};

}  // namespace

std::string Clause::GetText(std::string_view name) const
{
    const auto found = attributes.find(name);
    return found == attributes.end() ? "" : found->second;
}

int Clause::GetInt(std::string_view name) const
{
    return LeadingInt(GetText(name));
}

std::optional<std::vector<Clause>> ParseClauses(std::string_view text)
{
    std::vector<Clause> clauses;
    for (ClauseReader reader(text); !reader.AtEnd();) {
        std::optional<Clause> clause = reader.ReadClause();
        if (!clause)
            return std::nullopt;
        clauses.push_back(std::move(*clause));
    }
    return clauses;
}

}  // namespace partora

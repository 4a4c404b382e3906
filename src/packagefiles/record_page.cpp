/*
 * Makes an HTML page from a template by replacing each {{ }} tag with a field of the records or
 * with a filled block. Fill walks the text, and for a block takes its body off the text and fills
 * that by calling itself, so blocks can nest and a performer reaches the tags inside.
 * WriteRecordHtml finds the template, fills it and writes the page.
 */
#include "packagefiles/record_page.h"

#include "base/directories.h"
#include "base/text.h"
#include "base/xml/xml_element.h"

namespace partora {
namespace {

constexpr std::string_view kOpen = "{{", kClose = "}}";

class TemplateFiller {
public:
    TemplateFiller(const TDFIdentificationR& identification, const TDFClassificationR& classification)
        : m_identification(identification), m_classification(classification)
    {
    }

    std::string Fill(std::string_view rest, const Performer* performer = nullptr) const
    {
        std::string page;
        while (const auto tag = TakeTag(rest, page)) {
            // TakeBlock shortens rest, while the tag is a view of the page text itself, so the
            // order in which the arguments are worked out does not matter. A field is escaped
            // before its line breaks become break tags, or those tags would show as text.
            if (tag->starts_with('#'))
                page += FillBlock(SplitWords(tag->substr(1)), TakeBlock(rest), performer);
            else
                page += ReplaceAll(XmlEscape(GetField(*tag, performer)), "&#xa;", "<br>");
        }
        return page.append(rest);
    }

private:
    /// Takes the next tag off `rest`, and appends what stands before it to `before`.
    static std::optional<std::string_view> TakeTag(std::string_view& rest, std::string& before)
    {
        // Without an opening the second search starts at npos and fails too, so one test covers
        // both.
        const std::size_t open = rest.find(kOpen), close = rest.find(kClose, open);
        if (close == rest.npos)
            return std::nullopt;
        before += rest.substr(0, open);
        const std::string_view tag = rest.substr(open + kOpen.size(), close - open - kOpen.size());
        rest.remove_prefix(close + kClose.size());
        return Trim(tag);
    }

    /// Takes off everything up to the tag that ends the block just begun.
    static std::string_view TakeBlock(std::string_view& rest)
    {
        const std::string_view all = rest;
        std::string skipped;
        int depth = 1;
        while (const auto tag = TakeTag(rest, skipped)) {
            depth += tag->starts_with('#') - tag->starts_with('/');
            // Searches back from the tag's text to its opening braces, as spaces may lie between.
            // In "x{{#if A}}y{{/if}}z{{/if}}" the depth goes 2, 1, 0 and the body ends after "z".
            if (depth == 0)
                return all.substr(0, all.rfind(kOpen, tag->data() - all.data()));
        }
        // An unclosed block runs to the end of the text.
        rest = {};
        return all;
    }

    // A block of another form, or one whose test fails, gives an empty string, and its body is
    // dropped.
    std::string FillBlock(const std::vector<std::string_view>& words, std::string_view body,
                          const Performer* performer) const
    {
        std::string filled;
        if (words.size() == 1 && words[0] == "performers") {
            for (const Performer& each : m_classification.performers)
                filled += Fill(body, &each);
        } else if (words.size() == 2 && Holds(words[0], words[1], performer)) {
            filled = Fill(body, performer);
        }
        return filled;
    }

    bool Holds(std::string_view test, std::string_view argument, const Performer* performer) const
    {
        if (test == "language")
            return EqualsNoCase(argument, m_classification.language);
        // What a new record has in its fields says nothing.
        const std::string text = GetField(argument, performer);
        // An empty text, "0" or "00/00/0000" does not hold; "2004" does, for its 2.
        return test == "if" && text != "none" && text.find_first_not_of(" -0/") != text.npos;
    }

    std::string GetField(std::string_view key, const Performer* performer) const
    {
        if (performer && EqualsNoCase(key, "NAME"))
            return performer->name;
        if (performer && EqualsNoCase(key, "ROLE"))
            return performer->role;
        // The identification goes first, so a key known to both records gives its field.
        const std::string text = m_identification.GetFieldText(key);
        return text != kWrongField ? text : m_classification.GetFieldText(key);
    }

    const TDFIdentificationR& m_identification;
    const TDFClassificationR& m_classification;
};

std::optional<std::string> ReadTemplate(const std::string& name)
{
    const auto fonts = GetConfiguredDir(kFontDirVariable);
    const auto file = fonts ? SafeJoinPlain(*fonts, name) : std::nullopt;
    return file ? ReadFile(*file) : std::nullopt;
}

}  // namespace

std::string FillRecordTemplate(std::string_view page, const TDFIdentificationR& identification,
                               const TDFClassificationR* classification)
{
    // Has to outlive the filler, which keeps references to the records.
    const TDFClassificationR none;
    return TemplateFiller(identification, classification ? *classification : none).Fill(page);
}

std::optional<Path> WriteRecordHtml(const Package& package, const TDFClassificationR* classification)
{
    auto text =
        classification ? ReadTemplate("id_classif_template_" + classification->language + ".html") : std::nullopt;
    if (!text)
        text = ReadTemplate("id_classif_template.html");
    Path page = GetOwnTempDir() / "htmltemp.html";
    // The tests come first, since the text and the identification are used in the last condition.
    if (!text || !package.IsOpen() ||
        !WriteFile(page, FillRecordTemplate(*text, *package.GetIdentification(), classification)))
        return std::nullopt;
    return page;
}

}  // namespace partora

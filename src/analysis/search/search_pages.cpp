/*
 * Writes what two searches find as HTML pages, built up in one string from top to bottom. Both
 * pages open a summary table, close it when the result table begins, add a row for each result and
 * end with the same tail. One search goes through the voices in memory and fills the caller's
 * list, from which the rows are then written. The other takes the text form of the representations
 * to a `ContainerStore` and lists the packages whose stored text contains it.
 */
#include "analysis/search/search_pages.h"

#include "analysis/store/container_store.h"
#include "analysis/store/normal_form.h"
#include "base/prompts.h"
#include "base/text.h"

namespace partora::analysis {

namespace {

constexpr std::string_view kPageHead =
    "<HTML>\n<BODY bgcolor=\"#CCCCCC\">\n<table border=0 cellspacing=0 cellpadding=2 >";
// Ends inside an open row, so the heading cells must follow at once; `Cells` closes that row.
constexpr std::string_view kTableHead =
    "</table><BR><BR><table border=1 cellspacing=0 cellpadding=2><tr bgcolor=\"#999999\">";
constexpr std::string_view kPageTail = "</table>\n</BODY>\n</HTML>";

using ColumnWidths = std::array<int, 4>;
constexpr ColumnWidths kOccurrenceColumns = {60, 180, 180, 180};
constexpr ColumnWidths kDatabaseColumns = {180, 80, 180, 170};

std::string Escape(std::string_view text)
{
    // The ampersand goes first: after the others, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    return ReplaceAll(ReplaceAll(ReplaceAll(text, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
}

std::string SummaryRow(const std::string& label, const std::string& html)
{
    return Format("<tr><td width=307 valign=top>%s</td><td width=307 valign=top>%s</td></tr>", label, html);
}

/// The cells of a row, and its end.
std::string Cells(const ColumnWidths& widths, const std::array<std::string, 4>& html)
{
    // The cells go in as markup, so stored or typed text has to be escaped before it comes here.
    std::string cells;
    for (std::size_t column = 0; column < widths.size(); ++column)
        cells += Format("<td width=%i valign=top >%s</td>", widths[column], html[column]);
    return cells + "</tr>";
}

std::string Show(const QueryDisplay& query)
{
    if (query.fontFace.empty())
        return Escape(query.text);
    return Format("<font face=\"%s\" size=\"%i\">%s</font>", std::string(query.fontFace), query.fontSize,
                  Escape(query.text));
}

std::string FindInStore(ContainerStore& store, const SearchCriterion& criterion)
{
    const std::string text = criterion.GetText();
    // LOCATE finds an empty text in any content, so a representation without a text form would
    // list packages that have nothing to do with it.
    if (text.empty())
        return {};
    std::string rows;
    const std::vector<ContainerId> roots = store.TextSearch(kDescriptorTypeKey, GetKey(criterion.GetKind()), text);
    for (const auto& [objectId, title, author] : store.Describe(roots)) {
        rows += "<tr>" + Cells(kDatabaseColumns,
                               {Escape(GetName(criterion.GetKind())), Escape(objectId), Escape(title), Escape(author)});
    }
    return rows;
}

}  // namespace

std::string WriteOccurrencesPage(const QueryDisplay& display, std::span<an_voice* const> voices,
                                 std::span<const AnNote> query, KindFilter kinds, OccurrenceList& found)
{
    // The rows are written from the caller's list itself, so the index in a link is the index in
    // that list.
    found.AddCopies(FindOccurrences(voices, query, kinds));
    const OccurrenceList& occurrences = found;
    std::string page(kPageHead);
    page += SummaryRow("Element searched", Show(display));
    page += SummaryRow("Number of occurrences found", std::to_string(occurrences.size()));
    page += kTableHead;
    page += Cells(kOccurrenceColumns, {"Number", "Form", "Part", "Beginning at"});
    for (int index = 0; const Occurrence& occurrence : occurrences) {
        // The link counts from 0 and the reader from 1: the first row has "hilite:0" and shows 1.
        const std::string link = Format("<A HREF=\"hilite:%i\">%i </A>", index, index + 1);
        page += "<tr bgcolor=\"#FFFFFF\">" +
                Cells(kOccurrenceColumns, {link, Escape(GetName(occurrence.kind)),
                                           Escape(occurrence.owner->GetPathName()), occurrence.Description()});
        ++index;
    }
    return page.append(kPageTail);
}

std::string SearchInDatabase(std::span<an_voice* const> voices, KindFilter kinds)
{
    std::string page(kPageHead);
    page += SummaryRow("Result of search", "");
    page += kTableHead;
    page += Cells(kDatabaseColumns, {"Correspondence", "Talvo Id", "Title", "Author"});

    ContainerStore store;
    for (const an_voice* voice : voices) {
        for (const SearchCriterion& criterion : voice->GetRepresentations()) {
            if (Passes(kinds, criterion.GetKind()))
                page += FindInStore(store, criterion);
        }
    }
    // Asked once after the loop, so that the user gets one message at most, however many
    // representations were looked up.
    if (!store.IsConnected())
        MessageBoxAlone("Database is not installed; You cannot search in the database.");
    else if (store.HasFailed())
        Use<Prompts>().Tell("The search in the database failed; what it found is incomplete.", "Message", Icon::Error,
                            BoxOwner::None);
    return page.append(kPageTail);
}

}  // namespace partora::analysis

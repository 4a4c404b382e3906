/*
 * Ties a page of search results to the frame that displays it, and turns clicks on the page's
 * links into highlights or new searches. A search yields the page text and the list of occurrences
 * together; the page opens its frame, takes both, and is then handed over to be shown. Window and
 * frame are held through handles that are tested before use, since either may be absent.
 */
#include "analysis/result_page.h"

#include "base/service.h"
#include "base/text.h"
#include "core/score/battuta.h"

namespace partora::analysis {

ResultPage::~ResultPage()
{
    if (m_frame)
        m_frame->Discard();
}

void ResultPage::Open(int height, int width)
{
    m_frame = Use<PageFrames>().Open(*this, height, width);
}

void ResultPage::SetPage(const std::string& text)
{
    m_text = text;
    if (m_frame)
        m_frame->ShowHtml(m_text);
}

OccurrencePage::OccurrencePage(AnalysisWindow& window, std::shared_ptr<const an_score> score)
    : m_window(&window), m_showPage(window.GetPageSink()), m_score(std::move(score))
{
}

void OccurrencePage::Show(const std::string& pageText, OccurrenceList occurrences)
{
    Open(460, 640);
    SetPage(pageText);
    m_occurrences = std::move(occurrences);
}

OccurrencePage::~OccurrencePage()
{
    m_highlights.Restore();
    if (m_window)
        m_window->Refresh();
}

void OccurrencePage::OnLink(std::string_view target)
{
    // The argument is all that follows the first colon: a query may hold colons of its own.
    const std::size_t colon = target.find(':');
    const std::string_view scheme = target.substr(0, colon);
    // Without a colon the whole target is the scheme. The test is needed because npos + 1 wraps to
    // 0, which would pass the whole target as the argument too.
    const std::string_view argument = colon == std::string_view::npos ? "" : target.substr(colon + 1);
    if (scheme == "hilite")
        Highlight(LeadingInt(argument));
    else if (scheme == "search")
        SearchFromLink(argument);
}

void OccurrencePage::Highlight(int index)
{
    // Comes before the test of the window, so the old highlight goes even without one; an index
    // outside the list then only clears.
    m_highlights.Restore();
    if (!m_window)
        return;
    if (index >= 0 && index < std::ssize(m_occurrences)) {
        const Occurrence& occurrence = m_occurrences[index];
        m_highlights.HighlightAll({&occurrence, 1});
        occurrence.Show(*m_window);
    }
    m_window->Refresh();
}

void OccurrencePage::SearchFromLink(std::string_view text)
{
    std::vector<std::string_view> words = SplitWords(text);
    // Pads missing words with empty views and drops extra ones, so words[1] and words[2] can be
    // read for any link text.
    words.resize(3);
    // Only voices hold anything that can be found.
    const auto query = NewQueryVoice(words[1] == an_voice::kTypeName ? words[2] : "");
    OccurrenceList found;
    const std::string pageText = WriteOccurrencesPage(QueryDisplay{std::string(words[2])}, m_score->GetVoices(),
                                                      query->GetNotes(), kCriterionKinds, found);
    auto page = std::make_unique<OccurrencePage>(*this);
    page->Show(pageText, std::move(found));
    m_showPage(std::move(page));
}

// The base starts afresh, without text or frame, and neither occurrences nor highlights are
// copied, because they belong to the page they were made for.
OccurrencePage::OccurrencePage(const OccurrencePage& from)
    : m_window(from.m_window), m_showPage(from.m_showPage), m_score(from.m_score)
{
}

void ShowOccurrences(AnalysisWindow& window, std::shared_ptr<const an_score> score, std::span<const AnNote> query,
                     const QueryDisplay& display, KindFilter kinds)
{
    OccurrenceList found;
    const std::string text = WriteOccurrencesPage(display, score->GetVoices(), query, kinds, found);
    // The score is moved only here because the search above reads its voices.
    auto page = std::make_unique<OccurrencePage>(window, std::move(score));
    page->Show(text, std::move(found));
    window.ShowPage(std::move(page));
}

}  // namespace partora::analysis

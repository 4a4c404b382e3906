/// The HTML page with the result of a search, and what its links do.
#pragma once

#include "analysis/analysis_window.h"
#include "analysis/score/score_marks.h"
#include "analysis/search/search_pages.h"

namespace partora::analysis {

class ResultPage {
public:
    explicit ResultPage(std::string html) : m_html(std::move(html)) {}
    virtual ~ResultPage() = default;

    const std::string& GetHtml() const { return m_html; }
    virtual void OnLink(std::string_view /*target*/) {}

private:
    std::string m_html;
};

/// The occurrences of a query in the open score. It keeps the analysis that they lie in, so it may outlive the score
/// window and any edit; its highlights then do less, or nothing, and its searches still open pages.
class OccurrencePage : public ResultPage {
public:
    OccurrencePage(AnalysisWindow& window, std::shared_ptr<const an_score> score, const QueryDisplay& query,
                   OccurrenceList occurrences);
    /// Takes its highlight away.
    ~OccurrencePage() override;

    /// "hilite:" and an index highlights that occurrence alone and scrolls to it. "search:" and three words opens a
    /// page for the third as the content of a node whose type is the second.
    void OnLink(std::string_view target) override;

    /// Of the same analysis and window.
    OccurrencePage(const OccurrencePage& from, const QueryDisplay& query, OccurrenceList occurrences);

private:
    void Highlight(int index);
    void SearchFromLink(std::string_view text);

    Handle<AnalysisWindow> m_window;
    std::function<void(std::unique_ptr<ResultPage>)> m_showPage;
    std::shared_ptr<const an_score> m_score;
    OccurrenceList m_occurrences;
    Highlights m_highlights;
};

/// Searches the score for the notes, and has the window show the page.
void ShowOccurrences(AnalysisWindow& window, std::shared_ptr<const an_score> score, std::span<const AnNote> query,
                     const QueryDisplay& display, KindFilter kinds);

}  // namespace partora::analysis

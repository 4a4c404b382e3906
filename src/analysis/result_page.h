/// The HTML page with the result of a search, and what its links do.
#pragma once

#include "analysis/analysis_window.h"
#include "analysis/score/score_marks.h"
#include "analysis/search/search_pages.h"

namespace partora::analysis {

class ResultPage;

/// The top-level window that shows a page in its HTML view.
class PageFrame : public Watchable {
public:
    virtual void ShowHtml(const std::string& text) = 0;
    /// Keeps the page from then on, until the user closes the frame, and shows it.
    virtual void Show(std::unique_ptr<ResultPage> page) = 0;
    /// For a frame that was never shown.
    virtual void Discard() = 0;

protected:
    ~PageFrame() = default;
};

/// Makes the frames of pages; where the program shows no windows, pages have none.
class PageFrames {
public:
    virtual ~PageFrames() = default;
    /// Not shown yet. A size of 0 takes the toolkit's default.
    virtual PageFrame* Open(ResultPage& /*page*/, int /*height*/, int /*width*/) { return nullptr; }
};

class ResultPage {
public:
    ResultPage() = default;
    /// A frame whose page goes before it is shown goes with it.
    virtual ~ResultPage();
    ResultPage(const ResultPage&) = delete;
    ResultPage& operator=(const ResultPage&) = delete;

    /// Makes the page's frame, which is shown once the page is handed to it.
    void Open(int height, int width);
    /// Kept, and shown once the page has its frame.
    virtual void SetPage(const std::string& text);
    const std::string& GetPageText() const { return m_text; }
    /// Null until the page is opened.
    PageFrame* GetFrame() const { return m_frame.Get(); }

    /// A click on one of the page's links.
    virtual void OnLink(std::string_view /*target*/) {}

private:
    std::string m_text;
    Handle<PageFrame> m_frame;
};

/// The occurrences of a query in the open score. It keeps the analysis that they lie in, so it may outlive the score
/// window and any edit; its highlights then do less, or nothing, and its searches still open pages.
class OccurrencePage : public ResultPage {
public:
    OccurrencePage(AnalysisWindow& window, std::shared_ptr<const an_score> score);
    /// Takes its highlight away.
    ~OccurrencePage() override;

    /// Opens the page 640 wide and 460 high, with that text, for those occurrences.
    void Show(const std::string& pageText, OccurrenceList occurrences);

    /// "hilite:" and an index highlights that occurrence alone and scrolls to it. "search:" and three words opens a
    /// page for the third as the content of a node whose type is the second.
    void OnLink(std::string_view target) override;

    /// Of the same analysis and window.
    explicit OccurrencePage(const OccurrencePage& from);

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

#include "analysis/result_page.h"

#include "base/text.h"
#include "core/score/battuta.h"

namespace partora::analysis {

OccurrencePage::OccurrencePage(AnalysisWindow& window, std::shared_ptr<const an_score> score, const QueryDisplay& query,
                               OccurrenceList occurrences)
    : ResultPage(WriteOccurrencesPage(query, occurrences)), m_window(&window), m_showPage(window.GetPageSink()),
      m_score(std::move(score)), m_occurrences(std::move(occurrences))
{
}

OccurrencePage::~OccurrencePage()
{
    m_highlights.Restore();
    if (m_window)
        m_window->Refresh();
}

void OccurrencePage::OnLink(std::string_view target)
{
    const std::vector<std::string_view> pieces = Split(target, ':');
    const std::string_view argument = pieces.size() > 1 ? pieces[1] : "";
    if (pieces[0] == "hilite")
        Highlight(LeadingInt(argument));
    else if (pieces[0] == "search")
        SearchFromLink(argument);
}

void OccurrencePage::Highlight(int index)
{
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
    words.resize(3);
    // Only voices hold anything that can be found.
    const auto query = NewQueryVoice(words[1] == an_voice::kTypeName ? words[2] : "");
    OccurrenceList found = FindOccurrences(m_score->GetVoices(), query->GetNotes(), kCriterionKinds);
    auto page = std::make_unique<OccurrencePage>(*this, QueryDisplay{std::string(words[2])}, std::move(found));
    m_showPage(std::move(page));
}

OccurrencePage::OccurrencePage(const OccurrencePage& from, const QueryDisplay& query, OccurrenceList occurrences)
    : ResultPage(WriteOccurrencesPage(query, occurrences)), m_window(from.m_window), m_showPage(from.m_showPage),
      m_score(from.m_score), m_occurrences(std::move(occurrences))
{
}

void ShowOccurrences(AnalysisWindow& window, std::shared_ptr<const an_score> score, std::span<const AnNote> query,
                     const QueryDisplay& display, KindFilter kinds)
{
    OccurrenceList found = FindOccurrences(score->GetVoices(), query, kinds);
    window.ShowPage(std::make_unique<OccurrencePage>(window, std::move(score), display, std::move(found)));
}

}  // namespace partora::analysis

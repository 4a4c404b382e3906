/// The Analysis menu of a score frame, and the window that its commands see.
#pragma once

#include "analysis/analysis_window.h"
#include "editor/editor_host.h"

namespace partora::analysis {

/// Made with its score frame, for what the frame shows. Each command analyses the score as it is then.
class AnalysisMenu : public FrameMenu, public AnalysisWindow {
public:
    AnalysisMenu(wxVORozodFrame& frame, Package* package, Partitura& score, int part)
        : m_frame(frame), m_package(package), m_score(score), m_part(part)
    {
    }

    wxMenu* CreateMenu() override;
    /// The dispatcher answers nothing, and so does this.
    void OnCommand(int id) override;
    /// The analysis's progress box goes with the first painting after a command.
    void OnCanvasPainted() override;

    Package* GetPackage() const { return m_package; }
    /// 0 for the full score.
    int GetPartNumber() const { return m_part; }

private:
    std::optional<std::string> GetObjectId() override;
    Partitura& GetScore() override;
    void Refresh() override;
    void Relayout(const ListaSpartiti& parts) override;
    void ShowMeasure(MeasurePosition position) override;
    std::optional<std::string> AskQuery(QueryDialog dialog) override;
    std::optional<std::vector<int>> AskCriteria(const std::vector<std::string>& names) override;
    std::optional<ContainerId> ChooseRuleSet(RuleSetKind kind) override;
    void ShowPage(std::unique_ptr<ResultPage> page) override;
    std::function<void(std::unique_ptr<ResultPage>)> GetPageSink() override;

    wxVORozodFrame& m_frame;
    Package* m_package;
    Partitura& m_score;
    int m_part;
};

/// Closes the newest window of results when one is open. Always false.
bool CloseAnalysisView();

}  // namespace partora::analysis

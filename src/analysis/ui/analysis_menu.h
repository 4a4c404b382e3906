/// The Analysis menu of a score frame, and the window that its commands see.
#pragma once

#include "analysis/analysis_window.h"
#include "editor/editor_host.h"

namespace partora::analysis {

class AnalysisMenu : public FrameMenu, public AnalysisWindow {
public:
    explicit AnalysisMenu(wxVORozodFrame& frame) : m_frame(frame) {}

    wxMenu* CreateMenu() override;
    void OnCommand(int id) override;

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
};

}  // namespace partora::analysis

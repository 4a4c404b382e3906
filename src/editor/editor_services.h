/// The editor's answers to what the score asks of its windows and of its package, for the application to provide.
#pragma once

#include "core/score/score_services.h"
#include "editor/bars/palette_frame.h"
#include "editor/logs/log_file.h"
#include "editor/views/changes_list.h"

namespace partora {

class EditorViews : public ScoreViews {
public:
    /// Those of the open score frames.
    std::vector<OpenView> GetOpenViews() const override;
    void RefreshViews(int part) override;
    void SendCommandToAll(const EditCommand& command) override;
    void SetTitle(const std::string& title) override;
    void CopyRectToClipboard(const GRect& rect) override;
    void StopMouseTracking() override;
    bool ControlExecution(const EditCommand& command) override;
    void RetimeExecution() override;
    bool LyricCommand(Cmd command, Spartito& part) override;
};

/// The score frames and the palettes' windows, as the screen device opens and closes them.
class EditorWindows : public WindowHost {
public:
    /// On the full score, or on the part that the current view shows.
    ScreenWindow* NewScoreFrame(int width, int height, bool partWindow, std::string_view title) override;
    /// For a palette.
    ScreenWindow* NewDrawArea(GPoint at, int width, int height, ScrObject& owner, std::string_view title) override;
    void RemoveWindow(ScreenWindow& window) override;
    /// Closing a score frame has destroyed its window already; a palette leaves the open palettes.
    void DeleteScreenObjectOf(ScreenWindow& window) override;
};

/// That of the score of the current view.
class CurrentViewCommand : public PendingCommand {
public:
    const EditCommand* Get() const override;
};

/// While it lives, the score refreshes the editor's views and writes to its action log.
class EditorServices {
    EditorWindows m_windows;
    Provide<WindowHost> m_providedWindows{m_windows};
    CurrentViewCommand m_command;
    Provide<PendingCommand> m_providedCommand{m_command};
    EditorViews m_views;
    Provide<ScoreViews> m_providedViews{m_views};
    Provide<ActionLog> m_providedLog{Log()};
    ChangesListWindow m_changes;
    Provide<ChangesList> m_providedChanges{m_changes};
    PaletteDialogOwner m_dialogOwner;
    Provide<DialogOwner> m_providedDialogOwner{m_dialogOwner};
};

/// Keeps the items of the package that the editor was opened with in step with the score's parts.
class EditorPackage : public ScorePackage {
public:
    void NotifyPartInserted(int place, const std::string& name) override;
    void NotifyPartRemoved(int place) override;
    void NotifyPartMoved(int from, int to) override;
    void NotifyModified() override;
    void NotifyLyricChanged(const Spartito& part) override;
    bool StoreLyric(const Spartito& part) override;
    std::string GetLyricId(const Spartito& part) override;
    void ForgetItem(const TDFTreeItemData& item) override;
};

}  // namespace partora

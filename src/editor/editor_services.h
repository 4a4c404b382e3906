/// The editor's answers to what the score asks of its windows and of its package, for the application to provide.
#pragma once

#include "core/score/score_services.h"
#include "editor/bars/palette_frame.h"
#include "editor/logs/log_file.h"
#include "editor/views/changes_list.h"

namespace partora {

class EditorViews : public ScoreViews {
public:
    void RefreshViews(int part) override;
    void SendCommandToAll(const EditCommand& command) override;
    void SetTitle(const std::string& title) override;
    void CopyRectToClipboard(const GRect& rect) override;
    void ControlExecution(const EditCommand& command) override;
    bool LyricCommand(Cmd command, Spartito& part) override;
};

/// While it lives, the score refreshes the editor's views and writes to its action log.
class EditorServices {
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
};

}  // namespace partora

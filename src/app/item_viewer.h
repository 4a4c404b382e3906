/// Opens the items of the package: records in their dialogs, scores in the editor, the rest in players and viewers.
#pragma once

#include "media/media_viewer.h"
#include "package/package.h"

#include <utility>

namespace partora {

class ItemViewer : public MediaViewer {
public:
    explicit ItemViewer(Package& package) : m_package(package) {}

    bool IsMediaViewOn() const { return m_mediaViewOn; }
    /// Null turns it off.
    void UseMediaView(TMMCanvas* view);

    /// A record in its dialog, a component by its own Open. True once handed on.
    bool OpenItem(TDFTreeItemData& item);
    /// False when the package refuses.
    bool ShowItemInfo(TDFTreeItemData& item);
    bool EditItemInfo(TDFTreeItemData& item);
    /// The page of the identification and, unless it is null, that classification.
    void ShowRecordHtml(const TDFClassificationR* classification);

    bool OpenScore(int part) override { return OpenScoreAt(part, 0); }
    bool OpenImageScore(int part) override { return OpenImageScoreAt(part, 0); }
    /// Measure 0 leaves the view where it opens.
    bool OpenScoreAt(int part, int measure);
    bool OpenImageScoreAt(int part, int measure);
    void ExecuteScore(ExecKF& performance) override;
    void NotifyPartAdded(int count, const std::string& name) override;
    /// Whether a score view has opened since the last call.
    bool TakeEditorOpened() { return std::exchange(m_editorOpened, false); }

private:
    bool ShowOpened(int pages, int measure);

    Package& m_package;
    bool m_mediaViewOn = false;
    bool m_editorOpened = false;
};

}  // namespace partora

#include "app/item_viewer.h"

#include "base/prompts.h"
#include "base/settings.h"
#include "dialogs/records/record_dialogs.h"
#include "editor/editor.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"
#include "media/image_score/image_score_view.h"
#include "media/image_sequence_dlg.h"
#include "package/performance_component.h"
#include "package/score_components.h"
#include "packagefiles/record_page.h"

namespace partora {
namespace {

/// True when the item may have changed. The record dialogs answer false after OK.
bool RunInfoDialog(DialogMode mode, TDFTreeItemData& item)
{
    switch (item.GetKind()) {
    case ItemKind::Identification: return !ShowIdentificationDialog(mode, static_cast<TDFIdentificationR&>(item));
    case ItemKind::Classification: return !EditClassification(mode, static_cast<TDFClassificationR&>(item));
    case ItemKind::Print: {
        // The parameters that the record leads to take effect at their own OK, whatever the record dialog's end.
        auto& record = static_cast<TDFPrintR&>(item);
        const PrintParams before = record.params;
        return !EditPrintRecord(mode, record) || record.params != before;
    }
    case ItemKind::Groups: return false;
    default:
        if (auto& component = static_cast<TDFRefModel&>(item); item.GetOwner().LoadComponentIfNeeded(component))
            ShowItemDialog(mode, component);
        return false;
    }
}

}  // namespace

bool ItemViewer::ShowMeasure(bool opened, int measure)
{
    m_editorOpened |= opened;
    if (opened && measure != 0)
        Views().GetCurrentFrame()->GotoMeasure(measure);
    return opened;
}

void ItemViewer::UseMediaView(TMMCanvas* view)
{
    m_mediaViewOn = view != nullptr;
    SetMediaView(view);
}

bool ItemViewer::OpenItem(TDFTreeItemData& item)
{
    if (!item.IsComponent())
        return ShowItemInfo(item);
    // What comes of it the component tells the user itself.
    item.Open();
    return true;
}

bool ItemViewer::ShowItemInfo(TDFTreeItemData& item)
{
    if (item.IsComponent() && m_package.IsHeaderOnly()) {
        MessageBox("Clear Header, sorry I can't open the object");
        return false;
    }
    if (m_mediaViewOn && item.GetKind() <= ItemKind::Classification)
        ShowRecordHtml(dynamic_cast<const TDFClassificationR*>(&item));
    else
        RunInfoDialog(DialogMode::View, item);
    return true;
}

bool ItemViewer::EditItemInfo(TDFTreeItemData& item)
{
    if (!RequireWritable(m_package, "Clear Header, sorry I can't edit object info"))
        return false;
    if (auto* performance = dynamic_cast<ExecKF*>(&item))
        OpenSlideShowDialog(*performance);
    else if (RunInfoDialog(DialogMode::Edit, item))
        m_package.SetModified();
    return true;
}

void ItemViewer::ShowRecordHtml(const TDFClassificationR* classification)
{
    // The page names the package itself, so its viewer has no title.
    if (const auto page = WriteRecordHtml(m_package, classification))
        ShowDocument({}, *page);
}

bool ItemViewer::OpenScoreAt(int part, int measure)
{
    SymKFMainScore* item = m_package.GetSymbolicScore(part);
    if (!item) {
        InfoBox("Symbolic Score not present");
        return false;
    }
    InitEditor(EditorStage::OpenScore);
    return ShowMeasure(m_package.LoadComponentIfNeeded(*item) && OpenSymbolicView(&m_package, part), measure);
}

bool ItemViewer::OpenImageScoreAt(int part, int measure)
{
    InitEditor(EditorStage::OpenScore);
    return ShowMeasure(OpenImageScoreView(m_package, part), measure);
}

void ItemViewer::NotifyPartAdded(int count, const std::string& name)
{
    partora::NotifyPartAdded(count, name);
}

void ItemViewer::ExecuteScore(ExecKF& performance)
{
    if (performance.scoreKind == SyncedScore::Symbolic ? OpenScore(0) : OpenImageScore(0))
        Views().GetCurrentFrame()->RunPerformance(performance.GetName());
}

}  // namespace partora

#include "app/item_viewer.h"

#include "base/prompts.h"
#include "base/settings.h"
#include "dialogs/records/record_dialogs.h"
#include "editor/editor.h"
#include "editor/lectern/kebo_window.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"
#include "media/image_score/image_score_view.h"
#include "media/image_score/ipartitura.h"
#include "media/image_sequence_dlg.h"
#include "package/component_groups.h"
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

/// The view of a score just opened: shown in the media view without a recording, its measures or pages are on the
/// position slider.
bool ItemViewer::ShowOpened(int pages, int measure)
{
    if (TMMCanvas* view = GetMediaView(); view && !view->HasPlayerFrame()) {
        view->SetSlideRange(pages - 1);
        view->SetSlideStart(1);
        view->UpdateSlide();
    }
    m_editorOpened = true;
    if (measure != 0)
        Views().GetCurrentFrame()->GotoMeasure(measure);
    return true;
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
    if (auto* performance = dynamic_cast<ExecKF*>(&item)) {
        OpenSlideShowDialog(*performance);
        return true;
    }
    if (RunInfoDialog(DialogMode::Edit, item))
        m_package.SetModified();
    // Whatever the dialog's end, the component is filed in the group of its kind.
    if (auto* component = dynamic_cast<TDFRefModel*>(&item))
        m_package.GetGroupRecord()->AddComponentToGroup(*component);
    return true;
}

void ItemViewer::ShowRecordHtml(const TDFClassificationR* classification)
{
    // The page names the package itself, so its viewer has no title.
    if (const auto page = WriteRecordHtml(m_package, classification))
        ShowDocument({}, *page);
    // Also when no page could be made.
    if (TMMCanvas* view = GetMediaView())
        view->ShowPageControls();
}

bool ItemViewer::OpenScoreAt(int part, int measure)
{
    SymKFMainScore* item = m_package.GetSymbolicScore(part);
    if (!item) {
        InfoBox("Symbolic Score not present");
        return false;
    }
    InitEditor(EditorStage::OpenScore);
    if (!m_package.LoadComponentIfNeeded(*item) || !OpenSymbolicView(&m_package, part))
        return false;
    int measures = 1;
    Views().GetCurrentFrame()->GetCanvas().RunInView([&] { measures = CurWindow().GetMeasureCount(); });
    return ShowOpened(measures, measure);
}

bool ItemViewer::OpenImageScoreAt(int part, int measure)
{
    InitEditor(EditorStage::OpenScore);
    if (!OpenImageScoreView(m_package, part))
        return false;
    const std::shared_ptr<IPartitura> score = m_package.MakeImageScore<ImageScoreMaster>(part);
    return ShowOpened(score ? score->GetNumPages() : 0, measure);
}

void ItemViewer::NotifyPartAdded(int count, const std::string& name)
{
    partora::NotifyPartAdded(count, name);
}

void ItemViewer::ExecuteScore(ExecKF& performance)
{
    if ((performance.scoreKind == SyncedScore::Symbolic ? OpenScore(0) : OpenImageScore(0)) &&
        Views().GetCurrentFrame())
        Views().GetCurrentFrame()->RunPerformance(performance.GetName());
    if (TMMCanvas* view = GetMediaView())
        view->ShowPerformanceControls();
}

}  // namespace partora

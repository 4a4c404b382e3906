#include "editor/lectern/nkebo_window.h"

#include "base/directories.h"
#include "base/prompts.h"
#include "editor/editor_dialogs.h"

namespace partora {

void NkeboWindow::StartExec()
{
    constexpr int kMeasuresRequested = 20;
    PerformingWindow::StartExec();
    const Spartito* part = CurScore().GetViewedPart();
    if (!part)
        return;
    for (Battuta& measure : part->GetMeasures())
        measure.pageTurn = {};

    int page = 0;
    for (const MeasurePosition start : GetPageStarts()) {
        Battuta& measure = *part->GetMeasures().At(start);
        measure.pageTurn.lectern = ++page;
        m_messages.AggiungiPagina(measure.Key(), page, part->GetMeasures().At(1)->Key());
        m_messages.Req_NBat(kMeasuresRequested);
    }
    m_messages.SendEndImp();
}

void NkeboWindow::RefusePerformance() const
{
    InfoBox("Attenzione ETT non conforme al brano in memoria. Inizializzazione fallita.");
}

bool NkeboWindow::AreOnOneLine(MeasurePosition a, MeasurePosition b) const
{
    return BoxOf(a).page == BoxOf(b).page && BoxOf(a).bottom == BoxOf(b).bottom;
}

MeasurePosition NkeboWindow::GetLineStart(MeasurePosition measure) const
{
    while (measure > 1 && AreOnOneLine(measure - 1, measure))
        --measure;
    return std::max(measure, 0);
}

void NkeboWindow::AimCursor(MeasurePosition measure, bool)
{
    const Canvas& image = *GetDrawArea();
    const MeasurePosition lineStart = GetLineStart(measure);
    const MeasurePosition behind = GetLineStart(lineStart - 1) - 1;
    if (behind >= 1 && BoxOf(behind).page > GetFrontPage())
        PageStep();

    int measuresLeft = 1;
    while (measure + measuresLeft <= CountBoxes() && AreOnOneLine(measure, measure + measuresLeft))
        ++measuresLeft;
    int row = GetRevealed().y;
    if (behind >= 1 && BoxOf(behind).page == GetFrontPage())
        row += std::max(BoxOf(behind).bottom - row, 0) / measuresLeft;
    // On a page of few systems the music would otherwise overtake the cursor.
    if (BoxOf(measure).page > GetFrontPage())
        row = std::max(row, BoxOf(measure).bottom);
    Reveal({image.GetWidth(), row});
}

void NkeboWindow::EndRun()
{
    InfoBox("Execution Completed");
    const Path folder = GetDirVariable(kScoreDirVariable).value_or("");
    const auto name =
        Use<EditorDialogs>().RunSaveETTDlg(CurSession().scoreDir, GetPerformanceName(CurSession().fileName));
    if (const auto path = name ? SafeJoin(folder, CurSession().scoreDir + *name) : std::nullopt)
        GetPlayedTable().SaveETT(*path);
}

std::vector<ExecMark> NkeboWindow::GetMarks() const
{
    constexpr int kBand = 20;
    if (!IsExecuting() || !HasNextPage() || GetRevealed().y == 0)
        return {};
    const int width = GetDrawArea()->GetWidth();
    return {{1, GetRevealed().y, width - 2, kBand, kForeColor},
            {2, GetRevealed().y + 1, width - 4, kBand - 2, kWindowBackColor}};
}

}  // namespace partora

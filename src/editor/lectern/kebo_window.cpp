/*
 * Holds a symbolic score and, in some windows, an image score as well, and passes drawing, clicks,
 * page steps and dialogs on to them. Where there is an image score, it draws and turns the pages,
 * yet without the symbolic score nothing is drawn and no click is taken. A new size only marks a
 * layout as due; the next Draw carries it out through Layout and DrawAnew. SendCommand sets what a
 * click will do, and LeftDown and LeftUp then apply it at a point.
 */
#include "editor/lectern/kebo_window.h"

#include "base/prompts.h"
#include "core/error_manager.h"
#include "editor/editor.h"
#include "editor/editor_dialogs.h"

#include <algorithm>

namespace partora {

void KeboWindow::WinInit(GPoint origin, int width, int height)
{
    // A window that is initialised again keeps its score. Where none could be made the rest still
    // runs, since FitScoreArea does nothing without one.
    if (!m_score)
        MakeScore<Partitura>("KeboWindow");
    Place(origin, width, height);
    // Pages take their room from the page format.
    if (!CurView().IsPrintView())
        FitScoreArea();
}

void KeboWindow::Place(GPoint origin, int width, int height)
{
    SetColor(kWindowBackColor);
    SetPos(origin);
    // The canvas gives the window the size of its frame later; a size given here takes the score's area with it.
    if (width != GetWidth() || height != GetHeight()) {
        // The size comes first because FitScoreArea and the layout read it back from the window.
        SetSize(width, height);
        FitScoreArea();
        RequestLayout();
    }
}

void KeboWindow::ReportScoreRefused(const char* owner)
{
    ReportError(ErrorArea::General, "EC_MEMORYFAULT", owner, "WinInit()");
}

void KeboWindow::SetExecState(int state)
{
    if (m_score)
        m_score->SetExecState(state);
}

const EditCommand& KeboWindow::GetCommand() const
{
    static const EditCommand kNone;
    return m_score ? m_score->GetCommand() : kNone;
}

bool KeboWindow::CanRun() const
{
    return Partitura::CheckExecReady();
}

bool KeboWindow::CanJump() const
{
    return Partitura::CheckInitReady();
}

bool KeboWindow::Resize(int width, int height)
{
    // Without a score, going from 800 x 600 to 800 x 700 answers false and keeps 600, while 900 x
    // 700 is taken whole.
    if (width == GetWidth() && (height == GetHeight() || !m_score))
        return false;
    SetSize(width, height);
    FitScoreArea();
    RequestLayout();
    return true;
}

void KeboWindow::Layout()
{
    // Each layout makes the window's whole size the room that a score view has to draw in.
    EditorRun& run = Use<EditorRun>();
    run.LayoutWidth = GetWidth();
    run.LayoutHeight = GetHeight();
    DrawAnew();
}

void KeboWindow::DrawAnew()
{
    // Cleared before the drawing, so that a layout requested while it goes on is kept for the next
    // Draw.
    m_needsLayout = false;
    if (!m_score)
        return;
    GetMouse().Hide();
    if (m_image) {
        // IsPointIn takes the same kMargin off again; the two have to agree.
        GetDrawArea()->Resize(GetWidth() + Canvas::kMargin, GetHeight() + Canvas::kMargin);
        Clear();
        m_image->Draw();
    } else {
        m_score->Redraw();
    }
    GetMouse().Show();
}

void KeboWindow::Draw()
{
    if (!m_score)
        return;
    if (m_needsLayout)
        Layout();
    else if (m_image)
        DrawAnew();
    else
        m_score->Draw();
}

int KeboWindow::TrackMarker(std::optional<GPoint> from, std::optional<GPoint> to) const
{
    if (!IsMarkerOn())
        return 0;
    // Within the window itself, though a click is taken wherever the score is drawn.
    for (const std::optional<GPoint>& place : {from, to}) {
        // DrawMarker toggles, so the call for `from` erases and the one for `to` draws. The test
        // uses the point less the view's offset; the drawing gets it as it came.
        if (place && GetRect().Contains(*place - GetCurOffset()))
            DrawMarker(*place);
    }
    return 0;
}

bool KeboWindow::Shows(const Battuta* measure) const
{
    if (!measure || !m_score || m_image || m_needsLayout)
        return false;
    const ViewRange& range = *CurPartitura().range;
    // The range excludes its end: with first 5 and end 9, measures 5 to 8 are shown, and only
    // those of a viewed part.
    return measure->Position() >= range.first && measure->Position() < range.end &&
           std::ranges::count(CurPartitura().GetViewedParts(), measure->GetSpartito()) > 0;
}

void KeboWindow::SendCommand(const EditCommand& command)
{
    if (!m_score)
        return;
    // The first click of the command that is given up has left its symbol highlighted.
    const bool highlighted = m_score->AwaitsSecondClick();
    if (GetMouse().IsDragging())
        GetMouse().ResetMode();
    // Kept for LeftDown, which arms a new band at each click until another command comes.
    m_wantsRectangle = command.SelectionType == SelectionType::Rectangle;
    if (m_image)
        m_image->SetCommand(command);
    // Beside an image score, the symbolic score gets only commands of selection type None; the
    // others go to the image alone.
    if (!m_image || command.SelectionType == SelectionType::None)
        m_score->SetCommand(command);
    if (GetMouse().IsDragging()) {
        GetMouse().ResetMode();
        Use<ScoreViews>().RefreshViews(0);
    }
    // Redrawn last, when the new command has replaced the one that the highlight belonged to.
    if (highlighted)
        Draw();
}

bool KeboWindow::IsPointIn(GPoint point) const
{
    GRect area = GetRect();
    if (const Canvas* image = GetDrawArea()) {
        // The area only grows: with left 0 and right 800, a canvas of 1200 plus kMargin moves
        // right to 1200, and one of 600 plus kMargin leaves it at 800. The rectangle's y runs
        // upward, so the height is added to bottom.
        area.right = std::max(area.right, area.left + image->GetWidth() - Canvas::kMargin);
        area.top = std::max(area.top, area.bottom + image->GetHeight() - Canvas::kMargin);
    }
    return area.Contains(point - GetCurOffset());
}

bool KeboWindow::LeftDown(GPoint point)
{
    // A point outside is left to the next object of the list, the pending command to a later click.
    if (!m_score || !IsPointIn(point))
        return false;
    if (GetMouse().IsDragging())
        GetMouse().ResetMode();
    if (m_wantsRectangle) {
        GetMouse().ArmBand();
        GetMouse().Update(MouseAction::LeftDown, point);
    }
    if (m_image)
        return m_image->LeftDown(point);
    if (GetMouse().IsDragging())
        GetMouse().ResetMode();
    GetMouse().Hide();
    const bool done = m_score->DoCommand(point);
    GetMouse().Show();
    // The score has laid this view out itself before it asked for all to be refreshed.
    m_needsLayout = m_needsLayout && !done;
    return done;
}

int KeboWindow::LeftUp(GPoint point)
{
    if (!m_score || !IsPointIn(point))
        return 0;
    const bool dragged = GetMouse().GetMode() == Mouse::Mode::BandArmed;
    // The band is read further down, after this reset, so the code relies on ResetMode leaving its
    // rectangle as it was.
    if (dragged)
        GetMouse().ResetMode();
    if (m_image)
        return m_image->LeftUp(point);
    GetMouse().Hide();
    const bool done = dragged && m_score->DoCommandRectSel(GetMouse().GetBand());
    GetMouse().Show();
    return done;
}

void KeboWindow::NextPage()
{
    Turn(Move::NextPage, &Partitura::PageForward, &Partitura::ScrollForward);
}

void KeboWindow::PrevPage()
{
    Turn(Move::PrevPage, &Partitura::PageBack, &Partitura::ScrollBack);
}

void KeboWindow::FastForward()
{
    Turn(Move::FastForward, &Partitura::PageForward, &Partitura::ScrollForward5);
}

void KeboWindow::FastBack()
{
    Turn(Move::FastBack, &Partitura::PageBack, &Partitura::ScrollBack5);
}

void KeboWindow::Turn(Move move, bool (Partitura::*inPrintView)(), bool (Partitura::*elsewhere)())
{
    // The two pointers matter only to a symbolic score; whether its step moved anything is not
    // passed on.
    if (m_image)
        m_image->Go(move);
    else if (m_score)
        ((*m_score).*(CurView().IsPrintView() ? inPrintView : elsewhere))();
}

void KeboWindow::GotoStart()
{
    if (m_image)
        m_image->Go(Move::GotoStart);
    else if (m_score)
        m_score->GotoTop();
}

void KeboWindow::GotoEnd()
{
    if (m_image)
        m_image->Go(Move::GotoEnd);
    else if (m_score)
        m_score->GotoLast();
}

void KeboWindow::Go(Move move)
{
    // Goes through the window's own methods, so that an overridden NextPage, PrevPage or GotoEnd
    // is used here too.
    switch (move) {
    case Move::GotoStart: GotoStart(); break;
    case Move::FastBack: FastBack(); break;
    case Move::PrevPage: PrevPage(); break;
    case Move::NextPage: NextPage(); break;
    case Move::FastForward: FastForward(); break;
    case Move::GotoEnd: GotoEnd(); break;
    }
}

void KeboWindow::JumpDialog()
{
    if (m_image)
        return m_image->JumpDialog();
    if (!m_score)
        return;
    const auto target = Use<EditorDialogs>().RunJumpDlg(CurPartitura().GetLabels(), GetMeasureCount());
    if (!target)
        return;
    if (const Move* move = std::get_if<Move>(&*target))
        return Go(*move);
    // Measures are numbered as their files number them, which need not be their places: the view starts at the first
    // measure numbered so or higher.
    const Spartito* part =
        CurPartitura().GetViewedPart() ? CurPartitura().GetViewedPart() : CurPartitura().parts.GetFirst();
    // With measures numbered 5, 6 and 8, a jump to 7 lands on the one numbered 8. A score without
    // parts goes to 1.
    m_score->GotoMeasure(part ? part->GetMeasures().FirstNumberedFrom(std::get<MeasurePosition>(*target)) : 1);
}

void KeboWindow::LabelsDialog()
{
    std::string letters;
    for (const Label& label : CurPartitura().GetLabels())
        letters += label.letter;
    // An empty label takes the label off the measure that is clicked.
    if (const auto label = Use<EditorDialogs>().RunLabelDlg(letters)) {
        // An empty text still gets here; only a dialog without an answer sends nothing. The label
        // waits in the command until a measure is clicked.
        SendCommand({Cmd::Label, SelectionType::Symbol, SelObjType::Measure, {}, {}, {}, {}, *label});
        MarkerOff();
    }
}

void KeboWindow::GotoMeasureVisible(int measure)
{
    // A run holds only the symbolic score still; an image score is moved even then.
    if (m_image)
        m_image->GotoMeasure(measure);
    else if (m_score && !IsRunning())
        m_score->ShowMeasure(measure);
}

int KeboWindow::GetMeasureCount() const
{
    return m_image ? m_image->GetMeasureCount() : CurPartitura().parts.GetNumBattute();
}

int KeboWindow::GetLabelCount() const
{
    return Partitura::CountLabels();
}

int KeboWindow::GetLabelAt(int n) const
{
    constexpr int kNoLabel = 255;
    if (!m_score)
        return kNoLabel;
    return Partitura::GetLabelAt(n);
}

int KeboWindow::GetLabelMeasure(char letter) const
{
    return Partitura::GetBattEtichetta(letter);
}

bool KeboWindow::AskCompile() const
{
    // Every state but Changed gets the longer question.
    return AskYesNo(CurSession().compileState == ScoreSession::CompileState::Changed
                        ? "Compile?"
                        : "Score doesn't need to be compiled. Compile anyway?",
                    " Compiling");
}

}  // namespace partora

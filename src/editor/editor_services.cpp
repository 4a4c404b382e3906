#include "editor/editor_services.h"

#include "editor/bars/tool_bar.h"
#include "editor/commands/execution_commands.h"
#include "editor/views/canvas_painting.h"
#include "editor/views/lyric_frame.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"
#include "packagefiles/score/symbolic_score.h"

namespace partora {

void EditorViews::RefreshViews(int part)
{
    Views().RefreshViews(part);
}

void EditorViews::SendCommandToAll(const EditCommand& command)
{
    Views().SendCommandToAll(command);
    // No view waits for a click any more, and no prompt may say otherwise.
    if (command.CommandId == Cmd::Nothing) {
        for (wxVORozodFrame* frame : Views().GetFrames())
            frame->GetTools().ShowModePrompt();
    }
}

void EditorViews::SetTitle(const std::string& title)
{
    if (CurView().CurScrObject)
        CurWindow().SetTitle(title);
}

void EditorViews::CopyRectToClipboard(const GRect& rect)
{
    if (CurView().CurCanvas)
        partora::CopyRectToClipboard(*CurView().CurCanvas, rect);
}

void EditorViews::ControlExecution(const EditCommand& command)
{
    Execution().ControlExecution(command);
}

bool EditorViews::LyricCommand(Cmd command, Spartito& part)
{
    SymbolicScore* score = Views().GetPackage() ? SymbolicScore::Of(*Views().GetPackage()) : nullptr;
    if (!score)
        return false;
    if (command == Cmd::HideLyric)
        return score->SaveLyric(part);
    if (command == Cmd::SelectLyric)
        return score->ChooseLyric(part);

    if (command == Cmd::NewLyric) {
        const LyrKF* item = score->NewLyric(part);
        if (!item)
            return false;
        CurFrame().GetLyricEditor().SetLanguage(item->language, part);
        return true;
    }
    if (!score->GetLyricItem(part) && !score->ChooseLyric(part))
        return false;
    if (score->GetLyricItem(part)) {
        LyricFrame& editor = CurFrame().GetLyricEditor();
        editor.SetLyric(part.GetLyrics().GetTokenText(), part);
        editor.SetLineDistance(part.GetLyrics().lineDistance);
    }
    return true;
}

void EditorPackage::NotifyPartInserted(int place, const std::string& name)
{
    if (Package* package = Views().GetPackage())
        package->InsertPartItem(place, name);
}

void EditorPackage::NotifyPartRemoved(int place)
{
    if (Package* package = Views().GetPackage())
        package->RemovePartItem(place);
}

void EditorPackage::NotifyPartMoved(int from, int to)
{
    if (Package* package = Views().GetPackage())
        package->MovePartItem(from, to);
}

bool EditorPackage::StoreLyric(const Spartito& part)
{
    SymbolicScore* score = Views().GetPackage() ? SymbolicScore::Of(*Views().GetPackage()) : nullptr;
    return !score || score->StoreLyric(part);
}

void EditorPackage::NotifyLyricChanged(const Spartito& part)
{
    if (SymbolicScore* score = Views().GetPackage() ? SymbolicScore::Of(*Views().GetPackage()) : nullptr)
        score->MarkLyricChanged(part);
    NotifyModified();
}

void EditorPackage::NotifyModified()
{
    if (Package* package = Views().GetPackage())
        package->SetModified();
}

}  // namespace partora

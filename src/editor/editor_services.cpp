/*
 * Passes what the score asks of windows, views and the package on to the open frames, the current
 * view and the package behind them. The classes here keep no fields: a method looks up the view or
 * package when it is called, so the right view must be current by then. Lyric requests go through
 * the package to its `SymbolicScore`, and to the current frame's lyric editor when text or
 * language must be shown. A missing package or score drops the request or gives it a fixed answer.
 */
#include "editor/editor_services.h"

#include "base/directories.h"
#include "core/score/score_content.h"
#include "core/screen/mouse.h"
#include "editor/bars/tool_bar.h"
#include "editor/commands/execution_commands.h"
#include "editor/editor.h"
#include "editor/lectern/performing_window.h"
#include "editor/views/canvas_painting.h"
#include "editor/views/lyric_frame.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"
#include "packagefiles/score/symbolic_score.h"

#include <algorithm>
#include <string>

namespace partora {

ScreenWindow* EditorWindows::NewScoreFrame(int width, int height, bool partWindow, std::string_view title)
{
    // Part 0 means the full score, so a part window is refused while the current view shows the
    // full score: valid parts run from 1 to the count.
    const int part = partWindow ? CurView().CurPartView : 0;
    if (!Views().HasFreeSlot() || (partWindow && (part < 1 || part > CurPartitura().parts.GetCount())))
        return nullptr;
    wxVORozodFrame* frame = OpenScoreFrame(nullptr, part, std::string(title));
    // A docked frame lies over the media view, so the asked size applies only to a free one.
    if (frame && !frame->IsDocked())
        frame->SetClientSize(width, height);
    return frame;
}

ScreenWindow* EditorWindows::NewDrawArea(GPoint at, int /*width*/, int /*height*/, ScrObject& owner,
                                         std::string_view /*title*/)
{
    // The frame takes the palette's size and title, and the room that the toolkit's caption needs.
    auto* palette = dynamic_cast<Palette*>(&owner);
    return palette ? &Views().OpenPaletteFrame(*palette, at) : nullptr;
}

void EditorWindows::RemoveWindow(ScreenWindow& window)
{
    // A window of neither kind is left alone; `Close(true)` tells wxWidgets that the frame may not
    // veto its closing.
    if (auto* palette = dynamic_cast<wxMEMenuFrame*>(&window))
        palette->TakeDown();
    else if (auto* frame = dynamic_cast<wxVORozodFrame*>(&window))
        frame->Close(true);
}

void EditorWindows::DeleteScreenObjectOf(ScreenWindow& window)
{
    if (const ScrObject* object = ScreenObjectList().FindByWindow(&window))
        ScreenObjectList().Remove(object);
}

const EditCommand* CurrentViewCommand::Get() const
{
    // `CurWindow()` is reached only once a screen object is known to exist; without one there is
    // no pending command.
    return CurView().CurScrObject ? &CurWindow().GetCommand() : nullptr;
}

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

void EditorViews::StopMouseTracking()
{
    GetMouse().ResetMode();
}

bool EditorViews::ControlExecution(const EditCommand& command)
{
    return Execution().ControlExecution(command);
}

void EditorViews::RetimeExecution()
{
    // Null both without a current screen object and for a window that is no `PerformingWindow`.
    auto* window = CurView().CurScrObject ? dynamic_cast<PerformingWindow*>(&CurWindow()) : nullptr;
    if (!window)
        return;
    // The times must be renewed before the table is saved, or the file would get the old ones.
    window->TimeMeasuresAgain();
    const std::optional<Path> folder = GetConfiguredDir(kScoreDirVariable);
    // For `scoreDir` "a/" and `fileName` "song.vds", the target is "a/song.ett" under the
    // configured folder. Without a folder or a joined path, the new times stay in the window's
    // table alone.
    if (const auto path = folder ? SafeJoin(*folder, CurSession().scoreDir + GetPerformanceName(CurSession().fileName))
                                 : std::nullopt)
        SaveETTAsking(window->GetTable(), *path, path->filename().string());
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
    // The remaining commands use the item already linked to the part and let `ChooseLyric` run
    // only when there is none.
    if (!score->GetLyricItem(part) && !score->ChooseLyric(part))
        return false;
    // A true answer from `ChooseLyric` is not taken as proof of an item: without one the editor
    // keeps its text and the command still succeeds.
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
    // With no symbolic score there is nothing to store into, which counts as success.
    return !score || score->StoreLyric(part);
}

std::string EditorPackage::GetLyricId(const Spartito& part)
{
    const SymbolicScore* score = Views().GetPackage() ? SymbolicScore::Of(*Views().GetPackage()) : nullptr;
    const LyrKF* item = score ? score->GetLyricItem(part) : nullptr;
    return item ? item->GetComponentId().ToString() : "";
}

void EditorPackage::NotifyLyricChanged(const Spartito& part)
{
    if (SymbolicScore* score = Views().GetPackage() ? SymbolicScore::Of(*Views().GetPackage()) : nullptr)
        score->MarkLyricChanged(part);
    NotifyModified();
}

void EditorPackage::ForgetItem(const TDFTreeItemData& item)
{
    SymbolicScore* score = Views().GetPackage() ? SymbolicScore::Of(*Views().GetPackage()) : nullptr;
    if (const auto* lyric = dynamic_cast<const LyrKF*>(&item); lyric && score)
        score->UnlinkLyric(*lyric);
}

void EditorPackage::NotifyModified()
{
    if (Package* package = Views().GetPackage())
        package->SetModified();
}

}  // namespace partora

#include "editor/editor.h"

#include <clocale>

#include "base/prompts.h"
#include "base/ui/dialog.h"
#include "base/workspace.h"
#include "core/error_manager.h"
#include "editor/commands/palettes.h"
#include "editor/lectern/nkebo_window.h"
#include "editor/lectern/torvi_window.h"
#include "editor/logs/log_file.h"
#include "editor/views/score_canvas.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"
#include "package/image_score_component.h"
#include "package/package.h"
#include "package/score_components.h"

namespace partora {
namespace {

std::string MakeTitle(const Package* package, bool symbolic, int part)
{
    const TDFTreeItemData* item = nullptr;
    if (package && symbolic)
        item = package->GetSymbolicScore(part);
    else if (package)
        item = package->GetImageScore(part);
    return (item ? item->GetName() + " - " : "") + "TALVO Dezed Ezevuz";
}

/// A score of the package that was not read from a score text is known by the package's name. Performances are
/// named after the score's file, and a score without one could not be compiled.
void NameScore(const Package& package)
{
    ScoreSession& session = CurSession();
    if (session.loadFile.empty())
        session.loadFile = package.GetName() + ".vds";
    if (session.fileName.empty())
        session.fileName = package.GetName() + ".vds";
}

}  // namespace

void InitEditor(EditorStage stage)
{
    std::bitset<3>& done = Use<EditorRun>().stagesDone;
    const auto index = static_cast<std::size_t>(stage);
    if (done.test(index))
        return;
    done.set(index);
    if (stage != EditorStage::Exit) {
        const WindowRect rect = Use<WorkSpace>().GetWindowRect(kScoreWindowName).value_or(WindowRect{});
        Use<EditorRun>().LayoutWidth = rect.w - 10;
        Use<EditorRun>().LayoutHeight = rect.h - 10;
    }
    switch (stage) {
    case EditorStage::Start:
        // Numbers are written and read the same everywhere.
        std::setlocale(LC_ALL, "C");
        Use<ErrorManager>().SetThreshold(Severity::Error);
        KeboMenu::InitCommandGroups();
        RegisterDialogTexts();
        break;
    case EditorStage::OpenScore:
        // The views, the drawing devices and their defaults are there from the start.
        break;
    case EditorStage::Exit: SetEditorPackage(nullptr); break;
    }
}

bool CloseEditor()
{
    Views().CloseAll();
    SetEditorPackage(nullptr);
    Log().Clear();
    Log().CloseChanges();
    return true;
}

void SetEditorPackage(Package* package)
{
    Views().SetPackage(package);
}

bool OpenSymbolicView(Package* package, int part)
{
    if (part < 0 || part > CurPartitura().parts.GetCount()) {
        InfoBox("Symbolic Score not present");
        return false;
    }
    return Main(package, nullptr, part);
}

bool Main(Package* package, std::unique_ptr<ImageScore> image, int part)
{
    SetEditorPackage(package);
    if (!Views().HasFreeSlot()) {
        InfoBox("No more views available\nclose a window and retry");
        return false;
    }
    if (package && !image)
        NameScore(*package);

    const std::string title = MakeTitle(package, !image, part);
    return OpenScoreFrame(std::move(image), part, title);
}

wxVORozodFrame* OpenScoreFrame(std::unique_ptr<ImageScore> image, int part, const std::string& title)
{
    std::unique_ptr<KeboWindow> window;
    // The score that the window shows is a view of the one score. What can fail here is the window; its score is
    // made below, in `WinInit`.
    try {
        if (part == 0)
            window = std::make_unique<TorviWindow>(std::move(image));
        else
            window = std::make_unique<NkeboWindow>(std::move(image));
    } catch (const std::bad_alloc&) {
        ReportError(ErrorArea::General, "EC_MEMORYFAULT", "kebo.cpp", "Main()");
        return nullptr;
    }
    // The window's score is made before its frame, which offers what that score can do; the window takes its size
    // from the frame below. A window whose score could not be made has reported it, and opens no view: there would be
    // nothing in it to show or to edit.
    window->WinInit({0, 0}, window->GetWidth(), window->GetHeight());
    if (!window->HasScore())
        return nullptr;
    if (ImageScore* image = window->GetImageScore()) {
        // The window names its image score for the image section of the score text, and reads that text.
        const Provide<ImageScoreTarget> named = SetImageScoreTarget(*image);
        Partitura::ReadImageSection();
    }
    window->SetTitle(part == 0 ? "Davavorir" : "Active");
    wxVORozodFrame& frame = Views().OpenFrame(std::move(window), part, title);
    wxVORozodCanvas& canvas = frame.GetCanvas();
    canvas.SelectView();
    canvas.RunInView([&canvas] {
        // The frame's drawing size, as the screen device reports it: its canvas less the image's margin. The window
        // starts a little smaller and takes the canvas's own size at its first paint.
        const wxSize client = canvas.GetClientSize();
        const int width = client.x - Canvas::kMargin;
        const int height = client.y - Canvas::kMargin;
        KeboWindow& opened = CurWindow();
        opened.WinInit({0, 0}, width - 15, height - 71);
        Use<EditorRun>().LayoutWidth = width - 10;
        Use<EditorRun>().LayoutHeight = height - 41;
        opened.GotoStart();
        opened.Resize(width - 14, height - 71);
    });
    Use<EditorRun>().scoreViewOpened = true;
    return &frame;
}

bool ScoreViewOpened()
{
    return Use<EditorRun>().scoreViewOpened;
}

void NotifyPartAdded(int /*count*/, const std::string& /*name*/)
{
    InfoBox("TDFPartAdded");
}

void SaveLayout()
{
    if (const wxVORozodFrame* frame = Views().GetCurrentFrame())
        frame->SaveLayout();
}

}  // namespace partora

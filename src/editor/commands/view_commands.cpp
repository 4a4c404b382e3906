/*
 * Carries out the menu commands that change how a score is shown: computer or print view, visible
 * marks, links, spacing and rule tracing. The simple ones set a flag on the current view or in the
 * shared options, bring the menu check marks into line and redraw. What belongs to one view
 * redraws that view alone, while shared options and score changes redraw every view. Those that
 * need a click arm a `Tool` in the current view, often with a different command for a symbolic
 * view than for an image.
 */
#include "editor/commands/view_commands.h"

#include "base/directories.h"
#include "base/external_programs.h"
#include "core/score/score_operations.h"
#include "editor/bars/palette_frame.h"
#include "editor/commands/tool.h"
#include "editor/editor_dialogs.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"
#include "package/package.h"
#include "symbols/editing_options.h"

namespace partora::KeboMenu {
namespace {

using enum Reach;

void RefreshCurrent()
{
    Views().RefreshSlot(CurView().CurViewIndex);
}

/// Looking at links and editing them exclude each other.
struct LinkMode {
    // The menu item of the opposite mode, disabled while this one is on.
    int otherItem;
    Cmd symbolCommand;
    const char* symbolPrompt;
    Cmd imageCommand;
    const char* imagePrompt;
};

// Turning a mode off also sends a command, `NoImageLink` or `Nothing`, which replaces the pending
// one. Its prompt is empty, so the tool bar keeps its text, and the pointer marker stays as it is.
void SwitchLinkMode(const LinkMode& mode, bool on)
{
    CurFrame().GetMenus().EnableItem(mode.otherItem, !on);
    if (!CurView().SymbolicView) {
        Tool{on ? mode.imagePrompt : "",
             on ? mode.imageCommand : Cmd::NoImageLink,
             kFigure,
             CurrentView,
             {},
             "",
             on ? AfterSending::SwitchMarker : AfterSending::KeepMarker}();
        return RefreshCurrent();
    }
    // Editing keeps the links coloured until its own command has gone out, both ways.
    const bool editing = mode.symbolCommand == Cmd::EditLink;
    // `EditLink` on marks here and again below, `EditLink` off only below, and `SeeLink` only
    // here, both ways.
    if (on || !editing)
        CurWindow().GetScore().MarkLinkedFigures(on);
    Tool{on ? mode.symbolPrompt : "",
         on ? mode.symbolCommand : Cmd::Nothing,
         kFigure,
         CurrentView,
         {},
         "",
         on ? AfterSending::SwitchMarker : AfterSending::KeepMarker}();
    if (editing)
        CurWindow().GetScore().MarkLinkedFigures(on);
    Views().RefreshAll();
}

// Callers pass at most one true flag, so starting one trace ends the other; two false flags end
// both. The insertion flag is shared and checked in every frame, the positioning mode belongs to
// the current view.
void TraceRules(const char* prompt, bool insertion, bool positioning)
{
    Options().RuskaInsertionDebug = insertion;
    CurView().RuskaDebugMode = positioning ? RuskaDebugMode::Armed : RuskaDebugMode::Off;
    Views().CheckMenuItemAll(menu::kDebugInsertion, insertion);
    CurFrame().GetMenus().CheckItem(menu::kDebugPositioning, positioning);
    Tool{prompt, Cmd::TraceRules, kAnySymbol, CurrentView}();
}

}  // namespace

void ComputerView()
{
    CurView().CurViewKind = ViewKind::Computer;
    RefreshCurrent();
}

void PrintView()
{
    // An image whose print view fails to load leaves the view kind and the display untouched.
    ImageScore* image = CurWindow().GetImageScore();
    if (image && !image->LoadPrintView())
        return;
    CurView().CurViewKind = ViewKind::Print;
    if (!image)
        CurWindow().GetScore().SetupPageArea();
    RefreshCurrent();
}

void ComputerViewParameters()
{
    if (CurWindow().GetScore().EditScreenMargins()) {
        Use<ScorePackage>().NotifyModified();
        Views().RefreshAll();
    }
}

void ToggleLineBreaking()
{
    CurView().LineBreakMode = !CurView().LineBreakMode;
}

void ToggleAutoBeaming()
{
    Views().CheckMenuItemAll(menu::kAutoBeaming, Options().AutoBeaming = !Options().AutoBeaming);
}

void ToggleInvisibleFigures()
{
    // Both options follow the first, so they agree afterwards even if they differed before.
    const bool on = !Options().seeInvisibleFigures;
    Options().seeInvisibleFigures = Options().showHiddenTexts = on;
    Views().CheckMenuItemAll(menu::kSeeInvisible, on);
    Views().RefreshAll();
}

void ToggleAnchorages()
{
    Views().CheckMenuItemAll(menu::kSeeAnchorages, Options().showSpaces = !Options().showSpaces);
    Views().RefreshAll();
}

void ChangeSpace(Cmd command)
{
    if (CurView().SymbolicView)
        return Tool{"", command, kStaffPosition, CurrentView}();
    // An image gets its bar lines shown before the click is awaited. The explicit layer 0 is
    // written after the input state and so overrides the current layer.
    SeeBarlines(true);
    Tool{"", command, kFigure, CurrentView, {{kArgLayer, 0}}, ""}();
}

void SeeBarlines(bool on)
{
    CurView().SeeBarlines = on;
    CurFrame().GetMenus().CheckItem(menu::kSeeBarlines, on);
    RefreshCurrent();
}

int FitImageToWindow()
{
    if (ImageScore* image = CurWindow().GetImageScore()) {
        image->FitToWindow();
        RefreshCurrent();
        CurWindow().MarkerOff();
    }
    return 1;
}

void JumpToSymbolic()
{
    if (const ImageScore* image = CurWindow().GetImageScore())
        Use<EditorHost>().OpenScore(CurView().CurPartView, image->GetShownMeasure());
}

void JumpToImage()
{
    Use<EditorHost>().OpenImageScore(CurView().CurPartView, CurPartitura().range->first);
}

int SeeLink(bool on)
{
    SwitchLinkMode({menu::kEditLinks, Cmd::FollowLink, " SeeLink: Select Note or Rest", Cmd::FollowImageLink,
                    " SeeLink: Hit on Image"},
                   on);
    return 1;
}

int EditLink(bool on)
{
    SwitchLinkMode({menu::kSeeLinks, Cmd::EditLink, " EditLink: Select Note or Rest", Cmd::EditImageLink,
                    " EditLink: Select Image"},
                   on);
    return 1;
}

void EditRuska()
{
    // The package's own rules when it has them; else the common ones, which the user may be about to write.
    const auto inFolder = [](const std::optional<Path>& folder) {
        return folder ? SafeJoinPlain(*folder, "ruska.txt") : std::nullopt;
    };
    // The package's file must exist to be chosen; the common one is opened unchecked. Without a
    // usable path for either, nothing opens.
    if (const auto own = inFolder(Views().GetWorkDir()); own && FileExists(*own))
        TdfSettings::OpenWithAssociatedProgram(*own, ProgramSlot::RuskaEditor);
    else if (const auto common = inFolder(GetConfiguredDir(kFontDirVariable)))
        TdfSettings::OpenWithAssociatedProgram(*common, ProgramSlot::RuskaEditor);
}

void ReloadRuska()
{
    // The rules are reloaded before the palette is relabelled and the views redrawn, so that both
    // follow the new ones.
    Use<ScoreStore>().ReloadRules(Views().GetPackage());
    RelabelPalette(PaletteId::GenericSymbols);
    Views().RefreshAll();
}

void DebugRuskaInsertion()
{
    TraceRules("Select Symbol or Call Insert Toolbar", !Options().RuskaInsertionDebug, false);
}

void DebugRuskaPositioning()
{
    // Any state other than `Off` counts as on, so a second call ends the trace even if it has
    // moved past `Armed`.
    TraceRules("Select Symbol", false, CurView().RuskaDebugMode == RuskaDebugMode::Off);
}

}  // namespace partora::KeboMenu

/*
 * Builds the table behind the menu bar of a score frame and runs the item that an identifier
 * names. One builder for each menu lists its items as data: identifier, label, the views and
 * docked frames that offer it, the action and, for a check item, a function that tells its
 * starting tick. Small helpers above the builders turn repeated shapes, such as "pick a part, then
 * run this command", into actions. GetMenuTable assembles the menus once, and RunMenuCommand
 * searches them, submenus included, and calls what it finds. Actions look up the current frame,
 * view or window when they run, so one table serves all frames.
 */
#include "editor/commands/menus.h"

#include "base/prompts.h"
#include "editor/bars/palette_frame.h"
#include "editor/bars/tool_bar.h"
#include "editor/bars/welcome.h"
#include "editor/commands/part_commands.h"
#include "editor/commands/symbol_commands.h"
#include "editor/commands/tool.h"
#include "editor/commands/view_commands.h"
#include "editor/editor_dialogs.h"
#include "editor/logs/log_file.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"
#include "symbols/editing_options.h"

namespace partora {
namespace {

using namespace menu;
using namespace KeboMenu;
using enum Reach;
using Items = std::vector<MenuItem>;
using Action = std::function<void()>;

// The null label marks the separator. The flags matter even here: with kDocked it stays in a
// docked frame, and with the default 0 it is left out there, together with the items around it
// that lack the flag.
MenuItem Separator(unsigned where = 0)
{
    return {wxID_SEPARATOR, nullptr, where};
}

// Asks the menu of the current frame, not a stored option. wxWidgets flips a check item before it
// sends the menu event, so an action started from the menu reads the new tick and can hand it
// straight on as the wanted setting.
bool IsChecked(int id)
{
    return CurFrame().GetMenus().IsChecked(id);
}

// Starting tick for a check item that begins switched on.
bool Yes()
{
    return true;
}

// Not the same as leaving the function out: an item with this one is still a check item and merely
// starts unticked, while an empty function makes it a plain item.
bool No()
{
    return false;
}

// The action keeps the pointer and not the text, and it runs long after the menu was built, so the
// caption has to be a string literal or live as long as the table.
Action NotAvailable(const char* caption)
{
    return [caption] { MessageBoxAlone("Sorry! Not Available in this version.", caption); };
}

// The name goes only into the prompt: "Delete Part" gives " Delete Part: Select part". The command
// works over the full score. The target defaults to one part; a command that needs a source and a
// destination passes kTwoParts, as Move Parts does.
Tool OnPart(const std::string& name, Cmd command, Target target = kPart)
{
    return {" " + name + ": Select part", command, target, FullScore};
}

// The empty string at the end is a text given to the command, which differs from giving none:
// without it the pending command keeps the text it has. The braces before it stand for no
// arguments.
Tool OnBox(const std::string& verb, Cmd command)
{
    return {" " + verb + " Page Box: Select Box", command, kAnySymbol, CurrentView, {}, ""};
}

// The prompt is the same for column and single measure commands; what a click picks is settled by
// the target, kMeasureColumn or kMeasure.
Tool InColumn(Cmd command, Target target, Reach reach)
{
    return {" Select a measure of the column", command, target, reach};
}

/// The new measure's command is pending before the prompt asks for the click.
Action NewMeasure(Cmd command, Target target, bool after)
{
    return [=] {
        // The flag travels as argument 1 of the command, as 1 for a measure after the clicked one
        // and 0 for one before it. Its own prompt is empty because the next line words the
        // question from the other side: to insert after, the user clicks the measure that will be
        // the previous one.
        Tool{"", command, target, CurrentView, {{1, after}}}();
        ShowPrompt(after ? " Select previous Measure" : " Select next Measure");
    };
}

// The palette's enum value doubles as the menu identifier, so the values of PaletteId must not
// collide with the numbers written out in this table. Both the action and the tick ask FindPalette
// at the moment they run; a palette closed by other means therefore reads as closed here too, and
// the next choice opens it.
MenuItem PaletteToggle(PaletteId id, const char* label)
{
    return {static_cast<int>(id), label, kSymbolic, [id] { FindPalette(id) ? ClosePalette(id) : OpenPalette(id); },
            [id] { return FindPalette(id) != nullptr; }};
}

// The slot is the number of a FontSlot, cast when the item is chosen. It is unrelated to the
// identifier: item 119 edits slot 5.
MenuItem FontTable(int id, const char* label, int slot)
{
    return {id, label, kAnyView, [slot] { Use<EditorDialogs>().EditFontDetails(FontSlot{slot}); }};
}

// clang-format off
Items FileMenu()
{
    // Identifiers are fixed names for commands and say nothing about position, so items can be
    // moved without renumbering. Print Parameters has the same identifier, 12, here and in the
    // View menu, which works because both entries run the same function. Items without kDocked,
    // such as the imports, vanish from a docked frame, and the plain separators go with them.
    return {
        {0,  "Import MIDI...",      kScore,             ImportMidi},
        {2,  "Import Finale",       kScore,
         [] { MessageBoxAlone("Please Use the REVARIZEVE Plug in on Finale", "Import from Finale"); }},
        Separator(),
        {8,  "Export MIDI...",      kScore | kDocked,   OutputMidi},
        Separator(kDocked),
        {10, "Save TALVOObject",    kAnyView | kDocked, [] { Use<EditorHost>().SavePackage(); }},
        Separator(kDocked),
        {11, "Print...",            kAnyView | kDocked, Print},
        {12, "Print Parameters...", kAnyView | kDocked, PrintParameters},
        Separator(kDocked),
        {15, "Close",               kAnyView | kDocked, [] { CurFrame().Close(); }},
    };
}

// Nothing here carries kDocked, so a docked frame gets none of these items. Most entries only arm
// a tool that waits for a click; the rest call their command directly. The third value of OnPart
// and InColumn is worth checking on each change: column copy and paste reach the full score,
// whereas column cut and the single measure commands stay in the current view.
Items EditMenu()
{
    return {
        {30, "Undo Last",                    kScore,    [] { Log().UndoLast(); }},
        {29, "Undo Management",              kScore,    [] { Log().ShowChanges("Changes List"); }},
        Separator(),
        {18, "New Part...",                  kScore,    NewPart},
        {19, "Cut a Part",                   kScore,    OnPart("Delete Part", Cmd::CutPart)},
        {20, "Copy a Part",                  kScore,    OnPart("Copy Part", Cmd::CopyPart)},
        {21, "Paste a Part",                 kScore,    OnPart("Paste Part", Cmd::PastePart)},
        {26, "Move Parts",                   kScore,    OnPart("Move Part", Cmd::MovePart, kTwoParts)},
        Separator(),
        {28, "Transposition...",             kSymbolic, KeboMenu::Transposition},
        Separator(),
        {22, "Splitting Layer -> Part",      kScore,    OnPart("Splitting Part", Cmd::SplitPart)},
        {23, "Merging Parts -> Layers",      kScore,    KeboMenu::MergeParts},
        Separator(),
        {24, "Joining Parts -> Multistaff",  kScore,    KeboMenu::JoinParts},
        {25, "Disjoin Multistaff -> Parts",  kScore,    OnPart("Disjoining Part", Cmd::DisjoinStaves)},
        Separator(),
        {27, "Move a Layer",                 kSymbolic, OnPart("MoveLayer", Cmd::MoveLayer)},
        Separator(),
        {31, "New Measure Column Before",    kScore,    NewMeasure(Cmd::AddMeasureColumn, kMeasureColumn, false)},
        {32, "New Measure Column After",     kScore,    NewMeasure(Cmd::AddMeasureColumn, kMeasureColumn, true)},
        {35, "Cut a Measure Column ",        kScore,    InColumn(Cmd::DeleteMeasureColumn, kMeasureColumn, CurrentView)},
        {39, "Copy a Measure Column",        kScore,    InColumn(Cmd::CopyMeasureColumn, kMeasureColumn, FullScore)},
        {37, "Paste a Measure Column After", kScore,    InColumn(Cmd::PasteMeasureColumn, kMeasureColumn, FullScore)},
        Separator(),
        {33, "New Single Measure Before",    kScore,    NewMeasure(Cmd::AddMeasure, kMeasure, false)},
        {34, "New Single Measure After",     kScore,    NewMeasure(Cmd::AddMeasure, kMeasure, true)},
        {36, "Cut Single Measure",           kSymbolic, Tool{" Select Measure", Cmd::DeleteMeasure, kMeasure, CurrentView}},
        {40, "Copy Single Measure",          kSymbolic, InColumn(Cmd::CopySingleMeasure, kMeasure, CurrentView)},
        {38, "Paste Single Measure Over",    kSymbolic, InColumn(Cmd::PasteSingleMeasure, kMeasure, CurrentView)},
        Separator(),
        {41, "Cut a Page Box",               kSymbolic, OnBox("Cut", Cmd::CutBox)},
        {42, "Copy a Page Box",              kSymbolic, OnBox("Copy", Cmd::CopyBox)},
        {43, "Paste a Page Box",             kSymbolic, OnBox("Paste", Cmd::PasteBox)},
    };
}

// See Barlines and Auto Fit keep their state in the menu tick: the action reads it with IsChecked
// and passes it on, so the starting value given here has to agree with how a fresh canvas behaves.
// Compress and Uncompress are two plain items over one function, told apart by the flag, and are
// offered only in a score part view.
Items ViewMenu()
{
    return {
        {44, "Computer View",                kAnyView | kDocked,   ComputerView},
        {45, "Print View",                   kAnyView | kDocked,   PrintView},
        Separator(kDocked),
        {46, "Computer View Parameters...",  kSymbolic | kDocked,  ComputerViewParameters},
        {12, "Print Parameters...",          kAnyView | kDocked,   PrintParameters},
        Separator(kDocked),
        {48, "Hide a Part",                  kScore | kDocked,     OnPart("Hide Part", Cmd::HidePart)},
        {49, "Show Hidden Parts",            kScore | kDocked,     ShowHiddenParts},
        {50, "View/Identify Layer",          kSymbolic,            ViewLayer},
        Separator(kDocked),
        {kSeeBarlines, "See Barlines",       kImage,               [] { SeeBarlines(IsChecked(kSeeBarlines)); }, No},
        Separator(),
        {kAutoFit, "Auto Fit to Window",     kImage | kDocked,
         [] { CurFrame().GetCanvas().SetAutoFit(IsChecked(kAutoFit)); }, Yes},
        {kFitImage, "Fit Image to Window",   kImage | kDocked,     FitImageToWindow},
        {54, "Compress Measures",            kScorePart | kDocked, [] { CompressMeasures(true); }},
        {55, "Uncompress Measures",          kScorePart | kDocked, [] { CompressMeasures(false); }},
    };
}

// Hiding and selecting a lyric remain available in a docked frame; creating and editing one do
// not.
Items LyricMenu()
{
    return {
        {56, "New Lyric",    kSymbolic,           NewLyric},
        {57, "Edit Lyric",   kSymbolic,           EditLyric},
        {58, "Hide Lyric",   kSymbolic | kDocked, HideLyric},
        {59, "Select Lyric", kSymbolic | kDocked, SelectLyric},
    };
}

// The two jumps are offered by view: the one to the image needs a symbolic view, the one to the
// symbolic works from any. See Links and Edit Links both hand their new tick to the function, and
// only the former is kept in a docked frame.
Items MiscMenu()
{
    return {
        {60, "Open All Menu Symbols",  kSymbolic,           OpenAllPalettes},
        {61, "Close All Menu Symbols", kSymbolic,           [] { Views().ClosePalettes(); }},
        Separator(),
        {kJumpToSymbolic, "Jump to Symbolic", kAnyView | kDocked, JumpToSymbolic},
        {kJumpToImage, "Jump to Image",       kSymbolic | kDocked, JumpToImage},
        Separator(kDocked),
        {kSeeLinks,  "See Links",      kAnyView | kDocked,  [] { SeeLink(IsChecked(kSeeLinks)); }, No},
        {kEditLinks, "Edit Links",     kAnyView,            [] { EditLink(IsChecked(kEditLinks)); }, No},
    };
}

// The dialogs come first, then one toggle for each palette, grouped by separators. A docked frame
// shows none of them, as no entry has kDocked. The two page items stay enabled in every symbolic
// view and test for the print view when chosen; in another view the choice has no effect.
Items SymbolsMenu()
{
    return {
        {69, "Time Signature...", kSymbolic,               TimeSignature},
        {70, "Key Signature...",  kSymbolic,               KeySignature, No},
        {77, "Metronome...",      kSymbolic | kImageScore, Metronome},
        {71, "Dynamics...",       kSymbolic,               Dynamics},
        {76, "Fretboards...",     kSymbolic,               FretBoards},
        {72, "Annotations...",    kSymbolic,               Annotation},
        {73, "Generic Text...",   kSymbolic,               GenericText},
        Separator(),
        // Page boxes stand on the printed pages.
        {74, "Insert Page Text",  kSymbolic, [] { if (CurView().IsPrintView()) InsertPageText(); }},
        {75, "Insert Page Image", kSymbolic, [] { if (CurView().IsPrintView()) InsertPageImage(); }},
        Separator(),
        PaletteToggle(PaletteId::Notes,          "Notes"),
        PaletteToggle(PaletteId::SmallNotes,     "Small Notes"),
        PaletteToggle(PaletteId::Accidentals,    "Accidentals"),
        PaletteToggle(PaletteId::Rests,          "Rests"),
        PaletteToggle(PaletteId::Augmentations,  "Augmentations"),
        Separator(),
        PaletteToggle(PaletteId::Expressions,    "Expressions"),
        PaletteToggle(PaletteId::GenericSymbols, "Generic Symbols"),
        PaletteToggle(PaletteId::Ornaments,      "Ornaments"),
        PaletteToggle(PaletteId::Mutes,          "Mutes"),
        PaletteToggle(PaletteId::Harmonics,      "Harmonics"),
        PaletteToggle(PaletteId::Fingering,      "Fingering"),
        PaletteToggle(PaletteId::Strings,        "Strings"),
        PaletteToggle(PaletteId::Pedals,         "Pedals"),
        PaletteToggle(PaletteId::Violin,         "Violin"),
        {101, "Percussions", kSymbolic, NotAvailable("OnPercussions"), No},
        PaletteToggle(PaletteId::BreathGlass,    "Breath/glass"),
        Separator(),
        PaletteToggle(PaletteId::Beaming,        "Beaming"),
        PaletteToggle(PaletteId::Repeats,        "Repeats"),
        PaletteToggle(PaletteId::Barlines,       "Barlines"),
        PaletteToggle(PaletteId::Clefs,          "Clefs"),
        PaletteToggle(PaletteId::Brackets,       "Brackets"),
        Separator(),
        PaletteToggle(PaletteId::Horizontals,    "Horizontals"),
        PaletteToggle(PaletteId::Refrains,       "Refrains"),
    };
}

// Ticks come from two sources. Auto Beaming, Debug Ruska Insertion and the two "see" items read
// the editing options, so they follow a setting changed elsewhere whenever they are asked; Line
// Breaking and Debug Ruska Positioning just start unticked. Debug Ruska and Edit Font Tables are
// headers: their action and tick are empty and the last member holds their submenu, whose items
// need identifiers of their own because the search goes into it.
Items FormatMenu()
{
    return {
        {102, "Checking...",                     kSymbolic,           [] { Use<EditorDialogs>().RunCheckDlg(); }},
        {103, "Justification...",                kSymbolic | kDocked, [] { RunImmediate(Cmd::Justify, {}, ""); }},
        {kLineBreaking, "Line Breaking",         kSymbolic | kDocked, ToggleLineBreaking, No},
        {kAutoBeaming, "Auto Beaming",           kAnyView,  ToggleAutoBeaming, [] { return Options().AutoBeaming; }},
        {105, "Beaming...",                      kSymbolic, KeboMenu::AutoBeam},
        {106, "Up/Down Stem...",                 kSymbolic, KeboMenu::AutoStems},
        Separator(),
        {108, "Edit Ruska...",                   kSymbolic, EditRuska},
        {110, "ReLoad Ruska",                    kSymbolic, ReloadRuska},
        {111, "Debug Ruska",                     kSymbolic, {}, {}, {
            {kDebugInsertion,   "Debug Ruska Insertion",   kSymbolic, DebugRuskaInsertion,
             [] { return Options().RuskaInsertionDebug; }},
            {kDebugPositioning, "Debug Ruska Positioning", kSymbolic, DebugRuskaPositioning, No},
        }},
        {kSeeInvisible, "see Invisible Figures", kSymbolic, ToggleInvisibleFigures,
         [] { return Options().seeInvisibleFigures; }},
        {kSeeAnchorages, "see Anchorages",       kSymbolic, ToggleAnchorages, [] { return Options().showSpaces; }},
        Separator(),
        {116, "Edit Font Tables",                kSymbolic, {}, {}, {
            FontTable(117, "Music Font 1", 0),
            FontTable(118, "Music Font 2", 1),
            FontTable(119, "Custom Font 1", 5),
            FontTable(120, "Custom Font 2", 6),
            FontTable(121, "Custom Font 3", 7),
            FontTable(122, "Custom Percussions", 8),
            FontTable(123, "Custom Pedals", 9),
        }},
        Separator(kDocked),
        {125, "Score Excerpt", kAnyView | kDocked, Tool{" Score Excerpt: Select Area", Cmd::CopyPicture, kArea, AllViews, {}, ""}},
    };
}

// "Time..." runs the same function as Time Signature in the Symbols menu under another identifier,
// so a change to that function reaches both entries.
Items ExecutionMenu()
{
    return {
        {127, "Time...",                 kSymbolic,                      TimeSignature},
        {128, "Labels...",               kSymbolic,                      [] { CurWindow().LabelsDialog(); }},
        {130, "MIDI settings",           kSymbolic | kDocked,            NotAvailable("OnMIDIsettings")},
        {131, "Orchestration...",        kSymbolic | kDocked,            Orchestration},
        {132, "Synchronization...",      kScore | kImageScore | kDocked, Synchronization},
        {135, "Initialize...",           kAnyView | kDocked,             [] { CurFrame().GetTools().Initialise(); }},
        // These two may be chosen, and do nothing.
        {133, "Spoken Music",            kScore},
        {134, "Spoken Music parameters", kScore},
    };
}

// Both items and the separator carry kDocked, so this menu is the same in docked and free frames.
Items HelpMenu()
{
    return {
        {136, "Help...",  kAnyView | kDocked, [] { Use<EditorHost>().ShowHelpContents(); }},
        Separator(kDocked),
        {137, "About...", kAnyView | kDocked, ShowAbout},
    };
}
// clang-format on

const MenuItem* FindItem(const Items& items, int id)
{
    // Searches depth first in display order, and the first match wins. With a repeated identifier,
    // such as 12, that is the entry of the menu searched first. The pointer refers into the list
    // passed in and is valid only while that list lives unchanged.
    for (const MenuItem& item : items) {
        // An item is compared before its submenu is entered. For a plain item the submenu is
        // empty, so the recursive call answers null and the loop goes on.
        if (const MenuItem* found = item.id == id ? &item : FindItem(item.submenu, id))
            return found;
    }
    return nullptr;
}

}  // namespace

// Callers may keep references and pointers into the result, since the table is constant and lives
// until the program ends.
const std::vector<MenuInfo>& GetMenuTable()
{
    // Built on the first call and not before, so the builders run once. What is frozen is the list
    // of items, not their state: ticks and actions are functions that are evaluated later. The
    // empty list of "Analysis" is deliberate and must stay, because it marks the menu that the
    // application fills.
    static const std::vector<MenuInfo> table{
        {"File", FileMenu()},           {"Edit", EditMenu()},       {"View", ViewMenu()},     {"Lyric", LyricMenu()},
        {"Misc", MiscMenu()},           {"Symbols", SymbolsMenu()}, {"Format", FormatMenu()}, {"Analysis", {}},
        {"Execution", ExecutionMenu()}, {"Help", HelpMenu()},
    };
    return table;
}

// Does not check whether the item is enabled in the current view; that is left to whoever sends
// the identifier.
void RunMenuCommand(int id)
{
    for (const MenuInfo& menu : GetMenuTable()) {
        // The test for an action matters because calling an empty std::function throws.
        // Separators, submenu headers such as 111 and the items 133 and 134 have none; for these
        // the search moves on to the remaining menus and ends without doing anything.
        if (const MenuItem* item = FindItem(menu.items, id); item && item->action)
            return item->action();
    }
}

}  // namespace partora

/*
 * Builds the Analysis menu from constant tables and links the analysis commands to the user
 * interface. A chosen entry comes back as its integer id, is cast to its command and is passed on
 * together with this object. While the command runs, it calls back through the window interface to
 * read the score, ask the user something or show a page. Those callbacks keep no state of their
 * own; they forward to dialogs, views, the score frame and result windows.
 */
#include "analysis/ui/analysis_menu.h"

#include "analysis/analysis_commands.h"
#include "analysis/analysis_progress.h"
#include "analysis/ui/choosers.h"
#include "analysis/ui/query_dialogs.h"
#include "analysis/ui/result_window.h"
#include "editor/lectern/kebo_window.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"
#include "package/package.h"

#include <wx/menu.h>

namespace partora::analysis {

namespace {

using enum AnalysisCommand;

// One menu line, whose kind follows from its fields: no label makes a separator, a non-empty
// submenu makes a nested menu, and anything else is a plain command.
struct Item {
    AnalysisCommand command{};
    const char* label = nullptr;
    std::span<const Item> submenu = {};
};

constexpr Item kSeparator;

constexpr Item kHarmonyItems[] = {
    {NewHarmonyRules, "New"},
    {LoadHarmonyRules, "Load"},
    {SaveHarmonyRules, "Save"},
    {SaveHarmonyRulesAs, "Save As"},
    kSeparator,
    {SetDefaultHarmonyRules, "Set default harmony rules..."},
};

constexpr Item kRewritingItems[] = {
    {NewRewritingRules, "New"},
    {LoadRewritingRules, "Load"},
    {SaveRewritingRules, "Save"},
    {SaveRewritingRulesAs, "Save As"},
    kSeparator,
    {ApplyRewritingRules, "Apply"},
};

constexpr Item kDatabaseItems[] = {
    {DatabaseMelody, "Melody"},
    {DatabaseRhythm, "Rhythm"},
    {DatabaseGeneral, "General search..."},
    {DatabaseParticular, "Particular search..."},
};

// The order here is the order on screen. A line that opens a submenu carries a command too, which
// serves as its menu id.
constexpr Item kItems[] = {
    {SearchMelody, "Search melody..."},
    {SearchRhythm, "Search rhythm..."},
    {SearchHarmonicPattern, "Search harmonic pattern..."},
    kSeparator,
    {Reduction, "Reduction"},
    kSeparator,
    {FiguredBass, "Figured Bass"},
    {Tonalities, "Tonalities"},
    {Motives, "Motives"},
    {ParticularMotives, "Particular motives..."},
    kSeparator,
    {HarmonyRulesMenu, "Harmony Rules", kHarmonyItems},
    kSeparator,
    {RewritingRulesMenu, "Rewriting rules", kRewritingItems},
    kSeparator,
    {EnharmonicSpelling, "Enharmonic spelling"},
    kSeparator,
    {ExportTNF, "ExportTNF"},
    kSeparator,
    {DatabaseMenu, "Search in Database", kDatabaseItems},
};

// Calls itself for each submenu, so tables may nest to any depth. A submenu belongs to the menu it
// is appended to, and the outermost one is handed to the caller as a raw pointer.
wxMenu* MakeMenu(std::span<const Item> items)
{
    auto* menu = new wxMenu;
    for (const Item& item : items) {
        if (!item.label)
            menu->AppendSeparator();
        else if (!item.submenu.empty())
            menu->Append(static_cast<int>(item.command), item.label, MakeMenu(item.submenu));
        else
            menu->Append(static_cast<int>(item.command), item.label);
    }
    return menu;
}

}  // namespace

wxMenu* AnalysisMenu::CreateMenu()
{
    return MakeMenu(kItems);
}

void AnalysisMenu::OnCommand(int id)
{
    OnAnalysisCommand(static_cast<AnalysisCommand>(id), *this);
}

void AnalysisMenu::OnCanvasPainted()
{
    CloseProgress();
}

// Answers nothing without a package, or when the package has no identification; both are checked
// before the id is read.
std::optional<std::string> AnalysisMenu::GetObjectId()
{
    return m_package && m_package->GetIdentification() ? std::optional(m_package->GetObjectId().GetText())
                                                       : std::nullopt;
}

Partitura& AnalysisMenu::GetScore()
{
    return m_score;
}

void AnalysisMenu::Refresh()
{
    Views().RefreshAll();
}

void AnalysisMenu::Relayout(const ListaSpartiti& parts)
{
    parts.Relayout();
}

void AnalysisMenu::ShowMeasure(MeasurePosition position)
{
    m_frame.GotoMeasure(position);
}

// Any kind other than melody and rhythm gets the plain text dialog.
std::optional<std::string> AnalysisMenu::AskQuery(QueryDialog dialog)
{
    switch (dialog) {
    case QueryDialog::Melody: return RunMelodicQueryDialog();
    case QueryDialog::Rhythm: return RunRhythmQueryDialog();
    default: return RunTextQueryDialog();
    }
}

std::optional<std::vector<int>> AnalysisMenu::AskCriteria(const std::vector<std::string>& names)
{
    return RunFilterDialog(names);
}

std::optional<ContainerId> AnalysisMenu::ChooseRuleSet(RuleSetKind kind)
{
    return RunRuleSetChooser(kind);
}

// The page is given away here. If it was never opened in a frame, ShowResultPage destroys it on
// return, and its false answer is dropped.
void AnalysisMenu::ShowPage(std::unique_ptr<ResultPage> page)
{
    ShowResultPage(std::move(page));
}

// The function captures nothing, so it can still be called after this menu and its score frame are
// gone.
std::function<void(std::unique_ptr<ResultPage>)> AnalysisMenu::GetPageSink()
{
    return [](std::unique_ptr<ResultPage> page) { ShowResultPage(std::move(page)); };
}

// Windows already waiting for destruction are passed over, so two calls in a row close two
// different windows.
bool CloseAnalysisView()
{
    DestroyAnalysisWindow();
    return false;
}

}  // namespace partora::analysis

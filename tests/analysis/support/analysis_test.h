/// An open score, and a score window that answers the analysis commands' questions from its fields.
#pragma once

#include "analysis/analysis_commands.h"
#include "analysis/harmony/chord_table.h"
#include "analysis/result_page.h"
#include "analysis/store/rule_store.h"
#include "analysis/support/typed_score.h"
#include "core/score/partitura.h"
#include "support/recorded_prompts.h"

#include <gmock/gmock.h>

namespace partora::analysis {

// Each optional field is one scripted answer, and nullopt is passed on as no answer. A test sets
// them before it runs a command and reads the other fields afterwards.
struct ScriptedWindow : AnalysisWindow {
    std::optional<std::string> objectId = "PUB0001";
    std::optional<std::string> query;
    std::optional<std::vector<int>> criteria;
    // An index into the lines that the chooser loads, not a container id: 0 picks the first line.
    std::optional<int> ruleSet;

    // Both AskCriteria and ChooseRuleSet overwrite this, so it holds the names of the latest
    // question.
    std::vector<std::string> offered;
    // Refers to the fixture's vector, so the pages stay readable after the window has been reset.
    std::vector<std::unique_ptr<ResultPage>>& pages;
    MeasurePosition shown = 0;
    Partitura shownScore;
    // Just the address is kept, to compare which list was laid out; it is good for as long as that
    // list lives.
    const ListaSpartiti* relaidOut = nullptr;
    int refreshed = 0;

    explicit ScriptedWindow(std::vector<std::unique_ptr<ResultPage>>& opened) : pages(opened) {}

    std::optional<std::string> GetObjectId() override { return objectId; }
    Partitura& GetScore() override { return shownScore; }
    void Refresh() override { ++refreshed; }
    void Relayout(const ListaSpartiti& parts) override { relaidOut = &parts; }
    void ShowMeasure(MeasurePosition position) override { shown = position; }
    std::optional<std::string> AskQuery(QueryDialog) override { return query; }
    void ShowPage(std::unique_ptr<ResultPage> page) override { pages.push_back(std::move(page)); }
    std::function<void(std::unique_ptr<ResultPage>)> GetPageSink() override
    {
        // Captures the vector and not the window, so a sink called late still works when the
        // window is gone.
        return [&opened = pages](std::unique_ptr<ResultPage> page) { opened.push_back(std::move(page)); };
    }

    std::optional<std::vector<int>> AskCriteria(const std::vector<std::string>& names) override
    {
        offered = names;
        return criteria;
    }

    /// The line `ruleSet` of what a chooser of that kind would offer.
    std::optional<ContainerId> ChooseRuleSet(RuleSetKind kind) override
    {
        RuleSetLines lines = LoadRuleSetLines(kind);
        offered = std::move(lines.names);
        return ruleSet ? std::optional(lines.ids.at(*ruleSet)) : std::nullopt;
    }
};

/// A phrase of eight notes, twice.
constexpr std::string_view kRepeatedPhrase =
    "C4/4 D4/8 E4/8 F4/4 G4/4 | A4/4 G4/4 E4/2 | C4/4 D4/8 E4/8 F4/4 G4/4 | A4/4 G4/4 E4/2";

// The order of the members matters: chords exists before it is provided, and pages outlives the
// window that refers to it.
class AnalysisTest : public testing::Test {
protected:
    void Run(AnalysisCommand command) { OnAnalysisCommand(command, *window); }
    /// Closes the score, and opens an empty one.
    void NewScore() { score.emplace(); }

    /// The rows of the newest page's table below its heading, as the texts of their cells joined by "|".
    std::vector<std::string> Rows() const
    {
        const std::string& html = pages.back()->GetPageText();
        // Row ends go first because they contain a cell end: "<td>a</td><td>b</td></tr>" becomes
        // "a|b" and a line break, with no "|" after the last cell.
        const std::string marked =
            ReplaceAll(ReplaceAll(html.substr(html.rfind("<table")), "</td></tr>", "\n"), "</td>", "|");
        std::string text;
        for (bool inTag = false; const char c : marked) {
            if (!inTag && c != '<')
                text += c;
            // Updated after the character is judged, so neither "<" nor ">" reaches the text.
            inTag = c == '<' || (inTag && c != '>');
        }
        // The lines are views into the local text, so the rows are returned as copies. The table
        // must have a heading line to skip.
        const std::vector<std::string_view> lines = SplitLines(Trim(text));
        return {lines.begin() + 1, lines.end()};
    }

    RecordedPrompts prompts;
    ChordTable chords;
    Provide<ChordTable> currentChords{chords};
    std::optional<TypedScore> score{std::in_place};
    std::vector<std::unique_ptr<ResultPage>> pages;
    std::optional<ScriptedWindow> window{std::in_place, pages};
};

}  // namespace partora::analysis

/// What the analysis commands ask of the score window whose menu they come from.
#pragma once

#include "base/handle.h"
#include "core/measure_id.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace partora {
class ListaSpartiti;
class Partitura;
}  // namespace partora

namespace partora::analysis {

class ResultPage;
enum class ContainerId : std::uint64_t;

enum class QueryDialog { Text, Melody, Rhythm };
enum class RuleSetKind { Harmony, Rewriting };

/// The questions answer nothing when the user cancels.
class AnalysisWindow : public Watchable {
public:
    virtual ~AnalysisWindow() = default;

    /// Of the open package; none when it has no identification record.
    virtual std::optional<std::string> GetObjectId() = 0;
    /// The score that the window shows, which answers what parts there are.
    virtual Partitura& GetScore() = 0;
    /// Lays out and draws every view of the score.
    virtual void Refresh() = 0;
    /// The same after parts were added or rebuilt, with the list of parts that the score answered.
    virtual void Relayout(const ListaSpartiti& parts) = 0;
    virtual void ShowMeasure(MeasurePosition position) = 0;

    /// Notes in their text form.
    virtual std::optional<std::string> AskQuery(QueryDialog dialog) = 0;
    /// The indexes of the chosen names, ascending.
    virtual std::optional<std::vector<int>> AskCriteria(const std::vector<std::string>& names) = 0;
    /// One of the sets of that kind that the database holds.
    virtual std::optional<ContainerId> ChooseRuleSet(RuleSetKind kind) = 0;
    /// In a window of its own, which keeps the page until it is closed.
    virtual void ShowPage(std::unique_ptr<ResultPage> page) = 0;
    /// Shows pages as `ShowPage` does, and goes on doing so once this window is gone.
    virtual std::function<void(std::unique_ptr<ResultPage>)> GetPageSink() = 0;
};

}  // namespace partora::analysis

#include "analysis/ui/choosers.h"

#include "base/ui/dialog.h"

namespace partora::analysis {

namespace {

struct ChooserTexts {
    const char* name;
    const char* title;
    const char* prompt;
    const char* accept;
};

constexpr ChooserTexts kHarmonyChooser{"dialog5", "Harmony rules", "Choose current harmony rules:", "Choose"};
constexpr ChooserTexts kRewritingChooser{"dialog8", "Rewriting rules", "Rewriting rules:", "Apply"};

}  // namespace

std::optional<std::vector<int>> RunFilterDialog(const std::vector<std::string>& names)
{
    Dialog dialog("dialog11", "Filter");
    dialog.Body().Label("Search for :");
    const ListField list = dialog.Body().List({"criteria", 6231}, names, {34, 16}, wxLB_MULTIPLE);
    dialog.AddOk({"search", wxID_OK}, {}, "Search");
    dialog.AddCancel({"cancel", wxID_CANCEL});
    return dialog.Run() ? std::optional(list.GetAll()) : std::nullopt;
}

std::optional<int> RunRuleSetChooser(RuleSetKind kind, const std::vector<std::string>& names)
{
    const ChooserTexts& texts = kind == RuleSetKind::Harmony ? kHarmonyChooser : kRewritingChooser;
    Dialog dialog({texts.name, 6215}, texts.title);
    dialog.Body().Label(texts.prompt, {"prompt", 6222});
    const ListField list = dialog.Body().List({"sets", 6216}, names);
    const auto hasSelection = [&] {
        if (list.Get() < 0)
            wxBell();
        return list.Get() >= 0;
    };
    dialog.AddOk({"choose", 6221}, hasSelection, texts.accept);
    dialog.AddCancel({"cancel", 6218});
    return dialog.Run() ? std::optional(list.Get()) : std::nullopt;
}

}  // namespace partora::analysis

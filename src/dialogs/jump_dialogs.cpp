#include "dialogs/jump_dialogs.h"

#include "base/prompts.h"
#include "base/ui/dialog.h"
#include "dialogs/edits/entries.h"

namespace partora {
namespace {

enum class JumpKind { Label, Measure, Top, Bottom };

bool Require(bool condition, const char* otherwise)
{
    return condition || Passes(Complaint{otherwise, "Error!"});
}

/// There is a button for each name, in the order of `JumpKind`.
std::optional<JumpKind> AskJumpKind(const char* name, const char* title, std::initializer_list<const char*> buttons)
{
    constexpr const char* kLabels[] = {"LABEL", "MEASURE", "GOTOP", "GOBOTTOM"};
    Dialog dialog(name, title);
    Form grid = dialog.Body().Box("Jump to:").Grid(2);
    std::optional<JumpKind> chosen;
    for (int kind = 0; const char* button : buttons) {
        grid.Button(button, kLabels[kind], [&, kind] {
            chosen = static_cast<JumpKind>(kind);
            dialog.Finish(true);
        });
        ++kind;
    }
    dialog.Run();
    return chosen;
}

std::optional<int> RunLabelChoice(const std::vector<Label>& labels)
{
    if (!Require(!labels.empty(), "No label present"))
        return std::nullopt;
    Items letters;
    for (const Label& label : labels)
        letters.emplace_back(1, label.letter);
    const std::optional<int> row = Use<Prompts>().AskChoice("", "Label", letters);
    return row ? std::optional(labels[*row].measure) : std::nullopt;
}

}  // namespace

std::optional<int> RunJumpMeasureDlg(const std::string& title, int lastMeasure)
{
    Dialog dialog("JMPBattuta", title);
    Form info = dialog.Body().Box("Measure Info");
    info.Value("statictext9", "First Measure", "1");
    info.Value("statictext10", "Last Measure", std::to_string(lastMeasure));
    const TextField measure = dialog.Body().Text("textctrl5", "Insert Measure");
    dialog.AddOk("button3", [&] {
        return Require(measure.GetInt() > 0 && measure.GetInt() <= lastMeasure, "Measure -- NOT --Present ");
    });
    dialog.AddCancel("button4");
    return dialog.Run() ? std::optional(measure.GetInt()) : std::nullopt;
}

std::optional<EditorDialogs::Jump> RunJumpDlg(const std::vector<Label>& labels, int lastMeasure)
{
    if (!Require(lastMeasure != 1, "No score available "))
        return std::nullopt;
    const auto kind = AskJumpKind("jump", "Jump in Score", {"button3", "button4", "button5", "button6"});
    if (kind == JumpKind::Top || kind == JumpKind::Bottom)
        return kind == JumpKind::Top ? Move::GotoStart : Move::GotoEnd;

    std::optional<int> measure;
    if (kind == JumpKind::Label)
        measure = RunLabelChoice(labels);
    else if (kind == JumpKind::Measure && lastMeasure > 0)
        measure = RunJumpMeasureDlg("Measure", lastMeasure);
    return measure;
}

std::optional<int> RunJumpInExecDlg(const std::vector<Label>& labels, int lastMeasure)
{
    const auto kind = AskJumpKind("jumpinexec", "Jump", {"label", "measure"});
    if (kind == JumpKind::Label)
        return RunLabelChoice(labels);
    if (kind == JumpKind::Measure && Require(lastMeasure > 0, "No bar present"))
        return RunJumpMeasureDlg("BAR", lastMeasure);
    return std::nullopt;
}

std::optional<std::string> RunLabelDlg(std::string_view letters)
{
    Dialog dialog("Label", "Labels");
    const TextField entry = dialog.Body().Text("entry", "New label");
    const ListField existing = dialog.Body().List("list", {}, {16, 6});
    for (const char letter : letters)
        existing.Append(std::string(1, letter));
    dialog.AddOk("button1", [&] {
        // A label is its first character.
        const std::string label = entry.Get().substr(0, 1);
        return Require(label.empty() || letters.find(label) == letters.npos, "Label already exists") &&
               Require(label != " ", "Invalid Label");
    });
    dialog.AddCancel("button5");
    return dialog.Run() ? std::optional(entry.Get()) : std::nullopt;
}

}  // namespace partora

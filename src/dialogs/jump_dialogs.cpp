/*
 * Asks where to jump in a score, by label, measure, top or bottom, and asks for new rehearsal
 * labels. The Run functions are the way in: a jump first shows a JumpChoice, then a second prompt
 * for the label or the measure number. An empty optional stands for a cancel or a refusal at
 * either step, and it is passed on unchanged.
 */
#include "dialogs/jump_dialogs.h"

#include "base/prompts.h"
#include "dialogs/edits/entries.h"

namespace partora {
namespace {

/// A plain box, without an icon.
bool Require(bool condition, const char* otherwise)
{
    // The message appears only when the condition fails, so a call can stand directly in a test or
    // be chained with &&.
    return condition || Passes(Complaint{otherwise, "Error!", Icon::None});
}

/// The callers' refusal of a score without labels.
std::optional<int> ChooseAnyLabel(const std::vector<Label>& labels)
{
    if (!Require(!labels.empty(), "No label present"))
        return std::nullopt;
    return RunLabelChoice("Label", labels);
}

}  // namespace

std::optional<int> RunLabelChoice(const std::string& title, const std::vector<Label>& labels)
{
    Items letters;
    for (const Label& label : labels)
        letters.emplace_back(1, label.letter);
    // The letters stand in the order of `labels`, so the chosen row is also the index of the
    // label. Two labels with the same letter still lead to their own measures.
    const std::optional<int> row = Use<Prompts>().AskPaletteChoice("", title, letters, {});
    return row ? std::optional(labels.at(*row).measure) : std::nullopt;
}

JumpChoice::JumpChoice(const char* name, const std::string& title, const char* box,
                       std::initializer_list<const char*> buttons)
    : Dialog(name, title)
{
    // In the order of JumpKind, because the position is cast to the kind. A shorter button list
    // takes the first entries: two buttons give LABEL and MEASURE. There can be no more than four.
    constexpr const char* kLabels[] = {"LABEL", "MEASURE", "GOTOP", "GOBOTTOM"};
    Form grid = Body().Box({"Jump to:", box}).Grid(2);
    for (int kind = 0; const char* button : buttons) {
        // Each button ends the dialog with its own identifier.
        const int id = kFirstJumpButtonId + kind;
        // The kind and identifier are captured by value, since both change or end with each turn
        // of the loop.
        grid.Button({button, id}, kLabels[kind], [this, kind, id] {
            m_chosen = static_cast<JumpKind>(kind);
            if (IsModal())
                EndModal(id);
        });
        ++kind;
    }
}

std::optional<JumpKind> JumpChoice::Ask()
{
    // The result of Run is not used: a button ends the dialog with its own identifier, so the
    // stored kind tells whether a choice was made.
    Run();
    return m_chosen;
}

std::string_view JumpChoice::GetAnswer() const
{
    return m_chosen ? kJumpAnswers[static_cast<std::size_t>(*m_chosen)] : std::string_view();
}

DJump::DJump(const std::string& title)
    : JumpChoice("jump", title, "staticbox15", {"button3", "button4", "button5", "button6"})
{
}

DJumpInExec::DJumpInExec(const std::string& title) : JumpChoice("jumpinexec", title, "staticbox3", {"label", "measure"})
{
}

DJumpMeasure::DJumpMeasure(const std::string& title, int lastMeasure) : Dialog("JMPBattuta", title)
{
    Form info = Body().Box({"Measure Info", "staticbox1"});
    info.Value("statictext9", {"First Measure", "statictext6"}, "1");
    info.Value("statictext10", {"Last Measure", "statictext7"}, std::to_string(lastMeasure));
    m_measure = Body().Text("textctrl5", {"Insert Measure", "statictext8"});
    // OK and Cancel end the dialog with their own identifiers.
    AddOk({"button3", wxID_OK}, [this, lastMeasure] {
        // With a last measure of 12, the numbers 1 to 12 pass, while 0 and 13 bring the message.
        return Require(GetMeasure() > 0 && GetMeasure() <= lastMeasure, "Measure -- NOT --Present ");
    });
    AddCancel({"button4", wxID_CANCEL});
}

DLabel::DLabel(std::string_view letters, const std::string& title) : Dialog("Label", title)
{
    // The labels there are come first, for reference; the new one is typed at once.
    m_existing = Body().List("list", {}, {16, 6});
    for (const char letter : letters)
        m_existing.Append(std::string(1, letter));
    m_entry = Body().Text("entry", {});
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        // Lets the toolkit's own initialisation of the dialog run as well.
        event.Skip();
        m_entry->SetFocus();
    });
    // The handler keeps its own copy of the letters, as a string_view does not keep its characters
    // alive.
    AddOk({"button1", wxID_OK}, [this, letters = std::string(letters)] {
        // A label is its first character.
        const std::string label = GetEntry().substr(0, 1);
        // The test for empty must come first: find() locates an empty string at position 0, so an
        // empty entry would be refused as existing. With "AC" present, "AB" is refused because of
        // its "A".
        return Require(label.empty() || letters.find(label) == std::string::npos, "Label already exists") &&
               Require(label != " ", "Invalid Label");
    });
    AddCancel({"button5", wxID_CANCEL});
}

std::optional<int> RunJumpMeasureDlg(const std::string& title, int lastMeasure)
{
    DJumpMeasure dialog(title, lastMeasure);
    return dialog.Run() ? std::optional(dialog.GetMeasure()) : std::nullopt;
}

std::optional<EditorDialogs::Jump> RunJumpDlg(const std::string& title, const std::vector<Label>& labels,
                                              int lastMeasure)
{
    if (!Require(lastMeasure != 1, "No score available "))
        return std::nullopt;
    const auto kind = DJump(title).Ask();
    // An empty `kind`, from a closed dialog, equals none of the kinds, so it passes all these
    // tests and ends as the empty `measure`.
    if (kind == JumpKind::Top || kind == JumpKind::Bottom)
        return kind == JumpKind::Top ? Move::GotoStart : Move::GotoEnd;

    std::optional<int> measure;
    if (kind == JumpKind::Label)
        measure = ChooseAnyLabel(labels);
    else if (kind == JumpKind::Measure && lastMeasure > 0)
        measure = RunJumpMeasureDlg("Measure", lastMeasure);
    return measure;
}

std::optional<int> RunJumpInExecDlg(const std::string& title, const std::vector<Label>& labels, int lastMeasure)
{
    const auto kind = DJumpInExec(title).Ask();
    if (kind == JumpKind::Label)
        return ChooseAnyLabel(labels);
    // A score without measures gets a message here, whereas RunJumpDlg returns none silently in
    // that case.
    if (kind == JumpKind::Measure && Require(lastMeasure > 0, "No bar present"))
        return RunJumpMeasureDlg("BAR", lastMeasure);
    return std::nullopt;
}

std::optional<std::string> RunLabelDlg(const std::string& title, std::string_view letters)
{
    DLabel dialog(letters, title);
    // The text is returned as typed; only its first character was checked.
    return dialog.Run() ? std::optional(dialog.GetEntry()) : std::nullopt;
}

}  // namespace partora

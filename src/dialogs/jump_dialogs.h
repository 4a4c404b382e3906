/// The dialogs that move within a score and name places in it.
#pragma once

#include "base/ui/dialog.h"
#include "editor/editor_dialogs.h"

#include <array>
#include <string_view>

namespace partora {

/// What a jump goes to; there is a button for each, in this order.
enum class JumpKind { Label, Measure, Top, Bottom };
/// The code that each button answers with, by kind. The bottom's ends in a full stop.
constexpr std::array<std::string_view, 4> kJumpAnswers = {"LAB", "BAT", "TOP", "BOT."};

/// The identifier of the first jump button; the others follow it in the order of their kinds.
constexpr int kFirstJumpButtonId = wxID_HIGHEST + 1;

/// Buttons that each end the dialog with their kind of jump, the dialog's result being the button's identifier.
class JumpChoice : public Dialog {
public:
    /// None when the dialog is closed without a choice.
    std::optional<JumpKind> Ask();
    /// The code of the button that ended the dialog; empty when none did.
    std::string_view GetAnswer() const;

protected:
    JumpChoice(const char* name, const std::string& title, const char* box, std::initializer_list<const char*> buttons);

private:
    std::optional<JumpKind> m_chosen;
};

/// In a score: to a label, a measure, the top or the bottom.
class DJump : public JumpChoice {
public:
    explicit DJump(const std::string& title = "Jump in the score");
};

/// During a performance: to a label or a measure only.
class DJumpInExec : public JumpChoice {
public:
    explicit DJumpInExec(const std::string& title = "Jump");
};

/// A measure number between the first and the last.
class DJumpMeasure : public Dialog {
public:
    DJumpMeasure(const std::string& title, int lastMeasure);

    int GetMeasure() const { return m_measure.GetInt(); }

private:
    TextField m_measure;
};

/// A new rehearsal label beside the list of those there are.
class DLabel : public Dialog {
public:
    explicit DLabel(std::string_view letters, const std::string& title = "Labels");

    std::string GetEntry() const { return m_entry.Get(); }

private:
    TextField m_entry;
    ListField m_existing;
};

/// The measure of the label that the user picks by its letter, under the caption `title`.
std::optional<int> RunLabelChoice(const std::string& title, const std::vector<Label>& labels);
std::optional<int> RunJumpMeasureDlg(const std::string& title, int lastMeasure);
std::optional<EditorDialogs::Jump> RunJumpDlg(const std::string& title, const std::vector<Label>& labels,
                                              int lastMeasure);
/// During a performance: a label or a measure only.
std::optional<int> RunJumpInExecDlg(const std::string& title, const std::vector<Label>& labels, int lastMeasure);
/// A rehearsal label that is none of `letters`; it may be empty.
std::optional<std::string> RunLabelDlg(const std::string& title, std::string_view letters);

}  // namespace partora

/// The dialogs that move within a score and name places in it.
#pragma once

#include "editor/editor_dialogs.h"

namespace partora {

std::optional<int> RunJumpMeasureDlg(const std::string& title, int lastMeasure);
std::optional<EditorDialogs::Jump> RunJumpDlg(const std::vector<Label>& labels, int lastMeasure);
/// During a performance: a label or a measure only.
std::optional<int> RunJumpInExecDlg(const std::vector<Label>& labels, int lastMeasure);
/// A rehearsal label that is none of `letters`; it may be empty.
std::optional<std::string> RunLabelDlg(std::string_view letters);

}  // namespace partora

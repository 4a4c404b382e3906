/// The small dialogs that ask for the values of one edit command. Each answers nothing when the user cancels.
#pragma once

#include "editor/editor_dialogs.h"

namespace partora {

/// Stays open on a signature that cannot be used.
std::optional<std::string> RunTimeSignDlg();
/// The key's code.
std::optional<int> RunKeySignDlg();
std::optional<EditorDialogs::NewPart> RunAddPartDlg();
/// Without `tuplet` it asks for a refrain change.
std::optional<EditorDialogs::Tuplet> RunTupletDlg(bool tuplet);

}  // namespace partora

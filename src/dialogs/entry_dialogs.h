/// The small dialogs that ask for the values of one edit command. Each answers nothing when the user cancels.
#pragma once

#include "base/ui/dialog.h"
#include "editor/editor_dialogs.h"

namespace partora {

class TimeSignDlg : public Dialog {
public:
    TimeSignDlg();
    /// The text of the time signature command. A signature that cannot be used is told once the dialog has closed,
    /// and gives nothing.
    std::optional<std::string> Run();

private:
    TextField m_shown;
    CheckField m_hasInternal;
    TextField m_internal;
};

class KeySignDlg : public Dialog {
public:
    KeySignDlg();
    /// The key's code.
    std::optional<int> Run();

private:
    ListField m_keys;
};

class AddPartDlg : public Dialog {
public:
    AddPartDlg() : Dialog("add_part", "New Part", nullptr, kFixedDialogStyle) {}
    /// The fields, one staff chosen.
    void Init();
    int GetStaves() const { return m_staves.Get() + 1; }
    std::string GetPartName() const { return m_name.Get(); }

private:
    TextField m_name;
    ComboField m_staves;
};

/// The name and staves of a new part.
std::optional<EditorDialogs::NewPart> RunAddPartDlg();
/// Without `tuplet` it asks for a refrain change.
std::optional<EditorDialogs::Tuplet> RunTupletDlg(bool tuplet);

}  // namespace partora

/// The dialog for directories, external programs, the language and automatic saving.
#pragma once

#include "base/settings.h"
#include "dialogs/records/tdf_dialog.h"

namespace partora {

/// Two pages: "TDF Editor" with the storage directory, the language and the sixteen external programs, and "Dezed
/// Ezevuz" with the other directories, the score editor and automatic saving. Nothing typed is refused.
class TDFConfigDlg : public TDFDialog {
public:
    explicit TDFConfigDlg(TdfSettings& settings);

    /// Shows the settings as they are.
    void FillControls();
    /// Writes every control back, restarts the main window's autosave timer and saves the settings.
    void StoreControls();
    /// Lets the user choose a folder or a program for the field that the button belongs to. A choice that is
    /// cancelled leaves the field as it was.
    void OnBrowse(int buttonId);
    /// The time is typed only while automatic saving is ticked.
    void OnAutoSave();

private:
    enum class Chooser { Folder, Program };
    struct Browsed {
        int button;
        TextField field;
        Chooser chooser;
    };

    void AddProgramPage();
    void AddEditorPage();
    TextField AddBrowsedField(Form& grid, const ControlName& label, std::string_view text, const ControlName& field,
                              const ControlName& button, Chooser chooser);

    TdfSettings& m_settings;
    std::vector<TextField> m_programs;
    /// With the variable that each of them sets.
    std::vector<std::pair<TextField, std::string_view>> m_directories;
    std::vector<Browsed> m_browsed;
    ChoiceField m_language;
    ChoiceField m_editor;
    CheckField m_autosave;
    TextField m_minutes;
};

/// Shows the dialog modally; after OK its values are stored.
void ShowSettingsDialog(TdfSettings& settings);

}  // namespace partora

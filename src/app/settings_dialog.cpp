#include "app/settings_dialog.h"

#include "base/prompts.h"
#include "dialogs/records/record_lists.h"
#include "dialogs/records/tdf_dialog.h"

namespace partora {
namespace {

constexpr const char* kProgramLabels[kProgramSlotCount] = {
    "Text Editor",
    "Font Editor",
    "Ruska Editor",
    "Fret Editor",
    "Image Slicer",
    "Image Watermarker",
    "Image Watermarker Reader",
    "Printed Score Watermarker Reader",
    "Image Converter",
    "External Audio Player",
    "Cd Trace Extractor",
    "Audio Converter",
    "Audio Watermarker",
    "Audio Watermarker Reader",
    "Video Player",
    "Browser",
};

enum class Chooser { Folder, Program };

/// Three cells of a grid. Paths do not pass through Latin-1.
TextField AddPathField(Form& grid, const std::string& name, const std::string& button, const char* label,
                       const Path& path, Chooser chooser)
{
    const TextField field = grid.Text(name, label, chooser == Chooser::Folder ? 40 : 18);
    field->ChangeValue(PathToWx(path));
    wxButton* browse = grid.Button(button, "...", [field, chooser] {
        const auto chosen = chooser == Chooser::Folder ? Use<Prompts>().AskFolder({"Choose directory"})
                                                       : Use<Prompts>().AskFileToOpen({"Browse"});
        if (chosen)
            field->ChangeValue(PathToWx(*chosen));
    });
    browse->SetWindowStyleFlag(wxBU_EXACTFIT);
    browse->InvalidateBestSize();
    return field;
}

void AddDirectory(TDFDialog& dialog, Form& grid, const char* name, const char* button, const char* label,
                  std::string_view variable)
{
    const TextField field =
        AddPathField(grid, name, button, label, GetDirVariable(variable).value_or(Path()), Chooser::Folder);
    dialog.BindControl(*field, [field, variable] { SetDirVariable(variable, PathFromWx(field->GetValue())); });
}

void AddProgramPage(TDFDialog& dialog, TdfSettings& settings)
{
    Form page = dialog.AddPage("C_panel1", "TDF Editor");
    Form storage = page.Grid(3);
    AddDirectory(dialog, storage, "tc0", "bu1", "TDF Objects storage location", kScoreDirVariable);
    const ChoiceField language = storage.Choice("c1", "Language");
    FillLanguageChoice(language);
    language.Select(settings.language);
    dialog.BindControl(*language, [language, &settings] { settings.language = language.GetSelectedText(); });

    constexpr int kRows = kProgramSlotCount / 2;
    Form programs = page.Box("External Applications").Grid(6);
    for (int cell = 0; cell < kProgramSlotCount; ++cell) {
        const int index = cell / 2 + cell % 2 * kRows;
        const auto slot = static_cast<ProgramSlot>(index);
        const TextField field = AddPathField(programs, Format("tc%d", index + 1), Format("b%d", index + 1),
                                             kProgramLabels[index], settings.GetProgramCommand(slot), Chooser::Program);
        dialog.BindControl(
            *field, [field, slot, &settings] { settings.SetProgramCommand(slot, field->GetValue().utf8_string()); });
    }
}

void AddEditorPage(TDFDialog& dialog, TdfSettings& settings)
{
    Form page = dialog.AddPage("C_panel2", "Dezed Ezevuz");
    Form grid = page.Grid(3);
    AddDirectory(dialog, grid, "tc3", "bu3", "Error Messages Directory", kErrorDirVariable);
    AddDirectory(dialog, grid, "tc4", "bu4", "Fonts Directory", kFontDirVariable);
    AddDirectory(dialog, grid, "tc2", "bu2", "Midi Directory", kMidiDirVariable);
    dialog.BindChoice(grid, "c1", "Default Dezed Ezevuz", {"Standard Dezed Ezevuz"}, settings.defaultEditor);

    Form row = page.Row();
    const CheckField autosave = row.Check("cb1", "Auto Save");
    const TextField minutes = dialog.BindInt(row, "tc5", "Time (min)", settings.autosaveMinutes);
    autosave.Set(settings.autosave);
    minutes->Enable(settings.autosave);
    autosave.OnChange([=] { minutes->Enable(autosave.Get()); });
    dialog.BindControl(*autosave, [autosave, &settings] { settings.autosave = autosave.Get(); });
}

}  // namespace

bool ShowSettingsDialog(TdfSettings& settings)
{
    TDFDialog dialog(DialogMode::Edit, "Settings dialog");
    AddProgramPage(dialog, settings);
    AddEditorPage(dialog, settings);
    if (!dialog.Edit())
        return false;
    if (!settings.Save())
        MessageBox("The settings could not be saved", "Error!", Icon::Warning);
    return true;
}

}  // namespace partora

/*
 * Builds the settings dialog from tables of controls, fills it and writes it back after OK. The
 * constructor adds both pages and only then fills them, since filling reaches through the fields
 * that the pages create. Program commands, the language, the editor and autosaving live in
 * TdfSettings, while the directories are read from and stored in variables of their own. A browse
 * button is tied to its field by the button's id, through the list that AddBrowsedField extends.
 * ShowSettingsDialog runs the whole course, and nothing is stored if the dialog is cancelled.
 */
#include "app/settings_dialog.h"

#include "app/main_frame.h"
#include "base/prompts.h"
#include "dialogs/records/record_lists.h"

#include <wx/app.h>

#include <algorithm>

namespace partora {
namespace {

/// One external program: its label, its command line and the button that browses for it.
struct ProgramRow {
    const char* text;
    ControlName label;
    ControlName field;
    // Its id has to be unique in the whole dialog, since OnBrowse finds the field by it. Names
    // need not be: tc2 to tc5 occur on both pages.
    ControlName button;
};

// clang-format off
const ProgramRow kProgramRows[kProgramSlotCount] = {
    {"Text Editor",                      {"st1", 6033},          {"tc1", 6045},  {"b1", 6182}},
    {"Font Editor",                      {"st3", 6035},          {"tc2", 6078},  {"b2", 6139}},
    {"Ruska Editor",                     {"st7", 6075},          {"tc3", 6082},  {"b3", 6141}},
    {"Fret Editor",                      {"st9", 6077},          {"tc4", 6084},  {"b4", 6143}},
    {"Image Slicer",                     {"st11", 6087},         {"tc5", 6090},  {"b5", 6145}},
    {"Image Watermarker",                {"st2", 6034},          {"tc6", 6048},  {"b6", 6148}},
    {"Image Watermarker Reader",         {"st12", 6088},         {"tc7", 6091},  {"b7", 6150}},
    {"Printed Score Watermarker Reader", {"st10", 6086},         {"tc8", 6089},  {"b8", 6152}},
    {"Image Converter",                  {"st4", 6036},          {"tc9", 6079},  {"b9", 6128}},
    {"External Audio Player",            {"st6", 6074},          {"tc10", 6081}, {"b10", 6129}},
    {"Cd Trace Extractor",               {"st8", 6076},          {"tc11", 6083}, {"b11", 6142}},
    {"Audio Converter",                  {"statictext6", 6121},  {"tc12", 6116}, {"b12", 6144}},
    {"Audio Watermarker",                {"statictext7", 6122},  {"tc13", 6117}, {"b13", 6146}},
    {"Audio Watermarker Reader",         {"statictext8", 6123},  {"tc14", 6118}, {"b14", 6147}},
    {"Video Player",                     {"statictext9", 6124},  {"tc15", 6119}, {"b15", 6149}},
    {"Browser",                          {"statictext10", 6125}, {"tc16", 6120}, {"b16", 6151}},
};
// clang-format on

/// A directory of the second page.
struct DirectoryRow {
    const char* text;
    ControlName label;
    ControlName field;
    ControlName button;
    // Only a view, which the dialog keeps beside the field, so it has to refer to text that
    // outlives the dialog, as the constants below do.
    std::string_view variable;
};

// Kept apart from the other directories because it stands on the first page.
const DirectoryRow kStorageRow = {
    "TDF Objects storage location", {"statictext4", 6186}, {"tc0", 6185}, {"bu1", 6160}, kScoreDirVariable};
const DirectoryRow kDirectoryRows[] = {
    {"Error Messages Directory", {"statictext15", 6167}, {"tc3", 6156}, {"bu3", 6161}, kErrorDirVariable},
    {"Fonts Directory", {"statictext14", 6166}, {"tc4", 6158}, {"bu4", 6163}, kFontDirVariable},
    {"Midi Directory", {"statictext13", 6165}, {"tc2", 6157}, {"bu2", 6162}, kMidiDirVariable},
};

/// Both pages are drawn on a light warm grey, without a border, in a small sans-serif face.
void StylePage(const Form& page, int id, const char* face)
{
    wxWindow& panel = *page.Parent();
    panel.SetId(id);
    panel.SetWindowStyleFlag(wxNO_BORDER);
    panel.SetBackgroundColour(wxColour(0xD4, 0xD0, 0xC8));
    panel.SetFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS).FaceName(face));
}

// The box is created with a caption only, so its name and id are set on its window afterwards.
void NameBox(const Form& form, const ControlName& name)
{
    form.Parent()->SetName(ToWx(name.name));
    form.Parent()->SetId(name.id);
}

}  // namespace

// The settings are kept by reference and have to outlive the dialog.
TDFConfigDlg::TDFConfigDlg(TdfSettings& settings)
    : TDFDialog(DialogMode::Edit, "Settings dialog", 1, nullptr, wxDEFAULT_DIALOG_STYLE), m_settings(settings)
{
    AddProgramPage();
    AddEditorPage();
    FillControls();
}

/// Paths and command lines do not pass through Latin-1.
TextField TDFConfigDlg::AddBrowsedField(Form& grid, const ControlName& label, std::string_view text,
                                        const ControlName& field, const ControlName& button, Chooser chooser)
{
    // Label, field and button fill three cells in this order, which is why the grids that call
    // this have three or six columns.
    grid.Label(text, label);
    const TextField shown = grid.Text(field, "", chooser == Chooser::Folder ? 40 : 18);
    // The handler carries the id alone and looks the field up at the click, by which time the
    // entry below has been added.
    wxButton* browse = grid.Button(button, "...", [this, id = button.id] { OnBrowse(id); });
    browse->SetWindowStyleFlag(wxBU_EXACTFIT);
    // The style changes after the button was created; without this a best size worked out earlier
    // could still be used.
    browse->InvalidateBestSize();
    m_browsed.push_back({button.id, shown, chooser});
    return shown;
}

void TDFConfigDlg::AddProgramPage()
{
    Form page = AddPage("C_panel1", "TDF Editor");
    StylePage(page, 101, "MS Sans Serif");
    Form storage = page.Grid(3);
    m_directories.emplace_back(AddBrowsedField(storage, kStorageRow.label, kStorageRow.text, kStorageRow.field,
                                               kStorageRow.button, Chooser::Folder),
                               kStorageRow.variable);
    const LabelField label = storage.Label("Language", {"c1", 6184});
    m_language = storage.Choice({"c1", 6183}, "");
    FillLanguageChoice(m_language);
    // Fills the third cell, where a directory row has its browse button, so that the grid's rows
    // stay in step.
    storage.Space();
    // Of the two controls named c1, the choice is the one that a look-up by name finds.
    label->MoveAfterInTabOrder(&*m_language);

    Form box = page.Box("External Applications");
    NameBox(box, {"staticbox6", 6188});
    // Slots 0 to 7 down the left, 8 to 15 down the right.
    constexpr int kRows = kProgramSlotCount / 2;
    Form programs = box.Grid(6);
    // Sized beforehand because the loop does not fill the slots in order but as 0, 8, 1, 9 and so
    // on.
    m_programs.resize(kProgramSlotCount);
    for (int cell = 0; cell < kProgramSlotCount; ++cell) {
        // The grid is filled row by row, with two programs to a row. Cell 2 gives 2 / 2 + 0 * 8 =
        // slot 1 on the left, cell 3 gives 3 / 2 + 1 * 8 = slot 9 on the right.
        const int slot = cell / 2 + cell % 2 * kRows;
        // The index of a row is the value of its ProgramSlot, as FillControls and StoreControls
        // cast one to the other. Moving a row in the table would put a command under the wrong
        // label.
        const ProgramRow& row = kProgramRows[slot];
        m_programs[slot] = AddBrowsedField(programs, row.label, row.text, row.field, row.button, Chooser::Program);
    }
}

void TDFConfigDlg::AddEditorPage()
{
    Form page = AddPage("C_panel2", "Dezed Ezevuz");
    StylePage(page, 6153, "MS Shell Dlg");
    Form box = page.Box("");
    NameBox(box, {"staticbox1", 6189});
    Form directories = box.Grid(3);
    for (const DirectoryRow& row : kDirectoryRows)
        m_directories.emplace_back(
            AddBrowsedField(directories, row.label, row.text, row.field, row.button, Chooser::Folder), row.variable);

    Form editor = page.Grid(2);
    editor.Label("Default Dezed Ezevuz", {"statictext16", 6168});
    // The setting is the index in this list, so a new editor belongs at the end if stored values
    // are to keep their meaning.
    m_editor = editor.Choice({"c1", 6159}, "", {"Standard Dezed Ezevuz"});

    Form row = page.Row();
    m_autosave = row.Check({"cb1", 6191}, "Auto Save");
    m_autosave.OnChange([this] { OnAutoSave(); });
    row.Label("Time (min)", {"statictext6", 6192});
    m_minutes = row.Text({"tc5", 6190}, "", 6);
}

void TDFConfigDlg::FillControls()
{
    // ChangeValue sets the text without sending a text event, so filling does not look like
    // typing.
    for (int slot = 0; slot < kProgramSlotCount; ++slot)
        m_programs[slot]->ChangeValue(wxString::FromUTF8(m_settings.GetProgramCommand(static_cast<ProgramSlot>(slot))));
    m_language.Select(m_settings.language);
    // A variable that is not set shows as an empty field.
    for (const auto& [field, variable] : m_directories)
        field->ChangeValue(PathToWx(GetDirVariable(variable).value_or(Path())));
    m_editor.Set(m_settings.defaultEditor);
    m_minutes.SetInt(m_settings.autosaveMinutes);
    // Taken from the setting rather than by OnAutoSave, which reads the tick that is set only on
    // the next line.
    m_minutes->Enable(m_settings.autosave);
    m_autosave.Set(m_settings.autosave);
}

// Everything is written into the settings in memory first; the timer and the file come after. If
// saving fails, the user is warned but the new values stay in force for this run.
void TDFConfigDlg::StoreControls()
{
    for (int slot = 0; slot < kProgramSlotCount; ++slot)
        m_settings.SetProgramCommand(static_cast<ProgramSlot>(slot), m_programs[slot]->GetValue().utf8_string());
    m_settings.language = m_language.GetSelectedText();
    for (const auto& [field, variable] : m_directories)
        StoreDirVariable(variable, PathFromWx(field->GetValue()));
    // An editor that the choice does not list shows no selection; OK keeps it rather than storing none.
    if (m_editor.Get() >= 0)
        m_settings.defaultEditor = m_editor.Get();
    m_settings.autosaveMinutes = m_minutes.GetInt();
    m_settings.autosave = m_autosave.Get();
    // The cast gives null if there is no top window or it is of another type, and then no timer is
    // restarted.
    if (auto* frame = dynamic_cast<TDFFrame*>(wxTheApp->GetTopWindow()))
        frame->RestartAutosaveTimer(m_settings.autosaveMinutes);
    if (!m_settings.Save())
        MessageBox("The settings could not be saved", "Error!", Icon::Warning);
}

// An id that belongs to no browse button is ignored. A choice replaces the whole text of the
// field, so arguments typed after a program are lost.
void TDFConfigDlg::OnBrowse(int buttonId)
{
    const auto browsed = std::ranges::find(m_browsed, buttonId, &Browsed::button);
    if (browsed == m_browsed.end())
        return;
    const auto chosen = browsed->chooser == Chooser::Folder ? Use<Prompts>().AskFolder({"Choose directory"})
                                                            : Use<Prompts>().AskFileToOpen({"Browse", "*.*"});
    if (chosen && !chosen->empty())
        browsed->field->ChangeValue(PathToWx(*chosen));
}

void TDFConfigDlg::OnAutoSave()
{
    m_minutes->Enable(m_autosave.Get());
}

void ShowSettingsDialog(TdfSettings& settings)
{
    TDFConfigDlg dialog(settings);
    // The pages settle to their final width only once the dialog is on the screen, and the window manager's borders
    // can change its height after that, on a busy machine well after it shows. The dialog cannot be resized by the
    // user, so it is centred again whenever it is shown or its size changes while it is.
    const auto centre = [&dialog] { dialog.CallAfter([&dialog] { dialog.CentreOnScreen(); }); };
    // The handler copies the small lambda, which refers to the dialog itself; that holds because
    // the handler belongs to the dialog and goes with it. Skip lets the normal handling of the
    // event go on.
    dialog.Bind(wxEVT_SHOW, [centre](wxShowEvent& event) {
        event.Skip();
        // The event also comes when the dialog is hidden, and then there is nothing to centre.
        if (event.IsShown())
            centre();
    });
    dialog.Bind(wxEVT_SIZE, [&dialog, centre](wxSizeEvent& event) {
        event.Skip();
        // Size changes before the dialog is on the screen are passed over, as showing it centres
        // it anyway.
        if (dialog.IsShown())
            centre();
    });
    if (dialog.Run())
        dialog.StoreControls();
}

}  // namespace partora

#include "fretmap/chord_form.h"

#include "base/directories.h"
#include "base/prompts.h"

namespace fretmap {

using namespace partora;

namespace {

Form Headed(Form& row, std::string_view heading)
{
    Form column = row.Column();
    const LabelField label = column.Label(heading);
    label->SetFont(label->GetFont().Bold());
    return column;
}

/// A number that only the arrows change.
SpinField AddStepper(Form& column, const ControlName& name, int least, int most)
{
    const SpinField spin = column.Spin(name, {}, least, most);
    spin->Bind(wxEVT_CHAR, [](wxKeyEvent& key) { key.Skip(key.GetUnicodeKey() < WXK_SPACE); });
    return spin;
}

void ShowList(const ListField& list, const Items& items, const std::string& selected)
{
    const Items shown = items.empty() ? Items{"Nothing"} : items;
    // Refilling would scroll the list away under the pointer.
    if (list->GetStrings() != ToWxArray(shown))
        list.SetItems(shown);
    list.Select(selected);
    list->Enable(!items.empty());
}

}  // namespace

TForm1::TForm1()
    : wxFrame(nullptr, wxID_ANY, "FretMap", wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX, "Form1")
{
    auto* panel = new wxPanel(this);
    Form body(*panel);
    AddChoosers(body.Row());
    m_diagram = new DiagramPanel(panel, m_editor, [this] { m_insert->Enable(m_editor.CanInsert()); });
    body.Add(m_diagram);
    AddComment(body);
    BindChoosers();

    ShowState();
    SetClientSize(panel->GetBestSize());
    Centre();
}

void TForm1::AddChoosers(Form row)
{
    Form left = Headed(row, "# Strings");
    m_strings = AddStepper(left, "NStrings", kFewestStrings, kMostStrings);
    m_new = left.Button("BtnNew", "New", Showing([this] { m_editor.NewChord(); }));
    m_new->SetToolTip("Prepare for a new chord");
    m_insert = left.Button("BtnIns", "Insert", Showing([this] { m_editor.Insert(); }));
    m_insert->SetToolTip("Write to the file");

    m_tonics = Headed(row, "Tonic Note").List("Notes", {}, {10, 6});
    m_names = Headed(row, "Nomenclature").List("Names", {}, {18, 6});

    Form right = Headed(row, "Variant");
    m_variant = AddStepper(right, "Vars", 1, 30);
    right.Button("BtnFil", "File", Showing([this] { OpenFile(); }))->SetToolTip("Open your Chords File");
    right.Button("BtnExt", "Exit", [this] { Close(); });
}

void TForm1::AddComment(Form& body)
{
    m_comment = body.Text("Comment", {});
    m_comment->SetFont(m_comment->GetFont().Italic());
    m_comment->SetMaxLength(kLongestComment);
    m_comment->SetHint("Comment");
    m_comment->SetToolTip("Click to modify...");
    m_comment.OnChange([this] { m_editor.SetComment(m_comment.Get()); });
    m_comment->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        m_diagram->RemoveEditors();
        event.Skip();
    });
}

void TForm1::BindChoosers()
{
    m_strings.OnChange(Showing([this] { m_editor.ChooseStrings(m_strings.Get()); }));
    m_variant.OnChange(Showing([this] { m_editor.ChooseVariant(m_variant.Get()); }));
    m_tonics.OnChange(Showing([this] {
        if (m_tonics.Get() >= 0)
            m_editor.ChooseTonic(m_tonics.GetSelectedText());
    }));
    m_names.OnChange(Showing([this] {
        if (m_names.Get() >= 0)
            m_editor.ChooseName(m_names.GetSelectedText());
    }));
}

void TForm1::OpenFile()
{
    std::optional<Path> path = Use<Prompts>().AskFileToOpen({.title = "Chords File Open",
                                                             .wildcard = "Chords File|*.dat",
                                                             .folder = DataDir() / "font",
                                                             .name = kChordsFileName,
                                                             .mayBeNew = true});
    if (!path)
        return;
    if (!path->has_extension())
        path->replace_extension("dat");
    m_editor.Open(*path);
}

Action TForm1::Showing(Action action)
{
    return [this, action = std::move(action)] {
        m_diagram->RemoveEditors();
        action();
        ShowState();
    };
}

void TForm1::ShowState()
{
    const ChordChoice& choice = m_editor.Choice();
    m_strings.Set(choice.strings);
    ShowList(m_tonics, choice.tonics, choice.tonic);
    ShowList(m_names, choice.names, choice.name);
    m_variant->SetRange(1, choice.variants);
    m_variant.Set(choice.variant);
    m_variant->Enable(choice.variants > 1);

    m_comment.Set(m_editor.Comment());
    m_comment->Enable(m_editor.Chord() || !choice.tonics.empty());
    m_new->Enable(m_editor.IsOpen());
    m_insert->Enable(m_editor.CanInsert());
    m_diagram->Refresh();
}

}  // namespace fretmap

/*
 * Builds the chord editor's fixed-size window and keeps its controls in step with one ChordEditor,
 * which holds all the chord state. Most handlers are wrapped by Showing, which closes the in-place
 * editors, runs the handler and then has ShowState copy the editor's state back into the controls.
 * A handler therefore only passes a control's value to the editor and never updates other controls
 * itself. Edits made in the diagram come back by a narrower path, a callback that refreshes just
 * the Insert button.
 */
#include "fretmap/chord_form.h"

#include "base/directories.h"
#include "base/prompts.h"

#include <algorithm>
#include <wx/settings.h>

namespace fretmap {

using namespace partora;

namespace {

// The zero width lets wxWidgets pick the width that suits the pixel height, and the family decides
// the substitute when the face is not installed.
wxFont FontOf(const char* face, int pixels, wxFontFamily family)
{
    return wxFontInfo(wxSize(0, pixels)).Family(family).FaceName(face);
}

const wxColour kNavy(0, 0, 128);

Form Headed(Form& row, const ControlName& name, std::string_view heading)
{
    Form column = row.Column();
    const LabelField label = column.Label(heading, name);
    label->SetFont(FontOf("BankGothic Md BT", 16, wxFONTFAMILY_SWISS));
    label->SetForegroundColour(kNavy);
    label->SetInitialSize();
    return column;
}

/// Controls measure themselves anew in the font that they are given.
void Restyle(wxWindow& control, const wxFont& font)
{
    control.SetFont(font);
    control.SetInitialSize();
}

wxButton* Styled(wxButton* button)
{
    Restyle(*button, FontOf("Arial", 13, wxFONTFAMILY_SWISS).Italic());
    return button;
}

ListField AddChooser(Form column, const ControlName& name, int columns)
{
    constexpr int kItemHeight = 25;
    constexpr int kItemsShown = 4;
    const ListField list = column.List(name);
    list->SetFont(FontOf("Tahoma", 21, wxFONTFAMILY_SWISS));
    // The character width is that of the font just set, so the font has to come first. The height
    // is 4 * 25 = 100 pixels, and longer lists scroll.
    list->SetMinSize({columns * list->GetCharWidth(), kItemsShown * kItemHeight});
    return list;
}

/// A number that only the arrows change.
SpinField AddStepper(Form& column, const ControlName& name, int least, int most)
{
    const SpinField spin = column.Spin(name, {}, least, most);
    Restyle(*spin, FontOf("Tahoma", 21, wxFONTFAMILY_SWISS).Bold());
    // The keys that step the number or leave the field go through; those that would edit its text do not.
    spin->Bind(wxEVT_KEY_DOWN, [](wxKeyEvent& key) {
        constexpr int kStepping[] = {WXK_UP,          WXK_DOWN, WXK_PAGEUP, WXK_PAGEDOWN, WXK_NUMPAD_UP,
                                     WXK_NUMPAD_DOWN, WXK_TAB,  WXK_ESCAPE, WXK_RETURN,   WXK_NUMPAD_ENTER};
        // Skip(true) hands the key on to the control and Skip(false) swallows it, so typed digits
        // never arrive.
        key.Skip(std::ranges::count(kStepping, key.GetKeyCode()) > 0);
    });
    return spin;
}

void ShowList(const ListField& list, const Items& items, const std::string& selected)
{
    // An empty list shows one placeholder row and is disabled below, so that the placeholder
    // cannot be clicked and passed to the editor as a tonic or a name.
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
    // The callback reads m_insert, which AddChoosers has set by now. ShowState in turn uses every
    // control including m_diagram, so it can only run once all of them exist.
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
    Form left = Headed(row, "StaticText4", "# Strings");
    m_strings = AddStepper(left, "NStrings", kFewestStrings, kMostStrings);
    m_new = Styled(left.Button("BtnNew", "New", Showing([this] { BtnNewClick(); })));
    m_new->SetToolTip("Prepare for a new chord");
    m_insert = Styled(left.Button("BtnIns", "Insert", Showing([this] { BtnInsClick(); })));
    m_insert->SetToolTip("Write to the file");

    m_tonics = AddChooser(Headed(row, "StaticText1", "Tonic Note"), "Notes", 6);
    m_names = AddChooser(Headed(row, "StaticText2", "Nomenclature"), "Names", 12);

    Form right = Headed(row, "StaticText3", "Variant");
    // The upper limit of 30 lasts only until ShowState sets the range to the number of variants of
    // the chosen chord.
    m_variant = AddStepper(right, "Vars", 1, 30);
    Styled(right.Button("BtnFil", "File", Showing([this] { BtnFilClick(); })))->SetToolTip("Open your Chords File");
    // Exit goes without Showing, since there is no state to show once the window closes.
    Styled(right.Button("BtnExt", "Exit", [this] { BtnExtClick(); }));
}

void TForm1::AddComment(Form& body)
{
    m_comment = body.Text("Comment", {}, 8, wxBORDER_NONE);
    Restyle(*m_comment, FontOf("Arial", 19, wxFONTFAMILY_SWISS).Italic());
    m_comment->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_comment->SetMaxLength(kLongestComment);
    m_comment->SetToolTip("Click to modify...");
    // This goes without Showing, which would write the text back into the control at each
    // keystroke. A changed comment alone does not enable Insert either, because SetComment leaves
    // CanInsert as it was.
    m_comment.OnChange([this] { m_editor.SetComment(m_comment.Get()); });
    m_comment->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        CommentClick();
        // Without Skip the text control would not see the press and could not take the focus or
        // place its caret.
        event.Skip();
    });
}

void TForm1::BindChoosers()
{
    m_strings.OnChange(Showing([this] { NStringsChange(); }));
    m_variant.OnChange(Showing([this] { VarsChange(); }));
    m_tonics.OnChange(Showing([this] { NotesClick(); }));
    m_names.OnChange(Showing([this] { NamesClick(); }));
}

void TForm1::NStringsChange()
{
    m_editor.ChooseStrings(m_strings.Get());
}

void TForm1::NotesClick()
{
    if (m_tonics.Get() >= 0)
        m_editor.ChooseTonic(m_tonics.GetSelectedText());
}

void TForm1::NamesClick()
{
    if (m_names.Get() >= 0)
        m_editor.ChooseName(m_names.GetSelectedText());
}

void TForm1::VarsChange()
{
    m_editor.ChooseVariant(m_variant.Get());
}

void TForm1::BtnNewClick()
{
    m_editor.NewChord();
}

void TForm1::BtnInsClick()
{
    m_editor.Insert();
}

void TForm1::BtnExtClick()
{
    Close();
}

void TForm1::CommentClick()
{
    RemoveEditors();
}

void TForm1::RemoveEditors()
{
    m_diagram->RemoveEditors();
}

void TForm1::DrawChord()
{
    m_diagram->Refresh();
}

void TForm1::BtnFilClick()
{
    std::optional<Path> path = Use<Prompts>().AskFileToOpen({.title = "Chords File Open",
                                                             .wildcard = "Chords File|*.dat",
                                                             .folder = DataDir() / "font",
                                                             .name = kChordsFileName,
                                                             .mayBeNew = true});
    // After a cancelled dialog the open file stays as it was, though Showing has already closed
    // the in-place editors.
    if (!path)
        return;
    // A typed name "songs" becomes "songs.dat", while "songs.txt" keeps its extension.
    if (!path->has_extension())
        path->replace_extension("dat");
    m_editor.Open(*path);
}

Action TForm1::Showing(Action action)
{
    // The returned closure owns the action. The in-place editors go first because the action may
    // replace the chord that they were opened for.
    return [this, action = std::move(action)] {
        RemoveEditors();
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
    // The range comes before the value: going from 3 variants to variant 5 of 6, the value would
    // otherwise meet the old limit of 3.
    m_variant->SetRange(1, choice.variants);
    m_variant.Set(choice.variant);
    m_variant->Enable(choice.variants > 1);

    m_comment.Set(m_editor.Comment());
    m_comment->Enable(m_editor.Chord() || !choice.tonics.empty());
    m_new->Enable(m_editor.IsOpen());
    m_insert->Enable(m_editor.CanInsert());
    DrawChord();
}

}  // namespace fretmap

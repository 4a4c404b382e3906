#include "dialogs/records/performer_page.h"

#include <wx/bookctrl.h>

namespace partora {

PerformerPage::PerformerPage(Form page, PerformerLIST performers, bool viewOnly)
    : m_performers(std::move(performers)), m_viewOnly(viewOnly)
{
    m_list = page.List({"lb", 6116}, {}, {40, 6});
    m_name = page.Text({"tc1", 6117}, "Name");
    m_role = page.Text({"tc2", 6118}, "Role");
    Form buttons = page.Row();
    buttons.Space();
    m_new = buttons.Button({"b1", 6119}, "New", [this] { StartAdding(); });
    m_save = buttons.Button({"b2", 6120}, "Save", [this] { Save(); });
    m_delete = buttons.Button({"b3", 6121}, "Delete", [this] { Delete(); });
    // A list that takes the focus chooses its first row; the focus that comes with the page goes to "New" instead,
    // so that turning to the page chooses nobody.
    m_list->MoveAfterInTabOrder(m_delete);

    m_list.OnChange([this] {
        ShowPerformer(m_list.Get());
        StartChanging();
    });
    for (const TextField& field : {m_name, m_role}) {
        field.OnChange([this] {
            StartChanging();
            m_save->Enable();
        });
    }
    ShowList(wxNOT_FOUND);
    if (m_viewOnly)
        KeepUnchosenOnTurning(*page.Parent());
}

void PerformerPage::KeepUnchosenOnTurning(wxWindow& panel)
{
    auto* book = dynamic_cast<wxBookCtrlBase*>(panel.GetParent());
    if (!book)
        return;
    book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& event) {
        event.Skip();
        m_unchosenBeforeTurning = m_list.Get() < 0;
    });
    book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this, book, &panel](wxBookCtrlEvent& event) {
        event.Skip();
        if (book->GetCurrentPage() != &panel || !m_unchosenBeforeTurning)
            return;
        m_list->CallAfter([this] {
            m_editing = Editing::Nothing;
            ShowPerformer(wxNOT_FOUND);
        });
    });
}

void PerformerPage::ShowList(int row)
{
    m_list->Clear();
    for (const Performer& performer : m_performers)
        m_list.Append(performer.name + "-" + performer.role);
    ShowPerformer(row);
}

void PerformerPage::ShowPerformer(int row)
{
    m_list.Set(row);
    const Performer shown = row < 0 ? Performer() : m_performers[row];
    m_name.Set(shown.name);
    m_role.Set(shown.role);
    for (const TextField& field : {m_name, m_role})
        field->Enable(!m_viewOnly && row >= 0);
    m_new->Enable(!m_viewOnly);
    m_save->Disable();
    m_delete->Enable(!m_viewOnly && row >= 0);
}

void PerformerPage::StartChanging()
{
    if (m_editing == Editing::Nothing && m_list.Get() >= 0)
        m_editing = Editing::Changing;
}

void PerformerPage::StartAdding()
{
    // A performer that was chosen first must be typed before an empty one can be saved.
    if (m_editing == Editing::Nothing)
        m_save->Enable();
    m_editing = Editing::Adding;
    for (const TextField& field : {m_name, m_role}) {
        field.Set("");
        field->Enable();
    }
    m_new->Disable();
    m_delete->Disable();
    m_name->SetFocus();
}

void PerformerPage::Save()
{
    int row = m_list.Get();
    if (m_editing == Editing::Adding) {
        row = static_cast<int>(m_performers.size());
        m_performers.emplace_back();
    }
    if (m_editing == Editing::Nothing || row < 0)
        return;
    m_editing = Editing::Nothing;
    // What the performer's entry held beside these two stays with it.
    m_performers[row].name = m_name.Get();
    m_performers[row].role = m_role.Get();
    ShowList(row);
}

void PerformerPage::Delete()
{
    if (m_list.Get() < 0)
        return;
    m_performers.erase(m_performers.begin() + m_list.Get());
    ShowList(static_cast<int>(m_performers.size()) - 1);
    // The last performer is now shown as a chosen one is. Without any, the emptied fields stay open, though only
    // "New" can make a performer of what they hold.
    if (m_editing != Editing::Adding)
        m_editing = m_performers.empty() ? Editing::Nothing : Editing::Changing;
    if (m_performers.empty()) {
        for (const TextField& field : {m_name, m_role})
            field->Enable();
    }
}

}  // namespace partora

#include "base/prompts.h"
#include "base/ui/dialog.h"
#include "dialogs/records/record_dialogs.h"
#include "packagefiles/commands/add_file.h"

namespace partora {
namespace {

/// The list shows the identification, then each classification, then the watermark and any additional information.
class ItemDlg : public Dialog {
public:
    ItemDlg(DialogMode mode, TDFRefModel& component)
        : Dialog("dialogBox", "Information dialog"), m_mode(mode), m_component(component)
    {
        Form columns = Body().Row();
        m_list = columns.List({"lb1", 101}, {}, {28, 8});
        Form buttons = columns.Column();
        buttons.Button({"b1", 102}, IsEditing() ? "Edit" : "View", [this] { OpenSelected(); });
        m_add = buttons.Button({"b2", 103}, "Add", [this] { AddLanguage(); });
        m_delete = buttons.Button({"b3", 104}, "Delete", [this] { DeleteLanguage(); });
        buttons.Button({"b5", 106}, "Browse", [this] { BrowseComponentFile(m_component); })->Enable(IsEditing());
        AddOk({"b4", 105}, {}, "Close");

        m_list.OnChange([this] { EnableButtons(); });
        m_list.OnDoubleClick([this] { OpenSelected(); });
        FillList(wxNOT_FOUND);
    }

private:
    static constexpr int kFirstClassificationRow = 1;

    bool IsEditing() const { return m_mode == DialogMode::Edit; }

    /// -1 when another row is selected.
    int SelectedClassification() const
    {
        const int index = m_list.Get() - kFirstClassificationRow;
        return index >= 0 && index < std::ssize(m_component.classifications) ? index : -1;
    }

    void FillList(int row)
    {
        Items items{"Identification", "Classification"};
        for (std::size_t i = 1; i < m_component.classifications.size(); ++i)
            items.push_back("Classification " + m_component.classifications[i].language);
        items.push_back("Watermark");
        if (HasAdditionalInformation(m_component))
            items.push_back("Additional information");
        m_list.SetItems(items);
        m_list.Set(row);
        EnableButtons();
    }

    void EnableButtons()
    {
        m_add->Enable(IsEditing() && m_list.Get() == kFirstClassificationRow);
        m_delete->Enable(IsEditing() && SelectedClassification() > 0);
    }

    bool EditSelected()
    {
        if (m_list.Get() == 0)
            return ShowIdentificationDialog(m_mode, m_component.identification);
        if (SelectedClassification() >= 0)
            return EditClassification(m_mode, m_component.classifications[SelectedClassification()]);
        return m_list.GetSelectedText() == "Additional information" && ShowAdditionalInformation(m_mode, m_component);
    }

    void OpenSelected()
    {
        if (EditSelected())
            Changed(m_list.Get());
    }

    void AddLanguage()
    {
        if (const auto language = Use<Prompts>().AskText("Insert Language:", "New Classification", "")) {
            m_component.classifications.push_back(TDFClassificationR::ForLanguage(*language));
            Changed(static_cast<int>(m_component.classifications.size()) - 1 + kFirstClassificationRow);
        }
    }

    void DeleteLanguage()
    {
        m_component.classifications.erase(m_component.classifications.begin() + SelectedClassification());
        Changed(wxNOT_FOUND);
    }

    void Changed(int row)
    {
        m_component.GetOwner().SetModified();
        FillList(row);
    }

    DialogMode m_mode;
    TDFRefModel& m_component;
    ListField m_list;
    wxButton* m_add;
    wxButton* m_delete;
};

}  // namespace

bool ShowItemDialog(DialogMode mode, TDFRefModel& component)
{
    return ItemDlg(mode, component).Run();
}

}  // namespace partora

#include "base/prompts.h"
#include "base/ui/dialog.h"
#include "dialogs/records/record_dialogs.h"
#include "packagefiles/commands/add_file.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace partora {
namespace {

/// The list shows the identification, then each classification, then the watermark and any additional information.
class ItemDlg : public Dialog {
public:
    ItemDlg(DialogMode mode, TDFRefModel& component)
        : Dialog("dialogBox", "Information dialog", nullptr, kFixedDialogStyle), m_mode(mode), m_component(component)
    {
        Form columns = Body().Row();
        m_list = columns.List({"lb1", 101}, {}, {28, 8});
        Form buttons = columns.Column();
        buttons.Button({"b1", 102}, IsEditing() ? "Edit" : "View", [this] { OnView(); });
        m_add = buttons.Button({"b2", 103}, "Add", [this] { OnAdd(); });
        m_delete = buttons.Button({"b3", 104}, "Delete", [this] { OnDelete(); });
        buttons.Button({"b5", 106}, "Browse", [this] { OnBrowse(); })->Enable(IsEditing());
        AddOk({"b4", 105}, {}, "Close");

        m_list.OnChange([this] { OnSelect(); });
        for (std::size_t record = 1; record < m_component.classifications.size(); ++record)
            m_languageRows.push_back(record);
        FillList(wxNOT_FOUND);
    }

private:
    static constexpr int kFirstClassificationRow = 1;

    bool IsEditing() const { return m_mode == DialogMode::Edit; }

    /// Whether the selected row is one of the "Classification " rows of a language.
    bool IsLanguageRowSelected() const
    {
        const int row = m_list.Get() - kFirstClassificationRow;
        return row > 0 && row <= std::ssize(m_languageRows);
    }

    /// The record that the selected row shows; -1 when another row is selected.
    int SelectedClassification() const
    {
        const int row = m_list.Get() - kFirstClassificationRow;
        if (row == 0 && !m_component.classifications.empty())
            return 0;
        return IsLanguageRowSelected() ? static_cast<int>(m_languageRows[row - 1]) : -1;
    }

    /// A language that is added stands straight after the first classification, though its record comes last.
    void FillList(int row)
    {
        Items items{"Identification", "Classification"};
        for (const std::size_t record : m_languageRows)
            items.push_back("Classification " + m_component.classifications[record].language);
        items.push_back("Watermark");
        if (HasAdditionalInformation(m_component))
            items.push_back("Additional information");
        m_list.SetItems(items);
        m_list.Set(row);
        OnSelect();
    }

    void OnSelect()
    {
        m_add->Enable(IsEditing() && m_list.Get() == kFirstClassificationRow);
        // A language added to a component that had no classification holds its first record, and can go again.
        m_delete->Enable(IsEditing() && IsLanguageRowSelected());
    }

    /// True when a dialog was ended with OK.
    bool EditSelected()
    {
        if (m_list.Get() == 0)
            return !ShowIdentificationDialog(m_mode, m_component.GetIdentificationPart());
        if (SelectedClassification() >= 0)
            return !EditClassification(m_mode, m_component.classifications[SelectedClassification()]);
        return m_list.GetSelectedText() == "Additional information" &&
               ShowAdditionalInformation(m_mode, m_component, this);
    }

    void OnView()
    {
        if (EditSelected() && IsEditing())
            Changed(m_list.Get());
    }

    void OnBrowse() { BrowseComponentFile(m_component); }

    void OnAdd()
    {
        if (const auto language =
                Use<Prompts>().AskText("Insert Language:", "New Classification", "", BoxOwner::ActiveWindow)) {
            m_component.classifications.push_back(TDFClassificationR::ForLanguage(*language));
            m_languageRows.insert(m_languageRows.begin(), m_component.classifications.size() - 1);
            Changed(kFirstClassificationRow);
        }
    }

    void OnDelete()
    {
        const auto record = static_cast<std::size_t>(SelectedClassification());
        m_component.classifications.erase(m_component.classifications.begin() + static_cast<std::ptrdiff_t>(record));
        std::erase(m_languageRows, record);
        for (std::size_t& later : m_languageRows)
            later -= later > record ? 1 : 0;
        Changed(wxNOT_FOUND);
    }

    void Changed(int row)
    {
        m_component.GetOwner().SetModified();
        FillList(row);
    }

    DialogMode m_mode;
    TDFRefModel& m_component;
    /// The record of each "Classification " row, in the list's order.
    std::vector<std::size_t> m_languageRows;
    ListField m_list;
    wxButton* m_add;
    wxButton* m_delete;
};

}  // namespace

bool ShowItemDialog(DialogMode mode, TDFRefModel& component)
{
    return !ItemDlg(mode, component).Run();
}

}  // namespace partora

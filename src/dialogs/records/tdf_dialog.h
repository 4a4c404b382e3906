/// The frame of the dialogs that show or edit a record: fields that are bound to its members, and rules that they
/// must pass before OK writes them back.
#pragma once

#include "base/ui/dialog.h"
#include "dialogs/records/record_dialogs.h"

#include <string>
#include <vector>

class wxNotebook;

namespace partora {

/// What the dialogs of a package's records and components are made with.
constexpr int kRecordDialogId = 1;

class TDFDialog : public Dialog {
public:
    TDFDialog(DialogMode mode, std::string_view title, int id = wxID_ANY, wxWindow* parent = nullptr,
              long style = kDialogStyle);

    bool IsViewOnly() const { return m_mode == DialogMode::View; }
    /// A page of the dialog's notebook, in place of `Body`.
    Form AddPage(const char* name, std::string_view tab);

    TextField BindText(Form& form, const ControlName& name, const Caption& label, std::string& value, int columns = 28);
    TextField BindMultiLine(Form& form, const ControlName& name, std::string& value);
    TextField BindInt(Form& form, const ControlName& name, const Caption& label, int& value, int columns = 6);
    /// The row of an enumerator; one that is none of the rows selects nothing, and stays until a row is chosen.
    template <class Enum>
    ChoiceField BindChoice(Form& form, const ControlName& name, std::string_view label, const Items& items,
                           Enum& value);
    /// Year, month and day, in the fields "tc" + `firstField` and the next two, with `between` standing between
    /// them when it is given, in `betweenFont` when that is given.
    std::array<TextField, 3> BindDate(Form box, int firstField, DateValue& date, std::string_view between = {},
                                      const wxFont& betweenFont = wxNullFont);
    /// For any other control: it is disabled when viewing, and `store` runs after OK.
    void BindControl(wxWindow& control, Action store = {});
    /// The same, for a control that `fill` shows the value of; it runs at once.
    void BindControl(wxWindow& control, Action fill, Action store);

    /// `offender` answers the control at fault, or null when the rule holds.
    void AddRule(std::string message, std::function<wxWindow*()> offender);
    /// The first of the fields that is empty is at fault.
    void Require(std::string message, std::vector<TextField> fields);

    /// Runs every rule: the messages of those that fail, in order, and the first control at fault stay for OK to
    /// show. True when all pass.
    virtual bool CheckInput();
    const std::vector<std::string>& GetErrors() const { return m_errors; }
    /// Null until a check has failed.
    wxWindow* GetFocusControl() const { return m_focusControl; }

    /// Shows the dialog modally. True after OK, which writes the fields back; viewing writes back what it showed.
    bool Edit();

    /// Shows the edited values in the bound controls again.
    void FillControls() const;
    /// Writes the bound controls into the edited values.
    void StoreControls() const;
    /// Disables every bound control, as viewing does.
    void DisableControls() const;

    /// Gives the dialog the outer size that holds a content area of the window's present size: 8 pixels beside
    /// and above it, the 44-pixel band of the buttons below it and the title bar. The position stays.
    void FitToPanel(const wxWindow& panel);
    /// The same without allowing for the title bar.
    void FitToNotebook(const wxWindow& notebook);

private:
    /// Viewing closes at once; editing only when every rule passes.
    bool OnOK();
    /// Page Up and Page Down, when released, turn the notebook's pages, wherever the focus is.
    void OnKeyUp(wxKeyEvent& key);
    void ListenForPageKeys(wxWindow& window);

    DialogMode m_mode;
    wxNotebook* m_notebook = nullptr;
    int m_tabsWidth = 0;
    std::vector<wxWindow*> m_bound;
    std::vector<Action> m_fills;
    std::vector<Action> m_stores;
    std::vector<std::pair<std::string, std::function<wxWindow*()>>> m_rules;
    std::vector<std::string> m_errors;
    wxWindow* m_focusControl = nullptr;
};

template <class Enum>
ChoiceField TDFDialog::BindChoice(Form& form, const ControlName& name, std::string_view label, const Items& items,
                                  Enum& value)
{
    const ChoiceField choice = form.Choice(name, label, items);
    BindControl(
        *choice, [choice, &value] { choice.Set(static_cast<int>(value)); },
        [choice, &value] { value = choice.Get() < 0 ? value : static_cast<Enum>(choice.Get()); });
    return choice;
}

}  // namespace partora

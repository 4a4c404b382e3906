/// Views of the toolkit's controls that speak Latin-1 and plain numbers. They own nothing, and `->` reaches the
/// control itself. Setting a value never calls a handler: handlers answer the user alone.
#pragma once

#include "base/ui/wx_text.h"

#include <wx/spinctrl.h>
#include <wx/wx.h>

#include <functional>

namespace partora {

using Action = std::function<void()>;
using Items = std::vector<std::string>;

template <class Control>
class Field {
public:
    Field() = default;
    explicit Field(Control* control) : m_control(control) {}

    Control* operator->() const { return m_control; }
    Control& operator*() const { return *m_control; }

protected:
    template <class EventTag>
    void On(const EventTag& event, Action action) const
    {
        m_control->Bind(event, [action = std::move(action)](wxEvent&) { action(); });
    }

    Control* m_control = nullptr;
};

class LabelField : public Field<wxStaticText> {
public:
    using Field::Field;
    void Set(std::string_view text) const { m_control->SetLabelText(ToWx(text)); }
};

class TextField : public Field<wxTextCtrl> {
public:
    using Field::Field;

    std::string Get() const { return FromWx(m_control->GetValue()); }
    /// The number that the text starts with, or 0.
    int GetInt() const { return LeadingInt(Get()); }
    float GetReal() const { return static_cast<float>(LeadingReal(Get())); }

    void Set(std::string_view text) const { m_control->ChangeValue(ToWx(text)); }
    void SetInt(int value) const { Set(std::to_string(value)); }
    void SetReal(double value) const { Set(Format("%5.2f", value)); }

    void OnChange(Action action) const { On(wxEVT_TEXT, std::move(action)); }
    /// For a field made with `wxTE_PROCESS_ENTER`.
    void OnEnter(Action action) const { On(wxEVT_TEXT_ENTER, std::move(action)); }
};

class SpinField : public Field<wxSpinCtrl> {
public:
    using Field::Field;
    int Get() const { return m_control->GetValue(); }
    void Set(int value) const { m_control->SetValue(value); }
    void OnChange(Action action) const { On(wxEVT_SPINCTRL, std::move(action)); }
};

class CheckField : public Field<wxCheckBox> {
public:
    using Field::Field;
    bool Get() const { return m_control->GetValue(); }
    void Set(bool ticked) const { m_control->SetValue(ticked); }
    void OnChange(Action action) const { On(wxEVT_CHECKBOX, std::move(action)); }
};

class OptionField : public Field<wxRadioButton> {
public:
    using Field::Field;
    bool Get() const { return m_control->GetValue(); }
    void Tick() const { m_control->SetValue(true); }
    void OnTick(Action action) const { On(wxEVT_RADIOBUTTON, std::move(action)); }
};

class RadioField : public Field<wxRadioBox> {
public:
    using Field::Field;
    int Get() const { return m_control->GetSelection(); }
    void Set(int index) const { m_control->SetSelection(index); }
    void OnChange(Action action) const { On(wxEVT_RADIOBOX, std::move(action)); }
};

/// What choices, combo boxes and lists share.
template <class Control>
class ItemsField : public Field<Control> {
public:
    using Field<Control>::Field;

    /// The selected row, or -1.
    int Get() const { return (*this)->GetSelection(); }
    /// A row that does not exist selects nothing.
    void Set(int row) const { (*this)->SetSelection(row >= 0 && row < Count() ? row : wxNOT_FOUND); }
    /// Selects the first row with exactly this text; nothing, and false, when there is none.
    bool Select(std::string_view text) const
    {
        Set((*this)->FindString(ToWx(text), true));
        return Get() != wxNOT_FOUND;
    }
    std::string GetSelectedText() const { return Get() < 0 ? "" : FromWx((*this)->GetString(Get())); }

    int Count() const { return static_cast<int>((*this)->GetCount()); }
    void SetItems(const Items& items) const { (*this)->Set(ToWxArray(items)); }
    void Append(std::string_view item) const { (*this)->Append(ToWx(item)); }
};

class ChoiceField : public ItemsField<wxChoice> {
public:
    using ItemsField::ItemsField;
    void OnChange(Action action) const { On(wxEVT_CHOICE, std::move(action)); }
};

/// A choice that can also be typed into.
class ComboField : public ItemsField<wxComboBox> {
public:
    using ItemsField::ItemsField;
    std::string GetText() const { return FromWx(m_control->GetValue()); }
    void SetText(std::string_view text) const { m_control->ChangeValue(ToWx(text)); }
    void OnChange(Action action) const { On(wxEVT_COMBOBOX, std::move(action)); }
};

class ListField : public ItemsField<wxListBox> {
public:
    using ItemsField::ItemsField;
    /// The selected rows of a list made with `wxLB_MULTIPLE`, ascending.
    std::vector<int> GetAll() const;
    void OnChange(Action action) const { On(wxEVT_LISTBOX, std::move(action)); }
    void OnDoubleClick(Action action) const { On(wxEVT_LISTBOX_DCLICK, std::move(action)); }
};

/// `format` filled in with each number from `first` to `last`.
Items NumberedItems(int first, int last, const char* format = "%d");

}  // namespace partora

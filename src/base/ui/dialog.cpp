/*
 * Builds a dialog from a form and its buttons, and runs it modally or beside the other windows.
 * Buttons are created as they are added, but `Arrange`, called by `Run` and `Open`, places them
 * below the form, sizes the window and sets the focus, so buttons, frame and fixed size must be
 * set before then. Button actions pass through `Guarded`, which closes the dialog instead when its
 * subject is gone. OK, Cancel, Escape and the close box all end in `Finish`, which picks the right
 * ending for a modal or a modeless dialog.
 */
#include "base/ui/dialog.h"

#include "base/prompts.h"
#include "base/service.h"
#include "base/ui/active_frame.h"

#include <wx/bookctrl.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace partora {
namespace {

// Compared exactly, case included, with the name given to the dialog's constructor. A name missing
// here is not held back before registration.
constexpr const char* kTextsRegisteredAtStart[] = {
    "dmetronome", "ETTdialog",       "jump",    "JMPBattuta", "Midi",         "jumpinexec",
    "Label",      "giustificazione", "changes", "Tabl_Dial",  "cwparameters", "debugruska",
};

bool IsRegisteredAtStart(std::string_view name)
{
    return std::ranges::find(kTextsRegisteredAtStart, name) != std::end(kTextsRegisteredAtStart);
}

void ReportUnloaded(BoxOwner owner)
{
    Use<Prompts>().Tell("Error loading resources!", "Error!", Icon::Warning, owner);
}

bool IsForInformation(const wxWindow& control)
{
    const auto* text = dynamic_cast<const wxTextCtrl*>(&control);
    return text && !text->IsEditable();
}

/// The buttons may have been made before the fields.
bool FocusFirstField(wxWindow& parent)
{
    // Depth first in the order of creation: only the first page of a book is searched, and a
    // static box is entered because `Form::Box` makes its controls children of the box. When a
    // container holds no field, the search goes on with its next sibling.
    for (wxWindow* child : parent.GetChildren()) {
        auto* book = dynamic_cast<wxBookCtrlBase*>(child);
        if (book || dynamic_cast<wxStaticBox*>(child)) {
            if (FocusFirstField(book ? *book->GetPage(0) : *child))
                return true;
        } else if (child->CanAcceptFocus() && !child->IsTopLevel() && !dynamic_cast<wxButton*>(child) &&
                   !IsForInformation(*child)) {
            child->SetFocus();
            return true;
        }
    }
    return false;
}

}  // namespace

bool DialogTexts::Has(std::string_view name) const
{
    return std::ranges::find(names, name) != names.end();
}

void RegisterDialogTexts()
{
    // Replaces the whole list, so a second call leaves no duplicates.
    Use<DialogTexts>().names.assign(std::begin(kTextsRegisteredAtStart), std::end(kTextsRegisteredAtStart));
}

// Making `m_body` also gives the window its sizer, to which `Arrange` later adds the button row.
Dialog::Dialog(const ControlName& name, std::string_view title, wxWindow* parent, long style)
    : wxDialog(parent || (style & wxDIALOG_NO_PARENT) ? parent : Use<DialogOwner>().Get(), name.id, ToWx(title),
               wxDefaultPosition, wxDefaultSize, style, ToWx(name.name)),
      m_body(*this)
{
    m_loaded = !IsRegisteredAtStart(name.name) || Use<DialogTexts>().Has(name.name);
    // The close box of a modeless dialog skips the `revert` given to `AddCancel`; Escape runs it
    // in both kinds.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { m_modeless ? Finish(false) : PressCancel(); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers())
            PressCancel();
        else
            event.Skip();
    });
}

bool Dialog::CanLoad(std::string_view name, BoxOwner owner)
{
    if (!IsRegisteredAtStart(name) || Use<DialogTexts>().Has(name))
        return true;
    ReportUnloaded(owner);
    return false;
}

Dialog* Dialog::FindOpen(std::string_view name)
{
    for (wxWindow* window : wxTopLevelWindows) {
        // A destroyed top-level window stays in the list until its deletion is carried out, so
        // without the second test a dialog just closed would be found as open.
        if (window->GetName() == ToWx(name) && !wxTheApp->IsScheduledForDestruction(window))
            return dynamic_cast<Dialog*>(window);
    }
    return nullptr;
}

wxButton* Dialog::MakeButton(const ControlName& name, std::string_view label, Action action)
{
    auto* button = new wxButton(this, name.id, wxControl::EscapeMnemonics(ToWx(label)));
    button->SetName(ToWx(name.name));
    button->Bind(wxEVT_BUTTON, [action = Guarded(std::move(action))](wxCommandEvent&) { action(); });
    return button;
}

wxButton* Dialog::AddOk(const ControlName& name, std::function<bool()> accept, std::string_view label)
{
    // An empty `accept` counts as consent.
    m_ok = MakeButton(name, label, [this, accept = std::move(accept)] {
        if (!accept || accept())
            Finish(true);
    });
    m_ok->SetDefault();
    return m_ok;
}

wxButton* Dialog::AddCancel(const ControlName& name, Action revert, std::string_view label)
{
    // Kept unguarded, as `MakeButton` and `PressCancel` each wrap it themselves. Escape and the
    // close box thus do what the button does.
    m_cancelAction = [this, revert = std::move(revert)] {
        if (revert)
            revert();
        Finish(false);
    };
    return m_cancel = MakeButton(name, label, m_cancelAction);
}

wxButton* Dialog::AddApply(const ControlName& name, Action apply, std::string_view label)
{
    return m_apply = MakeButton(name, label, std::move(apply));
}

wxButton* Dialog::AddExtra(const ControlName& name, std::string_view label, Action action)
{
    return m_extras.emplace_back(MakeButton(name, label, std::move(action)));
}

void Dialog::PressCancel()
{
    if (m_cancelAction)
        Guarded(m_cancelAction)();
    else
        Finish(false);
}

wxSizer* Dialog::MakeButtonRow()
{
    const int gap = FromDIP(6);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    wxWindow* previous = nullptr;
    const auto append = [&](wxButton* button) {
        if (!button)
            return;
        row->Add(button, 0, wxLEFT, previous ? gap : 0);
        // Buttons were created in the order of the `Add` calls, perhaps before some fields. Moving
        // each behind the last child makes the tab order follow the row.
        button->MoveAfterInTabOrder(GetChildren().GetLast()->GetData());
        previous = button;
    };
    std::ranges::for_each(m_extras, append);
    row->AddStretchSpacer();
    // The desktop's order: the affirmative button comes last.
    for (wxButton* button : {m_cancel, m_apply, m_ok})
        append(button);
    return row;
}

// Needs `m_ok`; `Arrange` falls back to the ordinary row without it.
wxSizer* Dialog::MakeCentredButtonRow()
{
    const int gap = FromDIP(6);
    // Two halves of one width, so that the middle of the row is the middle of the dialog.
    auto* left = new wxBoxSizer(wxHORIZONTAL);
    auto* right = new wxBoxSizer(wxHORIZONTAL);
    const auto append = [&](wxBoxSizer* half, wxButton* button) {
        half->Add(button, 0, wxRIGHT, gap);
        button->MoveAfterInTabOrder(GetChildren().GetLast()->GetData());
    };
    for (wxButton* button : m_extras)
        append(left, button);
    left->AddStretchSpacer();
    if (m_apply)
        append(right, m_apply);
    right->AddStretchSpacer();

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(left, 1, wxEXPAND);
    const int pairGap = FromDIP(15);
    if (m_cancel) {
        // OK ends the left half and Cancel starts the right one, so the middle lies between them
        // with 15 units on either side. Without Cancel, OK stands between the halves as an item of
        // its own.
        left->Add(m_ok, 0, wxRIGHT, pairGap);
        right->Prepend(m_cancel, 0, wxLEFT, pairGap);
    } else {
        row->Add(m_ok);
    }
    row->Add(right, 1, wxEXPAND);
    m_ok->MoveAfterInTabOrder(GetChildren().GetLast()->GetData());
    if (m_cancel)
        m_cancel->MoveAfterInTabOrder(m_ok);
    // Equal proportions share out only the space beyond the minimum sizes, so both halves need the
    // same minimum. With 200 and 120 pixels both get 200; otherwise the middle would shift.
    const wxSize widest(std::max(left->CalcMin().x, right->CalcMin().x), -1);
    left->SetMinSize(widest);
    right->SetMinSize(widest);
    return row;
}

void Dialog::PlaceInFrame(wxSizer* buttons)
{
    // Item 0 is the form's own sizer, added by the `Form` constructor with a margin on all sides.
    // The bottom one is dropped here, as the band takes its place.
    wxSizerItem* content = GetSizer()->GetItem(std::size_t{0});
    content->SetFlag(wxEXPAND | wxLEFT | wxTOP | wxRIGHT);
    content->SetBorder(m_frame->margin);
    // The buttons' height decides how far their band reaches above and below them.
    const int height = buttons->CalcMin().y;
    // With a band of 60, a middle of 26 and buttons 34 high, 26 - 17 = 9 pixels go below and 60 -
    // 34 - 9 = 17 above. Buttons too tall for the band get no negative spacer.
    const int below = std::max(0, m_frame->buttonsMiddle - height / 2);
    GetSizer()->AddSpacer(std::max(0, m_frame->band - height - below));
    GetSizer()->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT, m_frame->margin);
    GetSizer()->AddSpacer(below);
}

void Dialog::Arrange()
{
    // The row is added only once, even if the dialog is shown again.
    if (!std::exchange(m_arranged, true) && (m_ok || m_cancel || m_apply || !m_extras.empty())) {
        const int gap = FromDIP(6);
        wxSizer* row = m_centred && m_ok ? MakeCentredButtonRow() : MakeButtonRow();
        if (m_frame)
            PlaceInFrame(row);
        else
            GetSizer()->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2 * gap);
    }
    GetSizer()->SetSizeHints(this);
    if (m_fixedSize.IsFullySpecified()) {
        // `SetSizeHints` has just made the fitted size the minimum, which would keep a smaller
        // fixed size from taking effect.
        SetMinSize(wxDefaultSize);
        SetSize(m_fixedSize);
    }
    FocusFirstField(*this);
    CentreOnScreen();
}

bool Dialog::Run()
{
    if (!m_loaded) {
        ReportUnloaded(m_unloadedBoxOwner);
        return false;
    }
    Arrange();
    return ShowModal() == wxID_OK;
}

void Dialog::Open()
{
    m_modeless = true;
    if (!m_loaded) {
        ReportUnloaded(m_unloadedBoxOwner);
        // A modeless dialog deletes itself, so one that is not shown has to be destroyed here.
        Destroy();
        return;
    }
    Arrange();
    Show();
}

void Dialog::Finish(bool accepted)
{
    // Destruction of a top-level window is deferred, so the handler that called this can still
    // return through the dialog. The `IsModal` test keeps `EndModal` from a dialog that is not
    // running.
    if (m_modeless)
        Destroy();
    else if (IsModal())
        EndModal(accepted ? wxID_OK : wxID_CANCEL);
}

void Dialog::KeepOpenWhile(std::function<bool()> subjectExists)
{
    m_subjectExists = std::move(subjectExists);
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        // A box shown by a handler runs its own event loop, which also sends idle events. While
        // `m_busy` is above 0 the dialog waits, and closes at an idle event after the handler has
        // returned.
        if (!m_subjectExists() && m_busy == 0)
            Finish(false);
        event.Skip();
    });
}

Action Dialog::Guarded(Action action)
{
    return [this, action = std::move(action)] {
        // Asked at the moment of the call, since the subject may have gone after the last idle
        // event. Without `KeepOpenWhile` there is no test and the action simply runs.
        if (m_subjectExists && !m_subjectExists()) {
            Finish(false);
            return;
        }
        ++m_busy;
        action();
        --m_busy;
    };
}

}  // namespace partora

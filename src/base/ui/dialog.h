/// The frame of every dialog: a `Form` above a row of buttons in the platform's order. Enter presses OK and Escape
/// Cancel. The close box cancels a modal dialog, and leaves what a modeless one has applied.
///
///     Dialog dialog("add_part", "New Part");
///     const TextField name = dialog.Body().Text("input_partname", "Part Name", 24);
///     dialog.AddOk("ok_button", [&] { return !name.Get().empty(); });
///     dialog.AddCancel("cancel_button");
///     if (dialog.Run()) ...
///
/// A modeless dialog is made with `new`, shown with `Open`, and deletes itself.
#pragma once

#include "base/prompts.h"
#include "base/ui/form.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace partora {

/// A title bar with a close box, and a border that resizes.
constexpr long kDialogStyle = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER;
/// A title bar with the window menu and its close box, at a fixed size.
constexpr long kFixedDialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;

/// The layouts that the score editor makes available once, as it starts, for a group of its dialogs. They stay for the
/// life of the program.
struct DialogTexts {
    std::vector<std::string> names;  ///< In the order of registration.

    bool Has(std::string_view name) const;
};

/// Registers, in their order, the layouts of the metronome, performance table, jump, measure jump, MIDI import, jump
/// in execution, label, justification, changes list, tablature, computer view and rule trace dialogs. A dialog of one
/// of these layouts that is built before cannot load it.
void RegisterDialogTexts();

class Dialog : public wxDialog {
public:
    /// Without a parent the dialog belongs where `DialogOwner` says, the active frame unless told otherwise; with
    /// `wxDIALOG_NO_PARENT` in its style, to no window.
    Dialog(const ControlName& name, std::string_view title, wxWindow* parent = nullptr, long style = kDialogStyle);

    /// False, after saying so, for a layout that the editor's start registers, asked for before: for a run function
    /// that has more to ask before it builds its dialog.
    static bool CanLoad(std::string_view name, BoxOwner owner = BoxOwner::None);

    /// The modeless dialog of that name, for those of which there is one at a time; null when none is open.
    static Dialog* FindOpen(std::string_view name);

    Form& Body() { return m_body; }

    /// The dialog stays open when `accept` answers false.
    wxButton* AddOk(const ControlName& name, std::function<bool()> accept = {}, std::string_view label = "OK");
    wxButton* AddCancel(const ControlName& name, Action revert = {}, std::string_view label = "Cancel");
    wxButton* AddApply(const ControlName& name, Action apply, std::string_view label = "Apply");
    /// A button apart from those three, at the other end of their row.
    wxButton* AddExtra(const ControlName& name, std::string_view label, Action action);
    /// OK stands just left of the dialog's middle and Cancel just right of it, or OK alone in the middle, in place of
    /// the platform's order at the right end.
    void CentreButtons() { m_centred = true; }
    /// The content `margin` pixels inside the left, top and right edges, and the buttons below it in a band `band`
    /// pixels high, their middle `buttonsMiddle` pixels above the bottom edge.
    void SetFrame(int margin, int band, int buttonsMiddle) { m_frame = Frame{margin, band, buttonsMiddle}; }
    /// The dialog opens at this outer size in pixels, however much its controls would take.
    void FixSize(wxSize size) { m_fixedSize = size; }
    /// The box that tells of a layout built before the editor's start opens over this window; over none unless set.
    void SetUnloadedBoxOwner(BoxOwner owner) { m_unloadedBoxOwner = owner; }

    /// Shows the dialog modally. True when it was accepted.
    bool Run();
    /// Shows the dialog beside the other windows.
    void Open();
    /// Ends a modal dialog, and destroys a modeless one once the present event is handled.
    void Finish(bool accepted);

    /// A modeless dialog closes when what it edits is gone, and none of its buttons acts in between.
    void KeepOpenWhile(std::function<bool()> subjectExists);
    /// `action`, unless the subject is gone: for the dialog's other handlers that touch it.
    Action Guarded(Action action);

private:
    wxButton* MakeButton(const ControlName& name, std::string_view label, Action action);
    void Arrange();
    wxSizer* MakeButtonRow();
    wxSizer* MakeCentredButtonRow();
    void PressCancel();

    struct Frame {
        int margin, band, buttonsMiddle;
    };
    void PlaceInFrame(wxSizer* buttons);

    Form m_body;
    std::optional<Frame> m_frame;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;
    wxButton* m_apply = nullptr;
    std::vector<wxButton*> m_extras;
    /// False for a dialog of a layout that the editor's start registers, built before: it says so, is never shown,
    /// and its `Run` answers false.
    bool m_loaded = true;
    BoxOwner m_unloadedBoxOwner = BoxOwner::None;
    bool m_arranged = false;
    bool m_centred = false;
    wxSize m_fixedSize = wxDefaultSize;
    bool m_modeless = false;
    int m_busy = 0;  ///< Handlers under way; one that shows a box must not come back to a deleted dialog.
    std::function<bool()> m_subjectExists;
    Action m_cancelAction;
};

}  // namespace partora

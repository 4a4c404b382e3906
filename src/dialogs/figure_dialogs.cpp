/*
 * Builds the dialogs that edit an existing note or rest, around one base class that sets out the
 * controls both share. A layout constant supplies the names, ids and value list of each dialog.
 * The figure's values pass from FigureEdit into the controls and, on applying, back through
 * ReadControls, which the note dialog overrides so that the base's Apply carries notehead, stem
 * and slash too. Changes of duration, size or status enable or disable other controls, while the
 * figure itself is written through Apply and Revert.
 */
#include "dialogs/figure_dialogs.h"

#include "dialogs/edit_dialog.h"
#include "dialogs/edits/figure_edit.h"
#include "symbols/pausa.h"

namespace partora {
namespace {

constexpr int kFarthestStep = 24;
/// The combo boxes offer their items alone: every handler reads the item chosen.
constexpr long kList = wxCB_READONLY;

// The rows follow the order of Kind from the layout's first value, as a row is added to that value
// to get the kind: NBreve plus 4 is NCroma.
const Items kNoteValues = {"2 - Breve",        "1 - Semibreve",       "1/2 - Minima",
                           "1/4 - Semiminima", "1/8 - Croma",         "1/16 - Semicroma",
                           "1/32 - Biscroma",  "1/64 - SemibisCroma", "1/128 - Fusa"};
// Counted from the rest of four measures, so one duration can lie on different rows in the two
// lists: the semibreve is row 2 here and row 1 for notes.
const Items kRestValues = {"4 measures",          "2 measures",   "1 - Semibreve",    "1/2 - Minima",
                           "1/4 - Semiminima",    "1/8 - Croma",  "1/16 - Semicroma", "1/32 - Biscroma",
                           "1/64 - Semibiscroma", "1/128 - Fusa", "Generic rest"};
// A row is cast to FigureStatus, and EnableColor relies on "Normal" and "Graced" coming first.
const Items kStatuses = {"Normal", "Graced", "Hidden", "Ghosted"};
// A row is cast to Color, so an entry inserted or moved here would change the colour that is
// stored.
const Items kColors = {"White",  "Black",   "Grey", "Dark Grey", "Green", "Light Green", "Water Green", "Blue", "Cyan",
                       "Violet", "Magenta", "Red",  "Orange",    "Brown", "Yellow",      "Light Yellow"};
const Items kHeads = {"Classic",     "Alphanum",    "Alphanum_Square", "Alphanum_Reverse", "Circlex", "Cluster",
                      "X",           "Croix",       "Ddiesis",         "Diamond",          "Triang",  "Triang_Up",
                      "Triang_Down", "Triang_Left", "Triang_Right",    "Triang_Round",     "Moon",    "Plus",
                      "Rhythmic",    "Square"};

/// What tells the two dialogs apart in the controls that both have.
struct FigureLayout {
    ControlName dialog;
    const char* title;
    const Items& values;
    Kind firstValue;
    int durationId, staffId, statusId, colorId, sizeId;
    EditButtonIds buttons;
    Caption parameters;
    Caption duration, step, staff, status, color;
};

const FigureLayout kNoteLayout{"editnote",
                               "Edit of Notes",
                               kNoteValues,
                               Kind::NBreve,
                               107,
                               109,
                               110,
                               111,
                               119,
                               {123, 124, 127},
                               {"Parameters", {"staticboxParameters", 6001}},
                               {"Duration", {"statictextDuration", 101}},
                               {"Highness", {"statictextHighness", 102}},
                               {"Staff", {"statictextStaff", 103}},
                               {"Status", {"statictextLayer", 104}},
                               {"Color", {"statictextColor", 105}}};
const FigureLayout kRestLayout{{"editrest", 6003},
                               "Edit of Rests",
                               kRestValues,
                               Kind::PQuattroBattute,
                               6009,
                               6013,
                               6011,
                               6012,
                               6015,
                               {6016, 6017, 6018},
                               {"Parameters", {"staticbox18", 6014}},
                               {"Duration", {"statictext5", 6004}},
                               {"Highness", {"statictext6", 6005}},
                               {"Staff", {"statictext9", 6008}},
                               {"Status", {"statictext7", 6006}},
                               {"Color", {"statictext8", 6007}}};

class FigureDialog : public EditDialog {
public:
    // Members are initialised in the order of their declaration, so m_columns must stay ahead of
    // the two forms that are made inside it.
    FigureDialog(const FigureLayout& layout, Figura& figure)
        : EditDialog(layout.dialog, layout.title, layout.buttons, kFixedDialogStyle), m_edit(figure),
          m_columns(Body().Row()), m_parameters(m_columns.Box(layout.parameters)), m_side(m_columns.Column()),
          m_firstValue(layout.firstValue)
    {
        const FigureValues values = m_edit.Read();
        m_duration = m_parameters.Combo({"comboDuration", layout.durationId}, layout.duration, layout.values, kList);
        m_duration.Set(ToInt(values.value) - ToInt(m_firstValue));
        // The range stretches to a step already beyond it, so that the control can hold the
        // figure's own value: a step of 30 gives -24 to 30.
        m_step = m_parameters.Spin("wxSpinCtrl", layout.step, std::min(-kFarthestStep, values.step),
                                   std::max(kFarthestStep, values.step));
        m_step.Set(values.step);
        // The items read from 1 while staves count from 0, so row and staff agree without
        // conversion.
        m_staff = m_parameters.Combo({"comboStaff", layout.staffId}, layout.staff,
                                     NumberedItems(1, m_edit.CountStaves()), kList);
        m_staff.Set(values.staff);
        m_status = m_parameters.Combo({"comboStatus", layout.statusId}, layout.status, kStatuses, kList);
        m_status.Set(static_cast<int>(values.status));
        m_status.OnChange([this] { EnableColor(); });
        m_color = m_parameters.Combo({"comboColor", layout.colorId}, layout.color, kColors, kList);
        // A figure without a colour selects no row, and ReadControls then leaves the colour unset
        // rather than taking the first one.
        m_color.Set(values.color ? static_cast<int>(*values.color) : wxNOT_FOUND);
        m_size = m_side.Radio({"radioSize", layout.sizeId}, {}, {"Large", "Small"});
        // false and true select rows 0 and 1, "Large" and "Small".
        m_size.Set(values.small);
        EnableColor();
    }

protected:
    virtual FigureValues ReadControls() const
    {
        FigureValues values{.value = static_cast<Kind>(ToInt(m_firstValue) + m_duration.Get()),
                            .step = m_step.Get(),
                            .staff = m_staff.Get(),
                            .status = static_cast<FigureStatus>(m_status.Get()),
                            .small = m_size.Get() == 1};
        if (m_color.Get() >= 0)
            values.color = static_cast<Color>(m_color.Get());
        return values;
    }

    FigureEdit m_edit;
    Form m_columns;
    Form m_parameters;
    Form m_side;
    ComboField m_duration;
    RadioField m_size;

private:
    bool SubjectExists() const override { return m_edit.Exists(); }
    void Apply() override { m_edit.Apply(ReadControls()); }
    void Revert() override { m_edit.Revert(); }
    // Hidden and ghosted figures offer no choice of colour, but the disabled box keeps its row and
    // ReadControls goes on reading it.
    void EnableColor() { m_color->Enable(static_cast<FigureStatus>(m_status.Get()) <= FigureStatus::Graced); }

    Kind m_firstValue;
    SpinField m_step;
    ComboField m_staff;
    ComboField m_status;
    ComboField m_color;
};

class EditNotesDlg : public FigureDialog {
public:
    explicit EditNotesDlg(Nota& note) : FigureDialog(kNoteLayout, note)
    {
        const FigureValues values = m_edit.Read();
        m_head = m_parameters.Combo({"comboNotehead", 112}, {"Notehead", {"statictextNotehead", 106}}, kHeads, kList);
        m_head.Set(static_cast<int>(values.head));
        m_stem = m_side.Radio({"radioStem", 120}, {}, {"Up", "Down", "Beam 1/2", "Beam 2/3"}, 1);
        // A stem that the rules place leaves "Up" chosen.
        m_stem.Set(static_cast<int>(values.stem.value_or(GroupStems::Up)));
        m_slash = m_side.Check({"checkAcciaccatura", 122}, "Acciaccatura");
        // A chord offers its stem even while the rules place it.
        OfferStems(values.stem.has_value() || !m_edit.IsAlone());
        // EnableSlash calls ReadControls, which here reads head, stem and slash, so these controls
        // must exist by now.
        EnableSlash();
        // Ticked only where the box is enabled, which is for a small croma alone.
        m_slash.Set(values.acciaccatura && m_slash->IsEnabled());

        m_size.OnChange([this] { EnableSlash(); });
        // The slash and the stem items both depend on the value, so a change of duration refreshes
        // both.
        m_duration.OnChange(Guarded([this] {
            EnableSlash();
            FollowValue();
        }));
    }

private:
    FigureValues ReadControls() const override
    {
        FigureValues values = FigureDialog::ReadControls();
        values.head = static_cast<HeadKind>(m_head.Get());
        values.acciaccatura = m_slash.Get();
        // A disabled item means that no stem was chosen, so the value stays empty and the placing
        // is left to the rules.
        if (m_stem->IsItemEnabled(m_stem.Get()))
            values.stem = static_cast<GroupStems>(m_stem.Get());
        return values;
    }

    void EnableSlash()
    {
        const FigureValues values = ReadControls();
        m_slash->Enable(values.small && values.value == Kind::NCroma);
    }

    /// Up and down need one staff; each further item, a beam between two staves, needs one more and a beamed group.
    void OfferStems(bool hasStem)
    {
        // A beamed note on 1, 2 or 3 staves is offered 2, 3 or 4 items; an unbeamed one gets 2 at
        // the most.
        const int items = m_edit.IsBeamed() ? m_edit.CountStaves() + 1 : 2;
        for (int item = 0; item < static_cast<int>(m_stem->GetCount()); ++item)
            m_stem->Enable(item, hasStem && item < items);
    }

    /// A breve or a whole note has no stem. Otherwise a member of a beamed group gains the beams that its staves
    /// allow, and every other note keeps the beam items as they were.
    void FollowValue()
    {
        // Breve and semibreve are the kinds before NMinima. With every item disabled, ReadControls
        // reports no stem for them.
        if (ReadControls().value < Kind::NMinima) {
            for (int item = 0; item < static_cast<int>(m_stem->GetCount()); ++item)
                m_stem->Enable(item, false);
            return;
        }
        // Undoes the disabling above once a shorter value is chosen; from then on the selected
        // item is reported as the stem.
        m_stem->Enable(static_cast<int>(GroupStems::Up), true);
        m_stem->Enable(static_cast<int>(GroupStems::Down), true);
        if (!m_edit.IsGroupMember())
            return;
        if (m_edit.CountStaves() > 1)
            m_stem->Enable(static_cast<int>(GroupStems::Staff12), true);
        if (m_edit.CountStaves() > 2)
            m_stem->Enable(static_cast<int>(GroupStems::Staff23), true);
    }

    ComboField m_head;
    RadioField m_stem;
    CheckField m_slash;
};

/// A rest has the controls that a note shares with it, and nothing more.
class EditRestsDlg : public FigureDialog {
public:
    explicit EditRestsDlg(Pausa& rest) : FigureDialog(kRestLayout, rest) {}
};

}  // namespace

bool OpenEditNotesDlg(Nota& note)
{
    // Made with new because the dialog may still be shown after this function returns; the result
    // tells whether it is.
    auto* dialog = new EditNotesDlg(note);
    dialog->Open();
    return dialog->IsShown();
}

bool OpenEditRestsDlg(Pausa& rest)
{
    // As with notes, the dialog has to outlive this call while it is shown.
    auto* dialog = new EditRestsDlg(rest);
    dialog->Open();
    return dialog->IsShown();
}

}  // namespace partora

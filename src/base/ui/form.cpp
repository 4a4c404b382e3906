/*
 * Places controls in nested flex grid sizers, one for each form. A form is a light handle on its
 * sizer: `Row`, `Column`, `Grid` and `Box` put an inner sizer into the next cell and return a form
 * that fills it. Controls reach the sizer through `Place`, or through a two-column label grid when
 * labelled fields follow each other in a column. Each form remembers the rows around it, so that a
 * stretching control deep inside can make them all growable.
 */
#include "base/ui/form.h"

#include <wx/statline.h>

namespace partora {
namespace {

constexpr int kGap = 8;
constexpr int kMargin = 12;

wxString PlainLabel(std::string_view text)
{
    return wxControl::EscapeMnemonics(ToWx(text));
}

template <class Control>
Control* Named(Control* control, const ControlName& name)
{
    control->SetName(ToWx(name.name));
    return control;
}

}  // namespace

// A count of 0 lets the sizer work that dimension out from its items. For `Across` this is the
// column count, so `GetCols()` answers 0 there and must not be divided by.
Form::Form(wxWindow* parent, Flow flow, int columns, std::vector<EnclosingRow> enclosing)
    : m_parent(parent), m_flow(flow),
      m_sizer(new wxFlexGridSizer(flow == Flow::Across ? 1 : 0, columns, parent->FromDIP(wxSize(kGap, kGap)))),
      m_enclosing(std::move(enclosing))
{
    if (flow == Flow::Down)
        m_sizer->AddGrowableCol(0);
    else if (flow == Flow::Across)
        m_sizer->AddGrowableRow(0);
}

// `SetSizer` replaces and deletes a sizer that the window already has, so a window takes one such
// form; further ones come from `Row`, `Box` and the like.
Form::Form(wxWindow& window) : Form(&window, Flow::Down, 1, {})
{
    auto* margin = new wxBoxSizer(wxVERTICAL);
    margin->Add(m_sizer, 1, wxEXPAND | wxALL, window.FromDIP(kMargin));
    window.SetSizer(margin);
}

std::vector<Form::EnclosingRow> Form::RowsAround(std::size_t item) const
{
    std::vector<EnclosingRow> rows = m_enclosing;
    // A row form adds no entry, as its single row is growable from the start. Elsewhere the cell
    // gives the row: item 5 in a grid of 3 columns is in row 5 / 3 = 1.
    if (m_flow != Flow::Across)
        rows.push_back({m_sizer, item / m_sizer->GetCols()});
    return rows;
}

Form Form::MakeInner(wxWindow* parent, Flow flow, int columns)
{
    // The item count is the index that the inner sizer is about to take. `MakeInner` must
    // therefore come before the `Add` of that sizer, or the recorded row could be the one after
    // it.
    return Form(parent, flow, columns, RowsAround(m_sizer->GetItemCount()));
}

Form Form::Row()
{
    Form row = MakeInner(m_parent, Flow::Across, 0);
    Add(row.m_sizer);
    return row;
}

Form Form::Column()
{
    Form column = MakeInner(m_parent, Flow::Down, 1);
    Add(column.m_sizer);
    return column;
}

Form Form::Grid(int columns)
{
    Form grid = MakeInner(m_parent, Flow::Table, columns);
    Add(grid.m_sizer);
    return grid;
}

Form Form::Box(const Caption& title)
{
    const ControlName name = title.name.value_or(ControlName(""));
    auto* box = new wxStaticBox(m_parent, name.id, PlainLabel(title.text));
    // An untitled name leaves the toolkit's default name in place.
    if (title.name)
        box->SetName(ToWx(name.name));
    auto* frame = new wxStaticBoxSizer(box, wxVERTICAL);
    // The static box becomes the parent of the controls inside, which also gives its radio buttons
    // a group of their own.
    Form column = MakeInner(frame->GetStaticBox(), Flow::Down, 1);
    frame->Add(column.m_sizer, 1, wxEXPAND | wxALL, m_parent->FromDIP(kGap));
    Add(frame);
    return column;
}

void Form::Add(wxSizer* sizer)
{
    // Ends the run of labelled fields, so the next one starts a new grid below this item.
    m_labelGrid = nullptr;
    m_sizer->Add(sizer, 0, wxEXPAND);
    WidenLastCell();
}

void Form::Add(wxWindow* control, const Caption& label, Stretch stretch)
{
    // Only a column aligns labels this way. In a row or a table the label takes the cell before
    // its control, and a stretching control in a column has its label on the line above.
    if (!label.text.empty() && m_flow == Flow::Down && stretch == Stretch::No) {
        AddToLabelGrid(control, label);
        return;
    }
    if (!label.text.empty())
        AddCompact(MakeLabelFor(control, label));
    if (stretch == Stretch::Yes) {
        // Counted after the label has been placed, so the index is the control's own cell. Every
        // row on the way out must grow, or the extra height would stop at the first fixed one.
        for (const auto& [sizer, row] : RowsAround(m_sizer->GetItemCount())) {
            if (!sizer->IsRowGrowable(row))
                sizer->AddGrowableRow(row);
        }
    }
    // A stretching control fills the height of its cell; others are centred in it.
    Place(control, stretch == Stretch::Yes ? wxEXPAND : wxEXPAND | wxALIGN_CENTER_VERTICAL);
    WidenLastCell();
}

void Form::Place(wxWindow* control, int flags)
{
    m_labelGrid = nullptr;
    m_sizer->Add(control, 0, flags);
}

// For controls that keep their natural width: unlike `Add`, it does not make the column growable.
void Form::AddCompact(wxWindow* control)
{
    Place(control, wxALIGN_CENTER_VERTICAL);
}

void Form::AddToLabelGrid(wxWindow* control, const Caption& label)
{
    if (!m_labelGrid) {
        auto* grid = new wxFlexGridSizer(2, m_parent->FromDIP(wxSize(kMargin, kGap)));
        grid->AddGrowableCol(1);
        Add(grid);
        // Set after `Add`, which clears it.
        m_labelGrid = grid;
    }
    m_labelGrid->Add(MakeLabelFor(control, label), 0, wxALIGN_CENTER_VERTICAL);
    m_labelGrid->Add(control, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
}

wxStaticText* Form::MakeLabelFor(wxWindow* control, const Caption& label) const
{
    auto* text = new wxStaticText(m_parent, label.name ? label.name->id : wxID_ANY, PlainLabel(label.text));
    if (label.name)
        text->SetName(ToWx(label.name->name));
    // The label greys out and recovers with its control. The control is held by a bare pointer, so
    // it must live as long as the label.
    text->Bind(wxEVT_UPDATE_UI, [control](wxUpdateUIEvent& event) { event.Enable(control->IsThisEnabled()); });
    return text;
}

void Form::WidenLastCell()
{
    // Needs an item already placed, as the count is unsigned. In a grid of 3 columns, item 4
    // widens column 4 % 3 = 1; in a row each item is its own column.
    const std::size_t item = m_sizer->GetItemCount() - 1;
    const std::size_t column = m_flow == Flow::Across ? item : item % m_sizer->GetCols();
    if (!m_sizer->IsColGrowable(column))
        m_sizer->AddGrowableCol(column);
}

// The height is multiplied before it is divided: 8 lines of 18 pixels give 144 * 4 / 3 = 192.
wxSize Form::Measure(TextSize size) const
{
    // A line of a list has some air around it.
    return {size.columns * m_parent->GetCharWidth(), size.lines * m_parent->GetCharHeight() * 4 / 3};
}

LabelField Form::Label(std::string_view text, const ControlName& name)
{
    auto* label = Named(new wxStaticText(m_parent, name.id, PlainLabel(text)), name);
    AddCompact(label);
    return LabelField(label);
}

LabelField Form::Value(const ControlName& name, const Caption& label, std::string_view text)
{
    auto* value = Named(new wxStaticText(m_parent, name.id, PlainLabel(text)), name);
    Add(value, label);
    return LabelField(value);
}

TextField Form::Text(const ControlName& name, const Caption& label, int columns, long style)
{
    auto* text = Named(new wxTextCtrl(m_parent, name.id, {}, wxDefaultPosition, wxDefaultSize, style), name);
    // `columns` measures the text alone; the toolkit adds the width of the control's borders.
    text->SetInitialSize(text->GetSizeFromTextSize(Measure({columns, 1}).x));
    Add(text, label);
    return TextField(text);
}

TextField Form::MultiLine(const ControlName& name, TextSize size, long style)
{
    auto* text = new wxTextCtrl(m_parent, name.id, {}, wxDefaultPosition, Measure(size), style | wxTE_MULTILINE);
    Add(Named(text, name), {}, Stretch::Yes);
    return TextField(text);
}

SpinField Form::Spin(const ControlName& name, const Caption& label, int least, int most)
{
    auto* spin = new wxSpinCtrl(m_parent, name.id, {}, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, least, most);
    Add(Named(spin, name), label);
    return SpinField(spin);
}

CheckField Form::Check(const ControlName& name, std::string_view label)
{
    auto* check = Named(new wxCheckBox(m_parent, name.id, PlainLabel(label)), name);
    AddCompact(check);
    return CheckField(check);
}

OptionField Form::Option(const ControlName& name, std::string_view label)
{
    // The toolkit joins a radio button to the nearest one before it that opens a group.
    const wxWindowList& siblings = m_parent->GetChildren();
    // Checked before the new button exists, since it would find itself among the children. Rows,
    // columns and grids share their parent's children, so a group can run across them.
    const bool first = std::none_of(siblings.begin(), siblings.end(),
                                    [](wxWindow* sibling) { return dynamic_cast<wxRadioButton*>(sibling); });
    auto* option = new wxRadioButton(m_parent, name.id, PlainLabel(label), wxDefaultPosition, wxDefaultSize,
                                     first ? wxRB_GROUP : 0);
    AddCompact(Named(option, name));
    return OptionField(option);
}

RadioField Form::Radio(const ControlName& name, std::string_view title, const Items& items, int columns)
{
    auto* radio = new wxRadioBox(m_parent, name.id, PlainLabel(title), wxDefaultPosition, wxDefaultSize,
                                 ToWxArray(items), columns, wxRA_SPECIFY_COLS);
    Place(Named(radio, name), wxEXPAND);
    WidenLastCell();
    return RadioField(radio);
}

ChoiceField Form::Choice(const ControlName& name, const Caption& label, const Items& items)
{
    auto* choice = new wxChoice(m_parent, name.id, wxDefaultPosition, wxDefaultSize, ToWxArray(items));
    Add(Named(choice, name), label);
    return ChoiceField(choice);
}

ComboField Form::Combo(const ControlName& name, const Caption& label, const Items& items, long style)
{
    auto* combo = new wxComboBox(m_parent, name.id, {}, wxDefaultPosition, wxDefaultSize, ToWxArray(items), style);
    Add(Named(combo, name), label);
    return ComboField(combo);
}

ListField Form::List(const ControlName& name, const Items& items, TextSize size, long style)
{
    auto* list = new wxListBox(m_parent, name.id, wxDefaultPosition, Measure(size), ToWxArray(items), style);
    Add(Named(list, name), {}, Stretch::Yes);
    return ListField(list);
}

wxButton* Form::Button(const ControlName& name, std::string_view label, Action action)
{
    constexpr std::size_t kSymbolLength = 3;  // "?" and "..." need not be as wide as "Cancel"
    // Both conditions count: "..." is fitted tightly, while "Go?" does not start with a symbol and
    // keeps the usual width.
    auto* button = new wxButton(m_parent, name.id, PlainLabel(label), wxDefaultPosition, wxDefaultSize,
                                label.size() <= kSymbolLength && label.find_first_of("?.") == 0 ? wxBU_EXACTFIT : 0);
    // The action is called as given, so it must not be empty. `Dialog::Guarded` has to be applied
    // by the caller where the subject may be gone.
    button->Bind(wxEVT_BUTTON, [action = std::move(action)](wxCommandEvent&) { action(); });
    Place(Named(button, name), wxEXPAND | wxALIGN_CENTER_VERTICAL);
    return button;
}

wxStaticBitmap* Form::Picture(const ControlName& name, const wxBitmap& bitmap)
{
    auto* picture = Named(new wxStaticBitmap(m_parent, name.id, bitmap), name);
    Place(picture, wxALIGN_CENTER);
    return picture;
}

void Form::Separator()
{
    Place(new wxStaticLine(m_parent), wxEXPAND);
}

void Form::Space()
{
    m_labelGrid = nullptr;
    // The spacer has no size of its own. It pushes what follows only because its column or row is
    // made growable; in a table it just fills the cell.
    m_sizer->AddSpacer(0);
    if (m_flow == Flow::Across)
        WidenLastCell();
    else if (m_flow == Flow::Down)
        m_sizer->AddGrowableRow(m_sizer->GetItemCount() - 1);
}

}  // namespace partora

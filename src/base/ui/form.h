/// Lays controls out in the order in which they are added, which is also their tab order. Sizes follow the font.
///
///     Form box = Body().Box("Parameters");
///     const TextField dx = box.Text({"dx", 6001}, "dx");
///     const ChoiceField line = box.Choice("comboLine", "LineType", {"Continuous", "Dashed"});
///
/// In a column, labelled fields that follow each other align in a grid. An empty label means none.
#pragma once

#include "base/ui/fields.h"

#include <optional>
#include <string>
#include <string_view>

namespace partora {

/// How tests and accessibility tools find a control.
struct ControlName {
    ControlName(const char* name, int id = wxID_ANY) : name(name), id(id) {}
    ControlName(std::string name, int id = wxID_ANY) : name(std::move(name)), id(id) {}

    std::string name;
    int id;
};

/// The label of a field or the title of a box, with the name that tests and accessibility tools find it by, where
/// it has one.
struct Caption {
    Caption() = default;
    Caption(const char* text) : text(text) {}
    Caption(std::string_view text) : text(text) {}
    Caption(const std::string& text) : text(text) {}
    Caption(std::string_view text, ControlName name) : text(text), name(std::move(name)) {}

    std::string text;
    std::optional<ControlName> name;
};

/// The least size of a control, in characters and lines of its font.
struct TextSize {
    int columns = 30;
    int lines = 8;
};

/// Whether a control takes its share of the height when the window grows.
enum class Stretch { No, Yes };

class Form {
public:
    /// A column that fills a dialog or a panel, with a margin around it.
    explicit Form(wxWindow& window);

    Form Row();
    Form Column();
    /// A column in a titled frame.
    Form Box(const Caption& title);
    /// A table of so many columns, filled row by row. A field's label takes a cell.
    Form Grid(int columns);

    LabelField Label(std::string_view text, const ControlName& name = "label");
    /// A read-only value after a label.
    LabelField Value(const ControlName& name, const Caption& label, std::string_view text = {});
    TextField Text(const ControlName& name, const Caption& label, int columns = 8, long style = 0);
    TextField MultiLine(const ControlName& name, TextSize size = {}, long style = 0);
    SpinField Spin(const ControlName& name, const Caption& label, int least, int most);
    CheckField Check(const ControlName& name, std::string_view label);
    /// The radio buttons of one box, or of the dialog itself, exclude each other.
    OptionField Option(const ControlName& name, std::string_view label);
    /// `columns` 0 puts all items side by side.
    RadioField Radio(const ControlName& name, std::string_view title, const Items& items, int columns = 0);
    /// Starts without a selection, as do the next two.
    ChoiceField Choice(const ControlName& name, const Caption& label, const Items& items = {});
    /// With `wxCB_READONLY` only the items can be chosen.
    ComboField Combo(const ControlName& name, const Caption& label, const Items& items = {}, long style = 0);
    ListField List(const ControlName& name, const Items& items = {}, TextSize size = {}, long style = 0);
    wxButton* Button(const ControlName& name, std::string_view label, Action action);
    wxStaticBitmap* Picture(const ControlName& name, const wxBitmap& bitmap);
    void Separator();
    /// An empty cell of a grid; in a row or a column, a gap that pushes what follows to the far end.
    void Space();

    /// For any other control: make it a child of `Parent()` and place it with `Add`.
    wxWindow* Parent() const { return m_parent; }
    void Add(wxWindow* control, const Caption& label = {}, Stretch stretch = Stretch::No);
    void Add(wxSizer* sizer);
    wxSize Measure(TextSize size) const;

private:
    enum class Flow { Down, Across, Table };
    /// A row of an enclosing column, which must grow for anything inside it to grow.
    struct EnclosingRow {
        wxFlexGridSizer* sizer;
        std::size_t row;
    };

    Form(wxWindow* parent, Flow flow, int columns, std::vector<EnclosingRow> enclosing);
    Form MakeInner(wxWindow* parent, Flow flow, int columns);
    void Place(wxWindow* control, int flags);
    void AddCompact(wxWindow* control);
    void AddToLabelGrid(wxWindow* control, const Caption& label);
    wxStaticText* MakeLabelFor(wxWindow* control, const Caption& label) const;
    void WidenLastCell();
    std::vector<EnclosingRow> RowsAround(std::size_t item) const;

    wxWindow* m_parent;
    Flow m_flow;
    wxFlexGridSizer* m_sizer;
    wxFlexGridSizer* m_labelGrid = nullptr;  ///< While labelled fields follow each other in a column.
    std::vector<EnclosingRow> m_enclosing;
};

}  // namespace partora

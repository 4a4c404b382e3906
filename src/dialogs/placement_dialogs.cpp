#include "dialogs/placement_dialogs.h"

#include "core/graphics/gscreen.h"
#include "core/view_state.h"
#include "dialogs/edit_dialog.h"
#include "dialogs/edits/placement_edit.h"
#include "dialogs/preview.h"
#include "dialogs/tuplet_fields.h"
#include "symbols/int_esteso.h"
#include "symbols/legatura.h"

namespace partora {
namespace {

LayoutSlot SlotOf(bool fullScore, bool printView)
{
    return GetLayoutSlot(fullScore ? ViewScope::FullScore : ViewScope::Part,
                         printView ? ViewKind::Print : ViewKind::Computer);
}

bool Shown(Dialog* dialog)
{
    dialog->Open();
    return dialog->IsShown();
}

/// Each `Add` shows one member of the placement, and notes how to read it back.
class PlacementDialog : public EditDialog {
protected:
    PlacementDialog(const ControlName& name, std::string_view title, const EditButtonIds& buttons, DrawObject& symbol,
                    LayoutSlot slot = CurView().CurLayoutSlot(), long style = kDialogStyle)
        : EditDialog(name, title, buttons, style), m_edit(symbol, slot), m_values(m_edit.Read())
    {
    }

    void AddSide(Form& form, int id, bool offered = true)
    {
        const RadioField side = form.Radio({"radioUpDown", id}, "Draw", {"Up", "Down"});
        side.Set(m_values.above ? 0 : 1);
        side->Enable(offered);
        m_readers.push_back([=, this] { m_values.above = side.Get() == 0; });
    }

    void AddLineStyle(Form& form, int id, const Caption& label = "LineType")
    {
        const ComboField style =
            form.Combo({"comboLine", id}, label, {"Continuous", "Dashed", "Dotted"}, wxCB_READONLY);
        style.Set(static_cast<int>(m_values.style));
        m_readers.push_back([=, this] { m_values.style = static_cast<LineStyle>(std::max(style.Get(), 0)); });
    }

    TextField AddOffset(Form& form, const ControlName& name, const Caption& label, float& offset)
    {
        const TextField field = form.Text(name, label);
        field.SetReal(offset);
        m_readers.push_back([field, &offset] { offset = HeldOffset(LeadingReal(field.Get())); });
        return field;
    }

    /// The left and right x offsets and the one height, each after its label.
    void AddLevelOffsets(Form& form, const std::array<int, 3>& ids, const std::array<ControlName, 3>& labels)
    {
        AddOffset(form, {"dxleft", ids[0]}, {"dx left", labels[0]}, m_values.start.dx);
        AddOffset(form, {"dxright", ids[1]}, {"dx right", labels[1]}, m_values.end.dx);
        AddOffset(form, {"dy", ids[2]}, {"dy", labels[2]}, m_values.start.dy);
    }

    PlacementEdit m_edit;
    Placement m_values;
    std::vector<Action> m_readers;

private:
    bool SubjectExists() const override { return m_edit.Exists(); }
    void Revert() override { m_edit.Revert(); }

    void Apply() override
    {
        for (const Action& read : m_readers)
            read();
        m_edit.Apply(m_values);
    }
};

class EditMarkersDlg : public PlacementDialog {
public:
    EditMarkersDlg(DrawObject& symbol, LayoutSlot slot, bool sideOffered)
        : PlacementDialog("editmarker", "Edit of Markers", {102, 103, 120}, symbol, slot, kFixedDialogStyle)
    {
        Form box = Body().Box({"Parameters", {"staticbox2", 101}});
        AddSide(box, 104, sideOffered);
        AddOffset(box, {"dx", 6001}, {"dx", {"statictext3", 6003}}, m_values.start.dx);
        AddOffset(box, {"dy", 6002}, {"dy", {"statictext4", 6004}}, m_values.start.dy);
    }
};

class EditHorizontalsDlg : public PlacementDialog {
public:
    EditHorizontalsDlg(IntEsteso& spanner, LayoutSlot slot, bool sideOffered)
        : PlacementDialog("edithorizontal", "Edit of Horizontals", {102, 103, 120}, spanner, slot, kFixedDialogStyle)
    {
        // The labels and the box of this layout have identifiers and no names of their own.
        Form box = Body().Box({"Parameters", {"groupBox", 101}});
        AddSide(box, 104, sideOffered);
        AddLevelOffsets(
            box, {6001, 6005, 6002},
            {ControlName("staticText", 6003), ControlName("staticText", 6006), ControlName("staticText", 6004)});
    }
};

class EditIntervalsDlg : public PlacementDialog {
public:
    EditIntervalsDlg(IntEsteso& spanner, LayoutSlot slot)
        : PlacementDialog("editinterval", "Edit of Intervals", {106, 107, 122}, spanner, slot, kFixedDialogStyle)
    {
        // The labels and the box of this layout have identifiers and no names of their own.
        const auto label = [](int id) { return ControlName("staticText", id); };
        Form box = Body().Box({"Parameters", {"groupBox", 102}});
        AddLineStyle(box, 104, {"LineType", label(103)});
        AddSide(box, 105);
        Form grid = box.Grid(4);
        AddOffset(grid, {"dxleft", 6001}, {"dx left", label(6005)}, m_values.start.dx);
        AddOffset(grid, {"dxright", 6003}, {"dx right", label(6007)}, m_values.end.dx);
        const TextField left = AddOffset(grid, {"dyleft", 6002}, {"dy left", label(6006)}, m_values.start.dy);
        const TextField right = AddOffset(grid, {"dyright", 6004}, {"dy right", label(6008)}, m_values.end.dy);
        left.OnChange([=] { right.Set(left.Get()); });
        right.OnChange([=] { left.Set(right.Get()); });
    }
};

/// A slur with its two knots marked.
void DrawKnotLegend(GPoint start)
{
    constexpr int kLength = 240;
    Screen().DrawSlur(Slur(start, start + GPoint{kLength, 0}));
    for (const int knot : {1, 2}) {
        const GPoint foot = start + GPoint{knot == 1 ? kLength / 6 : kLength - kLength / 6, 0};
        const GPoint top = foot + GPoint{0, 24};
        Screen().SetColor(Color::Blue);
        Screen().DrawLine(foot, top, LineStyle::Dotted);
        Screen().DrawEllipse(GRect::FromExtents(top, {3, 3, 3, 3}), true);
        Screen().DrawString(top + GPoint{-18, 22}, Format("Knot %d", knot), {});
    }
}

class EditSlurDlg : public PlacementDialog {
public:
    EditSlurDlg(IntEsteso& slur, LayoutSlot slot)
        : PlacementDialog("EditSlurDialog", "Edit Slur ", {117, 114, 6001, "buttonOk", "buttonCancel", "Ok"}, slur,
                          slot, kFixedDialogStyle),
          m_knots(static_cast<const Legatura&>(slur).GetShape())
    {
    }

    /// The fields, filled from the slur. The layout is built here, so it always loads.
    bool Init()
    {
        AddKnots();
        Body().Picture("message", RenderPreview({280, 64}, {20, 54}, DrawKnotLegend));
        Form box = Body().Box({"Parameters", {"staticbox1", 6012}});
        AddLineStyle(box, 6014, {"LineType", {"statictext2", 6013}});
        AddSide(box, 6016);
        Form grid = Body().Box({"Vertex delta x,y", {"staticbox9", 6025}}).Grid(4);
        AddOffset(grid, {"dxleft", 6019}, {"dx left", {"statictext5", 6021}}, m_values.start.dx);
        AddOffset(grid, {"dxright", 6020}, {"dx right", {"statictext8", 6024}}, m_values.end.dx);
        AddOffset(grid, {"dyleft", 6017}, {"dy left", {"statictext6", 6022}}, m_values.start.dy);
        AddOffset(grid, {"dyright", 6018}, {"dy right", {"statictext7", 6023}}, m_values.end.dy);
        return true;
    }

private:
    void AddKnots()
    {
        constexpr double kTallestKnot = 1000;
        const SlurShape start = m_knots;
        Form row = Body().Row();
        const TextField first = row.Box({"Knot 1", {"staticbox5", 6005}}).Text({"text_p1y", 110}, {}, 10);
        const TextField second = row.Box({"Knot 2", {"staticbox6", 6006}}).Text({"text_p2y", 112}, {}, 10);
        first.Set(start.k1 < kTallestKnot ? Format("%10f", start.k1) : "");
        second.Set(start.k2 < kTallestKnot ? Format("%10f", start.k2) : "");
        m_readers.push_back([=, this] {
            // Kept in single precision, as every real that a dialog reads.
            const SlurShape shape{start.dx1, first.GetReal(), start.dx2, second.GetReal()};
            if (m_values.shape || shape != start)
                m_values.shape = shape;
        });
    }

    /// As they were at the opening; those of an automatic slur are the ones that it was last drawn with.
    SlurShape m_knots;
};

class EditTupletDlg : public PlacementDialog {
public:
    EditTupletDlg(IntEsteso& spanner, LayoutSlot slot, bool tuplet)
        : PlacementDialog("dtuplet", TupletTitle(tuplet), {6083, 6084, 18919, "button7", "button5"}, spanner, slot,
                          kFixedDialogStyle),
          m_fields(Body(), tuplet)
    {
        // A refrain change holds a character, which stays a letter as long as the number is left alone.
        const int shown = tuplet ? m_values.number : LeadingInt(std::string(1, static_cast<char>(m_values.number)));
        m_fields.number.SetInt(shown);
        m_fields.line.Set(m_values.withLine);
        m_readers.push_back([=, this, start = m_values.number] {
            const int number = m_fields.number.GetInt();
            m_values.number = number == shown ? start : number + (tuplet ? 0 : '0');
            m_values.withLine = m_fields.line.Get();
        });
        Form box = Body().Box(kTupletParameters);
        AddSide(box, 18912);
        AddLevelOffsets(box, {18913, 18914, 18915}, kTupletOffsetLabels);
    }

private:
    Verdict Check() const override { return CheckTupletNumber(m_fields.number.Get()); }

    TupletFields m_fields;
};

}  // namespace

bool ShowEditMarkersDlg(DrawObject& symbol, bool fullScore, bool printView, bool sideDisabled)
{
    return Shown(new EditMarkersDlg(symbol, SlotOf(fullScore, printView), !sideDisabled));
}

bool OpenEditHorizontalsDlg(IntEsteso& spanner, bool fullScore, bool printView, bool sideDisabled)
{
    return Shown(new EditHorizontalsDlg(spanner, SlotOf(fullScore, printView), !sideDisabled));
}

bool OpenEditIntervalsDlg(IntEsteso& spanner, bool fullScore, bool printView)
{
    return Shown(new EditIntervalsDlg(spanner, SlotOf(fullScore, printView)));
}

void ShowSpannerDlg(IntEsteso& spanner)
{
    const bool fullScore = CurView().ViewScope == ViewScope::FullScore;
    const bool printView = CurView().CurViewKind == ViewKind::Print;
    switch (const Kind kind = spanner.GetKind()) {
    case Kind::Legatura:
    case Kind::LegaturaValore: KeboMenu::EditSlur(spanner); return;
    case Kind::LegatQuadra:
    case Kind::CambioRit: ShowEditTupletDlg(spanner, fullScore, printView, kind == Kind::LegatQuadra); return;
    case Kind::Bend:
    case Kind::Forcella: OpenEditIntervalsDlg(spanner, fullScore, printView); return;
    default: OpenEditHorizontalsDlg(spanner, fullScore, printView, false); return;
    }
}

int KeboMenu::EditSlur(IntEsteso& slur)
{
    auto* dialog = new EditSlurDlg(slur, CurView().CurLayoutSlot());
    if (!dialog->Init()) {
        dialog->Destroy();
        return 1;
    }
    return Shown(dialog) ? 1 : 0;
}

bool ShowEditTupletDlg(IntEsteso& spanner, bool fullScore, bool printView, bool tuplet)
{
    return Shown(new EditTupletDlg(spanner, SlotOf(fullScore, printView), tuplet));
}

}  // namespace partora

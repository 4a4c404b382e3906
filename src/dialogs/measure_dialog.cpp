#include "dialogs/measure_dialog.h"

#include "core/score/spartito.h"
#include "dialogs/edits/measure_edit.h"
#include "dialogs/edits/open_score.h"

namespace partora {

EditMeasureDlg::EditMeasureDlg(Spartito& part, Battuta& measure)
    : Dialog("editmeasuredlg", "Edit Measure", nullptr, wxCAPTION | wxRAISED_BORDER), m_part(&part),
      m_measure(&measure), m_slot(CurView().CurLayoutSlot())
{
    Form columns = Body().Row();
    Form staves = columns.Box({"N. Staff Lines", {"staticbox6", 105}});
    staves.Label("N. staff lines Staff 1", {"statictext2", 101});
    const std::pair<ControlName, ControlName> rows[] = {
        {{"staff1", 102}, {"statictext4", 103}},
        {{"staff2", 110}, {"statictext9", 108}},
        {{"staff3", 111}, {"statictext10", 109}},
    };
    for (int staff = 0; const auto& [choice, label] : rows) {
        m_staves[staff] =
            staves.Choice(choice, {Format("Staff %d", staff + 1), label}, NumberedItems(1, kMostStaffLines));
        ++staff;
    }

    Form grid = columns.Box({"Line Break", {"staticbox7", 6001}}).Grid(2);
    grid.Label("Main Score", {"statictext13", 6007});
    grid.Label("Part", {"statictext14", 6008});
    const std::tuple<ControlName, const char*, LayoutSlot> boxes[] = {
        {{"cb1", 6002}, "Print View", LayoutSlot::PrintMain},
        {{"cb3", 6004}, "Print View", LayoutSlot::PrintPart},
        {{"cb2", 6003}, "Comp. View", LayoutSlot::Main},
        {{"cb4", 6005}, "Comp. View", LayoutSlot::Part},
    };
    for (const auto& [name, label, slot] : boxes)
        m_lineBreaks.emplace_back(grid.Check(name, label), slot);

    m_timeDisplay = Body()
                        .Box({"Time Signature Visibility", {"staticbox2", 6010}})
                        .Choice({"timesignature", 6009}, {}, {"Normal", "Hidden", "Always Visible"});
    m_timeDisplay.Set(0);

    AddOk({"ID_BUTTONOK", 106}, [this] {
        Apply();
        return true;
    });
    AddCancel({"ID_BUTTONCANC", 107});
    KeepOpenWhile([this] { return m_measure && m_part && m_measure->GetSpartito(); });
}

void EditMeasureDlg::Init()
{
    const MeasureValues values = ReadMeasure(*m_measure, m_slot);
    for (const auto& [box, slot] : m_lineBreaks) {
        box->Enable(slot == m_slot);
        box.Set(m_measure->lineBreak[slot]);
    }
    for (int staff = 0; const ChoiceField& choice : m_staves) {
        const bool used = staff < std::ssize(values.staffLines);
        choice->Enable(used);
        if (used)
            choice.Set(values.staffLines[staff] - 1);
        ++staff;
    }
    m_timeDisplay.Set(static_cast<int>(values.timeDisplay));
}

void EditMeasureDlg::Apply()
{
    const auto enabled = std::ranges::find_if(m_lineBreaks, [](const auto& box) { return box.first->IsEnabled(); });
    MeasureValues values{{}, m_measure->lineBreak[m_slot], static_cast<TimeDisplay>(std::max(m_timeDisplay.Get(), 0))};
    if (enabled != m_lineBreaks.end())
        values.lineBreak = enabled->first.Get();
    // A staff that the part does not have has no selection.
    for (const ChoiceField& staff : m_staves) {
        if (staff.Get() >= 0)
            values.staffLines.push_back(staff.Get() + 1);
    }
    ApplyToMeasure(*m_measure, m_slot, values);
    ShowScoreChange();
}

void OpenEditMeasureDlg(Battuta& measure)
{
    auto* dialog = new EditMeasureDlg(*measure.GetSpartito(), measure);
    dialog->Init();
    dialog->Open();
}

}  // namespace partora

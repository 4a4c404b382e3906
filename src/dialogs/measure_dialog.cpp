#include "dialogs/measure_dialog.h"

#include "base/ui/dialog.h"
#include "dialogs/edits/measure_edit.h"
#include "dialogs/edits/open_score.h"

namespace partora {
namespace {

class EditMeasureDlg : public Dialog {
public:
    explicit EditMeasureDlg(Battuta& measure)
        : Dialog("editmeasuredlg", "Edit Measure"), m_measure(&measure), m_slot(CurView().CurLayoutSlot())
    {
        const MeasureValues values = ReadMeasure(measure, m_slot);
        Form columns = Body().Row();
        AddStaves(columns.Box("N. Staff Lines"), values.staffLines);
        AddLineBreaks(columns.Box("Line Break").Grid(2));
        m_timeDisplay = Body()
                            .Box("Time Signature Visibility")
                            .Choice({"timesignature", 6009}, {}, {"Normal", "Hidden", "Always Visible"});
        m_timeDisplay.Set(static_cast<int>(values.timeDisplay));

        AddOk({"ID_BUTTONOK", 106}, [this] {
            Apply();
            return true;
        });
        AddCancel({"ID_BUTTONCANC", 107});
        KeepOpenWhile([this] { return m_measure && m_measure->GetSpartito(); });
    }

private:
    void AddStaves(Form box, const std::vector<int>& lines)
    {
        box.Label("N. staff lines Staff 1", {"statictext2", 101});
        for (int staff = 0; const int id : {102, 110, 111}) {
            const ChoiceField choice = box.Choice({Format("staff%d", staff + 1), id}, Format("Staff %d", staff + 1),
                                                  NumberedItems(1, kMostStaffLines));
            choice->Enable(staff < std::ssize(lines));
            if (staff < std::ssize(lines)) {
                choice.Set(lines[staff] - 1);
                m_staves.push_back(choice);
            }
            ++staff;
        }
    }

    void AddLineBreaks(Form grid)
    {
        const std::tuple<ControlName, const char*, LayoutSlot> boxes[] = {
            {{"cb1", 6002}, "Print View", LayoutSlot::PrintMain},
            {{"cb3", 6004}, "Print View", LayoutSlot::PrintPart},
            {{"cb2", 6003}, "Comp. View", LayoutSlot::Main},
            {{"cb4", 6005}, "Comp. View", LayoutSlot::Part},
        };
        grid.Label("Main Score");
        grid.Label("Part");
        for (const auto& [name, label, slot] : boxes) {
            const CheckField box = grid.Check(name, label);
            box.Set(m_measure->lineBreak[slot]);
            box->Enable(slot == m_slot);
            if (slot == m_slot)
                m_lineBreak = box;
        }
    }

    void Apply()
    {
        MeasureValues values{{}, m_lineBreak.Get(), static_cast<TimeDisplay>(m_timeDisplay.Get())};
        for (const ChoiceField& staff : m_staves)
            values.staffLines.push_back(staff.Get() + 1);
        ApplyToMeasure(*m_measure, m_slot, values);
        ShowScoreChange();
    }

    Handle<Battuta> m_measure;
    LayoutSlot m_slot;
    std::vector<ChoiceField> m_staves;
    CheckField m_lineBreak;
    ChoiceField m_timeDisplay;
};

}  // namespace

void OpenEditMeasureDlg(Battuta& measure)
{
    (new EditMeasureDlg(measure))->Open();
}

}  // namespace partora

#include "dialogs/measure_sequence_dialog.h"

#include "dialogs/edits/entries.h"

#include <initializer_list>
#include <utility>

namespace partora {
namespace {

void EnableAll(std::initializer_list<wxWindow*> controls, bool on)
{
    for (wxWindow* control : controls)
        control->Enable(on);
}

}  // namespace

EttMeasureDlg::EttMeasureDlg(MeasureSequenceTable& table, int measures)
    : Dialog({"ettmeasuredlg", 109}, "Edit Measure Sequence", nullptr, kDialogStyle | wxRAISED_BORDER), m_table(table),
      m_measures(measures)
{
    Form columns = Body().Box({"Measures", {"staticbox11", 110}}).Row();
    m_list = columns.List({"lb", 111}, {}, {16, 8});
    Form side = columns.Column();
    m_from = side.Text({"from", 120}, {"From", {"statictext23", 122}});
    m_to = side.Text({"to", 121}, {"To", {"statictext24", 123}});
    m_save = side.Button({"save", 116}, "Save", [this] { Save(); });
    m_new = side.Button({"new", 114}, "New", [this] { OnNew(); });
    m_delete = side.Button({"delete", 115}, "Delete", [this] { Delete(); });
    AddOk({"ok", 117});
    AddCancel({"cancel", 118});

    m_list.OnChange([this] { OnSelected(); });
    for (const TextField& field : {m_from, m_to})
        field.OnChange([this] { OnTyped(); });
    EnableAll({m_save, m_delete, &*m_from, &*m_to}, false);
}

void EttMeasureDlg::LoadSequence()
{
    std::vector<int> sequence;
    for (const std::string& step : m_table.GetMeasureSequence())
        sequence.push_back(LeadingInt(step));
    m_runs = CompressSequence(sequence);
    m_list->Clear();
    for (const auto [from, to] : m_runs)
        m_list.Append(Format("%d-%d", from, to));
}

void EttMeasureDlg::StoreSequence()
{
    if (m_runs.empty())
        return;
    std::vector<std::string> steps;
    for (const int measure : ExpandSequence(m_runs))
        steps.push_back(Format("%d", measure));
    m_table.SetMeasureSequence(steps);
}

bool EttMeasureDlg::Validate() const
{
    return Passes(CheckSequenceRange(m_from.Get(), m_to.Get(), m_measures));
}

/// Shows the row's range in From and To, and selects it.
void EttMeasureDlg::ShowRow(int row)
{
    m_list.Set(row);
    m_from.Set(row < 0 ? "" : std::to_string(m_runs[row].from));
    m_to.Set(row < 0 ? "" : std::to_string(m_runs[row].to));
}

/// A new range that is being entered stays new when the user picks another to start from.
void EttMeasureDlg::OnSelected()
{
    EnableAll({m_new, m_delete, &*m_from, &*m_to}, true);
    m_save->Disable();
    // Taking the selection away leaves From and To as they are.
    if (const int row = m_list.Get(); row >= 0)
        ShowRow(row);
}

void EttMeasureDlg::OnTyped()
{
    if (m_state == State::Idle && m_list.Get() >= 0)
        m_state = State::Changing;
    if (m_from->IsModified() || m_to->IsModified())
        m_save->Enable();
}

void EttMeasureDlg::OnNew()
{
    m_new->Disable();
    m_delete->Disable();
    if (m_state == State::Idle)
        m_save->Enable();
    for (const TextField& field : {m_from, m_to}) {
        field->Enable();
        field.Set("");
    }
    m_state = State::New;
    m_from->SetFocus();
}

void EttMeasureDlg::Save()
{
    // Through a const view, for the range check and not the toolkit's validators, which always pass here.
    if (!std::as_const(*this).Validate() || m_state == State::Idle)
        return;
    const MeasureRun range{m_from.GetInt(), m_to.GetInt()};
    const std::string text = Format("%d-%d", range.from, range.to);
    if (m_state == State::New) {
        m_runs.push_back(range);
        m_list.Append(text);
        m_list.Set(static_cast<int>(m_runs.size()) - 1);
        m_new->Enable();
        m_delete->Enable();
    } else if (const int row = m_list.Get(); row >= 0) {
        // The selected row, which is not always the first of the same range when a passage repeats. A range
        // changed while no row is selected any more replaces none.
        m_runs[row] = range;
        m_list->SetString(row, ToWx(text));
    }
    m_save->Disable();
    m_state = State::Idle;
}

void EttMeasureDlg::Delete()
{
    if (const int row = m_list.Get(); row >= 0) {
        m_runs.erase(m_runs.begin() + row);
        m_list->Delete(row);
        if (m_state == State::Changing) {
            m_save->Disable();
            m_state = State::Idle;
        }
    }
    if (m_runs.empty()) {
        ShowRow(wxNOT_FOUND);
        EnableAll({m_save, m_delete, &*m_from, &*m_to}, false);
    } else {
        ShowRow(static_cast<int>(m_runs.size()) - 1);
    }
}

bool RunEttMeasureDlg(MeasureSequenceTable& table, int measures)
{
    EttMeasureDlg dialog(table, measures);
    dialog.LoadSequence();
    if (!dialog.Run())
        return false;
    dialog.StoreSequence();
    return true;
}

std::optional<std::vector<int>> RunEttMeasureDlg(const std::vector<int>& sequence, int measures)
{
    // A table of its own, which holds the sequence as it came until the dialog gives it another.
    class Steps : public MeasureSequenceTable {
    public:
        explicit Steps(const std::vector<int>& sequence) : m_sequence(sequence) {}
        std::vector<std::string> GetMeasureSequence() const override
        {
            std::vector<std::string> steps;
            for (const int measure : m_sequence)
                steps.push_back(Format("%d", measure));
            return steps;
        }
        void SetMeasureSequence(const std::vector<std::string>& steps) override
        {
            m_sequence.clear();
            for (const std::string& step : steps)
                m_sequence.push_back(LeadingInt(step));
        }
        std::vector<int> m_sequence;
    };
    Steps table(sequence);
    return RunEttMeasureDlg(table, measures) ? std::optional(table.m_sequence) : std::nullopt;
}

}  // namespace partora

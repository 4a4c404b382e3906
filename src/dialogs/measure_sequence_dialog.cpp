#include "dialogs/measure_sequence_dialog.h"

#include "base/ui/dialog.h"
#include "dialogs/edits/entries.h"
#include "dialogs/edits/measure_sequence.h"

namespace partora {
namespace {

class EttMeasureDlg : public Dialog {
public:
    EttMeasureDlg(std::vector<MeasureRun> runs, int measures)
        : Dialog({"ettmeasuredlg", 109}, "Edit Measure Sequence"), m_runs(std::move(runs)), m_measures(measures)
    {
        Form columns = Body().Box("Measures").Row();
        m_list = columns.List({"lb", 111}, {}, {16, 8});
        Form side = columns.Column();
        m_from = side.Text({"from", 120}, "From");
        m_to = side.Text({"to", 121}, "To");
        m_save = side.Button({"save", 116}, "Save", [this] { Save(); });
        m_new = side.Button({"new", 114}, "New", [this] { Enter(State::New, wxNOT_FOUND); });
        m_delete = side.Button({"delete", 115}, "Delete", [this] { Delete(); });
        AddOk({"ok", 117});
        AddCancel({"cancel", 118});

        m_list.OnChange([this] { Enter(State::Idle, m_list.Get()); });
        for (const TextField& field : {m_from, m_to})
            field.OnChange([this] { OnTyped(); });
        ShowRuns(wxNOT_FOUND);
    }

    const std::vector<MeasureRun>& GetRuns() const { return m_runs; }

private:
    enum class State { Idle, New, Changing };

    void ShowRuns(int row)
    {
        m_list->Clear();
        for (const auto [from, to] : m_runs)
            m_list.Append(Format("%d-%d", from, to));
        Enter(State::Idle, row);
    }

    void Enter(State state, int row)
    {
        m_state = state;
        m_list.Set(row);
        m_from.Set(row < 0 ? "" : std::to_string(m_runs[row].from));
        m_to.Set(row < 0 ? "" : std::to_string(m_runs[row].to));
        for (const TextField& field : {m_from, m_to})
            field->Enable(state == State::New || row >= 0);
        m_save->Enable(state == State::New);
        m_new->Enable(state != State::New);
        m_delete->Enable(row >= 0);
        if (state == State::New)
            m_from->SetFocus();
    }

    void OnTyped()
    {
        if (m_state == State::Idle && m_list.Get() >= 0)
            m_state = State::Changing;
        m_save->Enable(m_state != State::Idle);
    }

    void Save()
    {
        if (!Passes(CheckSequenceRange(m_from.Get(), m_to.Get(), m_measures)))
            return;
        const int row = m_state == State::New ? static_cast<int>(m_runs.size()) : m_list.Get();
        if (m_state == State::New)
            m_runs.emplace_back();
        m_runs[row] = {m_from.GetInt(), m_to.GetInt()};
        ShowRuns(row);
    }

    void Delete()
    {
        m_runs.erase(m_runs.begin() + m_list.Get());
        ShowRuns(static_cast<int>(m_runs.size()) - 1);
    }

    std::vector<MeasureRun> m_runs;
    int m_measures;
    State m_state = State::Idle;
    ListField m_list;
    TextField m_from;
    TextField m_to;
    wxButton* m_save;
    wxButton* m_new;
    wxButton* m_delete;
};

}  // namespace

std::optional<std::vector<int>> RunEttMeasureDlg(const std::vector<int>& sequence, int measures)
{
    EttMeasureDlg dialog(CompressSequence(sequence), measures);
    if (!dialog.Run() || dialog.GetRuns().empty())
        return std::nullopt;
    return ExpandSequence(dialog.GetRuns());
}

}  // namespace partora

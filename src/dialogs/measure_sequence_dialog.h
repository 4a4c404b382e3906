/// The dialog that edits the order in which a performance passes through the measures.
#pragma once

#include "base/ui/dialog.h"
#include "dialogs/edits/measure_sequence.h"

#include <optional>
#include <string>
#include <vector>

namespace partora {

/// Where a performance keeps its order of measures: one measure number a step, written out.
class MeasureSequenceTable {
public:
    virtual ~MeasureSequenceTable() = default;
    virtual std::vector<std::string> GetMeasureSequence() const = 0;
    virtual void SetMeasureSequence(const std::vector<std::string>& sequence) = 0;
};

/// The sequence as ranges of consecutive measures, which the user adds, changes and deletes one by one.
class EttMeasureDlg : public Dialog {
public:
    /// `measures` is the most that a range may reach. The table is read and written only by the two below.
    EttMeasureDlg(MeasureSequenceTable& table, int measures);

    /// Shows the table's sequence as its ranges, in their order; a measure may be in several.
    void LoadSequence();
    /// Gives the table the ranges written out, one measure a step. Without ranges its sequence stays as it was.
    void StoreSequence();
    /// Whether From and To make a range of this score, after a message when they do not.
    bool Validate() const;
    using Dialog::Validate;

private:
    enum class State { Idle, New, Changing };

    void ShowRuns(int row);
    void ShowRow(int row);
    void OnSelected();
    void OnTyped();
    void OnNew();
    void Save();
    void Delete();

    MeasureSequenceTable& m_table;
    int m_measures;
    std::vector<MeasureRun> m_runs;
    State m_state = State::Idle;
    ListField m_list;
    TextField m_from;
    TextField m_to;
    wxButton* m_save;
    wxButton* m_new;
    wxButton* m_delete;
};

/// Edits the table's sequence. True on OK, when the table has been given the ranges; Cancel leaves it untouched.
bool RunEttMeasureDlg(MeasureSequenceTable& table, int measures);
/// One measure number for each step; the sequence as it came when the user leaves no range. None on Cancel.
std::optional<std::vector<int>> RunEttMeasureDlg(const std::vector<int>& sequence, int measures);

}  // namespace partora

/// The dialog that edits the order in which a performance passes through the measures.
#pragma once

#include "base/ui/dialog.h"
#include "dialogs/edits/measure_sequence.h"

#include <optional>
#include <vector>

namespace partora {

/// The sequence as ranges of consecutive measures, which the user adds, changes and deletes one by one.
class EttMeasureDlg : public Dialog {
public:
    /// `measures` is the most that a range may reach.
    explicit EttMeasureDlg(int measures);

    /// Shows the sequence as its ranges, in their order; a measure may be in several.
    void LoadSequence(const std::vector<int>& sequence);
    /// The ranges written out, one measure a step. None when there are no ranges, for the sequence to stay as it was.
    std::optional<std::vector<int>> StoreSequence() const;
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

/// One measure number for each step; the sequence as it came when the user leaves no range. None on Cancel.
std::optional<std::vector<int>> RunEttMeasureDlg(const std::vector<int>& sequence, int measures);

}  // namespace partora

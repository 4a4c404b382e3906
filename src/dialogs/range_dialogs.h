/// The dialogs that work on one measure or a range of the open score: the time check, beaming and stem directions.
#pragma once

#include "base/ui/dialog.h"
#include "core/score/score_content.h"
#include "core/score/score_services.h"
#include "dialogs/edits/time_report.h"

namespace partora {

/// Whether a range dialog works on its start measure alone or from its start to its end.
enum class RangeMode { Range, Single };

/// The start and end fields, the Single box and the count of measures, which the two range dialogs share.
class RangeFields {
public:
    RangeFields(Form box, int infoId, int singleId);
    RangeFields(const RangeFields&) = delete;
    RangeFields& operator=(const RangeFields&) = delete;

    /// Offers every measure of the score, counted in its longest part, as it is now.
    void SetScore(const ScoreContent& score);
    RangeMode GetMode() const { return m_single.Get() ? RangeMode::Single : RangeMode::Range; }
    /// Against the count of measures that the score had when it was set; a refusal is shown to the user.
    bool Validate(RangeMode mode) const;
    MeasureRange Get(RangeMode mode, int part) const;

private:
    int m_measures = 0;
    LabelField m_info;
    TextField m_start;
    TextField m_end;
    CheckField m_single;
};

/// Modeless: it reports the layers that do not fill their measure, in the part of the view in which it opened.
class CheckDlg : public Dialog {
public:
    /// `show` scrolls the score's view to a measure of the report.
    explicit CheckDlg(std::function<void(MeasurePosition)> show);

    void SetScore(ScoreContent& score);
    bool Validate(RangeMode mode) const { return m_range.Validate(mode); }
    using Dialog::Validate;
    /// Fills the log, without validating the fields first.
    void Check(RangeMode mode);

private:
    Handle<Spartito> m_part;  ///< Null for the full score.
    RangeFields m_range;
    ListField m_log;
    std::vector<TimeReportLine> m_lines;
};

/// Opens the check of the score for the part of the current view, and keeps it open as long as `viewExists`. True
/// when shown.
bool OpenCheckDlg(ScoreContent& score, std::function<void(MeasurePosition)> show, std::function<bool()> viewExists);

/// Modal: the measures, and the part or the full score, for beaming or stem directions.
class SelectMeasureDlg : public Dialog {
public:
    SelectMeasureDlg();

    void SetScore(ScoreContent& score);
    bool Validate(RangeMode mode) const { return m_range.Validate(mode); }
    using Dialog::Validate;
    /// The part is the place of the chosen part in the score, 0 for the full score.
    MeasureRange GetRange() const;
    bool IsForcedUnbeaming() const { return m_unbeam.Get(); }

private:
    RangeFields m_range;
    ChoiceField m_parts;
    std::vector<int> m_places;  ///< Of the parts that the choice lists, after the full score's 0.
    CheckField m_unbeam;
};

struct RangeChoice {
    MeasureRange range;
    bool forceUnbeaming = false;
};

std::optional<RangeChoice> RunBeamingRangeDlg();
std::optional<MeasureRange> RunStemRangeDlg();

}  // namespace partora

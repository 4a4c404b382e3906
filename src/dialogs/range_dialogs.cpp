#include "dialogs/range_dialogs.h"

#include "base/ui/dialog.h"
#include "dialogs/edits/entries.h"
#include "dialogs/edits/open_score.h"
#include "dialogs/edits/time_report.h"

namespace partora {
namespace {

class RangeFields {
public:
    RangeFields(Form box, int infoId, int singleId) : m_measures(CurScore().parts.GetNumBattute())
    {
        box.Label(Format("N\xB0 of measures = %d", m_measures), {"infotext", infoId});
        Form row = box.Row();
        m_start = row.Text({"startmeasure", 102}, "Start", 5);
        m_end = row.Text({"endmeasure", 103}, "End", 5);
        m_single = row.Check({"SingleChoice", singleId}, "Single");
        m_start.SetInt(1);
        m_end.SetInt(m_measures);
        m_single.OnChange([this] { m_end.Set(IsSingle() ? "" : std::to_string(m_measures)); });
    }
    RangeFields(const RangeFields&) = delete;
    RangeFields& operator=(const RangeFields&) = delete;

    bool IsSingle() const { return m_single.Get(); }

    /// Against the count of measures that the score had when the dialog opened.
    bool Validate() const
    {
        const auto end = IsSingle() ? std::nullopt : std::optional(m_end.Get());
        return Passes(CheckMeasureRange(m_start.Get(), end, m_measures));
    }

    MeasureRange Get(int part) const { return {m_start.GetInt(), (IsSingle() ? m_start : m_end).GetInt(), part}; }

private:
    int m_measures;
    TextField m_start;
    TextField m_end;
    CheckField m_single;
};

class CheckDlg : public Dialog {
public:
    explicit CheckDlg(std::function<void(MeasurePosition)> show)
        : Dialog("CheckMeasure", "Checking Measures"), m_part(CurScore().GetViewedPart()),
          m_range(Body().Box("Check Control"), 6006, 106)
    {
        Body().Label("Check Log:");
        m_log = Body().List({"log", 6005}, {}, {50, 10});
        m_log.OnDoubleClick(Guarded([this, show = std::move(show)] {
            if (m_log.Get() >= 0 && m_lines[m_log.Get()].measure)
                show(*m_lines[m_log.Get()].measure);
        }));
        AddApply(
            {"checkbutton", 104}, [this] { Check(); }, "Check")
            ->SetDefault();
        AddCancel({"closebutton", 105}, {}, "Close");
    }

private:
    void Check()
    {
        m_log->Clear();
        if (!m_range.Validate())
            return;
        const int place = CurScore().parts.IndexOf(m_part.Get()) + 1;
        m_lines = ReportTime(m_range.Get(place), m_range.IsSingle());
        Items texts;
        std::ranges::transform(m_lines, std::back_inserter(texts), &TimeReportLine::text);
        m_log.SetItems(texts);
    }

    Handle<Spartito> m_part;  ///< Null for the full score.
    RangeFields m_range;
    ListField m_log;
    std::vector<TimeReportLine> m_lines;
};

std::optional<RangeChoice> RunSelectMeasureDlg(const char* title, bool beaming)
{
    Dialog dialog("SelectMeasure", title);
    const RangeFields range(dialog.Body().Box("Select Measures"), 6003, 10600);
    const ChoiceField parts =
        dialog.Body().Box("Select Part").Choice({"partselect", 10603}, "Part name", {"Main Score"});
    std::vector<int> places{0};
    for (int place = 1; const Spartito& part : CurScore().parts) {
        if (part.shown || place == CurView().CurPartView) {
            parts.Append(GetPartLabel(part));
            places.push_back(place);
        }
        ++place;
    }
    parts.Set(static_cast<int>(std::ranges::find(places, CurView().CurPartView) - places.begin()));
    parts->Enable(CurView().CurPartView == 0);
    // The stem dialog shows the box too, and reads nothing from it.
    const CheckField unbeam = dialog.Body().Check({"ForceUnbeaming", 10605}, "Force Unbeaming");

    dialog.AddOk({"okbutton", 104}, [&] { return range.Validate(); });
    dialog.AddCancel({"cancelbutton", 105});
    if (!dialog.Run())
        return std::nullopt;
    return RangeChoice{range.Get(places[std::max(parts.Get(), 0)]), beaming && unbeam.Get()};
}

}  // namespace

void OpenCheckDlg(std::function<void(MeasurePosition)> show, std::function<bool()> viewExists)
{
    auto* dialog = new CheckDlg(std::move(show));
    dialog->KeepOpenWhile(std::move(viewExists));
    dialog->Open();
}

std::optional<RangeChoice> AskBeamingRange()
{
    return RunSelectMeasureDlg("Beaming", true);
}

std::optional<MeasureRange> AskStemRange()
{
    const std::optional<RangeChoice> choice = RunSelectMeasureDlg("UpDown Stem", false);
    return choice ? std::optional(choice->range) : std::nullopt;
}

}  // namespace partora

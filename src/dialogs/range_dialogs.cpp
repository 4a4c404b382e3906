/*
 * Lets the user pick measures of the open score, for a time check or for beaming and stem
 * directions. Both dialogs hold the same group of measure fields, which takes the count of
 * measures from the score and tests the entries against it. SetScore therefore has to come before
 * validating or reading a range: until then the count is 0 and the part list is empty. The check
 * dialog stays open and refills its log at each check, while the other runs modally and yields a
 * range or nothing.
 */
#include "dialogs/range_dialogs.h"

#include "dialogs/edits/entries.h"
#include "dialogs/edits/open_score.h"

namespace partora {

RangeFields::RangeFields(Form box, int infoId, int singleId)
{
    m_info = box.Label("", {"infotext", infoId});
    Form row = box.Row();
    m_start = row.Text({"startmeasure", 102}, {"Start", {"Start", 107}}, 5);
    m_end = row.Text({"endmeasure", 103}, {"End", {"End", 108}}, 5);
    m_single = row.Check({"SingleChoice", singleId}, "Single");
    // Unticking the box does not bring back the end typed before: with 12 measures the field shows
    // 12.
    m_single.OnChange([this] { m_end.Set(m_single.Get() ? "" : std::to_string(m_measures)); });
}

void RangeFields::SetScore(const ScoreContent& score)
{
    m_measures = score.parts.GetNumBattute();
    m_info.Set(Format("N\xB0 of measures = %d", m_measures));
    m_start.SetInt(1);
    m_end.SetInt(m_measures);
}

bool RangeFields::Validate(RangeMode mode) const
{
    // In Single mode the end is left out of the test, since the box has emptied that field.
    const auto end = mode == RangeMode::Single ? std::nullopt : std::optional(m_end.Get());
    return Passes(CheckMeasureRange(m_start.Get(), end, m_measures));
}

MeasureRange RangeFields::Get(RangeMode mode, int part) const
{
    // A single measure is a range that ends where it starts: start 5 gives 5 to 5.
    const bool single = mode == RangeMode::Single;
    return {m_start.GetInt(), (single ? m_start : m_end).GetInt(), part, single};
}

CheckDlg::CheckDlg(std::function<void(MeasurePosition)> show)
    : Dialog("CheckMeasure", "Checking Measures", nullptr, kFixedDialogStyle),
      m_range(Body().Box({"Check Control", {"staticbox2", 6002}}), 6006, 106)
{
    Body().Label("Check Log:", {"statictext4", 6004});
    m_log = Body().List({"log", 6005}, {}, {50, 10});
    m_log.OnDoubleClick(Guarded([this, show = std::move(show)] {
        // Row n of the log is m_lines[n]. A click without a chosen row, or on a line that has no
        // measure, does nothing.
        if (m_log.Get() >= 0 && m_lines[m_log.Get()].measure)
            show(*m_lines[m_log.Get()].measure);
    }));
    AddApply(
        {"checkbutton", 104},
        [this] {
            // Cleared before the test, so that a refused range does not leave the report of an
            // earlier one on show.
            m_log->Clear();
            if (const RangeMode mode = m_range.GetMode(); Validate(mode))
                Check(mode);
        },
        "Check")
        ->SetDefault();
    AddCancel({"closebutton", 105}, {}, "Close");
}

void CheckDlg::SetScore(ScoreContent& score)
{
    m_part = score.GetViewedPart();
    m_range.SetScore(score);
}

void CheckDlg::Check(RangeMode mode)
{
    // Looked up at each check, as the parts may have changed while the dialog was open. Index 0
    // becomes place 1, and 0 is left for the full score.
    const int place = CurPartitura().parts.IndexOf(m_part.Get()) + 1;
    m_lines = ReportTime(m_range.Get(mode, place), mode == RangeMode::Single);
    Items texts;
    std::ranges::transform(m_lines, std::back_inserter(texts), &TimeReportLine::text);
    m_log.SetItems(texts);
}

bool OpenCheckDlg(ScoreContent& score, std::function<void(MeasurePosition)> show, std::function<bool()> viewExists)
{
    // On the heap, because a modeless dialog outlives this call.
    auto* dialog = new CheckDlg(std::move(show));
    dialog->SetScore(score);
    dialog->KeepOpenWhile(std::move(viewExists));
    dialog->Open();
    return dialog->IsShown();
}

SelectMeasureDlg::SelectMeasureDlg()
    : Dialog("SelectMeasure", "Dialog"), m_range(Body().Box({"Select Measures", {"staticbox2", 6002}}), 6003, 10600),
      m_parts(Body()
                  .Box({"Select Part", {"staticbox1", 10601}})
                  .Choice({"partselect", 10603}, {"Part name", {"Part", 10604}})),
      // The stem dialog shows the box too, and reads nothing from it.
      m_unbeam(Body().Check({"ForceUnbeaming", 10605}, "Force Unbeaming"))
{
    AddOk({"okbutton", 104}, [this] { return Validate(m_range.GetMode()); });
    AddCancel({"cancelbutton", 105});
}

void SelectMeasureDlg::SetScore(ScoreContent& score)
{
    m_range.SetScore(score);
    const int viewed = CurView().CurPartView;
    m_parts.SetItems({"Main Score"});
    m_places = {0};
    // The part of a part view is listed even when it is hidden, so that the choice can show it.
    for (int place = 1; const Spartito& part : score.parts) {
        if (part.shown || place == viewed) {
            m_parts.Append(GetPartLabel(part));
            m_places.push_back(place);
        }
        // Hidden parts count too: with the second of three parts hidden, the full score's view
        // gets the places 0, 1 and 3.
        ++place;
    }
    m_parts.Set(static_cast<int>(std::ranges::find(m_places, viewed) - m_places.begin()));
    // Only the full score's view leaves the part open to choice; a part view is tied to its own
    // part.
    m_parts->Enable(viewed == 0);
}

MeasureRange SelectMeasureDlg::GetRange() const
{
    // Without a chosen row the range falls to the first place, the full score.
    return m_range.Get(m_range.GetMode(), m_places.at(std::max(m_parts.Get(), 0)));
}

namespace {

std::optional<RangeChoice> RunSelectMeasureDlg(const char* title, bool beaming)
{
    SelectMeasureDlg dialog;
    dialog.SetTitle(ToWx(title));
    dialog.SetScore(CurPartitura());
    if (!dialog.Run())
        return std::nullopt;
    return RangeChoice{dialog.GetRange(), beaming && dialog.IsForcedUnbeaming()};
}

}  // namespace

std::optional<RangeChoice> RunBeamingRangeDlg()
{
    return RunSelectMeasureDlg("Beaming", true);
}

std::optional<MeasureRange> RunStemRangeDlg()
{
    const std::optional<RangeChoice> choice = RunSelectMeasureDlg("UpDown Stem", false);
    return choice ? std::optional(choice->range) : std::nullopt;
}

}  // namespace partora

/*
 * Asks for one or more transposition methods and for the part, staff and measures they apply to.
 * The constructor builds the two boxes, and change handlers then keep the controls in step with
 * the ticked methods and the chosen part. OK is accepted only when Check passes, and only after
 * that does RunTransposeDlg read the fields into a range and a transposition. The parts come from
 * the current score, so one must be open.
 */
#include "dialogs/transpose_dialog.h"

#include "base/ui/dialog.h"
#include "dialogs/edits/entries.h"
#include "dialogs/edits/open_score.h"

namespace partora {
namespace {

// The clef list is filled in this order and GetTransposition uses the chosen row as an index here,
// so names and kinds must stay paired.
constexpr std::pair<const char*, Kind> kClefs[] = {
    {"Treble", Kind::CViolino},  {"Bass", Kind::CBasso},     {"Baritone", Kind::CBaritono},
    {"Tenor", Kind::CTenore},    {"Alto", Kind::CContralto}, {"Mezzo Soprano", Kind::CMezzoSoprano},
    {"Soprano", Kind::CSoprano},
};

// The row is used directly as the size of the interval, so each line must stand at its own number:
// row 7 is the fifth, seven semitones.
const Items kIntervals = {"0 = prime",       "1 = Minor second", "2 = Major second",   "3 = Minor third",
                          "4 = Major third", "5 = Fourth",       "6 = aug. fourth",    "7 = Fifth",
                          "8 = Minor sixth", "9 = Major sixth",  "10 = Minor seventh", "11 = Major seventh",
                          "12 = Octave"};

constexpr int kFarthestShift = 14;
/// The end of a range that holds no measure: an end of 0 would run to the last one.
constexpr MeasurePosition kNoMeasure = -1;

class TransposeDlg : public Dialog {
public:
    TransposeDlg() : Dialog("Transposition", "Transposition")
    {
        AddMethods(Body().Box({"Transposition Methods", {"staticbox10"}}).Grid(2));
        AddSelection(Body().Box({"Selections", {"staticbox1"}}));
        AddOk(
            "okbutton", [this] { return Passes(Check()); }, "Ok");
        AddCancel("cancelbutton");
    }

    // An end of 0 runs to the last measure, so "0" gives 1 to 0, the whole part. "5" gives 5 to 5,
    // "3-8" gives 3 to 8 and "0-5" gives 1 to 5. "4-0" gives 4 to kNoMeasure, which keeps a
    // written end of 0 from being taken for the last measure. The part is the row of the list,
    // with 0 for the main score.
    MeasureRange GetRange() const
    {
        const std::string text = m_measures.Get();
        const auto ends = Split(text, '-');
        // 0 alone means all measures; a range is taken as it is written, so one that ends before it starts, or at
        // 0, holds no measure.
        const int first = LeadingInt(ends.front());
        if (ends.size() == 1)
            return {std::max(first, 1), first, m_part.Get()};
        const int last = LeadingInt(ends.back());
        return {std::max(first, 1), last > 0 ? last : kNoMeasure, m_part.Get()};
    }

    // The methods are independent and can be combined; one that is not ticked leaves its value at
    // the default. A disabled staff list counts as 0, the same as "All".
    Transposition GetTransposition() const
    {
        Transposition how{.stepShift = m_byShift.Get() ? m_shift.Get() : 0,
                          .staff = m_staff->IsEnabled() ? m_staff.Get() : 0};
        // The row is a valid index here, because EnableMethods gives a ticked method at least row
        // 0.
        if (m_byClef.Get())
            how.clef = kClefs[m_clef.Get()].second;
        if (m_byInterval.Get()) {
            how.interval = Interval{m_interval.Get(), m_direction.Get() == 1};
            how.preferSharps = m_sharps.Get();
            how.adjustToKey = m_adjust.Get();
        }
        return how;
    }

private:
    void AddMethods(Form grid)
    {
        m_byClef = grid.Check("checkclef", "Clef");
        m_clef = grid.Choice("choiceclef", {});
        for (const auto& [name, clef] : kClefs)
            m_clef.Append(name);
        m_byInterval = grid.Check("checkkeysign", "Interval");
        m_interval = grid.Choice("choicekeysign", {}, kIntervals);
        grid.Space();
        Form options = grid.Row();
        options.Label("Options:", "statictext3");
        m_direction = options.Radio("radioboxInterval", {}, {"Down", "Up"});
        m_sharps = options.Check("checksharps", "Prefer sharps");
        m_adjust = options.Check("checkadjust", "Adjust note to Key Signature");
        m_adjust->Hide();
        m_byShift = grid.Check("checktransl", "Translation");
        m_shift = grid.Spin("spintransl", {}, -kFarthestShift, kFarthestShift);

        m_byClef.Set(true);
        // The list holds copies of the fields, which stand for the same controls, so the handlers
        // stay in force after the loop.
        for (const CheckField& method : {m_byClef, m_byInterval, m_byShift})
            method.OnChange([this] { EnableMethods(); });
        // Called once directly so that the controls match the ticks from the start: Clef is
        // ticked, and the interval and shift controls begin disabled.
        EnableMethods();
    }

    void EnableMethods()
    {
        for (const auto& [choice, used] : {std::pair(m_clef, m_byClef.Get()), {m_interval, m_byInterval.Get()}}) {
            choice->Enable(used);
            // An unused list is blanked to wxNOT_FOUND, which is -1. When its method is ticked
            // again, max(-1, 0) picks the first row, while a list that was already in use keeps
            // its row, since this runs for both lists on every change.
            choice.Set(used ? std::max(choice.Get(), 0) : wxNOT_FOUND);
        }
        m_direction->Enable(m_byInterval.Get());
        m_sharps->Enable(m_byInterval.Get());
        m_adjust->Enable(m_byInterval.Get());
        m_shift->Enable(m_byShift.Get());
    }

    void AddSelection(Form box)
    {
        m_part = box.Choice("instrlist", {"Part Name", {"staticpart"}}, {"Main Score"});
        for (const Spartito& part : CurPartitura().parts)
            m_part.Append(GetPartLabel(part));
        // Row 0 is the main score and row n the nth part, which matches the numbering of
        // CurPartView.
        m_part.Set(CurPartitura().GetViewedPart() ? CurView().CurPartView : 0);
        // When a single part is viewed the list is locked to it; from the main score the user may
        // pick any part.
        m_part->Enable(m_part.Get() == 0);
        m_part.OnChange([this] { FillStaves(); });
        m_staff = box.Choice("staffchoice", {"Staff N\xB0", {"statictext2"}}, {"All", "1", "2", "3"});
        // This must come before FillStaves, which enables the list again for a part with several
        // staves. Disabling it afterwards would undo that.
        m_staff->Disable();
        FillStaves();
        m_measures = box.Text("inputmeasure", {"Measures (0=All)", {"staticmeasure"}});
        m_measures.Set("0");
        box.Label("Number of measure or Interval of measures (Ex. Start-End)", "statictext1");
    }

    /// The main score leaves the choice as it was, and a part of one staff whether it can be chosen.
    void FillStaves()
    {
        // The main score takes row 0, so the nth part stands at index n - 1.
        const Spartito* part = CurPartitura().parts.GetAt(m_part.Get() - 1);
        if (!part)
            return;
        const int staves = part->GetNumPentagrammi();
        if (staves > 1)
            m_staff->Enable();
        Items items = NumberedItems(1, staves);
        // With "All" in front, the row equals the staff number: two staves give "All", "1", "2",
        // and row 2 is staff 2.
        items.insert(items.begin(), "All");
        m_staff.SetItems(items);
        m_staff.Set(0);
    }

    // At least one method must be ticked, and the measure text is checked against a measure count.
    Verdict Check() const
    {
        if (!m_byClef.Get() && !m_byInterval.Get() && !m_byShift.Get())
            return Complaint{"No method selected!", "Error"};
        const Spartito* viewed = CurPartitura().GetViewedPart();
        // The count comes from the viewed part, or else from the score's first part, and not from
        // the part chosen in the list.
        const Spartito* bounding = viewed ? viewed : CurPartitura().parts.GetFirst();
        // An emptied score has no measure to transpose.
        return CheckMeasureText(m_measures.Get(), bounding ? bounding->GetNumBattute() : 0);
    }

    CheckField m_byClef;
    CheckField m_byInterval;
    CheckField m_byShift;
    ChoiceField m_clef;
    ChoiceField m_interval;
    RadioField m_direction;
    CheckField m_sharps;
    CheckField m_adjust;
    SpinField m_shift;
    ChoiceField m_part;
    ChoiceField m_staff;
    TextField m_measures;
};

}  // namespace

std::optional<std::pair<MeasureRange, Transposition>> RunTransposeDlg()
{
    TransposeDlg dialog;
    if (!dialog.Run())
        return std::nullopt;
    return std::pair(dialog.GetRange(), dialog.GetTransposition());
}

}  // namespace partora

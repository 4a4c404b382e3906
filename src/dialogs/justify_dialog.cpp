/*
 * Lets the user pick a spacing law, its tuning value and a range of measures, and applies them to
 * the open score. The caller's settings fill the controls at the start, and StoreSettings writes
 * the controls back into them before each justification. Two flags are reported separately:
 * whether the dialog ended with an accepted choice, and whether the score was changed on the way.
 */
#include "dialogs/justify_dialog.h"

#include "base/prompts.h"
#include "base/ui/dialog.h"
#include "core/score/score_operations.h"

namespace partora {
namespace {

/// Linear values are in the thousands, logarithmic ones near 2.
constexpr double kLeastLinearValue = 100;

std::string FormatValue(bool linear, double value)
{
    // The shown text is what StoreSettings reads back, so the rounding is kept: a logarithmic 2.34
    // is shown, and then stored, as 2.3.
    return Format(linear ? "%2.0f" : "%2.1f", value);
}

class DJustify : public Dialog {
public:
    explicit DJustify(JustifySettings& settings)
        : Dialog("giustificazione", "Justification"), m_settings(settings),
          m_measures(CurPartitura().parts.GetNumBattute())
    {
        AddLaw(Body().Row());
        AddRange(Body().Box({"Interval", "sb1"}));
        // Once Apply has been pressed, OK only closes; it closes also when its own justification was refused.
        AddApply("b4", [this] {
            // Set before the attempt, so that a refused Apply counts too: OK then closes without
            // trying again, and Ask returns false.
            m_applied = true;
            Apply();
        });
        AddOk("b2", [this] {
            if (!m_applied)
                Apply();
            return true;
        });
        AddCancel("b3", [this] { m_result = false; });
    }

    bool Ask(bool& justified)
    {
        const bool ok = Run();
        justified = m_justified;
        // OK alone is not enough, because it also closes after a refused range, when `m_result` is
        // still false.
        return ok && m_result;
    }

private:
    bool IsLinear() const { return m_type.Get() == 0; }

    void AddLaw(Form row)
    {
        m_type = row.Radio("rb1", "Type", {"Linear", "Logarithmic"}, 1);
        // The list of types puts Linear at 0, which IsLinear relies on; the starting value below
        // is formatted by it, so the type must be set first.
        m_type.Set(m_settings.type == JustificationType::Linear ? 0 : 1);
        Form tuning = row.Box({"TuningParameter", "sb12"}).Row();
        m_value = tuning.Text("t14", {});
        m_value.Set(FormatValue(IsLinear(), m_settings.value));
        tuning.Button("b1", "?", [] {
            InfoBoxTitled(
                "Linear justification\n\t default value=12000 \n\t Give more to stretch and less to shrink \n\n"
                " Logarithmic justification\n\t default value=2 \n\t Give more to stretch and less to shrink \n ",
                "Help");
        });
        m_type.OnChange([this] {
            // The last stored value is shown again if its size fits the new type, otherwise that
            // type's default. With 12000 stored, a switch to Logarithmic shows 2, and a switch
            // back shows 12000. A number typed but not yet applied is replaced.
            const bool suits = IsLinear() == (m_settings.value >= kLeastLinearValue);
            m_value.Set(suits ? FormatValue(IsLinear(), m_settings.value) : IsLinear() ? "12000" : "2");
        });
    }

    void AddRange(Form box)
    {
        Form grid = box.Grid(5);
        const auto skip = [&](int cells) {
            while (cells-- > 0)
                grid.Space();
        };
        m_all = grid.Option("jall", "All");
        // The option and four blanks fill a row of five cells, so that Range starts the next one.
        skip(4);
        m_several = grid.Option("jr", "Range");
        m_from = grid.Text("t6", {"From", "stt8"}, 4);
        m_to = grid.Text("t9", {"To", "st10"}, 4);
        m_one = grid.Option("jm", "Measure");
        skip(1);
        m_measure = grid.Text("t11", {}, 4, wxTE_PROCESS_ENTER);

        // Typing in a field chooses the option it belongs to. ShowRange also fills these fields,
        // but it ticks the same option itself, so a change event from there alters nothing.
        m_from.OnChange([this] { m_several.Tick(); });
        m_to.OnChange([this] { m_several.Tick(); });
        m_measure.OnChange([this] { m_one.Tick(); });
        m_measure.OnEnter([this] {
            m_one.Tick();
            // A refused measure leaves the dialog open after the message. An accepted one closes
            // it without a call to Justify, so `m_justified` keeps its value.
            if (StoreSettings()) {
                m_result = true;
                Finish(true);
            }
        });
        ShowRange(m_settings.range);
    }

    void ShowRange(const MeasureRange& range)
    {
        // The range from 1 to 0 stands for all measures. It has to be told apart here, as it would
        // otherwise be shown as a plain range.
        if (range.first == 1 && range.last == 0) {
            m_all.Tick();
        } else if (range.first == range.last) {
            m_one.Tick();
            m_measure.SetInt(range.first);
        } else {
            m_several.Tick();
            m_from.SetInt(range.first);
            m_to.SetInt(range.last);
        }
    }

    /// False, after a message, when they name measures that the score does not have.
    bool StoreSettings()
    {
        MeasureRange range;
        if (m_several.Get())
            range = {m_from.GetInt(), m_to.GetInt()};
        else if (m_one.Get())
            range = {m_measure.GetInt(), m_measure.GetInt()};
        // Stored before the check, so the caller's settings also keep a range that is then
        // refused.
        m_settings = {range, IsLinear() ? JustificationType::Linear : JustificationType::Logarithmic,
                      LeadingReal(m_value.Get())};

        const bool all = range.first == 1 && range.last == 0;
        // In a score of 20 measures, 5 to 20 passes, while 5 to 21, 0 to 3 and 7 to 5 are refused.
        const bool present = all || (range.first >= 1 && range.first <= range.last && range.last <= m_measures);
        if (!present)
            InfoBox("Measure not present");
        return present;
    }

    bool Apply()
    {
        if (!StoreSettings())
            return false;
        m_result = true;
        Justify(m_settings.range, m_settings.type, m_settings.value);
        m_justified = true;
        Use<ScoreViews>().RefreshViews(0);
        return true;
    }

    JustifySettings& m_settings;
    /// The most measures that a part of the score has.
    int m_measures;
    bool m_applied = false;
    /// Set by a justification or by Enter, cleared by Cancel.
    bool m_result = false;
    // Never cleared, so a Cancel after an Apply still reports the change to the caller.
    bool m_justified = false;
    RadioField m_type;
    TextField m_value;
    OptionField m_all;
    OptionField m_several;
    OptionField m_one;
    TextField m_from;
    TextField m_to;
    TextField m_measure;
};

}  // namespace

bool RunJustifyDlg(JustifySettings& settings, bool& justified)
{
    return DJustify(settings).Ask(justified);
}

}  // namespace partora

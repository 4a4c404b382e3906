/*
 * Checks the text of dialog fields and builds the text of a time signature. The checks show
 * nothing themselves: each returns a Complaint, which Passes() can put in a box, or an empty
 * Verdict. IsNumber() accepts a sign and even the empty text, so emptiness and lower bounds need
 * tests of their own wherever they matter. ComposeTimeSignature() differs in that it returns
 * either the finished text or the complaint.
 */
#include "dialogs/edits/entries.h"

#include "base/prompts.h"
#include "base/text.h"
#include "core/graphics/glyphs.h"
#include "symbols/tempo.h"

namespace partora {
namespace {

// Turns typed text into the form that Tempo and Meter read. "C" becomes "c", while "c/" and "C/"
// become "C", so a capital C in the result always stands for a typed slash. In "3 + 2/8" the
// spaces go and the plus becomes the meter glyph.
std::string ToShownMeter(std::string_view typed)
{
    const std::string plus(1, static_cast<char>(glyph::kMeterPlus.code));
    const std::string text = ReplaceAll(ReplaceAll(typed, " ", ""), "+", plus);
    if (text == "C")
        return "c";
    return text == "c/" || text == "C/" ? "C" : text;
}

}  // namespace

bool Passes(const Verdict& verdict)
{
    if (verdict)
        MessageBox(verdict->text, verdict->caption, verdict->icon);
    return !verdict;
}

Verdict CheckMeasureRange(std::string_view start, std::optional<std::string> end, int measures)
{
    // Every row is computed, even after one has failed, so each use of the end is guarded by a
    // test that there is one. All failed lines are shown together: with 8 measures, "0" to "9"
    // yields both the "positive" and the "out of range" line. An empty start without an end passes
    // as a number but fails as 0.
    const std::pair<bool, const char*> checks[] = {
        {end && start.empty(), "Insert a value for Start Measure\n"},
        {end && end->empty(), "Insert a value for End Measure\n"},
        {!IsNumber(start), end ? "Start Measure value must be a number\n" : "Start Measure value must be a number"},
        {end && !IsNumber(*end), "End Measure value must be a number\n"},
        {LeadingInt(start) < 1 || (end && LeadingInt(*end) < 1), "Values must be positive\n"},
        {end && LeadingInt(*end) > measures, "End Measure value out of range\n"},
    };
    std::string lines;
    for (const auto& [failed, line] : checks)
        lines += failed ? line : "";
    // A plain box with its OK button.
    return lines.empty() ? Verdict() : Complaint{lines, "Error!", Icon::None};
}

Verdict CheckMeasureText(std::string_view text, int measures)
{
    const auto ends = Split(text, '-');
    // An empty part is allowed only when it is the whole text. "3-" is refused, and so is "-5",
    // because the split leaves nothing before its dash.
    const auto isEnd = [&](std::string_view end) { return IsNumber(end) && (ends.size() == 1 || !end.empty()); };
    if (ends.size() > 2 || !std::ranges::all_of(ends, isEnd))
        return Complaint{"Invalid input!", "Error"};
    // Either end can exceed the limit: with 10 measures, "7-12" is refused because of the 12.
    if (std::ranges::any_of(ends, [&](std::string_view end) { return LeadingInt(end) > measures; }))
        return Complaint{Format("Max value allowed = %d", measures), "Out of range!"};
    return std::nullopt;
}

Verdict CheckSequenceRange(std::string_view from, std::string_view to, int measures)
{
    // The order of the rows decides which message appears, since only the first failure is
    // reported. The start must be strictly lower, so 4 to 4 is refused; with the last row this
    // also keeps the start below the number of measures.
    const std::pair<bool, const char*> checks[] = {
        {from.empty(), "Error: From value is empty!"},
        {to.empty(), "Error: To value is empty!"},
        {!IsNumber(from) || !IsNumber(to), "Error: To & From value must be numbers!"},
        {LeadingInt(from) < 1 || LeadingInt(to) < 1, "Error: you can't insert negative value!"},
        {LeadingInt(from) >= LeadingInt(to), "Error: From value must be lower than To!"},
        {LeadingInt(to) > measures, "Error: To value is bigger than number of measures!"},
    };
    for (const auto& [failed, text] : checks) {
        // A plain box with its OK button.
        if (failed)
            return Complaint{text, "Message", Icon::None};
    }
    return std::nullopt;
}

Verdict CheckPageRange(std::string_view from, std::string_view to)
{
    // Empty text gets past IsNumber() but reads as 0, so the lower bound refuses it.
    if (!IsNumber(from) || !IsNumber(to) || LeadingInt(from) < 1 || LeadingInt(to) < 1)
        return Complaint{"Error reading from-to informations!", "Message", Icon::None};
    return std::nullopt;
}

Verdict CheckImageBox(std::string_view width, std::string_view height, bool fileExists)
{
    const auto isSize = [](std::string_view size) {
        constexpr int kSmallest = 5;
        // The picture is scaled to its box, and a larger one would want more memory than there is.
        constexpr int kLargest = 10'000;
        // Both limits are included: 5 and 10000 pass, 4 and 10001 do not. A signed "-20" is a
        // number and fails only at the lower limit.
        return IsNumber(size) && LeadingInt(size) >= kSmallest && LeadingInt(size) <= kLargest;
    };
    // Plain boxes with their OK button.
    if (width.empty() || height.empty())
        return Complaint{"Empty Dimension!", "Message", Icon::None};
    if (!fileExists)
        return Complaint{"Empty File name!", "Message", Icon::None};
    if (!isSize(width) || !isSize(height))
        return Complaint{"Invalid Dimension!", "Message", Icon::None};
    return std::nullopt;
}

Verdict CheckTupletNumber(std::string_view number)
{
    if (!IsNumber(number))
        return Complaint{"Please insert a number!", "Message", Icon::None};
    // The sign that IsNumber() lets through makes the lower bound necessary: "-1" stops here,
    // while empty text passes as 0.
    if (LeadingInt(number) < 0 || LeadingInt(number) > 9)
        return Complaint{"Please insert a number between 0-9", "Message", Icon::None};
    return std::nullopt;
}

Verdict CheckMetronome(std::string_view movement, bool hasNoteValue)
{
    if (movement.find('*') != movement.npos)
        return Complaint{"The movement cannot contain \"*\"", "Message", Icon::None};
    if (!hasNoteValue)
        return Complaint{"Please select a note value", "Message", Icon::None};
    return std::nullopt;
}

std::variant<std::string, Complaint> ComposeTimeSignature(std::string_view shown,
                                                          const std::optional<std::string>& internal)
{
    using enum Tempo::TextForm;
    constexpr std::size_t kLongestText = 23;
    const Complaint incorrect{"Please insert correct data", "Syntax Error"};

    std::string text = ToShownMeter(shown);
    const Tempo::TextForm form = Tempo::CheckText(text);
    if (form == Invalid)
        return incorrect;
    // A counted signature may accompany any valid shown one, but must not be compound itself. A
    // compound shown signature cannot do without it.
    if (internal) {
        // The counted signature is taken as typed: a "+" in it is no additive marker, and makes it unreadable.
        const std::string counted = ReplaceAll(*internal, " ", "");
        const Tempo::TextForm countedForm = Tempo::CheckText(counted);
        if (countedForm == Invalid)
            return incorrect;
        if (countedForm == Compound)
            return Complaint{"The internal time signature must have format num/den!!", "Syntax Error"};
        text += Meter::kCompoundSeparator + counted;
    } else if (form == Compound) {
        return Complaint{"Please insert the internal time signature.", "MISSING DATA"};
    }
    // The length is measured after joining, so the shown part, the separator and the counted part
    // share the 23 characters. Two parts that are valid alone can still fail here.
    if (text.size() > kLongestText || !Meter::FromText(text))
        return incorrect;
    return text;
}

}  // namespace partora

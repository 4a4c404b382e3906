/*
 * Turns a meter into text and back, and draws it as two stacked numerals or as a single symbol.
 * Typed text goes through Meter::FromText, and SetMeter then fills both numerals and the width
 * together, so that they keep in step. A compound meter carries two fractions, the one shown and
 * the one that gives its values, with kCompoundSeparator between them in the text.
 */
#include "symbols/tempo.h"

#include "base/text.h"
#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"

namespace partora {
namespace {

// The plus in a meter's text has to be the very code of the plus glyph; the build stops if the two
// drift apart.
static_assert(Meter::kPlus[0] == static_cast<char>(glyph::kMeterPlus.code));

// "12/8" gives 12 and 8; "0/4", "123/4" and "3/4/4" give nothing.
std::optional<Meter> ParseFraction(std::string_view text)
{
    constexpr std::size_t kMostDigits = 2;
    const auto halves = Split(text, '/');
    const auto isValue = [](std::string_view half) {
        return half.size() <= kMostDigits && AllDigits(half) && LeadingInt(half) > 0;
    };
    if (halves.size() != 2 || !std::ranges::all_of(halves, isValue))
        return std::nullopt;
    return Meter{LeadingInt(halves[0]), LeadingInt(halves[1])};
}

/// Each numeral shows at most this many characters of what is typed for it.
std::string CutShownParts(std::string_view shown)
{
    constexpr std::size_t kMostShown = 20;
    // The text must already have passed CheckText as a fraction, since the second part is read
    // without a test.
    const auto parts = Split(shown, '/');
    return std::string(parts[0].substr(0, kMostShown)) + "/" + std::string(parts[1].substr(0, kMostShown));
}

}  // namespace

std::optional<Meter> Meter::FromText(std::string_view text)
{
    // "c" stands for 4/4 and "C" for 2/2, told apart only by case.
    if (text == "c" || text == "C")
        return text == "c" ? Meter{4, 4, true} : Meter{2, 2, true};
    const auto halves = Split(text, kCompoundSeparator);
    // Five characters hold the longest plain fraction, such as "12/16"; whatever follows them is
    // ignored.
    if (halves.size() == 1)
        return ParseFraction(text.substr(0, 5));

    Meter meter;
    // CheckText lets a space or a "c" stand in a numerator, as in "c/4", so the shown half is
    // searched for them separately.
    const bool showable =
        Tempo::CheckText(halves[0]) != Tempo::TextForm::Invalid && halves[0].find_first_of(" cC") == text.npos;
    // The count comes first because halves[1] is read after it. SetValueText comes last and also
    // refuses what CheckText lets through but cannot be counted, such as "c" or a sum.
    if (halves.size() != 2 || !showable || Tempo::CheckText(halves[1]) == Tempo::TextForm::Invalid ||
        !meter.SetValueText(halves[1]))
        return std::nullopt;
    // When both halves are the same text the meter becomes a plain one, with nothing in shown.
    if (halves[0] != halves[1])
        meter.shown = CutShownParts(halves[0]);
    return meter;
}

std::string Meter::ToText() const
{
    if (symbol)
        return numerator == 4 ? "c" : "C";
    return (shown.empty() ? "" : shown + kCompoundSeparator) + Format("%d/%d", numerator, denominator);
}

bool Meter::SetValueText(std::string_view values)
{
    const auto halves = Split(values, '/');
    // The number of digits is limited to that of kHighestValue before the half is read as a
    // number. Both halves are tested before either field is written, so a refused text leaves the
    // meter as it was.
    const auto isValue = [](std::string_view half) {
        return !half.empty() && half.size() <= std::to_string(kHighestValue).size() && AllDigits(half) &&
               LeadingInt(half) > 0;
    };
    if (halves.size() != 2 || !std::ranges::all_of(halves, isValue))
        return false;
    numerator = LeadingInt(halves[0]);
    denominator = LeadingInt(halves[1]);
    return true;
}

Tempo::TextForm Tempo::CheckText(std::string_view text)
{
    constexpr std::string_view kAllowed = " 0123456789\xC6/cC";
    // A space and ten digits come before it, which puts the plus at index 11.
    static_assert(kAllowed[11] == Meter::kPlus[0]);
    if (text.find_first_not_of(kAllowed) != text.npos)
        return TextForm::Invalid;
    if (text == "c" || text == "C")
        return TextForm::Plain;
    const auto halves = Split(text, '/');
    if (halves.size() != 2 || !AllDigits(halves[1]))
        return TextForm::Invalid;
    const std::string_view numerator = halves[0];
    if (AllDigits(numerator))
        return TextForm::Plain;
    const char plus = Meter::kPlus[0];
    // A plus must stand between two terms: with + for that character, "3+2/8" is compound, while
    // "+3/8", "3+/8" and "3++2/8" are invalid.
    const bool joinsTerms =
        numerator.front() != plus && numerator.back() != plus && numerator.find(std::string(2, plus)) == numerator.npos;
    return joinsTerms ? TextForm::Compound : TextForm::Invalid;
}

bool Tempo::Equals(const Meter& meter) const
{
    // The test is not symmetric: a meter drawn as a symbol also equals the same values without
    // one, but a meter in numerals does not equal a symbol.
    return m_meter.HasValuesOf(meter) && m_meter.shown == meter.shown && (m_meter.symbol || !meter.symbol);
}

bool Tempo::Equals(std::string_view text) const
{
    const std::size_t separator = text.find(Meter::kCompoundSeparator);
    if (separator != text.npos) {
        const std::string_view shown = text.substr(0, separator);
        const std::string_view values = text.substr(separator + 1);
        if (CheckText(shown) == TextForm::Invalid || CheckText(values) == TextForm::Invalid)
            return true;
        // Each half holds exactly one "/" once it has passed the check.
        const std::size_t shownSlash = shown.find('/');
        const std::size_t valuesSlash = values.find('/');
        return m_numerator.GetText() == shown.substr(0, shownSlash) &&
               m_denominator.GetText() == shown.substr(shownSlash + 1) &&
               GetNumeratore() == LeadingInt(values.substr(0, valuesSlash)) &&
               GetDenominatore() == LeadingInt(values.substr(valuesSlash + 1));
    }
    // FromText yields a meter for both letters, so the result can be dereferenced once the letter
    // is tested.
    if (text.size() == 1)
        return (text == "c" || text == "C") && Equals(*Meter::FromText(text));
    // The numerals are compared as they are shown, whether or not the meter is drawn as a symbol.
    const std::string_view head = text.substr(0, 5);
    // The slash is looked for only after one or two characters: "3/16" gives 1 and "12/8" gives 2.
    std::size_t slash = 0;
    if (head.size() >= 2 && head[1] == '/' && head.size() <= 4)
        slash = 1;
    else if (head.size() >= 3 && head[2] == '/')
        slash = 2;
    else
        return false;
    return m_numerator.GetText() == head.substr(0, slash) && m_denominator.GetText() == head.substr(slash + 1);
}

bool Tempo::SetText(std::string_view text)
{
    const std::optional<Meter> meter = Meter::FromText(text);
    if (meter)
        SetMeter(*meter);
    // A text that cannot be read leaves the present meter in place.
    return meter.has_value();
}

void Tempo::SetTempo(const Tempo& other)
{
    Meter meter = other.m_meter;
    // Only the values and the symbol are taken over; the numerals then show the values themselves.
    meter.shown.clear();
    SetMeter(meter);
    SetColor(kForeColor);
}

void Tempo::SetMeter(const Meter& meter)
{
    m_meter = meter;
    if (meter.shown.empty()) {
        m_numerator.SetNumber(meter.numerator);
        m_denominator.SetNumber(meter.denominator);
    } else {
        const auto halves = Split(meter.shown, '/');
        m_numerator.SetShownText(halves.front());
        m_denominator.SetShownText(halves.back());
        // The numerals show one fraction and count another: with "3+2/8" shown for 5/8, the upper
        // one reads 3+2 but has the value 5.
        m_numerator.SetValueText(std::to_string(meter.numerator));
        m_denominator.SetValueText(std::to_string(meter.denominator));
    }
    // The width is derived from the numerals, so it is taken after both are filled.
    UpdateWidth();
}

void Tempo::UpdateWidth()
{
    constexpr int kSymbolWidth = 10;
    m_width = m_meter.symbol ? kSymbolWidth : std::max(m_numerator.GetVU2Rgt(), m_denominator.GetVU2Rgt());
}

std::pair<std::string, std::string> Tempo::GetNumerals() const
{
    return {m_numerator.GetText(), m_denominator.GetText()};
}

Extents Tempo::GetExtents() const
{
    return {4 * kStaffSpace, 0, 0, m_width};
}

void Tempo::SetPos(GPoint point)
{
    // The numerals are placed relative to this object, so its own position is set first.
    DrawObject::SetPos(point);
    if (!m_meter.symbol)
        PlaceNumerals();
}

void Tempo::PlaceNumerals()
{
    const int upper = m_numerator.GetVU2Rgt();
    const int lower = m_denominator.GetVU2Rgt();
    // The narrower numeral is centred on the wider: with widths 14 and 8 the lower moves right by
    // 3 and the upper by 0.
    m_numerator.SetPos(this, {std::max(lower - upper, 0) / 2, 2 * kStaffSpace});
    m_denominator.SetPos(this, {std::max(upper - lower, 0) / 2, 0});
}

void Tempo::Draw()
{
    // Not yet placed by its header.
    if (GetPos() == GPoint{})
        return;
    CurDevice().SetColor(GetShownColor());
    if (m_meter.symbol)
        return DrawGlyphAtPen(GetPos() + GPoint{0, kStaffSpace},
                              m_meter.numerator == 4 ? glyph::kCommonTime : glyph::kCutTime);
    // The meter may have changed since it was placed.
    PlaceNumerals();
    for (NumTempo* numeral : {&m_numerator, &m_denominator}) {
        // The numerals are objects with a colour of their own, so they are given the shown colour
        // at each drawing.
        numeral->SetColor(GetShownColor());
        numeral->Draw();
    }
}

}  // namespace partora

#include "symbols/tempo.h"

#include "base/text.h"
#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"

namespace partora {
namespace {

static_assert(Meter::kPlus[0] == static_cast<char>(glyph::kMeterPlus.code));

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

int MeasureNumeral(const std::string& numeral)
{
    return MeasureText(numeral, FontSlot::Music).right;
}

}  // namespace

std::optional<Meter> Meter::FromText(std::string_view text)
{
    if (text == "c" || text == "C")
        return text == "c" ? Meter{4, 4, true} : Meter{2, 2, true};
    const auto halves = Split(text, kCompoundSeparator);
    if (halves.size() == 1)
        return ParseFraction(text.substr(0, 5));

    Meter meter;
    const bool showable =
        Tempo::CheckText(halves[0]) != Tempo::TextForm::Invalid && halves[0].find_first_of(" cC") == text.npos;
    if (halves.size() != 2 || !showable || Tempo::CheckText(halves[1]) == Tempo::TextForm::Invalid ||
        !meter.SetValueText(halves[1]))
        return std::nullopt;
    if (halves[0] != halves[1])
        meter.shown = halves[0];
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
    const bool joinsTerms =
        numerator.front() != plus && numerator.back() != plus && numerator.find(std::string(2, plus)) == numerator.npos;
    return joinsTerms ? TextForm::Compound : TextForm::Invalid;
}

bool Tempo::Equals(const Meter& meter) const
{
    return m_meter.HasValuesOf(meter) && m_meter.shown == meter.shown && (m_meter.symbol || !meter.symbol);
}

std::pair<std::string, std::string> Tempo::GetNumerals() const
{
    if (m_meter.shown.empty())
        return {std::to_string(m_meter.numerator), std::to_string(m_meter.denominator)};
    const auto halves = Split(m_meter.shown, '/');
    return {std::string(halves.front()), std::string(halves.back())};
}

Extents Tempo::GetExtents() const
{
    const auto [upper, lower] = GetNumerals();
    return {4 * kStaffSpace, 0, 0, m_meter.symbol ? 10 : std::max(MeasureNumeral(upper), MeasureNumeral(lower))};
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
    const auto [upper, lower] = GetNumerals();
    for (const auto& [numeral, y] : {std::pair(upper, 2 * kStaffSpace), std::pair(lower, 0)})
        CurDevice().DrawText(GetPos() + GPoint{(GetWidth() - MeasureNumeral(numeral)) / 2, y}, numeral,
                             FontSlot::Music);
}

}  // namespace partora

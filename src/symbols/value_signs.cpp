/*
 * Turns the number or choice that an attached sign carries into its glyph, its room and its
 * drawing, and into the arguments of a log entry. Signs of a single glyph leave the drawing to
 * `Indicazione`, while dots, stem strokes and arpeggios set out their repeated glyphs here. A
 * field may hold a value out of range, so the glyph functions check it before they index a table.
 * Signs declared by the rule file also depend on the rules in force, and look themselves up again
 * when drawn, compared or logged.
 */
#include "symbols/value_signs.h"

#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"

namespace partora {
namespace {

using namespace glyph;

// The height of one wave. Measuring, extents and drawing share it, so that the room taken grows
// with the waves drawn.
constexpr int kArpeggioPitch = 10;
constexpr int kStringsPerFrame = 7;

// Stored indices point into this order: an entry put in the middle would change the meaning of
// every index after it.
constexpr DynamicInfo kDynamics[] = {
    {"PPPPPP", kDynamicPPPPPP}, {"PPPPP", kDynamicPPPPP},   {"PPPP", kDynamicPPPP}, {"PPP", kDynamicPPP},
    {"PP", kDynamicPP},         {"P", kDynamicP},           {"MP", kDynamicMP},     {"MF", kDynamicMF},
    {"F", kDynamicF},           {"FF", kDynamicFF},         {"FFF", kDynamicFFF},   {"FFFF", kDynamicFFFF},
    {"FFFFF", kDynamicFFFFF},   {"FFFFFF", kDynamicFFFFFF}, {"FPP", kDynamicFPP},   {"FFP", kDynamicFFP},
    {"FFPP", kDynamicFFPP},     {"SP", kDynamicSP},         {"SF", kDynamicSF},     {"SFF", kDynamicSFF},
    {"SFFF", kDynamicSFFF},     {"SFFP", kDynamicSFFP},     {"SFFZ", kDynamicSFFZ}, {"SFP", kDynamicSFP},
    {"SFPP", kDynamicSFPP},     {"SFZ", kDynamicSFZ},       {"FZ", kDynamicFZ},     {"FP", kDynamicFP},
    {"RF", kDynamicRF},         {"RFZ", kDynamicRFZ},
};

}  // namespace

Glyph Corona::GetGlyph() const
{
    constexpr Glyph kAbove[] = {kFermataAbove, kLongFermataAbove, kShortFermataAbove};
    constexpr Glyph kBelow[] = {kFermataBelow, kLongFermataBelow, kShortFermataBelow};
    // As an unsigned number a negative type becomes a huge one, so the one comparison below
    // catches both ends. The rows follow the order of `FermataType`.
    const auto type = static_cast<std::size_t>(m_type);
    if (type >= std::size(kAbove))
        return kFermataBelow;
    return (IsAbove() ? kAbove : kBelow)[type];
}

void Corona::Draw()
{
    const bool named = static_cast<std::size_t>(m_type) <= static_cast<std::size_t>(FermataType::Short);
    if (named || !IsAbove())
        Indicazione::Draw();
}

void Corona::FillLogEntry(EditCommand& entry) const
{
    Indicazione::FillLogEntry(entry);
    entry.ArgV[kArgVariant] = static_cast<std::int16_t>(m_type);
}

void PuntoValore::Draw()
{
    CurDevice().SetColor(GetShownColor());
    // The constructor holds the count to 0-8, so the string's length is never negative; a count of
    // 0 draws an empty string.
    CurDevice().DrawText(GetShownPos(), std::string(GetCount(), kDot.code), kDot.font);
}

void PuntoValore::FillLogEntry(EditCommand& entry) const
{
    FillKindAndColor(entry);
    entry.ArgV[kArgSubVariant] = GetCount();
}

void Suddivisione::FillLogEntryWithFigure(EditCommand& entry) const
{
    FillEntryOfFigure(entry);
    entry.ArgV[kArgSide] = m_strokes;
}

bool Suddivisione::Equals(const Indicazione& other) const
{
    // The base comparison comes first, as the cast relies on it to turn away signs of another
    // class.
    return Indicazione::Equals(other) && static_cast<const Suddivisione&>(other).m_strokes == m_strokes;
}

void Suddivisione::Draw()
{
    // Every stroke after the fifth lies on it.
    constexpr int kDrops[] = {11, 14, 8, 17, 5};
    CurDevice().SetColor(GetShownColor());
    // The strokes spread to both sides of the first, 3 apart: three of them stand at 11, 14 and 8.
    // A count of zero or less draws none.
    for (int stroke = 0; stroke < m_strokes; ++stroke)
        DrawGlyphAtPen(GetShownPos() - GPoint{0, kDrops[std::min<int>(stroke, std::size(kDrops) - 1)]}, kStemStroke);
}

void Arpeggio::SetHeight(int height)
{
    // A height of 37 gives 3 waves, and `GetLength` then answers 30, not 37.
    m_elements = height / kArpeggioPitch;
}

int Arpeggio::GetLength() const
{
    return m_elements * kArpeggioPitch;
}

void Arpeggio::FillLogEntry(EditCommand& entry) const
{
    Indicazione::FillLogEntry(entry);
    entry.ArgV[kArgVariant] = static_cast<std::int16_t>(m_direction);
}

Extents Arpeggio::GetExtents() const
{
    const GlyphMetrics& wave = GetMetrics(kArpeggioWave);
    return {kArpeggioPitch * m_elements + 4, -4, wave.left, wave.right};
}

void Arpeggio::Draw()
{
    // A direction of no name shows nothing.
    if (static_cast<unsigned>(m_direction) > static_cast<unsigned>(ArpeggioDirection::Down))
        return;
    CurDevice().SetColor(GetShownColor());
    // Counted from the bottom: three waves stand at -10, 0 and 10 from the reference point. An
    // arrow end takes the place of the last or the first wave, so it adds no length.
    for (int i = 0; i < m_elements; ++i) {
        const bool top = m_direction == ArpeggioDirection::Up && i == m_elements - 1;
        const bool bottom = m_direction == ArpeggioDirection::Down && i == 0;
        DrawGlyphAtPen(GetShownPos() + GetMetrics(kArpeggioWave).ref + GPoint{0, kArpeggioPitch * (i - 1)},
                       top      ? kArpeggioTop
                       : bottom ? kArpeggioBottom
                                : kArpeggioWave);
    }
}

Glyph Diteggiato::GetGlyph() const
{
    const Glyph zero = m_style == 1 ? kCircledFinger : m_style == 2 ? kBoldCircledFinger : kFinger;
    // A finger outside 0-5 shows as 1, though the log entry still carries the number itself.
    return Nth(zero, m_finger >= 0 && m_finger <= 5 ? m_finger : 1);
}

void Diteggiato::FillLogEntry(EditCommand& entry) const
{
    Indicazione::FillLogEntry(entry);
    entry.ArgV[kArgValue] = m_style;
    entry.ArgV[kArgGlyph] = GetGlyph().code;
    entry.ArgV[kArgDigit] = m_finger;
}

Glyph Corda::GetGlyph() const
{
    // A frame of no name leaves it without a glyph, as it was made.
    if (static_cast<unsigned>(m_frame) > static_cast<unsigned>(NumberFrame::Circled2))
        return {};
    // Neither the numerals nor the frame change this glyph, but a frame of no name has already
    // returned none.
    if (m_number < 1 || m_number > kStringsPerFrame)
        return kFinger;
    // Each frame has a run of seven glyphs, in the order of `NumberFrame`: string 3 in the frame
    // of value 1 is 7 * 1 + 3 - 1 = 9 places after the first.
    return Nth(m_roman ? kRomanString : kArabicString, kStringsPerFrame * static_cast<int>(m_frame) + m_number - 1);
}

void Corda::FillLogEntry(EditCommand& entry) const
{
    Indicazione::FillLogEntry(entry);
    entry.ArgV[kArgVariant] = static_cast<std::int16_t>(m_frame);
    entry.ArgV[kArgSubVariant] = m_roman;
    entry.ArgV[kArgGlyph] = GetGlyph().code;
    entry.ArgV[kArgDigit] = m_number;
}

std::span<const DynamicInfo> GetDynamics()
{
    return kDynamics;
}

void TDinamico::FillLogEntryWithFigure(EditCommand& entry) const
{
    FillEntryOfFigure(entry);
    entry.ArgV[kArgValue] = static_cast<std::int16_t>(m_dynamic);
}

bool TDinamico::SetDinamica(int dynamic)
{
    if (dynamic < 0 || dynamic >= std::ssize(kDynamics))
        return false;
    m_dynamic = dynamic;
    return true;
}

Glyph TDinamico::GetGlyph() const
{
    // Checked here too, because the constructors can leave an index that `SetDinamica` would
    // refuse, such as the -1 of a mark not yet set.
    return m_dynamic >= 0 && m_dynamic < std::ssize(kDynamics) ? kDynamics[m_dynamic].glyph : Glyph{};
}

Extents TDinamico::GetExtents() const
{
    return GetGlyph().code != 0 ? Indicazione::GetExtents() : Extents{};
}

bool TDinamico::Equals(const Indicazione& other) const
{
    return Indicazione::Equals(other) && static_cast<const TDinamico&>(other).m_dynamic == m_dynamic;
}

EspGenerica::EspGenerica(int index)
    : Espressione(Kind::EspGenerica), m_symbol(Rules().RuskaSymbols().GetSymbols()[index]), m_index(index),
      m_font(Rules().RuskaSymbols().FindFont(m_symbol.font))
{
    // Needs the name and index set above. `m_font` in turn is found from `m_symbol`, which must
    // therefore stay declared before it.
    LoadGlyph();
}

void EspGenerica::LoadGlyph() const
{
    const RuskaSymbols& symbols = Rules().RuskaSymbols();
    // Other rules may have fewer symbols, or another one at this index: the bounds are tested
    // before the name is read, and without a match nothing is loaded.
    if (m_index < symbols.GetCount() && symbols.GetSymbolName(m_index) == GetName())
        symbols.LoadGlyph(GetGlyph().font, m_index);
}

void EspGenerica::Draw()
{
    LoadGlyph();
    Indicazione::Draw();
}

int EspGenerica::FindCurrentIndex() const
{
    const RuskaSymbols& symbols = Rules().RuskaSymbols();
    // Its own index goes first because names may repeat: made from the second of two namesakes, it
    // would otherwise be taken for the first.
    if (m_index < symbols.GetCount() && symbols.GetSymbolName(m_index) == GetName())
        return m_index;
    return symbols.FindSymbol(GetName());
}

bool EspGenerica::Equals(const Indicazione& other) const
{
    // Two symbols that the rules declare under one name may still differ in glyph.
    if (!Indicazione::Equals(other))
        return false;
    const auto& generic = static_cast<const EspGenerica&>(other);
    // Under rules that declare no such name both indices are -1, and two signs of one name count
    // as equal.
    return generic.GetName() == GetName() && generic.FindCurrentIndex() == FindCurrentIndex();
}

void EspGenerica::FillLogEntry(EditCommand& entry) const
{
    Indicazione::FillLogEntry(entry);
    // The index in the rules in force, which may differ from `m_index`, or -1 when they lack the
    // name.
    entry.ArgV[kArgValue] = FindCurrentIndex();
}

}  // namespace partora

#include "core/graphics/glyphs.h"
#include "print/print_commands.h"
#include "print/symbol_print.h"
#include "symbols/alterazione.h"
#include "symbols/editing_options.h"
#include "symbols/figure_text.h"
#include "symbols/value_signs.h"

namespace partora {
namespace {

using namespace glyph;
using namespace print;

/// Written in the text font, each placed by the metrics of a glyph that has none of its own.
struct WordSign {
    Kind kind;
    const char* word;
    Glyph placedAt;
};

constexpr WordSign kWords[] = {
    {Kind::Arco, "Arco", kArcoWord},           {Kind::Pizzicato, "Pizz.", kPizzicatoWord},
    {Kind::Ponticello, "pont.", kBridgeWord},  {Kind::Tastiera, "tast.", kFingerboardWord},
    {Kind::ConSordText, "Sord.", kMuteOnWord}, {Kind::ViaSordText, "Via sord.", kMuteOffWord},
};

void PrintAccidental(GPrint& printer, const Alterazione& accidental)
{
    const Glyph glyph = accidental.GetGlyph();
    const bool second = glyph.font == FontSlot::SmallMusic;
    if (second)
        printer.PrintLine("setmusicfont2 ");
    PrintGlyph(printer, accidental.GetShownPos(), glyph);
    if (second)
        ResetFont(printer);
}

void PrintDots(GPrint& printer, const PuntoValore& dots)
{
    ShowGlyphs(printer, dots.GetShownPos() - GPoint{0, 1}, std::string(dots.GetCount(), kDot.code), kDot.font);
}

void PrintStemStrokes(GPrint& printer, const Suddivisione& strokes)
{
    constexpr int kDrops[] = {9, 12, 6, 15};
    for (int stroke = 0; stroke < strokes.GetStrokes(); ++stroke) {
        const int drop = stroke < std::ssize(kDrops) ? kDrops[stroke] : 3;
        ShowGlyph(printer, strokes.GetShownPos() - GPoint{0, 2 + drop}, kStemStroke);
    }
}

void PrintArpeggio(GPrint& printer, const Arpeggio& arpeggio)
{
    constexpr int kPitch = 10;
    const int count = arpeggio.GetLength() / kPitch;
    const GPoint at = arpeggio.GetShownPos();
    for (int i = 0; i < count; ++i) {
        Glyph element = kArpeggioWave;
        if (arpeggio.GetDirection() == ArpeggioDirection::Up && i == count - 1)
            element = kArpeggioTop;
        if (arpeggio.GetDirection() == ArpeggioDirection::Down && i == 0)
            element = kArpeggioBottom;
        ShowGlyph(printer, {at.x + GetMetrics(kArpeggioWave).ref.x, at.y + kPitch * i - kPitch}, element);
    }
}

/// From the small music font, where the breath mark is drawn for paper; placed as the screen's.
void PrintBreath(GPrint& printer, const Indicazione& breath)
{
    ShowGlyph(printer, PlacedAt(breath.GetShownPos(), kBreath), kSmallFontBreath);
}

/// In the small music font, which leaves the printer with it.
void PrintSmallGlyph(GPrint& printer, const Indicazione& sign)
{
    PrintGlyph(printer, sign.GetShownPos(), sign.GetGlyph());
    ResetFont(printer);
}

void PrintFigureText(GPrint& printer, const FigureText& text)
{
    if (text.IsHidden() && !Options().showHiddenTexts)
        return;
    const int shift = text.GetKind() == Kind::TGenerico ? text.GetWidth() / 2 : 0;
    ShowText(printer, text.GetShownPos() - GPoint{shift, 0}, text.GetText());
}

/// Its text in a box, and perhaps an arrow into the box.
void PrintTimpano(GPrint& printer, const Timpano& timpano)
{
    ShowText(printer, timpano.GetShownPos(), timpano.GetText());
    const GPoint at = timpano.GetShownPos();
    const int left = at.x - 4;
    const int right = at.x + timpano.GetVU2Rgt();
    const int bottom = at.y - 4;
    const int top = at.y + timpano.GetVU2Up();
    const auto line = [&](GPoint from, GPoint to) {
        printer.PrintLine(Format(" %d PU %d PU %d PU %d PU lnt ", from.x, from.y, to.x, to.y));
    };
    line({left, bottom}, {left, top});
    line({left, top}, {right, top});
    line({right, top}, {right, bottom});
    line({right, bottom}, {left, bottom});
    if (!timpano.HasArrow() || at == GPoint{})
        return;
    const GPoint tip{at.x - 4, at.y + timpano.GetVU2Up() / 2 - 2};
    for (const GPoint end : {tip - GPoint{30, 0}, at + GPoint{-14, -2}, at + GPoint{-14, timpano.GetVU2Up() - 2}})
        line(tip, end);
}

}  // namespace

void Print(GPrint& printer, const Indicazione& sign)
{
    if (const auto* word = std::ranges::find(kWords, sign.GetKind(), &WordSign::kind); word != std::end(kWords))
        return ShowText(printer, PlacedAt(sign.GetShownPos(), word->placedAt), word->word);

    switch (sign.GetSlot()) {
    case SignSlot::Accidental: return PrintAccidental(printer, static_cast<const Alterazione&>(sign));
    case SignSlot::Dots: return PrintDots(printer, static_cast<const PuntoValore&>(sign));
    case SignSlot::StemStrokes: return PrintStemStrokes(printer, static_cast<const Suddivisione&>(sign));
    case SignSlot::Arpeggio: return PrintArpeggio(printer, static_cast<const Arpeggio&>(sign));
    case SignSlot::Breath: return PrintBreath(printer, sign);
    case SignSlot::Fingering:
    case SignSlot::StringNumber: return PrintSmallGlyph(printer, sign);
    case SignSlot::Text:
    case SignSlot::Annotation: return PrintFigureText(printer, static_cast<const FigureText&>(sign));
    case SignSlot::Ornament:
    case SignSlot::ChordDiagram:
        // Not yet written for paper: drawn there as on the screen.
        return const_cast<Indicazione&>(sign).Draw();
    default: break;
    }
    if (sign.GetKind() == Kind::Timpano)
        return PrintTimpano(printer, static_cast<const Timpano&>(sign));
    const Glyph glyph = sign.GetGlyph();
    PrintGlyph(printer, sign.GetShownPos(), glyph);
    if (glyph.font == FontSlot::SmallMusic)
        ResetFont(printer);
}

}  // namespace partora

#include "core/graphics/glyphs.h"
#include "core/graphics/slur.h"
#include "print/print_commands.h"
#include "print/symbol_print.h"
#include "symbols/abbellimento.h"
#include "symbols/alteraz_composta.h"
#include "symbols/alterazione.h"
#include "symbols/dita_corde.h"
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
    PrintGlyph(printer, accidental.GetShownPos(), glyph, Ending::Blank);
    if (second)
        ResetFont(printer, Ending::Blank);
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

/// Its text, as a text of the measure's at its own place, in a box, and perhaps an arrow into the box.
void PrintTimpano(GPrint& printer, const Timpano& timpano)
{
    if (timpano.GetPos() != GPoint{})
        ShowText(printer, timpano.GetShownPos(), timpano.GetText());
    const GPoint at = timpano.GetShownPos();
    const int left = at.x - 4;
    const int right = at.x + timpano.GetVU2Rgt();
    const int bottom = at.y - 4;
    const int top = at.y + timpano.GetVU2Up();
    const auto line = [&](GPoint from, GPoint to) {
        printer.PrintLine(Format(" %d PU %d PU %d PU %d PU lnt \n", from.x, from.y, to.x, to.y));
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

/// In the symbol font that the rules declare for it, measured anew; one of a font that they do not declare is written
/// in the first symbol font.
void PrintDeclaredSymbol(GPrint& printer, const EspGenerica& sign)
{
    sign.LoadGlyph();
    const Glyph glyph = sign.GetGlyph();
    const FontSlot font = glyph.font == FontSlot::None ? FontSlot::FirstDeclared : glyph.font;
    ShowGlyph(printer, PlacedAt(sign.GetShownPos(), glyph), {glyph.code, font});
}

/// Strokes across the stems of the notes that alternate, each a little above or below the one before.
void PrintTremolo(GPrint& printer, const Abbellimento& tremolo)
{
    constexpr int kLifts[] = {7, 14, 0, 21, -7, 28, -14};
    const GPoint start = PlacedAt(tremolo.GetPos(), kTremolo);
    for (int stroke = 0; stroke < tremolo.GetNumber(); ++stroke) {
        const GPoint lift{0, stroke < std::ssize(kLifts) ? kLifts[stroke] : kLifts[0]};
        ThickLine(printer, 3, start + lift, start + tremolo.GetReach() + lift);
    }
}

/// A straight line to the next note, or a wave of two periods along it.
void PrintGlissando(GPrint& printer, const Abbellimento& glissando)
{
    const GPoint reach = glissando.GetReach();
    const bool wavy = glissando.GetNumber() != 0;
    if (wavy && reach == GPoint{})
        return;
    if (!wavy || reach.x < 2) {
        const GPoint start = PlacedAt(glissando.GetPos(), kGlissando);
        return ThickLine(printer, 2, start, start + reach);
    }
    const GPoint start = PlacedAt(glissando.GetPos(), kWavyGlissando);
    const auto point = [&](int x) {
        return start + GPoint{x, static_cast<int>(3 * std::sin(6.28 * x / (reach.x / 2)) + reach.y * x / reach.x)};
    };
    for (int x = 0; x < reach.x; ++x)
        ThickLine(printer, 3, point(x), point(x + 1));
}

/// Its accidental below, its glyph, its accidental above; a trill with its waves in one string.
void PrintOrnament(GPrint& printer, const Abbellimento& ornament)
{
    if (ornament.GetKind() == Kind::Tremolo)
        return PrintTremolo(printer, ornament);
    if (ornament.GetKind() == Kind::Glissato)
        return PrintGlissando(printer, ornament);
    if (const Alterazione* below = ornament.GetAlterazione(false))
        PrintAccidental(printer, *below);
    const Glyph glyph = ornament.GetGlyph();
    if (ornament.GetKind() == Kind::Trillo) {
        const std::string trill = char(glyph.code) + std::string(ornament.GetDrawnWaves(), char(kTrillWave.code));
        ShowGlyphs(printer, PlacedAt(ornament.GetShownPos(), glyph), trill, glyph.font);
    } else {
        PrintGlyph(printer, ornament.GetShownPos(), glyph);
        if (ornament.GetKind() == Kind::GUp)
            ResetFont(printer);
    }
    if (const Alterazione* above = ornament.GetAlterazione(true))
        PrintAccidental(printer, *above);
}

}  // namespace

void Print(GPrint& printer, const PuntoValore& dots)
{
    ShowGlyphs(printer, dots.GetShownPos() - GPoint{0, 1}, std::string(dots.GetCount(), kDot.code), kDot.font);
}

void Print(GPrint& printer, const Corona& fermata)
{
    PrintGlyph(printer, fermata.GetShownPos(), fermata.GetGlyph());
}

void Print(GPrint& printer, const TDinamico& dynamic)
{
    // One that names none of the dynamics has no glyph.
    if (dynamic.GetGlyph().code != 0)
        PrintGlyph(printer, dynamic.GetShownPos(), dynamic.GetGlyph());
}

void Print(GPrint& printer, const FigureText& text)
{
    if (text.IsHidden() && !Options().showHiddenTexts)
        return;
    const int shift = text.GetKind() == Kind::TGenerico ? text.GetWidth() / 2 : 0;
    ShowText(printer, text.GetShownPos() - GPoint{shift, 0}, text.GetText());
}

void Print(GPrint& printer, const Suddivisione& strokes)
{
    constexpr int kDrops[] = {9, 12, 6, 15};
    for (int stroke = 0; stroke < strokes.GetStrokes(); ++stroke) {
        const int drop = stroke < std::ssize(kDrops) ? kDrops[stroke] : 3;
        ShowGlyph(printer, strokes.GetShownPos() - GPoint{0, 2 + drop}, kStemStroke);
    }
}

void Print(GPrint& printer, const Arpeggio& arpeggio)
{
    constexpr int kPitch = 10;
    // A direction of no name prints nothing, as it shows nothing.
    if (static_cast<unsigned>(arpeggio.GetDirection()) > static_cast<unsigned>(ArpeggioDirection::Down))
        return;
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

/// A fretboard of strings 7 and frets 8 units apart, with the nut or the position of its top fret, a dot on each
/// fingered string, the finger below it, the barre and the name above.
void Print(GPrint& printer, const DitaCorde& diagram)
{
    constexpr int kStringPitch = 7;
    constexpr int kFretPitch = 8;
    const ChordShape& shape = diagram.GetShape();
    const GPoint at = diagram.GetShownPos();
    const int strings = static_cast<int>(shape.frets.size());
    const bool atNut = shape.position == 0;
    const auto stringX = [&](int string) { return at.x + (atNut + string - strings / 2) * kStringPitch; };
    // Its commands end in the line's end alone, and only its fingers and its name turn back to the music font. The
    // strings, the frets and the top edge have their blanks each as their own command has them.
    const auto thin = [&](const char* format, GPoint from, GPoint to) {
        printer.PrintLine(Format(format, from.x, from.y, to.x, to.y));
    };
    constexpr const char* kString = "1 PU setlinewidth %d PU  %d PU %d PU  %d PU nosetlnt";
    constexpr const char* kFret = "1 PU setlinewidth %d PU  %d PU  %d PU  %d PU nosetlnt";
    constexpr const char* kTopEdge = "1 PU setlinewidth %d PU %d PU %d PU %d PU nosetlnt";
    const auto text = [&](GPoint pen, std::string_view words) {
        printer.PrintLine(PostScriptText(words), pen, ShowProcedure(FontSlot::Text));
    };
    // A mark or finger stands 3 units left of its string, about half a letter's width.
    const auto letter = [&](int string, int y, char mark) { text({stringX(string) - 3, y}, std::string(1, mark)); };

    for (int string = 0; string < strings; ++string)
        thin(kString, {stringX(string), at.y + 16}, {stringX(string), at.y - 24});
    for (const int y : {8, 0, -8, -16, -24})
        thin(kFret, {stringX(0), at.y + y}, {stringX(strings - 1), at.y + y});
    for (int string = 0; string < strings; ++string) {
        const char fret = shape.frets[string];
        if (fret == 'x' || fret == 'o') {
            letter(string, at.y + (atNut ? 22 : 19), fret);
            continue;
        }
        const char finger = shape.FingerOf(string);
        letter(string, at.y - 34, finger == '9' ? 'T' : finger);
        ResetFont(printer);
        // The dot's letter of the music font, a little left of its string, on the fret's line: the first fret's 8
        // units up, each further one 8 lower.
        constexpr char kDot = 'D';
        printer.PrintLine(PostScriptGlyphs({&kDot, 1}), Fixed{stringX(string) - 0.4 * kStringPitch}, "PU",
                          at.y + 8 - (fret - '1') * kFretPitch, "PU shms", kEndOfCommand);
    }
    if (atNut) {
        printer.PrintLine(Format("%d PU setlinewidth %d PU %d PU %d PU %d PU nosetlnt", 3, stringX(0), at.y + 18,
                                 stringX(strings - 1), at.y + 18));
    } else {
        thin(kTopEdge, {stringX(0), at.y + 16}, {stringX(strings - 1), at.y + 16});
        text({stringX(strings - 1) + 5, at.y + 8}, Format("%d fr", shape.position));
    }
    if (shape.HasBarre()) {
        const int first = shape.barre[0] - '1';
        const char fret = shape.FretOf(first);
        // A barre that starts on an open or muted string lies on the first fret, below the nut's edge: only a
        // first-fret barre at the nut rises over the nut's thickness.
        const int row = fret >= '1' && fret <= '9' ? fret - '1' : 0;
        const int y = at.y + 17 - row * kFretPitch + (fret == '1' && atNut ? 3 : 0);
        printer.DrawSlur(Slur({stringX(first), y}, {stringX(shape.barre[1] - '1'), y + 1}));
    }
    // The name is centred by its count of letters, four units each; a diagram without one still writes its show.
    text({at.x - 4 * static_cast<int>(shape.name.size()), at.y + (atNut ? 39 : 36)}, shape.name);
    ResetFont(printer);
}

void Print(GPrint& printer, const AlterazComposta& accidentals)
{
    for (int position = 1; position <= accidentals.GetCount(); ++position)
        PrintAccidental(printer, *accidentals.GetAlterazione(position));
}

void Print(GPrint& printer, const Indicazione& sign)
{
    if (const auto* bowing = dynamic_cast<const Arco*>(&sign); bowing && !bowing->IsArcoShown())
        return;
    if (const auto* word = std::ranges::find(kWords, sign.GetKind(), &WordSign::kind); word != std::end(kWords))
        return ShowText(printer, PlacedAt(sign.GetShownPos(), word->placedAt), word->word);

    switch (sign.GetSlot()) {
    case SignSlot::Accidental: return PrintAccidental(printer, static_cast<const Alterazione&>(sign));
    case SignSlot::Dots: return Print(printer, static_cast<const PuntoValore&>(sign));
    case SignSlot::StemStrokes: return Print(printer, static_cast<const Suddivisione&>(sign));
    case SignSlot::Arpeggio: return Print(printer, static_cast<const Arpeggio&>(sign));
    case SignSlot::Breath: return PrintBreath(printer, sign);
    case SignSlot::Fingering:
    case SignSlot::StringNumber: return PrintSmallGlyph(printer, sign);
    case SignSlot::Text:
    case SignSlot::Annotation: return Print(printer, static_cast<const FigureText&>(sign));
    case SignSlot::ChordDiagram: return Print(printer, static_cast<const DitaCorde&>(sign));
    case SignSlot::Ornament: return PrintOrnament(printer, static_cast<const Abbellimento&>(sign));
    default: break;
    }
    if (sign.GetKind() == Kind::Timpano)
        return PrintTimpano(printer, static_cast<const Timpano&>(sign));
    if (sign.GetKind() == Kind::EspGenerica)
        return PrintDeclaredSymbol(printer, static_cast<const EspGenerica&>(sign));
    // A pedal mark of no particular kind, or a mute or harmonic of no variant, has no glyph.
    if (sign.GetGlyph().code == 0)
        return;
    // The fermatas, glasses and dynamics of the small font leave it as it is: every show procedure sets its own.
    PrintGlyph(printer, sign.GetShownPos(), sign.GetGlyph());
}

}  // namespace partora

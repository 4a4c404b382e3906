// The texts, numbers and signs that a measure shows over its first staff, and the number of a line's first measure.
#include "base/text.h"
#include "core/graphics/glyphs.h"
#include "core/score/battuta.h"
#include "print/print_commands.h"
#include "print/symbol_print.h"
#include "symbols/measure_signs.h"

namespace partora {
namespace {

using namespace glyph;
using namespace print;

/// Of a text at its own position.
std::string_view GetTextProcedure(FontSlot font)
{
    switch (font) {
    case FontSlot::Music: return "shms";
    case FontSlot::SmallMusic: return "shms2";
    case FontSlot::Big: return "shtib";
    default: return "shti";
    }
}

/// A text that hangs from a glyph of the music font is written in the small text font.
std::string_view GetPlacedTextProcedure(FontSlot font)
{
    return font == FontSlot::Text ? "shtis" : GetTextProcedure(font);
}

std::optional<Glyph> GetPlacingGlyph(Kind kind)
{
    switch (kind) {
    case Kind::TSalto: return kJumpText;
    case Kind::Lettera: return kLabel;
    case Kind::Coda: return kCoda;
    case Kind::Segno: return kSegno;
    default: return std::nullopt;
    }
}

void ShowWords(GPrint& printer, GPoint pen, std::string_view text, std::string_view procedure)
{
    if (text.empty())
        return;
    printer.PrintLine(PostScriptText(text), pen, procedure, kEndOfCommand);
    ResetFont(printer);
}

/// A count stands at its position; the other references hang from their glyph.
void PrintReference(GPrint& printer, const Riferimento& reference)
{
    if (const std::optional<Glyph> glyph = GetPlacingGlyph(reference.GetKind()))
        PrintAt(printer, reference, GetMetrics(*glyph).ref);
    else
        Print(printer, reference);
}

}  // namespace

void Print(GPrint& printer, const Text& text)
{
    if (text.GetPos() != GPoint{})
        ShowWords(printer, text.GetShownPos(), text.GetText(), GetTextProcedure(text.GetFont()));
}

void PrintAt(GPrint& printer, const Text& text, GPoint point)
{
    if (text.GetPos() != GPoint{})
        ShowWords(printer, text.GetShownPos() + point, text.GetText(), GetPlacedTextProcedure(text.GetFont()));
}

/// A stroke for each beat, as wide as the glyph's left extent and its right extent apart.
void Print(GPrint& printer, const Scansione& scansion)
{
    if (scansion.GetPos() == GPoint{})
        return;
    const GlyphMetrics& bar = GetMetrics(kScansion);
    const GPoint base = scansion.GetShownPos() + bar.ref;
    for (int beat = 0; beat < scansion.GetBeats(); ++beat) {
        const int x = base.x + beat * bar.right;
        ThickLine(printer, bar.left, {x, base.y - bar.up}, {x, base.y + bar.up});
    }
}

/// "(", the beat, "=", the number and ")", each where the screen has it.
void Print(GPrint& printer, const Metronomo& metronome)
{
    Print(printer, metronome.GetOpening());
    if (const Nota* beat = metronome.GetNota())
        Print(printer, *beat);
    Print(printer, metronome.GetEquals());
    Print(printer, metronome.GetNumber());
    Print(printer, metronome.GetClosing());
}

void Print(GPrint& printer, const Movimento& mark)
{
    // It is a text of the measure, which has no place until the layout gives it one; nor has its metronome mark,
    // which is laid out after the words.
    if (mark.GetPos() == GPoint{})
        return;
    ShowWords(printer, mark.GetShownPos(), mark.GetText(), "shti");
    if (const std::optional<Metronomo> metronome = mark.GetPlacedMark())
        Print(printer, *metronome);
}

void PrintSigns(GPrint& printer, const Battuta& measure)
{
    printer.SetColor(Color::Black);
    const std::vector<DrawObject*> signs = measure.GetShownSigns();
    // Its numbers and texts first, its number among them, then the scansion of its beats, and its tempo last.
    for (const DrawObject* sign : signs) {
        if (const auto* reference = dynamic_cast<const Riferimento*>(sign))
            PrintReference(printer, *reference);
        else if (const auto* number = dynamic_cast<const NumBattuta*>(sign))
            Print(printer, *number);
    }
    for (const DrawObject* sign : signs) {
        if (const auto* scansion = dynamic_cast<const Scansione*>(sign))
            Print(printer, *scansion);
    }
    for (const DrawObject* sign : signs) {
        if (const auto* mark = dynamic_cast<const Movimento*>(sign))
            Print(printer, *mark);
    }
}

}  // namespace partora

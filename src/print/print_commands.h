/// The commands that the symbols' print functions have in common. Every length is in drawing units and followed by
/// "PU", the prolog's unit; one command is one line.
#pragma once

#include "base/text.h"
#include "core/graphics/gscreen.h"
#include "print/gprint.h"
#include "print/postscript.h"
#include "print/prolog.h"

namespace partora::print {

/// How a command's line ends. The commands of the symbols end in a blank and a line end of their own, after which the
/// line's end leaves an empty line; those of clefs, key signatures and accidentals end in the blank alone.
enum class Ending { EmptyLine, Blank };

/// Passed as the last word of a line.
inline std::string_view EndWord(Ending ending)
{
    return ending == Ending::EmptyLine ? kEndOfCommand : "";
}

inline GPoint PlacedAt(GPoint point, Glyph glyph)
{
    return point + GetMetrics(glyph).ref;
}

/// A run of glyphs of one font, with the pen at `pen`. Each is its own byte in the string, but for those that would
/// end the string or escape what follows.
inline void ShowGlyphs(GPrint& printer, GPoint pen, std::string_view codes, FontSlot font,
                       Ending ending = Ending::EmptyLine)
{
    printer.PrintLine(PostScriptGlyphs(codes), pen, ShowProcedure(font), EndWord(ending));
}

inline void ShowGlyph(GPrint& printer, GPoint pen, Glyph glyph, Ending ending = Ending::EmptyLine)
{
    const char code = static_cast<char>(glyph.code);
    ShowGlyphs(printer, pen, {&code, 1}, glyph.font, ending);
}

/// With its reference point at `point`.
inline void PrintGlyph(GPrint& printer, GPoint point, Glyph glyph, Ending ending = Ending::EmptyLine)
{
    ShowGlyph(printer, PlacedAt(point, glyph), glyph, ending);
}

inline void ThinLine(GPrint& printer, GPoint from, GPoint to)
{
    printer.PrintLine(from, to, "lnt", kEndOfCommand);
}

inline void ThickLine(GPrint& printer, int width, GPoint from, GPoint to)
{
    printer.PrintLine(
        Format("%d PU setlinewidth %d PU %d PU %d PU %d PU nosetlnt \n", width, from.x, from.y, to.x, to.y));
}

/// Texts leave the printer in the text font.
inline void ResetFont(GPrint& printer, Ending ending = Ending::EmptyLine)
{
    printer.PrintLine("setmusicfont", EndWord(ending));
}

/// In the text font (Times 14, whose widths the screen's text font has too), on the base line from `pen`.
inline void ShowText(GPrint& printer, GPoint pen, std::string_view text)
{
    if (text.empty())
        return;
    printer.DrawText(pen, text, FontSlot::Text);
    ResetFont(printer);
}

}  // namespace partora::print

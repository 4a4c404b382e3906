// The square brackets and braces that join parts at the left of each system.
#include "core/score/parentesi.h"
#include "print/symbol_print.h"

namespace partora {

void Print(GPrint& printer, const ParQuadra& bracket)
{
    const GPoint at = bracket.GetPos();
    printer.SetColor(bracket.GetShownColor());
    printer.DrawBracket({{at.x, at.y + bracket.GetHeight()}, {at.x + Parentesi::kWidth, at.y}});
}

void Print(GPrint& printer, const ParGraffa& brace)
{
    // Its place is the left edge of what the font's letter covers, its pen two units left of the systems' line.
    const GPoint at = brace.GetPos();
    printer.SetColor(brace.GetShownColor());
    printer.DrawBrace({{at.x, at.y + brace.GetHeight()}, {at.x + kPrintedBraceWidth, at.y}});
}

void Print(GPrint& printer, ListaParentesi& brackets, std::size_t system)
{
    for (Parentesi& bracket : brackets) {
        // One whose parts are not both in the system keeps the place that it took last on the page. Where it has
        // none there, it prints nothing: a place from another page or an earlier print would join no staves.
        if (!bracket.LayOut(system) && bracket.GetPos() == GPoint{})
            continue;
        if (bracket.GetKind() == Kind::ParGraffa)
            Print(printer, static_cast<const ParGraffa&>(bracket));
        else
            Print(printer, static_cast<const ParQuadra&>(bracket));
    }
}

void PrintBrackets(GPrint& printer, ListaParentesi& brackets, std::size_t systems)
{
    for (Parentesi& bracket : brackets)
        bracket.SetPos(GPoint{});
    for (std::size_t system = 0; system < systems; ++system)
        Print(printer, brackets, system);
}

}  // namespace partora

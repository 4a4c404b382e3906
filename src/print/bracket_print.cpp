// The square brackets and braces that join parts at the left of each system.
#include "core/score/parentesi.h"
#include "print/gprint.h"
#include "print/symbol_print.h"

namespace partora {

void Print(GPrint& printer, const ParQuadra& bracket)
{
    const Provide<GDevice> printing(printer);
    bracket.Print();
}

void Print(GPrint& printer, const ParGraffa& brace)
{
    const Provide<GDevice> printing(printer);
    brace.Print();
}

void Print(GPrint& printer, ListaParentesi& brackets, std::size_t system)
{
    const Provide<GDevice> printing(printer);
    brackets.Print(system);
}

void PrintBrackets(GPrint& printer, ListaParentesi& brackets, std::size_t systems)
{
    for (Parentesi& bracket : brackets)
        bracket.SetPos(GPoint{});
    for (std::size_t system = 0; system < systems; ++system)
        Print(printer, brackets, system);
}

}  // namespace partora

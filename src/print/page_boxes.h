/// The free texts and pictures of a page, on paper.
#pragma once

#include "core/score/pagina.h"
#include "print/gprint.h"

namespace partora {

/// Every box of that page, in the page's order; nothing when there is no such page.
void PrintPagina(GPrint& printer, const ListaPagine& pages, int page);
void Print(GPrint& printer, const CasellaTxt& box);
void Print(GPrint& printer, const CasellaImg& box);

}  // namespace partora

/// The free texts and pictures of a page, on paper.
#pragma once

#include "core/score/pagina.h"
#include "print/gprint.h"

namespace partora {

/// Pictures are loaded now, at the printer's resolution; one that cannot be is left out.
void PrintPagina(GPrint& printer, const ListaPagine& pages, int page);

}  // namespace partora

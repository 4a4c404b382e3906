/// The elements of page formats and page boxes, which the main score and the parts have alike.
#pragma once

#include "xmlscore/element.h"
#include "xmlscore/names.h"

namespace partora::xml {

void WritePageFormats(std::string& out, const PageSetup& setup, const LineCount& count);
void WritePages(std::string& out, const ListaPagine& pages);
/// Takes the formats and the pages from among the children of `parent`.
void ReadPageSetup(Element parent, PageSetup& setup, const LineCount& count);

}  // namespace partora::xml

/// The elements of page formats and page boxes, which the main score and the parts have alike.
#pragma once

#include "xmlscore/element.h"
#include "xmlscore/names.h"

namespace partora::xml {

/// Each answers what its last element added, as the count of its characters.
/// A text or an image box.
int SaveXML(std::string& out, const Casella& box);
int SaveXML(std::string& out, const Pagina& page);
int SaveComputerView(std::string& out, const PrintParams& screen);
int SavePrintView(std::string& out, const PrintParams& print, const LineCount& count);
int SaveXML(std::string& out, const ListaPagine& pages);
/// Takes the formats and the pages from among the children of `parent`. Answers whether there were any.
bool ReadPageSetup(Element parent, PageSetup& setup, const LineCount& count);

}  // namespace partora::xml

/// The window that shows the result of a search.
#pragma once

#include "analysis/result_page.h"

class wxFrame;
class wxWindow;

namespace partora::analysis {

/// The window owns the page. It closes with its parent, so that it never keeps the program running by itself.
wxFrame& OpenResultWindow(wxWindow* parent, std::unique_ptr<ResultPage> page);

}  // namespace partora::analysis

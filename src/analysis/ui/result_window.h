/// The window that shows the result of a search.
#pragma once

#include "analysis/result_page.h"

class wxFrame;
class wxWindow;

namespace partora::analysis {

/// The window owns the page. Without a parent it stays open after the score window that it came from.
wxFrame& OpenResultWindow(wxWindow* parent, std::unique_ptr<ResultPage> page);

}  // namespace partora::analysis

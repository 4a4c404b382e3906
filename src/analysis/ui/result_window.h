/// The windows that show the results of searches.
#pragma once

#include "analysis/result_page.h"

class wxFrame;

namespace partora::analysis {

/// Frames without a parent, so that they stay open after the score window that they came from.
class ResultFrames : public PageFrames {
public:
    PageFrame* Open(ResultPage& page, int height, int width) override;
};

/// Hands the page to its frame and shows it. False for a page that was never opened.
bool ShowResultPage(std::unique_ptr<ResultPage> page);
/// Closes the result window that opened last, of those still open.
void DestroyAnalysisWindow();

}  // namespace partora::analysis

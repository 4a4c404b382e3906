#include "analysis/ui/result_window.h"

#include "base/ui/wx_text.h"

#include <wx/frame.h>
#include <wx/html/htmlwin.h>

namespace partora::analysis {

namespace {

class ResultHtmlWindow : public wxHtmlWindow {
public:
    ResultHtmlWindow(wxWindow* parent, std::unique_ptr<ResultPage> page)
        : wxHtmlWindow(parent, wxID_ANY, wxDefaultPosition, parent->GetClientSize(), wxHW_SCROLLBAR_AUTO, "htmlWindow"),
          m_page(std::move(page))
    {
        SetPage(ToWx(m_page->GetHtml()));
    }

    void OnLinkClicked(const wxHtmlLinkInfo& link) override { m_page->OnLink(FromWx(link.GetHref())); }

private:
    std::unique_ptr<ResultPage> m_page;
};

}  // namespace

wxFrame& OpenResultWindow(wxWindow* parent, std::unique_ptr<ResultPage> page)
{
    auto* frame =
        new wxFrame(parent, wxID_ANY, "", wxDefaultPosition, {640, 460}, wxDEFAULT_FRAME_STYLE, "result_page");
    new ResultHtmlWindow(frame, std::move(page));
    frame->Show();
    return *frame;
}

}  // namespace partora::analysis

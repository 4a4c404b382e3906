#include "analysis/ui/result_window.h"

#include "base/ui/wx_text.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <wx/app.h>
#include <wx/fontenum.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>

namespace partora::analysis {

namespace {

constexpr const char* kResultPageName = "result_page";

/// Owns its page once the page is shown.
class ResultHtmlWindow : public wxHtmlWindow {
public:
    ResultHtmlWindow(wxWindow* parent, ResultPage& page)
        : wxHtmlWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO, "htmlWindow"),
          m_page(page)
    {
    }

    void Keep(std::unique_ptr<ResultPage> page) { m_kept = std::move(page); }
    void OnLinkClicked(const wxHtmlLinkInfo& link) override { m_page.OnLink(FromWx(link.GetHref())); }

private:
    ResultPage& m_page;
    std::unique_ptr<ResultPage> m_kept;
};

class ResultFrame : public wxFrame, public PageFrame {
public:
    ResultFrame(ResultPage& page, const wxSize& size)
        : wxFrame(nullptr, wxID_ANY, "", wxDefaultPosition, size, wxDEFAULT_FRAME_STYLE, kResultPageName),
          m_view(new ResultHtmlWindow(this, page))
    {
    }

    using wxFrame::Show;
    void ShowHtml(const std::string& text) override { m_view->SetPage(ToWx(text)); }
    void Show(std::unique_ptr<ResultPage> page) override
    {
        m_view->Keep(std::move(page));
        Show(true);
    }
    void Discard() override { Destroy(); }

private:
    ResultHtmlWindow* m_view;
};

/// A page takes a font face only from the families that the toolkit lists. Pango lists the fonts that the program
/// added itself as they were after the first of them, so the notation of a rhythm would show as digits.
void ListAddedFonts()
{
    PangoFontMap* fonts = pango_cairo_font_map_get_default();
    if (!PANGO_IS_FC_FONT_MAP(fonts))
        return;
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fonts));
    wxFontEnumerator::InvalidateCache();
}

}  // namespace

PageFrame* ResultFrames::Open(ResultPage& page, int height, int width)
{
    ListAddedFonts();
    return new ResultFrame(page, height != 0 && width != 0 ? wxSize(width, height) : wxDefaultSize);
}

bool ShowResultPage(std::unique_ptr<ResultPage> page)
{
    PageFrame* frame = page->GetFrame();
    if (frame)
        frame->Show(std::move(page));
    return frame != nullptr;
}

void DestroyAnalysisWindow()
{
    for (auto node = wxTopLevelWindows.GetLast(); node; node = node->GetPrevious()) {
        wxWindow* window = node->GetData();
        if (window->GetName() == kResultPageName && !wxTheApp->IsScheduledForDestruction(window)) {
            window->Destroy();
            return;
        }
    }
}

}  // namespace partora::analysis

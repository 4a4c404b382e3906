#include "analysis/ui/result_window.h"

#include "base/ui/wx_text.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <wx/fontenum.h>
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

wxFrame& OpenResultWindow(wxWindow* parent, std::unique_ptr<ResultPage> page)
{
    ListAddedFonts();
    auto* frame =
        new wxFrame(parent, wxID_ANY, "", wxDefaultPosition, {640, 460}, wxDEFAULT_FRAME_STYLE, "result_page");
    new ResultHtmlWindow(frame, std::move(page));
    frame->Show();
    return *frame;
}

}  // namespace partora::analysis

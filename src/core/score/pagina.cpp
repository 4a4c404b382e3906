#include "core/score/pagina.h"

#include "base/text.h"
#include "core/graphics/gscreen.h"
#include "core/score/score_services.h"

namespace partora {

GPoint Casella::GetCorner() const
{
    const auto toUnits = [](float value) {
        return static_cast<int>(std::clamp(value / Screen().GetZoom(), -1e6F, 1e6F));
    };
    return {toUnits(x), toUnits(y)};
}

void Casella::MoveTo(GPoint point)
{
    x = static_cast<float>(point.x) * Screen().GetZoom();
    y = static_cast<float>(point.y) * Screen().GetZoom();
}

void CasellaTxt::Draw()
{
    constexpr int kInset = 5;
    SetPos(GetCorner() - GPoint{0, height});
    // The frame is a handle for the mouse, so it goes to the screen only.
    Screen().SetColor(GetShownColor() == kForeColor ? Color::Grey : GetShownColor());
    Screen().DrawRect(GetRect(), false);

    CurDevice().SetColor(GetShownColor());
    GPoint corner = GetCorner() - GPoint{0, kInset};
    for (const std::string_view line : SplitLines(content)) {
        // A backslash announces a music sign to the printer, and takes no room itself.
        const TextExtent size = MeasureText(font, ReplaceAll(line, "\\", ""));
        const int spare = width - size.width;
        CurDevice().DrawString(corner + GPoint{alignment == Alignment::Left    ? 0
                                               : alignment == Alignment::Right ? spare
                                                                               : spare / 2,
                                               0},
                               line, font);
        corner.y -= size.height;
    }
}

bool CasellaTxt::Inspect()
{
    return Use<ScoreDialogs>().EditTextBox(*this);
}

void CasellaImg::Draw()
{
    SetPos(GetCorner());
    if (!m_picture)
        m_picture = Use<ScorePackage>().LoadPicture(content, width, height);
    if (m_picture)
        CurDevice().DrawPicture(GetPos() + GPoint{0, height - m_picture->height}, *m_picture);
}

bool CasellaImg::Inspect()
{
    return Use<ScoreDialogs>().EditImageBox(*this);
}

Casella* ListaPagine::FindCasella(GPoint point, int page) const
{
    const auto boxes = m_pages.find(page);
    if (boxes == m_pages.end())
        return nullptr;
    const auto found = std::ranges::find_if(boxes->second, [&](const Casella& box) { return box.IsPointIn(point); });
    return found == boxes->second.end() ? nullptr : &*found;
}

std::unique_ptr<Casella> ListaPagine::RemoveCasella(const DrawObject* box)
{
    for (auto& [number, page] : m_pages) {
        if (std::unique_ptr<Casella> removed = page.Take(dynamic_cast<const Casella*>(box)))
            return removed;
    }
    return nullptr;
}

void ListaPagine::DrawPagina(int page) const
{
    if (const auto boxes = m_pages.find(page); boxes != m_pages.end())
        std::ranges::for_each(boxes->second, &Casella::Draw);
}

}  // namespace partora

/*
 * Keeps free text and picture boxes by page number, and creates, copies, finds, draws and removes
 * them. A box stores its corner in page units, and drawing converts that to drawing units, sets
 * the box's position from it and then sends the content to the current device. Pictures are read
 * when first drawn and kept after that, from the package or, for an image score, from the page's
 * own file. A box that the user adds passes its dialog before it joins a page, so cancelling
 * leaves neither a box nor a new page behind.
 */
#include "core/score/pagina.h"

#include "base/image_index.h"
#include "base/prompts.h"
#include "base/text.h"
#include "core/graphics/gscreen.h"
#include "core/score/score_services.h"

#include <string_view>
#include <system_error>
#include <utility>

namespace partora {

GPoint Casella::GetCorner() const
{
    const auto toUnits = [](float value) {
        // Clamped before the cast, because converting a float beyond the range of int is
        // undefined. The fraction is dropped: 99 at zoom 2 gives 49.
        return static_cast<int>(std::clamp(value / Screen().GetZoom(), -1e6F, 1e6F));
    };
    return {toUnits(x), toUnits(y)};
}

// The inverse of GetCorner at the same zoom: drawing unit 50 at zoom 2 is stored as 100.
void Casella::MoveTo(GPoint point)
{
    x = static_cast<float>(point.x) * Screen().GetZoom();
    y = static_cast<float>(point.y) * Screen().GetZoom();
}

void CasellaTxt::Draw()
{
    // The corner is the top of the text while the extents reach upwards from the position, so the
    // position lies one height below the corner.
    SetPos(GetCorner() - GPoint{0, height});
    // The frame is a handle for the mouse, so it goes to the screen only.
    Screen().SetColor(GetShownColor() == kForeColor ? Color::Grey : GetShownColor());
    Screen().DrawRect(GetRect(), false);
    DrawText();
}

void CasellaTxt::DrawText()
{
    constexpr int kInset = 5;
    CurDevice().SetColor(GetShownColor());
    GPoint corner = GetCorner() - GPoint{0, kInset};
    for (const std::string_view line : SplitLines(m_content)) {
        // A backslash announces a music sign to the printer, and takes no room itself.
        const TextExtent size = MeasureText(m_font, ReplaceAll(line, "\\", ""));
        // In a box 100 wide, a line of 60 leaves 40: it starts at 0 when left aligned, at 40 when
        // right aligned and at 20 when centred.
        const int spare = width - size.width;
        CurDevice().DrawString(corner + GPoint{alignment == Alignment::Left    ? 0
                                               : alignment == Alignment::Right ? spare
                                                                               : spare / 2,
                                               0},
                               line, m_font);
        corner.y -= size.height;
    }
}

std::unique_ptr<Casella> CasellaTxt::Clone() const
{
    auto copy = std::make_unique<CasellaTxt>();
    copy->alignment = alignment;
    copy->m_font = m_font;
    copy->m_content = m_content;
    return copy;
}

bool CasellaTxt::Inspect()
{
    return Use<ScoreDialogs>().EditTextBox(*this);
}

namespace {

/// The name that stands for the main score's pages, and not for a part's.
constexpr std::string_view kMainScorePages = "Main Score";

// Deletes only a copy that was extracted for the caller. The error is not looked at, so a copy
// that cannot be deleted stays behind without a message.
void ForgetExtracted(const ScorePackage::PackageFile& file)
{
    if (file.extracted) {
        std::error_code error;
        Use<Disk>().Remove(file.path, error);
    }
}

}  // namespace

void WithPictureFile(const std::string& name, const std::function<void(const Path&)>& read)
{
    const ScorePackage::PackageFile file = Use<ScorePackage>().FindPicture(name);
    if (!file.path.empty() && FileExists(file.path))
        read(file.path);
    // Runs after `read` has returned, so `read` must finish with the file and not keep its path
    // for later.
    ForgetExtracted(file);
}

void CasellaImg::LoadImage(const Path& path, int boxHeight, int boxWidth)
{
    m_picture = Use<ScorePackage>().ReadPicture(path, boxWidth, boxHeight);
}

void CasellaImg::Draw()
{
    SetPos(GetCorner());
    if (!m_picture && m_page)
        LoadImage(m_page->file, m_page->height, m_page->width);
    else if (!m_picture)
        WithPictureFile(m_content, [this](const Path& file) { LoadImage(file, height, width); });
    // Lines the picture's top up with the box's top: a picture 80 high in a box 100 high is raised
    // by 20.
    if (m_picture)
        CurDevice().DrawPicture(GetPos() + GPoint{0, height - m_picture->height}, *m_picture);
}

std::unique_ptr<Casella> CasellaImg::Clone() const
{
    auto copy = std::make_unique<CasellaImg>();
    copy->height = height;
    copy->width = width;
    copy->m_content = m_content;
    return copy;
}

bool CasellaImg::Inspect()
{
    return Use<ScoreDialogs>().EditImageBox(*this);
}

void Pagina::Draw()
{
    std::ranges::for_each(*this, &Casella::Draw);
}

bool Pagina::DeleteSym(const DrawObject& box)
{
    // Take hands over ownership and the temporary ends with this statement, so `box` must not be
    // used after a true result.
    return Take(dynamic_cast<const Casella*>(&box)) != nullptr;
}

Pagina* ListaPagine::GetPagina(int number, bool create)
{
    const auto found = std::ranges::find(m_pages, number, &Pagina::GetNumber);
    if (found != m_pages.end())
        return &*found;
    return create ? &m_pages.emplace_back(number) : nullptr;
}

const Pagina* ListaPagine::GetPagina(int number) const
{
    const auto found = std::ranges::find(m_pages, number, &Pagina::GetNumber);
    return found == m_pages.end() ? nullptr : &*found;
}

Casella& ListaPagine::DropCopy(const Casella& box, GPoint point, int page)
{
    std::unique_ptr<Casella> copy = box.Clone();
    // A text's clone keeps the initial size, so the point becomes its top. A picture's clone has
    // its size, and its corner is the bottom: dropped at y 200 with a height of 80, it is stored
    // at 120, which puts its top at the point.
    const bool sized = copy->height != Casella::kInitialSize && copy->width != Casella::kInitialSize;
    copy->MoveTo(point - GPoint{0, sized ? copy->height : 0});
    return AddCasella(std::move(copy), page);
}

bool ListaPagine::AddTextBox(GPoint point, int page)
{
    constexpr int kPointSize = 14;
    auto box = std::make_unique<CasellaTxt>();
    // The page-text dialog starts left aligned, in 14-point Arial.
    box->alignment = Alignment::Left;
    box->SetFont({.face = "Arial", .pointSize = kPointSize});
    box->MoveTo(point);
    if (!box->Inspect())
        return false;
    AddCasella(std::move(box), page);
    Use<ScorePackage>().NotifyModified();
    return true;
}

bool ListaPagine::AddImageBox(const GRect& rectangle, int page)
{
    constexpr int kSmallestPicture = 6;
    // The shorter side decides: 40 by 5 is refused, 6 by 6 is accepted.
    if (std::min(rectangle.Width(), rectangle.Height()) < kSmallestPicture) {
        InfoBox("Please drag mouse for defining image size!");
        return false;
    }
    auto box = std::make_unique<CasellaImg>();
    box->MoveTo({rectangle.left, rectangle.bottom});
    box->width = rectangle.Width();
    box->height = rectangle.Height();
    if (!box->Inspect())
        return false;
    AddCasella(std::move(box), page);
    Use<ScorePackage>().NotifyModified();
    return true;
}

bool ListaPagine::LoadImagePages(const std::string& name)
{
    const std::string prefix = name == kMainScorePages ? "main" : name;
    const ScorePackage::ImageIndex found = Use<ScorePackage>().FindImageIndex(prefix + "_index.txt");
    const std::optional<std::string> index = found.index.path.empty() ? std::nullopt : ReadFile(found.index.path);
    // The index is in memory by now, so its extracted copy can go, whether or not the reading
    // succeeded.
    ForgetExtracted(found.index);
    if (!index)
        return false;
    int page = 1;
    for (ImagePage& read : ParseImageIndex(*index)) {
        auto box = std::make_unique<CasellaImg>();
        // Pages count from 1 in the order of the index, and the same number names the file and the
        // page: for the main score, main1.png goes to page 1.
        box->SetPageImage({found.imageFolder / PathFromText(prefix + std::to_string(page) + ".png"), read.width,
                           read.height, std::move(read.lines)});
        AddCasella(std::move(box), page++);
    }
    return true;
}

Casella* ListaPagine::FindCasella(GPoint point, int page) const
{
    const Pagina* boxes = GetPagina(page);
    if (!boxes)
        return nullptr;
    const auto found = std::ranges::find_if(*boxes, [&](const Casella& box) { return box.IsPointIn(point); });
    return found == boxes->end() ? nullptr : &*found;
}

// Unlike Pagina::DeleteSym, this leaves the box alive and passes it to the caller. A missing page
// is not created.
std::unique_ptr<Casella> ListaPagine::RemoveCasella(const DrawObject* box, int page)
{
    Pagina* boxes = GetPagina(page, false);
    return boxes ? boxes->Take(dynamic_cast<const Casella*>(box)) : nullptr;
}

void ListaPagine::DrawPagina(int page)
{
    if (Pagina* boxes = GetPagina(page, false))
        boxes->Draw();
}

}  // namespace partora

#include "print/page_boxes.h"

#include "base/text.h"
#include "core/graphics/gscreen.h"
#include "core/score/score_services.h"

namespace partora {
namespace {

/// Between the box's top and the base line of its first line, less the height of a line.
constexpr int kFirstBaseLine = 5;

/// A place of the page in drawing units, in the box's own precision.
double ToUnits(float place)
{
    return place / Screen().GetZoom();
}

}  // namespace

/// Each line at the box's left or right edge or centred in it, measured without the backslashes that announce signs
/// of the music font. The lines are a line of the whole text apart, its height as the screen measures it in one line.
void Print(GPrint& printer, const CasellaTxt& box)
{
    const std::string text = box.GetContent();
    if (text.empty())
        return;
    const SystemFont font = box.GetFont();
    const double left = ToUnits(box.x);
    const double top = ToUnits(box.y);
    const int height = MeasureText(font, ReplaceAll(text, "\n", "")).height;
    double drop = 0;
    for (const std::string_view line : SplitLines(text)) {
        const int spare = box.width - MeasureText(font, ReplaceAll(line, "\\", "")).width;
        const int shift = box.alignment == Alignment::Left ? 0 : box.alignment == Alignment::Right ? spare : spare / 2;
        printer.ShowBoxLine({left + shift, top - drop - height + kFirstBaseLine}, line, font);
        drop += height;
    }
}

/// The picture at all its pixels, standing on the box's upper edge and as large as fits into it; a page of an image
/// score stretched over its box. Pictures are read now, whether or not the box was shown; one that cannot be is left
/// out.
void Print(GPrint& printer, const CasellaImg& box)
{
    if (box.width <= 0 || box.height <= 0)
        return;
    constexpr int kAllPixels = -1;
    if (const PageImage* page = box.GetPageImage()) {
        if (const auto picture = Use<ScorePackage>().ReadPicture(page->file, kAllPixels, kAllPixels))
            printer.DrawStretched({ToUnits(box.x), ToUnits(box.y)}, box.width, box.height, *picture);
        return;
    }
    WithPictureFile(box.GetContent(), [&](const Path& file) {
        const auto picture = Use<ScorePackage>().ReadPicture(file, kAllPixels, kAllPixels);
        if (picture)
            printer.DrawFitted({ToUnits(box.x), ToUnits(box.y)}, box.width, box.height, *picture);
    });
}

void PrintPagina(GPrint& printer, const ListaPagine& pages, int page)
{
    const Pagina* boxes = pages.GetPagina(page);
    if (!boxes)
        return;
    for (Casella& box : *boxes) {
        if (const auto* image = dynamic_cast<const CasellaImg*>(&box))
            Print(printer, *image);
        else if (const auto* words = dynamic_cast<const CasellaTxt*>(&box))
            Print(printer, *words);
    }
}

}  // namespace partora

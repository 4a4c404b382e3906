#include "print/page_boxes.h"

#include "core/score/score_services.h"

namespace partora {
namespace {

void PrintPicture(GPrint& printer, const CasellaImg& box)
{
    constexpr int kPixelsPerUnit = 4;
    constexpr int kMostPixels = 5000;
    if (box.width <= 0 || box.height <= 0)
        return;
    const double factor = std::min<double>(kPixelsPerUnit, double{kMostPixels} / std::max(box.width, box.height));
    WithPictureFile(box.GetContent(), [&](const Path& file) {
        const auto picture = Use<ScorePackage>().ReadPicture(file, static_cast<int>(box.width * factor),
                                                             static_cast<int>(box.height * factor));
        if (picture)
            printer.DrawFitted(box.GetCorner(), box.width, box.height, *picture);
    });
}

}  // namespace

void PrintPagina(GPrint& printer, const ListaPagine& pages, int page)
{
    const Pagina* boxes = pages.GetPagina(page);
    if (!boxes)
        return;
    for (Casella& box : *boxes) {
        if (const auto* image = dynamic_cast<const CasellaImg*>(&box))
            PrintPicture(printer, *image);
        else
            box.Draw();
    }
}

}  // namespace partora

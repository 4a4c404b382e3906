/*
 * Measures and paints text through Pango, with both paths laying it out in `LayOut` so that they
 * agree on its size. They share one layout object, which each call overwrites: its result must be
 * used before the next call and not be freed.
 */
#include "core/graphics/system_font.h"

#include "base/text.h"

#include <pango/pangocairo.h>

#include <algorithm>

namespace partora {
namespace {

/// Fixed, so that a page is laid out alike on every desktop.
constexpr double kDotsPerInch = 96;

PangoLayout* MakeLayout()
{
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_cairo_context_set_resolution(context, kDotsPerInch);
    PangoLayout* layout = pango_layout_new(context);
    // The layout holds its own reference to the context.
    g_object_unref(context);
    return layout;
}

PangoLayout* LayOut(const SystemFont& font, std::string_view text)
{
    static PangoLayout* const layout = MakeLayout();

    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, Latin1ToUtf8(font.face).c_str());
    // Pango counts in fractions of a point: 12 points become 12288 units, and 0 or less is raised
    // to 1 point first.
    pango_font_description_set_size(description, std::clamp(font.pointSize, 1, 1000) * PANGO_SCALE);
    // Indexed by the enum values of the font, so the order here must follow theirs.
    constexpr PangoWeight kWeights[] = {PANGO_WEIGHT_NORMAL, PANGO_WEIGHT_LIGHT, PANGO_WEIGHT_BOLD};
    constexpr PangoStyle kStyles[] = {PANGO_STYLE_NORMAL, PANGO_STYLE_ITALIC, PANGO_STYLE_OBLIQUE};
    pango_font_description_set_weight(description, kWeights[static_cast<int>(font.weight)]);
    pango_font_description_set_style(description, kStyles[static_cast<int>(font.style)]);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);

    // A new list each time, or an underline would carry over to the next text.
    PangoAttrList* attributes = pango_attr_list_new();
    if (font.underlined)
        pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);

    pango_layout_set_text(layout, Latin1ToUtf8(text).c_str(), -1);
    return layout;
}

}  // namespace

TextExtent MeasureText(const SystemFont& font, std::string_view text)
{
    TextExtent extent;
    pango_layout_get_pixel_size(LayOut(font, text), &extent.width, &extent.height);
    return extent;
}

void PaintText(cairo_t* context, const SystemFont& font, std::string_view text)
{
    pango_cairo_show_layout(context, LayOut(font, text));
    // Drops the current point that the text leaves behind, so that later lines do not start from
    // it.
    cairo_new_path(context);
}

}  // namespace partora

/*
 * Takes outlines, advances and hinted bitmaps from font files through FreeType. Named, Text and
 * Advance go through Load, which traces a glyph in the font's own units and then scales it; Hinted
 * has FreeType render the pixels instead. All of them load into the one glyph slot of the face, so
 * each load replaces the last, and even these const methods must not run on the same face at once.
 */
#include "typeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <stdexcept>

namespace partora::fonts {
namespace {

Point ToPoint(const FT_Vector* vector)
{
    return {static_cast<double>(vector->x), static_cast<double>(vector->y)};
}

/// Follows the contours of an outline.
struct Tracer {
    std::vector<Contour> contours;
    Point pen;

    static int Add(void* tracer, const Segment& segment)
    {
        static_cast<Tracer*>(tracer)->contours.back().push_back(segment);
        static_cast<Tracer*>(tracer)->pen = segment.end;
        // FreeType goes on to the next step only after a 0.
        return 0;
    }

    static int Move(const FT_Vector* to, void* tracer)
    {
        static_cast<Tracer*>(tracer)->contours.emplace_back();
        static_cast<Tracer*>(tracer)->pen = ToPoint(to);
        return 0;
    }

    static int Line(const FT_Vector* to, void* tracer) { return Add(tracer, Segment::Line(ToPoint(to))); }

    static int Conic(const FT_Vector* control, const FT_Vector* to, void* tracer)
    {
        // Raises a quadratic curve to a cubic one, whose control points lie two thirds of the way
        // from each end to the middle: from 0 over 3 to 6 gives 2 and 4. The pen must still be at
        // the curve's start here; Add moves it afterwards.
        const auto towardsControl = [middle = ToPoint(control)](Point end) {
            return Point{(end.x + 2 * middle.x) / 3, (end.y + 2 * middle.y) / 3};
        };
        return Add(tracer,
                   {towardsControl(static_cast<Tracer*>(tracer)->pen), towardsControl(ToPoint(to)), ToPoint(to)});
    }

    static int Cubic(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* tracer)
    {
        return Add(tracer, {ToPoint(first), ToPoint(second), ToPoint(to)});
    }
};

}  // namespace

Typeface::Typeface(std::string file) : m_file(std::move(file))
{
    if (FT_Init_FreeType(&m_library) != 0 || FT_New_Face(m_library, m_file.c_str(), 0, &m_face) != 0)
        throw std::runtime_error("cannot read " + m_file);
}

Typeface::~Typeface()
{
    // This also frees the faces opened with the library.
    FT_Done_FreeType(m_library);
}

std::pair<Shape, double> Typeface::Load(unsigned index, double size) const
{
    // Unscaled, the outline and the advance are both in font units, so one factor serves for both
    // below.
    FT_Load_Glyph(m_face, index, FT_LOAD_NO_SCALE);
    FT_Outline& outline = m_face->glyph->outline;
    const FT_Outline_Funcs steps{Tracer::Move, Tracer::Line, Tracer::Conic, Tracer::Cubic, 0, 0};
    Tracer tracer;
    FT_Outline_Decompose(&outline, &steps, &tracer);
    // Code that walks a contour starts from its last segment, which an empty one lacks.
    std::erase_if(tracer.contours, [](const Contour& contour) { return contour.empty(); });
    // TrueType outlines have their ink on the right, and a Contour needs it on the left.
    if (FT_Outline_Get_Orientation(&outline) == FT_ORIENTATION_FILL_RIGHT)
        std::ranges::transform(tracer.contours, tracer.contours.begin(), Reversed);

    // With 1000 units in the em and a size of 48, an advance of 500 becomes 24.
    const double factor = size / m_face->units_per_EM;
    return {Shape{tracer.contours}.Scale(factor), static_cast<double>(m_face->glyph->advance.x) * factor};
}

Shape Typeface::Named(const std::string& glyphName, double size) const
{
    const unsigned index = FT_Get_Name_Index(m_face, glyphName.c_str());
    if (index == 0)
        throw std::runtime_error(m_file + " has no glyph " + glyphName);
    return Load(index, size).first;
}

Shape Typeface::Text(std::string_view text, double size, double tracking) const
{
    Shape line;
    double x = 0;
    // Unsigned, so that codes above 127 stay positive as character codes. Advances of 20 and 22
    // with a tracking of 1 put three letters at 0, 21 and 44.
    for (const unsigned char character : text) {
        const auto [letter, advance] = Load(FT_Get_Char_Index(m_face, character), size);
        line = line + letter.Move(x, 0);
        x += advance + tracking;
    }
    return line;
}

Bitmap Typeface::Hinted(unsigned char character, int size) const
{
    FT_Set_Pixel_Sizes(m_face, 0, size);
    FT_Load_Char(m_face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
    const FT_Bitmap& pixels = m_face->glyph->bitmap;
    Bitmap bitmap;
    for (int row = 0; row < static_cast<int>(pixels.rows); ++row) {
        for (int column = 0; column < static_cast<int>(pixels.width); ++column) {
            // Eight pixels share a byte, the leftmost in the highest bit: column 10 is bit 0x20 of
            // byte 1. Rows are stored from the top down, while the bitmap's rows count upwards, so
            // a top of 9 makes the first row 8.
            if (pixels.buffer[row * pixels.pitch + column / 8] & 0x80 >> column % 8)
                bitmap.push_back({m_face->glyph->bitmap_left + column, m_face->glyph->bitmap_top - 1 - row});
        }
    }
    return bitmap;
}

double Typeface::Advance(unsigned char character, double size) const
{
    return Load(FT_Get_Char_Index(m_face, character), size).second;
}

const Typeface& MusicFace()
{
    // Opened at the first call, so a missing file throws there, and kept until the program ends.
    // The faces below work alike.
    static const Typeface face(MUSIC_OUTLINES "/emmentaler-20.otf");
    return face;
}

const Typeface& BraceFace()
{
    static const Typeface face(MUSIC_OUTLINES "/emmentaler-brace.otf");
    return face;
}

const Typeface& TextFace()
{
    static const Typeface face(TEXT_OUTLINES "/LiberationSerif-Regular.ttf");
    return face;
}

const Typeface& BoldFace()
{
    static const Typeface face(TEXT_OUTLINES "/LiberationSerif-Bold.ttf");
    return face;
}

const Typeface& ItalicFace()
{
    // This is the bold italic cut.
    static const Typeface face(TEXT_OUTLINES "/LiberationSerif-BoldItalic.ttf");
    return face;
}

}  // namespace partora::fonts

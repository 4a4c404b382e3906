/// An installed font that outlines are taken from. Whatever is missing throws `std::runtime_error`.
#pragma once

#include "bitmap.h"

#include <string>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace partora::fonts {

/// Sizes are the drawing units in an em.
class Typeface {
public:
    explicit Typeface(std::string file);
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    Shape Named(const std::string& glyphName, double size) const;
    /// Latin-1, from the origin on. `tracking` is added between the letters.
    Shape Text(std::string_view text, double size, double tracking = 0) const;
    /// Fitted to the pixels by the font's own hints; its base line is row 0 and its pen column 0.
    Bitmap Hinted(unsigned char character, int size) const;
    /// The way from this letter's pen to the next one's, unhinted, as the printer sets it.
    double Advance(unsigned char character, double size) const;

private:
    /// Also answers the advance.
    std::pair<Shape, double> Load(unsigned index, double size) const;

    std::string m_file;
    FT_LibraryRec_* m_library = nullptr;
    FT_FaceRec_* m_face = nullptr;
};

const Typeface& MusicFace();
const Typeface& BraceFace();
/// Both have the widths of the printer's Times-Roman and Times-Bold.
const Typeface& TextFace();
const Typeface& BoldFace();
const Typeface& ItalicFace();

}  // namespace partora::fonts

/*
 * Reads picture files into 32-bit pixels for display and printing. ReadPicture names the format,
 * decodes, scales and converts, and reports any failure as an empty result; Image::LoadFile turns
 * that into messages and keeps the picture for PrintPS.
 */
#include "media/image/image.h"

#include "base/prompts.h"
#include "base/text.h"
#include "print/gprint.h"

#include <Magick++.h>

namespace partora {
namespace {

using namespace std::string_view_literals;

constexpr std::size_t kLongestSide = 16384;

/// The format is always named, so that the library neither guesses nor takes orders from a file's name.
std::optional<std::string> FindFormat(const Path& file, std::string_view bytes)
{
    constexpr std::pair<std::string_view, const char*> kSignatures[] = {
        {"\x89PNG", "PNG"}, {"\xFF\xD8\xFF", "JPEG"}, {"GIF8", "GIF"},
        {"BM", "BMP"},      {"II*\0"sv, "TIFF"},      {"MM\0*"sv, "TIFF"},
    };
    for (const auto& [signature, format] : kSignatures) {
        if (bytes.starts_with(signature))
            return format;
    }
    // The name counts only when no signature matched, so a PNG file called x.tga is still read as
    // PNG.
    return EndsWithNoCase(file.string(), ".tga") ? std::optional("TGA") : std::nullopt;
}

void StartLibrary()
{
    // The static makes this run once, however often pictures are read.
    [[maybe_unused]] static const bool started = [] {
        Magick::InitializeMagick(nullptr);
        Magick::ResourceLimits::width(kLongestSide);
        Magick::ResourceLimits::height(kLongestSide);
        Magick::ResourceLimits::thread(1);
        return true;
    }();
}

Picture ToPicture(Magick::Image& image)
{
    Picture picture{static_cast<int>(image.columns()), static_cast<int>(image.rows()), {}};
    picture.pixels.resize(image.columns() * image.rows());
    image.write(0, 0, image.columns(), image.rows(), "BGRA", Magick::CharPixel, picture.pixels.data());
    const bool opaque = !image.matte();
    for (std::uint32_t& pixel : picture.pixels) {
        // Colours are multiplied by alpha: 0x80FF4000 becomes 0x80802000. Without a matte channel
        // the alpha is forced to full. Alpha sits in the top byte because BGRA bytes are read as
        // little-endian integers.
        const std::uint32_t alpha = opaque ? 0xFF : pixel >> 24;
        const auto scaled = [&](int shift) { return ((pixel >> shift & 0xFF) * alpha / 0xFF) << shift; };
        pixel = alpha << 24 | scaled(16) | scaled(8) | scaled(0);
    }
    return picture;
}

}  // namespace

std::optional<Picture> ReadPicture(const Path& file, int width, int height)
{
    const std::optional<std::string> bytes = ReadFile(file);
    const std::optional<std::string> format = bytes ? FindFormat(file, *bytes) : std::nullopt;
    if (!format)
        return std::nullopt;
    StartLibrary();
    try {
        Magick::Image image;
        // Keeps mere warnings from being thrown, which would reject a readable picture.
        image.quiet(true);
        image.subRange(1);
        image.read(Magick::Blob(bytes->data(), bytes->size()), Magick::Geometry(), *format);
        image.colorSpace(Magick::sRGBColorspace);
        const auto side = [](int wanted) {
            // A side of 0 or less leaves that direction free. Scaling keeps the proportions, so
            // 2000 x 1000 with width 500 and height 0 becomes 500 x 250.
            return wanted > 0 ? std::min<std::size_t>(wanted, kLongestSide) : kLongestSide;
        };
        if (width > 0 || height > 0)
            image.scale(Magick::Geometry(side(width), side(height)));
        return ToPicture(image);
    } catch (const Magick::Exception&) {
        return std::nullopt;
    }
}

bool Image::LoadFile(const Path& path, int height, int width)
{
    fileName = PathToText(path);
    // Cleared first, so a failed load does not leave the previous picture behind.
    bitmap.reset();
    this->width = this->height = 0;
    if (!FileExists(path)) {
        MessageBox("error 4 loading image file " + fileName);
        return false;
    }
    // ReadPicture takes width before height, the reverse of this method's own parameters.
    bitmap = ReadPicture(path, width, height);
    if (!bitmap) {
        MessageBox("error 5 loading image file " + fileName);
        return false;
    }
    // The size after scaling, which may differ from the one requested.
    this->width = bitmap->width;
    this->height = bitmap->height;
    return true;
}

void Image::PrintPS(GPrint& printer) const
{
    if (bitmap)
        printer.ScaleAndWriteImage(*bitmap, printWidth, printHeight, isImageScore);
}

}  // namespace partora

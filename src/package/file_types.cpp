/*
 * Sorts files by their names alone, without reading what is in them. One table ties each type to
 * its extensions and to a kind of component. Classifying walks the table from the top and takes
 * the first row that matches, and the kind is later looked up by type in the same table.
 */
#include "package/file_types.h"

#include "base/text.h"

#include <algorithm>

namespace partora {
namespace {

struct FileTypeInfo {
    FileType type;
    ItemKind kind;
    std::string_view extensions;
};

// `KindOf` uses the row it finds without checking for the end of the table, so a new `FileType`
// needs a row here. That is why `Rules` has one, though it is recognised by its whole name and
// lists no extensions.
constexpr FileTypeInfo kFileTypes[] = {
    {FileType::PostScript, ItemKind::Document, ".ps .eps"},
    {FileType::Pdf, ItemKind::Document, ".pdf"},
    {FileType::Text, ItemKind::Document, ".txt"},
    {FileType::Tiff, ItemKind::Image, ".tif .pcd .pcx .tga .tiff"},
    {FileType::Gif, ItemKind::Image, ".gif"},
    {FileType::Mp3, ItemKind::Audio, ".mp3"},
    {FileType::Wave, ItemKind::Audio, ".wav"},
    {FileType::Html, ItemKind::Document, ".htm .html"},
    {FileType::OtherDocument, ItemKind::Document,
     ".wk1 .wk2 .wk3 .wk4 .rtf .asc .pab .scd .ans .wps .wpd .wri .xls .doc .ppt .pub .swf .x32 .spl .spa .fla .dcr "
     ".dir .aam .aas .u32 .exe .a6r .a6p"},
    {FileType::Avi, ItemKind::Video, ".avi .qt .qts"},
    {FileType::Mpeg, ItemKind::Video,
     ".mpg .qtf .mpv .mp2 .mp1 .mpa .mpe .dv .aiff .aif .snd .wma .wmv .mpeg .mov .au"},
    {FileType::OtherScore, ItemKind::OtherScore, ".mus .sib .etf"},
    {FileType::Png, ItemKind::Image, ".png .pnm"},
    {FileType::Bmp, ItemKind::Image, ".bmp"},
    {FileType::Jpeg, ItemKind::Image, ".jpg .tifffe"},
    {FileType::Midi, ItemKind::Audio, ".mid .rmi"},
    {FileType::Rules, ItemKind::Extra, ""},
    {FileType::SymbolFont, ItemKind::Extra, ".fon .tbl .pfa .fog"},
};

bool EndsWithOneOf(std::string_view file, std::string_view extensions)
{
    // The dot belongs to each extension: "maps" does not count as a ".ps" file.
    return std::ranges::any_of(SplitWords(extensions), [&](auto extension) { return EndsWithNoCase(file, extension); });
}

}  // namespace

FileType ClassifyFileType(std::string_view file)
{
    // The name after the last separator: a colon in it is part of the name.
    const std::string_view name = file.substr(file.find_last_of("/\\") + 1);
    // This has to come before the table, where ".txt" would make it `Text`. Just these two
    // spellings count, so "Ruska.txt" is `Text`.
    if (name == "ruska.txt" || name == "RUSKA.TXT")
        return FileType::Rules;
    for (const FileTypeInfo& info : kFileTypes) {
        if (EndsWithOneOf(file, info.extensions))
            return info.type;
    }
    return FileType::Png;
}

ItemKind KindOf(FileType type)
{
    return std::ranges::find(kFileTypes, type, &FileTypeInfo::type)->kind;
}

bool IsPresentationFile(std::string_view file)
{
    // These are also in the `OtherDocument` row, so such a file still becomes a `Document`
    // component.
    return EndsWithOneOf(file, ".swf .x32 .spl .spa .fla .aas .u32");
}

}  // namespace partora

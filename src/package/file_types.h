/// What a file is, judged by its name.
#pragma once

#include "package/item.h"

namespace partora {

enum class FileType {
    PostScript = 0,
    Pdf = 1,
    Text = 2,
    Tiff = 3,
    Gif = 4,
    Mp3 = 5,
    Wave = 6,
    Html = 7,
    OtherDocument = 8,
    Avi = 9,
    Mpeg = 10,
    OtherScore = 11,
    Png = 12,  ///< Also what matches nothing else.
    Bmp = 13,
    Jpeg = 14,
    Midi = 15,
    Rules = 16,
    SymbolFont = 17,
};

FileType ClassifyFileType(std::string_view file);
/// The kind of component that a file of this type becomes.
ItemKind KindOf(FileType type);
/// Animations and presentations, which only their own players can show.
bool IsPresentationFile(std::string_view file);

}  // namespace partora

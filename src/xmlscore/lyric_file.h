/// The lyric file, which holds the syllables of one part with the addresses of their notes, and the lyric as a page.
#pragma once

#include "base/files.h"
#include "core/score/lista_sillabe.h"

namespace partora {

/// What a lyric file says about itself.
struct LyricHead {
    int partNumber = 0;
    std::string componentId;
    std::string language;
};

/// The whole file. None, after a word on the standard output, when a syllable's figure stands in no measure of its
/// part: the file that its address would lead to is not written.
std::optional<std::string> SalvaLyr(const ListaSillabe& lyrics, const LyricHead& head);

/// Binds the syllables to the figures of `part`; without one the lyric stands alone. None for a text that is not well
/// formed and, after a message, for the lyric of another part.
std::optional<ListaSillabe> ReadLyr(std::string_view text, const Spartito* part = nullptr);
/// Empty when the text is no lyric file.
std::string ReadLyricComponentId(std::string_view text);

}  // namespace partora

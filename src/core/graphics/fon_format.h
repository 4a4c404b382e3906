/// Where the fields of a ".fon" file lie, for its reader and for the generator that writes it.
#pragma once

#include <cstddef>

namespace partora::fon {

constexpr std::size_t kResourceAt = 464;
constexpr std::size_t kAscentAt = 538;
constexpr std::size_t kHeightAt = 552;
constexpr std::size_t kFirstCodeAt = 559;
constexpr std::size_t kLastCodeAt = 560;
constexpr std::size_t kGlyphTableAt = 582;
constexpr std::size_t kGlyphEntrySize = 4;

}  // namespace partora::fon

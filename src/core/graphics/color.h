/// The colours of the score, by the index that files and commands store.
#pragma once

#include <cstdint>

namespace partora {

/// 16 to 99 are black; from 100 on come the grey levels, darkest first.
enum class Color : std::int16_t {
    White = 0,
    Black = 1,
    LightGrey = 2,
    Grey = 3,
    SeaGreen = 4,
    Green = 5,
    Teal = 6,
    Blue = 7,
    Cyan = 8,
    Violet = 9,
    Magenta = 10,
    Red = 11,
    Orange = 12,
    Brown = 13,
    Yellow = 14,
    PaleYellow = 15,
    FirstGreyLevel = 100,
};

constexpr Color kForeColor = Color::Black;
constexpr Color kHighlightColor = Color::Red;
/// Marks a measure or a chord by a frame around it.
constexpr Color kFrameColor = Color::Blue;
constexpr Color kWindowBackColor = Color::White;
constexpr Color kPaletteButtonColor = Color::LightGrey;
constexpr Color kLightBevelColor = Color::White;
constexpr Color kDarkBevelColor = Color::Grey;

/// The colour by which a layer, counted from 0, is told from the others.
constexpr Color GetEditColour(int layer)
{
    using enum Color;
    constexpr Color kLayerColors[] = {Blue, Red,    Yellow,  SeaGreen, Green, Teal,
                                      Cyan, Violet, Magenta, Orange,   Brown, PaleYellow};
    return layer >= 0 && layer < 12 ? kLayerColors[layer] : Red;
}

/// As 0xRRGGBB.
constexpr std::uint32_t ToRgb(Color color)
{
    constexpr std::uint32_t kNamed[] = {0xFFFFFF, 0x000000, 0xC0C0C0, 0x808080, 0x00CE67, 0x00FF00, 0x00BBBB, 0x0000FF,
                                        0x00FFFF, 0x8000FF, 0xFF00FF, 0xFF0000, 0xFF8000, 0x804000, 0xFFFF00, 0xFFFFAE};
    const int index = static_cast<int>(color);
    if (color >= Color::FirstGreyLevel)
        return (index - static_cast<int>(Color::FirstGreyLevel)) % 256 * 0x010101;
    return color >= Color::White && color <= Color::PaleYellow ? kNamed[index] : 0;
}

}  // namespace partora

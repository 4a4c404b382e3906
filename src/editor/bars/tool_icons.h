/// The editor's pictures, drawn from the SVG files of the installed data at whatever size the screen needs.
#pragma once

#include <wx/bmpbndl.h>

#include <array>
#include <string>

namespace partora {

/// Drawn in the theme's text colour.
wxBitmapBundle LoadToolIcon(const std::string& name);
wxBitmapBundle LoadWelcomePicture();

struct HeadChoice {
    int index;  ///< the head tool's place among its pictures, some of which it never shows
    int kind;
    const char* icon;
};

/// The note heads in the order in which the head tool offers them.
constexpr std::array<HeadChoice, 10> kHeadCycle{{
    {0, 0, "head_classic"},
    {1, 4, "head_circle_x"},
    {2, 7, "head_cross"},
    {3, 6, "head_x"},
    {4, 8, "head_double_sharp"},
    {5, 9, "head_diamond"},
    {7, 18, "head_rhythmic"},
    {10, 1, "head_letter"},
    {11, 2, "head_boxed_letter"},
    {14, 3, "head_reversed_letter"},
}};

}  // namespace partora

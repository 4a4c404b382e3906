/// The words of which the recipes in the glyph table are made.
#pragma once

#include "shape.h"

#include <string>

namespace partora::fonts {

// Geometry.
Shape Polygon(std::vector<Point> corners);
/// A polygon's border alone.
Shape Outline(const std::vector<Point>& corners);
Shape Line(double x1, double y1, double x2, double y2, double width);
Shape Box(double left, double bottom, double right, double top);
Shape Frame(double left, double bottom, double right, double top, double width);
Shape Disc(double x, double y, double radius);
Shape Ring(double x, double y, double radius, double width = 0.8);
/// Along the x axis. Two of them join when one is moved by its length.
Shape Wave(double length, int periods);
Shape Arch(double length, double height);
Shape Arrow(double length);

// From the installed fonts.
/// A glyph of the music font, at the size of our staff.
Shape Feta(const std::string& name);
/// Of a time signature: two spaces high.
Shape FetaDigit(int digit);
/// Of a finger or a string.
Shape Digit(int digit);
Shape Roman(int number);
Shape Dynamic(std::string_view letters);
Shape Italic(std::string_view text, double size);
/// Open to the right, centred on the x axis.
Shape Brace(double height);

// Music.
/// The 8 of an octave clef, by the middle of its foot.
Shape Eight(double x, double y);
Shape Bracketed(const Shape& sign);
/// Frames 0 to 3 are none, brackets, a circle and a bold circle.
Shape Framed(const Shape& sign, int frame);
/// In the two middle spaces of a staff whose bottom line is the x axis.
Shape RepeatDots(double x);
/// The mute of a string instrument.
Shape Comb();
Shape Staff(double width, double pitch);
/// With its stem and flags; 0 is a breve, 8 a 128th.
Shape WholeNote(int value);
/// Made to fit a palette button.
Shape Icon(const Shape& sign);
/// A clef of a palette button, no larger than the staff of four-pixel spaces that it stands on, with the line that it
/// names `rise` pixels above the pen.
Shape ClefIcon(const Shape& clef, double rise);
/// A sign of a palette button whose ink is centred `middle` pixels right of the pen and begins `rise` pixels above it,
/// where the button's face puts it over its note.
Shape SignIcon(const Shape& sign, double middle, double rise);
/// The black note under the signs of the palette buttons: its stem goes down, as the signs stand above it.
Shape CarrierNote();

}  // namespace partora::fonts

/// The texts of figures and of their signs.
#pragma once

#include "core/score/battuta.h"

namespace partora::vds {

/// A file and the text of a copied measure differ in their blanks, and in some of what they carry.
enum class TextForm { File, Measure };

/// The format has no escape, so a quote becomes an apostrophe and a line end a blank.
std::string Quote(std::string_view text);

std::string FormatClef(const Chiave& clef);
std::string FormatKey(int key);
/// The four numbers of a spacing, as figures and layers write them.
std::string FormatSpacing(const Spacing& main, const Spacing& part);

/// The signs of one head, those of a note or chord as a whole, those of any figure, and the last three of these.
std::string FormatHeadSigns(const Nota& note);
std::string FormatNoteSigns(const Nota& note);
std::string FormatFigureSigns(const Figura& figure);
std::string FormatTags(const Figura& figure);

}  // namespace partora::vds

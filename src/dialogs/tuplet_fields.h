/// What the dialogs for a new tuplet or refrain change, and for one that exists, have in common.
#pragma once

#include "base/ui/form.h"

#include <array>

namespace partora {

constexpr const char* TupletTitle(bool tuplet)
{
    return tuplet ? "Tuplet entry" : "Change Refrain";
}

inline const Caption kTupletParameters{"Parameters", {"staticbox1", 18911}};
/// Of the left and right x offsets and the height.
inline const std::array<ControlName, 3> kTupletOffsetLabels = {
    ControlName("statictext6", 18916), ControlName("statictext7", 18917), ControlName("statictext8", 18918)};

struct TupletFields {
    TupletFields(Form& form, bool tuplet)
        : number(form.Text({"number", 102}, {"Number:", {"statictext2", 101}})),
          line(form.Check({"draw", 6002}, "Draw a line over the tuplet"))
    {
        line->Show(tuplet);
    }

    TextField number;
    CheckField line;
};

}  // namespace partora

/// What the dialogs for a new tuplet or refrain change, and for one that exists, have in common.
#pragma once

#include "base/ui/form.h"

namespace partora {

constexpr const char* TupletTitle(bool tuplet)
{
    return tuplet ? "Tuplet entry" : "Change Refrain";
}

struct TupletFields {
    TupletFields(Form& form, bool tuplet)
        : number(form.Text({"number", 102}, "Number:")), line(form.Check({"draw", 6002}, "Draw a line over the tuplet"))
    {
        line->Show(tuplet);
    }

    TextField number;
    CheckField line;
};

}  // namespace partora

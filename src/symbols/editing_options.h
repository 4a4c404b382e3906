/// The switches of the editor's menus and palettes that symbols read.
#pragma once

#include "base/service.h"

namespace partora {

enum class NumberFrame { Plain, Brackets, Circled1, Circled2 };

struct EditingOptions {
    bool AutoBeaming = true;
    bool seeInvisibleFigures = false;
    bool showHiddenTexts = false;
    bool showSpaces = false;
    bool bracketAccidentals = false;
    bool romanStringNumbers = true;
    NumberFrame stringNumberFrame = NumberFrame::Plain;
    bool RuskaInsertionDebug = false;  ///< Shows how the rules decide about each new symbol.
    bool completeLayers = false;       ///< Each measure that a MIDI file is imported into has its layers completed.
};

inline EditingOptions& Options()
{
    return Use<EditingOptions>();
}

}  // namespace partora

/// What the measure dialog does to a measure and its part.
#pragma once

#include "core/score/battuta.h"

namespace partora {

struct MeasureValues {
    std::vector<int> staffLines;  ///< For each staff of the part.
    bool lineBreak = false;
    TimeDisplay timeDisplay = TimeDisplay::Automatic;
};

MeasureValues ReadMeasure(const Battuta& measure, LayoutSlot slot);
void ApplyToMeasure(Battuta& measure, LayoutSlot slot, const MeasureValues& values);

}  // namespace partora

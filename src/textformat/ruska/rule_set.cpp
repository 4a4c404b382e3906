/*
 * Turns an action's offsets into drawing units; dx 2 gives 11, 19 or 14 for a positive, negative
 * or zero stem length.
 */
#include "textformat/ruska/rule_set.h"

namespace partora::ruska {

GPoint RuskaPosAction::GetOffset(int stemLength) const
{
    const auto scale = [](double spaces, double factor) {
        return spaces == kNotGiven || spaces == kVar ? 0 : static_cast<int>(spaces * factor);
    };
    return {scale(dx, stemLength > 0 ? 5.5 : stemLength < 0 ? 9.5 : 7), scale(dy, kStaffSpace)};
}

}  // namespace partora::ruska

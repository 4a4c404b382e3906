/// One line of a part on the page that a view shows.
#pragma once

#include "core/score/battuta.h"

namespace partora {

struct System {
    GPoint origin;  ///< the left end of the bottom line of its first staff
    int length = 0;
    int staffDistance = 0;
    /// For each staff, the room added below it to the staff's distance, so that its ink keeps clear of the next
    /// staff's; empty while no staff needs it.
    std::vector<int> spread;
    std::vector<Handle<Battuta>> measures;
    int breakWidth = 0;  ///< the room that its measures have

    int GetSpread(int staff) const { return staff >= 0 && staff < static_cast<int>(spread.size()) ? spread[staff] : 0; }

    /// Those that have not been deleted since the layout.
    std::vector<Battuta*> GetMeasures() const
    {
        std::vector<Battuta*> living;
        for (const Handle<Battuta>& measure : measures) {
            if (measure)
                living.push_back(measure.Get());
        }
        return living;
    }
};

}  // namespace partora

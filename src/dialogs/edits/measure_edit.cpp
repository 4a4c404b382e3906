/*
 * Moves a measure's settings into a plain struct and back; the line break is that of one layout
 * slot.
 */
#include "dialogs/edits/measure_edit.h"

#include "core/score/spartito.h"

namespace partora {

MeasureValues ReadMeasure(const Battuta& measure, LayoutSlot slot)
{
    // The first staff's time display stands for all, since ApplyToMeasure gives every staff the
    // same one.
    MeasureValues values{{}, measure.lineBreak[slot], measure.GetIntestazione(0).GetTimeDisplay()};
    for (int staff = 0; staff < measure.GetNumPentagrammi(); ++staff)
        values.staffLines.push_back(measure.GetStaff(staff).GetLines());
    return values;
}

void ApplyToMeasure(Battuta& measure, LayoutSlot slot, const MeasureValues& values)
{
    measure.lineBreak[slot] = values.lineBreak;
    // Set through the part, not on this measure alone.
    for (int staff = 0; staff < std::ssize(values.staffLines); ++staff)
        measure.GetSpartito()->SetStaffLines(staff, values.staffLines[staff]);
    for (int staff = 0; staff < measure.GetNumPentagrammi(); ++staff)
        measure.GetIntestazione(staff).SetTimeDisplay(values.timeDisplay);
}

}  // namespace partora

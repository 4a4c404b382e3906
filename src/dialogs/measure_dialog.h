/// The modeless dialog of a measure: the lines of its staves, its line break, and whether it shows its meter.
#pragma once

#include "base/ui/dialog.h"
#include "core/score/battuta.h"
#include "core/score/spartito.h"

#include <array>
#include <utility>
#include <vector>

namespace partora {

class EditMeasureDlg : public Dialog {
public:
    /// The controls, before `Init` fills them.
    EditMeasureDlg(Spartito& part, Battuta& measure);

    /// Offers the line break of the current view's layout slot alone, and the staves that the part has.
    void Init();

private:
    void Apply();

    Handle<Spartito> m_part;
    Handle<Battuta> m_measure;
    LayoutSlot m_slot;
    std::array<ChoiceField, kMostStaves> m_staves;
    std::vector<std::pair<CheckField, LayoutSlot>> m_lineBreaks;
    ChoiceField m_timeDisplay;
};

void OpenEditMeasureDlg(Battuta& measure);

}  // namespace partora

/// The mixer: an instrument, a channel and a volume for each part, and the volumes of the dynamic marks.
#pragma once

#include "midi/orchestration.h"

namespace partora {

class MidiOrchDlg : public OrchestrationEditor {
public:
    std::optional<Orchestration> Edit(const Orchestration& orchestration) override;
};

}  // namespace partora

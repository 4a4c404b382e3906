/// Lets the execution of a score follow a recording.
#pragma once

#include "editor/lectern/performance_sound.h"

namespace partora {

class RecordingSounds : public PerformanceSounds {
public:
    std::unique_ptr<PerformanceSound> StartRecording(const Package& package, const std::string& file, int position,
                                                     int end) override;
};

}  // namespace partora

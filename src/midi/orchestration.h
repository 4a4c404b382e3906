/// Who plays each shown part of a score, and how loud: what the mixer edits.
#pragma once

#include "core/score/score_content.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace partora {

struct Orchestration {
    struct Row {
        std::string partName;
        std::optional<int> program;
        int channel = 0;
        int volume = 127;
        bool mute = false;
        bool solo = false;

        bool operator==(const Row&) const = default;
    };

    std::vector<Row> rows;
    std::array<int, kDynamicLevels> dynamicVolumes{};  ///< In per cent.

    void ToggleMute(std::size_t row);
    /// A new solo mutes all rows that are no solos. Ending it leaves them so.
    void ToggleSolo(std::size_t row);
    void PlayAll();
};

/// Without a window, the orchestration is accepted as it is.
class OrchestrationEditor {
public:
    virtual ~OrchestrationEditor() = default;
    /// None when the user cancels.
    virtual std::optional<Orchestration> Edit(const Orchestration& orchestration) { return orchestration; }
};

}  // namespace partora

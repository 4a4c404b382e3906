/// Who plays each shown part of a score, and how loud: what the mixer edits.
#pragma once

#include "core/score/score_content.h"

#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace partora {

/// The parts that the score shows, in their order: those that the mixer lists and the conversion plays.
std::vector<Spartito*> GetShownParts(const ScoreContent& score);

struct Orchestration {
    /// What the mixer shows of a row, which the flags alone do not tell: a row read as a solo shows "Play".
    enum class Status { Play, Mute, Solo };

    struct Row {
        std::string partName;
        std::optional<int> program;
        int channel = 0;
        int volume = 127;
        bool mute = false;
        bool solo = false;
        Status status = mute ? Status::Mute : Status::Play;

        /// The part's settings, within MIDI's ranges, which those of a file need not be.
        static Row Of(const Spartito& part);

        /// What the part keeps of it: the status is only shown.
        bool operator==(const Row& other) const
        {
            return std::tie(partName, program, channel, volume, mute, solo) ==
                   std::tie(other.partName, other.program, other.channel, other.volume, other.mute, other.solo);
        }
    };

    std::vector<Row> rows;
    std::array<int, kDynamicLevels> dynamicVolumes{};  ///< In per cent.

    /// A row for each shown part, in their order, and the score's dynamic volumes.
    static Orchestration Of(const ScoreContent& score);
    /// Gives each shown part the record of its row, with the marks of what is set, so that a program taken away is
    /// unset again; and the score the dynamic volumes. The instrument's name is the text of its cell in the mixer
    /// before the bracket of its number.
    void ApplyTo(ScoreContent& score) const;
    bool operator==(const Orchestration&) const = default;

    void ToggleMute(std::size_t row);
    /// A new solo mutes all rows that are no solos. Ending it leaves them so.
    void ToggleSolo(std::size_t row);
    void PlayAll();
};

/// The title of the mixer, and whether it belongs over the frame that the user works in rather than over the
/// program's main window.
struct MixerWindow {
    std::string title = "Midi Orchestration";
    bool overActiveFrame = false;
};

/// Without a window, the orchestration is confirmed as it is.
class OrchestrationEditor {
public:
    virtual ~OrchestrationEditor() = default;
    /// Writes what the user confirms into the score. False when the user cancels, which leaves the score alone.
    virtual bool Edit(ScoreContent& score, const MixerWindow& /*window*/)
    {
        Orchestration::Of(score).ApplyTo(score);
        return true;
    }
};

}  // namespace partora

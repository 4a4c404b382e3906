/// The sound that goes with an execution: a recording, or the score played as MIDI.
#pragma once

#include "midi/playback/sequencer.h"

namespace partora {

class Package;

/// Sounds from its making until it is destroyed.
class PerformanceSound {
public:
    virtual ~PerformanceSound() = default;

    virtual void Pause() = 0;
    /// A recording goes on where it paused, MIDI at that measure.
    virtual void Resume(MeasurePosition measure) = 0;

    /// Of MIDI, which follows the window.
    virtual void SetTempo(int /*microsecondsPerQuarter*/) {}
    /// Of MIDI: how far it has gone ahead of the window (below 0: behind) by the end of the measure that the window has
    /// just timed, in thousandths of that measure. None when it cannot tell.
    virtual std::optional<int> GetLead(MeasurePosition /*timed*/) { return std::nullopt; }
    /// Of a recording, which the window follows; in the unit of a performance's positions.
    virtual std::optional<int> GetPosition() const { return std::nullopt; }
    /// One step faster (+1) or slower (-1). False at its limit.
    virtual bool ChangeSpeed(int /*step*/) { return true; }
};

/// Each answers null when nothing can be played; the user has then been told, or has cancelled.
class PerformanceSounds {
public:
    virtual ~PerformanceSounds() = default;

    virtual std::unique_ptr<PerformanceSound> StartMidiPlayback(MeasurePosition first, PlaybackListener listener);
    virtual std::unique_ptr<PerformanceSound> StartRecording(const Package& package, const std::string& file,
                                                             int position);
};

}  // namespace partora

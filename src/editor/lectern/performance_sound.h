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
    /// Of MIDI, when the window has timed a measure of `value` ticks at `time` milliseconds: plays on at `rate`
    /// quarters a minute, and answers how MIDI stands against the window. 1: ahead, `time` shortened by as many
    /// thousandths as MIDI is ahead; 2: behind, `time` lengthened so; 0: just started again, and nothing compared;
    /// 3: too far apart to tell, `time` as it was.
    virtual int TempoAdjust(Ticks /*value*/, int& /*time*/, int /*rate*/) { return 0; }
    /// Of a recording, which the window follows; in the unit of a performance's positions.
    virtual std::optional<int> GetPosition() const { return std::nullopt; }
    /// One step faster (+1) or slower (-1). False at its limit.
    virtual bool ChangeSpeed(int /*step*/) { return true; }
};

/// Each answers null when nothing can be played; the user has then been told, or has cancelled. Each plays to its
/// end: the end of measure `last`, or the recording's position `end`; to the end of all with a negative one.
class PerformanceSounds {
public:
    virtual ~PerformanceSounds() = default;

    virtual std::unique_ptr<PerformanceSound> StartMidiPlayback(MeasurePosition first, MeasurePosition last,
                                                                PlaybackListener listener);
    virtual std::unique_ptr<PerformanceSound> StartRecording(const Package& package, const std::string& file,
                                                             int position, int end);
};

/// The score played by `sequencer` from the measure that `Resume` gives, to the end of `last`.
std::unique_ptr<PerformanceSound> MakeMidiSound(std::unique_ptr<Midi_sequencer> sequencer, MeasurePosition last,
                                                PlaybackListener listener);

}  // namespace partora

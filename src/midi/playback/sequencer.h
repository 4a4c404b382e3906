/// Plays a score, and tells which of its notes sound.
#pragma once

#include "midi/playback/player.h"

#include <functional>

namespace partora {

/// A score converted for playing: its note events name their measure and symbol.
struct ScoreSong {
    Midi_song song;
    std::vector<Ticks> measureStarts;
};

struct PlaybackEvent {
    enum class Type { NoteStarts = 1, NoteStops = 2, AllStop = 6 };

    Type type;
    /// To be followed on the score's thread only, where it may turn out to be gone.
    Handle<DrawObject> symbol;
};

/// Called on the playing thread, so it must only queue the event for its window.
using PlaybackListener = std::function<void(const PlaybackEvent&)>;

/// How the sound stands against a timer that follows it.
struct PlaybackProgress {
    enum class Pace { Ahead = 1, Behind = 2, Lost = 3 };

    Pace pace;
    int perMille;
};

class Midi_sequencer : public Midi_player {
public:
    explicit Midi_sequencer(const ScoreSong& score, PlaybackListener listener = {});
    /// Silent until `SetScore` gives it a score, so that a conversion can set its division and tempo as it goes.
    explicit Midi_sequencer(PlaybackListener listener);
    ~Midi_sequencer() override { Stop(); }

    /// Stops it, and takes the song and its measures in place of its own.
    void SetScore(const ScoreSong& score);

    /// Plays from the start of `first` until a note after `last` is due; a `last` below 1 is the end of the score.
    /// The change count becomes `first`, or 1 below it.
    void Start(MeasurePosition first = 1, MeasurePosition last = -1);
    /// The measure that the last start began at, 1 at first: above 1, a timer that follows it has not compared itself
    /// with the sound since the sound started there, and sets it back to 1 when it skips that comparison.
    int GetChangeCount() const { return m_changeCount; }
    void SetChangeCount(int count) { m_changeCount = count; }

    /// Compares the ticks played since the last check with the `elapsed` ones of the caller's timer.
    PlaybackProgress CheckProgress(Ticks elapsed);
    /// The ticks played and not yet taken by a check.
    Ticks GetPlayedTicks() const { return m_playedTicks; }
    void SetPlayedTicks(Ticks ticks) { m_playedTicks = ticks; }
    void AddPlayedTicks(Ticks ticks) { m_playedTicks += ticks; }
    /// 0 beyond the end of the song.
    Ticks GetMeasureLength(MeasurePosition measure) const;

    /// From 0 (lowest) through 50 (normal) to 100 (highest), for the threads of the starts to come; ignored while it
    /// plays or pauses. The system may refuse to raise it.
    void SetPriority(int priority);

private:
    bool EndsBefore(const Midi_struct& event) override;
    bool IsPastTheEnd(const Midi_struct& event) const override;
    /// The notes of earlier measures that end where the start measure begins, or later.
    bool IsBeforeTheStart(const Midi_struct& event) const override;
    void OnEvent(const Midi_struct& event) override;
    void OnTicksWalked(Ticks ticks) override { AddPlayedTicks(ticks); }

    std::vector<Ticks> m_measureStarts;
    PlaybackListener m_listener;
    MeasurePosition m_startMeasure = 1;
    MeasurePosition m_stopMeasure = -1;
    int m_changeCount = 1;
    std::atomic<Ticks> m_playedTicks = 0;
};

}  // namespace partora

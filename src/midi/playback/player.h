/// Plays a song on a thread of its own, in chunks of half a second.
#pragma once

#include "midi/playback/midi_output.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace partora {

enum class PlayerState { Playing = 0, Stopped = 1, Paused = 2 };

/// The calls on a stream whose failure ends the playing, by the numbers that their error texts give.
enum class StreamStep : unsigned { Reset = 6, Out = 12 };

/// Throws a `MidiError` naming the step and the driver's answer when the stream's last call failed.
void CheckResult(const MidiStream& stream, StreamStep step);

/// The ticks in half a second; at least one.
Ticks ChunkLength(int division, MidiTempo tempo);

/// What a player's tempo is until it is given a song, and where it returns when a playing ends.
constexpr MidiTempo kPlayerStartTempo = 400'000;

/// Its public functions belong to the thread that made it.
class Midi_player {
public:
    virtual ~Midi_player() = default;

    /// Answers when the playing thread has ended.
    virtual void Stop();
    /// Pauses a playing player and resumes a paused one, answering 0; a stopped one stays stopped and answers -1.
    int PauseResume();
    /// Turns to `Stopped` by itself at the end of the song.
    PlayerState GetState() const;
    /// Pausing and resuming take effect between two slices of sound; stopping ends the playing thread soon after.
    void SetState(PlayerState state);

    MidiTempo GetTempo() const { return m_tempo; }
    /// The tempo of the half second being played; the next takes the one requested.
    void SetTempo(MidiTempo tempo) { m_tempo = std::clamp(tempo, 1, kSlowestTempo); }
    /// Holds from the next chunk on, until the song's next tempo event.
    void RequestTempo(MidiTempo tempo);
    MidiTempo GetRequestedTempo() const { return m_requestedTempo; }
    /// Stops the player and takes the tracks of `song` in place of its own, at their division. A song without tracks
    /// is refused when it is to play.
    void SetSong(const Midi_song& song);
    /// Ticks per quarter, for the next start.
    void SetDivision(int division) { m_division = std::max(division, 1); }
    /// From 0 to `kMaxMidiVolume`, for the stream that is open now; the next one opens at the configured volume
    /// (`SetMidiVolume`). Nothing while none is open.
    void SetVolume(int volume);

protected:
    /// A derived class stops the player in its destructor, since the thread calls its functions.
    explicit Midi_player(const Midi_song& song);
    /// With nothing to play until `SetSong` gives it a song.
    Midi_player() = default;

    /// Starts anew, with the tempo, instruments, volumes and pans that are in force at `start`. The playing thread
    /// opens the stream itself.
    void Play(Ticks start);
    /// Where the tempo returns when a playing ends.
    void SetDefaultTempo(MidiTempo tempo) { m_defaultTempo = tempo; }
    /// Whether a thread is playing or paused, or has ended without being waited for.
    bool HasThread() const { return m_thread.joinable(); }
    /// The nice value that the next playing thread takes, if any.
    void SetThreadNice(std::optional<int> nice) { m_threadNice = nice; }

    Ticks GetPosition() const { return m_position; }
    Ticks GetLength() const { return m_length; }
    MidiTempo TempoAt(Ticks time) const;

    /// Called on the playing thread.
    virtual bool EndsBefore(const Midi_struct& /*event*/) { return false; }
    /// Whether the playing ends before this event, without telling anyone.
    virtual bool IsPastTheEnd(const Midi_struct& /*event*/) const { return false; }
    /// Of an event at or after the start: whether it belongs before it, and is neither sent nor told of.
    virtual bool IsBeforeTheStart(const Midi_struct& /*event*/) const { return false; }
    /// Ahead of the event's sound: the events of each half second are walked from its start, waiting half of each
    /// gap above 50 ms and none of a shorter one.
    virtual void OnEvent(const Midi_struct& /*event*/) {}
    /// Of the same walk: on reaching an event, or the end of the half second, the ticks since the one before, counted
    /// as soon as that one has been told of.
    virtual void OnTicksWalked(Ticks /*ticks*/) {}

private:
    /// The tempo events of every track, in time order; a song without any plays at the standard tempo.
    void BuildTempoMap();
    /// On the playing thread: the stream of the configured output, at its volume.
    std::unique_ptr<MidiStream> Open();
    void Run(MidiStream& stream);
    void ResendControllers(MidiStream& stream);
    /// These three answer false when the playing is to end.
    bool PlayChunk(MidiStream& stream);
    bool PlayUntil(MidiStream& stream, Ticks time);
    bool WaitWhilePaused(MidiStream& stream);
    void RingOut(MidiStream& stream);
    /// When each event of the chunk up to `end` is told of, from the chunk's start.
    void PlanNotices(Ticks end);
    /// Of the events whose time to be told of has come, and of all up to `last` (an index in `m_events`).
    void TellNotices(std::optional<std::size_t> last = std::nullopt);

    Midi_track m_events;  ///< The channel messages and tempo events of all tracks.
    std::vector<std::pair<Ticks, MidiTempo>> m_tempoMap;
    std::atomic<int> m_division = 1;
    Ticks m_length = 0;  ///< The time of the song's last event, of whatever kind.
    bool m_isEmpty = true;
    std::size_t m_trackCount = 0;

    std::size_t m_next = 0;       ///< In `m_events`.
    std::int64_t m_leftover = 0;  ///< Of the last division of ticks into microseconds.
    std::atomic<Ticks> m_position = 0;
    MidiTempo m_defaultTempo = kPlayerStartTempo;
    std::atomic<MidiTempo> m_tempo = kPlayerStartTempo;
    std::atomic<MidiTempo> m_requestedTempo = kPlayerStartTempo;
    std::optional<int> m_threadNice;

    struct Notice {
        std::chrono::microseconds due;  ///< From the start of the chunk.
        std::size_t event;              ///< In `m_events`.
        Ticks untilNext = 0;            ///< To the next notice, or to the end of the chunk.
    };
    Ticks m_untilFirstNotice = 0;
    std::vector<Notice> m_notices;
    std::size_t m_nextNotice = 0;
    std::chrono::microseconds m_chunkClock{};

    std::mutex m_streamLock;
    MidiStream* m_openStream = nullptr;  ///< Guarded by `m_streamLock`; owned by the playing thread.

    mutable std::mutex m_stateLock;
    std::condition_variable m_stateChanged;
    PlayerState m_state = PlayerState::Stopped;
    std::jthread m_thread;
};

}  // namespace partora

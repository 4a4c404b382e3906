/*
 * Merges the tracks of a song into one list in time order and plays it on a thread, chunk by
 * chunk. Each chunk takes up the requested tempo, plans when its events are told of, then waits
 * out the ticks to each event and sends it. The waiting is cut into slices, between which the
 * thread looks at the state; that is how other threads pause or stop it. The song's events have no
 * lock, so `SetSong` and `Play` join the old thread before they touch them.
 */
#include "midi/playback/player.h"

#include "base/text.h"
#include "midi/midi_error.h"

#include <algorithm>
#include <span>

#include <sys/resource.h>
#include <unistd.h>

namespace partora {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr microseconds kChunkDuration{500'000};
/// The longest that a stop or a pause is kept waiting.
constexpr microseconds kSlice{20'000};
/// A gap between two events that the notices of the events keep; of a longer one they keep only half.
constexpr milliseconds kLongestKeptGap{50};

}  // namespace

void CheckResult(const MidiStream& stream, StreamStep step)
{
    if (const unsigned result = stream.GetLastResult(); result != 0)
        throw MidiError(Format("Bad result from function %u \n(result=%u)", static_cast<unsigned>(step), result));
}

Ticks ChunkLength(int division, MidiTempo tempo)
{
    // At 480 ticks per quarter, a tempo of 500000 gives 480 ticks and one of 1000000 gives 240.
    // Without the minimum of 1, a chunk could be empty and the playing would not move on.
    return std::max<Ticks>(1, division * kChunkDuration.count() / tempo);
}

Midi_player::Midi_player(const Midi_song& song)
{
    SetSong(song);
}

void Midi_player::SetSong(const Midi_song& song)
{
    Stop();
    m_trackCount = song.tracks.size();
    m_events = song.MergeTracks();
    m_division = song.division;
    m_isEmpty = m_events.empty();
    // Taken before the erasing below, so that an event that is dropped there, such as the end of a
    // track, still counts towards the length.
    m_length = m_isEmpty ? 0 : m_events.back().time;

    // Of the system events only those with a tempo above 0 stay, since `ChunkLength` divides by
    // it.
    std::erase_if(m_events, [](const Midi_struct& event) {
        return event.Type() == MidiType::System && event.GetTempo().value_or(0) == 0;
    });
    BuildTempoMap();
    m_tempo = m_requestedTempo = TempoAt(0);
}

void Midi_player::BuildTempoMap()
{
    m_tempoMap.clear();
    for (const Midi_struct& event : m_events) {
        if (const auto tempo = event.GetTempo())
            m_tempoMap.emplace_back(event.time, *tempo);
    }
}

void Midi_player::Play(Ticks start)
{
    // Named with its class so that an override, which may wait a while first, is not run.
    Midi_player::Stop();
    m_position = start;
    m_tempo = m_requestedTempo = TempoAt(start);
    // Events at `start` itself are still to be played; those before it are left to
    // `ResendControllers`.
    m_next = std::ranges::lower_bound(m_events, start, {}, &Midi_struct::time) - m_events.begin();

    // Playing before the thread runs, so that a stop that comes at once is not undone by it.
    SetState(PlayerState::Playing);
    m_thread = std::jthread([this] {
        // On Linux, this call with a thread's id changes that thread alone.
        if (m_threadNice)
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), *m_threadNice);
        std::unique_ptr<MidiStream> stream;
        try {
            stream = Open();
            Run(*stream);
        } catch (const MidiError& error) {
            Use<MidiOutput>().ReportFailure(error.what());
        }
        {
            // `SetVolume` uses the pointer under the same lock, so it has to be cleared before the
            // stream is destroyed.
            const std::scoped_lock lock(m_streamLock);
            m_openStream = nullptr;
        }
        stream.reset();
        m_tempo = m_defaultTempo;
        SetState(PlayerState::Stopped);
    });
}

std::unique_ptr<MidiStream> Midi_player::Open()
{
    auto stream = Use<MidiOutput>().OpenStream();
    if (m_trackCount == 0)
        throw MidiError("No events to play !");
    const std::scoped_lock lock(m_streamLock);
    m_openStream = stream.get();
    return stream;
}

void Midi_player::SetVolume(int volume)
{
    const std::scoped_lock lock(m_streamLock);
    if (m_openStream)
        m_openStream->SetVolume(MidiVolumeWord(std::clamp(volume, 0, kMaxMidiVolume)));
}

void Midi_player::Stop()
{
    SetState(PlayerState::Stopped);
    if (m_thread.joinable())
        m_thread.join();
}

int Midi_player::PauseResume()
{
    // Test and change share one lock, so that a player whose thread has just set `Stopped` is not
    // turned back to playing.
    const std::scoped_lock lock(m_stateLock);
    if (m_state == PlayerState::Stopped)
        return -1;
    m_state = m_state == PlayerState::Playing ? PlayerState::Paused : PlayerState::Playing;
    m_stateChanged.notify_all();
    return 0;
}

PlayerState Midi_player::GetState() const
{
    const std::scoped_lock lock(m_stateLock);
    return m_state;
}

void Midi_player::SetState(PlayerState state)
{
    const std::scoped_lock lock(m_stateLock);
    m_state = state;
    m_stateChanged.notify_all();
}

void Midi_player::RequestTempo(MidiTempo tempo)
{
    m_requestedTempo = std::clamp(tempo, 1, kSlowestTempo);
}

MidiTempo Midi_player::TempoAt(Ticks time) const
{
    // Finds the first change after `time`, so that a tempo set exactly at `time` already holds.
    const auto later = std::ranges::upper_bound(m_tempoMap, time, {}, &std::pair<Ticks, MidiTempo>::first);
    return later == m_tempoMap.begin() ? kStandardTempo : std::prev(later)->second;
}

void Midi_player::Run(MidiStream& stream)
{
    if (m_isEmpty || m_position > m_length)
        return;
    ResendControllers(stream);
    while (PlayChunk(stream)) {
    }
    RingOut(stream);
}

void Midi_player::ResendControllers(MidiStream& stream)
{
    for (const Midi_struct& event : std::span(m_events).first(m_next)) {
        if (event.Type() == MidiType::ProgramChange || event.Is(Controller::Volume) || event.Is(Controller::Pan)) {
            stream.Send(event);
            CheckResult(stream, StreamStep::Out);
        }
    }
}

bool Midi_player::PlayChunk(MidiStream& stream)
{
    m_tempo = m_requestedTempo.load();
    const Ticks end = m_position + ChunkLength(m_division, m_tempo);
    PlanNotices(end);
    for (; m_next < m_events.size() && m_events[m_next].time < end; ++m_next) {
        const Midi_struct& event = m_events[m_next];
        if (IsBeforeTheStart(event))
            continue;
        if (!PlayUntil(stream, event.time) || EndsBefore(event))
            return false;
        if (const auto tempo = event.GetTempo()) {
            // Replaces the request too, or the next chunk would return to the tempo from before
            // this event.
            m_tempo = m_requestedTempo = *tempo;
        } else {
            stream.Send(event);
            CheckResult(stream, StreamStep::Out);
        }
        TellNotices(m_next);
    }
    // The silence before the last event of the song, such as the end of a track, is played too.
    const Ticks until = std::min(end, m_length);
    // When `end` falls exactly on `m_length`, events at that tick are left for one more chunk, as
    // the loop takes only those before `end`.
    return PlayUntil(stream, until) && (m_next < m_events.size() || until < m_length);
}

void Midi_player::PlanNotices(Ticks end)
{
    m_notices.clear();
    m_nextNotice = 0;
    m_chunkClock = {};
    MidiTempo tempo = m_tempo;
    Ticks last = m_position;
    microseconds due{};
    // A half second that is cut short by the end of the playing is walked only up to its cut.
    Ticks walkedTo = end;
    for (std::size_t next = m_next; next < m_events.size() && m_events[next].time < end; ++next) {
        const Midi_struct& event = m_events[next];
        if (IsPastTheEnd(event)) {
            walkedTo = event.time;
            break;
        }
        if (IsBeforeTheStart(event))
            continue;
        // In whole milliseconds, of a score's division whatever the song's.
        constexpr int kMicrosecondsPerMillisecond = 1000;
        // A gap of 500 ms moves the telling on by 250 ms and one of 40 ms not at all, so events in
        // quick succession are told of together.
        const milliseconds gap(std::int64_t{event.time - last} * (tempo / kScoreDivision) /
                               kMicrosecondsPerMillisecond);
        if (gap > kLongestKeptGap)
            due += milliseconds(gap.count() / 2);
        if (m_notices.empty())
            m_untilFirstNotice = event.time - last;
        else
            m_notices.back().untilNext = event.time - last;
        last = event.time;
        if (const auto changed = event.GetTempo())
            tempo = *changed;
        m_notices.push_back({due, next});
    }
    if (m_notices.empty())
        m_untilFirstNotice = walkedTo - last;
    else
        m_notices.back().untilNext = walkedTo - last;
    // Counted at once; `TellNotices` adds the ticks after each event, and together they make up
    // the way from `m_position` to `walkedTo`.
    OnTicksWalked(m_untilFirstNotice);
}

void Midi_player::TellNotices(std::optional<std::size_t> last)
{
    // Due times and indexes both never fall along the list, so the first notice that is neither
    // due nor covered by `last` ends the walk.
    for (; m_nextNotice < m_notices.size(); ++m_nextNotice) {
        const Notice& notice = m_notices[m_nextNotice];
        if (notice.due > m_chunkClock && (!last || notice.event > *last))
            break;
        OnEvent(m_events[notice.event]);
        OnTicksWalked(notice.untilNext);
    }
}

bool Midi_player::PlayUntil(MidiStream& stream, Ticks time)
{
    const Ticks ticks = time - m_position;
    // The remainder goes into the next call, so that rounding does not add up: at 480 ticks per
    // quarter and a tempo of 500000, one tick gives 1041 microseconds and leaves 320, and the next
    // gives 1042.
    const std::int64_t scaled = ticks * m_tempo + m_leftover;
    m_leftover = scaled % m_division;
    const microseconds length(scaled / m_division);
    for (microseconds left = length; left.count() > 0; left -= kSlice) {
        if (!WaitWhilePaused(stream))
            return false;
        stream.Advance(std::min(left, kSlice));
        m_chunkClock += std::min(left, kSlice);
        TellNotices();
    }
    m_position = time;
    return WaitWhilePaused(stream);
}

bool Midi_player::WaitWhilePaused(MidiStream& stream)
{
    if (GetState() == PlayerState::Paused) {
        stream.Pause(true);
        {
            std::unique_lock lock(m_stateLock);
            // A stop ends this wait just as a resume does; the return below tells them apart.
            m_stateChanged.wait(lock, [this] { return m_state != PlayerState::Paused; });
        }
        stream.Pause(false);
    }
    return GetState() != PlayerState::Stopped;
}

void Midi_player::RingOut(MidiStream& stream)
{
    // Reached after a stop as well, so that notes still sounding are released. The tail is then
    // skipped, since `WaitWhilePaused` answers false.
    for (int channel = 0; channel < kMidiChannels; ++channel) {
        stream.Send(Midi_struct::Message(m_position, MidiType::ControlChange, channel,
                                         {static_cast<int>(Controller::AllNotesOff), 0}));
        CheckResult(stream, StreamStep::Reset);
    }
    for (microseconds left = stream.Tail(); left.count() > 0 && WaitWhilePaused(stream); left -= kSlice)
        stream.Advance(kSlice);
}

}  // namespace partora

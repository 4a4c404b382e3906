/*
 * Plays a score between two measures and passes its notes to the listener. The start and stop
 * measures decide which events the base player's hooks let through. The playing thread adds up the
 * ticks it walks, and `CheckProgress` takes them off again for a timer that wants to know how it
 * stands against the sound.
 */
#include "midi/playback/sequencer.h"

#include <algorithm>

namespace partora {

Midi_sequencer::Midi_sequencer(const ScoreSong& score, PlaybackListener listener)
    : Midi_player(score.song), m_measureStarts(score.measureStarts), m_listener(std::move(listener))
{
}

Midi_sequencer::Midi_sequencer(PlaybackListener listener) : m_listener(std::move(listener)) {}

void Midi_sequencer::SetScore(const ScoreSong& score)
{
    SetSong(score.song);
    m_measureStarts = score.measureStarts;
}

void Midi_sequencer::Start(MeasurePosition first, MeasurePosition last)
{
    // The playing thread reads the two measures without a lock, so it must have ended before they
    // change.
    Stop();
    m_changeCount = std::max(first, 1);
    m_startMeasure = first;
    m_stopMeasure = last;
    SetPlayedTicks(0);
    if (first <= 1)
        Play(0);
    else if (first <= std::ssize(m_measureStarts))
        Play(m_measureStarts[first - 1]);
}

PlaybackProgress Midi_sequencer::CheckProgress(Ticks elapsed)
{
    using enum PlaybackProgress::Pace;
    if (elapsed <= 0)
        return {Lost, 0};

    // The timer is meant to run a fifth of its interval ahead of the sound.
    const Ticks lead = m_playedTicks.fetch_sub(elapsed) - elapsed * 4 / 5;
    // With 100 elapsed, 90 played leave a lead of 10, which is 100 per mille and `Ahead`; 30
    // played leave -50, which is 500 and `Behind`.
    const auto perMille = static_cast<int>(std::abs(lead) * 1000 / elapsed);
    if (std::abs(lead) > 3 * elapsed)
        return {Lost, perMille};
    if (lead > 0)
        return {Ahead, perMille};
    return {perMille < 1000 ? Behind : Lost, perMille};
}

Ticks Midi_sequencer::GetMeasureLength(MeasurePosition measure) const
{
    const auto count = std::ssize(m_measureStarts);
    // With starts at 0, 1920 and 3840, measure 2 is 1920 long, while measure 3 has no next start
    // and gives 0.
    return measure >= 1 && measure < count ? m_measureStarts[measure] - m_measureStarts[measure - 1] : 0;
}

bool Midi_sequencer::IsPastTheEnd(const Midi_struct& event) const
{
    return m_stopMeasure >= 1 && event.measure > m_stopMeasure;
}

bool Midi_sequencer::IsBeforeTheStart(const Midi_struct& event) const
{
    return event.measure != 0 && event.measure < m_startMeasure;
}

bool Midi_sequencer::EndsBefore(const Midi_struct& event)
{
    if (!IsPastTheEnd(event))
        return false;
    if (m_listener)
        m_listener({PlaybackEvent::Type::AllStop, nullptr});
    return true;
}

void Midi_sequencer::SetPriority(int priority)
{
    // The nice values from 20 down to -20, of which a thread takes 19 at most.
    constexpr int kLowestNice = 19, kNiceRange = 40, kPriorityRange = 100;
    // 50 gives the nice value 0 and 100 gives -20; 0 would give 20 and is held at 19.
    if (GetState() == PlayerState::Stopped)
        SetThreadNice(std::min(kLowestNice,
                               kNiceRange / 2 - std::clamp(priority, 0, kPriorityRange) * kNiceRange / kPriorityRange));
}

void Midi_sequencer::OnEvent(const Midi_struct& event)
{
    using enum PlaybackEvent::Type;
    // Only a note that has a place in the score names a symbol.
    if (m_listener && event.IsNote() && event.measure != 0)
        m_listener({event.Type() == MidiType::NoteOn ? NoteStarts : NoteStops, event.symbol});
}

}  // namespace partora

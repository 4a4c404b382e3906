/*
 * Turns the shown parts of a score into a MIDI song: one conductor track of meters and tempos,
 * then a pass for each voice of each part that is heard. `Setup` must come before `WriteMidi`,
 * since it builds the part table that the rest reads. The score is walked again for each pass and
 * its elements call back into the `Write...` methods here. `m_voice` tells `WritePart` which pass
 * is running, and `m_track` is null during the conductor's, so that only measures write something
 * then. `VeltaSequencerWrite` makes the same song for playback and ties its note events to the
 * score.
 */
#include "midi/export/midi_write.h"

#include "midi/export/voice_writer.h"
#include "midi/midi_error.h"

#include <cmath>

namespace partora {
namespace {

constexpr int kClocksPerQuarter = 24;
constexpr int kThirtySecondsPerQuarter = 8;

/// The first measure may be an upbeat. It lasts as long as the conductor's first two voices, or as any note of the
/// parts that are heard sounds.
Ticks MeasureFirst(const PlayedPart& conductor, std::span<const PlayedPart> parts)
{
    Ticks longest = 0;
    const auto measure = [&longest](const PlayedPart& part, bool conducts) {
        if (part.measures.empty())
            return;
        const Battuta& first = *part.measures.front();
        for (const Layer& layer : first.GetLayers()) {
            Ticks end = 0;
            for (const Figura* figure : layer.GetNested()) {
                // `end` is the running sum of the layer's figures, capped so that an overfull
                // layer cannot outlast the measure.
                end = std::min(end + TicksOf(*figure, first), TicksOf(first));
                // Elsewhere than in the conductor's layers 0 and 1, a rest only moves `end` on. A
                // quarter rest, a quarter note and a quarter rest there give a half: the end of
                // the note is recorded, that of the last rest is not.
                if ((conducts && layer.GetIndex() < 2) || figure->IsNota())
                    longest = std::max(longest, end);
            }
        }
    };
    measure(conductor, true);
    for (const PlayedPart& part : parts)
        measure(part, false);
    return longest;
}

/// Clears what the song being written points to, however its writing ends.
template <class T>
class Pointing {
public:
    // The destructor sets null and does not restore an earlier value, so two of these must not be
    // nested on one pointer.
    Pointing(T*& pointer, T* value) : m_pointer(pointer) { m_pointer = value; }
    ~Pointing() { m_pointer = nullptr; }
    Pointing(const Pointing&) = delete;
    Pointing& operator=(const Pointing&) = delete;

private:
    T*& m_pointer;
};

}  // namespace

// The meter is taken from every measure, clocks and tempo only from a metronome mark that has what
// they need.
void VeltaMidiWrite::Beat::Follow(const Battuta& measure)
{
    numerator = measure.GetMeter().numerator;
    denominator = measure.GetMeter().denominator;
    const Movimento* mark = measure.GetMovimento();
    if (!mark || !mark->GetMetronomo())
        return;
    // A mark without its note gives no beat, and one without its number no tempo: what is in force stays.
    const Metronomo& metronome = *mark->GetMetronomo();
    const double wholes = metronome.GetNota() ? metronome.GetBeatDuration() : 0;
    if (wholes <= 0)
        return;
    // A quarter beat is 0.25 wholes and gives 0.25 * 4 * 24 = 24 clocks, a dotted quarter 36. The
    // upper bound keeps the number within one byte.
    clocksPerClick = std::clamp(static_cast<int>(wholes * 4 * kClocksPerQuarter), 1, UINT8_MAX);
    if (metronome.GetNumero() <= 0)
        return;
    // Microseconds per quarter, whatever note the mark counts: 60e6 / number is one beat, and a
    // quarter is 0.25 / `wholes` beats. A quarter at 120 gives 15e6 / (120 * 0.25) = 500000, and
    // so does a dotted quarter at 80.
    const double microseconds = 15e6 / (metronome.GetNumero() * wholes);
    tempo = static_cast<MidiTempo>(std::clamp<double>(microseconds, 1, kSlowestTempo));
}

// The table keeps pointers to the score's parts and measures, so the score must stay alive and in
// place until the writing is over. Hidden parts are left out; muted ones stay in, at volume 0.
void VeltaMidiWrite::Setup(const ScoreContent& score)
{
    m_partTable.clear();
    m_dynamics = score.dynamicVolumes;
    for (const Spartito& part : score.parts) {
        if (!part.shown)
            continue;
        const Orchestration::Row row = Orchestration::Row::Of(part);
        PlayedPart& played = m_partTable.emplace_back(PlayedPart{
            {}, part.GetNumPentagrammi(), row.program.value_or(0), row.channel, row.mute ? 0 : row.volume, &part});
        for (const Battuta& measure : part.GetMeasures())
            played.measures.push_back(&measure);
    }
}

void VeltaMidiWrite::WriteMidi()
{
    std::vector<PlayedPart> heard;
    std::ranges::copy_if(m_partTable, std::back_inserter(heard),
                         [](const PlayedPart& part) { return part.volume > 0; });
    if (m_partTable.empty())
        throw MidiError("No events to play !");
    // A muted part sounds at volume 0: a score of muted parts still keeps its time.
    WriteParts(heard.empty() ? m_partTable.front() : heard.front(), heard);
}

void VeltaMidiWrite::WriteSong(const ListaSpartiti& /*parts*/)
{
    WriteMidi();
}

void VeltaMidiWrite::WriteParts(const PlayedPart& conductor, std::span<const PlayedPart> parts)
{
    // One for the conductor, then one for each possible voice, used or not.
    std::size_t tracks = 1;
    for (const PlayedPart& part : parts)
        tracks += static_cast<std::size_t>(part.staves * kLayersPerStaff);
    Init(1, tracks, kScoreDivision);
    m_firstMeasureLength = MeasureFirst(conductor, parts);
    m_conductor = conductor.source;
    const auto write = [this](const PlayedPart& part, int voice) {
        const Pointing<const PlayedPart> current(m_current, &part);
        m_voice = voice;
        part.source->WriteMidi(*this);
    };
    // Voice -1 asks `WritePart` for the conductor track. The same part is walked again below for
    // its voices if it is heard.
    write(conductor, -1);
    for (const PlayedPart& part : parts) {
        for (int voice = 0; voice < part.staves * kLayersPerStaff; ++voice)
            write(part, voice);
    }
}

const PlayedPart* VeltaMidiWrite::FindPlayed(const Spartito& part) const
{
    // During a pass this is the entry that `WriteParts` was given, which may be a copy and not the
    // one in the table. A part that is in neither gives null.
    if (m_current && m_current->source == &part)
        return m_current;
    const auto found = std::ranges::find(m_partTable, &part, &PlayedPart::source);
    return found == m_partTable.end() ? nullptr : &*found;
}

void VeltaMidiWrite::WritePart(const Spartito& part)
{
    const PlayedPart* played = FindPlayed(part);
    if (!played)
        return;
    if (m_voice < 0) {
        NextTrack();
        m_beat = {};
        m_firstConducted = false;
        part.GetMeasures().WriteMidi(*this);
        EndOfTrack();
    } else {
        VoiceWriter voice(*this, *played, m_voice, m_dynamics, m_firstMeasureLength);
        // Declared after `voice`, so `m_track` is null again before the writer that it points to
        // is destroyed.
        const Pointing<VoiceWriter> writing(m_track, &voice);
        voice.Begin(played->measures.size());
        part.GetMeasures().WriteMidi(*this);
        voice.End();
    }
    TrackWritten(CurrentTrack());
}

void VeltaMidiWrite::WriteMeasure(const Battuta& measure)
{
    if (m_track) {
        m_track->WriteMeasure(measure);
        return;
    }
    // Only the conductor pass gets here, so each measure adds its start once, before the time
    // moves on.
    m_measureStarts.push_back(GetTime());
    const Beat before = m_beat;
    m_beat.Follow(measure);
    // A change of either meter or tempo writes both events. A first measure whose beat equals a
    // fresh `Beat` writes neither.
    if (m_beat != before) {
        TimeSignature(m_beat.numerator, m_beat.denominator, m_beat.clocksPerClick, kThirtySecondsPerQuarter);
        Tempo(m_beat.tempo);
    }
    // The exchange gives false for the first measure alone, which lasts the measured upbeat
    // instead of its full meter.
    AdvanceTime(std::exchange(m_firstConducted, true) ? TicksOf(measure) : m_firstMeasureLength);
}

void VeltaMidiWrite::WriteLayer(const Layer& layer)
{
    if (m_track)
        m_track->WriteLayer(layer);
}

void VeltaMidiWrite::WriteNota(Nota& note)
{
    if (m_track)
        m_track->WriteNotes(note);
}

void VeltaMidiWrite::WriteAccordo(Accordo& chord)
{
    if (m_track)
        m_track->WriteNotes(chord);
}

void VeltaMidiWrite::WritePausa(const Pausa& /*rest*/)
{
    if (m_track)
        m_track->WriteRest();
}

void VeltaMidiWrite::SetKeyAlterations(int keyKind)
{
    // A minor key, 15 to 29, alters as the major key of its signature does.
    constexpr int kKeyKinds = 30;
    if (keyKind < 0 || keyKind >= kKeyKinds)
        return;
    // Adds to the alterations already held instead of replacing them, so a second call
    // accumulates.
    for (int letter = 0; letter < kLetters; ++letter)
        m_alterations[letter] += AlterationOfLetter(keyKind, letter);
}

VeltaSequencerWrite::VeltaSequencerWrite(Midi_player& player) : m_player(player)
{
    // The same division that `WriteParts` gives to `Init`, so the player and the events count
    // ticks alike.
    m_player.SetDivision(kScoreDivision);
}

// Holds for all note events until the next call, so it must come before the notes that it
// describes. The figure is kept by pointer, which the events then carry.
void VeltaSequencerWrite::SetScorePosition(const Battuta& measure, Figura& note)
{
    m_measure = measure.Position();
    m_note = &note;
}

void VeltaSequencerWrite::NoteOn(int channel, int key, int velocity)
{
    // The event has to be written first, because the tag goes on whichever event is last.
    VeltaMidiWrite::NoteOn(channel, key, velocity);
    TagLastEvent();
}

void VeltaSequencerWrite::NoteOff(int channel, int key, int velocity)
{
    VeltaMidiWrite::NoteOff(channel, key, velocity);
    TagLastEvent();
}

void VeltaSequencerWrite::Tempo(MidiTempo tempo)
{
    // The first tempo also goes straight to the player; later ones are only events in the song.
    if (!std::exchange(m_tempoSent, true))
        m_player.SetTempo(tempo);
    VeltaMidiWrite::Tempo(tempo);
}

void VeltaSequencerWrite::TagLastEvent()
{
    LastEvent().measure = m_measure;
    LastEvent().symbol = m_note;
}

}  // namespace partora

#include "midi/export/midi_write.h"

#include "midi/export/voice_writer.h"
#include "midi/midi_error.h"

#include <cmath>

namespace partora {
namespace {

constexpr int kClocksPerQuarter = 24;
constexpr int kThirtySecondsPerQuarter = 8;

/// What the conductor track states.
struct Beat {
    int numerator = 0;
    int denominator = 0;
    int clocksPerClick = kClocksPerQuarter;
    MidiTempo tempo = 1'500'000;

    void Follow(const Battuta& measure)
    {
        numerator = measure.GetMeter().numerator;
        denominator = measure.GetMeter().denominator;
        const Movimento* mark = measure.GetMovimento();
        if (!mark || !mark->GetMetronomo())
            return;
        const double wholes = mark->GetMetronomo()->GetBeatDuration();
        clocksPerClick = std::clamp(static_cast<int>(wholes * 4 * kClocksPerQuarter), 1, UINT8_MAX);
        const double microseconds = 15e6 / (mark->GetMetronomo()->GetNumero() * wholes);
        tempo = static_cast<MidiTempo>(std::clamp<double>(microseconds, 1, kSlowestTempo));
    }

    bool operator==(const Beat&) const = default;
};

/// The first measure may be an upbeat. It lasts as long as the first part's first two voices, or as any note sounds.
Ticks MeasureFirst(std::span<const PlayedPart> parts)
{
    Ticks longest = 0;
    for (const PlayedPart& part : parts) {
        if (part.measures.empty())
            continue;
        const Battuta& measure = *part.measures.front();
        for (const Layer& layer : measure.GetLayers()) {
            const bool conducts = &part == &parts.front() && layer.GetIndex() < 2;
            Ticks end = 0;
            for (const Figura* figure : layer.GetNested()) {
                end = std::min(end + TicksOf(*figure, measure), TicksOf(measure));
                if (conducts || figure->IsNota())
                    longest = std::max(longest, end);
            }
        }
    }
    return longest;
}

}  // namespace

void VeltaMidiWrite::Setup(const ScoreContent& score)
{
    m_partTable.clear();
    m_dynamics = score.dynamicVolumes;
    for (const Spartito& part : score.parts) {
        if (!part.shown)
            continue;
        const Orchestration::Row row = Orchestration::Row::Of(part);
        PlayedPart& played = m_partTable.emplace_back(
            PlayedPart{{}, part.GetNumPentagrammi(), row.program.value_or(0), row.channel, row.mute ? 0 : row.volume});
        for (const Battuta& measure : part.GetMeasures())
            played.measures.push_back(&measure);
    }
}

void VeltaMidiWrite::WriteMidi()
{
    std::vector<PlayedPart> heard;
    std::ranges::copy_if(m_partTable, std::back_inserter(heard),
                         [](const PlayedPart& part) { return part.volume > 0; });
    if (heard.empty())
        throw MidiError("No events to play !");
    WriteMidi(heard, m_dynamics);
}

void VeltaMidiWrite::WriteMidi(std::span<const PlayedPart> parts, const DynamicVolumes& dynamics)
{
    std::size_t tracks = 1;
    for (const PlayedPart& part : parts)
        tracks += static_cast<std::size_t>(part.staves * kLayersPerStaff);
    Init(0, tracks, kScoreDivision);
    const Ticks firstMeasureLength = MeasureFirst(parts);
    WriteConductor(parts.front(), firstMeasureLength);
    TrackWritten(CurrentTrack());
    for (const PlayedPart& part : parts) {
        const std::vector<PlayedMeasure> measures = ReadMeasures(part, firstMeasureLength);
        for (int voice = 0; voice < part.staves * kLayersPerStaff; ++voice) {
            WriteVoice(*this, part, measures, voice, dynamics);
            TrackWritten(CurrentTrack());
        }
    }
}

void VeltaMidiWrite::WriteConductor(const PlayedPart& part, Ticks firstMeasureLength)
{
    NextTrack();
    Beat beat;
    for (const Battuta* measure : part.measures) {
        m_measureStarts.push_back(GetTime());
        const Beat before = beat;
        beat.Follow(*measure);
        if (beat != before) {
            TimeSignature(beat.numerator, beat.denominator, beat.clocksPerClick, kThirtySecondsPerQuarter);
            Tempo(beat.tempo);
        }
        AdvanceTime(measure == part.measures.front() ? firstMeasureLength : TicksOf(*measure));
    }
    EndOfTrack();
}

void VeltaSequencerWrite::SetScorePosition(const Battuta& measure, Figura& note)
{
    m_measure = measure.Position();
    m_note = &note;
}

void VeltaSequencerWrite::NoteOn(int channel, int key, int velocity)
{
    VeltaMidiWrite::NoteOn(channel, key, velocity);
    TagLastEvent();
}

void VeltaSequencerWrite::NoteOff(int channel, int key, int velocity)
{
    VeltaMidiWrite::NoteOff(channel, key, velocity);
    TagLastEvent();
}

void VeltaSequencerWrite::TagLastEvent()
{
    LastEvent().measure = m_measure;
    LastEvent().symbol = m_note;
}

}  // namespace partora

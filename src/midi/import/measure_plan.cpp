/*
 * Sorts the meter, tempo and key events of a song into tables by measure index, so that `Measure`
 * needs only lookups. The meters have to be read first: `MeasureAt` uses them to turn the time of
 * an event into a measure, and tempi and keys are filed under the index it returns. The meter
 * table is searched by bisection, so the events of its track must come in order of time.
 */
#include "midi/import/measure_plan.h"

#include "midi/midi_error.h"

#include <algorithm>

namespace partora {
namespace {

constexpr int kLargestNumerator = 99;
constexpr int kLargestDenominatorExponent = 6;
constexpr int kMicrosecondsPerMinute = 60'000'000;
/// Smaller changes of tempo are expression, and get no mark.
constexpr int kTempoChangePercent = 20;

}  // namespace

MeasurePlan::MeasurePlan(const Midi_song& song, const Midi_track& track, std::optional<MidiKey> chosenKey,
                         bool keyForced)
    : m_division(song.division)
{
    const auto withMeter = std::ranges::find_if(song.tracks, [](const Midi_track& events) {
        return std::ranges::any_of(events, [](const Midi_struct& event) { return event.Is(Meta::TimeSignature); });
    });
    if (withMeter != song.tracks.end())
        ReadMeters(*withMeter);
    ReadTempi(song.tracks.front());
    // The chosen key takes the place of each key that the file names; forced, it also holds before the first.
    if (chosenKey && keyForced)
        m_sharps[0] = chosenKey->sharps;
    ReadKeys(song.tracks.front(), chosenKey);
    // Read after the conductor track, so a key of this track replaces the conductor's where both
    // fall in the same measure.
    ReadKeys(track, chosenKey);
}

ImportMeasure MeasurePlan::Measure(Ticks index) const
{
    ImportMeasure measure;
    // The last change at or before the index holds. The entry for measure 0 that the table starts
    // with keeps `std::prev` valid.
    measure.meter = std::prev(std::ranges::upper_bound(m_meters, index, {}, &MeterChange::index))->meter;
    measure.sharps = std::prev(m_sharps.upper_bound(index))->second;
    if (const auto mark = m_beatsPerMinute.find(index); mark != m_beatsPerMinute.end())
        measure.beatsPerMinute = mark->second;
    return measure;
}

void MeasurePlan::ReadMeters(const Midi_track& track)
{
    for (const Midi_struct& event : track) {
        if (!event.Is(Meta::TimeSignature))
            continue;
        const std::string_view bytes = event.MetaContents();
        if (bytes.size() < 2)
            throw MidiError(kMalformedMidi);
        const int numerator = static_cast<std::uint8_t>(bytes[0]);
        const int exponent = static_cast<std::uint8_t>(bytes[1]);
        if (numerator == 0 || numerator > kLargestNumerator || exponent > kLargestDenominatorExponent)
            throw MidiError(kMalformedMidi);
        MeterChange change = MeasureAt(event.time);
        change.meter = {numerator, 1 << exponent};
        m_meters.push_back(change);
    }
}

void MeasurePlan::ReadTempi(const Midi_track& track)
{
    MidiTempo accepted = 0;
    // The tempo that each measure with a change ends in.
    std::map<Ticks, int> last;
    for (const Midi_struct& event : track) {
        const auto tempo = event.GetTempo();
        // An event that sets no tempo gives an empty optional, which is not equal to 0 and so does
        // not throw.
        if (tempo == 0)
            throw MidiError(kMalformedMidi);
        // Compared with the last accepted tempo, so small steps add up until they count. From
        // 500000, a step to 600000 gives 10000000 against 12000000 and is passed over; one to
        // 625000 gives 12500000 on both sides and is taken. The 0 at the start lets the first
        // tempo through.
        if (tempo && std::abs(accepted - *tempo) * 100 >= kTempoChangePercent * *tempo) {
            accepted = *tempo;
            const Ticks index = MeasureAt(event.time).index;
            m_beatsPerMinute.try_emplace(index, kMicrosecondsPerMinute / accepted);
            last[index] = kMicrosecondsPerMinute / accepted;
        }
    }
    // A measure shows its first change only: when it changes again, the next measure shows the tempo that the music
    // goes on in, unless it changes itself.
    for (const auto& [index, beatsPerMinute] : last) {
        if (m_beatsPerMinute.at(index) != beatsPerMinute)
            m_beatsPerMinute.try_emplace(index + 1, beatsPerMinute);
    }
}

void MeasurePlan::ReadKeys(const Midi_track& track, std::optional<MidiKey> chosenKey)
{
    for (const Midi_struct& event : track) {
        if (const auto key = MidiKey::FromEvent(event))
            m_sharps[MeasureAt(event.time).index] = chosenKey.value_or(*key).sharps;
    }
}

MeasurePlan::MeterChange MeasurePlan::MeasureAt(Ticks time) const
{
    const MeterChange& last = *std::prev(std::ranges::upper_bound(m_meters, time, {}, &MeterChange::time));
    const Ticks length = last.meter.Length(m_division);
    // Counts whole measures since the last change, dropping the remainder. With measures of 1920
    // ticks from time 0, an event at 2400 gives index 1 and the start 1920.
    const Ticks measures = (time - last.time) / length;
    return {last.time + measures * length, last.index + measures, last.meter};
}

}  // namespace partora

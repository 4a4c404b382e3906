/*
 * Writes one voice as a track of key signatures, volumes and notes. Begin opens the track,
 * WriteMeasure sends the voice's layer through the writer to WriteLayer, which passes its figures
 * on to WriteNotes or WriteRest, and End closes the track. The steps share the measure, its end,
 * the pitch reader and the figure's length, each set just before the call that needs it. Tied
 * notes wait in m_sounding, across figures and measures, until their tie ends.
 */
#include "midi/export/voice_writer.h"

#include "midi/export/pitch_reader.h"
#include "symbols/value_signs.h"

namespace partora {
namespace {

constexpr Ticks kTicksPerWhole = 4 * kScoreDivision;
// Loudness goes out as channel volume, so notes are all struck alike.
constexpr int kVelocity = 127;
constexpr int kMajor = 0;
constexpr int kMinor = 1;

/// The marks run from pppppp to ffffff, two more at each end than there are levels; then come the accents.
int PercentOfDynamic(int mark, const DynamicVolumes& volumes)
{
    // Marks 0 and 1 take the lowest level, mark 2 is volumes[0], and the two marks above the top
    // level take the top one.
    constexpr int kMarksBelowLevels = 2;
    constexpr int kFirstAccent = kDynamicLevels + 2 * kMarksBelowLevels;
    constexpr int kSfff = 20;
    if (mark < kFirstAccent)
        return volumes[std::clamp(mark - kMarksBelowLevels, 0, kDynamicLevels - 1)];
    return mark == kSfff ? 90 : 100;
}

}  // namespace

Ticks TicksOf(const Battuta& measure)
{
    return kTicksPerWhole * measure.GetMeter().numerator / measure.GetMeter().denominator;
}

Ticks TicksOf(const Figura& figure, const Battuta& measure)
{
    // A third of a whole note in single precision may fall just short of its tick.
    constexpr double kSlack = 0.01;
    const Meter& meter = measure.GetMeter();
    const double wholes =
        figure.GetRealDuration(static_cast<float>(meter.denominator), static_cast<float>(meter.numerator));
    return static_cast<Ticks>(wholes * kTicksPerWhole + kSlack);
}

VoiceWriter::VoiceWriter(VeltaMidiWrite& writer, const PlayedPart& part, int voice, const DynamicVolumes& dynamics,
                         Ticks firstMeasureLength)
    : m_writer(writer), m_part(part), m_voice(voice), m_dynamics(dynamics), m_firstMeasureLength(firstMeasureLength)
{
}

void VoiceWriter::Begin(std::size_t measures)
{
    constexpr std::size_t kEventsPerBusyMeasure = 24;
    m_writer.NextTrack(m_voice == 0 ? measures * kEventsPerBusyMeasure : 0);
    m_writer.ProgramChange(m_part.channel, m_part.program);
    m_writer.SetVolume(m_part.channel, OpeningVolume());
}

void VoiceWriter::End()
{
    ReleaseAll();
    m_writer.EndOfTrack();
}

void VoiceWriter::WriteMeasure(const Battuta& measure)
{
    const Ticks length = std::exchange(m_started, true) ? TicksOf(measure) : m_firstMeasureLength;
    // The score's keys 0 to 14 are major, 15 to 29 minor; a file states which.
    constexpr int kFirstMinorKey = 15;
    constexpr int kKeyKinds = 30;
    const int kind = measure.GetIntestazione(0).GetTipoArmatura();
    const std::pair key(KeyToFifths(kind), kind >= kFirstMinorKey && kind < kKeyKinds ? kMinor : kMajor);
    // m_key starts empty, so the first measure states its key and later ones only a change.
    if (std::exchange(m_key, key) != key)
        m_writer.KeySignature(key.first, key.second);

    m_end = m_writer.GetTime() + length;
    if (const Layer* layer = measure.GetLayers().GetAt(m_voice); layer && !layer->IsEmpty()) {
        m_measure = &measure;
        layer->WriteMidi(m_writer);
        m_measure = nullptr;
    }

    // What truncating the notes of a tuplet leaves over is no rest.
    constexpr Ticks kRoundingLoss = 14;
    // Over a gap of up to 14 ticks a tied note sounds on into the next measure; a longer one
    // counts as silence and ends it.
    if (m_end - m_writer.GetTime() > kRoundingLoss)
        ReleaseAll();
    m_writer.AdvanceTime(m_end - m_writer.GetTime());
}

void VoiceWriter::WriteLayer(const Layer& layer)
{
    if (!m_measure)
        return;
    const Battuta& measure = *m_measure;
    // A new reader resets the writer's alterations to the measure's key, so accidentals end at the
    // bar line.
    PitchReader pitches(measure, m_writer);
    m_pitches = &pitches;
    const Ticks start = m_writer.GetTime();
    for (Figura* figure : layer.GetNested()) {
        if (const auto volume = VolumeOf(*figure))
            m_writer.SetVolume(m_part.channel, *volume);
        m_length = TicksOf(*figure, measure);
        // A figure may end exactly on the bar line; the first that would pass it ends the walk,
        // and WriteMeasure advances over what is left.
        if (m_writer.GetTime() + m_length > m_end)
            break;
        pitches.AdvanceTo(m_writer.GetTime() - start);
        figure->WriteMidi(m_writer);
    }
    m_pitches = nullptr;
}

void VoiceWriter::WriteRest()
{
    if (!m_pitches)
        return;
    ReleaseAll();
    m_writer.AdvanceTime(m_length);
}

std::optional<int> VoiceWriter::VolumeOf(const Figura& figure) const
{
    const auto* mark = static_cast<const TDinamico*>(figure.GetSign(SignSlot::Dynamic));
    if (!mark)
        return std::nullopt;
    // The division cuts off: 80 percent gives 80 * 127 / 100 = 101.
    return std::clamp(PercentOfDynamic(mark->GetDinamica(), m_dynamics), 0, 100) * kMidiDataMax / 100;
}

int VoiceWriter::OpeningVolume() const
{
    int volume = m_part.volume;
    if (m_part.measures.empty())
        return volume;
    const Battuta& measure = *m_part.measures.front();
    // Searches the earlier voices only up to their first figure that takes time, whose own mark
    // still counts. The last mark found wins; voice 0 has none before it and keeps the part's
    // volume.
    for (const Layer& layer : measure.GetLayers()) {
        if (layer.GetIndex() >= m_voice)
            break;
        for (const Figura* figure : layer.GetNested()) {
            volume = VolumeOf(*figure).value_or(volume);
            if (TicksOf(*figure, measure) > 0)
                break;
        }
    }
    return volume;
}

/// A grace note leaves a tie that passes it alone.
void VoiceWriter::WriteNotes(Nota& figure)
{
    if (!m_pitches)
        return;
    PitchReader& pitches = *m_pitches;
    const Battuta& measure = *m_measure;
    const Ticks length = m_length;
    std::vector<Sounding>& notes = m_struck;
    notes.clear();
    figure.ForSelfAndMembers([&](Figura& note) {
        if (note.GetKind() != Kind::Accordo) {
            const bool tiedOn = figure.IsTieStart() || static_cast<Nota&>(note).IsTieStart();
            // ReadKey also records the accidental, so even a note that is dropped below for its
            // key affects later ones.
            notes.push_back({pitches.GetStep(note), pitches.ReadKey(note), &note, &measure, tiedOn});
        }
    });
    std::erase_if(notes, [](const Sounding& note) { return note.key < 0 || note.key > kMidiDataMax; });

    if (length > 0) {
        // Ties are matched by step and not by key: an F sharp tied over the bar line sounds on
        // although the new measure may read F natural. Held notes that this figure does not repeat
        // end before the new ones are struck.
        for (Sounding& held : m_sounding)
            held.tiedOn = std::ranges::find(notes, held.step, &Sounding::step) != notes.end();
        ReleaseUntied();
    }
    for (const Sounding& note : notes)
        StrikeOrContinue(note, length);
    m_writer.AdvanceTime(length);
    // The flags are now those of this figure's own notes, so what is not tied further ends here,
    // after its length.
    ReleaseUntied();
}

void VoiceWriter::StrikeOrContinue(const Sounding& note, Ticks length)
{
    const auto held = std::ranges::find(m_sounding, note.step, &Sounding::step);
    // Two notes of a chord on the same step strike it once.
    if (held == m_sounding.end()) {
        m_writer.SetScorePosition(*note.measure, *note.struck);
        m_writer.NoteOn(m_part.channel, note.key, kVelocity);
        m_sounding.push_back(note);
    } else if (length > 0) {
        held->tiedOn = note.tiedOn;
        // The chain keeps the figure that was struck, while its measure moves on to that of the
        // latest note, which Release then names.
        held->measure = note.measure;
    }
}

void VoiceWriter::Release(const Sounding& note)
{
    m_writer.SetScorePosition(*note.measure, *note.struck);
    m_writer.NoteOff(m_part.channel, note.key, 0);
}

void VoiceWriter::ReleaseUntied()
{
    for (const Sounding& note : m_sounding) {
        if (!note.tiedOn)
            Release(note);
    }
    std::erase_if(m_sounding, [](const Sounding& note) { return !note.tiedOn; });
}

void VoiceWriter::ReleaseAll()
{
    for (const Sounding& note : m_sounding)
        Release(note);
    m_sounding.clear();
}

}  // namespace partora

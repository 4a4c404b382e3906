#include "midi/export/voice_writer.h"

#include "midi/export/pitch_reader.h"
#include "symbols/value_signs.h"

namespace partora {
namespace {

constexpr Ticks kTicksPerWhole = 4 * kScoreDivision;
constexpr int kVelocity = 127;
constexpr int kKeyMode = 1;

/// The marks run from pppppp to ffffff, two more at each end than there are levels; then come the accents.
int PercentOfDynamic(int mark, const DynamicVolumes& volumes)
{
    constexpr int kMarksBelowLevels = 2;
    constexpr int kFirstAccent = kDynamicLevels + 2 * kMarksBelowLevels;
    constexpr int kSfff = 20;
    if (mark < kFirstAccent)
        return volumes[std::clamp(mark - kMarksBelowLevels, 0, kDynamicLevels - 1)];
    return mark == kSfff ? 90 : 100;
}

class VoiceWriter {
public:
    VoiceWriter(VeltaMidiWrite& writer, const PlayedPart& part, int voice, const DynamicVolumes& dynamics)
        : m_writer(writer), m_part(part), m_voice(voice), m_dynamics(dynamics)
    {
    }

    void Write(std::span<const PlayedMeasure> measures)
    {
        constexpr std::size_t kEventsPerBusyMeasure = 24;
        m_writer.NextTrack(m_voice == 0 ? measures.size() * kEventsPerBusyMeasure : 0);
        m_writer.ProgramChange(m_part.channel, m_part.program);
        m_writer.SetVolume(m_part.channel, OpeningVolume());
        for (const PlayedMeasure& measure : measures)
            WriteMeasure(measure);
        ReleaseAll();
        m_writer.EndOfTrack();
    }

private:
    struct Sounding {
        int step;
        int key;
        Figura* struck;
        const Battuta* measure;  ///< Of the last note of its tied chain so far.
        bool tiedOn;
    };

    void WriteMeasure(const PlayedMeasure& measure)
    {
        if (std::exchange(m_sharps, measure.sharps) != measure.sharps)
            m_writer.KeySignature(measure.sharps, kKeyMode);

        const Ticks end = m_writer.GetTime() + measure.length;
        if (const Layer* layer = measure.voices.at(m_voice))
            WriteLayer(*layer, *measure.measure, end);

        // What truncating the notes of a tuplet leaves over is no rest.
        constexpr Ticks kRoundingLoss = 14;
        if (end - m_writer.GetTime() > kRoundingLoss)
            ReleaseAll();
        m_writer.AdvanceTime(end - m_writer.GetTime());
    }

    void WriteLayer(const Layer& layer, const Battuta& measure, Ticks end)
    {
        PitchReader pitches(measure);
        const Ticks start = m_writer.GetTime();
        for (Figura* figure : layer.GetNested()) {
            if (const auto volume = VolumeOf(*figure))
                m_writer.SetVolume(m_part.channel, *volume);
            const Ticks length = TicksOf(*figure, measure);
            if (m_writer.GetTime() + length > end)
                return;
            pitches.AdvanceTo(m_writer.GetTime() - start);
            if (figure->IsNota()) {
                WriteNotes(static_cast<Nota&>(*figure), length, measure, pitches);
            } else if (figure->IsPausa()) {
                ReleaseAll();
                m_writer.AdvanceTime(length);
            }
        }
    }

    /// None unless it carries a dynamic mark.
    std::optional<int> VolumeOf(const Figura& figure) const
    {
        const auto* mark = static_cast<const TDinamico*>(figure.GetSign(SignSlot::Dynamic));
        if (!mark)
            return std::nullopt;
        return std::clamp(PercentOfDynamic(mark->GetDinamica(), m_dynamics), 0, 100) * kMidiDataMax / 100;
    }

    /// The voices share a channel, so this one must not undo the mark that an earlier one opens with.
    int OpeningVolume() const
    {
        int volume = m_part.volume;
        if (m_part.measures.empty())
            return volume;
        const Battuta& measure = *m_part.measures.front();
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

    /// A note or a chord. A grace note leaves a tie that passes it alone.
    void WriteNotes(Nota& figure, Ticks length, const Battuta& measure, PitchReader& pitches)
    {
        std::vector<Sounding>& notes = m_struck;
        notes.clear();
        figure.ForSelfAndMembers([&](Figura& note) {
            if (note.GetKind() != Kind::Accordo) {
                const bool tiedOn = figure.IsTieStart() || static_cast<Nota&>(note).IsTieStart();
                notes.push_back({pitches.GetStep(note), pitches.ReadKey(note), &note, &measure, tiedOn});
            }
        });
        std::erase_if(notes, [](const Sounding& note) { return note.key < 0 || note.key > kMidiDataMax; });

        if (length > 0) {
            for (Sounding& held : m_sounding)
                held.tiedOn = std::ranges::find(notes, held.step, &Sounding::step) != notes.end();
            ReleaseUntied();
        }
        for (const Sounding& note : notes)
            StrikeOrContinue(note, length);
        m_writer.AdvanceTime(length);
        ReleaseUntied();
    }

    void StrikeOrContinue(const Sounding& note, Ticks length)
    {
        const auto held = std::ranges::find(m_sounding, note.step, &Sounding::step);
        if (held == m_sounding.end()) {
            m_writer.SetScorePosition(*note.measure, *note.struck);
            m_writer.NoteOn(m_part.channel, note.key, kVelocity);
            m_sounding.push_back(note);
        } else if (length > 0) {
            held->tiedOn = note.tiedOn;
            held->measure = note.measure;
        }
    }

    void Release(const Sounding& note)
    {
        m_writer.SetScorePosition(*note.measure, *note.struck);
        m_writer.NoteOff(m_part.channel, note.key, 0);
    }

    void ReleaseUntied()
    {
        for (const Sounding& note : m_sounding) {
            if (!note.tiedOn)
                Release(note);
        }
        std::erase_if(m_sounding, [](const Sounding& note) { return !note.tiedOn; });
    }

    void ReleaseAll()
    {
        for (const Sounding& note : m_sounding)
            Release(note);
        m_sounding.clear();
    }

    VeltaMidiWrite& m_writer;
    const PlayedPart& m_part;
    int m_voice;
    const DynamicVolumes& m_dynamics;
    std::optional<int> m_sharps;
    std::vector<Sounding> m_sounding;
    std::vector<Sounding> m_struck;  ///< The notes of the figure being written.
};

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

std::vector<PlayedMeasure> ReadMeasures(const PlayedPart& part, Ticks firstMeasureLength)
{
    std::vector<PlayedMeasure> read;
    read.reserve(part.measures.size());
    for (const Battuta* measure : part.measures) {
        PlayedMeasure& played = read.emplace_back(PlayedMeasure{
            .measure = measure,
            .length = read.empty() ? firstMeasureLength : TicksOf(*measure),
            .sharps = KeyToFifths(measure->GetIntestazione(0).GetTipoArmatura()),
        });
        for (int voice = 0; voice < kMostLayers; ++voice) {
            if (const Layer* layer = measure->GetLayers().GetAt(voice); layer && !layer->IsEmpty())
                played.voices[voice] = layer;
        }
    }
    return read;
}

void WriteVoice(VeltaMidiWrite& writer, const PlayedPart& part, std::span<const PlayedMeasure> measures, int voice,
                const DynamicVolumes& dynamics)
{
    VoiceWriter(writer, part, voice, dynamics).Write(measures);
}

}  // namespace partora

#include "midi/import/transcriber.h"

#include "midi/import/measure_builder.h"
#include "midi/import/measure_plan.h"
#include "midi/import/spelling.h"
#include "midi/midi_error.h"

#include <algorithm>
#include <iterator>

namespace partora {
namespace {

/// A few bytes can ask for years of silence. Measure keys are 16 bits wide, and the whole must fit into memory.
constexpr std::size_t kMostMeasuresPerPart = 30'000;
constexpr std::size_t kMostMeasures = 200'000;
constexpr int kMostParts = 1000;

/// A file timed in frames of a second counts no quarters. It is read as if a quarter lasted half a second, as it
/// does in a file that names no tempo: the ticks are doubled so that a quarter holds a whole number of them.
void CountQuartersOfFrames(Midi_song& song)
{
    constexpr int kFramesFlag = 0x8000;
    constexpr int kDropFrames = 29;
    if ((song.division & kFramesFlag) == 0)
        return;
    const int frames = -static_cast<std::int8_t>(song.division >> 8);
    const int ticksPerFrame = song.division & 0xFF;
    if (ticksPerFrame == 0)
        throw MidiError(kMalformedMidi);
    song.division = (frames == kDropFrames ? frames + 1 : frames) * ticksPerFrame;
    for (Midi_track& track : song.tracks) {
        for (Midi_struct& event : track)
            event.time *= 2;
    }
}

bool Plays(const Midi_track& track)
{
    return std::ranges::any_of(track, [](const Midi_struct& event) { return event.Type() == MidiType::NoteOn; });
}

Midi_song ReadTracks(const Midi_decoder& file)
{
    // The tracks of a file that ends too soon are read as far as it goes; the converter of one track takes no such
    // file.
    Midi_song song = file.GetFormat() == SmfFormat::SingleTrack
                         ? Midi_decoder(Midi_file::Convert(SmfFormat::MultiTrack, file).GetBytes()).Decode()
                         : file.DecodeToTheEnd();
    CountQuartersOfFrames(song);
    // The first track conducts. Many programs also put music in it, and a track alone has to: then its notes make a
    // part like those of any other track, and what conducts is a copy of its tempi, meters, keys and other events
    // that no channel plays.
    if (song.tracks.size() == 1 || Plays(song.tracks.front())) {
        Midi_track conductor;
        std::ranges::copy_if(song.tracks.front(), std::back_inserter(conductor),
                             [](const Midi_struct& event) { return event.Type() == MidiType::System; });
        song.tracks.insert(song.tracks.begin(), std::move(conductor));
    }

    if (song.division < kFinestValuesPerQuarter) {
        song.division *= kFinestValuesPerQuarter;
        for (Midi_track& track : song.tracks) {
            for (Midi_struct& event : track)
                event.time *= kFinestValuesPerQuarter;
        }
    }
    return song;
}

/// Reads what a track plays, and how it is to sound.
class TrackReader {
public:
    explicit TrackReader(const Midi_track& track)
    {
        for (const Midi_struct& event : track) {
            m_end = event.time;
            // One that says it carries something is no true end.
            if (event.Is(Meta::EndOfTrack) && event.MetaContents().empty())
                break;
            if (event.IsNote())
                ReadNote(event);
            else
                ReadSetting(event);
        }
    }

    Ticks End() const { return m_end; }
    std::size_t CountPlayed() const { return m_notes.size(); }

    ImportPart EmptyPart() const
    {
        ImportPart part = m_part;
        part.name = m_instrumentName.value_or(part.name);
        std::ranges::replace(part.name, '"', ' ');
        return part;
    }

    /// A key that is never released is not written.
    std::deque<Onset> Onsets(Ticks tolerance) const
    {
        std::deque<Onset> onsets;
        for (const Played& note : m_notes) {
            if (!note.end)
                continue;
            if (onsets.empty() || note.start - onsets.back().start > tolerance)
                onsets.push_back({note.start, *note.end - note.start, {}});
            std::vector<ImportNote>& chord = onsets.back().notes;
            if (std::ranges::find(chord, note.key, &ImportNote::key) == chord.end())
                chord.push_back({note.key});
        }
        return onsets;
    }

private:
    struct Played {
        int key;
        Ticks start;
        std::optional<Ticks> end;
    };

    void ReadNote(const Midi_struct& event)
    {
        const int key = event.Byte(0);
        if (key > kMidiDataMax)
            throw MidiError(kMalformedMidi);
        const std::pair channelKey{event.Channel(), key};
        const auto sounding = m_sounding.find(channelKey);
        if (event.Type() == MidiType::NoteOn) {
            // A drum track often names no program: its channel alone makes it one.
            if (m_notes.empty() && !m_part.program)
                m_part.channel = event.Channel();
            // A key is struck again only after it was let go, whatever the releases say. Struck twice at once, it
            // sounds once. A release that follows the new stroke at its tick still belongs to the note before.
            if (sounding != m_sounding.end() && m_notes[sounding->second].start < event.time) {
                m_notes[sounding->second].end = event.time;
                m_lateRelease[channelKey] = event.time;
            }
            AddNote(key, event.Channel(), event.time);
        } else if (const auto late = m_lateRelease.find(channelKey);
                   late != m_lateRelease.end() && late->second == event.time) {
            m_lateRelease.erase(late);
        } else if (sounding != m_sounding.end()) {
            m_notes[sounding->second].end = event.time;
            m_sounding.erase(sounding);
        }
    }

    /// Sounding until its key is let go.
    void AddNote(int key, int channel, Ticks time)
    {
        m_sounding[{channel, key}] = m_notes.size();
        m_notes.push_back({key, time, {}});
    }

    void ReadSetting(const Midi_struct& event)
    {
        if (event.Type() == MidiType::ProgramChange && m_part.program.value_or(0) == 0) {
            m_part.program = event.Byte(0) & kMidiDataMax;
            m_part.channel = event.Channel();
        } else if (event.Is(Controller::Volume)) {
            ReadVolume(event.Byte(1) & kMidiDataMax);
        } else if (event.Is(Meta::TrackName)) {
            m_part.name = TextOf(event);
        } else if (event.Is(Meta::InstrumentName)) {
            m_instrumentName = TextOf(event);
        }
    }

    /// A part gets its first volume. One that fades in from silence would never be heard, nor exported, so it gets
    /// its loudest.
    void ReadVolume(int volume)
    {
        m_fadesIn |= !m_part.volume && volume == 0;
        if (!m_part.volume || m_fadesIn)
            m_part.volume = std::max(m_part.volume.value_or(0), volume);
    }

    static std::string TextOf(const Midi_struct& event)
    {
        std::string text(event.MetaContents().substr(0, event.MetaContents().find('\0')));
        std::ranges::replace_if(
            text, [](unsigned char c) { return c < ' '; }, ' ');
        return text;
    }

    ImportPart m_part;
    std::optional<std::string> m_instrumentName;
    std::vector<Played> m_notes;
    std::map<std::pair<int, int>, std::size_t> m_sounding;  ///< By channel and key.
    std::map<std::pair<int, int>, Ticks> m_lateRelease;     ///< Where a stroke ended the note before it.
    bool m_fadesIn = false;
    Ticks m_end = 0;
};

std::size_t CountStruck(const ImportPart& part)
{
    std::size_t struck = 0;
    for (const ImportMeasure& measure : part.measures) {
        for (const ImportFigure& figure : measure.figures)
            struck += std::ranges::count(figure.notes, false, &ImportNote::continues);
    }
    return struck;
}

}  // namespace

Transcriber::Transcriber(const Midi_decoder& file, std::optional<MidiKey> chosenKey, bool keyForced)
    : m_song(ReadTracks(file)), m_grid(m_song.division, ReadMappingCfg()), m_chosenKey(chosenKey),
      m_keyForced(keyForced)
{
    if (PartCount() > kMostParts)
        throw MidiError(kMalformedMidi);
}

ImportPart Transcriber::TranscribeTrack(int track) const
{
    const TrackReader reader(m_song.tracks[track]);
    const MeasurePlan plan(m_song, m_song.tracks[track], m_chosenKey, m_keyForced);
    ImportPart part = reader.EmptyPart();
    PendingNotes pending{reader.Onsets(m_grid.Tolerance())};

    for (bool isLast = false; !isLast || !pending.onsets.empty();) {
        if (part.measures.size() == kMostMeasuresPerPart)
            throw MidiError(kMalformedMidi);
        ImportMeasure measure = plan.Measure(std::ssize(part.measures));
        const Ticks length = measure.meter.Length(m_song.division);
        // The silence before the end of the track is the file's too.
        isLast = reader.End() <= pending.origin + length;
        measure.figures = BuildMeasure(pending, length, isLast, m_grid);
        SpellNotes(measure);
        part.measures.push_back(std::move(measure));
    }
    part.played = reader.CountPlayed();
    part.unplaced = part.played - std::min(part.played, CountStruck(part));
    return part;
}

std::vector<ImportPart> Transcriber::TranscribeAll(const std::function<void(int track)>& reading) const
{
    std::vector<ImportPart> parts;
    std::size_t longest = 0;
    for (int track = 1; track <= PartCount(); ++track) {
        if (reading)
            reading(track);
        parts.push_back(TranscribeTrack(track));
        longest = std::max(longest, parts.back().measures.size());
        if (longest * PartCount() > kMostMeasures)
            throw MidiError(kMalformedMidi);
    }

    for (int track = 1; track <= PartCount(); ++track) {
        const MeasurePlan plan(m_song, m_song.tracks[track], m_chosenKey, m_keyForced);
        std::vector<ImportMeasure>& measures = parts[track - 1].measures;
        while (measures.size() < longest) {
            measures.push_back(plan.Measure(std::ssize(measures)));
            measures.back().figures = {{Value::Whole, {}}};
        }
    }
    return parts;
}

}  // namespace partora

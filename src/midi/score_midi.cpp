#include "midi/score_midi.h"

#include "base/directories.h"
#include "core/score/page_layout.h"
#include "core/score/score_services.h"
#include "midi/export/midi_write.h"
#include "midi/import/midi_import.h"
#include "midi/midi_error.h"
#include "midi/orchestration.h"

namespace partora {
namespace {

/// Encodes each track as soon as it is written, so that the events of only one are kept at a time.
class MultitrackFileWrite : public VeltaMidiWrite {
public:
    Midi_buffer Finish() && { return std::move(m_encoder).Finish(); }

protected:
    void TrackWritten(Midi_track& track) override
    {
        m_encoder.Add(track);
        ReuseTrack(track);
    }

private:
    Midi_multitrack_encoder m_encoder{GetSong().division};
};

void Convert(const ScoreContent& score, VeltaMidiWrite& writer)
{
    writer.Setup(score);
    score.parts.WriteMidi(writer);
}

/// The closest that the staves of an imported score's pages start, with room for two ledger lines above and below
/// each; where its music needs more, the printed page moves its staves apart.
constexpr int kLeastImportedDistance = 18;
constexpr int kMostImportedSystems = 20;

/// A score made from a file prints as many whole systems a page as the format's calculation leaves room for, with the
/// staff distance at which they fill the page as it places them; a page format that cannot hold one system so is left
/// as it is. That calculation keeps a little room in hand, which music reaching beyond its staves soon takes.
void FillPagesWithSystems(ScoreContent& score)
{
    int staves = 0;
    for (const Spartito& part : score.parts)
        staves += part.GetNumPentagrammi();
    PrintParams& format = score.setup.print;
    for (const int page : {1, 2}) {
        PageBlock& block = format.GetPageBlock(page);
        const PageBlock asGiven = block;
        for (int systems = kMostImportedSystems; systems > 0; --systems) {
            block.systemsPerPage = systems;
            if (format.FitStaffDistance(page, staves, true) >= kLeastImportedDistance) {
                block.staffDistance =
                    std::max(kLeastImportedDistance, FitFullScoreDistance(format, page, staves, systems));
                break;
            }
            block = asGiven;
        }
    }
}

}  // namespace

std::optional<ScoreContent> ImportMidi(const Path& file, int track, int keyCode)
{
    ScoreContent score;
    if (!ImportMidiInto(score, file, track, keyCode))
        return std::nullopt;
    return score;
}

bool ImportMidiInto(ScoreContent& score, const Path& file, int track, int keyCode)
try {
    MidiImport import;
    Midi_decoder source;
    // The import dialog found no key in the file: the one chosen there holds from the start.
    if (const auto key = MidiKey::FromCode(keyCode))
        import.SetKey(key->Name(), score.midiKeyText == kKeyNotCoded);
    source.LoadFile(file);
    import.SetSource(source.GetBytes());
    // A file of one track is read as one of many.
    if (source.GetFormat() == SmfFormat::SingleTrack) {
        import.UseConverted(1);
        import.SetTrackCount(import.GetImage().GetNumTracks());
    }
    import.SetSize(import.GetImage().GetSize());
    // What the file cannot give throws before the score is touched.
    import.ReadHeader(false);
    import.SetScore(score);
    if (track == 0)
        import.ImportAll();
    else if (import.ImportTrack(track) == 0)
        return false;
    if (const std::string lost = import.UnplacedNotes(); !lost.empty())
        InfoBox(lost);
    FillPagesWithSystems(score);
    score.marker = 1;
    return true;
} catch (const MidiError& error) {
    error.Show();
    return false;
}

Midi_buffer EncodeScore(const ScoreContent& score, SmfFormat format)
{
    if (format == SmfFormat::MultiTrack) {
        MultitrackFileWrite writer;
        Convert(score, writer);
        return std::move(writer).Finish();
    }
    VeltaMidiWrite writer;
    Convert(score, writer);
    return Midi_file::Encode(writer.GetSong(), format);
}

bool ExportMidi(ScoreContent& score)
try {
    const auto file = Use<Prompts>().AskFileToSave(
        {"Save MIDI", "Midi files (*.mid)|*.mid", GetDirVariable(kMidiDirVariable).value_or(Path())});
    VeltaMidiWrite writer;
    if (!file || !CheckMidiOrchestration(score, writer))
        return false;
    const auto choice = Use<Prompts>().AskChoice("Please choose destination format", "Midi Format", {"SMF0", "SMF1"});
    Midi_file::Encode(writer.GetSong(), choice == 0 ? SmfFormat::SingleTrack : SmfFormat::MultiTrack).SaveFile(*file);
    InfoBox("Export completed !");
    return true;
} catch (const MidiError& error) {
    error.Show();
    return false;
}

std::unique_ptr<Midi_sequencer> MakeSequencer(ScoreContent& score, PlaybackListener listener)
try {
    auto sequencer = std::make_unique<Midi_sequencer>(std::move(listener));
    VeltaSequencerWrite writer(*sequencer);
    if (!CheckMidiOrchestration(score, writer))
        return nullptr;
    sequencer->SetScore({std::move(writer.GetSong()), writer.GetMeasureStarts()});
    return sequencer;
} catch (const MidiError& error) {
    error.Show();
    return nullptr;
}

bool EditOrchestration(ScoreContent& score, const MixerWindow& window)
{
    const Orchestration before = Orchestration::Of(score);
    if (!Use<OrchestrationEditor>().Edit(score, window))
        return false;
    // Confirmed as it stood, it has changed nothing.
    if (Orchestration::Of(score) != before)
        Use<ScorePackage>().NotifyModified();
    return true;
}

bool CheckMidiOrchestration(ScoreContent& score, VeltaMidiWrite& writer)
{
    const auto hasProgram = [](const Spartito* part) { return part->midi.IsCodeSet(); };
    if (!std::ranges::all_of(GetShownParts(score), hasProgram) && !EditOrchestration(score))
        return false;
    Convert(score, writer);
    return true;
}

}  // namespace partora

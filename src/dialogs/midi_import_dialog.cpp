#include "dialogs/midi_import_dialog.h"

#include "base/directories.h"
#include "base/prompts.h"
#include "base/ui/dialog.h"
#include "midi/codec.h"
#include "midi/midi_error.h"
#include "midi/midi_key.h"

namespace partora {
namespace {

constexpr int kNoKey = -1;

Items KeyNames()
{
    Items names;
    for (const bool minor : {false, true}) {
        for (int sharps = -kMostAccidentals; sharps <= kMostAccidentals; ++sharps)
            names.emplace_back(MidiKey{sharps, minor}.Name());
    }
    return names;
}

std::optional<EditorDialogs::MidiImport> AskTrackAndKey(const std::string& title, const Path& path)
{
    Midi_decoder file;
    file.LoadFile(path);
    const MidiKey coded = MidiKey::FromName(file.Decode().GetKeyName()).value_or(MidiKey());
    // The first of several tracks holds the tempo and no notes.
    const int tracks = file.GetNumTracks() % 256 - (file.GetFormat() == SmfFormat::SingleTrack ? 0 : 1);

    Dialog dialog("Midi", title);
    Form info = dialog.Body().Box("MIDI File Info");
    info.Value("format", "Format:", Format("%d", file.GetFormat()));
    info.Value("tracks", "Tracks:", Format("%d", tracks));
    info.Value("ppqn", "PPQN:", Format("%d", file.GetDivision()));
    const TextField track = dialog.Body().Text("trackselected", "Track # (0 all):");
    track.Set("0");
    const ComboField key = dialog.Body().Combo("list_signature", "Key Signature", KeyNames());
    key.Select(coded.Name());
    dialog.AddOk("button4", {}, "Ok");
    dialog.AddCancel("button5");
    if (!dialog.Run())
        return std::nullopt;

    const std::optional<MidiKey> chosen = MidiKey::FromName(key.GetText());
    return EditorDialogs::MidiImport{path, std::max(0, LeadingInt(track.Get().substr(0, 2))),
                                     chosen ? chosen->Code() : kNoKey};
}

}  // namespace

std::optional<EditorDialogs::MidiImport> RunMidiImportDlg(const std::string& title)
{
    const std::optional<Path> path = Use<Prompts>().AskFileToOpen(
        {"Open Source File", "Midi files (*.mid)|*.mid", GetConfiguredDir(kMidiDirVariable).value_or(".")});
    try {
        return path ? AskTrackAndKey(title, *path) : std::nullopt;
    } catch (const MidiError& error) {
        MessageBox(error.what(), "ERROR", Icon::Error);
        return std::nullopt;
    }
}

}  // namespace partora

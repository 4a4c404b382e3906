#include "dialogs/midi_import_dialog.h"

#include "base/directories.h"
#include "base/prompts.h"
#include "core/score/score_content.h"
#include "midi/codec.h"
#include "midi/midi_error.h"
#include "midi/midi_key.h"

namespace partora {
namespace {

constexpr int kNoKey = -1;
constexpr const char* kLayout = "Midi";

Items KeyNames()
{
    Items names;
    for (const bool minor : {false, true}) {
        for (int sharps = -kMostAccidentals; sharps <= kMostAccidentals; ++sharps)
            names.emplace_back(MidiKey{sharps, minor}.Name());
    }
    return names;
}

}  // namespace

DMidi::DMidi(const std::string& title, const Path& path) : Dialog(kLayout, title)
{
    SetUnloadedBoxOwner(BoxOwner::PaletteFrame);
    Midi_decoder file;
    file.LoadFile(path);
    // As the import does, a file that ends too soon is read as far as it goes.
    const std::string named(file.DecodeToTheEnd().GetKeyName());
    CurPartitura().midiKeyText = named;
    const MidiKey coded = MidiKey::FromName(named).value_or(MidiKey());
    // The first of several tracks holds the tempo and no notes.
    const int tracks = file.GetNumTracks() % 256 - (file.GetFormat() == SmfFormat::SingleTrack ? 0 : 1);

    Form info = Body().Box({"MIDI File Info", "staticbox10"});
    // Fields of the header, shown for information only.
    const auto show = [&](const char* name, const Caption& label, int value) {
        info.Text(name, label, 6, wxTE_READONLY).SetInt(value);
    };
    show("format", {"Format:", "statictext11"}, static_cast<int>(file.GetFormat()));
    show("tracks", {"Tracks:", "statictext12"}, tracks);
    show("ppqn", {"PPQN:", "statictext13"}, file.GetDivision());
    m_track = Body().Text("trackselected", {"Track # (0 all):", "statictext14"});
    m_track.Set("0");
    m_key = Body().Combo("list_signature", {"Key Signature", "statictext2"}, KeyNames());
    m_key.Select(coded.Name());
    AddOk("button4", {}, "Ok");
    AddCancel("button5");
}

int DMidi::GetTrack() const
{
    return std::max(0, LeadingInt(m_track.Get().substr(0, 2)));
}

int DMidi::GetKey() const
{
    const std::optional<MidiKey> chosen = MidiKey::FromName(m_key.GetText());
    return chosen ? chosen->Code() : kNoKey;
}

std::optional<EditorDialogs::MidiImport> RunMidiImportDlg(const std::string& title)
{
    if (!Dialog::CanLoad(kLayout, BoxOwner::PaletteFrame))
        return std::nullopt;
    const std::optional<Path> path = Use<Prompts>().AskFileToOpen(
        {"Open Source File", "Midi files (*.mid)|*.mid", GetConfiguredDir(kMidiDirVariable).value_or(".")});
    if (!path)
        return std::nullopt;
    try {
        DMidi dialog(title, *path);
        if (!dialog.Run())
            return std::nullopt;
        return EditorDialogs::MidiImport{*path, dialog.GetTrack(), dialog.GetKey()};
    } catch (const MidiError& error) {
        error.Show();
        return std::nullopt;
    }
}

}  // namespace partora

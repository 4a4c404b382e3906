/*
 * Turns menu choices about whole parts or the whole score into editor commands. Some gather what
 * they need in a dialog and run at once; others fill in a Tool and call it, which leaves the
 * target to a click. Functions that call RequireFullScore do so first and leave when it fails.
 * Those with a result answer 1 on every path, cancelled and refused ones included, so the result
 * does not tell whether anything was done.
 */
#include "editor/commands/part_commands.h"

#include "base/prompts.h"
#include "base/text.h"
#include "core/score/score_operations.h"
#include "editor/commands/tool.h"
#include "editor/editor_dialogs.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"
#include "package/audio_component.h"
#include "package/package.h"

namespace partora::KeboMenu {
namespace {

EditorDialogs& Dialogs()
{
    return Use<EditorDialogs>();
}

void CombineParts(const std::string& verb, Cmd command, int most)
{
    constexpr int kNoPart = -1;
    if (!RequireFullScore())
        return;
    ShowPrompt(" " + verb + " Part: Select parts");
    const std::vector<int> parts = Dialogs().ChooseParts(most, verb + " Parts - Selection");
    if (parts.empty())
        return;
    std::vector<Argument> arguments;
    // Every slot up to `most` is sent, the unfilled ones as -1, so the command gets the same
    // number of arguments however many parts were chosen. Joining parts 4 and 6 sends {0, 4}, {1,
    // 6}, {2, -1}.
    for (int slot = 0; slot < most; ++slot)
        arguments.push_back({slot, slot < std::ssize(parts) ? parts[slot] : kNoPart});
    RunImmediate(command, arguments);
    ShowPrompt(" Editing");
}

void ArmLyric(const char* name, Cmd command)
{
    if (CurView().PartWindowActive()) {
        NotAvailableInVersion();
        return;
    }
    Tool{" " + std::string(name) + ": Select part", command, kPart, Reach::CurrentView}();
}

std::vector<AudioKF*> GetRecordings()
{
    const Package* package = Views().GetPackage();
    std::vector<AudioKF*> recordings = package ? package->GetItems<AudioKF>() : std::vector<AudioKF*>();
    // The extension is compared without regard to case and the package's order is kept. With no
    // package the list is simply empty, so the caller needs no separate test for that.
    std::erase_if(recordings, [](const AudioKF* audio) {
        return !EndsWithNoCase(audio->GetMainFile(), ".wav") && !EndsWithNoCase(audio->GetMainFile(), ".mp3");
    });
    return recordings;
}

}  // namespace

int NewPart()
{
    // The number of staves travels as an argument and the name as the tool's text. A cancelled
    // dialog arms nothing.
    if (const auto part = Dialogs().RunAddPartDlg())
        Tool{" Add Score part", Cmd::AddPart, kPart, Reach::FullScore, {{kArgValue, part->staves}}, part->name}();
    return 1;
}

int JoinParts()
{
    CombineParts("Joining", Cmd::JoinParts, 3);
    return 1;
}

int MergeParts()
{
    CombineParts("Merging", Cmd::MergeParts, 2);
    return 1;
}

int ShowHiddenParts()
{
    if (!RequireFullScore())
        return 1;
    ShowAllParts();
    CurWindow().MarkerOff();
    Views().RefreshAll();
    return 1;
}

int ViewLayer()
{
    // With a part on view its dialog can open directly; otherwise a click has to name the part
    // first.
    if (Spartito* part = CurPartitura().GetViewedPart()) {
        ShowPrompt(" View Layer");
        Use<ScoreDialogs>().RunViewLayerDlg(*part);
    } else {
        Tool{" View Layer: Select part", Cmd::PartProperties, kPart, Reach::CurrentView}();
    }
    return 1;
}

int CompressMeasures(bool on)
{
    // Without a viewed part, or outside the symbolic view, nothing changes and nothing is redrawn.
    Spartito* part = CurPartitura().GetViewedPart();
    if (!part || !CurView().SymbolicView)
        return 1;
    part->GetMeasures().CompressBatt(on);
    CurWindow().MarkerOff();
    Views().RefreshAll();
    return 1;
}

int Transposition()
{
    RunImmediate(Cmd::Transpose);
    return 1;
}

int NewLyric()
{
    ArmLyric("New Lyric", Cmd::NewLyric);
    return 1;
}

int EditLyric()
{
    ArmLyric("Edit Lyric", Cmd::EditLyric);
    return 1;
}

int HideLyric()
{
    ArmLyric("Edit Lyric", Cmd::HideLyric);
    return 1;
}

int SelectLyric()
{
    ArmLyric("New Lyric", Cmd::SelectLyric);
    return 1;
}

void AutoBeam()
{
    ShowPrompt(" Beaming");
    Dialogs().RunBeamingRangeDlg();
    Views().RefreshAll();
}

void AutoStems()
{
    ShowPrompt(" Up/Down");
    Dialogs().RunStemRangeDlg();
    Views().RefreshAll();
}

void ImportMidi()
{
    if (!RequireFullScore())
        return;
    if (const auto choice = Dialogs().RunMidiImportDlg("Import MIDI File")) {
        // The path is kept in the input state as text, and that same text goes with the command.
        // Slot 0 carries the track, slot 1 the key.
        Input().MidiFileReply = PathToText(choice->file);
        RunImmediate(Cmd::ImportMidi, {{0, choice->track}, {1, choice->key}}, Input().MidiFileReply);
    }
    CurWindow().MarkerOff();
}

int OutputMidi()
{
    ShowPrompt(" Output to MIDI device");
    SendImmediate(Cmd::ExportMidi, {}, "test.mid");
    return 1;
}

int Orchestration()
{
    if (!RequireFullScore())
        return 1;
    Dialogs().RunMidiOrchDlg("Midi Orchestration");
    CurWindow().MarkerOff();
    return 1;
}

void Synchronization()
{
    const std::vector<AudioKF*> recordings = GetRecordings();
    if (recordings.empty())
        return InfoBox("No .wav or .mp3 files associated with the REVARIZEVE object");
    std::vector<std::string> names;
    for (const AudioKF* recording : recordings)
        names.push_back(recording->GetName());
    // The answer is an index into `names`, which was filled in the order of `recordings`. The two
    // lists must stay parallel: an answer of 1 opens the second recording.
    const auto chosen =
        Use<Prompts>().AskPaletteChoice("Select the audio to syncronize with:", "audio resources", names, {500, 200});
    if (!chosen)
        return;
    if (AudioKF& recording = *recordings.at(*chosen); recording.ProbeAudioStream())
        Use<EditorHost>().OpenSynchroniser(CurFrame(), recording, CurWindow().GetMeasureCount());
    else
        InfoBox("No stream found in AudioKF::CheckAudioStream()!");
}

void Print()
{
    // `image` is still in scope in the else branch, where it cannot be null. If its print view
    // does not load, nothing is printed, but the views are refreshed all the same.
    if (ImageScore* image = CurWindow().GetImageScore(); !image)
        Use<EditorHost>().PrintPages();
    else if (image->LoadPrintView())
        image->Print();
    Views().RefreshAll();
}

void PrintParameters()
{
    if (ImageScore* image = CurWindow().GetImageScore()) {
        if (image->LoadPrintView())
            image->EditPrintParameters();
    } else if (Dialogs().RunPrintParamsDlg()) {
        // Reached only when the dialog was confirmed, so cancelling neither reports the package as
        // modified nor sets up the page area again.
        Use<ScorePackage>().NotifyModified();
        CurWindow().GetScore().SetupPageArea();
    }
    Views().RefreshAll();
}

}  // namespace partora::KeboMenu

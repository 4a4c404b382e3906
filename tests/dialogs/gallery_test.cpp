// Opens every dialog as the application does. With PARTORA_PICTURES set, this is the sample sheet of the dialogs.
#include "base/directories.h"
#include "dialogs/dialog_test.h"
#include "dialogs/image_print_dialog.h"
#include "dialogs/jump_dialogs.h"
#include "dialogs/measure_sequence_dialog.h"
#include "dialogs/range_dialogs.h"
#include "dialogs/rule_debug_dialog.h"
#include "dialogs/save_ett_dialog.h"
#include "midi/codec.h"
#include "symbols/figure_text.h"
#include "symbols/legat_quadra.h"
#include "symbols/legatura.h"
#include "symbols/line_spanner.h"

namespace partora {
namespace {

// One row of the gallery. The name labels the picture, and for a modeless dialog it is also the
// name by which its window is found. The field cancel names the button that closes the dialog, and
// is empty where no button is to be clicked.
struct Exhibit {
    const char* name;
    const char* title;
    const char* cancel;
    std::function<void()> open;
    // Runs in the open dialog before its picture is taken. The default does nothing, so most rows
    // can leave it out.
    GuiTest::Script prepare = [](const WindowDriver&) {};
};

// Gives both tests the same score and the same visit to a window, whether the dialog blocks its
// caller or not.
class DialogGallery : public DialogTest {
protected:
    DialogGallery()
    {
        // The rows below pick figures by their position in measure 1: 2 is the quarter E5, 3 the
        // rest and 4 the F#5, whose accidental is opened as a marker. Changing this text means
        // changing those numbers too.
        score.Write("C5/8 D5 E5/4 r/4 F#5/4 | G5/2");
        score.AddPart(1, "Oboe");
        score.AddPart(2, "Piano");
    }

    void Inspect(std::unique_ptr<IntEsteso> spanner)
    {
        // The score's spanner list takes ownership, and the dialog is opened on the object that
        // the list returns. The spanner reaches from the first figure to the third.
        score.Part().GetSpanners().Add(std::move(spanner), score.Figure(1, 0), score.Figure(1, 2))->Inspect();
    }

    // The title is checked first, then the row prepares the window, and the picture is taken last,
    // so that it shows the prepared state. The click on cancel must close the window at once.
    static void Visit(const Exhibit& exhibit, const WindowDriver& window)
    {
        EXPECT_EQ(window.Title(), exhibit.title);
        exhibit.prepare(window);
        window.Look(exhibit.name);
        // With an empty name there is no click, and the window is still open when Visit returns.
        if (*exhibit.cancel) {
            window.Click(exhibit.cancel);
            EXPECT_FALSE(window.IsOpen());
        }
    }
};

TEST_F(DialogGallery, EveryModalDialogOpensAndCancelChangesNothing)
{
    const TemporaryFolder folder;
    // The import dialog needs a real file to open, so a MIDI file with one track and a single note
    // is written to a folder that lasts as long as the test.
    Midi_file::Encode({{{}, {Midi_struct::Message(0, MidiType::NoteOn, 0, {60, 90})}}}, SmfFormat::MultiTrack)
        .SaveFile(folder / "a.mid");
    // The answer to the file prompt that comes up when the import is opened; no file chooser
    // appears.
    score.prompts.paths = {folder / "a.mid"};
    EditorDialogs& editor = dialogs;
    const std::vector<Label> labels = {{'A', 2}};

    // The lambdas hold references to the locals above and to the fixture. That is enough, as each
    // one is called in the loop below, before any of them goes away.
    const Exhibit exhibits[] = {
        {"time", "Time Signature", "button13", [&] { editor.RunTimeSignDlg(); }},
        {"key", "KeySignature", "Canc_b", [&] { EXPECT_FALSE(editor.RunKeySignDlg()); }},
        {"new-part", "New Part", "cancel_button", [&] { editor.RunAddPartDlg(); }},
        {"new-tuplet", "Tuplet entry", "button5", [&] { editor.RunTupletDlg(true); }},
        {"new-refrain", "Change Refrain", "button5", [&] { editor.RunTupletDlg(false); }},
        {"beaming", "Beaming", "cancelbutton", [&] { editor.RunBeamingRangeDlg(); }},
        {"stems", "UpDown Stem", "cancelbutton", [&] { editor.RunStemRangeDlg(); }},
        {"page-text", "Page Text", "button19", [] { CasellaTxt().Inspect(); }},
        {"page-image", "Page Image", "button19", [] { CasellaImg().Inspect(); }},
        {"sequence", "Edit Measure Sequence", "cancel",
         [] {
             RunEttMeasureDlg({1, 2, 3, 1, 2, 7}, 9);
         }},
        {"transpose", "Transposition", "cancelbutton", [&] { dialogs.RunTransposeDialog(); }},
        {"justify", "Justification", "b3", [&] { dialogs.RunJustifyDialog(); }},
        {"midi", "Import MIDI File", "button5", [&] { editor.RunMidiImportDlg("Import MIDI File"); }},
        {"save-ett", "Save ETT", "button6",
         [] {
             std::string name = "a.ett";
             RunSaveETTDlg("Save ETT", "a", name, {{"A", "a.ett", "a"}}, 200);
         }},
        {"tablature", "Tablature Dialog", "BtnCan",
         [&] { editor.RunTablatureDlg(DataDir() / "font" / kChordsFileName); },
         [](const WindowDriver& window) {
             // With a minor chord chosen, a change of the note from Bb to E must keep the kind of
             // chord: the name becomes "Em" and not the first one in the list for E.
             window.Select("Notes", "Bb");
             window.Select("Names", "Bbm");
             window.Select("Notes", "E");
             EXPECT_EQ(window.Value("Names"), "Em");
         }},
        {"jump", "Jump in Score", "", [&] { RunJumpDlg("Jump in Score", labels, 9); }},
        {"jump-playing", "Jump", "", [&] { RunJumpInExecDlg("Jump", labels, 9); }},
        {"jump-measure", "Measure", "button4", [] { RunJumpMeasureDlg("Measure", 9); }},
        {"label", "Labels", "button5", [] { RunLabelDlg("Labels", "AB"); }},
        {"metronome", "Metronome", "button22",
         [] { Movimento("Allegro", Metronomo(Kind::NSemiminima, false, 60)).Inspect(); }},
        {"text", "Generic Text", "buttoncanc", [] { FigureText(Kind::TGenerico, "dolce").Inspect(); }},
        {"image-print", "Print", "button15", [] { RunImgScorePrintDlg(); }},
        {"move-layer", "Move Layer", "button5", [&] { dialogs.RunMoveLayerDialog(4); }},
        {"split", "Splitting Part", "cancel", [&] { dialogs.ChooseLayers(8); }},
        {"parts", "Joining", "buttoncancel", [&] { editor.ChooseParts(3, "Joining"); }},
        {"margins", "Computer View Parameters", "button96",
         [&] { dialogs.RunCwParamsDlg(CurPartitura().setup.screen); }},
        {"page-format", "Print Parameters", "cancel_b", [&] { editor.RunPrintParamsDlg(); }},
    };
    const std::string before = Describe(CurPartitura());
    for (const Exhibit& exhibit : exhibits) {
        SCOPED_TRACE(exhibit.name);
        // The visit is set up before the dialog opens, because open returns only when the modal
        // dialog has ended. In the other order nothing would be there to click its button.
        InNextDialog([&](const WindowDriver& window) { Visit(exhibit, window); });
        exhibit.open();
    }
    // Compared once after all the dialogs: the score must come out of the whole round as it went
    // in, so a cancel that left something behind shows up here.
    EXPECT_EQ(Describe(CurPartitura()), before);
}

TEST_F(DialogGallery, EveryModelessDialogOpensAndCloses)
{
    const Exhibit exhibits[] = {
        {"editnote", "Edit of Notes", "buttonCancel", [&] { score.Note(1, 2).Inspect(); }},
        {"editrest", "Edit of Rests", "buttonCancel", [&] { score.Figure(1, 3).Inspect(); }},
        {"editmeasuredlg", "Edit Measure", "ID_BUTTONCANC", [&] { score.Measure(1, 3).Inspect(); }},
        {"editmarker", "Edit of Markers", "buttonCancel",
         [&] { score.Note(1, 4).GetSign(SignSlot::Accidental)->Inspect(); }},
        {"EditSlurDialog", "Edit Slur ", "buttonCancel", [&] { Inspect(std::make_unique<Legatura>()); }},
        {"dtuplet", "Tuplet entry", "button5", [&] { Inspect(std::make_unique<LegatQuadra>(3, true)); }},
        {"editinterval", "Edit of Intervals", "buttonCancel",
         [&] { Inspect(std::make_unique<LineSpanner>(Kind::Forcella)); }},
        {"edithorizontal", "Edit of Horizontals", "buttonCancel",
         [&] { Inspect(std::make_unique<LineSpanner>(Kind::ModifOttava)); }},
        {"CheckMeasure", "Checking Measures", "closebutton",
         [] {
             // The dialog is given callbacks that do nothing with a position and always answer
             // true, so the check can run without an editor behind it.
             OpenCheckDlg(
                 CurPartitura(), [](MeasurePosition) {}, [] { return true; });
         },
         [](const WindowDriver& window) { window.Click("checkbutton"); }},
        {"tableedit", "Table of Font Details ", "buttoncancel", [&] { dialogs.EditFontDetails(FontSlot::Music); },
         [](const WindowDriver& window) { window.Select("symbol_list", window.Items("symbol_list").at(12)); }},
        {"ViewLayer", "View Layer with color", "closebutton", [&] { dialogs.RunViewLayerDlg(score.Part()); },
         [](const WindowDriver& window) { window.Select("log", "Layer 3"); }},
        {"debugruska", "Debug RUSKA - STEM", "button4", [] { RunDebugRuskaDlg("STEM", "Applied Rule: Up", "NOTE"); }},
    };
    for (const Exhibit& exhibit : exhibits) {
        SCOPED_TRACE(exhibit.name);
        exhibit.open();
        // A modeless dialog is open once its call returns, so the window is looked up by name and
        // visited afterwards, without a script set up in advance.
        Visit(exhibit, Opened(exhibit.name));
    }
}

}  // namespace
}  // namespace partora

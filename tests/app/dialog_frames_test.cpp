// The frame of each dialog: its title bar, window menu and close box, and whether its border raises or resizes.
#include "analysis/ui/choosers.h"
#include "app/settings_dialog.h"
#include "base/directories.h"
#include "base/id_generator.h"
#include "base/settings.h"
#include "dialogs/entry_dialogs.h"
#include "dialogs/measure_dialog.h"
#include "dialogs/measure_sequence_dialog.h"
#include "dialogs/placement_dialogs.h"
#include "dialogs/range_dialogs.h"
#include "dialogs/records/record_dialogs.h"
#include "editor/bars/welcome.h"
#include "media/image_sequence_dlg.h"
#include "midi/ui/midi_orch_dlg.h"
#include "package/identification.h"
#include "package/performance_component.h"
#include "package/print_record.h"
#include "packagefiles/talvo_file.h"
#include "support/gui/gui_test.h"
#include "support/score/test_score.h"
#include "symbols/legat_quadra.h"
#include "symbols/legatura.h"

#include <wx/dialog.h>

namespace partora {
namespace {

// The two frames that several dialogs share; a frame that occurs once is written out in its row of
// the table.
constexpr long kCaptionAndMenu = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
constexpr long kRaisedAndResizing = wxRAISED_BORDER | wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX;

// Reads the style bits of dialogs that come up in different ways. A modal one is read from inside
// its own loop, a modeless one is found by name and closed again, and one built directly as an
// object goes straight to FrameOf without being shown.
class DialogFrames : public GuiTest {
protected:
    DialogFrames()
    {
        // The score directory points into the temporary folder before the package is created, so
        // the order of these two lines matters.
        StoreDirVariable(kScoreDirVariable, root / "vds");
        EXPECT_TRUE(package.CreateNew("Frames"));
    }

    /// The frame flags of a window, without those that say how it is owned and how the keyboard moves in it.
    static long FrameOf(const wxWindow& window)
    {
        return window.GetWindowStyleFlag() & ~(wxTAB_TRAVERSAL | wxDIALOG_NO_PARENT);
    }

    // The hook has to be set before `run`, because a modal dialog does not return until it has
    // ended. The -1 stays when no dialog came up, and it equals no frame in the table.
    long OfModal(const std::function<void()>& run)
    {
        long style = -1;
        InNextDialog([&style](const WindowDriver& dialog) { style = FrameOf(dialog.Window()); });
        run();
        return style;
    }

    // Gives -1 when no window of that name is open, so a dialog that failed to appear shows up as
    // a wrong frame and not as a crash.
    static long OfModeless(const std::function<void()>& open, const std::string& name)
    {
        open();
        wxWindow* window = FindTopWindow(name);
        if (!window)
            return -1;
        // The style is read before the close event, after which the window may be gone. Settle
        // then lets a pending destruction finish, so the next row does not meet the old window;
        // "dtuplet", for one, is opened twice.
        const long style = FrameOf(*window);
        wxCloseEvent close(wxEVT_CLOSE_WINDOW);
        window->GetEventHandler()->ProcessEvent(close);
        Settle();
        return style;
    }

    TemporaryFolder root;
    TestScore score;
    // The generator stands before the object that provides it and the package comes last: members
    // are destroyed in reverse, so the package goes first and the generator outlives its provider.
    IdGenerator ids;
    Provide<IdGenerator> providedIds{ids};
    TalvoFile package;
};

TEST_F(DialogFrames, EachDialogHasTheFrameOfItsLayout)
{
    score.Write("C5/4 D5 E5 F5");
    // Slur and tuplet both run from the first to the third note of the measure; they exist only to
    // give their dialogs something to edit.
    IntEsteso& slur =
        *score.Part().GetSpanners().Add(std::make_unique<Legatura>(), score.Figure(1, 0), score.Figure(1, 2));
    IntEsteso& tuplet =
        *score.Part().GetSpanners().Add(std::make_unique<LegatQuadra>(3, true), score.Figure(1, 0), score.Figure(1, 2));
    ExecKF& slides = package.Add(std::make_unique<ExecKF>("Show"));
    // An ExecKF starts without a slide show, so one is put in place for the slide show dialog to
    // edit.
    slides.slideShow.emplace();
    TDFIdentificationR identification;
    TDFPrintR print;
    PrintParams params;
    TdfSettings settings;

    // Each row holds a function and not a finished value, so a dialog opens when the loop below
    // reaches it and is closed before the next one. The objects above are captured by reference
    // and outlive the table.
    const std::tuple<const char*, std::function<long()>, long> cases[] = {
        {"welcome",
         [] {
             ShowWelcome();
             const long style = CurWelcome() ? FrameOf(*CurWelcome()) : -1;
             CloseWelcome();
             return style;
         },
         wxRAISED_BORDER},
        {"editmeasuredlg", [&] { return OfModeless([&] { OpenEditMeasureDlg(score.Measure(1)); }, "editmeasuredlg"); },
         wxRAISED_BORDER | wxCAPTION},
        {"EditSlurDialog", [&] { return OfModeless([&] { KeboMenu::EditSlur(slur); }, "EditSlurDialog"); },
         kCaptionAndMenu},
        {"dtuplet beside the score",
         [&] { return OfModeless([&] { ShowEditTupletDlg(tuplet, true, false, true); }, "dtuplet"); }, kCaptionAndMenu},
        {"dtuplet", [&] { return OfModal([] { RunTupletDlg(true); }); }, kCaptionAndMenu},
        {"CheckMeasure",
         [&] {
             return OfModeless(
                 [] {
                     OpenCheckDlg(
                         CurPartitura(), [](MeasurePosition) {}, [] { return true; });
                 },
                 "CheckMeasure");
         },
         kCaptionAndMenu},
        {"TimeSignatureDialog", [&] { return OfModal([] { TimeSignDlg().Run(); }); }, kCaptionAndMenu},
        {"add_part", [&] { return OfModal([] { RunAddPartDlg(); }); }, kCaptionAndMenu},
        {"ettmeasuredlg", [&] { return OfModal([] {
                                    RunEttMeasureDlg({1, 2}, 4);
                                }); }, kRaisedAndResizing},
        {"midi_orchestration", [] { return FrameOf(MidiOrchDlg()); }, kCaptionAndMenu},
        {"EditImageSequence", [&] { return OfModeless([&] { OpenSlideShowDialog(slides); }, "EditImageSequence"); },
         kCaptionAndMenu},
        {"Identification dialog",
         [&] { return OfModal([&] { ShowIdentificationDialog(DialogMode::Edit, identification); }); }, kCaptionAndMenu},
        {"Information dialog", [&] { return OfModal([&] { ShowItemDialog(DialogMode::Edit, slides); }); },
         kCaptionAndMenu},
        {"New Print dialog", [&] { return OfModal([&] { EditNewPrint(DialogMode::Edit, print); }); }, kCaptionAndMenu},
        {"Print Record dialog", [&] { return OfModal([&] { EditPrintRecord(DialogMode::Edit, print); }); },
         kCaptionAndMenu},
        {"Print Parameters", [&] { return OfModal([&] { EditPrintParams(DialogMode::Edit, params); }); },
         kCaptionAndMenu},
        {"Print Parameters Fingerprint", [&] { return OfModal([&] { EditFingerParams(DialogMode::Edit, params); }); },
         kCaptionAndMenu},
        {"Textual Fingerprint", [&] { return OfModal([&] { EditFingerText(DialogMode::Edit, params); }); },
         kCaptionAndMenu},
        {"Settings dialog", [&] { return FrameOf(TDFConfigDlg(settings)); }, wxDEFAULT_DIALOG_STYLE},
        {"dialog5", [] { return FrameOf(analysis::HarmonyRulesDialog()); }, kRaisedAndResizing},
        {"dialog8", [] { return FrameOf(analysis::RewritingRulesDialog()); }, kRaisedAndResizing},
    };
    // An expectation that fails does not end the loop, so one run reports every dialog whose frame
    // differs, by the name in its row.
    for (const auto& [dialog, frameOf, expected] : cases)
        EXPECT_EQ(frameOf(), expected) << dialog;
}

}  // namespace
}  // namespace partora

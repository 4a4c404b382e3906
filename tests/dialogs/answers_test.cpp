// What the dialogs make of the user's clicks and entries.
#include "base/directories.h"
#include "base/id_generator.h"
#include "base/ui/active_frame.h"
#include "core/graphics/gscreen.h"
#include "core/screen/mouse.h"
#include "dialogs/dialog_test.h"
#include "dialogs/entry_dialogs.h"
#include "dialogs/font_table_dialog.h"
#include "dialogs/image_print_dialog.h"
#include "dialogs/jump_dialogs.h"
#include "dialogs/justify_dialog.h"
#include "dialogs/layer_dialogs.h"
#include "dialogs/measure_dialog.h"
#include "dialogs/measure_sequence_dialog.h"
#include "dialogs/midi_import_dialog.h"
#include "dialogs/own_font_folder.h"
#include "dialogs/page_box_dialogs.h"
#include "dialogs/part_choice_dialog.h"
#include "dialogs/placement_dialogs.h"
#include "dialogs/range_dialogs.h"
#include "dialogs/rule_debug_dialog.h"
#include "dialogs/save_ett_dialog.h"
#include "dialogs/text_dialogs.h"
#include "dialogs/view_margins_dialog.h"
#include "editor/lectern/kebo_window.h"
#include "editor/views/view_manager.h"
#include "midi/midi_key.h"
#include "package/performance_component.h"
#include "packagefiles/talvo_file.h"
#include "support/gui/palette_owner.h"
#include "symbols/figure_text.h"
#include "symbols/gruppo_note.h"
#include "symbols/indicazione.h"
#include "symbols/legat_quadra.h"
#include "symbols/legatura.h"
#include "symbols/line_spanner.h"
#include "symbols/measure_signs.h"
#include "symbols/nota.h"

#include <fstream>
#include <gmock/gmock.h>
#include <span>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/font.h>
#include <wx/fontdlg.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace partora {
namespace {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::Not;
using Window = const WindowDriver&;
using DialogAnswers = DialogTest;

/// A performance's order of measures, and every sequence it was given.
struct SequenceTable : MeasureSequenceTable {
    // The sequence handed out by GetMeasureSequence. Steps are texts, not numbers, as the
    // interface exchanges them, so measure 7 stands here as "7". A test may fill it directly to
    // give a dialog something to load.
    std::vector<std::string> steps;
    // One entry for each call of SetMeasureSequence, in the order of the calls. A test can
    // therefore tell a dialog that stored the same sequence again from one that stored nothing,
    // which the present steps alone would not show.
    std::vector<std::vector<std::string>> given;

    std::vector<std::string> GetMeasureSequence() const override { return steps; }
    // The inner assignment yields steps itself, so the one statement both replaces the present
    // sequence and records a copy of it. A later GetMeasureSequence then gives back what was last
    // set.
    void SetMeasureSequence(const std::vector<std::string>& sequence) override { given.push_back(steps = sequence); }
};

/// The texts of the labels in a window and in its boxes.
std::vector<std::string> LabelsOf(const wxWindow& window)
{
    std::vector<std::string> labels;
    // The walk goes depth first: a child's own label comes before those of the controls inside it.
    // Labels that lie in a panel or a box are found this way as well as those that lie directly in
    // the window.
    for (const wxWindow* child : window.GetChildren()) {
        if (dynamic_cast<const wxStaticText*>(child))
            labels.push_back(child->GetLabel().ToStdString());
        std::ranges::copy(LabelsOf(*child), std::back_inserter(labels));
    }
    return labels;
}

/// Each line names a control first and then gives what it shows: its identifier and label, or with `withId` false
/// its label alone.
void ExpectControls(Window window, std::span<const char* const> lines, bool withId)
{
    for (const std::string expected : lines) {
        // The name is the text before the first blank, so a control's name cannot hold a blank in
        // these tables, while its label may. From "statictext1 18916 dx left" the name is
        // "statictext1" and the rest is compared as it stands.
        const std::string name = expected.substr(0, expected.find(' '));
        const wxWindow& control = window.Control(name);
        const std::string label = FromWx(control.GetLabel());
        // The shown text is built again in the layout of the expected line and compared whole. A
        // control without a label leaves a blank at the end, which is why such lines are written
        // as "radioSize 119 " and fail without that last blank.
        EXPECT_EQ(withId ? Format("%s %d %s", name, control.GetId(), label) : name + " " + label, expected);
    }
}

/// Fails unless the window stands in the middle of the screen, both ways.
void ExpectCentred(Window window)
{
    // Position and size are read only after this wait. Taken earlier, they could be those that the
    // window had before the desktop placed and framed it.
    GuiTest::AwaitFrame(window.Window());
    const wxRect screen = wxDisplay(&window.Window()).GetGeometry();
    // The middle is the top left corner plus half of the size, frame included. A window of 400 by
    // 300 placed at 312,234 has its middle at 512,384, which is the middle of a screen of 1024 by
    // 768.
    const wxPoint middle = window.Window().GetScreenRect().GetPosition() + window.Window().GetSize() / 2;
    // The distances across and down are added, so the two together may come to 2 pixels: 1 and 1
    // pass, 2 and 1 do not. That leaves room for halves lost in the integer divisions. The
    // screen's own origin is not added, so the check is meant for a display that starts at 0,0.
    EXPECT_LE(std::abs(middle.x - screen.GetWidth() / 2) + std::abs(middle.y - screen.GetHeight() / 2), 2)
        << window.Title() << " is not centred on the screen: " << window.Window().GetScreenRect().x << ","
        << window.Window().GetScreenRect().y << " " << window.Window().GetSize().x << "x" << window.Window().GetSize().y
        << " on " << screen.width << "x" << screen.height;
}

// Takes one note through its dialog: the value is changed to an eighth, which opens the slash box,
// then size, slash and a lettered head are set and applied together. The last part deletes the
// note from its measure while the dialog is still open, and the dialog has to go with it.
TEST_F(DialogAnswers, ANoteIsChangedByApplyAndItsDialogClosesWhenItIsDeleted)
{
    score.Write("C5/4 D5");
    // Measures are counted from 1 and figures from 0, so this is the first figure of the first
    // measure.
    Nota& note = score.Note(1, 0);
    note.Inspect();
    Window window = Opened("editnote");
    // The note is still a quarter here, and the slash is offered for an eighth. The value must
    // therefore be chosen before the box is clicked; in the other order the click would meet a
    // disabled box.
    EXPECT_FALSE(window.IsEnabled("checkAcciaccatura"));
    window.Select("comboDuration", "1/8 - Croma");
    window.Select("radioSize", "Small");
    window.Click("checkAcciaccatura");
    window.Select("comboNotehead", "Alphanum");
    // The answer is laid ready before Apply is pressed, because Apply itself asks for the text of
    // a lettered head. The answer has three characters and the head keeps two, so "abc" is stored
    // as "ab".
    score.prompts.texts = {"abc"};
    window.Click("buttonApply");
    EXPECT_TRUE(note.GetValue() == Kind::NCroma && note.IsAcciaccatura());
    EXPECT_EQ(note.GetHeadCode(), "ab");

    // The note is destroyed by this call, so the reference to it must not be used afterwards. The
    // dialog was opened on that same note, and what is checked next is that it does not outlive
    // it.
    ASSERT_TRUE(score.Measure(1).DeleteSym(note));
    Settle();
    EXPECT_FALSE(FindTopWindow("editnote"));
}

// Runs one table of cases over four dialogs. Each case opens its dialog, compares the listed
// controls by name, identifier and label, then the title and lists where the case gives them, and
// last the frame's style flags. Each dialog is closed before the next case opens its own.
TEST_F(DialogAnswers, TheFigureMeasureAndSlurDialogsNameEveryLabelAndBoxAndKeepTheirFrames)
{
    score.Write("C5/4 r/4 D5 E5");
    Nota& note = score.Note(1, 0);
    DrawObject& rest = score.Figure(1, 1);
    DrawObject* slur =
        score.Part().GetSpanners().Add(std::make_unique<Legatura>(), score.Figure(1, 0), score.Figure(1, 2));
    // One dialog and what it has to show. Title and lists have empty defaults: a case that leaves
    // them out has those checks skipped, so an omitted title does not mean that the dialog has
    // none.
    struct Case {
        std::function<void()> open;
        const char* dialog;
        bool systemMenu;
        std::vector<std::string> controls;  // name, identifier and label
        std::string title = {};
        std::vector<std::pair<const char*, Items>> lists = {};
    };
    // The lambdas hold references to the note, the rest and the slur written above, and are run
    // one by one in the loop. The slur's labels are listed together with its fields and buttons,
    // since its layout names each of them.
    const Case cases[] = {
        {[&] { note.Inspect(); },
         "editnote",
         true,
         {"statictextDuration 101 Duration", "statictextHighness 102 Highness", "statictextStaff 103 Staff",
          "statictextLayer 104 Status", "statictextColor 105 Color", "statictextNotehead 106 Notehead",
          "staticboxParameters 6001 Parameters", "radioSize 119 ", "radioStem 120 "}},
        {[&] { rest.Inspect(); },
         "editrest",
         true,
         {"statictext5 6004 Duration", "statictext6 6005 Highness", "statictext7 6006 Status", "statictext8 6007 Color",
          "statictext9 6008 Staff", "staticbox18 6014 Parameters", "radioSize 6015 "}},
        {[&] { score.Measure(1).Inspect(); },
         "editmeasuredlg",
         false,
         {"statictext2 101 N. staff lines Staff 1", "statictext4 103 Staff 1", "staticbox6 105 N. Staff Lines",
          "statictext9 108 Staff 2", "statictext10 109 Staff 3", "staticbox7 6001 Line Break",
          "statictext13 6007 Main Score", "statictext14 6008 Part", "staticbox2 6010 Time Signature Visibility",
          "staff1 102 ", "staff2 110 ", "staff3 111 ", "ID_BUTTONOK 106 OK", "ID_BUTTONCANC 107 Cancel",
          "cb1 6002 Print View", "cb2 6003 Comp. View", "cb3 6004 Print View", "cb4 6005 Comp. View",
          "timesignature 6009 "},
         "Edit Measure",
         {{"staff1", NumberedItems(1, 25)},
          {"staff3", NumberedItems(1, 25)},
          {"timesignature", {"Normal", "Hidden", "Always Visible"}}}},
        {[&] { slur->Inspect(); },
         "EditSlurDialog",
         true,
         {"staticbox5 6005 Knot 1",
          "staticbox6 6006 Knot 2",
          "staticbox1 6012 Parameters",
          "statictext2 6013 LineType",
          "radioUpDown 6016 Draw",
          "statictext5 6021 dx left",
          "statictext6 6022 dy left",
          "statictext7 6023 dy right",
          "statictext8 6024 dx right",
          "staticbox9 6025 Vertex delta x,y",
          "text_p1y 110 ",
          "text_p2y 112 ",
          "buttonCancel 114 Cancel",
          "buttonOk 117 Ok",
          "buttonApply 6001 Apply",
          "comboLine 6014 ",
          "dyleft 6017 ",
          "dyright 6018 ",
          "dxleft 6019 ",
          "dxright 6020 "},
         "Edit Slur ",
         {{"comboLine", {"Continuous", "Dashed", "Dotted"}}, {"radioUpDown", {"Up", "Down"}}}},
    };
    for (const Case& one : cases) {
        one.open();
        Window window = Opened(one.dialog);
        for (const std::string& expected : one.controls) {
            const std::string name = expected.substr(0, expected.find(' '));
            const wxWindow& control = window.Control(name);
            EXPECT_EQ(Format("%s %d %s", name, control.GetId(), FromWx(control.GetLabel())), expected) << one.dialog;
        }
        if (!one.title.empty()) {
            // Reached only for cases that state a title. The slur's title ends with a blank, which
            // the comparison takes into account.
            EXPECT_EQ(window.Title(), one.title);
        }
        for (const auto& [list, items] : one.lists)
            EXPECT_EQ(window.Items(list), items) << one.dialog << " " << list;
        wxWindow& frame = window.Window();
        EXPECT_TRUE(frame.HasFlag(wxCAPTION)) << one.dialog;
        // The measure dialog is the one case here whose frame has no system menu; the other three
        // have one. The flag is compared both ways, so a menu that appears where none is expected
        // fails as well.
        EXPECT_EQ(frame.HasFlag(wxSYSTEM_MENU), one.systemMenu) << one.dialog;
        EXPECT_FALSE(frame.HasFlag(wxRESIZE_BORDER)) << one.dialog;
        const std::string dialog = one.dialog;
        if (dialog == "editnote" || dialog == "editrest") {
            // The staff step has to be a real spin control. The tests of the rest's step cast the
            // control of this name and set its value directly, which works with that class.
            EXPECT_TRUE(dynamic_cast<wxSpinCtrl*>(&window.Control("wxSpinCtrl"))) << "the staff step";
        }
        if (dialog == "editmeasuredlg") {
            EXPECT_TRUE(frame.HasFlag(wxRAISED_BORDER));
        }
        if (dialog == "EditSlurDialog") {
            const wxWindow& picture = window.Control("message");
            EXPECT_TRUE(dynamic_cast<const wxStaticBitmap*>(&picture));
            // Screen coordinates grow downwards. The picture's top edge must therefore have a
            // greater y than the bottom edge of the field of the first knot.
            EXPECT_GT(picture.GetScreenPosition().y, window.Control("text_p1y").GetScreenRect().GetBottom())
                << "the picture of the knots is under their fields";
        }
        // The event goes straight to the window's handler, which is the way a close through the
        // frame takes. Settle then lets the pending destruction happen, so the next case does not
        // come upon this window.
        wxCloseEvent close(wxEVT_CLOSE_WINDOW);
        frame.GetEventHandler()->ProcessEvent(close);
        Settle();
    }
}

// Compares the labels and boxes of eight openings of dialogs by their identifiers. Some of these
// dialogs stay open beside the score and others run until they are answered, so two helpers turn
// both sorts into the same call: open, let the given function look, close. The later part looks
// for the same controls by their names.
TEST_F(DialogAnswers, TheEntryRangeAndPlacementDialogsNumberEveryLabelAndBoxAndKeepTheirFrames)
{
    score.Write("C#5/4 D5 E5 F5");
    Indicazione& sharp = *score.Note(1, 0).GetSign(SignSlot::Accidental);
    IntEsteso& tuplet =
        *score.Part().GetSpanners().Add(std::make_unique<LegatQuadra>(3, true), score.Figure(1, 0), score.Figure(1, 2));
    IntEsteso& bend = *score.Part().GetSpanners().Add(std::make_unique<Bend>(), score.Figure(1, 0), score.Figure(1, 1));
    using Look = std::function<void(Window)>;
    // For dialogs that return to the caller while still open: open, find by name, look, then close
    // through a close event. The opening function is moved into the returned lambda, which
    // outlives the parameter it came from.
    const auto modeless = [](std::function<void()> open, const char* name) {
        return [open = std::move(open), name](const Look& look) {
            open();
            look(Opened(name));
            wxCloseEvent close(wxEVT_CLOSE_WINDOW);
            Opened(name).Window().GetEventHandler()->ProcessEvent(close);
            // The dialog called "dtuplet" is opened more than once in this test. Without letting
            // the closed one disappear first, the next search by name could find the old window.
            Settle();
        };
    };
    // For dialogs whose run does not return until they end. The look has to be queued before the
    // run starts, since no line after the run is reached while the dialog stands.
    const auto modal = [this](std::function<void()> run) {
        return [this, run = std::move(run)](const Look& look) {
            InNextDialog(look);
            run();
        };
    };
    struct Case {
        const char* dialog;
        std::function<void(const Look&)> open;
        bool fixedFrame;                    // a caption and its window menu, and no border to resize it by
        std::vector<std::string> controls;  // identifier and label
    };
    // Shared by the two openings of the tuplet dialog, the one for an existing tuplet and the one
    // that asks for a new entry: both must show the same labels under the same identifiers.
    const std::vector<std::string> tupletControls = {"101 Number:", "18911 Parameters", "18916 dx left",
                                                     "18917 dx right", "18918 dy"};
    // Each line begins with the identifier, since these controls are looked up by number. The last
    // case does not ask for a fixed frame, so its caption, menu and border are not examined.
    const Case cases[] = {
        {"dtuplet", modeless([&] { ShowEditTupletDlg(tuplet, true, false, true); }, "dtuplet"), true, tupletControls},
        {"dtuplet", modal([] { RunTupletDlg(false); }), true, tupletControls},
        {"editmarker",
         modeless([&] { ShowEditMarkersDlg(sharp, true, false, true); }, "editmarker"),
         true,
         {"101 Parameters", "6003 dx", "6004 dy"}},
        {"edithorizontal",
         modeless([&] { OpenEditHorizontalsDlg(tuplet, true, false, false); }, "edithorizontal"),
         true,
         {"101 Parameters", "6003 dx left", "6006 dx right", "6004 dy"}},
        {"editinterval",
         modeless([&] { OpenEditIntervalsDlg(bend, true, false); }, "editinterval"),
         true,
         {"102 Parameters", "103 LineType", "6005 dx left", "6006 dy left", "6007 dx right", "6008 dy right"}},
        {"TimeSignatureDialog", modal([] { TimeSignDlg().Run(); }), true, {"102 Time ( C =4/4,  c/ =2/2,  num/den )"}},
        {"add_part",
         modal([] { RunAddPartDlg(); }),
         true,
         {"106 Part Name", "107 Number of Staves", "6003 Add Part Options"}},
        {"SelectMeasure",
         modal([] { RunBeamingRangeDlg(); }),
         false,
         {"6002 Select Measures", "10601 Select Part", "10604 Part name"}},
    };
    for (const Case& one : cases) {
        // For a case that runs to its end, this lambda is called from within the running dialog;
        // for the others it is called between opening and closing. It therefore only looks, and
        // closes nothing itself.
        one.open([&](Window window) {
            SCOPED_TRACE(window.Title());
            for (const std::string& expected : one.controls) {
                // stoi reads the digits at the front and stops at the blank: "18916 dx left" gives
                // 18916. The whole line is then compared with the identifier and label found.
                const wxWindow* control = window.Window().FindWindow(std::stoi(expected));
                // A missing control ends the look at this window here, since the next line would
                // follow a null pointer.
                ASSERT_TRUE(control) << expected;
                EXPECT_EQ(Format("%d %s", control->GetId(), FromWx(control->GetLabel())), expected);
            }
            const wxWindow& frame = window.Window();
            if (one.fixedFrame) {
                EXPECT_TRUE(frame.HasFlag(wxCAPTION) && frame.HasFlag(wxSYSTEM_MENU));
                EXPECT_FALSE(frame.HasFlag(wxRESIZE_BORDER));
            }
        });
    }
    // Where a layout names its labels and boxes, they are found by those names.
    const char* const kNamed[] = {"statictext2 101 Number:", "staticbox1 18911 Parameters", "statictext6 18916 dx left",
                                  "statictext7 18917 dx right", "statictext8 18918 dy"};
    ShowEditTupletDlg(tuplet, true, false, true);
    ExpectControls(Opened("dtuplet"), kNamed, true);
    // The dialog is ended through its own button here, and Settle lets it go, so that the next
    // dialog opens on a clear desk.
    Opened("dtuplet").Click("button5");
    Settle();
    const char* const kMarker[] = {"staticbox2 101 Parameters", "statictext3 6003 dx", "statictext4 6004 dy"};
    ShowEditMarkersDlg(sharp, true, false, true);
    ExpectControls(Opened("editmarker"), kMarker, true);
    Opened("editmarker").Click("buttonCancel");
    Settle();
    // Queued before the dialog runs. The script presses no button; the run further down still
    // returns, as a dialog that its script leaves open is ended afterwards.
    InNextDialog([](Window window) {
        const char* const kLines[] = {"statictext3 102 Time ( C =4/4,  c/ =2/2,  num/den )"};
        ExpectControls(window, kLines, true);
        // The gauge has no label to compare, so its class, identifier, range and direction are
        // checked one by one.
        const auto* gauge = dynamic_cast<const wxGauge*>(&window.Control("gauge2"));
        ASSERT_TRUE(gauge);
        EXPECT_EQ(gauge->GetId(), 6002);
        EXPECT_EQ(gauge->GetRange(), 10);
        EXPECT_FALSE(gauge->IsVertical());
    });
    TimeSignDlg().Run();
    InNextDialog([](Window window) {
        const char* const kLines[] = {"partname 106 Part Name", "number_staves 107 Number of Staves",
                                      "staticbox11 6003 Add Part Options"};
        ExpectControls(window, kLines, true);
    });
    RunAddPartDlg();
    // The same layout serves the range for beams and the one for stems. The table above looked at
    // it through the beams, and this look goes through the stems and finds its controls by name.
    InNextDialog([](Window window) {
        const char* const kLines[] = {"staticbox2 6002 Select Measures", "staticbox1 10601 Select Part",
                                      "Part 10604 Part name"};
        ExpectControls(window, kLines, true);
    });
    RunStemRangeDlg();
}

// Opens each dialog that has such lists, the first three beside the score and the last three as
// running dialogs, and checks that the named controls are combo boxes with the read-only style.
// With that style a user can pick an item but cannot type a text that is not in the list.
TEST_F(DialogAnswers, TheListsThatOfferOnlyTheirItemsAreReadOnlyComboBoxes)
{
    score.Write("C5/4 r/4 D5 E5");
    IntEsteso& slur =
        *score.Part().GetSpanners().Add(std::make_unique<Legatura>(), score.Figure(1, 0), score.Figure(1, 2));
    IntEsteso& bend = *score.Part().GetSpanners().Add(std::make_unique<Bend>(), score.Figure(1, 0), score.Figure(1, 2));
    // The cast and the flag are tested in one expression: a control of another class gives a null
    // pointer, and the flag is then not asked for. The name is printed, as one call covers several
    // controls.
    const auto expectCombos = [](Window window, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const auto* combo = dynamic_cast<const wxComboBox*>(&window.Control(name));
            EXPECT_TRUE(combo && combo->HasFlag(wxCB_READONLY)) << name;
        }
    };
    score.Figure(1, 1).Inspect();
    expectCombos(Opened("editrest"), {"comboDuration", "comboStatus", "comboColor", "comboStaff"});
    slur.Inspect();
    expectCombos(Opened("EditSlurDialog"), {"comboLine"});
    bend.Inspect();
    expectCombos(Opened("editinterval"), {"comboLine"});
    InNextDialog([&](Window window) { expectCombos(window, {"choice_staves"}); });
    RunAddPartDlg();
    InNextDialog([&](Window window) { expectCombos(window, {"NStrings", "Notes", "Names"}); });
    // The dialog opens although no dictionary of this name was written, and its combo boxes are
    // there all the same, which is all that is looked at here.
    dialogs.RunTablatureDlg("none.dat");
    InNextDialog([&](Window window) { expectCombos(window, {"list1", "list2"}); });
    RunMoveLayerDlg(4);
}

// A wave goes to the dialog for horizontal signs, an ornament to the one for markers. In both the
// choice between up and down must be enabled when the symbol opens its dialog itself, without a
// caller passing flags.
TEST_F(DialogAnswers, AWaveAndAnOrnamentOpenTheirDialogsWithTheSideOffered)
{
    score.Write("C5/4 D5 E5 F5");
    IntEsteso& wave =
        *score.Part().GetSpanners().Add(LineSpanner::Make(Kind::Onda, 0), score.Figure(1, 0), score.Figure(1, 2));
    wave.Inspect();
    EXPECT_TRUE(Opened("edithorizontal").IsEnabled("radioUpDown"));
    // The sign is put on through the editor's command, so it is found afterwards in the ornament
    // slot of the fourth note. If the command did not apply, the test ends here instead of asking
    // an empty slot.
    ASSERT_TRUE(score.Apply(Cmd::LowerTurn, score.Note(1, 3)));
    score.Note(1, 3).GetSign(SignSlot::Ornament)->Inspect();
    EXPECT_TRUE(Opened("editmarker").IsEnabled("radioUpDown"));
}

// Adds one line of each kind over the first three notes and opens it. The hairpin has two ends
// with heights of their own and goes to the intervals dialog, while the other four go to the
// horizontals dialog. The side is offered in each case.
TEST_F(DialogAnswers, AHairpinOpensTheIntervalsDialogAndTheOtherLinesTheHorizontalsWithTheSideOffered)
{
    score.Write("C5/4 D5 E5 F5");
    const std::pair<Kind, const char*> cases[] = {
        {Kind::Forcella, "editinterval"},     {Kind::ModifOttava, "edithorizontal"}, {Kind::Freccia, "edithorizontal"},
        {Kind::TrilloOnda, "edithorizontal"}, {Kind::PedaleFinoA, "edithorizontal"},
    };
    for (const auto& [kind, name] : cases) {
        IntEsteso& spanner =
            *score.Part().GetSpanners().Add(LineSpanner::Make(kind, 0), score.Figure(1, 0), score.Figure(1, 2));
        spanner.Inspect();
        Window window = Opened(name);
        EXPECT_TRUE(window.IsEnabled("radioUpDown")) << ToInt(kind);
        // Four of the five cases open a dialog of the same name. Each is cancelled and allowed to
        // disappear, so that the next search does not return its predecessor.
        window.Click("buttonCancel");
        Settle();
    }
}

// Replaces the editor's dialog texts with an empty set and opens one dialog after another. Those
// that take their layout from the texts must show a message and give no answer, and must leave the
// caller's data alone. The time signature dialog, which builds its layout as it opens, still
// works.
TEST_F(DialogAnswers, ADialogThatTheEditorsStartMakesAvailableCannotBeBuiltBefore)
{
    DialogTexts none;
    // While this object stands, the dialogs are given the empty texts. It must be in place before
    // the first dialog is opened below.
    const Provide<DialogTexts> beforeTheStart(none);
    dialogs.RunJustifyDialog();
    dialogs.RunDebugRuskaDlg("stem", "", "");
    // A margin with a known value shows whether a refused dialog writes into the block that it was
    // given: 20 has to be 20 afterwards.
    PageBlock block{.topMargin = 20};
    EXPECT_FALSE(RunCwParamsDlg(block));
    EXPECT_EQ(block.topMargin, 20);
    Settle();
    EXPECT_FALSE(FindTopWindow("giustificazione") || FindTopWindow("debugruska") || FindTopWindow("cwparameters"));
    EXPECT_THAT(score.prompts.messages,
                ElementsAre("Error loading resources!", "Error loading resources!", "Error loading resources!"));
    EXPECT_THAT(score.prompts.captions, ElementsAre("Error!", "Error!", "Error!"));
    EXPECT_THAT(score.prompts.icons, Each(Icon::Warning)) << "the exclamation mark";
    EXPECT_THAT(score.prompts.alone, ElementsAre(true, true, false)) << "the margins' box is the palettes'";

    const TemporaryFolder folder;
    // The length is passed because the bytes contain zeros. Without it the string would end at the
    // first zero, after "MThd", and the file would hold four bytes. The count is 14 for the header
    // and 12 for the track, together 26.
    ASSERT_TRUE(WriteFile(folder / "a.mid", std::string("MThd\0\0\0\6\0\0\0\1\1\xE0MTrk\0\0\0\4\0\xFF\x2F\0", 26)));
    // A file is laid ready, so a question for it could be answered. The check of the requests
    // further down then shows that the question was not put at all.
    score.prompts.paths = {folder / "a.mid"};
    // Each entry opens one dialog and says whether an answer came back. They share one signature
    // so that the loop can count the messages after each of them.
    const std::function<bool()> opened[] = {
        [] { return RunMetronomeDlg({}).has_value(); },
        [] {
            return RunJumpDlg("Jump in Score", {{'A', 1}}, 9).has_value();
        },
        [] { return RunJumpMeasureDlg("Measure", 9).has_value(); },
        [] {
            return RunJumpInExecDlg("Jump", {{'A', 1}}, 9).has_value();
        },
        [] { return RunLabelDlg("Labels", "A").has_value(); },
        [&] { return dialogs.RunMidiImportDlg("Import MIDI File").has_value(); },
        [&] { return dialogs.RunTablatureDlg(folder / "chords.dat").has_value(); },
        [] {
            std::string name = "a";
            return RunSaveETTDlg("Save ETT", "a.wav", name, {}, 199).has_value();
        },
    };
    for (std::size_t row = 0; row < std::size(opened); ++row) {
        EXPECT_FALSE(opened[row]()) << row;
        // Three messages came from the dialogs opened before the table, and each row adds one:
        // after row 0 there are 4, after row 7 there are 11. A row that told the user twice, or
        // not at all, is named by its number.
        EXPECT_EQ(score.prompts.messages.size(), row + 4) << row;
    }
    EXPECT_THAT(score.prompts.messages, testing::Each("Error loading resources!"));
    EXPECT_THAT(score.prompts.captions, testing::Each("Error!"));
    // The metronome's box, the MIDI import's and that of the performance table stand over the palettes, as the
    // margins' box does.
    EXPECT_THAT(score.prompts.alone, ElementsAre(true, true, false, false, true, true, true, true, false, true, false));
    EXPECT_THAT(score.prompts.requests, testing::IsEmpty()) << "the MIDI import asks for no file it cannot show";
    Settle();
    EXPECT_FALSE(FindTopWindow("dmetronome") || FindTopWindow("jump") || FindTopWindow("Tabl_Dial"));
    // The count is taken here, before the time signature dialog is opened, so that the comparison
    // below shows whether that one added a message.
    const std::size_t refused = score.prompts.messages.size();

    // The others build their layouts as they open.
    InNextDialog([](Window window) { window.Click("button13"); });
    EXPECT_EQ(dialogs.RunTimeSignDlg(), std::nullopt);
    EXPECT_EQ(score.prompts.messages.size(), refused);
}

// Follows the pages dialog through four stages: a fresh one answers that all pages are printed, a
// range is refused twice and then given up for the current page, a range is accepted, and a range
// is cancelled. The checks on the two fields apply to the choice made when OK is pressed.
TEST_F(DialogAnswers, PagesToPrintAreCheckedOnlyWhenARangeIsChosen)
{
    EXPECT_EQ(ImgScorePrintDlg().GetPrintKind(), PrintKind::All);
    EXPECT_EQ(FromWx(ImgScorePrintDlg().GetName() + " / " + ImgScorePrintDlg().GetTitle()), "imgscoreprintdlg / Print");
    // The range stays in sight, and can be typed only while it is chosen.
    const auto editable = [](Window window, const char* name) {
        return window.IsEnabled(name) && static_cast<wxTextCtrl&>(window.Control(name)).IsEditable();
    };
    InNextDialog([&](Window window) {
        EXPECT_TRUE(window.IsEnabled("from"));
        EXPECT_FALSE(editable(window, "from"));
        window.Click("selected");
        EXPECT_TRUE(editable(window, "from") && editable(window, "to"));
        // Two refused ranges: a start of 0, as pages begin at 1, and an end that is missing. The
        // dialog must stand after each, and each leaves one message.
        for (const auto& [from, to] : {std::pair("0", "5"), std::pair("2", "")}) {
            window.Type("from", from);
            window.Type("to", to);
            window.Click("button14");
            EXPECT_TRUE(window.IsOpen()) << from << "-" << to;
        }
        // The faulty 0 is typed again and then another choice is made. OK is accepted in spite of
        // it, which shows that the fields are read only for a range.
        window.Type("from", "0");
        window.Click("all");
        EXPECT_TRUE(window.IsEnabled("to"));
        EXPECT_FALSE(editable(window, "to"));
        EXPECT_EQ(window.Value("from"), "0") << "the fields keep what was typed";
        window.Click("current");
        window.Click("button14");
    });
    const std::optional<PagesToPrint> current = RunImgScorePrintDlg();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->kind, PrintKind::Current);
    EXPECT_THAT(score.prompts.messages,
                ElementsAre("Error reading from-to informations!", "Error reading from-to informations!"));
    EXPECT_THAT(score.prompts.captions, testing::Each("Message"));
    EXPECT_THAT(score.prompts.icons, testing::Each(Icon::None)) << "a plain box with its OK button";

    InNextDialog([&](Window window) {
        window.Click("selected");
        // A sign before the digits is accepted and "+7" is 7. The end is lower than the start
        // here: the dialog does not compare the two, and the answer hands on 7 and 3 as they were
        // typed.
        window.Type("from", "+7");
        window.Type("to", "3");
        window.Click("button14");
    });
    const std::optional<PagesToPrint> range = RunImgScorePrintDlg();
    ASSERT_TRUE(range);
    EXPECT_EQ(std::tie(range->kind, range->from, range->to), std::make_tuple(PrintKind::Selected, 7, 3));

    InNextDialog([](Window window) {
        window.Click("selected");
        window.Type("from", "2");
        window.Type("to", "5");
        window.Click("button15");
    });
    EXPECT_FALSE(RunImgScorePrintDlg().has_value()) << "Cancel prints nothing";
}

// The first knot's height of 2000 is too great to be shown, so its field opens empty. An empty
// field is read as 0 when Apply writes the shape, which brings the knot down to the line. Cancel
// still returns to the 2000 that the dialog found.
TEST_F(DialogAnswers, ASlurKnotOutOfSightOpensEmptyAndComesDownToTheLine)
{
    score.Write("C5/4 D5 E5 F5");
    auto* slur = static_cast<Legatura*>(
        score.Part().GetSpanners().Add(std::make_unique<Legatura>(), score.Figure(1, 0), score.Figure(1, 2)));
    // The four numbers are the inset and the knot's height at the first end, then the same two at
    // the second end. Here 2000 and 5 are the heights.
    slur->SetShape(SlurShape{1, 2000, 3, 5});
    slur->Inspect();
    Window window = Opened("EditSlurDialog");
    EXPECT_THAT(LabelsOf(window.Window()), Not(Contains("y"))) << "the knot fields have none";
    // The field of the first knot is empty, while the second shows its 5 padded to ten characters
    // with six decimals. The bar keeps the two values apart in the compared text.
    EXPECT_EQ(window.Value("text_p1y") + "|" + window.Value("text_p2y"), "|  5.000000");
    window.Select("comboLine", "Dashed");
    window.Click("buttonApply");
    // Only the line style was chosen, yet the empty field counts as an entry: 1, 2000, 3, 5
    // becomes 1, 0, 3, 5. The insets 1 and 3 have no fields and stay.
    EXPECT_EQ(slur->GetShape(), (SlurShape{1, 0, 3, 5}));
    window.Type("text_p2y", "1234.5678");
    window.Click("buttonApply");
    // The typed number goes through a float before it is stored as a double. Comparing it with the
    // plain double 1234.5678 would fail on the digits lost there, so the expected value takes the
    // same way.
    EXPECT_EQ(slur->GetShape().k2, static_cast<double>(1234.5678F)) << "kept in single precision";
    window.Click("buttonCancel");
    EXPECT_EQ(slur->GetShape(), (SlurShape{1, 2000, 3, 5}));
    EXPECT_EQ(slur->GetLineStyle(), LineStyle::Solid);
}

// Sets shape, side, line style and both ends' offsets to values of their own, so that each field
// shows where it comes from. One dialog then changes the line alone and is closed with OK. A
// second one applies twice and is cancelled, and the slur has to be what it was before the first
// of those two.
TEST_F(DialogAnswers, ASlurKeepsItsKnotsWhenOnlyItsLineChangesAndCancelUndoesEveryApply)
{
    score.Write("C5/4 D5 E5 F5");
    auto* slur = static_cast<Legatura*>(
        score.Part().GetSpanners().Add(std::make_unique<Legatura>(), score.Figure(1, 0), score.Figure(1, 2)));
    const SlurShape knots{1, 7, 3, 5};
    slur->SetShape(knots);
    slur->SetUpDown(false);
    slur->SetLineStyle(LineStyle::Dotted);
    slur->Displacements()[LayoutSlot::Main] = {1.5, 2};
    slur->EndDisplacements()[LayoutSlot::Main] = {-3, 0.25};
    // The five properties that the dialog can change, gathered into one value. Comparing it once
    // at the end covers what the two Applies touched as well as what they should have left alone.
    const auto state = [&] {
        return std::tuple(slur->GetShape(), slur->GetUpDown(), slur->GetLineStyle(),
                          slur->Displacements()[LayoutSlot::Main], slur->EndDisplacements()[LayoutSlot::Main]);
    };
    const auto start = state();

    slur->Inspect();
    Window window = Opened("EditSlurDialog");
    EXPECT_EQ(window.Title(), "Edit Slur ");
    EXPECT_EQ(window.Value("radioUpDown") + "|" + window.Value("comboLine"), "Down|Dotted");
    EXPECT_EQ(window.Value("text_p1y") + "|" + window.Value("text_p2y"), "  7.000000|  5.000000");
    // Offsets are shown with two decimals in at least five places: 1.5 appears as " 1.50", and -3
    // fills the width without a blank in front.
    EXPECT_EQ(window.Value("dxleft") + "|" + window.Value("dyleft") + "|" + window.Value("dxright") + "|" +
                  window.Value("dyright"),
              " 1.50| 2.00|-3.00| 0.25");
    window.Select("comboLine", "Dashed");
    window.Click("buttonOk");
    Settle();
    EXPECT_EQ(slur->GetShape(), knots);
    EXPECT_EQ(slur->GetLineStyle(), LineStyle::Dashed);

    // OK left the line dashed. It is set back to dotted before the second dialog opens, so that
    // the state which Cancel must restore is the one noted in start.
    slur->SetLineStyle(LineStyle::Dotted);
    slur->Inspect();
    Window again = Opened("EditSlurDialog");
    again.Select("radioUpDown", "Up");
    again.Type("dxleft", "4");
    again.Type("dyright", "-2.5");
    again.Click("buttonApply");
    // Only the right height was typed. The -3 across comes from the untouched field beside it, so
    // an Apply writes both offsets of an end together.
    EXPECT_EQ(slur->EndDisplacements()[LayoutSlot::Main], (Displacement{-3, -2.5}));
    EXPECT_EQ(slur->Displacements()[LayoutSlot::Main], (Displacement{4, 2}));
    EXPECT_TRUE(slur->GetUpDown());
    again.Type("text_p1y", "3");
    again.Select("comboLine", "Continuous");
    again.Click("buttonApply");
    EXPECT_EQ(slur->GetShape(), (SlurShape{1, 3, 3, 5}));
    again.Click("buttonCancel");
    Settle();
    // Two Applies lie behind: side and offsets, then knot and line. Cancel goes back to the state
    // at the opening, past the first Apply, and not merely to the state before the second.
    EXPECT_EQ(state(), start);
}

// The editor's menu command is called directly. Its result of 1 stands for a dialog that was
// shown, and the dialog is then found as an open window while the call has already returned.
TEST_F(DialogAnswers, TheSlurCommandShowsTheSlurDialogBesideTheScore)
{
    score.Write("C5/4 D5 E5 F5");
    IntEsteso* slur =
        score.Part().GetSpanners().Add(std::make_unique<Legatura>(), score.Figure(1, 0), score.Figure(1, 2));
    EXPECT_EQ(KeboMenu::EditSlur(*slur), 1);
    Opened("EditSlurDialog").Click("buttonCancel");
}

// A slur entered by command takes its shape from the layout, with insets that are not 0. Changing
// the line alone must leave it automatic. Moving a knot turns the shape into the user's own, and
// that shape has to start from the insets drawn until then.
TEST_F(DialogAnswers, AnAutomaticSlurKeepsItsInsetsWhenItsKnotsAreMoved)
{
    ASSERT_TRUE(score.WriteSpanned("C5/4 D5 E5 F5", {{Cmd::Slur, 0, 3}}));
    auto& slur = static_cast<Legatura&>(*score.Part().GetSpanners().begin());
    const SlurShape drawn = slur.GetShape();
    ASSERT_FALSE(slur.HasUserShape());
    // The test would prove nothing with an inset of 0, since a lost inset would look the same. The
    // drawn shape is therefore checked first.
    ASSERT_NE(drawn.dx1, 0);
    slur.Inspect();
    Opened("EditSlurDialog").Select("comboLine", "Dashed");
    Opened("EditSlurDialog").Click("buttonOk");
    Settle();
    EXPECT_FALSE(slur.HasUserShape()) << "only its line changed";
    slur.Inspect();
    Window window = Opened("EditSlurDialog");
    // Both knots of the automatic slur stand at 1 here. The second one is left untouched and must
    // come back as 1 in the shape compared below.
    EXPECT_EQ(window.Value("text_p1y") + "|" + window.Value("text_p2y"), "  1.000000|  1.000000");
    window.Type("text_p1y", "2");
    window.Click("buttonOk");
    EXPECT_TRUE(slur.HasUserShape());
    // Only the first knot's height was typed. Both insets are those noted before the dialog
    // opened, and this is what keeps the ends of the curve where they were drawn.
    EXPECT_EQ(slur.GetShape(), (SlurShape{drawn.dx1, 2, drawn.dx2, 1}));
}

// Compares the room that the first figure claims before and after a knot is pulled to the other
// side of the line with the height -1. The new extents must be there directly after Apply, with no
// Settle or redraw between.
TEST_F(DialogAnswers, ASlurThatLeavesItsNoteTheOtherWayMakesRoomThereAtOnce)
{
    ASSERT_TRUE(score.WriteSpanned("C5/4 D5 E5 F5", {{Cmd::Slur, 0, 3}}));
    auto& slur = static_cast<Legatura&>(*score.Part().GetSpanners().begin());
    const Figura& start = score.Figure(1, 0);
    const Extents before = start.GetExtents();
    slur.Inspect();
    Window window = Opened("EditSlurDialog");
    window.Type("text_p1y", "-1");
    window.Click("buttonApply");
    const Extents after = start.GetExtents();
    // The slur's side decides which extent counts. For a slur marked as going up, the changed knot
    // reaches below, so the room below must have grown; for one going down it is the room above.
    EXPECT_TRUE(slur.GetUpDown() ? after.down > before.down : after.up > before.up)
        << before.up << "/" << before.down << " -> " << after.up << "/" << after.down;
    window.Click("buttonCancel");
}

// The quarter rest is hidden and then given the value of a rest of four measures. The figure after
// it must still be the next one, and Cancel must bring back both the value and the hidden status.
TEST_F(DialogAnswers, ARestTakesAnotherValueInItsPlaceAndCancelBringsTheFirstBack)
{
    // A note without a value takes the one written last, so D5 is a quarter here. That is the
    // value looked for after the rest below.
    score.Write("C5/2 r/4 D5");
    score.Figure(1, 1).SetStatus(FigureStatus::Hidden);
    score.Figure(1, 1).Inspect();
    Window window = Opened("editrest");
    EXPECT_EQ(window.Value("comboColor"), "");
    EXPECT_FALSE(window.IsEnabled("comboColor"));
    window.Select("comboDuration", "4 measures");
    window.Click("buttonApply");
    // The figure is asked for again by its place, not through a reference kept from before. So
    // what is examined is whatever stands there after the change of value.
    EXPECT_EQ(score.Figure(1, 1).GetKind(), Kind::PQuattroBattute);
    EXPECT_EQ(score.Figure(1, 2).GetKind(), Kind::NSemiminima);
    window.Click("buttonCancel");
    EXPECT_EQ(score.Figure(1, 1).GetKind(), Kind::PSemiminima);
    EXPECT_EQ(score.Figure(1, 1).GetStatus(), FigureStatus::Hidden);
}

// Works in a second part with two staves, where a rest can also change its staff. Four properties
// are changed with one Apply and compared together, then Cancel is checked against the values that
// the rest had when the dialog opened.
TEST_F(DialogAnswers, ARestTakesItsStepSizeColourAndStaffOnApplyAndGivesThemBackOnCancel)
{
    score.AddPart(2);
    CurView().ShowPart(2);
    score.Write("C5/2 r/4 D5", {.place = 2});
    // The numbers are measure, figure, layer and part: the second figure in the first layer of
    // measure 1 in part 2. Parts count from 1, layers and figures from 0.
    Figura& rest = score.Figure(1, 1, 0, 2);
    const int step = rest.GetStaffStep();
    rest.Inspect();
    Window window = Opened("editrest");
    EXPECT_EQ(window.Items("comboStaff"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(window.Value("comboStaff"), "1");
    EXPECT_EQ(window.Value("comboColor"), "Black");
    EXPECT_EQ(window.Value("radioSize"), "Large");
    // The step is given relative to the present one, so the test does not depend on where the
    // editor puts a rest. The spin control is set directly through its class.
    dynamic_cast<wxSpinCtrl&>(window.Control("wxSpinCtrl")).SetValue(step + 3);
    window.Select("radioSize", "Small");
    window.Select("comboColor", "Red");
    window.Select("comboStaff", "2");
    window.Click("buttonApply");
    // The staff chosen as "2" is stored as 1: the list counts from 1 and the figure from 0. The
    // same holds for the staff shown as "1", which is 0 after Cancel.
    EXPECT_EQ(std::tuple(rest.GetStaffStep(), rest.IsSmall(), rest.GetColor(), rest.GetStaff()),
              std::tuple(step + 3, true, Color::Red, 1));
    window.Click("buttonCancel");
    Settle();
    EXPECT_EQ(std::tuple(rest.GetStaffStep(), rest.IsSmall(), rest.GetColor(), rest.GetStaff()),
              std::tuple(step, false, Color::Black, 0));
}

// Opens two dialogs on one note, each with the state it found as its own way back. The older one
// applies Graced before the newer one opens, so the newer one goes back to Graced and the older
// one to Normal. An Apply writes what its own dialog shows, whatever the other has written since.
TEST_F(DialogAnswers, TwoDialogsOnOneNoteEachApplyTheirOwnAndCancelToWhatTheyFound)
{
    score.Write("C5/4 D5 E5 F5");
    Nota& note = score.Note(1, 0);
    // Opens one more dialog and returns the open ones of that name. The search by name alone would
    // give a single window, so the list of top-level windows is read directly. Windows already
    // waiting to be destroyed are left out.
    const auto open = [&] {
        note.Inspect();
        std::vector<wxWindow*> windows;
        for (wxWindow* window : wxTopLevelWindows) {
            if (window->GetName() == "editnote" && !wxTheApp->IsScheduledForDestruction(window))
                windows.push_back(window);
        }
        return windows;
    };
    const std::vector<wxWindow*> first = open();
    ASSERT_EQ(first.size(), 1U);
    const WindowDriver older(*first.front());
    older.Select("comboStatus", "Graced");
    older.Click("buttonApply");

    const std::vector<wxWindow*> both = open();
    ASSERT_EQ(both.size(), 2U) << "a second dialog opens beside the first";
    // The order of the window list is not relied on. The newer dialog is the one of the two that
    // is not the window noted before.
    const WindowDriver newer(*(both.front() == first.front() ? both.back() : both.front()));
    EXPECT_EQ(newer.Value("comboStatus"), "Graced");
    newer.Select("comboStatus", "Hidden");
    newer.Click("buttonApply");
    EXPECT_EQ(note.GetStatus(), FigureStatus::Hidden) << "the later Apply wins";
    // Nothing was changed in the older dialog since its first Apply. Pressing it again writes its
    // Graced over the newer dialog's Hidden.
    older.Click("buttonApply");
    EXPECT_EQ(note.GetStatus(), FigureStatus::Graced);

    newer.Click("buttonCancel");
    Settle();
    // The newer dialog had found Graced and restores that, although the note was Graced already
    // through the older one's second Apply. The first state, Normal, comes back only with the
    // older dialog's Cancel.
    EXPECT_EQ(note.GetStatus(), FigureStatus::Graced) << "what the newer dialog found";
    older.Click("buttonCancel");
    Settle();
    EXPECT_EQ(note.GetStatus(), FigureStatus::Normal);
}

// First follows the colour list: it is empty and disabled for a ghosted and for a hidden status
// and open for a graced one. Then presses Apply or OK three times with a lettered head chosen. The
// question for the text comes at each press, also when the head has a text already.
TEST_F(DialogAnswers, AHiddenNoteOpensWithoutAColourAndAnAlphanumericHeadIsAskedForAtEveryPress)
{
    score.Write("C5/4 D5 E5 F5");
    Nota& note = score.Note(1, 0);
    note.SetStatus(FigureStatus::Ghosted);
    note.Inspect();
    Window window = Opened("editnote");
    const wxRect screen = wxDisplay(&window.Window()).GetGeometry();
    // The middle is computed here instead of calling the shared check, since a much wider
    // tolerance of 32 pixels in each direction applies.
    const wxPoint middle = window.Window().GetScreenRect().GetPosition() + window.Window().GetSize() / 2;
    // The desktop's frame may shift it by its title bar.
    EXPECT_LE(std::abs(middle.x - screen.GetWidth() / 2), 32) << "centred across";
    EXPECT_LE(std::abs(middle.y - screen.GetHeight() / 2), 32) << "and down";
    EXPECT_EQ(window.Value("comboColor"), "");
    EXPECT_FALSE(window.IsEnabled("comboColor"));
    window.Select("comboStatus", "Graced");
    EXPECT_TRUE(window.IsEnabled("comboColor"));
    window.Select("comboStatus", "Hidden");
    EXPECT_FALSE(window.IsEnabled("comboColor"));

    window.Select("comboNotehead", "Alphanum_Reverse");
    // One answer is laid ready for two presses. The first press takes it and "xyz" is cut to "xy";
    // the second finds none, which counts as a declined question.
    score.prompts.texts = {"xyz"};
    window.Click("buttonApply");
    EXPECT_EQ(note.GetHeadCode(), "xy");
    window.Click("buttonApply");
    EXPECT_EQ(note.GetHeadCode(), "xy") << "a question declined keeps the text";
    score.prompts.texts = {"q"};
    window.Click("buttonOK");
    EXPECT_EQ(note.GetHeadCode(), "q");
    // One caption for each of the three presses, the declined one among them. It shows that the
    // question was asked and not passed over.
    EXPECT_THAT(score.prompts.captions, ElementsAre("Head type", "Head type", "Head type"));
    EXPECT_EQ(score.prompts.messages.front(), "Head value (max 2 chars):");
    EXPECT_EQ(note.GetStatus(), FigureStatus::Hidden);
}

// Two notes, two rules. A note far outside the staff must not be pulled back by an OK that changes
// nothing, and a text replaced by Apply must come back on Cancel.
TEST_F(DialogAnswers, ANoteBeyondTheUsualStepsStaysAndCancelGivesBackItsHeadText)
{
    score.Write("C5/4 D5 E5 F5");
    Nota& far = score.Note(1, 0);
    // A step of 30 is set directly. It must pass through the dialog's step field and out again as
    // 30, although a user would hardly enter such a place.
    far.SetStaffStep(30);
    far.Inspect();
    Opened("editnote").Click("buttonOK");
    Settle();
    EXPECT_EQ(far.GetStaffStep(), 30);

    Nota& lettered = score.Note(1, 2);
    lettered.SetHeadKind(HeadKind::Alphanum);
    lettered.SetHeadCode("A");
    lettered.Inspect();
    Window window = Opened("editnote");
    // Apply asks for the text although the note is lettered already, so an answer has to wait for
    // it. Without one the old "A" would stay, and Cancel would have nothing to restore.
    score.prompts.texts = {"B"};
    window.Click("buttonApply");
    EXPECT_EQ(lettered.GetHeadCode(), "B");
    window.Click("buttonCancel");
    Settle();
    EXPECT_EQ(lettered.GetHeadCode(), "A");
}

// Opens one note of a beamed group and changes the stems through it. The choice of a beam across
// the staves must set the group's mode, the choice of a side must turn each stem, and size and
// status must reach each member. One Cancel then undoes both Applies.
TEST_F(DialogAnswers, ABeamAcrossStavesIsOnlyAModeOfTheGroupAndCancelBringsBackItsStems)
{
    score.AddPart(2);
    CurView().ShowPart(2);
    score.Write("C4/8 D4 E4 F4 B4/2", {.place = 2});
    Nota& member = score.Note(1, 1, 0, 2);
    // The cast is to a reference, so it throws when the note is not in a group. The test then
    // stops there instead of going on with a wrong container.
    auto& group = dynamic_cast<GruppoNote&>(*member.GetContainer());
    // The layout decides the group's first direction. The test notes it and later chooses the
    // opposite, so that the change is real whichever way the stems point at first.
    const GroupStems start = group.GetStemDir();
    member.Inspect();
    Window window = Opened("editnote");
    EXPECT_EQ(window.Value("radioStem"), start == GroupStems::Up ? "Up" : "Down");
    window.Select("radioStem", "Beam 1/2");
    window.Click("buttonApply");
    EXPECT_EQ(group.GetStemDir(), GroupStems::Staff12);

    // The direction opposite to the first is chosen, as choosing the first one again would make
    // the check for a difference fail or prove nothing.
    window.Select("radioStem", start == GroupStems::Up ? "Down" : "Up");
    window.Select("radioSize", "Small");
    window.Select("comboStatus", "Graced");
    window.Click("buttonApply");
    EXPECT_NE(group.GetStemDir(), start);
    // The dialog belongs to a single member, yet size and status are looked for on each figure of
    // the group.
    for (const Figura& figure : group.GetMembers())
        EXPECT_TRUE(figure.IsSmall() && figure.GetStatus() == FigureStatus::Graced);
    // Looks at another member than the edited one. If the group first pointed up, the other note's
    // stem must now be down, and the other way round.
    EXPECT_EQ(score.Note(1, 0, 0, 2).IsStemUp(), start != GroupStems::Up) << "every stem of the group turns";

    window.Click("buttonCancel");
    Settle();
    EXPECT_EQ(group.GetStemDir(), start);
    EXPECT_FALSE(group.IsSmall());
    EXPECT_EQ(score.Note(1, 0, 0, 2).GetStatus(), FigureStatus::Normal);
}

// Reads which of the four stem choices are enabled in different situations: a whole note alone, a
// note of a chord, and notes in a beamed group on two staves. The first two places are Up and Down
// and the others are beams. The last part shows that the choices do not come back alike after a
// value without a stem.
TEST_F(DialogAnswers, ANoteOffersTheStemsThatItsValueAndItsChordAllow)
{
    // Gives one character for each choice, '1' for an enabled one. "1100" therefore means that Up
    // and Down can be chosen and the two beams cannot.
    const auto stems = [](Window window) {
        auto& radio = dynamic_cast<wxRadioBox&>(window.Control("radioStem"));
        std::string items;
        for (unsigned item = 0; item < radio.GetCount(); ++item)
            items += radio.IsItemEnabled(item) ? '1' : '0';
        return items;
    };
    score.Write("C5/1 E4+G4+B4/1");
    score.Note(1, 0).Inspect();
    Window alone = Opened("editnote");
    EXPECT_EQ(stems(alone), "0000");
    alone.Select("comboDuration", "1/4 - Semiminima");
    // The value is only selected, not applied. The stem choices follow the list at once, and a
    // breve takes them away again.
    EXPECT_EQ(stems(alone), "1100");
    alone.Select("comboDuration", "2 - Breve");
    EXPECT_EQ(stems(alone), "0000");
    alone.Click("buttonCancel");
    Settle();

    score.Figure(1, 1).GetMembers().GetFirst()->Inspect();
    Window member = Opened("editnote");
    // The chord is a whole note too, but its member opens with Up and Down enabled, unlike the
    // whole note that stands alone.
    EXPECT_EQ(stems(member), "1100");
    member.Select("radioStem", "Down");
    member.Click("buttonOK");
    // The stem belongs to the chord as a whole, so the choice made in its member's dialog is read
    // from the chord.
    EXPECT_FALSE(static_cast<Nota&>(score.Figure(1, 1)).IsStemUp());
    Settle();

    // On two staves a beamed group may cross them; a note of a chord in it loses that choice with a new value.
    score.AddPart(2);
    CurView().ShowPart(2);
    score.Write("E4+G4/8 F4+A4 G4 A4 B4/2", {.place = 2});
    Nota& chord = score.Note(1, 0, 0, 2);
    ASSERT_EQ(chord.GetContainer()->GetKind(), Kind::GruppoNote);
    // One note and the stem choices that it must have after its value was a whole note for a
    // moment. The two rows differ in this alone.
    struct Case {
        Nota& note;
        const char* afterValue;
    };
    // A new value with a stem gives Up and Down back, but only a member of the group itself regains the beams.
    for (const auto& [note, afterWhole] :
         {Case{*static_cast<Nota*>(chord.GetMembers().GetFirst()), "1100"}, Case{score.Note(1, 2, 0, 2), "1110"}}) {
        // Both cases take the same steps: sixteenth, whole note, sixteenth. Selecting the first
        // sixteenth leaves "1110"; the whole note gives "0000"; the second sixteenth gives "1100"
        // to the note of the chord and "1110" to the direct member of the group.
        note.Inspect();
        Window window = Opened("editnote");
        EXPECT_EQ(stems(window), "1110");
        window.Select("comboDuration", "1/16 - Semicroma");
        EXPECT_EQ(stems(window), "1110");
        window.Select("comboDuration", "1 - Semibreve");
        EXPECT_EQ(stems(window), "0000");
        window.Select("comboDuration", "1/16 - Semicroma");
        EXPECT_EQ(stems(window), afterWhole);
        // Nothing was applied, so the group is still whole for the second case, which takes
        // another of its notes.
        window.Click("buttonCancel");
        Settle();
    }
}

// Giving a grouped eighth the value of a quarter breaks up its group, and a chord's note passes
// its value to the chord. The dialog must stay on the same note through that: a second Apply still
// has to reach it, and Cancel has to restore value, status and size together.
TEST_F(DialogAnswers, ANoteOfAGroupOrChordGivenAnotherValueIsStillTheOneEdited)
{
    score.Write("C5/8 D5 E5 F5 G5+B5/2");
    Nota& member = score.Note(1, 1);
    ASSERT_EQ(member.GetContainer()->GetKind(), Kind::GruppoNote);
    auto& chord = static_cast<Nota&>(score.Figure(1, 4));
    Nota& chordNote = *static_cast<Nota*>(chord.GetMembers().GetFirst());
    // The loop runs over pointers to the two notes, which are used before and after the value
    // changes. The checks through the same pointers show that the notes are kept and not replaced
    // by others.
    for (Nota* note : {&member, &chordNote}) {
        const Kind start = note->GetValue();
        note->Inspect();
        Window window = Opened("editnote");
        window.Select("comboDuration", "1/4 - Semiminima");
        window.Click("buttonApply");
        EXPECT_EQ(note->GetValue(), Kind::NSemiminima);
        // This second Apply comes after the note has left its group or changed its chord. It is
        // the one that would go astray if the dialog had lost its note.
        window.Select("comboStatus", "Graced");
        window.Select("radioSize", "Small");
        window.Click("buttonApply");
        EXPECT_TRUE(note->GetStatus() == FigureStatus::Graced && note->IsSmall());
        window.Click("buttonCancel");
        Settle();
        EXPECT_EQ(note->GetValue(), start);
        EXPECT_TRUE(note->GetStatus() == FigureStatus::Normal && !note->IsSmall());
    }
    // The half note was changed through one member, applied twice and cancelled. The chord's own
    // value must have followed both ways.
    EXPECT_EQ(chord.GetValue(), Kind::NMinima) << "the chord's value is its notes'";
    EXPECT_EQ(member.GetContainer()->GetKind(), Kind::GruppoNote) << "the group is beamed again";
}

// The slash is set directly on the first note of a group. The box shows it as ticked and can be
// clicked, but OK must not carry the removed tick back to a note that stands in a beamed group.
TEST_F(DialogAnswers, TheSlashOfANoteInABeamedGroupIsLeftAsItIs)
{
    score.Write("C5/8 D5 E5 F5 G5/2");
    Nota& member = score.Note(1, 0);
    ASSERT_EQ(member.GetContainer()->GetKind(), Kind::GruppoNote);
    member.SetAcciaccatura(true);
    member.Inspect();
    Window window = Opened("editnote");
    EXPECT_EQ(window.Value("checkAcciaccatura"), "1");
    window.Click("checkAcciaccatura");
    window.Click("buttonOK");
    Settle();
    EXPECT_TRUE(member.IsAcciaccatura());
}

// Two rules about what a dialog does on an OK without further choice. A chord of whole notes has
// no stem and still shows Up. For the slash, a quarter and an eighth are both given one and are
// then closed with OK in the same way, with different results.
TEST_F(DialogAnswers, AChordWithoutAStemOffersUpAndOnlyAnEighthLosesItsSlash)
{
    score.Write("C6+E6/1 C5/4 D5/8");
    score.Note(1, 1).SetAcciaccatura(true);
    score.Note(1, 2).SetAcciaccatura(true);

    score.Figure(1, 0).GetMembers().GetFirst()->Inspect();
    Window chord = Opened("editnote");
    EXPECT_EQ(chord.Value("radioStem"), "Up");
    chord.Click("buttonCancel");
    Settle();

    // The size is set to Large and the slash box is not touched. The quarter has no use of the
    // box, so its slash stays, while the eighth is written from the dialog and comes out without
    // one.
    for (const int figure : {1, 2}) {
        score.Note(1, figure).Inspect();
        Window window = Opened("editnote");
        window.Select("radioSize", "Large");
        window.Click("buttonOK");
        Settle();
    }
    EXPECT_TRUE(score.Note(1, 1).IsAcciaccatura()) << "a quarter is not offered the slash, and keeps it";
    EXPECT_FALSE(score.Note(1, 2).IsAcciaccatura());
}

// The flags are switched off by hand first, so that the checks show that the dialog switched them
// on again. For the single eighth this is tried with Apply and once more with Cancel, and for the
// chord with OK through one of its notes.
TEST_F(DialogAnswers, AnEighthAloneOrInAChordDrawsItsFlagsAgainOnApplyAndOnCancel)
{
    // Quarters stand between the eighths, so each eighth keeps its own flags and is not joined to
    // a beam.
    score.Write("C5/8 D5/4 E5+G5/8 F5/4 A5/8");
    Nota& alone = score.Note(1, 0);
    auto& chord = static_cast<Nota&>(score.Figure(1, 2));
    ASSERT_EQ(chord.GetKind(), Kind::Accordo);
    alone.SetFlag(false);
    chord.SetFlag(false);
    alone.Inspect();
    Opened("editnote").Click("buttonApply");
    EXPECT_TRUE(alone.GetFlag());
    // Switched off once more between Apply and Cancel. Otherwise the flag seen at the end could
    // still be the one that Apply had set.
    alone.SetFlag(false);
    Opened("editnote").Click("buttonCancel");
    Settle();
    EXPECT_TRUE(alone.GetFlag());

    chord.GetMembers().GetFirst()->Inspect();
    Opened("editnote").Click("buttonOK");
    Settle();
    EXPECT_TRUE(chord.GetFlag());
    EXPECT_FALSE(static_cast<const Nota*>(chord.GetMembers().GetFirst())->GetFlag()) << "the chord draws them";
}

// A change of refrain holds one character, here the letter B, while the dialog's field takes a
// number. 0 counts as no number typed and leaves the letter, 12 is refused with a message, and 2
// is stored as the character '2'. Cancel returns to the letter.
TEST_F(DialogAnswers, ARefrainChangeKeepsItsLetterUntilANumberIsTyped)
{
    score.Write("C5/2 D5");
    auto* refrain = static_cast<LineSpanner*>(score.Part().GetSpanners().Add(
        std::make_unique<LineSpanner>(Kind::CambioRit, 'B'), score.Figure(1, 0), score.Figure(1, 1)));
    refrain->Inspect();
    Window window = Opened("dtuplet");
    // The three entries go into one open dialog one after another. A refused entry leaves it open,
    // and the stored value after it is that of the entry before.
    for (const auto& [typed, stored] : {std::pair{"0", 'B'}, {"12", 'B'}, {"2", '2'}}) {
        window.Type("number", typed);
        window.Click("buttonApply");
        EXPECT_EQ(refrain->GetVariant(), stored) << typed;
    }
    window.Click("button5");
    EXPECT_EQ(refrain->GetVariant(), 'B');
    EXPECT_THAT(score.prompts.messages, ElementsAre("Please insert a number between 0-9"));
}

// For a tuplet that does not exist yet there is nothing to displace, so the three offset fields
// are disabled and Apply is hidden. Number and side can be entered, and the answer carries them to
// the caller.
TEST_F(DialogAnswers, ANewTupletOffersItsOffsetsOnlyOnceItExists)
{
    InNextDialog([](Window window) {
        for (const char* offset : {"dxleft", "dxright", "dy"})
            EXPECT_FALSE(window.IsEnabled(offset)) << offset;
        EXPECT_FALSE(window.Control("buttonApply").IsShown());
        window.Type("number", "7");
        window.Select("radioUpDown", "Down");
        window.Click("button7");
    });
    const auto tuplet = RunTupletDlg(true);
    ASSERT_TRUE(tuplet);
    EXPECT_EQ(tuplet->number, 7);
    EXPECT_FALSE(tuplet->above);
}

// Runs the entry once for each typed text and compares the answer, the message and whether the
// dialog stayed open. An empty field is taken as 0 without a message, while 12 and a letter are
// refused with different ones. A change of refrain uses the same dialog under another title and
// without the box for the line.
TEST_F(DialogAnswers, ANewTupletNumberIsOneDigitAndARefrainChangeHasNoLine)
{
    struct Case {
        const char* typed;
        std::optional<int> number;  // none: refused, and the dialog stays open
        const char* message;
    };
    const Case cases[] = {{"12", std::nullopt, "Please insert a number between 0-9"},
                          {"x", std::nullopt, "Please insert a number!"},
                          {"7", 7, ""},
                          {"", 0, ""}};
    for (const auto& [typed, number, message] : cases) {
        // The prompts keep their records over the whole test. They are emptied before each case,
        // so that the comparison below sees this case alone.
        score.prompts.messages.clear();
        score.prompts.captions.clear();
        score.prompts.icons.clear();
        // The script runs later, from inside the dialog. It takes copies of the two values, and
        // the copies have simple names that the checks can use.
        InNextDialog([typed = typed, number = number](Window window) {
            EXPECT_EQ(window.Title(), "Tuplet entry");
            EXPECT_TRUE(window.Control("draw").IsShown());
            window.Type("number", typed);
            window.Click("button7");
            // An empty number stands for a refusal, so the window must be open exactly when there
            // is no number.
            EXPECT_EQ(window.IsOpen(), !number) << typed;
        });
        const auto tuplet = RunTupletDlg(true);
        // A refused dialog is still open when its script ends and then gives no answer, so the run
        // yields nothing. An accepted one yields its number, and that includes 0 for the empty
        // field.
        EXPECT_EQ(tuplet ? std::optional(tuplet->number) : std::nullopt, number) << typed;
        if (*message) {
            EXPECT_THAT(score.prompts.messages, ElementsAre(message));
            EXPECT_THAT(score.prompts.captions, ElementsAre("Message"));
            EXPECT_THAT(score.prompts.icons, ElementsAre(Icon::None)) << "a plain box with its OK button";
        }
    }
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Title(), "Change Refrain");
        EXPECT_FALSE(window.Control("draw").IsShown());
        window.Click("button5");
    });
    EXPECT_FALSE(RunTupletDlg(false));
}

// One function looks at the dialog of an existing tuplet and at the one for a new tuplet, so the
// two cannot drift apart. In between, an Apply and a Cancel on the existing one count how often
// the score's views are asked to refresh.
TEST_F(DialogAnswers, ATupletDialogHasTheSameControlsForANewTupletAndOneThatExists)
{
    score.Write("C5/8 D5 E5 r/8 r/2");
    IntEsteso& tuplet =
        *score.Part().GetSpanners().Add(std::make_unique<LegatQuadra>(3, true), score.Figure(1, 0), score.Figure(1, 2));
    // Takes any window of this dialog and checks its frame, its labelled controls, the identifiers
    // of its unlabelled fields and the two sides offered. The fields are listed apart because
    // their contents differ between the two uses.
    const auto look = [](Window window) {
        EXPECT_TRUE(window.Window().HasFlag(wxCAPTION) && window.Window().HasFlag(wxSYSTEM_MENU));
        EXPECT_FALSE(window.Window().HasFlag(wxRESIZE_BORDER));
        const char* const kLabelled[] = {"button7 6083 OK", "button5 6084 Cancel", "buttonApply 18919 Apply",
                                         "draw 6002 Draw a line over the tuplet", "radioUpDown 18912 Draw"};
        ExpectControls(window, kLabelled, true);
        for (const auto& [name, id] :
             {std::pair{"number", 102}, {"dxleft", 18913}, {"dxright", 18914}, {"dy", 18915}}) {
            EXPECT_EQ(window.Control(name).GetId(), id) << name;
        }
        const auto* side = dynamic_cast<const wxRadioBox*>(&window.Control("radioUpDown"));
        // The side is checked for its class and for its number of items before the items are read.
        // The test function leaves here if either is wrong.
        ASSERT_NE(side, nullptr);
        ASSERT_EQ(side->GetCount(), 2U);
        EXPECT_EQ(FromWx(side->GetString(0)) + "|" + FromWx(side->GetString(1)), "Up|Down");
    };
    // Stands in for the score's views and notes the part of each refresh. Nothing is drawn; the
    // length of the list is the number of refreshes, and its values tell which views were meant.
    struct CountingViews : ScoreViews {
        void RefreshViews(int part) override { refreshed.push_back(part); }
        std::vector<int> refreshed;
    } views;
    // From here on the dialogs find the counting views. It has to stand before the dialog opens
    // and applies.
    const Provide<ScoreViews> provided{views};
    ShowEditTupletDlg(tuplet, true, false, true);
    look(Opened("dtuplet"));
    Opened("dtuplet").Type("number", "4");
    Opened("dtuplet").Click("buttonApply");
    EXPECT_THAT(views.refreshed, ElementsAre(0)) << "every view, after Apply";
    Opened("dtuplet").Click("button5");
    Settle();
    EXPECT_THAT(views.refreshed, ElementsAre(0, 0)) << "and again after Cancel";
    // The 4 was applied and then cancelled, so the tuplet must be back at its 3.
    EXPECT_EQ(static_cast<LegatQuadra&>(tuplet).GetTupleNumber(), 3);
    InNextDialog([&](Window window) {
        look(window);
        window.Click("button5");
    });
    EXPECT_FALSE(RunTupletDlg(true));
}

// The box asks for a line over the tuplet, and the stored flag is its opposite: a flag that is set
// shows an empty box, and ticking the box clears the flag. Number, side and the right offset are
// changed with it and restored with it. The refrain at the end shows how its letter appears in the
// same dialog.
TEST_F(DialogAnswers, ATupletsBoxIsTheInverseOfItsLineFlagAndCancelPutsBackWhatItFound)
{
    score.Write("C5/8 D5 E5 r/8 r/2");
    auto& tuplet = static_cast<LegatQuadra&>(*score.Part().GetSpanners().Add(std::make_unique<LegatQuadra>(3, true),
                                                                             score.Figure(1, 0), score.Figure(1, 2)));
    tuplet.SetTupleLine(true);
    tuplet.SetUpDown(true);
    ShowEditTupletDlg(tuplet, true, false, true);
    Window window = Opened("dtuplet");
    // The two values are joined without a mark between them: "0" for the box, although the flag
    // was set to true above, and "Up" for the side.
    EXPECT_EQ(window.Value("draw") + window.Value("radioUpDown"), "0Up");
    window.Click("draw");
    window.Select("radioUpDown", "Down");
    window.Type("number", "6");
    window.Type("dxright", "2.5");
    window.Click("buttonApply");
    EXPECT_FALSE(tuplet.GetTupleLine()) << "a ticked box stores 0";
    EXPECT_EQ(std::tuple(tuplet.GetTupleNumber(), tuplet.GetUpDown(), tuplet.EndDisplacements()[LayoutSlot::Main].dx),
              std::tuple(6, false, 2.5F));
    window.Click("button5");
    Settle();
    EXPECT_TRUE(tuplet.GetTupleLine());
    EXPECT_EQ(std::tuple(tuplet.GetTupleNumber(), tuplet.GetUpDown(), tuplet.EndDisplacements()[LayoutSlot::Main].dx),
              std::tuple(3, true, 0.0F));

    auto* refrain = static_cast<LineSpanner*>(score.Part().GetSpanners().Add(
        std::make_unique<LineSpanner>(Kind::CambioRit, 'B'), score.Figure(1, 0), score.Figure(1, 1)));
    refrain->Inspect();
    Window change = Opened("dtuplet");
    EXPECT_EQ(change.Title(), "Change Refrain");
    // Two values again: the number field shows 0 for the letter B, and the box, which this use
    // hides, reads as 0 too.
    EXPECT_EQ(change.Value("number") + change.Value("draw"), "00") << "a letter reads as the number 0";
    EXPECT_FALSE(change.Control("draw").IsShown());
    change.Click("button5");
}

// The slot comes from the flags of the call and not from the view. The offsets of the main score's
// print layout are filled, shown and changed here, and those of its ordinary layout must stay at
// zero. A refused number is tried on the way, together with a new offset that must not be written
// either.
TEST_F(DialogAnswers, ATupletDialogEditsTheLayoutSlotThatItIsGiven)
{
    score.Write("C5/8 D5 E5 r/8 r/2");
    auto& tuplet = static_cast<LegatQuadra&>(*score.Part().GetSpanners().Add(std::make_unique<LegatQuadra>(3, true),
                                                                             score.Figure(1, 0), score.Figure(1, 2)));
    tuplet.Displacements()[LayoutSlot::PrintMain] = {1.5F, 2};
    // The first two flags choose the slot: both set means the print layout of the main score. The
    // other tuplet tests pass false for the second flag and work on the ordinary layout.
    EXPECT_TRUE(ShowEditTupletDlg(tuplet, true, true, true));
    Window window = Opened("dtuplet");
    EXPECT_EQ(window.Value("number") + "|" + window.Value("dxleft") + "|" + window.Value("dy"), "3| 1.50| 2.00");
    EXPECT_EQ(window.Value("draw"), tuplet.GetTupleLine() ? "0" : "1");
    // The number is faulty and the height is valid. OK must treat them as one entry: because the
    // number is refused, the typed -1 does not reach the tuplet either.
    window.Type("number", "10");
    window.Type("dy", "-1");
    window.Click("button7");
    EXPECT_TRUE(window.IsOpen()) << "a number above 9 keeps the dialog open";
    EXPECT_EQ(tuplet.Displacements()[LayoutSlot::PrintMain], (Displacement{1.5F, 2})) << "and applies nothing";
    window.Type("number", "5");
    window.Click("button7");
    Settle();
    EXPECT_FALSE(FindTopWindow("dtuplet")) << "OK applies and closes";
    EXPECT_EQ(tuplet.GetTupleNumber(), 5);
    // The height typed before the refusal was still in its field and is applied with the second
    // OK. The 1.5 across was never touched and stays.
    EXPECT_EQ(tuplet.Displacements()[LayoutSlot::PrintMain], (Displacement{1.5F, -1}));
    EXPECT_EQ(tuplet.Displacements()[LayoutSlot::Main], Displacement());
}

// Puts glasses and a fermata on one whole note and opens the marker dialog for each. The two calls
// show the same dialog, and only the enabled state of the side differs with the slot.
TEST_F(DialogAnswers, OfTheSignsAroundAFigureOnlyTheGlassesOfferASide)
{
    score.Write("C5/1");
    ASSERT_TRUE(score.Apply(Cmd::Glasses, score.Figure(1, 0)));
    ASSERT_TRUE(score.Apply(Cmd::FirstFermata, score.Figure(1, 0)));
    for (const auto& [slot, offered] : {std::pair(SignSlot::Glasses, true), std::pair(SignSlot::Fermata, false)}) {
        score.Figure(1, 0).GetSign(slot)->Inspect();
        Window window = Opened("editmarker");
        EXPECT_EQ(window.IsEnabled("radioUpDown"), offered) << static_cast<int>(slot);
        window.Click("buttonCancel");
    }
}

// Gives one note a sign of each group by command, then goes through the slots that the signs must
// have landed in. The slot is checked before it is opened, so a command that put its sign
// elsewhere is reported by its slot's number.
TEST_F(DialogAnswers, OrnamentsTechniqueSignsAndDynamicsOfferASide)
{
    score.Write("C5/1");
    Figura& note = score.Figure(1, 0);
    for (const Cmd id :
         {Cmd::Trill, Cmd::UpBow, Cmd::BowTip, Cmd::Bridge, Cmd::FirstString + 2, Cmd::Arco, Cmd::FirstDynamic + 7})
        ASSERT_TRUE(score.Apply(MakeCommand(id, {{kArgValue, 7}}), note)) << static_cast<int>(id);
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::ChordDiagram, {{kArgSide, 1}}, "Am xo221o 00 0 772317"), note));
    for (const SignSlot slot :
         {SignSlot::Ornament, SignSlot::BowDirection, SignSlot::BowPart, SignSlot::BowPosition, SignSlot::StringNumber,
          SignSlot::Instrument, SignSlot::Dynamic, SignSlot::ChordDiagram}) {
        ASSERT_NE(note.GetSign(slot), nullptr) << static_cast<int>(slot);
        note.GetSign(slot)->Inspect();
        Window window = Opened("editmarker");
        EXPECT_TRUE(window.IsEnabled("radioUpDown")) << static_cast<int>(slot);
        window.Click("buttonCancel");
    }
}

// An accidental has no side to choose. The dialog shows Down in a disabled field although the sign
// is stored as above, and neither Apply nor Cancel may write that Down back. The second half shows
// that a part's print view works on offsets of its own.
TEST_F(DialogAnswers, AMarkerWithoutASideKeepsItAndCancelPutsItsOffsetsBack)
{
    score.Write("C#5/1");
    Indicazione& sharp = *score.Note(1, 0).GetSign(SignSlot::Accidental);
    sharp.SetAbove(true);
    sharp.Displacements()[LayoutSlot::Main] = {1.5F, -2};
    sharp.Inspect();
    Window window = Opened("editmarker");
    EXPECT_EQ(window.Value("radioUpDown"), "Down");
    EXPECT_FALSE(window.IsEnabled("radioUpDown"));
    EXPECT_EQ(window.Value("dx") + "|" + window.Value("dy"), " 1.50|-2.00");
    window.Type("dx", "4");
    window.Click("buttonApply");
    // The height was not typed and keeps its -2, so an Apply with one changed field leaves the
    // other as it was.
    EXPECT_EQ(sharp.Displacements()[LayoutSlot::Main], (Displacement{4, -2}));
    EXPECT_TRUE(sharp.IsAbove());
    window.Click("buttonCancel");
    EXPECT_EQ(sharp.Displacements()[LayoutSlot::Main], (Displacement{1.5F, -2}));
    Settle();

    // Each view keeps offsets of its own: those of a part's print view move the sign nowhere else.
    CurView().ShowPart(1);
    // The view is switched before the dialog is opened again. Inspect takes the slot from the
    // present view, which is now the print view of a single part.
    CurView().CurViewKind = ViewKind::Print;
    sharp.Inspect();
    Window print = Opened("editmarker");
    // This slot has not been written, so it opens at 0 although the main score's height is -2.
    EXPECT_EQ(print.Value("dy"), " 0.00");
    print.Type("dy", "3");
    print.Click("buttonOK");
    // The 3 typed in this view went to the part's print slot. The loop below checks the two
    // remaining slots, which nothing has written.
    EXPECT_EQ(sharp.Displacements()[LayoutSlot::PrintPart], (Displacement{0, 3}));
    EXPECT_EQ(sharp.Displacements()[LayoutSlot::Main], (Displacement{1.5F, -2}));
    for (const LayoutSlot slot : {LayoutSlot::PrintMain, LayoutSlot::Part})
        EXPECT_EQ(sharp.Displacements()[slot], Displacement{}) << static_cast<int>(slot);
}

// An offset that a file could not hold is brought to the nearest limit when it is entered, 10,000
// on either side. This is checked in the marker dialog and in the metronome dialog, so that a
// score looks the same after saving and loading.
TEST_F(DialogAnswers, AnOffsetBeyondWhatAFileHoldsIsKeptAsTheFileWillGiveItBack)
{
    score.Write("C#5/1");
    Indicazione& sharp = *score.Note(1, 0).GetSign(SignSlot::Accidental);
    sharp.Inspect();
    Window window = Opened("editmarker");
    window.Type("dx", "25000");
    // The number is far beyond what a float can hold. It must still end at the lower limit and not
    // as infinity or zero.
    window.Type("dy", "-1e40");
    window.Click("buttonOK");
    EXPECT_EQ(sharp.Displacements()[LayoutSlot::Main], (Displacement{10'000, -10'000}));

    InNextDialog([](Window dialog) {
        dialog.Type("textctrl17", "Lento");
        dialog.Type("dx", "-12345.5");
        // 9999.5 lies just within the limit and is kept to its half, while -12345.5 in the other
        // field is brought to -10,000. The two together show that each field is limited on its
        // own.
        dialog.Type("dy", "9999.5");
        dialog.Click("button21");
    });
    const auto mark = RunMetronomeDlg({"Largo*"});
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->offset, (Displacement{-10'000, 9999.5F}));
}

// A hairpin has a height at each end. The two may differ when the dialog opens, but typing into
// one field copies the text to the other, so after any typing both ends are the same. The
// horizontals dialog, which has a single height, can then show the same line.
TEST_F(DialogAnswers, AHairpinsTwoHeightsMoveTogether)
{
    score.Write("C5/2 E5");
    IntEsteso& hairpin = *score.Part().GetSpanners().Add(std::make_unique<LineSpanner>(Kind::Forcella),
                                                         score.Figure(1, 0), score.Figure(1, 1));
    hairpin.Displacements()[LayoutSlot::Main].dy = 1;
    hairpin.EndDisplacements()[LayoutSlot::Main].dy = 2;
    hairpin.Inspect();
    Window window = Opened("editinterval");
    EXPECT_EQ(window.Value("dyleft") + "|" + window.Value("dyright"), " 1.00| 2.00") << "each as it was";
    EXPECT_THAT(window.Items("comboLine"), ElementsAre("Continuous", "Dashed", "Dotted"));
    window.Type("dyleft", "2.5");
    // The copy is the text as typed, "2.5", and not the padded form in which the dialog first
    // showed its numbers. This is so in both directions.
    EXPECT_EQ(window.Value("dyright"), "2.5");
    window.Type("dyright", "-1");
    EXPECT_EQ(window.Value("dyleft"), "-1");
    window.Select("comboLine", "Dotted");
    window.Click("buttonOK");
    EXPECT_EQ(hairpin.GetLineStyle(), LineStyle::Dotted);
    EXPECT_EQ(hairpin.Displacements()[LayoutSlot::Main].dy, -1);
    EXPECT_EQ(hairpin.EndDisplacements()[LayoutSlot::Main].dy, -1);
    Settle();

    EXPECT_TRUE(OpenEditHorizontalsDlg(hairpin, true, false, false));
    Window horizontals = Opened("edithorizontal");
    EXPECT_EQ(horizontals.Value("dy"), "-1.00");
    horizontals.Click("buttonCancel");
}

// Calls the three dialogs with explicit flags while the view is a part's print view, a slot that
// none of the cases uses. Each case names the slot that its flags mean, and the height 3 must
// appear in that slot and in no other.
TEST_F(DialogAnswers, EachPlacementDialogEditsTheSlotAndOffersTheSideItIsTold)
{
    score.Write("C#5/2 D5");
    // The current view is a part's print view; the flags that the caller passes decide.
    CurView().ShowPart(1);
    CurView().CurViewKind = ViewKind::Print;
    Indicazione& sharp = *score.Note(1, 0).GetSign(SignSlot::Accidental);
    sharp.SetAbove(true);
    IntEsteso& octave =
        *score.Part().GetSpanners().Add(std::make_unique<ModifOttava>(0), score.Figure(1, 0), score.Figure(1, 1));
    IntEsteso& bend = *score.Part().GetSpanners().Add(std::make_unique<Bend>(), score.Figure(1, 0), score.Figure(1, 1));
    bend.SetUpDown(false);
    struct Case {
        const char* window;
        std::function<bool()> open;
        DrawObject& symbol;
        LayoutSlot slot;
        bool sideOffered;
    };
    // The first flag chooses between the main score and a part, and the second adds the print
    // layout: true, false gives Main; false, false gives Part; true, true gives PrintMain. The
    // horizontals call sets its last flag, and there the side is not offered.
    const Case cases[] = {
        {"editmarker", [&] { return ShowEditMarkersDlg(sharp, true, false, false); }, sharp, LayoutSlot::Main, true},
        {"edithorizontal", [&] { return OpenEditHorizontalsDlg(octave, false, false, true); }, octave, LayoutSlot::Part,
         false},
        {"editinterval", [&] { return OpenEditIntervalsDlg(bend, true, true); }, bend, LayoutSlot::PrintMain, true},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.window);
        EXPECT_TRUE(one.open());
        Window window = Opened(one.window);
        EXPECT_EQ(window.IsEnabled("radioUpDown"), one.sideOffered);
        if (one.sideOffered)
            window.Select("radioUpDown", "Up");
        // The intervals dialog has a height for each end and calls the left one "dyleft"; the
        // others have one field "dy". The name is made a string first, so that the texts are
        // compared and not two pointers.
        window.Type(std::string(one.window) == "editinterval" ? "dyleft" : "dy", "3");
        window.Click("buttonOK");
        Settle();
        // Goes over each slot of the symbol: 3 in the expected one, 0 in the rest. A value written
        // to the slot of the current view would show here.
        for (const LayoutSlot slot : kLayoutSlots)
            EXPECT_EQ(one.symbol.Displacements()[slot].dy, slot == one.slot ? 3 : 0) << static_cast<int>(slot);
    }
    EXPECT_TRUE(sharp.IsAbove()) << "an accidental has no side to be written";
    EXPECT_TRUE(bend.GetUpDown());
}

// Opens the dialog on a part with two staves, writes a line break, a number of lines and the
// display of the time signature, and checks each in the measure. A second dialog makes other
// changes and is cancelled, and neither the measure nor the count of refreshes may move.
TEST_F(DialogAnswers, TheMeasureDialogWritesItsStavesAndTheLineBreakOfTheView)
{
    score.AddPart(2);
    CurView().ShowPart(2);
    Battuta& measure = score.Measure(1, 2);
    struct CountingViews : ScoreViews {
        void RefreshViews(int part) override { refreshed.push_back(part); }
        std::vector<int> refreshed;
    } views;
    const Provide<ScoreViews> provided{views};
    measure.Inspect();
    Window window = Opened("editmeasuredlg");
    EXPECT_EQ(window.Value("statictext2"), "N. staff lines Staff 1");
    // The view is the ordinary one of a part with two staves. The box for the main score's break
    // and the list for a third staff are therefore disabled.
    EXPECT_FALSE(window.IsEnabled("cb2") || window.IsEnabled("staff3"));
    window.Click("cb4");
    window.Select("staff2", "25");
    window.Select("timesignature", "Hidden");
    window.Click("ID_BUTTONOK");
    // The four slots stand in the order main score, its print layout, part, the part's print
    // layout. The fourth box belongs to the part's ordinary layout, so the third slot is the one
    // set.
    EXPECT_THAT(measure.lineBreak.slots, ElementsAre(false, false, true, false));
    EXPECT_EQ(measure.GetStaff(1).GetLines(), 25);
    EXPECT_EQ(measure.GetIntestazione(0).GetTimeDisplay(), TimeDisplay::Hidden) << "on every staff";
    EXPECT_EQ(measure.GetIntestazione(1).GetTimeDisplay(), TimeDisplay::Hidden);
    EXPECT_THAT(views.refreshed, ElementsAre(0)) << "every view";
    Settle();

    measure.Inspect();
    Window again = Opened("editmeasuredlg");
    EXPECT_EQ(again.Value("timesignature"), "Hidden");
    EXPECT_EQ(again.Value("staff2"), "25");
    again.Click("cb4");
    again.Select("staff1", "3");
    again.Select("timesignature", "Always Visible");
    again.Click("ID_BUTTONCANC");
    Settle();
    // The measure still holds what the first dialog wrote. Here the dialog changes the measure on
    // OK, so there is nothing for Cancel to put back.
    EXPECT_THAT(measure.lineBreak.slots, ElementsAre(false, false, true, false)) << "Cancel writes nothing";
    EXPECT_EQ(measure.GetStaff(0).GetLines(), 5);
    EXPECT_EQ(measure.GetIntestazione(0).GetTimeDisplay(), TimeDisplay::Hidden);
    EXPECT_THAT(views.refreshed, ElementsAre(0));
}

/// The measure dialog's four line-break boxes: which are offered, then which are ticked.
std::string LineBreakBoxes(Window window)
{
    std::string enabled;
    std::string ticked;
    for (const char* box : {"cb1", "cb2", "cb3", "cb4"}) {
        // Gives two groups of four digits for the boxes in their order. "1000 0001" means that the
        // first box can be clicked and that the fourth one is ticked; a box may be ticked without
        // being offered.
        enabled += window.IsEnabled(box) ? '1' : '0';
        ticked += window.Value(box);
    }
    return enabled + " " + ticked;
}

// The main score's print layout is viewed, so one box is offered, the first. The break of the
// part's layout is set beforehand: it shows in the fourth box, cannot be changed from here, and
// must survive the OK.
TEST_F(DialogAnswers, TheMeasureDialogOffersOnlyTheBreakOfTheViewAndTheStavesOfThePart)
{
    score.Write("C5/1");
    CurView().CurViewKind = ViewKind::Print;
    Battuta& measure = score.Measure(1);
    measure.lineBreak[LayoutSlot::Part] = true;
    // The dialog is made by hand instead of through the measure, with its part and measure passed
    // in. Init comes before Open, and it is then found by its name like any other.
    auto* dialog = new EditMeasureDlg(score.Part(), measure);
    dialog->Init();
    dialog->Open();
    Window window = Opened("editmeasuredlg");
    EXPECT_EQ(LineBreakBoxes(window), "1000 0001");
    EXPECT_EQ(window.Value("staff1") + "|" + window.Value("staff2"), "5|");
    EXPECT_FALSE(window.IsEnabled("staff2") || window.IsEnabled("staff3"));
    window.Click("cb1");
    window.Select("staff1", "1");
    window.Click("ID_BUTTONOK");
    // Two slots are set: the second through the box just clicked, and the third, which was set
    // before. A dialog that wrote unoffered boxes as empty would lose the latter.
    EXPECT_THAT(measure.lineBreak.slots, ElementsAre(false, true, true, false));
    EXPECT_EQ(score.Part().GetStaff(0).GetLines(), 1);
}

// The same dialog with three staves and in a part's print layout. Breaks are set for the main
// score and for this layout, of which one box is offered. It is cleared here, and the other break
// must remain.
TEST_F(DialogAnswers, AThreeStaffPartInThePrintViewOffersEachStaffAndThePartsPrintBreak)
{
    score.AddPart(3);
    CurView().ShowPart(2);
    CurView().CurViewKind = ViewKind::Print;
    Battuta& measure = score.Measure(1, 2);
    measure.GetIntestazione(0).SetTimeDisplay(TimeDisplay::Shown);
    measure.lineBreak[LayoutSlot::Main] = true;
    measure.lineBreak[LayoutSlot::PrintPart] = true;
    measure.Inspect();
    Window window = Opened("editmeasuredlg");
    // The offered box is the third. The ticks are in the second, for the main score, and the
    // third, for the part's print layout, so the order of the boxes is not that of the slots.
    EXPECT_EQ(LineBreakBoxes(window), "0010 0110");
    for (const char* staff : {"staff1", "staff2", "staff3"})
        EXPECT_TRUE(window.IsEnabled(staff) && window.Value(staff) == "5") << staff;
    EXPECT_EQ(window.Value("timesignature"), "Always Visible");

    window.Click("cb3");
    window.Select("staff3", "4");
    window.Select("timesignature", "Normal");
    window.Click("ID_BUTTONOK");
    // The main score's break, the first slot, is the one left. It was shown ticked and disabled
    // and passed through OK unchanged.
    EXPECT_THAT(measure.lineBreak.slots, ElementsAre(true, false, false, false));
    EXPECT_EQ(score.Part(2).GetStaff(2).GetLines(), 4);
    // Only the first staff was set to always show its signature, but the answer Normal is written
    // to the three staves alike.
    for (int staff = 0; staff < 3; ++staff)
        EXPECT_EQ(measure.GetIntestazione(staff).GetTimeDisplay(), TimeDisplay::Automatic) << staff;
    Settle();
}

// OK closes this dialog whatever was typed, and the entry is judged afterwards. A compound
// signature without its internal one therefore ends in a message and no answer, and the user has
// to open the dialog again. The second run shows a slash without a number after it being dropped.
TEST_F(DialogAnswers, ATimeSignatureIsJudgedAfterItsDialogHasClosed)
{
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Control("checkbox_int").GetLabel(), "") << "the box has no label";
        window.Type("textctrl_ext", "3+2/8");
        window.Click("buttonOk");
        EXPECT_FALSE(window.IsOpen());
    });
    // The message is expected from this call after the window has gone: the script has already
    // seen the window closed when the list of messages is filled.
    EXPECT_EQ(dialogs.RunTimeSignDlg(), std::nullopt);
    EXPECT_THAT(score.prompts.messages, ElementsAre("Please insert the internal time signature."));
    EXPECT_THAT(score.prompts.captions, ElementsAre("MISSING DATA"));

    InNextDialog([](Window window) {
        window.Type("textctrl_ext", "C/");
        window.Click("buttonOk");
    });
    EXPECT_EQ(dialogs.RunTimeSignDlg(), "C");
}

// Uses the dialog classes themselves and not the editor's functions around them. A signature, a
// key and a new part are asked for in turn, and the part's answers are read from the dialog object
// after it has ended.
TEST_F(DialogAnswers, TheSignatureAndPartDialogsAnswerThroughTheirOwnOperations)
{
    InNextDialog([](Window window) {
        window.Type("textctrl_ext", "3/4");
        window.Click("checkbox_int");
        window.Type("textctrl_int", "6/8");
        window.Click("buttonOk");
    });
    // The literal is split after the separator because a hexadecimal escape takes in each
    // hexadecimal digit that follows. Written in one piece, the 6 would belong to the escape.
    EXPECT_EQ(TimeSignDlg().Run(), "3/4\xB5"
                                   "6/8");
    InNextDialog([](Window window) {
        window.Select("Armat_lb", "Major Eb");
        window.Click("Ok_b");
    });
    EXPECT_EQ(KeySignDlg().Run(), 10);

    // This dialog is a named object, since the name and the number of staves are asked of it after
    // the run. Init comes first and fills it.
    AddPartDlg part;
    part.Init();
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Value("choice_staves"), "1");
        window.Type("input_partname", "Viola");
        window.Select("choice_staves", "3");
        window.Click("ok_button");
    });
    // The call is qualified, so the run of the Dialog class is used, whose result says whether it
    // was accepted. The entries are then fetched through the object.
    ASSERT_TRUE(part.Dialog::Run());
    EXPECT_EQ(part.GetPartName() + " " + std::to_string(part.GetStaves()), "Viola 3");
}

// Presses OK with nothing chosen, then with the blank row at the end of the list; the dialog stays
// both times. A double click chooses without ending the dialog. The key chosen last by name is the
// one that comes back.
TEST_F(DialogAnswers, AKeyMustBeChosen)
{
    InNextDialog([](Window window) {
        window.Click("Ok_b");
        EXPECT_EQ(window.Items("Armat_lb").back(), "");
        // The thirty keys fill the rows 0 to 29, so row 30 is the blank one that the check above
        // found at the end.
        window.SelectRow("Armat_lb", 30);
        window.Click("Ok_b");
        EXPECT_TRUE(window.IsOpen());
        window.DoubleClick("Armat_lb", 7);
        EXPECT_TRUE(window.IsOpen()) << "only OK ends it";
        window.Select("Armat_lb", "Minor A");
        window.Click("Ok_b");
    });
    EXPECT_EQ(dialogs.RunKeySignDlg(), 15);
}

TEST_F(DialogAnswers, EachKeyOfTheListGivesItsCode)
{
    // Sharps from seven to none, then flats up to seven, major keys first.
    constexpr int kCodes[] = {7,  6,  5,  4,  3,  2,  1,  0,  8,  9,  10, 11, 12, 13, 14,
                              22, 21, 20, 19, 18, 17, 16, 15, 23, 24, 25, 26, 27, 28, 29};
    // One dialog is run for each row, so a wrong code is reported with the row it belongs to. Row
    // 7, the key without sharps or flats, gives 0, and row 22, its minor counterpart, gives 15.
    for (int row = 0; row < std::ssize(kCodes); ++row) {
        InNextDialog([row](Window window) {
            window.SelectRow("Armat_lb", row);
            window.Click("Ok_b");
        });
        EXPECT_EQ(KeySignDlg().Run(), kCodes[row]) << "row " << row;
    }
}

// A tempo mark travels as one text: the words, a star, then the note value, the dot and three
// digits for the number per minute. A mark with and one without the part after the star must come
// back as they were from an untouched dialog. A third is put together from typed fields.
TEST_F(DialogAnswers, ATempoMarkComesBackUnchangedWithOrWithoutItsMetronome)
{
    for (const char* text : {"Andante*31072", "Largo*"}) {
        InNextDialog([](Window window) { window.Click("button21"); });
        // value throws when the dialog gave no answer, so a refusal of an untouched text fails
        // here at once.
        EXPECT_EQ(RunMetronomeDlg({text}).value().text, text);
    }

    InNextDialog([](Window window) {
        EXPECT_EQ(window.Value("dx") + window.Value("dy") + window.Value("textctrl18"), "");
        window.Select("listbox14", "1/8");
        window.Type("textctrl17", "Presto");
        window.Type("textctrl18", "144");
        window.Click("button21");
    });
    const auto mark = RunMetronomeDlg({});
    ASSERT_TRUE(mark);
    // An eighth is coded as 4, no dot as 0, and the number takes three digits: "Presto", star, 4,
    // 0, 144.
    EXPECT_EQ(mark->text, "Presto*40144");
    EXPECT_EQ(std::pair(mark->offset.dx, mark->offset.dy), std::pair(0.0F, 0.0F));
}

// Shows how the text is spread over the fields and what happens to faulty or shortened texts.
// "Andante*31072" opens as a quarter with a dot and 072; the leading zero stays visible. The later
// runs give a text that ends early and one with a star among its words.
TEST_F(DialogAnswers, AMetronomeTextOpensInItsFieldsAndCancelKeepsIt)
{
    const MetronomeEntry shown{"Andante*31072", {1.5F, -2.25F}};
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Title(), "Metronome");
        for (const auto& [control, value] : {std::pair("textctrl17", "Andante"),
                                             {"listbox14", "1/4"},
                                             {"checkbox2", "1"},
                                             {"textctrl18", "072"},
                                             {"dx", " 1.50"},
                                             {"dy", "-2.25"}})
            EXPECT_EQ(window.Value(control), value) << control;
        // A word in an offset field is read as 0 and does not stop OK. The old offset of 1.5 is
        // lost by it, since the field no longer holds a number.
        window.Type("dx", "far");
        window.Type("dy", "3");
        window.Click("button21");
    });
    const auto moved = RunMetronomeDlg(shown);
    ASSERT_TRUE(moved);
    EXPECT_EQ(std::pair(moved->offset.dx, moved->offset.dy), std::pair(0.0F, 3.0F));

    InNextDialog([](Window window) {
        window.Type("textctrl17", "Presto");
        window.Click("button22");
    });
    EXPECT_FALSE(RunMetronomeDlg(shown));

    // A text cut short still shows the fields that it has.
    InNextDialog([](Window window) {
        // After the star there is one digit, 4 for the eighth. The number per minute is missing
        // and its field stays empty, and the text is not refused as a whole.
        EXPECT_EQ(window.Value("listbox14"), "1/8");
        EXPECT_EQ(window.Value("textctrl18"), "");
        window.Click("button22");
    });
    EXPECT_FALSE(RunMetronomeDlg({"Vivace*4", {}}));

    // Words read from a score text may hold a star: the fields are those after the last one.
    InNextDialog([](Window window) {
        // The split is made at the last star, so the one between the words stays in the text.
        // Divided at the first star, the field would show "Allegro " and the note value would be
        // lost.
        EXPECT_EQ(window.Value("textctrl17"), "Allegro * vivo");
        EXPECT_EQ(window.Value("listbox14"), "1/4");
        EXPECT_EQ(window.Value("textctrl18"), "120");
        window.Click("button22");
    });
    EXPECT_FALSE(RunMetronomeDlg({"Allegro * vivo*30120", {}}));
}

// Here the mark itself opens the dialog and takes the answer back. Its words, beat, number and
// offset are all changed, and the new beat and number must arrive as a metronome and not as digits
// in the text.
TEST_F(DialogAnswers, ATempoMarkTakesBackWhatItsDialogGives)
{
    Movimento mark("Allegro", Metronomo{Kind::NSemiminima, false, 120});
    *mark.Displacements() = {1, 1};
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Value("textctrl17"), "Allegro");
        EXPECT_EQ(window.Value("dx"), " 1.00");
        window.Type("textctrl17", "Largo");
        window.Select("listbox14", "1/8");
        window.Type("textctrl18", "60");
        window.Type("dx", "2");
        window.Type("dy", "-1");
        window.Click("button21");
    });
    // Inspect returns after the dialog has ended and says whether it was accepted, so the mark can
    // be examined directly below.
    ASSERT_TRUE(mark.Inspect());
    EXPECT_EQ(mark.GetText(), "Largo");
    ASSERT_TRUE(mark.GetMetronomo());
    EXPECT_EQ(mark.GetMetronomo()->GetBeat(), Kind::NCroma);
    EXPECT_EQ(mark.GetMetronomo()->GetNumero(), 60);
    EXPECT_EQ(*mark.Displacements(), (Displacement{2, -1})) << "for the present view";
}

// One dialog refuses "ca. 144" and then accepts an empty number, which leaves the mark with its
// words and no metronome. The second half tries three entries that would make the joined text
// ambiguous, each in a dialog of its own that must stay open.
TEST_F(DialogAnswers, AMetronomeMarkTakesANumberAndGoesWithoutOne)
{
    Movimento mark("Presto", Metronomo(Kind::NSemiminima, false, 60));
    InNextDialog([](Window window) {
        for (const char* perMinute : {"ca. 144", ""}) {
            window.Type("textctrl18", perMinute);
            window.Click("button21");
        }
    });
    mark.Inspect();
    EXPECT_THAT(score.prompts.messages, ElementsAre("Please insert a number!"));
    EXPECT_EQ(mark.ToDialogText(), "Presto*");

    // A star in the movement, or a number without its note value, would give a text that reads back otherwise.
    score.prompts.StartOver();
    // OK with that text in that field is refused, and the dialog stays open until it is cancelled.
    const auto refused = [this](const char* field, const char* text) {
        InNextDialog([field, text](Window window) {
            window.Type(field, text);
            window.Click("button21");
            EXPECT_TRUE(window.IsOpen()) << text;
            window.Click("button22");
        });
    };
    refused("textctrl17", "Allegro*vivo");
    EXPECT_FALSE(RunMetronomeDlg({"Allegro*30120"}));
    // The number is valid, but the dialog is opened without a text and so without a note value.
    // The same 120 would be accepted beside a chosen value.
    refused("textctrl18", "120");
    EXPECT_FALSE(RunMetronomeDlg({}));
    refused("textctrl18", "fast");
    EXPECT_FALSE(RunMetronomeDlg({"Allegro*30120"}));
    EXPECT_THAT(score.prompts.messages, ElementsAre("The movement cannot contain \"*\"", "Please select a note value",
                                                    "Please insert a number!"));
    EXPECT_THAT(score.prompts.captions, Each("Message"));
    EXPECT_THAT(score.prompts.icons, Each(Icon::None)) << "as plain as the dialogs' other boxes";
}

// Hiding a note gives it a colour of its own. The loop hides the note and shows it again in two
// separate dialogs, and the colour must be the ordinary one afterwards. The second note is checked
// too, as both are beamed together and a status reaches the whole group.
TEST_F(DialogAnswers, NotesThatAreShownAgainLoseTheColourOfHiddenOnes)
{
    score.Write("C5/8 D5 E5 F5 r/2");
    for (const char* status : {"Hidden", "Normal"}) {
        score.Note(1, 0).Inspect();
        Window window = Opened("editnote");
        window.Select("comboStatus", status);
        window.Click("buttonOK");
        Settle();
    }
    EXPECT_EQ(score.Note(1, 0).GetColor(), kForeColor);
    EXPECT_EQ(score.Note(1, 1).GetColor(), kForeColor);
}

// Counts the notices of change that the score's package receives. A dialog opened and cancelled
// must cause none, while a Cancel that takes back an Apply is a change and has to be counted as
// one.
TEST_F(DialogAnswers, CancelLeavesNothingToSaveUnlessSomethingWasApplied)
{
    struct Package : ScorePackage {
        void NotifyModified() override { ++changes; }
        int changes = 0;
    } package;
    score.Write("C5/1");
    // Put in place after the score is written, so that the writing does not count towards the
    // changes.
    const Provide<ScorePackage> provided(package);

    score.Note(1, 0).Inspect();
    Opened("editnote").Click("buttonCancel");
    Settle();
    EXPECT_EQ(package.changes, 0);

    score.Note(1, 0).Inspect();
    Window window = Opened("editnote");
    // The Apply changes nothing that can be seen, but it makes the dialog one that has applied.
    // Its own notices are wiped out by the next statement, so what is counted after that comes
    // from Cancel.
    window.Click("buttonApply");
    package.changes = 0;
    window.Click("buttonCancel");
    EXPECT_GT(package.changes, 0);
}

// The second measure holds a half note and is too short. Check lists it in the first row of the
// log, and a double click there must hand its number, 2, to the function that shows a measure.
TEST_F(DialogAnswers, ADoubleClickOnTheTimeReportShowsThatMeasure)
{
    // The part's name has digits and a comma in it. The measure to show must be 2, so it may not
    // be taken from the numbers in this name.
    score.Part().SetNome("Horn 1, 2");
    score.Write("C5/1 | C5/2");
    MeasurePosition shown = 0;
    // The first function is the one that the dialog calls with the chosen measure. It writes into
    // shown, which therefore has to live as long as the dialog is used.
    EXPECT_TRUE(OpenCheckDlg(
        CurPartitura(), [&](MeasurePosition measure) { shown = measure; }, [] { return true; }));
    Window window = Opened("CheckMeasure");
    window.Click("checkbutton");
    window.DoubleClick("log", 0);
    EXPECT_EQ(shown, 2);
}

// Builds the dialog by hand to reach Validate and Check for each mode. The same two fields are
// judged differently: a range looks at the end, a single measure does not. At the end, double
// clicks on lines that report no fault must not have shown any measure.
TEST_F(DialogAnswers, TheCheckDialogValidatesAndChecksEachModeOfItsPart)
{
    score.Write("C5/1 | C5/2 | C5/1");
    score.AddPart();
    CurView().ShowPart(1);
    // Collects the measures asked for by double clicks. The dialog's function refers to it, so it
    // is declared before the dialog.
    std::vector<MeasurePosition> shown;
    auto* dialog = new CheckDlg([&](MeasurePosition measure) { shown.push_back(measure); });
    dialog->SetScore(CurPartitura());
    dialog->Open();
    Window window = Opened("CheckMeasure");
    EXPECT_EQ(window.Value("infotext"), "N\xB0 of measures = 3");
    window.Type("startmeasure", "3");
    window.Type("endmeasure", "2");
    window.Click("checkbutton");
    // A range whose end lies before its start is not refused. It holds no measure, so nothing in
    // it can be wrong and the good message appears, although measure 2 is faulty.
    EXPECT_THAT(window.Items("log"), ElementsAre("Measures are time consistent")) << "3..2 tests no measure";
    window.DoubleClick("log", 0);

    window.Type("startmeasure", "2");
    window.Type("endmeasure", "4");
    // The score has three measures and the end says 4. For a range that is out of bounds and gives
    // the one message; in single mode the end is not looked at.
    EXPECT_FALSE(dialog->Validate(RangeMode::Range));
    EXPECT_TRUE(dialog->Validate(RangeMode::Single));
    EXPECT_THAT(score.prompts.messages, ElementsAre("End Measure value out of range\n"));
    EXPECT_THAT(score.prompts.captions, ElementsAre("Error!"));
    EXPECT_THAT(score.prompts.icons, ElementsAre(Icon::None)) << "a plain box with its OK button";
    dialog->Check(RangeMode::Single);
    // The half note leaves the measure short by a half, given as -2 in quarters. The start field
    // still holds 2, which in single mode is the measure to check.
    EXPECT_THAT(window.Items("log"), ElementsAre("Measure 2, Layer 1, Gap -2.0000"));
    window.Type("startmeasure", "3");
    dialog->Check(RangeMode::Single);
    EXPECT_THAT(window.Items("log"), ElementsAre("Measure is time consistent"));
    window.DoubleClick("log", 0);
    // Both double clicks hit a line without a measure number, one from the range and one from the
    // single check. An empty list shows that neither was taken for a measure.
    EXPECT_THAT(shown, ElementsAre()) << "a line that finds all well names no measure";
    window.Click("closebutton");
}

// Compares each control with its identifier and label, then the frame and the place on the screen.
// The last steps follow the single choice: ticking it empties the end field, and clearing it fills
// in the count of measures again.
TEST_F(DialogAnswers, TheCheckDialogNamesEveryControlAndLabel)
{
    score.Write("C5/1 | C5/1");
    OpenCheckDlg(
        CurPartitura(), [](MeasurePosition) {}, [] { return true; });
    Window window = Opened("CheckMeasure");
    // Lines with nothing after the identifier belong to controls without a label and end in a
    // blank. The line of the count depends on the two measures written above.
    const char* const kControls[] = {
        "startmeasure 102 ",
        "endmeasure 103 ",
        "checkbutton 104 Check",
        "closebutton 105 Close",
        "SingleChoice 106 Single",
        "Start 107 Start",
        "End 108 End",
        "staticbox2 6002 Check Control",
        "statictext4 6004 Check Log:",
        "log 6005 ",
        "infotext 6006 N\xB0 of measures = 2",
    };
    ExpectControls(window, kControls, true);
    EXPECT_EQ(window.Title(), "Checking Measures");
    EXPECT_EQ(window.Value("startmeasure") + "|" + window.Value("endmeasure"), "1|2");
    EXPECT_TRUE(window.Window().HasFlag(wxCAPTION) && window.Window().HasFlag(wxSYSTEM_MENU));
    EXPECT_FALSE(window.Window().HasFlag(wxRESIZE_BORDER));
    const wxRect screen = wxDisplay(&window.Window()).GetGeometry();
    const wxPoint middle = window.Window().GetScreenRect().GetPosition() + window.Window().GetSize() / 2;
    EXPECT_LE(std::abs(middle.x - screen.GetWidth() / 2) + std::abs(middle.y - screen.GetHeight() / 2), 2)
        << "centred on the screen both ways";
    window.Click("SingleChoice");
    EXPECT_EQ(window.Value("endmeasure"), "");
    window.Click("SingleChoice");
    EXPECT_EQ(window.Value("endmeasure"), "2");
    window.Click("closebutton");
}

// The dialog takes the number of measures when it opens. Measures added while it stands open do
// not widen its bounds: 3 is refused although the score now has that many.
TEST_F(DialogAnswers, TheCheckDialogKeepsTheMeasureCountOfItsOpening)
{
    score.Write("C5/1 | C5/1");
    OpenCheckDlg(
        CurPartitura(), [](MeasurePosition) {}, [] { return true; });
    Window window = Opened("CheckMeasure");
    score.EnsureMeasures(3);
    window.Type("endmeasure", "3");
    window.Click("checkbutton");
    EXPECT_THAT(score.prompts.messages, ElementsAre("End Measure value out of range\n"));
}

// One run checks the names and labels and also types four odd numbers: one too large for an int,
// one negative, one with a plus and words after it, and none at all. The block must hold 9999, -7,
// 5 and 0 in the margins and distance that belong to these fields.
TEST_F(DialogAnswers, TheComputerViewParametersNameEachControlAndReadASignBeforeTheDigits)
{
    PageBlock block;
    InNextDialog([](Window window) {
        constexpr const char* kControls[] = {
            "statictext89 Top Margin: ", "statictext91 Bottom Margin", "statictext92 Left Margin",
            "statictext3 Right Margin",  "statictext2 Staff Distance", "button95 8895 OK",
            "button96 8896 Cancel",      "button97 8897 Help",
        };
        // The first five entries are labels compared without identifiers, the last three are
        // buttons compared with them. Both spans are taken from the one table of eight, so a new
        // entry must keep that order and the two counts.
        ExpectControls(window, std::span(kControls).first(5), false);
        ExpectControls(window, std::span(kControls).last(3), true);
        EXPECT_EQ(window.Title(), "Computer View Parameters");
        window.Type("textctrl90", "99999999999");
        window.Type("textctrl94", "-7");
        window.Type("textctrl2", "+5 units");
        window.Type("textctrl1", "");
        window.Click("button95");
    });
    EXPECT_TRUE(RunCwParamsDlg(block));
    EXPECT_EQ(std::tie(block.leftMargin, block.rightMargin, block.staffDistance), std::make_tuple(-7, 5, 0));
    EXPECT_EQ(block.topMargin, 9999) << "held where the layout's sums stay in range";
}

// Constructs each dialog class as a temporary and reads its window name and title, without showing
// it. The names are the ones by which the other tests and the layouts find these windows. The
// import dialog is kept as an object, since its track and key are asked for too.
TEST_F(DialogAnswers, EachDialogClassBuildsTheWindowOfItsName)
{
    const TemporaryFolder folder;
    // One track holding A minor.
    const std::string bytes = std::string("MThd\0\0\0\6\0\0\0\1\1\xE0MTrk\0\0\0\x0A\0\xFF\x59\2\0\1\0\xFF\x2F\0", 32);
    ASSERT_TRUE(WriteFile(folder / "a.mid", bytes));
    // Takes the dialog by reference, so a temporary can be passed; it lives until the whole
    // comparison has been evaluated.
    const auto named = [](const wxDialog& dialog) {
        return FromWx(dialog.GetName()) + " / " + FromWx(dialog.GetTitle());
    };
    EXPECT_EQ(named(DDebugRuska("NOTE", "", "")), "debugruska / Debug RUSKA - NOTE");
    EXPECT_EQ(named(ETTDial("Save ETT", "a.wav", "a.ett", {}, 200)), "ETTdialog / Save ETT");
    EXPECT_EQ(named(MutipleChoiceDlg(3, "Join Parts")), "MChoiceDlg / Join Parts");
    EXPECT_EQ(named(Dcwparameters(PageBlock())), "cwparameters / Computer View Parameters");
    EXPECT_EQ(named(DMetronome({})), "dmetronome / Metronome");
    EXPECT_EQ(named(DJump()), "jump / Jump in the score");
    EXPECT_EQ(named(DJumpInExec()), "jumpinexec / Jump");
    EXPECT_EQ(named(DJumpMeasure("BAR", 9)), "JMPBattuta / BAR");
    EXPECT_EQ(named(DLabel("AB")), "Label / Labels");
    EXPECT_EQ(named(GenericTextDlg({}, true)), "generictext / Generic Text");

    EXPECT_EQ(named(MoveLayerDlg(8)), "MoveLayer / Move Layer");

    const DMidi midi("Import MIDI File", folder / "a.mid");
    EXPECT_EQ(named(midi), "Midi / Import MIDI File");
    // Without any choice by the user the dialog holds track 0 and the key that it found in the
    // file, whose code 7 belongs to A minor.
    EXPECT_EQ(std::pair(midi.GetTrack(), midi.GetKey()), std::pair(0, 7));
    EXPECT_EQ(CurPartitura().midiKeyText, "A minor") << "kept whether or not the import goes on";
}

// Looks up the labels by name in one dialog after another. Most are built without being run; the
// last two are opened through the editor and looked at from inside. The text dialog needs a way of
// its own, because its label names are not unique.
TEST_F(DialogAnswers, TheJumpImportSequenceAndTextDialogsNameTheirLabelsAndBoxes)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "a.mid", std::string("MThd\0\0\0\6\0\0\0\1\1\xE0MTrk\0\0\0\4\0\xFF\x2F\0", 26)));
    const auto controls = [](const wxWindow& dialog, std::initializer_list<const char*> lines) {
        // The driver wants a window that it may change, while a temporary arrives here as a
        // constant reference. The cast is harmless for this purpose, since labels are only read.
        ExpectControls(WindowDriver(const_cast<wxWindow&>(dialog)), std::vector(lines), false);
    };
    controls(DMidi("Import MIDI File", folder / "a.mid"),
             {"staticbox10 MIDI File Info", "statictext11 Format:", "statictext12 Tracks:", "statictext13 PPQN:",
              "statictext14 Track # (0 all):", "statictext2 Key Signature"});
    controls(DJump(), {"staticbox15 Jump to:"});
    controls(DJumpInExec(), {"staticbox3 Jump to:"});
    controls(DJumpMeasure("BAR", 9),
             {"staticbox1 Measure Info", "statictext6 First Measure", "statictext7 Last Measure",
              "statictext8 Insert Measure", "button3 OK", "button4 Cancel"});
    controls(DLabel("AB"), {"button1 OK", "button5 Cancel"});
    // Two labels share each name.
    std::vector<std::string> named;
    // A search by name would return one of two controls that share it. This walk visits each
    // control of the window and its boxes and collects the static texts whose names start as the
    // layout's labels do.
    const std::function<void(const wxWindow&)> collect = [&](const wxWindow& window) {
        for (const wxWindow* child : window.GetChildren()) {
            if (dynamic_cast<const wxStaticText*>(child) && child->GetName().StartsWith("statictext"))
                named.push_back(FromWx(child->GetName() + " " + child->GetLabel()));
            collect(*child);
        }
    };
    collect(GenericTextDlg({}, true));
    // Sorted, the list does not depend on the order in which the layout creates its labels. The
    // exact comparison also fails when a label is added.
    std::ranges::sort(named);
    EXPECT_THAT(named, ElementsAre("statictext3 Text", "statictext3 dx", "statictext4 Align", "statictext4 dy"));

    controls(DMetronome({}), {"statictext15 Movement", "statictext16 Num.Fig./min", "statictext3 dx", "statictext4 dy",
                              "checkbox2 Point", "button21 OK", "button22 Cancel"});
    controls(ImgScorePrintDlg(), {"staticbox9 Print Pages", "statictext12 From", "statictext13 To", "all All",
                                  "current Current", "selected Selected", "button14 OK", "button15 Cancel"});
    controls(MoveLayerDlg(8), {"staticbox3 Select Layers", "statictext6 First Layer", "statictext7 Second Layer"});

    SequenceTable table;
    const EttMeasureDlg sequence(table, 9);
    ExpectControls(WindowDriver(const_cast<EttMeasureDlg&>(sequence)),
                   std::vector{"staticbox11 110 Measures", "statictext23 122 From", "statictext24 123 To"}, true);

    InNextDialog([](Window window) {
        ExpectControls(window, std::vector{"sb1 Interval", "sb12 TuningParameter", "stt8 From", "st10 To"}, false);
        window.Click("b3");
    });
    dialogs.RunJustifyDialog();
    InNextDialog([](Window window) {
        ExpectControls(window,
                       std::vector{"MyBorder Tablature", "Lab_NStrings Strings", "Lab_Notes Tonic Note",
                                   "Lab_Names Chord Name", "PreviewBox Preview"},
                       false);
        // The dialog is looked at while it runs, without a dictionary on the disk, and is ended
        // with its cancel button, so the call below has no chord to give.
        window.Click("BtnCan");
    });
    EXPECT_FALSE(dialogs.RunTablatureDlg(folder / "none.dat"));
}

// Builds small files from a header and tracks and compares what the dialog shows: format, tracks,
// division and key. The second file has 257 tracks, to show how large a count is displayed. Then
// the order of the list of keys is checked, and a song from the system where one is installed.
TEST_F(DialogAnswers, TheImportDialogShowsTheHeaderAndTheKeyOfTheFileAndOffersTheMajorKeysFirst)
{
    const TemporaryFolder folder;
    const std::string end = std::string("MTrk\0\0\0\4\0\xFF\x2F\0", 12);
    const std::string dMajor = std::string("MTrk\0\0\0\x0B\0\xFF\x59\2\2\0\0\xFF\x2F\0", 19);
    // One file and what the dialog must show for it. The header's six bytes are given apart, and
    // moreTracks says how many empty tracks follow the first, so that the number of tracks written
    // agrees with the header.
    struct Case {
        std::string header;  // format, tracks, division
        std::string firstTrack;
        int moreTracks;
        const char* shown;
        const char* key;
    };
    // In the second case 257 taken modulo 256 is 1, and for this format one is taken off, as the
    // longer test of the import shows with 5 tracks and a 4. So the field reads 0. The single
    // track of the first case is shown as 1.
    const Case cases[] = {
        {std::string("\0\0\0\1\0\x60", 6), end, 0, "0 1 96", "C major"},
        // The count of tracks is taken modulo 256.
        {std::string("\0\1\1\1\1\xE0", 6), dMajor, 256, "1 0 480", "D major"},
    };
    for (const auto& [header, firstTrack, moreTracks, shown, key] : cases) {
        std::string bytes = std::string("MThd\0\0\0\6", 8) + header + firstTrack;
        for (int track = 0; track < moreTracks; ++track)
            bytes += end;
        ASSERT_TRUE(WriteFile(folder / "a.mid", bytes));
        const DMidi dialog("Import MIDI File", folder / "a.mid");
        const WindowDriver window(const_cast<DMidi&>(dialog));
        EXPECT_EQ(window.Value("format") + " " + window.Value("tracks") + " " + window.Value("ppqn"), shown);
        // The three fields display the header and must not take typing, as what they show cannot
        // be changed by the user.
        for (const char* field : {"format", "tracks", "ppqn"})
            EXPECT_FALSE(dynamic_cast<wxTextCtrl&>(window.Control(field)).IsEditable()) << "for information: " << field;
        EXPECT_EQ(window.Value("list_signature"), key);
        EXPECT_EQ(MidiKey::FromCode(dialog.GetKey())->Name(), key);
    }
    // The score's text for the key was set anew by each dialog built, so the last file's key
    // stands here, though no import was carried out.
    EXPECT_EQ(CurPartitura().midiKeyText, "D major");

    const DMidi dialog("Import MIDI File", folder / "a.mid");
    const std::vector<std::string> keys = WindowDriver(const_cast<DMidi&>(dialog)).Items("list_signature");
    ASSERT_EQ(keys.size(), 30U);
    // Row 0 and row 14 are the ends of the major keys, row 15 and row 29 those of the minor ones.
    // With the count of thirty, these four places fix the division of the list.
    EXPECT_EQ(keys[0] + ", " + keys[14] + ", " + keys[15] + ", " + keys[29], "Cb major, C# major, Ab minor, A# minor");

    // A song that another program wrote.
    const Path song = "/usr/share/games/openttd/baseset/openmsx/chemistry_lab.mid";
    // The file belongs to another package of the system and may be missing. The checks are left
    // out then, so the test passes on machines without it.
    if (const std::optional<std::string> bytes = ReadFile(song)) {
        const DMidi real("Import MIDI File", song);
        const WindowDriver window(const_cast<DMidi&>(real));
        // The expected numbers are read from the song's own header. The bytes are converted to
        // unsigned first, since a char above 127 could otherwise become negative. The division is
        // put together from two bytes, the higher one first.
        EXPECT_EQ(window.Value("tracks"), std::to_string(static_cast<unsigned char>((*bytes)[11]) - 1));
        EXPECT_EQ(window.Value("ppqn"), std::to_string(static_cast<unsigned char>((*bytes)[12]) * 256 +
                                                       static_cast<unsigned char>((*bytes)[13])));
    }
}

// No file is laid ready, so each question ends without a choice and the import gives no answer and
// no message. The two requests are then compared: the first is made without a folder for MIDI
// files and starts in ".", the second starts in the folder that was stored.
TEST_F(DialogAnswers, TheImportAsksForItsFileInTheMidiFolderAndEndsWhenNoneIsChosen)
{
    const TemporaryFolder folder;
    EXPECT_FALSE(dialogs.RunMidiImportDlg("Import MIDI File"));
    ASSERT_TRUE(StoreDirVariable(kMidiDirVariable, folder.GetPath()));
    EXPECT_FALSE(dialogs.RunMidiImportDlg("Import MIDI File"));
    // The variable is taken back right after use, so that later tests do not start in a folder
    // that is about to vanish.
    StoreDirVariable(kMidiDirVariable, {});
    ASSERT_EQ(score.prompts.requests.size(), 2U);
    for (const FileRequest& request : score.prompts.requests)
        EXPECT_EQ(request.title + " | " + request.wildcard + " | " + request.name,
                  "Open Source File | Midi files (*.mid)|*.mid | ");
    EXPECT_EQ(score.prompts.requests[0].folder, ".");
    // Both paths are normalised, and the expected one gets a separator at its end. A difference in
    // the way the folder is written would otherwise fail the comparison.
    EXPECT_EQ(score.prompts.requests[1].folder.lexically_normal(), (folder.GetPath() / "").lexically_normal());
    EXPECT_THAT(score.prompts.messages, ElementsAre());
}

// Four runs on a valid file try what can be typed as a track and chosen as a key, and a fifth run
// meets a file of another format, which is refused with a message. Each run takes the next of the
// five paths laid ready.
TEST_F(DialogAnswers, AMidiFileShowsItsHeaderAndGivesTheTrackAndKeyChosen)
{
    const TemporaryFolder folder;
    // Writes a file with five empty tracks and returns its path. The format is inserted as one
    // byte between two pieces of the header, whose lengths are given because they hold zeros.
    const auto file = [&](const char* name, char format) {
        std::string bytes = std::string("MThd\0\0\0\6\0", 9) + format + std::string("\0\5\1\xE0", 4);
        for (int track = 0; track < 5; ++track)
            bytes += std::string("MTrk\0\0\0\4\0\xFF\x2F\0", 12);
        EXPECT_TRUE(WriteFile(folder / name, bytes));
        return folder / name;
    };
    // One path for each import below, in the order of the runs: four times the readable file, then
    // the one with format 2.
    score.prompts.paths = {file("one.mid", 1), file("one.mid", 1), file("one.mid", 1), file("one.mid", 1),
                           file("two.mid", 2)};
    // A key that is none of the thirty gives no key.
    const std::tuple<const char*, const char*, int, int> answers[] = {
        {"12", "", 12, 22}, {"123", "A minor", 12, 7}, {"x", "C# major", 0, 29}, {"3", "H major", 3, -1}};
    for (const auto& [typed, key, track, code] : answers) {
        InNextDialog([&, typed = typed, key = key](Window window) {
            EXPECT_EQ(window.Value("format") + " " + window.Value("tracks") + " " + window.Value("ppqn"), "1 4 480");
            EXPECT_EQ(wxWindow::FindFocus(), &window.Control("trackselected")) << "the first field to type into";
            EXPECT_EQ(window.Value("list_signature"), "C major");
            window.Type("trackselected", typed);
            // Set as a text and not chosen from the list, because "H major" is no entry of it.
            if (*key)
                dynamic_cast<wxComboBox&>(window.Control("list_signature")).SetValue(key);
            window.Click("button4");
        });
        const auto chosen = dialogs.RunMidiImportDlg("Import MIDI File");
        ASSERT_TRUE(chosen) << typed;
        EXPECT_EQ(std::pair(chosen->track, chosen->key), std::pair(track, code)) << typed;
    }
    // The last accepted run had the key that is not in the list. The score's text says so, and its
    // code was -1.
    EXPECT_EQ(CurPartitura().midiKeyText, "MIDI key not coded");
    EXPECT_FALSE(dialogs.RunMidiImportDlg("Import MIDI File"));
    EXPECT_THAT(score.prompts.captions, ElementsAre("ERROR"));
    EXPECT_THAT(score.prompts.icons, ElementsAre(Icon::None)) << "the reading error in a plain box";
}

// The count of measures is not consulted for a single measure, so 99 is accepted and the dialog
// closes. The commands must then find nothing to do. This is tried for beams and for stems, and
// the first measure has as many figures as before.
TEST_F(DialogAnswers, ASingleMeasureBeyondTheScoreIsNeitherBeamedNorTurned)
{
    score.Write("C5/8 D5 E5 F5 G5 A5 B5 C6");
    const int figures = score.Measure(1).GetLayer(0).GetFigures().GetCount();
    for (const bool beaming : {true, false}) {
        InNextDialog([](Window window) {
            window.Click("SingleChoice");
            window.Type("startmeasure", "99");
            window.Click("okbutton");
            EXPECT_FALSE(window.IsOpen()) << "a single measure is not compared with the count";
        });
        if (beaming)
            dialogs.RunBeamingRangeDlg();
        else
            dialogs.RunStemRangeDlg();
    }
    EXPECT_EQ(score.Measure(1).GetLayer(0).GetFigures().GetCount(), figures);
}

// A progress box appears when a command goes over the parts of the score, and not when it works on
// one. The first dialog chooses row 1, the first part, and the second leaves the list at its first
// row, the main score, which means each part.
TEST_F(DialogAnswers, ASingleMeasureOfOnePartIsBeamedWithoutAProgressBox)
{
    score.Write("C5/8 D5 E5 F5 G5 A5 B5 C6");
    // Emptied after the writing, so that a progress shown while the score was built cannot be
    // taken for one of the command.
    score.prompts.progress.clear();
    InNextDialog([](Window window) {
        window.Click("SingleChoice");
        window.SelectRow("partselect", 1);
        window.Click("okbutton");
    });
    dialogs.RunBeamingRangeDlg();
    EXPECT_THAT(score.prompts.progress, testing::IsEmpty());
    InNextDialog([](Window window) {
        window.Click("SingleChoice");
        window.Click("okbutton");
    });
    dialogs.RunStemRangeDlg();
    EXPECT_THAT(score.prompts.progress, ElementsAre("Deciding Up/Down... Part 0", "Part 1")) << "all parts";
}

// The parts have lengths of their own, and the end of a range is held against the longer one, two
// measures. Four entries show one refusal, two refusals joined in one message, a range that is
// accepted and a single measure with an empty end.
TEST_F(DialogAnswers, ARangeEndsWithinTheLongestPartAndCancelGivesNoRange)
{
    score.AddPart(1, "Oboe");
    score.Write("C5/4 D5 E5 F5 | G5/1");
    score.Write("C5/1", {.place = 2});
    struct Case {
        const char* start;
        const char* end;
        bool single;
        const char* refusal;  // empty when accepted
    };
    // The second case breaks both rules, and the two lines arrive as one message, not as two. In
    // the last case the end is empty, which is allowed because a single measure is asked for.
    const Case cases[] = {
        {"1", "3", false, "End Measure value out of range\n"},
        {"0", "3", false, "Values must be positive\nEnd Measure value out of range\n"},
        {"1", "2", false, ""},
        {"2", "", true, ""},
    };
    for (const auto& [start, end, single, refusal] : cases) {
        score.prompts.messages.clear();
        score.prompts.captions.clear();
        InNextDialog([&, start = start, end = end, single = single](Window window) {
            EXPECT_EQ(window.Value("infotext"), "N\xB0 of measures = 2");
            if (single)
                window.Click("SingleChoice");
            window.Type("startmeasure", start);
            window.Type("endmeasure", end);
            window.Click("okbutton");
            // A refused dialog is still open here and is cancelled, which makes the run give no
            // range. An accepted one has closed itself, and the button is left alone.
            if (window.IsOpen())
                window.Click("cancelbutton");
        });
        const std::optional<MeasureRange> range = RunStemRangeDlg();
        SCOPED_TRACE(Format("%s-%s", start, end));
        EXPECT_EQ(range.has_value(), !*refusal);
        if (*refusal) {
            EXPECT_THAT(score.prompts.messages, ElementsAre(refusal));
            EXPECT_THAT(score.prompts.captions, ElementsAre("Error!"));
        } else {
            // The start is read from the typed text in the way the dialogs read numbers, so "1" is
            // compared as 1.
            EXPECT_EQ(std::tie(range->first, range->single), std::make_tuple(LeadingInt(start), single));
        }
    }
}

// A hidden note and a hidden rest are given blue directly, a colour that their dialogs cannot
// show, since the list is empty and disabled. OK then replaces the blue with the highlight colour
// instead of keeping it.
TEST_F(DialogAnswers, AHiddenFigureAppliedWithoutAColourIsRedAgain)
{
    score.Write("C5/4 r/4 D5 E5");
    for (const int figure : {0, 1}) {
        Figura& hidden = score.Figure(1, figure);
        hidden.SetStatus(figure == 0 ? FigureStatus::Ghosted : FigureStatus::Hidden);
        hidden.SetColor(Color::Blue);
        hidden.Inspect();
        Window window = Opened(figure == 0 ? "editnote" : "editrest");
        EXPECT_FALSE(window.IsEnabled("comboColor"));
        window.Click("buttonOK");
        Settle();
        EXPECT_EQ(hidden.GetColor(), kHighlightColor) << "the colour that the status gives";
    }
}

// The second part is switched off and does not appear in the lists. The answers must still count
// it, so that a name leads to the right part: Oboe is the third part when counted from 1, and
// Viola has the index 3 when counted from 0.
TEST_F(DialogAnswers, PartsAreNamedByTheirPlaceThoughSomeAreNotListed)
{
    score.AddPart(2, "Piano").shown = false;
    score.AddPart(1, "Oboe");
    score.AddPart(1, "Viola");
    InNextDialog([](Window window) {
        EXPECT_TRUE(window.Control("ForceUnbeaming").IsShown()) << "one layout for both uses";
        window.Select("partselect", "Oboe");
        window.Click("okbutton");
    });
    EXPECT_EQ(RunStemRangeDlg().value().part, 3);

    InNextDialog([](Window window) {
        // Three names are picked where two parts are wanted. The answer holds Part 1 and Viola as
        // 0 and 3, in the order of the score and not in that of the picking.
        for (const char* part : {"Viola", "Part 1", "Oboe"})
            window.Select("partlist", part);
        window.Click("buttonok");
    });
    EXPECT_THAT(dialogs.ChooseParts(2, "Merging"), ElementsAre(0, 3));

    // One name is too few for a choice of two. The dialog closes nevertheless; the refusal is a
    // message afterwards, and the list that comes back is empty.
    InNextDialog([](Window window) {
        window.Select("partlist", "Oboe");
        window.Click("buttonok");
        EXPECT_FALSE(window.IsOpen());
    });
    EXPECT_THAT(dialogs.ChooseParts(2, "Merging"), ElementsAre());
    EXPECT_THAT(score.prompts.messages, ElementsAre("Invalid choice"));
}

// In the view of a single part the choice of the part is fixed to that part. The third part has no
// name and is listed as "Part 3", after its place. The single choice is then ticked, cleared and
// ticked again to follow what happens to the end field.
TEST_F(DialogAnswers, ARangeInAPartViewIsOfThatPartAndAnUnnamedPartIsNamedByItsPlace)
{
    score.AddPart(1, "Oboe");
    score.AddPart(1);
    CurView().ShowPart(3);
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Items("partselect"), (std::vector<std::string>{"Main Score", "Part 1", "Oboe", "Part 3"}));
        EXPECT_EQ(window.Value("partselect"), "Part 3");
        EXPECT_FALSE(window.IsEnabled("partselect"));
        // The number of measures offered at the opening is kept, so the check does not depend on
        // how many the score was given.
        const std::string count = window.Value("endmeasure");
        window.Click("SingleChoice");
        EXPECT_EQ(window.Value("endmeasure"), "");
        window.Click("SingleChoice");
        EXPECT_EQ(window.Value("endmeasure"), count) << "cleared, it offers every measure again";
        window.Click("SingleChoice");
        window.Type("startmeasure", "2");
        window.Click("ForceUnbeaming");
        window.Click("okbutton");
    });
    const std::optional<RangeChoice> choice = RunBeamingRangeDlg();
    ASSERT_TRUE(choice);
    // For a single measure the first and the last are the same, 2, although the end field was
    // empty. The part is 3, taken from the view.
    EXPECT_EQ(std::tie(choice->range.part, choice->range.first, choice->range.last), std::make_tuple(3, 2, 2));
    EXPECT_TRUE(choice->forceUnbeaming);
}

// Three dialogs on one block: an untouched OK returns it as it was, an OK after odd entries reads
// the digits at the front of each field, and a Cancel leaves the block alone. The button for help
// shows a text and must not end the dialog.
TEST_F(DialogAnswers, TheComputerViewsMarginsReadTheirLeadingDigitsAndHelpLeavesTheDialogOpen)
{
    PageBlock block{.topMargin = 20, .bottomMargin = 20, .leftMargin = 30, .rightMargin = 30, .staffDistance = 60};
    const PageBlock start = block;
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Value("textctrl90") + "|" + window.Value("textctrl1"), "20|60");
        window.Click("button95");
    });
    EXPECT_TRUE(RunCwParamsDlg(block));
    EXPECT_EQ(block, start);

    InNextDialog([](Window window) {
        // "12px" gives 12 and "abc" gives 0. Neither is refused; the digits at the front count and
        // the rest is ignored.
        window.Type("textctrl90", "12px");
        window.Type("textctrl93", "abc");
        window.Click("button97");
        EXPECT_TRUE(window.IsOpen());
        window.Click("button95");
    });
    EXPECT_TRUE(RunCwParamsDlg(block));
    EXPECT_EQ(std::pair(block.topMargin, block.bottomMargin), std::pair(12, 0));
    EXPECT_THAT(score.prompts.messages, ElementsAre("Set the margins in the Computer View \n"));
    EXPECT_THAT(score.prompts.captions, ElementsAre("Help"));
    EXPECT_THAT(score.prompts.icons, ElementsAre(Icon::None));

    InNextDialog([](Window window) {
        window.Type("textctrl94", "1");
        window.Click("button96");
    });
    EXPECT_FALSE(RunCwParamsDlg(block));
    EXPECT_EQ(block.leftMargin, 30);
}

// The clef method is ticked when the dialog opens. It is unticked first, and OK is refused as no
// method is left. Then the interval method is ticked with its choices, and the answer must contain
// that method alone, together with the staff and measures.
TEST_F(DialogAnswers, OnlyTheTickedMethodsTranspose)
{
    score.EnsureMeasures(5);
    score.AddPart(2, "Piano");
    InNextDialog([](Window window) {
        EXPECT_THAT(window.Items("staffchoice"), ElementsAre("All", "1", "2", "3"));
        EXPECT_FALSE(window.IsEnabled("staffchoice"));
        window.Click("checkclef");
        window.Click("okbutton");
        window.Click("checkkeysign");
        window.Select("choicekeysign", "7 = Fifth");
        window.Select("radioboxInterval", "Up");
        window.Select("instrlist", "Piano");
        window.Select("staffchoice", "2");
        window.Type("inputmeasure", "2-4");
        window.Click("okbutton");
    });
    // value throws when the dialog was not accepted, and the pair is taken apart into the range
    // and the way to transpose.
    const auto [range, how] = dialogs.RunTransposeDialog().value();
    EXPECT_THAT(score.prompts.messages, ElementsAre("No method selected!"));
    EXPECT_THAT(score.prompts.captions, ElementsAre("Error"));
    EXPECT_EQ(std::tuple(range.first, range.last, range.part, how.staff), std::tuple(2, 4, 2, 2));
    // The methods not ticked are empty in the answer: no clef and a shift of 0. The chosen "7 =
    // Fifth" arrives as seven semitones upwards.
    EXPECT_TRUE(!how.clef && how.stepShift == 0 && how.interval->semitones == 7 && how.interval->up);
}

// Each text is typed into a dialog of its own. The first table gives the measures that an accepted
// text means, the second the message for a refused one. A text that is no range is told as an
// error of input, one with too high a number as out of range.
TEST_F(DialogAnswers, TheMeasureTextGivesTheRangeToTranspose)
{
    score.EnsureMeasures(5);
    // 0 or nothing alone is every measure (a last of 0 runs to the end); a range whose end comes first, or is 0,
    // holds none.
    const std::tuple<const char*, int, int> kTexts[] = {
        {"0", 1, 0}, {"", 1, 0}, {"4", 4, 4}, {"+4", 4, 4}, {"2-4", 2, 4}, {"5-2", 5, 2}, {"3-0", 3, -1},
    };
    for (const auto& [text, first, last] : kTexts) {
        const std::string typed = text;
        InNextDialog([typed](Window window) {
            window.Type("inputmeasure", typed);
            window.Click("okbutton");
        });
        const MeasureRange range = dialogs.RunTransposeDialog().value().first;
        EXPECT_EQ(std::pair(range.first, range.last), std::pair(first, last)) << text;
    }

    // An end missing on either side, or a second dash, is no number; the bound is checked end by end.
    const std::tuple<const char*, const char*, const char*> kRefused[] = {
        {"3-", "Invalid input!", "Error"},
        {"-3", "Invalid input!", "Error"},
        {"2-3-4", "Invalid input!", "Error"},
        {"2x", "Invalid input!", "Error"},
        {"6", "Max value allowed = 5", "Out of range!"},
        {"6-2", "Max value allowed = 5", "Out of range!"},
        {"2-6", "Max value allowed = 5", "Out of range!"},
    };
    for (const auto& [text, message, caption] : kRefused) {
        // The prompts are started afresh for each text, so each comparison below has exactly one
        // message, one caption and one icon to look at.
        score.prompts.StartOver();
        const std::string typed = text;
        InNextDialog([typed](Window window) {
            window.Type("inputmeasure", typed);
            window.Click("okbutton");
            EXPECT_TRUE(window.IsOpen()) << typed;
            window.Click("cancelbutton");
        });
        EXPECT_FALSE(dialogs.RunTransposeDialog()) << text;
        EXPECT_THAT(score.prompts.messages, ElementsAre(message)) << text;
        EXPECT_THAT(score.prompts.captions, ElementsAre(caption)) << text;
        EXPECT_THAT(score.prompts.icons, ElementsAre(Icon::Warning)) << text;
    }
}

// A score emptied by a new score has no measure to transpose.
TEST_F(DialogAnswers, AScoreWithoutPartsTransposesNoMeasure)
{
    // The parts are removed before the dialog opens. With no part the highest measure allowed is
    // 0, so even measure 1 is refused and the dialog has to survive the missing part.
    CurPartitura().parts.DeleteAllParts();
    InNextDialog([](Window window) {
        window.Type("inputmeasure", "1");
        window.Click("okbutton");
        EXPECT_TRUE(window.IsOpen());
        window.Click("cancelbutton");
    });
    EXPECT_FALSE(dialogs.RunTransposeDialog());
    EXPECT_THAT(score.prompts.messages, ElementsAre("Max value allowed = 0"));
}

// Compares the dialog's labels by name and its title, and checks the bounds of the steps by which
// notes can be shifted: 14 in either direction, starting from 0.
TEST_F(DialogAnswers, TheTranspositionDialogNamesItsLabels)
{
    InNextDialog([](Window window) {
        const char* const kLabels[] = {
            "staticbox10 Transposition Methods",
            "statictext3 Options:",
            "staticbox1 Selections",
            "staticpart Part Name",
            "statictext2 Staff N\xB0",
            "staticmeasure Measures (0=All)",
            "statictext1 Number of measure or Interval of measures (Ex. Start-End)",
        };
        ExpectControls(window, kLabels, false);
        EXPECT_EQ(FromWx(window.Window().GetLabel()), "Transposition");
        const auto& shift = dynamic_cast<wxSpinCtrl&>(window.Control("spintransl"));
        EXPECT_EQ(std::tuple(shift.GetMin(), shift.GetMax(), shift.GetValue()), std::tuple(-14, 14, 0));
        window.Click("cancelbutton");
    });
    EXPECT_FALSE(dialogs.RunTransposeDialog());
}

// The first part is cut to three measures while the second keeps five. In the main score the first
// part sets the bound, also when the second part is chosen in the list. In the second part's own
// view that part's five measures count.
TEST_F(DialogAnswers, TheTransposedMeasuresAreBoundedByThePartOfTheViewOrElseTheFirstPart)
{
    score.EnsureMeasures(5);
    Spartito& second = score.AddPart(1, "Oboe");
    ListaBattute& first = CurPartitura().parts.GetFirst()->GetMeasures();
    // The measures are removed from the end, the fifth before the fourth, so that the place of the
    // second one is still the same when its turn comes.
    first.DeleteBattuta(*first.At(5));
    first.DeleteBattuta(*first.At(4));
    ASSERT_EQ(std::pair(CurPartitura().parts.GetFirst()->GetNumBattute(), second.GetNumBattute()), std::pair(3, 5));

    // Runs the dialog with one text and returns the messages it caused. An accepted text closes
    // the dialog at OK and gives an empty list. The part is chosen only where the list is open,
    // which is in the main score.
    const auto refusal = [&](const std::string& typed) {
        score.prompts.StartOver();
        InNextDialog([typed](Window window) {
            if (window.IsEnabled("instrlist"))
                window.Select("instrlist", "Oboe");
            window.Type("inputmeasure", typed);
            window.Click("okbutton");
            window.Click("cancelbutton");
        });
        dialogs.RunTransposeDialog();
        return score.prompts.messages;
    };
    // The same 4 would fit the chosen part, which has five measures. It is refused because the
    // bound is taken from the first part.
    EXPECT_THAT(refusal("4"), ElementsAre("Max value allowed = 3")) << "the main score, with the second part chosen";
    CurView().ShowPart(2);
    EXPECT_THAT(refusal("5"), ElementsAre()) << "its own part";
    EXPECT_THAT(refusal("2-6"), ElementsAre("Max value allowed = 5"));
    EXPECT_THAT(score.prompts.captions, ElementsAre("Out of range!"));
    EXPECT_THAT(refusal("2-x"), ElementsAre("Invalid input!"));
    EXPECT_THAT(score.prompts.captions, ElementsAre("Error"));
}

// In the view of one part the part and its staff are fixed, and the fields of methods that are not
// ticked are disabled. Ticking and clearing the clef method shows that its list is emptied and
// then filled with the first clef again. Two methods are then ticked, of which one has no effect.
TEST_F(DialogAnswers, TheTranspositionChoicesAreFilledAndEachFollowsItsMethod)
{
    score.AddPart(1, "Oboe");
    CurView().ShowPart(2);
    InNextDialog([](Window window) {
        EXPECT_THAT(window.Items("choiceclef"),
                    ElementsAre("Treble", "Bass", "Baritone", "Tenor", "Alto", "Mezzo Soprano", "Soprano"));
        const std::vector<std::string> intervals = window.Items("choicekeysign");
        ASSERT_EQ(intervals.size(), 13U);
        EXPECT_EQ(std::tuple(intervals[0], intervals[6], intervals[12]),
                  std::tuple("0 = prime", "6 = aug. fourth", "12 = Octave"));
        EXPECT_THAT(window.Items("instrlist"), ElementsAre("Main Score", "Part 1", "Oboe"));
        EXPECT_EQ(window.Value("instrlist"), "Oboe");
        EXPECT_EQ(std::tuple(window.Value("checkclef"), window.Value("choiceclef"), window.Value("inputmeasure")),
                  std::tuple("1", "Treble", "0"));
        for (const char* name :
             {"instrlist", "staffchoice", "choicekeysign", "radioboxInterval", "checksharps", "spintransl"})
            EXPECT_FALSE(window.IsEnabled(name)) << name;
        // Clearing the method empties the choice as well as disabling it, so that a clef left in
        // the list cannot be mistaken for one that will be used.
        window.Click("checkclef");
        EXPECT_EQ(std::pair(window.Value("choiceclef"), window.IsEnabled("choiceclef")),
                  std::pair(std::string(), false));
        window.Click("checkclef");
        EXPECT_EQ(window.Value("choiceclef"), "Treble") << "ticked again";
        window.Select("choiceclef", "Bass");
        // Ticking this method opens its step field, which is left at 0. The answer then carries a
        // shift of 0 beside the chosen clef.
        window.Click("checktransl");
        EXPECT_TRUE(window.IsEnabled("spintransl"));
        window.Click("okbutton");
    });
    const auto [range, how] = dialogs.RunTransposeDialog().value();
    EXPECT_EQ(how.clef, Kind::CBasso);
    EXPECT_TRUE(!how.interval && !how.preferSharps && how.stepShift == 0 && how.staff == 0);
    EXPECT_EQ(std::tuple(range.first, range.last, range.part), std::tuple(1, 0, 2));
}

// Choosing a part fills the list of staves with that part's staves. The main score leaves the list
// alone, and a part with one staff leaves it enabled as it was. The second half sets a box that is
// not shown and finds it in the answer.
TEST_F(DialogAnswers, TheStaffChoiceFollowsOnlyTheChosenPart)
{
    score.AddPart(2, "Piano");
    InNextDialog([](Window window) {
        // Reads the items and the enabled state together, so one comparison after each choice
        // covers both.
        const auto staves = [&] { return std::pair(window.Items("staffchoice"), window.IsEnabled("staffchoice")); };
        window.Select("instrlist", "Piano");
        EXPECT_EQ(staves(), std::pair(std::vector<std::string>{"All", "1", "2"}, true));
        window.Select("instrlist", "Main Score");
        EXPECT_EQ(staves(), std::pair(std::vector<std::string>{"All", "1", "2"}, true))
            << "the main score changes nothing";
        window.Select("instrlist", "Part 1");
        EXPECT_EQ(staves(), std::pair(std::vector<std::string>{"All", "1"}, true))
            << "one staff leaves the choice as it was";

        auto& adjust = dynamic_cast<wxCheckBox&>(window.Control("checkadjust"));
        EXPECT_FALSE(adjust.IsShown());
        EXPECT_FALSE(adjust.IsEnabled());
        // Ticking the key method enables the box that stays hidden. It is then ticked through the
        // control itself, since there is nothing on the screen for a user to click.
        window.Click("checkkeysign");
        EXPECT_TRUE(adjust.IsEnabled());
        adjust.SetValue(true);
        window.Click("okbutton");
    });
    const auto [range, how] = dialogs.RunTransposeDialog().value();
    EXPECT_TRUE(how.adjustToKey) << "the hidden box is still read";
    EXPECT_EQ(std::pair(range.part, how.staff), std::pair(1, 0));
}

// Writes a small dictionary and follows the choice of a chord: string number, tonic, name,
// variant. The preview is checked by its pixels, as the picture has no text to compare. The
// variant picked at the end is the second, and its frets must be the answer.
TEST_F(DialogAnswers, TheVariantsOfAChordAreListedAndTheChosenOneIsPreviewedAndGiven)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "chords.dat", "Am7; 6; 1; xo2o1o; 0; 700201; \"open\"\n"
                                                 "Am7; 6; 2; 1o1111; 0; 101111; \"barre\"\n"
                                                 "F#m; 6; 1; 244222; 0; 134111; \"sharp\"\n"
                                                 "Am; 6; 1; xo221o; 0; 702310; \"a\"\n"));
    // The columns of the preview that hold ink.
    const auto inked = [](Window window) {
        const wxImage picture = dynamic_cast<wxStaticBitmap&>(window.Control("preview")).GetBitmap().ConvertToImage();
        std::vector<int> columns;
        for (int x = 0; x < picture.GetWidth(); ++x) {
            int dark = 0;
            for (int y = 0; y < picture.GetHeight(); ++y)
                dark += picture.GetRed(x, y) < 128;
            if (dark > 20)
                columns.push_back(x);
        }
        return std::pair(picture.GetSize(), columns);
    };
    InNextDialog([&](Window window) {
        EXPECT_THAT(window.Items("NStrings"), ElementsAre("2", "3", "4", "5", "6", "7", "8", "9"));
        EXPECT_EQ(inked(window), std::pair(wxSize(78, 110), std::vector<int>{})) << "nothing chosen";
        window.Select("Notes", "A");
        window.Select("Names", "Am7");
        EXPECT_THAT(window.Items("VarsList"), ElementsAre(Format("%-30s %d %-25s", "Am7", 1, "open"),
                                                          Format("%-30s %d %-25s", "Am7", 2, "barre")));
        EXPECT_EQ(window.Value("VarsList"), "") << "the first is chosen, not selected";
        // Six strings seven pixels apart, about the middle of the picture.
        const std::vector<int> columns = inked(window).second;
        ASSERT_FALSE(columns.empty());
        // Six strings have five gaps of seven pixels, so they stand at 20, 27, 34, 41, 48 and 55.
        // The ends are compared here, and the loop looks for the four between them.
        EXPECT_EQ(std::pair(columns.front(), columns.back()), std::pair(20, 55));
        for (const int string : {27, 34, 41, 48})
            EXPECT_THAT(columns, Contains(string));
        window.Select("Names", "Am");
        // Changing the tonic keeps the kind of the chord where the dictionary has it: from Am the
        // choice goes to F#m. Going back to A must read the kind after the whole tonic "F#", sharp
        // included.
        window.Select("Notes", "F#");
        EXPECT_EQ(window.Value("Names"), "F#m");
        window.Select("Notes", "A");
        EXPECT_EQ(window.Value("Names"), "Am") << "the kind of a sharp tonic's chord is kept too";
        window.Select("Names", "Am7");
        window.SelectRow("VarsList", 1);
        window.Click("BtnOK");
    });
    const auto chosen = dialogs.RunTablatureDlg(folder / "chords.dat");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->frets, "1o1111");
}

// Narrows the dictionary step by step. Tonics are offered for the chosen number of strings, names
// for the tonic, variants for the name. A new tonic keeps the kind of the chord, such as m7 from A
// to C. Two runs end without a chord and the last one takes the first variant without a row being
// picked.
TEST_F(DialogAnswers, AChordDiagramIsNarrowedByStringsTonicAndNameWhichKeepsItsKind)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "chords.dat", "Am7; 6; 1; xo2o1o; 0; 700201; \"open\"\n"
                                                 "Am7; 6; 2; 1o1111; 0; 101111; \"barre\"\n"
                                                 "Cm7; 6; 1; x13121; 2603; 713141; \"fifth\"\n"
                                                 "Bbm; 6; 1; x13321; 0; 713421; \"bb\"\n"
                                                 "Em; 6; 1; o22ooo; 0; 023000; \"e\"\n"
                                                 "G; 4; 1; o232; 0; 0121; \"four\"\n"));
    InNextDialog([](Window window) {
        ExpectCentred(window);
        EXPECT_EQ(window.Value("NStrings"), "6");
        // The tonics come in the order of the file and each appears once, though A has two
        // records. G is missing, as its chord has four strings and six are chosen.
        EXPECT_THAT(window.Items("Notes"), ElementsAre("A", "C", "Bb", "E"));
        EXPECT_EQ(window.Value("Notes"), "");
        EXPECT_THAT(window.Items("Names"), ElementsAre("None"));
        EXPECT_FALSE(window.IsEnabled("Names") || window.IsEnabled("VarsList"));
        window.Select("Notes", "A");
        window.Select("Names", "Am7");
        EXPECT_EQ(window.Items("VarsList").size(), 2U);
        // The kind "m7" is looked for under the new tonic and found as Cm7, so the name is chosen
        // without a click. The same happens below from Bbm to Em.
        window.Select("Notes", "C");
        EXPECT_EQ(window.Value("Names"), "Cm7");
        window.Select("Notes", "Bb");
        window.Select("Names", "Bbm");
        window.Select("Notes", "E");
        EXPECT_EQ(window.Value("Names"), "Em");
        // Choosing the same number again reads the dictionary anew, but the tonic and the name
        // that are still there must not be lost.
        window.Select("NStrings", "6");
        EXPECT_EQ(window.Value("Notes") + " " + window.Value("Names"), "E Em") << "both still offered";
        EXPECT_EQ(window.Items("VarsList").size(), 1U);
        // With four strings the dictionary has no E, so the choice is dropped and the list of
        // variants falls back to its one entry "None".
        window.Select("NStrings", "4");
        EXPECT_EQ(window.Value("Notes"), "");
        EXPECT_THAT(window.Items("VarsList"), ElementsAre("None"));
        window.Click("BtnOK");
    });
    EXPECT_FALSE(dialogs.RunTablatureDlg(folder / "chords.dat")) << "no variant chosen";
    InNextDialog([](Window window) {
        window.Select("Notes", "C");
        window.Click("BtnOK");
    });
    EXPECT_FALSE(dialogs.RunTablatureDlg(folder / "chords.dat")) << "a tonic alone chooses no chord";
    InNextDialog([](Window window) {
        window.Select("Notes", "A");
        window.Select("Names", "Am7");
        window.Click("BtnOK");
    });
    const auto chosen = dialogs.RunTablatureDlg(folder / "chords.dat");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->frets, "xo2o1o") << "the first variant";
}

// A dictionary that cannot be read offers nothing to choose, and OK gives nothing; the picture stays blank.
TEST_F(DialogAnswers, AChordDictionaryThatCannotBeReadOffersNothing)
{
    // The folder is empty, so the file named in the run below does not exist. The dialog must open
    // all the same, with its lists reduced to "None" and disabled, while the number of strings
    // stays open.
    const TemporaryFolder folder;
    InNextDialog([](Window window) {
        const wxWindow* dialog = FindTopWindow("Tabl_Dial");
        ASSERT_TRUE(dialog);
        EXPECT_EQ(FromWx(dialog->GetLabel()), "Tablature Dialog");
        ExpectControls(window, std::vector{"BtnOK OK", "BtnCan Cancel"}, false);
        for (const char* combo : {"NStrings", "Notes", "Names"})
            EXPECT_TRUE(window.Control(combo).HasFlag(wxCB_READONLY)) << combo;
        EXPECT_FALSE(window.Control("VarsList").HasFlag(wxLB_MULTIPLE) ||
                     window.Control("VarsList").HasFlag(wxLB_EXTENDED));
        for (const char* list : {"Notes", "Names", "VarsList"}) {
            EXPECT_THAT(window.Items(list), ElementsAre("None")) << list;
            EXPECT_FALSE(window.IsEnabled(list)) << list;
        }
        EXPECT_TRUE(window.IsEnabled("NStrings"));
        const wxImage picture = dynamic_cast<wxStaticBitmap&>(window.Control("preview")).GetBitmap().ConvertToImage();
        EXPECT_EQ(picture.GetHeight(), 110);
        // Two places are sampled, the corner and the middle, where a diagram would be drawn. Both
        // must be pure white.
        for (const auto& [x, y] : {std::pair(0, 0), std::pair(picture.GetWidth() / 2, 55)})
            EXPECT_EQ(std::tuple(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)),
                      std::tuple(255, 255, 255));
        window.Select("NStrings", "4");
        EXPECT_THAT(window.Items("Notes"), ElementsAre("None"));
        window.Click("BtnOK");
    });
    EXPECT_FALSE(dialogs.RunTablatureDlg(folder / "none.dat"));
}

// The dictionary is read again by every choice, so the chord editor may have deleted a name's records meanwhile.
TEST_F(DialogAnswers, AChosenNameWhoseRecordsAreGoneListsNoVariantsAndChoosesNone)
{
    // Deletes a record while the dialog is open and its name is still on offer. The tonic is
    // chosen before the deletion and the name after it, so the name comes from the old reading and
    // the variants from the new one. The list of variants is then empty but open, and OK gives
    // nothing.
    const TemporaryFolder folder;
    const std::string am7 = "Am7; 6; 1; xo2o1o; 0; 700201; \"ope\"";
    // The record must be as long as the line that marks a deleted one. It is overwritten in place
    // below, and with another length the following records would be shifted or damaged.
    ASSERT_EQ(am7.size(), kDeletedChordLine.size());
    // Longer than a read buffer, so that the start of the file is read again.
    std::string others;
    // Each line has 31 characters, so the 3000 lines add 93,000 bytes to the file.
    for (int line = 0; line < 3000; ++line)
        others += "G; 4; 1; o232; 0; 0121; \"four\"\n";
    ASSERT_TRUE(WriteFile(folder / "chords.dat", am7 + "\nAm; 6; 1; xo221o; 0; 702310; \"a\"\n" + others));
    InNextDialog([&](Window window) {
        window.Select("Notes", "A");
        {
            // Opened for reading and writing at once, the file is not emptied, and writing begins
            // at its start. The block ends before the next choice, so the stream is closed and its
            // bytes are in the file by then.
            std::fstream file(folder / "chords.dat", std::ios::in | std::ios::out | std::ios::binary);
            file.write(kDeletedChordLine.data(), std::ssize(kDeletedChordLine));
        }
        window.Select("Names", "Am7");
        EXPECT_THAT(window.Items("VarsList"), testing::IsEmpty());
        EXPECT_TRUE(window.IsEnabled("VarsList")) << "a chosen name leaves the list open";
        window.Click("BtnOK");
    });
    EXPECT_FALSE(dialogs.RunTablatureDlg(folder / "chords.dat"));
}

// Follows the remembered settings, the range and the answer of the justification. First come three
// dialogs through the editor, then a table of ways to end the dialog, each with its answer and
// with whether measures were justified. The last part checks how fields are read and what the
// editor's command reports.
TEST_F(DialogAnswers, JustificationActsOnItsRangeAndIsRemembered)
{
    score.Write("C5/2 D5 | C5/2 D5");
    struct CountingViews : ScoreViews {
        void RefreshViews(int part) override { refreshed.push_back(part); }
        std::vector<int> refreshed;
    } views;
    const Provide<ScoreViews> provided{views};
    InNextDialog([](Window window) {
        window.Select("rb1", "Linear");
        window.Type("t11", "3");
        // The score has two measures, so measure 3 is refused. The window closes nevertheless, the
        // message follows, and the next dialog shows the 3 again.
        window.Click("b2");
        EXPECT_FALSE(window.IsOpen());
    });
    dialogs.RunJustifyDialog();
    EXPECT_THAT(score.prompts.messages, ElementsAre("Measure not present"));

    InNextDialog([](Window window) {
        EXPECT_EQ(window.Value("t11"), "3");
        window.Type("t11", "2");
        window.Click("b4");
        // Apply has already justified measure 2. The button pressed after it ends the dialog
        // without acting on the new number: measure 1 is not justified, and the next dialog opens
        // with the 2.
        window.Type("t11", "1");
        window.Click("b2");
    });
    dialogs.RunJustifyDialog();
    EXPECT_EQ(score.Measure(2).justification->value, 12000);
    EXPECT_NE(score.Measure(1).justification->value, 12000);
    EXPECT_THAT(views.refreshed, ElementsAre(0)) << "every view, once, and not for the refused measure";

    InNextDialog([](Window window) { EXPECT_EQ(window.Value("t14") + " " + window.Value("t11"), "12000 2"); });
    dialogs.RunJustifyDialog();

    // The answer, and whether measures were justified. The answer holds only for OK or Enter: set by a justification
    // or by Enter, which only takes the range; Cancel or closing the window clears it, also after Apply.
    JustifySettings settings;
    // Sends the event of the Enter key in the field for the measure directly to that field. The
    // field is named as the event's source, as it would be for a real key press.
    const auto enter = [](Window window) {
        wxCommandEvent pressed(wxEVT_TEXT_ENTER, window.Control("t11").GetId());
        pressed.SetEventObject(&window.Control("t11"));
        window.Control("t11").GetEventHandler()->ProcessEvent(pressed);
    };
    // One way to end the dialog: what is done in it, the answer that must come back, and whether
    // any measure was justified. The two results are kept apart because a Cancel after Apply gives
    // no answer although the score has changed.
    struct Ending {
        std::function<void(Window)> script;
        bool answer;
        bool justified;
    };
    // The endings share one set of settings, so each one starts from what the ones before it left.
    // That is why the scripts that depend on the measure type it themselves. The score has two
    // measures, and a 3 stands for a refused one.
    const Ending kEndings[] = {
        {[](Window window) { window.Click("b2"); }, true, true},
        {[](Window window) {
             window.Click("b4");
             window.Click("b3");
         },
         false, true},
        {[](Window window) {
             window.Click("b4");
             window.Window().Close();
         },
         false, true},
        {[](Window window) { window.Click("b3"); }, false, false},
        {[&](Window window) {
             window.Type("t11", "2");
             enter(window);
         },
         true, false},
        {[](Window window) {
             window.Type("t11", "3");
             window.Click("b2");
         },
         false, false},
        {[](Window window) {
             window.Type("t11", "2");
             window.Click("b4");
             window.Type("t11", "3");
             window.Click("b4");
             window.Click("b2");
         },
         true, true},
    };
    for (const Ending& ending : kEndings) {
        InNextDialog(ending.script);
        // Started as the opposite of the expected value, so the comparison fails if the function
        // does not write it.
        bool justified = !ending.justified;
        EXPECT_EQ(RunJustifyDlg(settings, justified), ending.answer);
        EXPECT_EQ(justified, ending.justified);
    }
    // Fields read their leading numbers, with a sign; a parameter without one is 0.
    for (const char* law : {"Linear", "Logarithmic"}) {
        InNextDialog([law](Window window) {
            window.Select("rb1", law);
            window.Type("t6", "+1a");
            window.Type("t9", "2b");
            window.Type("t14", "x");
            window.Click("b2");
        });
        bool justified = false;
        EXPECT_TRUE(RunJustifyDlg(settings, justified)) << law;
        // "+1a" is read as 1 and "2b" as 2, which also makes them the range. The "x" gives 0 and
        // is accepted with either law.
        EXPECT_EQ(std::tuple(settings.range.first, settings.range.last, settings.value), std::tuple(1, 2, 0.0)) << law;
    }
    // The command tells the score whether it changed.
    InNextDialog([](Window window) {
        window.Click("b4");
        window.Click("b3");
    });
    EXPECT_TRUE(dialogs.RunJustifyDialog());
    InNextDialog(enter);
    EXPECT_FALSE(dialogs.RunJustifyDialog());
}

// Three dialogs in a row. The first starts with the defaults, applies a range and is cancelled,
// the second takes another law and a single measure by Enter, and the third shows these. In
// between, the measures' values tell which of the actions really justified something.
TEST_F(DialogAnswers, TheJustificationShowsItsLawAndRangeAsLastTakenAndEnterOnlyRemembersThem)
{
    score.Write("C5/2 D5 | C5/2 D5 | C5/2 D5 | C5/2 D5 | C5/2 D5");
    // Puts the settings into one line: law, parameter, which range is marked, and the three number
    // fields with strokes between them. "Logarithmic 2.0 all //" means the whole score with the
    // number fields empty.
    const auto shown = [](Window window) {
        const char* range = window.Value("jall") == "1" ? "all" : window.Value("jr") == "1" ? "range" : "measure";
        return window.Value("rb1") + " " + window.Value("t14") + " " + range + " " + window.Value("t6") + "/" +
               window.Value("t9") + "/" + window.Value("t11");
    };
    InNextDialog([&](Window window) {
        ExpectCentred(window);
        EXPECT_EQ(shown(window), "Logarithmic 2.0 all //");
        window.Select("rb1", "Linear");
        EXPECT_EQ(window.Value("t14"), "12000");
        window.Select("rb1", "Logarithmic");
        EXPECT_EQ(window.Value("t14"), "2.0") << "the stored value";
        window.Click("b1");
        // Typing into a field of the range marks the range by itself. This is shown for both
        // fields, with the whole score chosen again in between.
        window.Type("t6", "3");
        EXPECT_EQ(window.Value("jr"), "1");
        window.Click("jall");
        window.Type("t9", "5");
        EXPECT_EQ(window.Value("jr"), "1");
        window.Select("rb1", "Linear");
        window.Click("b4");
        window.Click("b3");
    });
    dialogs.RunJustifyDialog();
    EXPECT_THAT(score.prompts.captions, ElementsAre("Help"));
    EXPECT_EQ(score.prompts.messages.at(0),
              "Linear justification\n\t default value=12000 \n\t Give more to stretch and less to shrink \n\n"
              " Logarithmic justification\n\t default value=2 \n\t Give more to stretch and less to shrink \n ");
    EXPECT_EQ(score.Measure(3).justification->value, 12000) << "Cancel keeps what Apply did";
    // The range was 3 to 5. Measure 3 has the linear 12000, and measure 2, just before it, has
    // not.
    EXPECT_NE(score.Measure(2).justification->value, 12000);

    const double before = score.Measure(1).justification->value;
    InNextDialog([&](Window window) {
        EXPECT_EQ(shown(window), "Linear 12000 range 3/5/");
        window.Select("rb1", "Logarithmic");
        // In this dialog the other law's value is shown as "2" and no longer as the stored "2.0"
        // of the first one.
        EXPECT_EQ(window.Value("t14"), "2");
        window.Type("t14", "3");
        wxCommandEvent enter(wxEVT_TEXT_ENTER, window.Control("t11").GetId());
        enter.SetEventObject(&window.Control("t11"));
        // The score has five measures, so Enter on 6 is refused with a message and the dialog
        // stays open. The same event is used once more after a valid number is typed.
        window.Type("t11", "6");
        window.Control("t11").GetEventHandler()->ProcessEvent(enter);
        EXPECT_TRUE(window.IsOpen()) << "a measure that the score does not have";
        window.Type("t11", "1");
        EXPECT_EQ(window.Value("jm"), "1");
        window.Control("t11").GetEventHandler()->ProcessEvent(enter);
        EXPECT_FALSE(window.IsOpen());
    });
    dialogs.RunJustifyDialog();
    EXPECT_EQ(score.prompts.messages.back(), "Measure not present");
    // The value was noted before this dialog opened. The Enter on measure 1 took over the law, the
    // 3 and the measure, but left the measure itself alone.
    EXPECT_EQ(score.Measure(1).justification->value, before) << "Enter justifies nothing";
    InNextDialog([&](Window window) {
        EXPECT_EQ(shown(window), "Logarithmic 3.0 measure //1");
        window.Click("b3");
    });
    dialogs.RunJustifyDialog();
}

// A sequence of measures is shown as ranges of measures that follow one another. OK turns the
// ranges into single measures again, and the result must be the sequence that went in. A deletion
// followed by Cancel must give no sequence.
TEST_F(DialogAnswers, ASequenceIsShownAsItsRunsAndComesBackWholeOnOkOnly)
{
    SequenceTable table;
    const EttMeasureDlg empty(table, 9);
    EXPECT_EQ(empty.GetId(), 109);
    EXPECT_TRUE(empty.HasFlag(wxRAISED_BORDER) && empty.HasFlag(wxCAPTION) && empty.HasFlag(wxRESIZE_BORDER) &&
                empty.HasFlag(wxSYSTEM_MENU));
    constexpr const char* kControls[] = {"lb 111 ",   "new 114 New",       "delete 115 Delete", "save 116 Save",
                                         "ok 117 OK", "cancel 118 Cancel", "from 120 ",         "to 121 "};
    ExpectControls(WindowDriver(const_cast<EttMeasureDlg&>(empty)), kControls, true);

    // A new range begins wherever a measure is not one more than the one before. 1, 2, 3, 4, 1, 2,
    // 3, 4, 5 breaks after the first 4 and gives "1-4" and "1-5", and a measure on its own appears
    // as "7-7".
    const std::pair<std::vector<int>, std::vector<std::string>> cases[] = {
        {{1, 2, 3, 4, 1, 2, 3, 4, 5}, {"1-4", "1-5"}},
        {{1, 2, 3, 7}, {"1-3", "7-7"}},
        {{5}, {"5-5"}},
    };
    for (const auto& [sequence, runs] : cases) {
        // Besides the ranges, the buttons and fields are checked in the state in which nothing is
        // being edited: New is the way in, while saving, deleting and the two fields are closed.
        InNextDialog([&runs = runs](Window window) {
            EXPECT_EQ(window.Items("lb"), runs);
            for (const char* idle : {"save", "from", "to", "delete"})
                EXPECT_FALSE(window.IsEnabled(idle)) << idle;
            EXPECT_TRUE(window.IsEnabled("new"));
            window.Click("ok");
        });
        EXPECT_EQ(RunEttMeasureDlg(sequence, 9), sequence);
    }
    InNextDialog([](Window window) {
        window.SelectRow("lb", 0);
        window.Click("delete");
        window.Click("cancel");
    });
    EXPECT_EQ(RunEttMeasureDlg({1, 2, 5}, 9), std::nullopt);
}

// Here the dialog works on a table that records what it is given. Loading must not write, storing
// hands over the measures as texts, and storing with no ranges left must not replace the sequence.
// The second half repeats this through the function that runs the dialog.
TEST_F(DialogAnswers, TheDialogReadsItsTableAndHandsItTheRangesWrittenOut)
{
    SequenceTable table;
    table.steps = {"1", "2", "3", "7"};
    EttMeasureDlg dialog(table, 9);
    dialog.LoadSequence();
    const WindowDriver window(dialog);
    EXPECT_EQ(window.Items("lb"), (std::vector<std::string>{"1-3", "7-7"}));
    EXPECT_TRUE(table.given.empty()) << "loading changes nothing";
    // The second range, "7-7", is changed to 4 to 5 and saved in its row. Together with "1-3" this
    // makes one unbroken row of measures from 1 to 5.
    window.SelectRow("lb", 1);
    window.Type("from", "4");
    window.Type("to", "5");
    window.Click("save");
    dialog.StoreSequence();
    EXPECT_THAT(table.given, ElementsAre(ElementsAre("1", "2", "3", "4", "5")));
    // Row 0 is deleted twice, since the second range moves up when the first has gone.
    for (int ranges = 2; ranges-- > 0;) {
        window.SelectRow("lb", 0);
        window.Click("delete");
    }
    dialog.StoreSequence();
    EXPECT_EQ(table.given.size(), 1U) << "without ranges the table keeps its sequence";

    InNextDialog([](Window opened) { opened.Click("cancel"); });
    EXPECT_FALSE(RunEttMeasureDlg(table, 9));
    InNextDialog([](Window opened) {
        opened.SelectRow("lb", 0);
        opened.Click("delete");
        opened.Click("ok");
    });
    // The run is accepted, yet nothing was given to the table, as no range was left. Its count of
    // one still comes from the first storing.
    EXPECT_TRUE(RunEttMeasureDlg(table, 9));
    EXPECT_EQ(table.given.size(), 1U) << "neither Cancel nor OK without ranges gives it a sequence";
    InNextDialog([](Window opened) { opened.Click("ok"); });
    EXPECT_TRUE(RunEttMeasureDlg(table, 9));
    EXPECT_THAT(table.given.back(), ElementsAre("1", "2", "3", "4", "5"));
}

// The sequence has the range "1-2" twice. The second row is selected and prolonged to 3, and the
// first must stay, so the change has to go by the row and not by the text. A new range is then
// added at the end.
TEST_F(DialogAnswers, TheSelectedRepeatOfASequenceIsTheOneChanged)
{
    InNextDialog([](Window window) {
        window.SelectRow("lb", 1);
        window.Type("to", "3");
        window.Click("save");
        window.Click("new");
        window.Type("from", "8");
        window.Type("to", "9");
        window.Click("save");
        window.Click("ok");
    });
    EXPECT_EQ(RunEttMeasureDlg({1, 2, 1, 2}, 9), (std::vector{1, 2, 1, 2, 3, 8, 9}));
}

// With a new range begun, picking a row fills the fields from it but does not make that row the
// one to be changed. Saving "1-4" therefore adds it after "1-3". The second dialog deletes both
// ranges and is accepted, and the sequence comes back as it went in.
TEST_F(DialogAnswers, ARangePickedWhileANewOneIsEnteredIsCopiedNotChanged)
{
    InNextDialog([](Window window) {
        window.Click("new");
        window.SelectRow("lb", 0);
        EXPECT_TRUE(window.IsEnabled("new") && window.IsEnabled("delete"));
        EXPECT_FALSE(window.IsEnabled("save"));
        EXPECT_EQ(window.Value("from") + "-" + window.Value("to"), "1-3");
        window.Type("to", "4");
        window.Click("save");
        window.Click("ok");
    });
    EXPECT_EQ(RunEttMeasureDlg({1, 2, 3}, 9), (std::vector{1, 2, 3, 1, 2, 3, 4}));

    InNextDialog([](Window window) {
        for (int ranges = 2; ranges-- > 0;) {
            window.SelectRow("lb", 0);
            window.Click("delete");
        }
        EXPECT_FALSE(window.IsEnabled("delete") || window.IsEnabled("from") || window.IsEnabled("save"));
        window.Click("ok");
    });
    EXPECT_EQ(RunEttMeasureDlg({1, 2, 3, 7}, 9), (std::vector{1, 2, 3, 7})) << "accepted as it was, to be stored again";
}

// Typing enables saving even when no row is selected and no new range was begun. Saving then has
// nothing to replace or add, and the sequence stays 1, 2. Two ways into that state are tried: no
// row at all, and a row whose selection was removed after typing.
TEST_F(DialogAnswers, TypingARangeLetsItBeSavedWhateverTheState)
{
    InNextDialog([](Window window) {
        window.SelectRow("lb", wxNOT_FOUND);
        window.Type("from", "2");
        window.Type("to", "3");
        EXPECT_TRUE(window.IsEnabled("save"));
        window.Click("save");
        EXPECT_TRUE(window.IsEnabled("save")) << "nothing more happens while no range is entered or changed";
        window.Click("ok");
    });
    EXPECT_EQ(RunEttMeasureDlg({1, 2}, 9), (std::vector{1, 2}));

    InNextDialog([](Window window) {
        window.SelectRow("lb", 0);
        window.Type("to", "4");
        // Taking the selection away leaves the typed numbers in the fields, so they still read 1
        // and 4, but there is no longer a row that they belong to.
        window.SelectRow("lb", wxNOT_FOUND);
        EXPECT_EQ(window.Value("from") + "-" + window.Value("to"), "1-4");
        window.Type("from", "3");
        window.Type("to", "5");
        window.Click("save");
        EXPECT_FALSE(window.IsEnabled("save"));
        window.Click("ok");
    });
    EXPECT_EQ(RunEttMeasureDlg({1, 2}, 9), (std::vector{1, 2})) << "a change with no row selected replaces none";
}

// Each of the two rules is broken once while a new range is entered: From must be lower than To,
// and To may not pass the nine measures of the score. A refusal leaves the list as it was and the
// entry open. Correcting the end to 5 then adds the range and ends the entry.
TEST_F(DialogAnswers, ARangeOutsideTheScoreOrOfOneMeasureIsToldAndNotAdded)
{
    InNextDialog([](Window window) {
        window.Click("new");
        // With "4" and "4" the range would be a single measure, which the dialog does not accept
        // here although it shows such ranges from a loaded sequence. The second pair ends three
        // measures beyond the score.
        for (const auto& [from, to] : {std::pair{"4", "4"}, std::pair{"3", "12"}}) {
            window.Type("from", from);
            window.Type("to", to);
            window.Click("save");
            EXPECT_EQ(window.Items("lb"), std::vector<std::string>{"1-2"}) << from << "-" << to;
            EXPECT_TRUE(window.IsEnabled("save")) << "the new range is still being entered";
        }
        window.Type("to", "5");
        window.Click("save");
        EXPECT_EQ(window.Items("lb"), (std::vector<std::string>{"1-2", "3-5"}));
        EXPECT_EQ(window.Value("lb"), "3-5");
        EXPECT_TRUE(window.IsEnabled("new") && window.IsEnabled("delete"));
        EXPECT_FALSE(window.IsEnabled("save"));
        window.Click("ok");
    });
    EXPECT_EQ(RunEttMeasureDlg({1, 2}, 9), (std::vector{1, 2, 3, 4, 5}));
    EXPECT_THAT(score.prompts.messages, ElementsAre("Error: From value must be lower than To!",
                                                    "Error: To value is bigger than number of measures!"));
    EXPECT_THAT(score.prompts.captions, Each("Message"));
    EXPECT_THAT(score.prompts.icons, Each(Icon::None)) << "a plain box";
}

// Goes to a label, which is chosen in a list, and to a measure, which is typed. Both give a
// measure number: label B stands at 9. Measure 13 is refused as the score has 12.
TEST_F(DialogAnswers, AJumpGoesToALabelOrToAMeasureThatExists)
{
    const std::vector<Label> labels = {{'A', 5}, {'B', 9}};
    // Answers for lists are indices from 0, so 1 chooses the second label.
    score.prompts.choices = {1};
    InNextDialog([](Window window) { window.Click("label"); });
    EXPECT_EQ(RunJumpInExecDlg("Jump", labels, 12), 9);

    // Two scripts are queued for one call. The first button opens a second dialog, and each dialog
    // takes the next script in the order in which they were laid ready.
    InNextDialog([](Window window) { window.Click("measure"); });
    InNextDialog([](Window window) {
        for (const char* measure : {"13", "12"}) {
            window.Type("textctrl5", measure);
            window.Click("button3");
        }
    });
    EXPECT_EQ(RunJumpInExecDlg("Jump", labels, 12), 12);

    score.prompts.choices = {0};
    score.prompts.captions.clear();
    EXPECT_EQ(RunLabelChoice("Rehearsal", labels), 5);
    EXPECT_THAT(score.prompts.captions, ElementsAre("Rehearsal"));
    // No index is left for this question, which counts as a cancelled choice.
    EXPECT_EQ(RunLabelChoice("Rehearsal", labels), std::nullopt) << "cancelled";
}

/// A new package "Demo" in a score folder of its own, with the identifiers it draws.
struct NewPackage {
    // The folder is the first member and so is the last to be destroyed. The package, declared
    // last, is gone before the folder that holds its files.
    TemporaryFolder root;
    IdGenerator ids;
    // Stands before the package, since members are built in the order of their declaration and the
    // package is then created with these identifiers at hand.
    Provide<IdGenerator> providedIds{ids};
    TalvoFile package;

    NewPackage()
    {
        StoreDirVariable(kScoreDirVariable, root / "vds");
        EXPECT_TRUE(package.CreateNew("Demo"));
    }
};

// The package is saved, packed and loaded again, then its working folder is deleted, so a
// performance file can only come out of the pack. The three calls after that give three different
// results: a performance, the extra entry as a null pointer, and no answer at all.
TEST_F(DialogAnswers, APerformanceChosenFromAPackedPackageIsFirstPutInItsWorkingFolder)
{
    NewPackage demo;
    const TemporaryFolder& root = demo.root;
    TalvoFile& package = demo.package;
    const std::string table = "SYNC sym \"song.mp3\" 1\r\n";
    ASSERT_TRUE(package.StorePerformance("take.ett", table));
    ASSERT_TRUE(package.Save(Report::No) && package.Pack("Demo") && package.Load(root / "vds/Demo.tdf"));
    ASSERT_TRUE(package.IsPacked());
    // Deleting a folder tree follows below. This check first makes sure that the folder is a
    // direct child of the program's own temporary directory.
    ASSERT_EQ(package.GetWorkDir().parent_path(), GetOwnTempDir());
    std::filesystem::remove_all(package.GetWorkDir());
    Views().SetPackage(&package);
    ExecKF& take = *package.GetItems<ExecKF>().at(0);

    // The first entry, index 0, is the extra one called "Default", and index 1 is the stored
    // performance. The three indices are used up by the three calls below.
    score.prompts.choices = {1, 0, 1};
    EXPECT_EQ(dialogs.ChoosePerformance("Default", "", ""), &take);
    EXPECT_EQ(ReadFile(package.GetWorkDir() / "take.ett"), table);
    EXPECT_EQ(dialogs.ChoosePerformance("Default", "", ""), nullptr) << "the extra entry has no files";
    // The performance now names a file that the pack does not contain. The result is empty, which
    // differs from the null pointer for the extra entry.
    take.secondText = "gone.ett";
    EXPECT_EQ(dialogs.ChoosePerformance("Default", "", ""), std::nullopt) << "a file that the pack lacks";
    // The views keep only a pointer to the package, which is a local of this test, so the pointer
    // is taken back before the package goes.
    Views().SetPackage(nullptr);
}

// The list shows the performances of one recording and proposes a name that none of them has. A
// chosen or typed name is checked for length and given its ending where it lacks one. The variable
// passed in receives the name as typed, and Cancel leaves it alone.
TEST_F(DialogAnswers, APerformanceIsSavedUnderAFreeNameOrOneOfItsRecordingsOwn)
{
    const StoredPerformances stored = {{"A", "a.ett", "a.wav"}, {"B", "a-1.ett", "a.wav"}, {"C", "c.ett", "c.wav"}};
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Title(), "Save ETT");
        ExpectCentred(window);
        ExpectControls(window, std::vector{"button5 OK", "button6 Cancel"}, false);
        EXPECT_TRUE(window.Control("listbox7").HasFlag(wxLB_SORT) && window.Control("listbox7").HasFlag(wxLB_HSCROLL));
        // Two of the three stored files belong to "a.wav"; "c.ett" belongs to another recording
        // and is not listed. As "a.ett" and "a-1.ett" are taken, the name proposed is "a-2.ett".
        EXPECT_THAT(window.Items("listbox7"), ElementsAre("a-1.ett", "a.ett"));
        EXPECT_EQ(window.Value("textctrl3"), "a-2.ett");
        // The caller's limit holds: 200 characters are one too many here.
        window.Type("textctrl3", std::string(200, 'x'));
        window.Click("button5");
        ASSERT_TRUE(window.IsOpen()) << "too long a name";
        window.SelectRow("listbox7", 0);
        // Picking a row copies its name into the field, which replaces the long text that was
        // refused.
        EXPECT_EQ(window.Value("textctrl3"), "a-1.ett");
        window.Click("button5");
    });
    std::string name = "a.ett";
    EXPECT_EQ(RunSaveETTDlg("Save ETT", "a.wav", name, stored, 199), "a-1.ett");
    EXPECT_THAT(score.prompts.messages, ElementsAre("File name too long"));
    EXPECT_THAT(score.prompts.captions, ElementsAre("Error"));

    for (const auto& [typed, file] : {std::pair("take2", "take2.ett"), {"take3.ett", "take3.ett"}}) {
        InNextDialog([typed = typed](Window window) {
            window.Type("textctrl3", typed);
            window.Click("button5");
        });
        EXPECT_EQ(RunSaveETTDlg("Save ETT", "a.wav", name, stored, 199), file);
        // The ending is added to the file's name in the answer, while the variable keeps what the
        // user wrote: "take2" beside "take2.ett".
        EXPECT_EQ(name, typed) << "the name as typed";
    }
    InNextDialog([](Window window) { window.Click("button6"); });
    EXPECT_EQ(RunSaveETTDlg("Save ETT", "a.wav", name, stored, 199), std::nullopt);
    EXPECT_EQ(name, "take3.ett") << "kept on Cancel";
}

// Presses each way of jumping and follows it to its end: a choice of labels, a question for a
// measure, the start of the score, and a window closed without a button. The question for a
// measure is reached from both jump dialogs, with a title that tells them apart. The entry of a
// label ends the test.
TEST_F(DialogAnswers, EachJumpButtonLeadsToItsOwnQuestion)
{
    const std::vector<Label> labels = {{'A', 5}, {'B', 9}};
    score.prompts.choices = {1};
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Title(), "Jump in Score");
        EXPECT_EQ(window.Value("button3") + window.Value("button4") + window.Value("button5") + window.Value("button6"),
                  "LABELMEASUREGOTOPGOBOTTOM");
        window.Click("button3");
    });
    EXPECT_EQ(dialogs.RunJumpDlg(labels, 12), EditorDialogs::Jump(MeasurePosition(9)));
    // The label button led to one list, headed "Label", that offers the letters of the two labels.
    // Index 1 was the answer laid ready, so the jump goes to measure 9.
    EXPECT_THAT(score.prompts.captions, ElementsAre("Label"));
    EXPECT_THAT(score.prompts.offered, ElementsAre(ElementsAre("A", "B")));

    for (const bool inExecution : {false, true}) {
        // First of two scripts for each round: it answers the jump dialog, and the second one
        // answers the question that follows. The two kinds of jump differ in the button's name as
        // well as in the titles.
        InNextDialog([inExecution](Window window) {
            EXPECT_EQ(window.Title(), inExecution ? "Jump" : "Go to");
            window.Click(inExecution ? "measure" : "button4");
        });
        InNextDialog([inExecution](Window window) {
            EXPECT_EQ(window.Title(), inExecution ? "BAR" : "Measure");
            EXPECT_EQ(window.Value("statictext9") + "-" + window.Value("statictext10"), "1-12");
            window.Type("textctrl5", "7");
            window.Click("button3");
        });
        // The commands give the titles; the dialogs show whichever they are given.
        if (inExecution)
            EXPECT_EQ(dialogs.RunJumpInExecDlg(labels, 12), 7);
        else
            EXPECT_EQ(RunJumpDlg("Go to", labels, 12), EditorDialogs::Jump(MeasurePosition(7)));
    }
    InNextDialog([](Window window) { window.Click("button5"); });
    EXPECT_EQ(RunJumpDlg("Jump in Score", labels, 12), EditorDialogs::Jump(Move::GotoStart));
    InNextDialog([](Window window) { window.Window().Close(); });
    EXPECT_EQ(RunJumpDlg("Jump in Score", labels, 12), std::nullopt) << "closed without a button";

    // A label is one character: a longer text that starts with an existing one would label a second measure alike.
    InNextDialog([](Window window) {
        EXPECT_THAT(window.Items("list"), ElementsAre("A", "B"));
        // Both stand in the dialog's body, which places them before the window manager places the dialog.
        EXPECT_LT(window.Control("list").GetPosition().y, window.Control("entry").GetPosition().y);
        // The typing can start at once in this dialog, as the focus is in the field and not in the
        // list above it.
        EXPECT_EQ(wxWindow::FindFocus(), &window.Control("entry"));
        window.Type("entry", "Ax");
        window.Click("button1");
        EXPECT_TRUE(window.IsOpen());
        window.Type("entry", "C");
        window.Click("button1");
    });
    EXPECT_EQ(dialogs.RunLabelDlg("AB"), "C");
    EXPECT_EQ(score.prompts.messages.back(), "Label already exists");
}

// Runs the dialog objects themselves and reads the short code of the pressed button and the return
// code. The jump dialogs end with the identifier of the button that was pressed, and so do the
// measure and label dialogs with their OK and Cancel. A closed window leaves an empty answer.
TEST_F(DialogAnswers, EachJumpButtonAnswersWithItsCode)
{
    for (const auto& [button, code] :
         {std::pair("button3", "LAB"), {"button4", "BAT"}, {"button5", "TOP"}, {"button6", "BOT."}}) {
        // A named object for each button, because its answer and return code are read after the
        // dialog has ended.
        DJump jump("Jump in Score");
        InNextDialog([button = button](Window window) {
            window.Look("jump");
            window.Click(button);
        });
        jump.Ask();
        EXPECT_EQ(jump.GetAnswer(), code) << button;
        EXPECT_EQ(jump.GetReturnCode(), jump.FindWindow(button)->GetId()) << "ended with its own identifier";
    }
    for (const auto& [button, code] : {std::pair("label", "LAB"), {"measure", "BAT"}}) {
        DJumpInExec jump;
        InNextDialog([button = button](Window window) {
            window.Look("jumpinexec");
            window.Click(button);
        });
        jump.Ask();
        EXPECT_EQ(jump.GetAnswer(), code) << button;
        EXPECT_EQ(jump.GetReturnCode(), jump.FindWindow(button)->GetId()) << button;
    }
    // The measure and the label are accepted with the code of their OK, and Cancel ends with its own.
    const auto endsWith = [](Window window, const char* button) {
        window.Click(button);
        EXPECT_EQ(dynamic_cast<wxDialog&>(window.Window()).GetReturnCode(), window.Control(button).GetId()) << button;
    };
    InNextDialog([&](Window window) {
        window.Look("jump-measure");
        window.Type("textctrl5", "3");
        endsWith(window, "button3");
    });
    EXPECT_EQ(RunJumpMeasureDlg("Measure", 9), 3);
    InNextDialog([&](Window window) { endsWith(window, "button4"); });
    EXPECT_EQ(RunJumpMeasureDlg("Measure", 9), std::nullopt);
    InNextDialog([&](Window window) {
        window.Look("label");
        window.Type("entry", "C");
        endsWith(window, "button1");
    });
    EXPECT_EQ(RunLabelDlg("Labels", "AB"), "C");
    InNextDialog([&](Window window) { endsWith(window, "button5"); });
    EXPECT_EQ(RunLabelDlg("Labels", "AB"), std::nullopt);
    DJump closed;
    InNextDialog([](Window window) { window.Window().Close(); });
    EXPECT_EQ(closed.Ask(), std::nullopt);
    EXPECT_EQ(closed.GetAnswer(), "");
}

// Collects the refusals of the jump and label dialogs in one list of messages. An existing label,
// a label that starts with a blank and measures outside 1 to 9 are refused. An empty label is
// accepted, which lets a caller tell an emptied entry from a cancelled one.
TEST_F(DialogAnswers, JumpsAndLabelsRefuseWhatTheScoreDoesNotHave)
{
    for (const char* typed : {"A", " x", ""}) {
        InNextDialog([&](Window window) {
            window.Type("entry", typed);
            window.Click("button1");
        });
        const auto label = RunLabelDlg("Labels", "AB");
        // Of the three entries the empty one gives an answer; the other two leave the dialog open
        // and end without one.
        EXPECT_EQ(label.has_value(), *typed == '\0') << typed;
    }
    // The three texts are below the first measure, not a number, and one beyond the last. They
    // share one message, which therefore appears three times in the list.
    for (const char* measure : {"0", "x", "10"}) {
        InNextDialog([&](Window window) {
            window.Type("textctrl5", measure);
            window.Click("button3");
            EXPECT_TRUE(window.IsOpen()) << measure;
        });
        EXPECT_FALSE(RunJumpMeasureDlg("Measure", 9));
    }
    EXPECT_FALSE(RunJumpDlg("Jump in Score", {}, 1));
    InNextDialog([](Window window) { window.Click("button3"); });
    EXPECT_FALSE(RunJumpDlg("Jump in Score", {}, 9));
    InNextDialog([](Window window) { window.Click("button4"); });
    EXPECT_FALSE(RunJumpDlg("Jump in Score", {}, 0)) << "no measure to ask for";
    InNextDialog([](Window window) { window.Click("measure"); });
    EXPECT_FALSE(RunJumpInExecDlg("Jump", {}, 0));
    InNextDialog([](Window window) { window.Click("button6"); });
    EXPECT_EQ(RunJumpDlg("Jump in Score", {}, 9), EditorDialogs::Jump(Move::GotoEnd));

    const std::string notPresent = "Measure -- NOT --Present ";
    // The messages are compared in the order of the calls above, so an added or lost message shows
    // at its place. The blanks inside and at the end of the texts belong to them.
    EXPECT_THAT(score.prompts.messages,
                ElementsAre("Label already exists", "Invalid Label", notPresent, notPresent, notPresent,
                            "No score available ", "No label present", "No bar present"));
    EXPECT_THAT(score.prompts.captions, testing::Each("Error!"));
    EXPECT_THAT(score.prompts.icons, testing::Each(Icon::None)) << "plain boxes with an OK button";
}

// An empty place stops OK, while an empty text is told to the user and then accepted. The box must
// afterwards have no text and stand at the new place.
TEST_F(DialogAnswers, APageTextMayBeEmptyButNeedsItsPlace)
{
    CasellaTxt box;
    box.SetText("Title");
    InNextDialog([](Window window) {
        window.Type("x", "");
        window.Click("button18");
        EXPECT_TRUE(window.IsOpen());
        window.Type("x", "12");
        window.Type("testo", "");
        window.Click("button18");
    });
    EXPECT_EQ(RunCasellaTxtDlg(box), BoxAnswer::Ok);
    EXPECT_THAT(score.prompts.messages, ElementsAre("Empty Coordinates!", "Empy Text!"));
    EXPECT_EQ(std::pair(box.GetContent(), box.x), std::pair(std::string(), 12.0F));
}

// Looks at the font and at the fields that are closed, then changes text, side and offsets. A
// second dialog is opened for a text that may not be hidden: the box is disabled, and the flag
// that the text came with must pass through unchanged.
TEST_F(DialogAnswers, AGenericTextIsWrittenInTenPointsAndIsHiddenOnlyWhereThatIsAllowed)
{
    InNextDialog([](Window window) {
        const wxFont font = window.Control("gentext").GetFont();
        EXPECT_EQ(std::tuple(font.GetPointSize(), font.GetStyle(), font.GetWeight(), font.GetFamily()),
                  std::tuple(10, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                             wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL).GetFamily()));
        EXPECT_EQ(window.Value("align"), "Left");
        EXPECT_FALSE(window.IsEnabled("align"));
        EXPECT_FALSE(window.IsEnabled("font"));
        EXPECT_TRUE(window.IsEnabled("hidden"));
        EXPECT_EQ(window.Value("pos"), "Up");
        window.Type("gentext", "piu mosso");
        // A word in an offset field is read as 0, so the old 3 is replaced. The height beside it
        // is a proper number and is kept.
        window.Type("dx", "abc");
        window.Type("dy", "1.5");
        window.Select("pos", "Down");
        window.Click("buttonok");
    });
    const auto written = RunGenericTextDlg({.text = "dolce", .offset = {3, 4}}, true);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->text, "piu mosso");
    EXPECT_FALSE(written->above);
    EXPECT_EQ(written->offset, (Displacement{0, 1.5F}));
    EXPECT_EQ(written->alignment, 0);
    EXPECT_EQ(written->font, wxFont()) << "the dialog's own font, which nothing changes";

    InNextDialog([](Window window) {
        EXPECT_FALSE(window.IsEnabled("hidden"));
        window.Click("buttonok");
    });
    const auto annotation = RunGenericTextDlg({.text = "sotto", .above = false, .hidden = true}, false);
    ASSERT_TRUE(annotation);
    EXPECT_TRUE(annotation->hidden) << "as it came in";
    EXPECT_EQ(annotation->text, "sotto");
}

// The text object opens its dialog and takes over the whole answer. The words, the side, the
// hidden flag and the offsets are each changed from what they were, so each has to be written
// back.
TEST_F(DialogAnswers, AGenericTextTakesBackItsWordsSideHidingAndOffsets)
{
    FigureText text(Kind::TGenerico, "dolce");
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Value("gentext"), "dolce");
        window.Type("gentext", "espr.");
        window.Select("pos", "Down");
        ASSERT_EQ(window.Value("hidden"), "0");
        window.Click("hidden");
        window.Type("dx", "1");
        window.Type("dy", "-2");
        window.Click("buttonok");
    });
    ASSERT_TRUE(text.Inspect());
    EXPECT_EQ(text.GetText(), "espr.");
    EXPECT_FALSE(text.IsAbove());
    EXPECT_TRUE(text.IsHidden());
    // The offsets are those of the present view, reached through the pointer without naming a
    // slot.
    EXPECT_EQ(*text.Displacements(), (Displacement{1, -2}));
}

// An annotation uses the same dialog as a generic text, but the box for hiding is disabled. Words
// and side are taken back, and the annotation must not be hidden afterwards.
TEST_F(DialogAnswers, AnAnnotationOpensTheGenericTextDialogWithoutItsHiddenFlag)
{
    FigureText note(Kind::Annotazione, "sotto");
    note.SetAbove(false);
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Value("gentext"), "sotto");
        EXPECT_EQ(window.Value("pos"), "Down");
        EXPECT_FALSE(window.IsEnabled("hidden"));
        window.Type("gentext", "dolce");
        window.Select("pos", "Up");
        window.Click("buttonok");
    });
    ASSERT_TRUE(note.Inspect());
    EXPECT_EQ(note.GetText(), "dolce");
    EXPECT_TRUE(note.IsAbove());
    EXPECT_FALSE(note.IsHidden());
}

// A text is cut to thirty characters when OK is pressed, not while it is being entered. A longer
// text that was there before is left whole as long as the user does not change it. A Cancel after
// typing gives no answer.
TEST_F(DialogAnswers, AGenericTextShowsItsOffsetsAndIsCutToThirtyCharacters)
{
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Control("buttonok").GetId(), 5100);
        EXPECT_EQ(window.Control("buttoncanc").GetId(), 5101);
        EXPECT_EQ(window.Value("dx") + "|" + window.Value("dy"), " 3.00|-0.50");
        EXPECT_EQ(window.Value("pos"), "Down");
        EXPECT_EQ(window.Value("hidden"), "1");
        // Pasted whole, and cut on OK.
        dynamic_cast<wxTextCtrl&>(window.Control("gentext")).SetValue("");
        // The text is written into the control in one piece, so that the limit cannot be applied
        // key by key. Forty characters are in the field when OK is pressed and thirty come back.
        dynamic_cast<wxTextCtrl&>(window.Control("gentext")).WriteText(std::string(40, 'x'));
        window.Click("buttonok");
    });
    const auto cut = RunGenericTextDlg({.text = "dolce", .above = false, .hidden = true, .offset = {3, -0.5F}}, true);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->text, std::string(30, 'x'));

    // A longer text that a score already holds comes back whole when it is left as it is.
    const std::string longer(40, 'y');
    InNextDialog([](Window window) { window.Click("buttonok"); });
    EXPECT_EQ(RunGenericTextDlg({.text = longer}, true).value().text, longer);

    InNextDialog([](Window window) {
        window.Type("gentext", "forte");
        window.Click("buttoncanc");
    });
    EXPECT_EQ(RunGenericTextDlg({.text = "dolce"}, true), std::nullopt);
}

// Viewing a layer changes the colour in which notes are shown. Closing the dialog takes that away
// again, and a note that the user had coloured green must be shown in green and not in the
// ordinary colour.
TEST_F(DialogAnswers, ViewingALayerLeavesTheUsersOwnColours)
{
    score.Write("C5/2 D5");
    score.Note(1, 1).SetColor(Color::Green);
    EXPECT_EQ(dialogs.RunViewLayerDlg(score.Part()), 1);
    Window window = Opened("ViewLayer");
    window.Select("log", "Layer 1");
    window.Click("viewbutton");
    EXPECT_EQ(score.Note(1, 0).GetShownColor(), Color::Blue);
    window.Click("closebutton");
    EXPECT_EQ(score.Note(1, 0).GetShownColor(), kForeColor);
    EXPECT_EQ(score.Note(1, 1).GetShownColor(), Color::Green);
}

// The list has four layers for each staff: 12 rows with three staves, 8 with two. The third layer
// holds the one note, so its colour tells whether it is viewed. Reset and Close take the colour
// away, while closing through the frame leaves it.
TEST_F(DialogAnswers, ViewLayerListsFourLayersAStaffAndResetsTheFirstTwelve)
{
    score.Part().SetNumPentagrammi(3);
    score.Write("C5/1", {.layer = 2});
    // Gives the shown colour of that note as a plain number. The layer is counted from 0 here, so
    // the row "Layer 3" is layer 2.
    const auto shown = [&](int layer) { return ToRgb(score.Note(1, 0, layer).GetShownColor()); };
    ASSERT_EQ(dialogs.RunViewLayerDlg(score.Part()), 1);
    Window three = Opened("ViewLayer");
    ASSERT_EQ(three.Items("log").size(), 12U);
    ExpectControls(three,
                   std::vector{"staticbox6 Select Layer", "statictext3 Color", "viewbutton View", "resetbutton Reset",
                               "closebutton Close"},
                   false);
    three.Select("log", "Layer 3");
    EXPECT_EQ(three.Control("color").GetBackgroundColour(), wxColour(255, 255, 0));
    EXPECT_FALSE(dynamic_cast<wxTextCtrl&>(three.Control("color")).IsEditable()) << "a swatch, not a field";
    three.Click("viewbutton");
    EXPECT_EQ(shown(2), 0xFFFF00U);
    three.Click("resetbutton");
    // Reset works without closing the dialog. The double click below can therefore view the same
    // layer once more from a clean state.
    EXPECT_EQ(score.Note(1, 0, 2).GetShownColor(), kForeColor);
    EXPECT_TRUE(three.IsOpen());
    three.DoubleClick("log", 2);
    EXPECT_EQ(shown(2), 0xFFFF00U) << "a double click views the layer";
    three.Click("closebutton");
    Settle();
    EXPECT_FALSE(FindTopWindow("ViewLayer"));
    EXPECT_EQ(score.Note(1, 0, 2).GetShownColor(), kForeColor);

    // The number of staves is changed between two dialogs, so the second has to count anew.
    score.Part().SetNumPentagrammi(2);
    ASSERT_EQ(dialogs.RunViewLayerDlg(score.Part()), 1);
    Window two = Opened("ViewLayer");
    EXPECT_THAT(two.Items("log"),
                ElementsAre("Layer 1", "Layer 2", "Layer 3", "Layer 4", "Layer 5", "Layer 6", "Layer 7", "Layer 8"));
    two.Select("log", "Layer 3");
    two.Click("viewbutton");
    wxCloseEvent close(wxEVT_CLOSE_WINDOW);
    two.Window().GetEventHandler()->ProcessEvent(close);
    Settle();
    EXPECT_FALSE(FindTopWindow("ViewLayer"));
    EXPECT_EQ(shown(2), 0xFFFF00U) << "closed through its frame, it leaves the marks";
}

// Counts the refreshes that the buttons cause. View without a chosen row must do nothing at all,
// neither colour nor refresh. After that, View, Reset and Close cause one refresh each.
TEST_F(DialogAnswers, ViewLayerViewsOnlyAChosenLayerAndRefreshesEveryViewOnEachButton)
{
    score.Write("C5/1");
    struct CountingViews : ScoreViews {
        void RefreshViews(int part) override { refreshed.push_back(part); }
        std::vector<int> refreshed;
    } views;
    const Provide<ScoreViews> provided{views};
    ASSERT_EQ(dialogs.RunViewLayerDlg(score.Part()), 1);
    Window window = Opened("ViewLayer");
    // Only the bits for the border are compared, so other styles of the control do not matter. The
    // colour field is to have a simple frame.
    EXPECT_EQ(window.Control("color").GetWindowStyleFlag() & wxBORDER_MASK, wxBORDER_SIMPLE);
    window.Click("viewbutton");
    EXPECT_EQ(score.Note(1, 0).GetShownColor(), kForeColor) << "no layer chosen, none viewed";
    EXPECT_THAT(views.refreshed, testing::IsEmpty());
    window.Select("log", "Layer 1");
    window.Click("viewbutton");
    EXPECT_EQ(score.Note(1, 0).GetShownColor(), Color::Blue);
    window.Click("resetbutton");
    window.Click("closebutton");
    Settle();
    EXPECT_THAT(views.refreshed, ElementsAre(0, 0, 0)) << "View, Reset and Close each refresh all views";
}

// Both lists hold the same layers and start at the first. The rows are numbered from 1 in their
// texts and from 0 in the answer, so "Layer 3" and "Layer 8" come back as 2 and 7. Cancel and
// closing give no pair.
TEST_F(DialogAnswers, MoveLayerOffersTheLayersInTwoListsAndAnswersTheChosenPairFromZero)
{
    InNextDialog([](Window window) {
        const std::vector<std::string> layers{"Layer 1", "Layer 2", "Layer 3", "Layer 4",
                                              "Layer 5", "Layer 6", "Layer 7", "Layer 8"};
        EXPECT_EQ(window.Items("list1"), layers);
        EXPECT_EQ(window.Items("list2"), layers);
        EXPECT_EQ(window.Value("list1"), "Layer 1");
        EXPECT_EQ(window.Value("list2"), "Layer 1");
        EXPECT_EQ(FromWx(window.Control("button4").GetLabel()), "OK");
        EXPECT_EQ(FromWx(window.Control("button5").GetLabel()), "Cancel");
        EXPECT_THAT(LabelsOf(window.Window()), testing::IsSupersetOf({"First Layer", "Second Layer"}));
        window.Select("list1", "Layer 3");
        window.Select("list2", "Layer 8");
        window.Click("button4");
    });
    EXPECT_EQ(RunMoveLayerDlg(8), std::optional(std::pair(2, 7)));
    InNextDialog([](Window window) { window.Click("button5"); });
    EXPECT_EQ(RunMoveLayerDlg(8), std::nullopt);
    InNextDialog([](Window window) {
        window.Select("list1", "Layer 2");
        // Sent to the handler after a row was changed, so a close that was treated as an
        // acceptance would give the pair of the layers 2 and 1.
        wxCloseEvent close(wxEVT_CLOSE_WINDOW);
        window.Window().GetEventHandler()->ProcessEvent(close);
    });
    EXPECT_EQ(RunMoveLayerDlg(8), std::nullopt) << "closing the window cancels";
}

// The list allows several rows to be chosen, and the answer holds their indices from 0: "Layer 2"
// and "Layer 7" become 1 and 6. Cancel gives an empty list although a row was chosen.
TEST_F(DialogAnswers, SplittingAPartOffersEachLayerOfItsStavesAndAnswersThoseChosenFromZero)
{
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Title(), "Splitting Part");
        EXPECT_THAT(LabelsOf(window.Window()), Contains("Select Layer"));
        EXPECT_THAT(window.Items("layers"), ElementsAre("Layer 1", "Layer 2", "Layer 3", "Layer 4", "Layer 5",
                                                        "Layer 6", "Layer 7", "Layer 8"));
        window.Select("layers", "Layer 2");
        window.Select("layers", "Layer 7");
        window.Click("ok");
    });
    EXPECT_THAT(ChooseLayers(8), ElementsAre(1, 6));
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Items("layers").size(), 4U);
        window.Select("layers", "Layer 3");
        window.Click("cancel");
    });
    EXPECT_THAT(ChooseLayers(4), testing::IsEmpty()) << "cancelled";
}

// Fills in the picture's dialog one field at a time and presses OK after each, so the messages
// show the order of the checks: coordinates, then whether the dimensions are there, then the file,
// and last the size itself. The text's dialog follows with its alignment and its empty text.
TEST_F(DialogAnswers, ThePageBoxChecksComeInTheirOrderAndATextBoxNeedsAnAlignment)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "logo.png", "x"));
    CasellaImgDlg picture;
    InNextDialog([&](Window window) {
        // After "x" the "y" is still empty, hence the first message comes twice. The same happens
        // with width and height. The height 3 is too small, but that is told only when the file is
        // found.
        const std::pair<const char*, const char*> steps[] = {{"x", ""},       {"x", "1"},      {"y", "2"},
                                                             {"width", "40"}, {"height", "3"}, {"path", "missing.png"}};
        for (const auto& [field, typed] : steps) {
            window.Type(field, typed);
            window.Click("button18");
            EXPECT_TRUE(window.IsOpen()) << field;
        }
        window.Type("path", folder / "logo.png");
        window.Click("button18");
        EXPECT_TRUE(window.IsOpen()) << "a height below 5";
        window.Type("height", "5");
        window.Click("button18");
        EXPECT_FALSE(window.IsOpen());
    });
    EXPECT_EQ(picture.Ask(), BoxAnswer::Ok);
    EXPECT_THAT(score.prompts.messages,
                ElementsAre("Empty Coordinates!", "Empty Coordinates!", "Empty Dimension!", "Empty Dimension!",
                            "Empty File name!", "Empty File name!", "Invalid Dimension!"));
    EXPECT_THAT(score.prompts.captions, Each(testing::Eq("Message")));
    EXPECT_THAT(score.prompts.icons, Each(Icon::None)) << "plain boxes with their OK button";

    score.prompts.messages.clear();
    CasellaTxtDlg text;
    text.SetX("1");
    text.SetY("2");
    text.SetText("Title");
    // Takes away the alignment with which the dialog starts. It still reads as 1, though OK does
    // not accept it until the user has chosen one.
    text.SetAlign(wxNOT_FOUND);
    EXPECT_EQ(text.GetAlign(), 1) << "none chosen reads as right";
    InNextDialog([](Window window) {
        window.Click("button18");
        EXPECT_TRUE(window.IsOpen());
        window.Select("choice", "Centre");
        window.Click("button18");
    });
    EXPECT_EQ(text.Ask(), BoxAnswer::Ok);
    EXPECT_EQ(text.GetAlign(), 2);
    EXPECT_THAT(score.prompts.messages, ElementsAre("Specify the Alignment!"));

    score.prompts.icons.clear();
    // The dialog object is used a second time, with text and place emptied.
    text.SetText("");
    text.SetX("");
    InNextDialog([](Window window) {
        window.Click("button18");
        EXPECT_FALSE(window.IsOpen()) << "an empty text is told and taken";
    });
    EXPECT_EQ(text.Ask(), BoxAnswer::Ok);
    EXPECT_THAT(score.prompts.messages, ElementsAre("Specify the Alignment!", "Empy Text!"));
    EXPECT_THAT(score.prompts.icons, Each(Icon::None));
}

// Adds a text box through a click of the editor in the print view. The box is then looked up on
// the first page and must carry the defaults of its dialog: left, in 14-point Arial.
TEST_F(DialogAnswers, ANewTextBoxStartsLeftAlignedIn14PointArial)
{
    CurView().CurViewKind = ViewKind::Print;
    // Drawn once after the change of view, before the click is made at a place on that page.
    score.editor.Redraw();
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Value("choice"), "Left");
        window.Type("testo", "Title");
        window.Click("button18");
    });
    ASSERT_TRUE(score.Click(MakeCommand(Cmd::AddTextBox), SelectionType::Symbol, SelObjType::Symbol, {200, 300}));
    const auto& box =
        static_cast<const CasellaTxt&>(*CurPartitura().GetViewedSetup().pages.GetPagina(1, false)->GetFirst());
    EXPECT_EQ(box.GetContent(), "Title");
    EXPECT_EQ(box.alignment, Alignment::Left);
    EXPECT_EQ(std::pair(box.GetFont().face, box.GetFont().pointSize), std::pair(std::string("Arial"), 14));
}

// A file keeps a box within 10,000 units of the page's corner, so a box is not put farther than that.
TEST_F(DialogAnswers, APageBoxIsHeldToThePlacesThatAFileKeeps)
{
    // The x typed is too large by a factor of five, and the y lies beyond the range of a float.
    // Both are accepted by OK and end at the limits of 10,000 on their sides.
    CasellaTxt box;
    box.SetText("Title");
    InNextDialog([](Window window) {
        window.Type("x", "50000");
        window.Type("y", "-1e40");
        window.Click("button18");
    });
    ASSERT_EQ(RunCasellaTxtDlg(box), BoxAnswer::Ok);
    EXPECT_EQ(std::pair(box.x, box.y), std::pair(10'000.0F, -10'000.0F));
}

// With a zoom of 2 the click at 200, 300 appears as 400 and 600 in the fields. A picture's
// rectangle gives both its place and its size. Both dialogs are cancelled, and no page may have
// been made for the boxes that were not.
TEST_F(DialogAnswers, ANewBoxsDialogOpensAtItsPlaceInPageUnitsAndItsCancelAddsNothing)
{
    Screen().SetZoom(2);
    ListaPagine pages;
    InNextDialog([](Window window) {
        EXPECT_EQ(window.Value("x"), "400.000000");
        EXPECT_EQ(window.Value("y"), "600.000000");
        window.Click("button19");
    });
    EXPECT_FALSE(pages.AddTextBox({200, 300}, 1));
    // A picture's box stands on the bottom edge of the rectangle.
    InNextDialog([](Window window) {
        // The left edge 100 and the y of 40 are doubled by the zoom to 200 and 80. The size counts
        // both edges and is not scaled: 149 - 100 + 1 is 50 and 69 - 40 + 1 is 30.
        EXPECT_EQ(window.Value("x"), "200.000000");
        EXPECT_EQ(window.Value("y"), "80.000000");
        EXPECT_EQ(window.Value("width"), "50");
        EXPECT_EQ(window.Value("height"), "30");
        window.Click("button19");
    });
    EXPECT_FALSE(pages.AddImageBox(GRect{{100, 69}, {149, 40}}, 1));
    // The zoom belongs to the shared screen and would stay at 2 for the tests that follow.
    Screen().SetZoom(1);
    EXPECT_TRUE(pages.GetPages().empty());
}

// OK on a text box sets its size to 10 by 10 whatever it was. A picture box keeps its size from
// the fields. Its name is stored without a folder, the dialog shows the whole path, and an OK with
// that path untouched must leave the short name.
TEST_F(DialogAnswers, AnEditedTextBoxIsTenUnitsSquareAgainAndAPicturesBoxShowsItsWholePath)
{
    CasellaTxt text;
    text.height = 40;
    text.width = 90;
    InNextDialog([](Window window) { window.Click("button18"); });
    EXPECT_EQ(RunCasellaTxtDlg(text), BoxAnswer::Ok);
    EXPECT_EQ(std::pair(text.height, text.width), std::pair(10, 10));

    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "logo.png", "x"));
    CasellaImg picture;
    picture.SetFileName("logo.png");
    picture.height = 30;
    picture.width = 50;
    InNextDialog([&](Window window) {
        EXPECT_EQ(window.Value("path"), PathToText(folder / "logo.png"));
        EXPECT_EQ(std::tuple(window.Value("height"), window.Value("width")), std::tuple("30", "50"));
        window.Type("height", "60");
        window.Click("button18");
    });
    // The function for taking a picture into the package gives no name here. The answer is still
    // OK with the old content, so an unchanged picture does not depend on it.
    EXPECT_EQ(RunCasellaImgDlg(picture, folder.GetPath(), [](const Path&) { return std::nullopt; }), BoxAnswer::Ok);
    EXPECT_EQ(std::pair(picture.GetContent(), picture.height), std::pair(std::string("logo.png"), 60));
}

// Uses a window of the editor to make real clicks. Drag on a new box makes no box; Drag on an
// existing one drops what was typed and ties the box to the pointer. The next click then moves
// that same box instead of adding one.
TEST_F(DialogAnswers, DragLeavesWhatWasTypedAndTheNextClickPlacesTheBoxAsItWas)
{
    CurView().CurViewKind = ViewKind::Print;
    KeboWindow window(nullptr);
    window.WinInit({0, 0}, 800, 600);
    // The view refers to the local window from here on. The reference is cleared at the end of the
    // test, before the window is destroyed.
    CurView().CurScrObject = &window;
    // Sets the command that adds a text box and carries it out at a point. The command stays set
    // afterwards, and the click after the second Drag relies on that.
    const auto click = [&](GPoint point) {
        EditCommand command = MakeCommand(Cmd::AddTextBox);
        command.SelectionType = SelectionType::Symbol;
        command.SelObjType = SelObjType::Symbol;
        window.GetScore().SetCommand(command);
        return window.GetScore().DoCommand(point);
    };
    InNextDialog([](Window dialog) {
        dialog.Type("testo", "Draft");
        dialog.Click("Drag");
    });
    EXPECT_FALSE(click({200, 300}));
    EXPECT_EQ(CurPartitura().GetViewedSetup().pages.GetPagina(1, false), nullptr) << "a new box is made only by OK";
    EXPECT_EQ(GetMouse().GetMode(), Mouse::Mode::Box);
    // The pointer still carries the box after Drag. It is freed before the next dialog, so that
    // the following click starts from an ordinary pointer.
    GetMouse().ResetMode();

    InNextDialog([](Window dialog) {
        dialog.Type("testo", "Title");
        dialog.Click("button18");
    });
    ASSERT_TRUE(click({200, 300}));
    auto& box = static_cast<CasellaTxt&>(*CurPartitura().GetViewedSetup().pages.GetPagina(1, false)->GetFirst());
    InNextDialog([](Window dialog) {
        dialog.Type("testo", "Changed");
        dialog.Type("x", "1");
        dialog.Click("Drag");
    });
    EXPECT_FALSE(box.Inspect());
    EXPECT_EQ(std::pair(box.GetContent(), box.x), std::pair(std::string("Title"), 200.0F));
    // The click goes to the command still pending.
    ASSERT_TRUE(window.GetScore().DoCommand({50, 60}));
    EXPECT_EQ(box.GetContent(), "Title");
    // The click was at 50, 60, so x to y must be as 50 to 60 in any scale. Multiplying crosswise
    // avoids both a division and the need to know the scale.
    EXPECT_FLOAT_EQ(box.x * 60, box.y * 50) << "moved to the click, in page units";
    EXPECT_LT(box.x, 200.0F);
    // One box on the page: the click moved the old one and added none.
    EXPECT_EQ(CurPartitura().GetViewedSetup().pages.GetPagina(1, false)->GetCount(), 1);
    CurView().CurScrObject = nullptr;
}

// The dialog is given a function that stores a picture and returns the name under which it was
// stored. The box must take that returned name, "stored-logo.png", and not the path that was
// typed. The first OK has no path and is refused.
TEST_F(DialogAnswers, ANewPictureGoesIntoThePackageBeforeItsBoxNamesIt)
{
    const auto addPicture = [](const Path& file) { return "stored-" + file.filename().string(); };
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "logo.png", "x"));

    CasellaImg box;
    InNextDialog([&](Window window) {
        window.Click("button18");
        window.Type("path", folder / "logo.png");
        window.Click("button18");
    });
    EXPECT_EQ(RunCasellaImgDlg(box, {}, addPicture), BoxAnswer::Ok);
    EXPECT_THAT(score.prompts.messages, ElementsAre("Empty File name!"));
    EXPECT_EQ(box.GetContent(), "stored-logo.png");
}

// The same picture is chosen for two boxes one after the other. Each box gets the name in the
// package, and the package must hold one image and not two. The file itself has to lie in the
// package's folder.
TEST_F(DialogAnswers, APictureChosenForAPageBoxBecomesAnImageOfTheOpenPackageOnce)
{
    NewPackage demo;
    const TemporaryFolder& root = demo.root;
    TalvoFile& package = demo.package;
    // The dialog finds the package through the views. It is taken away again at the end, as the
    // package is a local of this test.
    Views().SetPackage(&package);
    ASSERT_TRUE(WriteFile(root / "logo.png", "picture"));
    for (int round = 0; round < 2; ++round) {
        CasellaImg box;
        InNextDialog([&](Window window) {
            window.Type("path", root / "logo.png");
            window.Click("button18");
        });
        EXPECT_TRUE(dialogs.EditImageBox(box)) << round;
        EXPECT_EQ(box.GetContent(), "logo.png") << round;
    }
    EXPECT_EQ(package.GetItemsOfKind(ItemKind::Image).size(), 1U) << "the same picture again is the image it is";
    EXPECT_EQ(ReadFile(package.GetFolder() / "logo.png"), "picture");
    Views().SetPackage(nullptr);
}

// The browse button asks for a file and puts the answer into the path field. The script ends
// without pressing OK, so the dialog answers Cancel, and the single request is then compared field
// by field.
TEST_F(DialogAnswers, ThePageImageDialogBrowsesAllFilesForItsPath)
{
    score.prompts.paths.push_back("pictures/logo.png");
    CasellaImgDlg picture;
    InNextDialog([](Window window) {
        window.Click("button2");
        EXPECT_EQ(window.Value("path"), "pictures/logo.png");
    });
    EXPECT_EQ(picture.Ask(), BoxAnswer::Cancel);
    ASSERT_EQ(score.prompts.requests.size(), 1U);
    const FileRequest& asked = score.prompts.requests[0];
    EXPECT_EQ(std::tuple(asked.title, asked.message, asked.wildcard, asked.folder, asked.name),
              std::tuple("Browsing", "Choose a file", "*.*", Path(), ""));
}

// Sets the fields from outside, reads them back after the dialog, and leaves both dialogs through
// Drag. Widths of 4, of no number and of 10001 are refused by OK. Drag ends the dialog even with
// the x emptied, and the pointer then carries the box.
TEST_F(DialogAnswers, ThePageBoxDialogsShowWhatTheyAreGivenAndAnswerWhatWasEntered)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "logo.png", "x"));
    CasellaImgDlg picture;
    picture.SetX("12.500000");
    picture.SetY("30");
    picture.SetWidth("40");
    picture.SetHeight("20");
    picture.SetPath(folder / "logo.png");
    InNextDialog([](Window window) {
        EXPECT_EQ(std::tuple(window.Value("x"), window.Value("width")), std::tuple("12.500000", "40"));
        // One width below the least size of 5, one that is no number and one above 10,000. They
        // are tried with OK; a fourth, 64, stays in the field for Drag.
        for (const char* refused : {"4", "abc", "10001"}) {
            window.Type("width", refused);
            window.Click("button18");
            EXPECT_TRUE(window.IsOpen()) << refused;
        }
        window.Type("width", "64");
        window.Type("x", "");
        window.Click("Drag");
    });
    // Drag ends the dialog without the checks of OK.
    EXPECT_EQ(picture.Ask(), BoxAnswer::Drag);
    EXPECT_THAT(score.prompts.messages, ElementsAre("Invalid Dimension!", "Invalid Dimension!", "Invalid Dimension!"));
    // The x was emptied in the dialog, so a value is put back before the five answers are read
    // together.
    picture.SetX("12.500000");
    EXPECT_EQ(std::tuple(picture.GetX(), picture.GetY(), picture.GetWidth(), picture.GetHeight(), picture.GetPath()),
              std::tuple(12.5F, 30.0F, 64, 20, folder / "logo.png"));
    EXPECT_EQ(GetMouse().GetMode(), Mouse::Mode::Box) << "the entered size hangs from the pointer";
    // The mode belongs to the shared mouse. Reset here, the check of the second dialog below
    // starts from an ordinary pointer.
    GetMouse().ResetMode();

    CasellaTxtDlg text;
    EXPECT_EQ(std::tuple(text.GetAlign(), text.GetFont().face, text.GetFont().pointSize),
              std::tuple(0, std::string("Arial"), 14));
    text.SetAlign(-1);
    EXPECT_EQ(text.GetAlign(), 1) << "none chosen";
    text.SetAlign(2);
    text.SetFont({.face = "Courier", .pointSize = 9});
    text.SetText("Allegro");
    InNextDialog([](Window window) {
        EXPECT_EQ(std::tuple(window.Value("choice"), window.Value("testo")), std::tuple("Centre", "Allegro"));
        EXPECT_EQ(window.Control("testo").GetFont().GetPointSize(), 9);
        window.Type("x", "7");
        window.Type("y", "8");
        window.Click("Drag");
    });
    EXPECT_EQ(text.Ask(), BoxAnswer::Drag);
    EXPECT_EQ(std::tuple(text.GetX(), text.GetAlign(), text.GetText(), text.GetFont().face),
              std::tuple(7.0F, 2, std::string("Allegro"), std::string("Courier")));
    EXPECT_EQ(GetMouse().GetMode(), Mouse::Mode::Box) << "a marker hangs from the pointer";
    GetMouse().ResetMode();
}

// Opens the font chooser from within the text box's dialog, once cancelled and once accepted. It
// must start with the font of the box, and the text field has to follow the choice. The dialog
// itself is cancelled both times, yet it keeps the font that was accepted in the chooser.
TEST_F(DialogAnswers, ATextBoxsFontIsChosenFromItsOwnAndShownInItsText)
{
    CasellaTxtDlg text;
    text.SetFont({.face = "Courier", .pointSize = 9});
    const auto choose = [&](bool accept) {
        InNextDialog([&](Window window) {
            // Queued from inside the first script and before the button is pressed, since the
            // press does not return until the chooser has ended.
            InNextDialog([&](Window chooser) {
                auto& fonts = dynamic_cast<wxFontDialog&>(const_cast<wxWindow&>(chooser.Window()));
                const wxFont initial = fonts.GetFontData().GetInitialFont();
                EXPECT_EQ(std::pair(FromWx(initial.GetFaceName()), initial.GetPointSize()),
                          std::pair(std::string("Courier"), 9));
                // The choice is written into the chooser's data by hand and the chooser is ended
                // with a code. This is done in both cases, so the cancelled run shows that the
                // chosen font is then ignored.
                fonts.GetFontData().SetChosenFont(wxFontInfo(20).FaceName("Serif").Bold());
                fonts.EndModal(accept ? wxID_OK : wxID_CANCEL);
            });
            window.Click("font");
            EXPECT_EQ(window.Control("testo").GetFont().GetPointSize(), accept ? 20 : 9);
            window.Click("button19");
        });
        text.Ask();
    };
    choose(false);
    EXPECT_EQ(std::pair(text.GetFont().face, text.GetFont().pointSize), std::pair(std::string("Courier"), 9));
    choose(true);
    EXPECT_EQ(std::tuple(text.GetFont().face, text.GetFont().pointSize, text.GetFont().weight),
              std::tuple(std::string("Serif"), 20, FontWeight::Bold));
}

// Looks up two rules and gets two windows that stay open together. Each must show its own tokens
// and trace, with the view at the end of the trace, where the result stands. Each belongs to the
// palettes' window and closes by its own button.
TEST_F(DialogAnswers, EachRuleLookUpShowsAWindowOfItsOwnAtTheEndOfItsTrace)
{
    // The windows belong over the palettes, as the editing dialogs do.
    const PaletteOwner owner;
    std::string trace;
    // Two hundred rules of two lines each make a text far longer than the window. Only so does it
    // matter that the control stands at its end.
    for (int rule = 0; rule < 200; ++rule)
        trace += "Checking Rule: a \n  failed  : NOTEONLINE \n";
    trace += "No rule found!";
    EXPECT_FALSE(RunDebugRuskaDlg("STEM LENGTH", trace, "State   Token \n"));
    EXPECT_FALSE(RunDebugRuskaDlg("UP/DOWN", "Applied Rule: a", "NOTE")) << "nobody has pressed OK yet";
    Settle();

    // The windows share one name, so the list of top-level windows is searched for it. Their order
    // is not relied on: titles are compared in any order, and contents are chosen by the title.
    std::vector<WindowDriver> windows;
    for (wxWindow* window : wxTopLevelWindows) {
        if (window->GetName() == "debugruska" && window->IsShown())
            windows.emplace_back(*window);
    }
    ASSERT_EQ(windows.size(), 2U);
    std::vector<std::string> titles;
    for (Window window : windows)
        titles.push_back(window.Title());
    EXPECT_THAT(titles, testing::UnorderedElementsAre("Debug RUSKA - STEM LENGTH", "Debug RUSKA - UP/DOWN"));
    for (Window window : windows) {
        EXPECT_EQ(window.Window().GetParent(), owner.palettes);
        for (const auto& [box, label] :
             {std::pair{"staticbox11", "Available Tokens"}, {"staticbox12", "Conditions and Rules"}})
            EXPECT_EQ(FromWx(window.Control(box).GetLabel()), label);
        constexpr const char* kButtons[] = {"button4 6001 OK", "button6 6003 Help"};
        ExpectControls(window, kButtons, true);
        const auto& unused = static_cast<wxTextCtrl&>(window.Control("textctrl3"));
        EXPECT_TRUE(unused.IsEmpty() && !unused.IsEditable()) << "nothing fills it";
        const auto& tokens = static_cast<wxTextCtrl&>(window.Control("textctrl7"));
        EXPECT_EQ(FromWx(tokens.GetValue()), window.Title().ends_with("UP/DOWN") ? "NOTE" : "State   Token \n");
        for (const char* text : {"textctrl7", "textctrl10"}) {
            const auto& control = static_cast<wxTextCtrl&>(window.Control(text));
            EXPECT_TRUE(control.IsMultiLine() && !control.IsEditable()) << text;
        }
        EXPECT_EQ(tokens.GetFont().GetPointSize(), 8);
        EXPECT_EQ(tokens.GetFont().GetFamily(), wxFONTFAMILY_TELETYPE);
        EXPECT_EQ(tokens.GetFont().GetStyle(), wxFONTSTYLE_NORMAL);
        EXPECT_EQ(tokens.GetFont().GetWeight(), wxFONTWEIGHT_NORMAL);
        const auto& rules = static_cast<wxTextCtrl&>(window.Control("textctrl10"));
        EXPECT_EQ(FromWx(rules.GetValue()), window.Title().ends_with("UP/DOWN") ? "Applied Rule: a" : trace);
        // The insertion point lies behind the last character, so the end of the trace, where the
        // outcome is written, is the part in view.
        EXPECT_EQ(rules.GetInsertionPoint(), rules.GetLastPosition());
    }
    windows.front().Click("button6");
    EXPECT_THAT(score.prompts.messages,
                ElementsAre("On the left the tokens available for the symbol\nOn the right the rules applied and the "
                            "tokens \nverified belonging to the applied conditions \n"));
    EXPECT_THAT(score.prompts.captions, ElementsAre("  ")) << "a blank caption";
    for (Window window : windows)
        window.Click("button4");
    Settle();
    EXPECT_FALSE(FindTopWindow("debugruska"));
}

// While one table editor is open a second one must be refused, and the refusal must not bring the
// open one to the front. Another window is made active first, and it has to be the active one
// still after the refusal.
TEST_F(DialogAnswers, ASecondFontTableEditorIsRefusedAndTheOpenOneLeftWhereItIs)
{
    ASSERT_TRUE(EditFontDetails(std::make_unique<FontDetails>(), FontSlot::Music));
    wxWindow& editor = Opened("tableedit").Window();
    auto* other = new wxFrame(nullptr, wxID_ANY, "other");
    other->Show();
    // Raising is repeated until the window is really active, because the desktop may take a while
    // to grant it.
    ASSERT_TRUE(WaitUntil([other] {
        other->Raise();
        return other->IsActive();
    }));
    EXPECT_FALSE(EditFontDetails(std::make_unique<FontDetails>(), FontSlot::Music));
    // Ten rounds of 20 milliseconds with the events handled after each. A window that was raised
    // late would have come to the front by then.
    for (int round = 0; round < 10; ++round) {
        wxMilliSleep(20);
        Settle();
    }
    EXPECT_TRUE(other->IsActive());
    other->Destroy();
    editor.Close();
    Settle();
}

// A slot without a font has no name from which the table's file could be named. The editor is not
// opened, the user is told, and no window may be found.
TEST_F(DialogAnswers, TheFontTableOfASlotWithoutAFontIsNotEdited)
{
    // Its table would have no name of its own beside the fonts.
    const auto empty = FontSlot(10);
    ASSERT_TRUE(Screen().GetFont(empty).GetName().empty());
    EXPECT_FALSE(EditFontDetails(std::make_unique<FontDetails>(), empty));
    EXPECT_THAT(score.prompts.messages, ElementsAre("This font is not loaded"));
    EXPECT_FALSE(FindTopWindow("tableedit"));
}

/// The highest row of the preview that shows the glyph's box, which the highlight colour draws.
int TopOfBox(Window editor)
{
    const wxImage preview = static_cast<wxStaticBitmap&>(editor.Control("preview")).GetBitmap().ConvertToImage();
    for (int y = 0; y < preview.GetHeight(); ++y) {
        for (int x = 0; x < preview.GetWidth(); ++x) {
            // A pixel counts as the box when its red is strong and the other two colours are weak.
            // The limits leave room for slight differences in drawing. The first row with such a
            // pixel is the top, and -1 says that there is no box.
            if (preview.GetRed(x, y) > 200 && preview.GetGreen(x, y) < 80 && preview.GetBlue(x, y) < 80)
                return y;
        }
    }
    return -1;
}

/// The columns and rows that the glyph's box covers in the preview, as "left,top-right,bottom"; with `cross`, those
/// of the blue cross through the reference point instead.
std::string ExtentOfBox(Window editor, bool cross = false)
{
    const wxImage preview = static_cast<wxStaticBitmap&>(editor.Control("preview")).GetBitmap().ConvertToImage();
    wxRect box;
    for (int y = 0; y < preview.GetHeight(); ++y) {
        for (int x = 0; x < preview.GetWidth(); ++x) {
            // With cross set, red and blue change places, so the same test finds the blue lines.
            // Green must be weak in both cases.
            const int strong = cross ? preview.GetBlue(x, y) : preview.GetRed(x, y);
            const int weak = cross ? preview.GetRed(x, y) : preview.GetBlue(x, y);
            if (strong > 200 && preview.GetGreen(x, y) < 80 && weak < 80)
                box.Union(wxRect(x, y, 1, 1));
        }
    }
    return Format("%d,%d-%d,%d", box.GetLeft(), box.GetTop(), box.GetRight(), box.GetBottom());
}

// Works on a table in a folder of its own. The first editor shows a glyph, changes its height by
// Apply and drops a further change by Cancel; the second writes by OK. Between the steps the file,
// the picture and the screen's own measures are compared. The last part starts without any table.
TEST_F(DialogAnswers, TheFontTableEditorShowsTheChosenGlyphAndWritesItsNumbersOnApplyAndOk)
{
    {
        const OwnFontFolder fonts;
        const Path table = fonts / "musica__.tbl";
        // After the character's number each line has down, up, right, left and the two shifts,
        // then the name. The fields of the editor come in another order, with up first and left
        // before right.
        ASSERT_TRUE(WriteFile(table, "65 3 12 4 5 0 0 quarter #\n66 1 1 1 1 0 0 half #\n"));
        ASSERT_TRUE(EditFontDetails(std::make_unique<FontDetails>(), FontSlot::Music));
        {
            Window editor = Opened("tableedit");
            EXPECT_EQ(editor.Title(), "Table of Font Details ");
            EXPECT_EQ(editor.Value("checkbox1"), "1");
            ExpectControls(editor,
                           std::vector{"st1 Symbols", "st2 Margins", "st3 Position", "st4 up", "st5 down", "st6 left",
                                       "st7 right", "st8 horiz.", "st9 vert.", "staticbox1 Preview"},
                           false);
            EXPECT_THAT(editor.Items("symbol_list"), ElementsAre("half", "quarter"));
            editor.Select("symbol_list", "quarter");
            std::vector<std::string> shown;
            for (const char* field : {"tc1", "tc2", "tc3", "tc4", "tc5", "tc6"})
                shown.push_back(editor.Value(field));
            EXPECT_THAT(shown, ElementsAre("12", "3", "5", "4", "0", "0"));
            const int top = TopOfBox(editor);
            ASSERT_GT(top, 0);
            // Up 12, down 3, left 5 and right 4 around the pen at 10 across and 60 down.
            EXPECT_EQ(ExtentOfBox(editor), "5,48-14,63");
            // The cross reaches ten pixels beyond the box on every side; the preview is 95 by 100.
            EXPECT_EQ(ExtentOfBox(editor, true), "0,38-24,73");
            const wxBitmap preview = static_cast<wxStaticBitmap&>(editor.Control("preview")).GetBitmap();
            EXPECT_EQ(std::pair(preview.GetWidth(), preview.GetHeight()), std::pair(95, 100));

            editor.Type("tc1", "15");
            editor.Click("buttonupdate");
            // Only the 12 of the first line has become 15. The other numbers, the names and the
            // second line are written back as they were.
            EXPECT_EQ(ReadFile(table), "65 3 15 4 5 0 0 quarter #\n66 1 1 1 1 0 0 half #\n");
            EXPECT_EQ(TopOfBox(editor), top - 3) << "the box is drawn anew, three pixels higher";
            EXPECT_EQ(Screen().GetFont(FontSlot::Music).GetMetrics(65).up, 15) << "the screen reads the table again";

            editor.Click("checkbox1");
            EXPECT_EQ(TopOfBox(editor), top - 3) << "unticked, the box stays until the preview is drawn again";
            editor.Select("symbol_list", "half");
            // Choosing another glyph draws the preview anew, and now the unticked box is
            // respected: no red pixel is found.
            EXPECT_EQ(TopOfBox(editor), -1);

            editor.Type("tc2", "7");
            editor.Click("buttoncancel");
            Settle();
            EXPECT_FALSE(FindTopWindow("tableedit"));
            EXPECT_EQ(ReadFile(table), "65 3 15 4 5 0 0 quarter #\n66 1 1 1 1 0 0 half #\n") << "Cancel writes nothing";
        }
        ASSERT_TRUE(EditFontDetails(std::make_unique<FontDetails>(), FontSlot::Music));
        {
            Window editor = Opened("tableedit");
            editor.Select("symbol_list", "half");
            editor.Type("tc6", "-2");
            editor.Click("buttonOK");
            Settle();
            EXPECT_FALSE(FindTopWindow("tableedit"));
            // The field for the vertical shift is the last number of its line. The first line
            // still has the 15 that the first editor applied.
            EXPECT_EQ(ReadFile(table), "65 3 15 4 5 0 0 quarter #\n66 1 1 1 1 0 -2 half #\n");
        }
    }
    // The folder of this block has gone, so the screen reads the tables again. Otherwise the
    // changed measures would be used by the rest of the program.
    Screen().ReloadFontTables(FontSlot::Music);

    // Without a table nothing is listed, and Apply with no glyph chosen still writes the table.
    const OwnFontFolder fonts;
    ASSERT_TRUE(EditFontDetails(std::make_unique<FontDetails>(), FontSlot::Music));
    Window editor = Opened("tableedit");
    EXPECT_THAT(editor.Items("symbol_list"), ElementsAre());
    // Apply with nothing in the list writes a table without lines. The file must exist afterwards
    // and be empty.
    editor.Click("buttonupdate");
    EXPECT_EQ(ReadFile(fonts / "musica__.tbl"), "");
    editor.Click("buttoncancel");
    Settle();
    Screen().ReloadFontTables(FontSlot::Music);
}

// Opens the link dialog twice on a note that has a link. An emptied address is not a way to remove
// the link: the old one stays. A new address replaces it.
TEST_F(DialogAnswers, AnAddressEmptiedInTheLinkDialogLeavesTheFiguresLinkAndANewOneReplacesIt)
{
    score.Write("C5/4");
    Nota& note = score.Note(1, 0);
    note.SetLink("http://localhost/");
    // Runs the dialog with one typed address and returns the link that the note has afterwards.
    // The text is copied into the script, which runs while the dialog is open. The choice is
    // clicked first, before the address is typed.
    const auto answer = [this, &note](const std::string& typed) {
        InNextDialog([typed](Window window) {
            window.Click("choice");
            window.Type("extlink", typed);
            window.Click("button6");
        });
        dialogs.RunLinkDlg(note);
        return note.GetLink();
    };
    EXPECT_EQ(answer(""), "http://localhost/");
    EXPECT_EQ(answer("http://localhost/other"), "http://localhost/other");
}

}  // namespace
}  // namespace partora

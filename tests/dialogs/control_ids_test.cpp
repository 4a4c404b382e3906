// The editing dialogs keep the names, identifiers and labels of their controls, by which handlers, tests and
// accessibility tools find them.
#include "dialogs/dialog_test.h"
#include "dialogs/entry_dialogs.h"
#include "dialogs/measure_sequence_dialog.h"
#include "dialogs/page_box_dialogs.h"
#include "dialogs/placement_dialogs.h"
#include "dialogs/range_dialogs.h"
#include "symbols/legat_quadra.h"
#include "symbols/legatura.h"
#include "symbols/line_spanner.h"
#include "symbols/nota.h"

#include <gmock/gmock.h>
#include <wx/button.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace partora {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using Items = std::vector<std::string>;

// Both tests of identifiers go through Modeless or Modal, which differ only in how the dialog is
// reached and closed, and both end in Expect. TEST_F builds a new fixture for each test, so the
// score and dialogs inherited from DialogTest start afresh, and what one test writes into the
// score can't reach the next.
class ControlIds : public DialogTest {
protected:
    /// Each line: the control's name, its identifier and, for a button, a check box, a radio box, a label or a frame,
    /// its text.
    static void Expect(const WindowDriver& window, int dialogId, const std::vector<std::string>& lines)
    {
        // Control names such as buttonOK recur in several dialogs, so a failure below needs the
        // window's title to tell them apart.
        SCOPED_TRACE(window.Title());
        // Zero means that the dialog's own identifier is left unchecked; the controls are still
        // compared.
        if (dialogId != 0) {
            EXPECT_EQ(window.Window().GetId(), dialogId);
        }
        for (const std::string& expected : lines) {
            // Only the first space splits the line, so a label may hold spaces itself: "cb1 6002
            // Print View" gives the name cb1. Control names therefore can't contain one.
            const std::string name = expected.substr(0, expected.find(' '));
            const wxWindow& control = window.Control(name);
            std::string line = Format("%s %d", name, control.GetId());
            // The actual line is rebuilt in the format of the expected one, so a single comparison
            // covers name, identifier and text. "buttonOK 123 OK" is built as "buttonOK 123" plus
            // " OK", while a combo box stops at "comboDuration 107". The space is added even when
            // the label is empty, which is why entries such as "radioSize 119 " must keep their
            // trailing space.
            if (dynamic_cast<const wxButton*>(&control) || dynamic_cast<const wxCheckBox*>(&control) ||
                dynamic_cast<const wxStaticText*>(&control) || dynamic_cast<const wxStaticBox*>(&control) ||
                dynamic_cast<const wxRadioBox*>(&control))
                line += " " + FromWx(control.GetLabel());
            EXPECT_EQ(line, expected);
        }
    }

    void Modeless(const std::function<void()>& open, const std::string& name, int dialogId,
                  const std::vector<std::string>& lines)
    {
        // The opening call has to return with the window still showing, because Opened looks it up
        // by name straight afterwards and throws if it isn't there.
        open();
        Expect(Opened(name), dialogId, lines);
        // ProcessEvent runs the close handler before it returns. wxWidgets puts off deleting a
        // destroyed top-level window until later event processing, hence the Settle before the
        // next dialog is opened.
        wxCloseEvent close(wxEVT_CLOSE_WINDOW);
        Opened(name).Window().GetEventHandler()->ProcessEvent(close);
        Settle();
    }

    void Modal(const std::function<void()>& run, int dialogId, const std::vector<std::string>& lines)
    {
        // The check is registered before run() because a modal dialog keeps control until it ends,
        // so a statement after run() would come too late to see it. The lambda copies the
        // identifier and the lines.
        InNextDialog([=](const WindowDriver& window) { Expect(window, dialogId, lines); });
        run();
    }
};

TEST_F(ControlIds, TheFigureMeasureAndSpannerDialogs)
{
    score.Write("C5/4 r/4 D5 E5");
    // The list takes ownership through the unique_ptr, and the references point at the objects it
    // holds. They stay usable in the lambdas below as long as the spanners remain in the score.
    // All three run from figure 0 to figure 2 of measure 1, across the rest.
    auto& spanners = score.Part().GetSpanners();
    DrawObject& slur = *spanners.Add(std::make_unique<Legatura>(), score.Figure(1, 0), score.Figure(1, 2));
    IntEsteso& tuplet = *spanners.Add(std::make_unique<LegatQuadra>(3, true), score.Figure(1, 0), score.Figure(1, 2));
    IntEsteso& bend = *spanners.Add(std::make_unique<Bend>(), score.Figure(1, 0), score.Figure(1, 2));
    Modeless([&] { score.Note(1, 0).Inspect(); }, "editnote", 0,
             {"comboDuration 107", "comboStaff 109", "comboStatus 110", "comboColor 111", "comboNotehead 112",
              "radioSize 119 ", "radioStem 120 ", "checkAcciaccatura 122 Acciaccatura", "buttonOK 123 OK",
              "buttonCancel 124 Cancel", "buttonApply 127 Apply"});
    // Figures count from zero within the measure, so index 1 is the r/4 of the score text. That it
    // is a rest is what brings up editrest instead of editnote.
    Modeless([&] { score.Figure(1, 1).Inspect(); }, "editrest", 6003,
             {"comboDuration 6009", "comboStatus 6011", "comboColor 6012", "comboStaff 6013", "radioSize 6015 ",
              "buttonOK 6016 OK", "buttonCancel 6017 Cancel", "buttonApply 6018 Apply"});
    // Identifiers are distinct only within one dialog: 102 is staff1 here, number in the tuplet
    // dialog and buttonOK in the marker dialog. That's why controls are looked up by name and the
    // identifier is compared afterwards.
    Modeless([&] { score.Measure(1).Inspect(); }, "editmeasuredlg", 0,
             {"staff1 102", "staff2 110", "staff3 111", "ID_BUTTONOK 106 OK", "ID_BUTTONCANC 107 Cancel",
              "cb1 6002 Print View", "cb2 6003 Comp. View", "cb3 6004 Print View", "cb4 6005 Comp. View",
              "timesignature 6009"});
    Modeless([&] { slur.Inspect(); }, "EditSlurDialog", 0,
             {"text_p1y 110", "text_p2y 112", "buttonCancel 114 Cancel", "buttonOk 117 Ok", "buttonApply 6001 Apply",
              "comboLine 6014", "radioUpDown 6016 Draw", "dyleft 6017", "dyright 6018", "dxleft 6019", "dxright 6020"});
    Modeless([&] { ShowEditTupletDlg(tuplet, true, false, true); }, "dtuplet", 0,
             {"button7 6083 OK", "button5 6084 Cancel", "number 102", "draw 6002 Draw a line over the tuplet",
              "radioUpDown 18912 Draw", "dxleft 18913", "dxright 18914", "dy 18915", "buttonApply 18919 Apply"});
    Modeless([&] { ShowEditMarkersDlg(score.Figure(1, 0), true, false, true); }, "editmarker", 0,
             {"buttonOK 102 OK", "buttonCancel 103 Cancel", "radioUpDown 104 Draw", "buttonApply 120 Apply", "dx 6001",
              "dy 6002"});
    // The first four controls and dy match the marker dialog in name and number. The difference is
    // the horizontal offset: dx 6001 there, dxleft 6001 and dxright 6005 here.
    Modeless([&] { OpenEditHorizontalsDlg(tuplet, true, false, false); }, "edithorizontal", 0,
             {"buttonOK 102 OK", "buttonCancel 103 Cancel", "radioUpDown 104 Draw", "buttonApply 120 Apply",
              "dxleft 6001", "dxright 6005", "dy 6002"});
    Modeless([&] { OpenEditIntervalsDlg(bend, true, false); }, "editinterval", 0,
             {"comboLine 104", "radioUpDown 105 Draw", "buttonOK 106 OK", "buttonCancel 107 Cancel",
              "buttonApply 122 Apply", "dxleft 6001", "dyleft 6002", "dxright 6003", "dyright 6004"});
}

TEST_F(ControlIds, TheEntryRangeBoxAndSequenceDialogs)
{
    score.Write("C5/4 D5 E5 F5");
    Modal([] { TimeSignDlg().Run(); }, 0,
          {"checkbox_int 101 ", "buttonOk 103 Ok", "textctrl_ext 107", "textctrl_int 109", "button13 112 Cancel"});
    // Labels are compared letter by letter, so "Canc" here, and "Ok" as against "OK" elsewhere,
    // are part of what is pinned.
    Modal([] { KeySignDlg().Run(); }, 106, {"Armat_lb 107", "Ok_b 108 OK", "Canc_b 111 Canc"});
    Modal([] { RunAddPartDlg(); }, 0,
          {"input_partname 102", "choice_staves 103", "ok_button 6001 OK", "cancel_button 6002 Cancel"});
    // These four lines also stand in the list for dtuplet, so renumbering a control in both
    // dialogs means changing both lists.
    Modal([] { RunTupletDlg(true); }, 0,
          {"button7 6083 OK", "button5 6084 Cancel", "number 102", "radioUpDown 18912 Draw"});
    // The infotext line pins the text shown on opening, with a count of 1. The space after \xB0
    // also ends the hex escape; a hex digit in its place would be read as part of it.
    Modal([] { RunBeamingRangeDlg(); }, 0,
          {"startmeasure 102", "endmeasure 103", "Start 107 Start", "End 108 End", "okbutton 104 OK",
           "cancelbutton 105 Cancel", "SingleChoice 10600 Single", "infotext 6003 N\xB0 of measures = 1",
           "partselect 10603", "ForceUnbeaming 10605 Force Unbeaming"});
    // The picture and text dialogs share the window identifier 105 and the numbers of x, y and
    // their two buttons, where OK is 118 and Cancel 117. Drag differs: 6004 here, 6001 in the text
    // dialog.
    Modal([] { CasellaImgDlg().Run(); }, 105,
          {"x 107", "y 109", "width 111", "height 113", "button18 118 OK", "button19 117 Cancel", "path 6001",
           "button2 6002 ...", "Drag 6004 Drag", "statictext7 106 X", "statictext9 108 Y", "statictext11 110 Width",
           "statictext13 112 Height", "statictext3 6003 Image Path:", "staticbox2 6005 Position",
           "staticbox3 6006 Dimensions"});
    Modal([] { CasellaTxtDlg().Run(); }, 105,
          {"x 107", "y 109", "font 114 Font", "choice 115", "testo 116", "button18 118 OK", "button19 117 Cancel",
           "Drag 6001 Drag", "statictext7 106 X", "statictext9 108 Y", "statictext20 119 Align"});
    Modal(
        [] {
            RunEttMeasureDlg({1, 2}, 4);
        },
        109,
        {"lb 111", "new 114 New", "delete 115 Delete", "save 116 Save", "ok 117 OK", "cancel 118 Cancel", "from 120",
         "to 121"});
}

TEST_F(ControlIds, ThePageBoxDialogsHaveARaisedBorderAndATitleBarWithItsMenuAndResize)
{
    // The style flags are set once the dialogs are constructed, so neither has to be run.
    const CasellaImgDlg picture;
    const CasellaTxtDlg text;
    // A braced list needs one element type, so both pointers are cast to the common base; the
    // long{} around the flags below does the same for constants of differing types.
    for (const wxDialog* dialog : {static_cast<const wxDialog*>(&picture), static_cast<const wxDialog*>(&text)}) {
        for (const long flag : {long{wxRAISED_BORDER}, long{wxCAPTION}, long{wxRESIZE_BORDER}, long{wxSYSTEM_MENU}})
            EXPECT_TRUE(dialog->HasFlag(flag)) << FromWx(dialog->GetName()) << " " << flag;
    }
}

TEST_F(ControlIds, EachListOffersItsItemsInTheOrderOfTheirCodes)
{
    score.Write("C5/4 r/4 D5 E5");
    // The note and rest dialogs are both held to these 16 colours, from White at index 0 to Light
    // Yellow at 15. Position counts as well as content, so an item inserted or moved fails the
    // test even if the others are untouched.
    const Items colours = {"White",       "Black", "Grey",   "Dark Grey",   "Green",   "Light Green",
                           "Water Green", "Blue",  "Cyan",   "Violet",      "Magenta", "Red",
                           "Orange",      "Brown", "Yellow", "Light Yellow"};
    const Items statuses = {"Normal", "Graced", "Hidden", "Ghosted"};
    const auto expectStep = [](const WindowDriver& window) {
        // The step control is found under wxSpinCtrl, the name wxWidgets gives a spin control by
        // default, so giving it a name of its own would break this lookup. The cast to a reference
        // throws if the control found is of another type.
        const auto& step = dynamic_cast<const wxSpinCtrl&>(window.Control("wxSpinCtrl"));
        EXPECT_EQ(std::pair(step.GetMin(), step.GetMax()), std::pair(-24, 24));
        EXPECT_TRUE(step.HasFlag(wxSP_ARROW_KEYS));
    };
    score.Note(1, 0).Inspect();
    const WindowDriver note = Opened("editnote");
    EXPECT_THAT(note.Items("comboDuration"),
                ElementsAre("2 - Breve", "1 - Semibreve", "1/2 - Minima", "1/4 - Semiminima", "1/8 - Croma",
                            "1/16 - Semicroma", "1/32 - Biscroma", "1/64 - SemibisCroma", "1/128 - Fusa"));
    EXPECT_EQ(note.Items("comboStatus"), statuses);
    EXPECT_EQ(note.Items("comboColor"), colours);
    EXPECT_THAT(note.Items("comboNotehead"),
                ElementsAre("Classic", "Alphanum", "Alphanum_Square", "Alphanum_Reverse", "Circlex", "Cluster", "X",
                            "Croix", "Ddiesis", "Diamond", "Triang", "Triang_Up", "Triang_Down", "Triang_Left",
                            "Triang_Right", "Triang_Round", "Moon", "Plus", "Rhythmic", "Square"));
    EXPECT_THAT(note.Items("comboStaff"), ElementsAre("1"));
    EXPECT_THAT(note.Items("radioSize"), ElementsAre("Large", "Small"));
    EXPECT_THAT(note.Items("radioStem"), ElementsAre("Up", "Down", "Beam 1/2", "Beam 2/3"));
    expectStep(note);
    note.Click("buttonCancel");

    score.Figure(1, 1).Inspect();
    const WindowDriver rest = Opened("editrest");
    // The rest list is not the note list with extras at the end: two multi-measure entries come
    // first and there is no Breve, so "1/4 - Semiminima" is at index 4 here but 3 for a note. An
    // index from one list can't be used in the other.
    EXPECT_THAT(rest.Items("comboDuration"),
                ElementsAre("4 measures", "2 measures", "1 - Semibreve", "1/2 - Minima", "1/4 - Semiminima",
                            "1/8 - Croma", "1/16 - Semicroma", "1/32 - Biscroma", "1/64 - Semibiscroma", "1/128 - Fusa",
                            "Generic rest"));
    EXPECT_EQ(rest.Items("comboStatus"), statuses);
    EXPECT_EQ(rest.Items("comboColor"), colours);
    EXPECT_THAT(rest.Items("radioSize"), ElementsAre("Large", "Small"));
    expectStep(rest);
    rest.Click("buttonCancel");

    score.Measure(1).Inspect();
    const WindowDriver measure = Opened("editmeasuredlg");
    // The loop includes 25, giving "1" to "25", and all three staff lists must match it in full.
    Items lines;
    for (int count = 1; count <= 25; ++count)
        lines.push_back(Format("%d", count));
    for (const char* staff : {"staff1", "staff2", "staff3"})
        EXPECT_EQ(measure.Items(staff), lines) << staff;
    EXPECT_THAT(measure.Items("timesignature"), ElementsAre("Normal", "Hidden", "Always Visible"));
    measure.Click("ID_BUTTONCANC");
    Settle();

    // Fifteen major keys run from seven sharps to seven flats, then fifteen minor keys in the same
    // order, so a relative minor is 15 places after its major: Major C is at index 7, Minor A at
    // 22. One more entry follows the keys, making 31.
    InNextDialog([](const WindowDriver& window) {
        EXPECT_THAT(window.Items("Armat_lb"),
                    ElementsAre("Major C#", "Major F#", "Major B", "Major E", "Major A", "Major D", "Major G",
                                "Major C", "Major F", "Major Bb", "Major Eb", "Major Ab", "Major Db", "Major Gb",
                                "Major Cb", "Minor A#", "Minor D#", "Minor G#", "Minor C#", "Minor F#", "Minor B",
                                "Minor E", "Minor A", "Minor D", "Minor G", "Minor C", "Minor F", "Minor Bb",
                                "Minor Eb", "Minor Ab", ""));
    });
    KeySignDlg().Run();
    InNextDialog([](const WindowDriver& window) {
        EXPECT_THAT(window.Items("choice_staves"), ElementsAre("1", "2", "3"));
        // Besides the items, the entry selected on opening is pinned, as it is for the alignment
        // choice below.
        EXPECT_EQ(window.Value("choice_staves"), "1");
    });
    RunAddPartDlg();
    InNextDialog([](const WindowDriver& window) {
        EXPECT_THAT(window.Items("choice"), ElementsAre("Left", "Right", "Centre"));
        EXPECT_EQ(window.Value("choice"), "Left");
    });
    CasellaTxtDlg().Run();
}

}  // namespace
}  // namespace partora

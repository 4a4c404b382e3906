#include "fretmap/chord_form.h"

#include "base/directories.h"
#include "support/gui/gui_test.h"
#include "support/recorded_prompts.h"

#include <wx/spinctrl.h>

namespace fretmap {
namespace {

using namespace partora;
using ChordForm = GuiTest;

/// A new form, once it is on the screen.
TForm1& ShownForm()
{
    auto* form = new TForm1;
    form->Show();
    GuiTest::AwaitMapped(*form);
    return *form;
}

TEST_F(ChordForm, AChordIsChosenChangedByMouseAndInserted)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(CopyFile(DataDir() / "font" / kChordsFileName, folder / "mine.dat"));
    RecordedPrompts prompts;
    prompts.paths = {folder / "mine"};

    const WindowDriver form(ShownForm());
    auto& diagram = dynamic_cast<DiagramPanel&>(form.Control("Panel"));
    const auto press = [&](int x, int y, wxEventType button = wxEVT_LEFT_DOWN) {
        Settle();
        wxMouseEvent event(button);
        event.SetPosition(diagram.ToPanel({x, y}));
        diagram.ProcessWindowEvent(event);
    };
    EXPECT_EQ(form.Items("Notes"), Items{"Nothing"});
    EXPECT_FALSE(form.IsEnabled("BtnNew"));

    form.Click("BtnFil");
    form.Select("Names", "Cm");
    form.Select("Notes", "F");
    EXPECT_EQ(form.Value("Names"), "Fm");
    form.Look("fretmap");

    form.Select("Notes", "A");
    press(136, 64);  // the muted string's mark
    EXPECT_FALSE(form.IsEnabled("BtnIns"));
    press(232, 20);  // the name
    form.Type("EdName", "Amine");
    press(296, 190);                    // the last string, third row
    press(296, 296, wxEVT_RIGHT_DOWN);  // its finger, which answers only the left button
    Settle();
    EXPECT_FALSE(wxWindow::FindWindowByName("EdF6", &diagram));
    press(296, 296);
    const wxWindow& fingers = form.Control("EdF6");
    EXPECT_EQ(fingers.GetPosition().y, diagram.ToPanel({0, 286}).y) << "over the finger";
    EXPECT_EQ(fingers.GetSize().y, 2 * fingers.GetCharHeight());
    form.Select("EdF6", "4");
    form.Look("fretmap-finger");
    press(200, 140, wxEVT_RIGHT_DOWN);
    press(232, 80);   // the nut
    press(318, 105);  // its lower arrow, twice
    press(318, 105);
    form.Look("fretmap-position");
    form.Type("Comment", "by hand");
    form.Click("BtnIns");

    const auto written = ChordsFile(folder / "mine.dat").GetVariants(6, "Amine");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].shape.FormatText(), "Amine oo2213 36 2 772314");
    EXPECT_EQ(written[0].comment, "by hand");
    EXPECT_EQ(form.Value("Names"), "Amine");
}

/// A form with a new chord "C" on six strings, at the nut.
class NewChordForm : public GuiTest {
protected:
    NewChordForm()
    {
        prompts.paths = {folder / "mine.dat"};
        form.Window().Show();
        AwaitMapped(form.Window());
        form.Click("BtnFil");
        form.Click("BtnNew");
        Settle();
    }

    wxPoint InPanel(int x, int y) const { return diagram.ToPanel({x, y}); }
    /// A press of the left button at that point of the diagram, with what the form has to do before and after.
    void Press(int x, int y)
    {
        Settle();
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.SetPosition(InPanel(x, y));
        diagram.ProcessWindowEvent(event);
        Settle();
    }

    TemporaryFolder folder;
    RecordedPrompts prompts;
    const WindowDriver form{*new TForm1};
    DiagramPanel& diagram = dynamic_cast<DiagramPanel&>(form.Control("Panel"));
};

TEST_F(NewChordForm, PutsTheNutBesideTheFirstString)
{
    const ScreenShot shown = TakeScreenShot(diagram);
    ASSERT_GT(shown.height, 0);
    const auto at = [&](int x, int y) {
        const wxPoint point = InPanel(x, y);
        return shown.At(point.x, point.y);
    };
    // Strings from x = 136 to 296; the nut, 161 wide, starts one pixel right of the first one.
    EXPECT_EQ(at(136, 80), 0xFFFFFFu);
    EXPECT_EQ(at(137, 80), 0u);
    EXPECT_EQ(at(297, 80), 0u);
    EXPECT_EQ(at(298, 80), 0xFFFFFFu);
    EXPECT_EQ(at(136, 100), 0u) << "the first string";
}

TEST_F(NewChordForm, DrawsAStoppedStringAsADotInsideItsFretRow)
{
    Press(296, 100);  // the last string, first row
    diagram.Update();
    const ScreenShot shown = TakeScreenShot(diagram);
    ASSERT_GT(shown.height, 0);
    const auto at = [&](int x, int y) {
        const wxPoint point = InPanel(x, y);
        return shown.At(point.x, point.y);
    };
    // A dot 22 wide and 30 high from (285, 89), six pixels left of its string.
    EXPECT_EQ(std::tuple(at(290, 104), at(290, 95), at(290, 113)), std::tuple(0u, 0u, 0u));
    EXPECT_EQ(std::tuple(at(283, 104), at(290, 88), at(290, 120)), std::tuple(0xFFFFFFu, 0xFFFFFFu, 0xFFFFFFu));
}

TEST_F(NewChordForm, EditsTheNameOverTheName)
{
    Press(232, 20);
    const wxWindow& box = form.Control("EdName");
    const wxRect shortName = box.GetRect();
    EXPECT_EQ(shortName.GetRight() + 1, diagram.GetClientSize().x - 10);
    EXPECT_GT(shortName.x, InPanel(232 - 32, 0).x) << "where the narrow name starts";

    form.Type("EdName", "Cmaj7sus4");
    Settle();
    EXPECT_LT(box.GetRect().x, shortName.x) << "it follows the longer name's left edge";
    EXPECT_EQ(box.GetRect().GetRight() + 1, diagram.GetClientSize().x - 10);
    form.Look("fretmap-name");
}

TEST_F(NewChordForm, EditsTheNameAndAFingerInTheSerifOfTheDiagram)
{
    // The toolkit keeps a size in points, so the pixels are compared as it converts them in that face.
    const auto pixels = [](int size) {
        return wxFont(wxFontInfo(wxSize(0, size)).FaceName("Times New Roman")).GetPixelSize().y;
    };
    Press(232, 20);  // the name
    const wxFont name = form.Control("EdName").GetFont();
    EXPECT_EQ(std::pair(name.GetFaceName(), name.GetPixelSize().y), std::pair(wxString("Times New Roman"), pixels(32)));
    Press(296, 190);  // a dot on the last string, whose finger then shows below the board
    Press(296, 296);
    // The finger's chooser takes the finger's font, 16 points.
    const wxFont finger = form.Control("EdF6").GetFont();
    EXPECT_EQ(std::pair(finger.GetFaceName(), finger.GetPixelSize().y),
              std::pair(wxString("Times New Roman"), pixels(21)));

    wxMouseEvent intoComment(wxEVT_LEFT_DOWN);
    form.Control("Comment").ProcessWindowEvent(intoComment);
    Settle();
    EXPECT_FALSE(wxWindow::FindWindowByName("EdF6", &diagram)) << "a click into the comment closes the chooser";
}

TEST_F(NewChordForm, TellsWhatEachPartOfTheDiagramDoes)
{
    const auto hintAt = [&](int x, int y) {
        Settle();
        diagram.Update();
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetPosition(InPanel(x, y));
        diagram.ProcessWindowEvent(motion);
        return diagram.GetToolTipText();
    };
    wxMouseEvent barre(wxEVT_RIGHT_DOWN);
    barre.SetPosition(InPanel(168, 100));  // the second string in the first row starts a barre to the last
    diagram.ProcessWindowEvent(barre);
    struct Case {
        int x, y;
        wxString hint;
    };
    for (const auto& [x, y, hint] : {
             Case{250, 200, wxString::FromUTF8("Left Click to set frets, Right to set \"barr\u00e8\"")},
             {232, 80, "Click to change..."},   // the nut
             {136, 64, "Click to change..."},   // an open string's mark
             {168, 296, "Click to change..."},  // the finger of the barre's first string
             {232, 20, "Click to modify..."},   // the name
             {232, 70, "Click to erase"},       // the barre
         })
        EXPECT_EQ(hintAt(x, y), hint) << x << "," << y;

    wxMouseEvent erase(wxEVT_RIGHT_DOWN);  // the barre answers any button
    erase.SetPosition(InPanel(232, 70));
    diagram.ProcessWindowEvent(erase);
    EXPECT_EQ(hintAt(232, 70), "Click to change...") << "the barre is gone, the open string's mark is left";
}

TEST_F(NewChordForm, ThePositionsArrowsStayWhereTheyOpenedWhileThePositionChanges)
{
    Press(232, 80);   // the nut, whose arrows open at its right end
    Press(320, 100);  // the lower one: one fret away from the nut
    Press(327, 88);   // the upper one, still under the nut's end, and right of where the position's text has them
    form.Click("BtnIns");
    const auto written = ChordsFile(folder / "mine.dat").GetVariants(6, "C");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].shape.position, 0);
}

TEST_F(NewChordForm, TheMiddleButtonWorksTheNutAndTheBarreButLeavesTheBoardAlone)
{
    const auto press = [&](int x, int y, wxEventType button) {
        Settle();
        wxMouseEvent event(button);
        event.SetPosition(InPanel(x, y));
        diagram.ProcessWindowEvent(event);
        Settle();
    };
    Press(296, 190);  // the last string, third row
    Press(296, 296);  // its finger's chooser
    press(200, 140, wxEVT_MIDDLE_DOWN);
    EXPECT_FALSE(wxWindow::FindWindowByName("EdF6", &diagram)) << "the press closes the chooser and sets no dot";
    press(168, 100, wxEVT_RIGHT_DOWN);  // a barre from the second string
    press(232, 70, wxEVT_MIDDLE_DOWN);  // erases it
    press(232, 80, wxEVT_MIDDLE_DOWN);  // the nut opens its arrows
    Press(320, 100);                    // the lower one
    form.Click("BtnIns");
    const auto written = ChordsFile(folder / "mine.dat").GetVariants(6, "C");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].shape.FormatText(), "C o1ooo3 00 1 717771");
}

TEST_F(ChordForm, TheFingersChooserSelectsTheFingerShownAndNothingForAStringWithout)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "mine.dat", "G; 6; 1; 32ooo3; 0; 792777;\n"));
    RecordedPrompts prompts;
    prompts.paths = {folder / "mine.dat"};
    const WindowDriver form(ShownForm());
    auto& diagram = dynamic_cast<DiagramPanel&>(form.Control("Panel"));
    form.Click("BtnFil");
    const auto chooserOf = [&](int x) -> wxListBox& {
        Settle();
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.SetPosition(diagram.ToPanel({x, 296}));
        diagram.ProcessWindowEvent(event);
        Settle();
        return dynamic_cast<wxListBox&>(form.Control(Format("EdF%d", (x - 136) / 32 + 1)));
    };
    // The focus must not select a finger that the string does not have.
    EXPECT_EQ(chooserOf(136).GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(chooserOf(168).GetStringSelection(), "T");
    form.Click("BtnIns");
    EXPECT_EQ(ChordsFile(folder / "mine.dat").GetVariants(6, "G").at(1).shape.FormatText(), "G 32ooo3 00 0 792777");
}

TEST_F(ChordForm, TheNumbersOfStringsAndOfTheVariantChangeOnlyByTheirArrows)
{
    const WindowDriver form(ShownForm());
    for (const char* name : {"NStrings", "Vars"}) {
        auto& spin = dynamic_cast<wxSpinCtrl&>(form.Control(name));
        spin.Enable();
        const wxPoint text = spin.ClientToScreen({spin.GetCharWidth(), spin.GetSize().y / 2});
        const std::string keys = Format("xdotool mousemove %d %d click 1 key End BackSpace 2 5", text.x, text.y);
        ASSERT_EQ(std::system(keys.c_str()), 0);
        for (int round = 0; round < 10; ++round) {
            wxMilliSleep(15);
            Settle();
        }
        EXPECT_EQ(FromWx(spin.GetTextValue()), std::to_string(spin.GetValue())) << name;
        EXPECT_EQ(spin.GetValue(), spin.GetMin() == 2 ? 6 : 1) << name;
    }
    auto& strings = dynamic_cast<wxSpinCtrl&>(form.Control("NStrings"));
    const wxPoint up = strings.ClientToScreen({strings.GetSize().x - 10, strings.GetSize().y / 2});
    ASSERT_EQ(std::system(Format("xdotool mousemove %d %d click 1", up.x, up.y).c_str()), 0);
    for (int round = 0; round < 10; ++round) {
        wxMilliSleep(15);
        Settle();
    }
    EXPECT_EQ(strings.GetValue(), 7) << "the arrows still count";
}

TEST_F(ChordForm, WithoutAFileEveryNumberOfStringsFindsNothing)
{
    const WindowDriver form(ShownForm());
    for (const char* strings : {"4", "9"}) {
        form.Type("NStrings", strings);
        EXPECT_EQ(std::pair(form.Items("Notes"), form.Items("Names")), std::pair(Items{"Nothing"}, Items{"Nothing"}))
            << strings;
        EXPECT_FALSE(form.IsEnabled("Notes") || form.IsEnabled("Names") || form.IsEnabled("Vars") ||
                     form.IsEnabled("Comment") || form.IsEnabled("BtnIns") || form.IsEnabled("BtnNew"))
            << strings;
    }
    EXPECT_EQ(form.Value("Comment"), "");
}

TEST_F(ChordForm, IsAFixedWindowWhoseButtonsSayWhatTheyDoAndWhoseExitEndsIt)
{
    const WindowDriver form(ShownForm());
    EXPECT_EQ(form.Title(), "FretMap");
    const wxWindow& frame = form.Window();
    EXPECT_TRUE(frame.HasFlag(wxSYSTEM_MENU) && frame.HasFlag(wxMINIMIZE_BOX));
    EXPECT_FALSE(frame.HasFlag(wxRESIZE_BORDER) || frame.HasFlag(wxMAXIMIZE_BOX));
    for (const auto& [control, hint] : {std::pair{"BtnNew", "Prepare for a new chord"},
                                        {"BtnIns", "Write to the file"},
                                        {"BtnFil", "Open your Chords File"},
                                        {"Comment", "Click to modify..."},
                                        {"BtnExt", ""}})
        EXPECT_EQ(form.Control(control).GetToolTipText(), hint) << control;
    form.Click("BtnExt");
    EXPECT_FALSE(form.IsOpen());
}

TEST_F(ChordForm, ShowsEachControlInItsFontAndTheHeadingsInNavy)
{
    struct Case {
        const char* control;
        const char* face;
        int pixels;
        wxFontWeight weight;
        wxFontStyle style;
    };
    const WindowDriver form(*new TForm1);
    for (const auto& [control, face, pixels, weight, style] : {
             Case{"StaticText4", "BankGothic Md BT", 16, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL},
             Case{"NStrings", "Tahoma", 21, wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL},
             Case{"Vars", "Tahoma", 21, wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL},
             Case{"Notes", "Tahoma", 21, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL},
             Case{"Names", "Tahoma", 21, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL},
             Case{"BtnNew", "Arial", 13, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_ITALIC},
             Case{"BtnExt", "Arial", 13, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_ITALIC},
             Case{"Comment", "Arial", 19, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_ITALIC},
         }) {
        const wxFont font = form.Control(control).GetFont();
        EXPECT_EQ(font.GetFaceName(), face) << control;
        // The toolkit keeps a size in points, so the pixels are compared as it converts them.
        EXPECT_EQ(font.GetPixelSize().y, wxFont(wxFontInfo(wxSize(0, pixels))).GetPixelSize().y) << control;
        EXPECT_EQ(std::pair(font.GetWeight(), font.GetStyle()), std::pair(weight, style)) << control;
    }
    for (const char* heading : {"StaticText4", "StaticText1", "StaticText2", "StaticText3"})
        EXPECT_EQ(form.Control(heading).GetForegroundColour(), wxColour(0, 0, 128)) << heading;
}

}  // namespace
}  // namespace fretmap

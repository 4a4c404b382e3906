#include "fretmap/chord_form.h"

#include "base/directories.h"
#include "support/gui/gui_test.h"
#include "support/recorded_prompts.h"

namespace fretmap {
namespace {

using namespace partora;
using ChordForm = GuiTest;

TEST_F(ChordForm, AChordIsChosenChangedByMouseAndInserted)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(CopyFile(DataDir() / "font" / kChordsFileName, folder / "mine.dat"));
    RecordedPrompts prompts;
    prompts.paths = {folder / "mine"};

    const WindowDriver form(*new TForm1);
    form.Window().Show();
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

    const auto written = DitaFile(folder / "mine.dat").GetVariants(6, "Amine");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].shape.FormatText(), "Amine oo2213 36 2 772314");
    EXPECT_EQ(written[0].comment, "by hand");
    EXPECT_EQ(form.Value("Names"), "Amine");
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

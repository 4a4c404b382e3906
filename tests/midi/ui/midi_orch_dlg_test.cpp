/*
 * Drives the mixer dialog and checks what it shows and what it writes back to a score. Some tests
 * queue a script with InNextDialog and then open the dialog modally, so the script has to be
 * registered first and has to end with a click on ok or cancel. Others build a MidiOrchDlg, hand
 * it a score and call its handlers directly, with no modal loop. Parts and table rows count from
 * zero, while strips and their buttons count from one on each page of sixteen.
 */
#include "midi/ui/midi_orch_dlg.h"

#include "base/ui/active_frame.h"

#include "support/gui/gui_test.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

namespace partora {
namespace {

using MixerTest = GuiTest;

// A control of another type makes the reference cast throw std::bad_cast, so the test fails there
// and no null pointer is ever dereferenced.
wxListCtrl& Table(const WindowDriver& mixer)
{
    return dynamic_cast<wxListCtrl&>(mixer.Control("list"));
}

// Sends the event straight to the table without moving the mouse. The event's own column is left
// unset, so the cell's corner in m_pointDrag is what tells which column was hit.
void RightClick(wxListCtrl& table, long row, int column)
{
    wxRect cell;
    table.GetSubItemRect(row, column, cell);
    wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, table.GetId());
    click.m_itemIndex = row;
    click.m_pointDrag = cell.GetPosition();
    table.ProcessWindowEvent(click);
}

/// Shown parts, the first a violin on channel 3 at volume 90; the dynamic levels from 10 to 100.
ScoreContent Parts(int count)
{
    ScoreContent score;
    for (int place = 1; place <= count; ++place)
        score.parts.AppendPart(std::make_unique<Spartito>(1, place == 1 ? "Violin" : ""));
    // Needs a count of at least 1, or there is no first part to fill in. Programs count from zero
    // and the numbers in the table from one, so 40 is listed as "Violin (41)".
    MidiInfo& violin = score.parts.GetFirst()->midi;
    violin.SetCode(40);
    violin.SetChannel(3);
    violin.SetVolume(90);
    return score;
}

// Here row is the index among all parts, hidden ones included. After a hidden part it is one more
// than the table row: table row 17 can be part 18.
const MidiInfo& Midi(const ScoreContent& score, int row)
{
    return score.parts.GetAt(row)->midi;
}

TEST_F(MixerTest, ChoosesInstrumentsAndASoloAcrossPages)
{
    InNextDialog([](const WindowDriver& mixer) {
        EXPECT_EQ(Table(mixer).GetItemText(0, 3), "Violin (41)");
        RightClick(Table(mixer), 1, 3);
        mixer.Select("instrument", "Lead 1 (square) (81)");
        RightClick(Table(mixer), 1, 4);
        mixer.Select("channel", "Ch. 9");
        mixer.Click("page");
        // Eighteen rows leave two for the second page; strip 3 would be row 19.
        EXPECT_FALSE(mixer.IsEnabled("solo3"));
        // Strip 2 of the second page is row 16 + 2 = 18. Its solo also mutes the rows of the page
        // that is out of sight.
        mixer.Click("solo2");
        mixer.Click("page");
        const auto button = [&](const char* name) -> CtrlButton& {
            return dynamic_cast<CtrlButton&>(mixer.Control(name));
        };
        EXPECT_TRUE(button("mute2").GetState()) << "muted by the solo of row 18";
        EXPECT_EQ(button("mute2").GetForegroundColour(), *wxRED);
        // Unmuting row 2 by hand lets it play beside the solo and does not end the solo, which is
        // still lit when the second page returns.
        mixer.Click("mute2");
        EXPECT_FALSE(button("mute2").GetState());
        EXPECT_EQ(button("mute2").GetForegroundColour(), *wxBLACK);
        EXPECT_FALSE(button("solo1").GetState());
        EXPECT_EQ(Table(mixer).GetItemText(17, 1), "Solo");
        mixer.Click("page");
        EXPECT_TRUE(button("solo2").GetState());
        EXPECT_EQ(button("solo2").GetForegroundColour(), wxColour(0, 160, 0));
        mixer.Click("page");
        EXPECT_EQ(Table(mixer).GetId(), 1);
        // Opens the instrument choice once more and picks nothing, so it is still pending when OK
        // is clicked.
        RightClick(Table(mixer), 2, 3);
        mixer.Look("midi_orchestration");
        mixer.Click("ok");
    });
    // Of 19 parts, the one at index 2 is hidden, which leaves 18 rows. Rows 0 and 1 are parts 0
    // and 1, and from row 2 on each row is the part one index higher.
    ScoreContent score = Parts(18);
    score.parts.GetAt(2)->shown = false;
    score.parts.AppendPart(std::make_unique<Spartito>(1, ""));
    EXPECT_TRUE(OrchestrationMixer().Edit(score, {}));
    // The chosen entry is split at its last number: "Lead 1 (square) (81)" gives program 81 - 1 =
    // 80 and a name that keeps its trailing space.
    EXPECT_EQ(std::tuple(Midi(score, 1).GetCode(), Midi(score, 1).GetName(), Midi(score, 1).GetChannel()),
              std::tuple(80, "Lead 1 (square) ", 9));
    EXPECT_TRUE(Midi(score, 0).mute && !Midi(score, 1).mute && Midi(score, 17).mute && !Midi(score, 18).mute &&
                Midi(score, 18).GetSolo())
        << "row 18 is the part after the hidden one";
    EXPECT_EQ(std::tuple(Midi(score, 0).GetVolume(), Midi(score, 18).trackIndex), std::tuple(90, 17));
    EXPECT_FALSE(Midi(score, 2).mute) << "a hidden part has no row";

    // A second score built the same way serves as the reference, since the first one is handed to
    // the mixer to edit.
    const ScoreContent asGiven = Parts(18);
    ScoreContent cancelled = Parts(18);
    InNextDialog([](const WindowDriver& mixer) {
        mixer.Click("mute1");
        mixer.Click("cancel");
    });
    EXPECT_FALSE(OrchestrationMixer().Edit(cancelled, {}));
    EXPECT_EQ(Orchestration::Of(cancelled), Orchestration::Of(asGiven));

    for (const auto& [button, result] : {std::pair{"ok", 5100}, {"cancel", 5101}}) {
        MidiOrchDlg mixer;
        ScoreContent shown = Parts(18);
        mixer.SetScore(shown);
        InNextDialog([button = button](const WindowDriver& dialog) { dialog.Click(button); });
        EXPECT_EQ(mixer.ShowModal(), result) << button;
    }
}

TEST_F(MixerTest, ShowsTheInstrumentOfEachPartThatHasANameOrAProgramAndKeepsFileValuesWithinMidi)
{
    struct Case {
        std::string name;
        int program;
        // Whether the part carries an instrument name. The name's text is not shown; it only makes
        // program 0 count as a chosen piano and not as "(None)".
        bool named;
        int channel;
        int volume;
        std::string instrument, shownChannel;
        int volumeOnStrip;
    };
    const Case cases[] = {
        {"Oboe", 0, true, 2, 64, "Acoustic Grand Piano (1)", "Ch. 2", 64},
        {"", 5, false, 15, 0, "Electric Piano 2 (6)", "Ch. 15", 0},
        {"Horn", -1, true, 0, 127, "(None)", "Ch. 0", 127},
        {"Flute", 0, false, 0, 127, "(None)", "Ch. 0", 127},
        // What a file may hold beyond the mixer's choices: the nearest that it offers.
        {"Tuba", 130, true, 16, 200, "Gunshot (128)", "Ch. 15", 127},
    };
    ScoreContent score;
    for (const Case& row : cases) {
        auto part = std::make_unique<Spartito>(1, row.name);
        part->midi.SetCode(row.program);
        if (row.named)
            part->midi.SetName("Custom");
        part->midi.SetChannel(row.channel);
        part->midi.SetVolume(row.volume);
        score.parts.AppendPart(std::move(part));
    }
    MidiOrchDlg mixer;
    mixer.SetScore(score);
    const wxListCtrl& table = Table(WindowDriver(mixer));
    // Five rows fit on the first page, so row 0 belongs to "volume1" and no paging is needed.
    for (long row = 0; row < std::ssize(cases); ++row) {
        const Case& expected = cases[row];
        const auto& strip = dynamic_cast<wxSlider&>(*mixer.FindWindow(Format("volume%ld", row + 1)));
        EXPECT_EQ(std::tuple(table.GetItemText(row, 2), table.GetItemText(row, 3), table.GetItemText(row, 4),
                             strip.GetValue()),
                  std::tuple(wxString(expected.name.empty() ? "(None)" : expected.name), wxString(expected.instrument),
                             wxString(expected.shownChannel), expected.volumeOnStrip))
            << row;
    }
    // OK writes into the score passed to SetScore, which therefore has to outlive this call.
    mixer.OnOK();
    // The listed name replaces "Custom". Program 0 does not count as a set code, so the name alone
    // tells this piano from a part without an instrument.
    EXPECT_EQ(std::tuple(Midi(score, 0).GetName(), Midi(score, 0).GetCode(), Midi(score, 0).IsCodeSet()),
              std::tuple("Acoustic Grand Piano ", 0, false));
    // Program -1 means no instrument even with a name present, and OK clears that name.
    EXPECT_EQ(std::tuple(Midi(score, 2).GetName(), Midi(score, 2).GetCode()), std::tuple("", -1));
    // The limited values are written back although nobody touched the row: 130 becomes 127,
    // channel 16 becomes 15 and volume 200 becomes 127.
    EXPECT_EQ(std::tuple(Midi(score, 4).GetCode(), Midi(score, 4).GetChannel(), Midi(score, 4).GetVolume()),
              std::tuple(127, 15, 127));
}

TEST_F(MixerTest, OffersOneChoiceAtATimeAndALeftClickPutsItAway)
{
    ScoreContent score = Parts(2);
    InNextDialog([](const WindowDriver& mixer) {
        wxListCtrl& table = Table(mixer);
        std::vector<wxString> headings;
        for (int column = 0; column < table.GetColumnCount(); ++column) {
            wxListItem item;
            item.SetMask(wxLIST_MASK_TEXT);
            table.GetColumn(column, item);
            headings.push_back(item.GetText());
        }
        EXPECT_EQ(headings, std::vector<wxString>({"Trk", "Mute", "Track Name", "Instrument", "Channel"}));
        EXPECT_EQ(std::vector({table.GetItemText(0, 0), table.GetItemText(1, 0)}), std::vector<wxString>({"1", "2"}));

        // Both choices are found by name below the table, so they have to be its descendants;
        // otherwise the null result would be dereferenced.
        wxWindow& instruments = *table.FindWindow("instrument");
        wxWindow& channels = *table.FindWindow("channel");
        RightClick(table, 0, 3);
        RightClick(table, 1, 4);
        EXPECT_TRUE(instruments.IsShown());
        EXPECT_FALSE(channels.IsShown()) << "not while the other is offered";

        wxRect cell;
        table.GetSubItemRect(1, 1, cell);
        wxUIActionSimulator user;
        // The simulator takes screen coordinates, while the cell's rectangle is relative to the
        // table. The point lies 4 pixels in and halfway down, well inside the Mute cell of the
        // second row.
        user.MouseMove(table.ClientToScreen(cell.GetPosition() + wxPoint(4, cell.height / 2)));
        Settle();
        user.MouseClick();
        Settle();
        EXPECT_FALSE(instruments.IsShown()) << "a click elsewhere in the list";
        mixer.Click("cancel");
    });
    EXPECT_FALSE(OrchestrationMixer().Edit(score, {}));
}

TEST_F(MixerTest, BelongsToTheMainWindowWhicheverWindowIsActive)
{
    auto* main = new wxFrame(nullptr, wxID_ANY, "partora");
    auto* score = new wxFrame(nullptr, wxID_ANY, "Main Score");
    wxTheApp->SetTopWindow(main);
    struct : DialogOwner {
        wxWindow* Get() const override { return window; }
        wxWindow* window = nullptr;
    } inUse;
    // The provided owner is deliberately not the top window, so a mixer that took its parent from
    // DialogOwner would fail the check.
    inUse.window = score;
    const Provide<DialogOwner> owner(inUse);
    {
        // The inner block ends the mixer's life before its parent goes. A wxWindow deletes its
        // children, which must not happen to an object on the stack.
        const MidiOrchDlg mixer;
        EXPECT_EQ(mixer.GetParent(), main);
    }
    wxTheApp->SetTopWindow(nullptr);
    score->Destroy();
    main->Destroy();
    // Destroy defers the deletion of a frame, so pending events are processed before the test
    // ends.
    Settle();
}

TEST_F(MixerTest, ASavedSoloShowsPlayUntilItIsSoloedAgain)
{
    ScoreContent score = Parts(3);
    score.parts.GetAt(0)->midi.SetSolo(true);
    score.parts.GetAt(1)->midi.SetSolo(true);
    score.parts.GetAt(1)->midi.mute = true;
    InNextDialog([](const WindowDriver& mixer) {
        const auto status = [&](long row) { return Table(mixer).GetItemText(row, 1); };
        EXPECT_EQ(status(0), "Play");
        EXPECT_EQ(status(1), "Mute");
        mixer.Click("mute2");
        EXPECT_EQ(status(1), "Play") << "a solo that is no longer muted";
        // Two clicks leave the first part unmuted but without its solo, so solo3 then mutes it.
        // The second part still has its solo and plays on.
        mixer.Click("mute1");
        mixer.Click("mute1");
        mixer.Click("solo3");
        EXPECT_EQ(std::vector({status(0), status(1), status(2)}), std::vector<wxString>({"Mute", "Play", "Solo"}))
            << "the other solos stay as they are";
        mixer.Click("ok");
    });
    EXPECT_TRUE(OrchestrationMixer().Edit(score, {}));
    EXPECT_TRUE(Midi(score, 0).mute && !Midi(score, 0).GetSolo() && Midi(score, 1).GetSolo() && !Midi(score, 1).mute &&
                Midi(score, 2).GetSolo());
}

TEST_F(MixerTest, ItsStripsFollowThePageAndKeepEveryRowsVolumeAndFlags)
{
    MidiOrchDlg mixer;
    ScoreContent score = Parts(18);
    mixer.SetScore(score);
    const auto label = [&](const char* name) { return mixer.FindWindow(name)->GetLabel(); };
    const auto state = [&](const char* name) { return dynamic_cast<CtrlButton&>(*mixer.FindWindow(name)).GetState(); };
    EXPECT_EQ(dynamic_cast<wxSlider&>(*mixer.FindWindow("volume1")).GetValue(), 90);
    EXPECT_EQ(dynamic_cast<wxSlider&>(*mixer.FindWindow("PPP")).GetValue(), 20);
    EXPECT_EQ(mixer.GetTitle(), "Midi Orchestration");
    EXPECT_TRUE(mixer.HasFlag(wxCAPTION) && mixer.HasFlag(wxSYSTEM_MENU) && !mixer.HasFlag(wxRESIZE_BORDER));
    std::vector<wxString> frames;
    // A lambda cannot name itself, so it receives itself as self. The explicit void is needed
    // because the recursive call comes before a return type could be deduced.
    const auto findFrames = [&frames](const wxWindow& window, const auto& self) -> void {
        for (const wxWindow* child : window.GetChildren()) {
            if (child->GetName() == "groupBox")
                frames.push_back(child->GetLabel());
            self(*child, self);
        }
    };
    findFrames(mixer, findFrames);
    EXPECT_EQ(frames, std::vector<wxString>({"Mixer", "Dynamic Settings"}));

    mixer.OnSolo(1);
    EXPECT_TRUE(state("solo1") && !state("mute1") && state("mute2"));
    mixer.OnVolume(2, 55);
    // Strip 0 is the master volume, which belongs to no row.
    mixer.OnVolume(0, 40);
    mixer.OnPage();
    // The button names the rows it leads to, not those on view: with rows 17 and 18 showing, it
    // offers the first page.
    EXPECT_EQ(label("page"), "1-->16");
    EXPECT_TRUE(state("mute1") && state("mute2")) << "rows 17 and 18, muted by the solo of row 1";
    // On this page strip 1 is rows[16] and strip 2 is rows[17], so row 17 gets volume 33 and row
    // 18 is unmuted.
    mixer.OnVolume(1, 33);
    mixer.OnMute(2);
    mixer.OnPage();
    EXPECT_EQ(label("page"), "17-->32");
    EXPECT_EQ(dynamic_cast<wxSlider&>(*mixer.FindWindow("volume2")).GetValue(), 55);

    const Orchestration& result = mixer.GetShown();
    EXPECT_EQ(std::tuple(result.rows[1].volume, result.rows[16].volume, result.rows[0].volume), std::tuple(55, 33, 90));
    EXPECT_TRUE(result.rows[0].solo && result.rows[16].mute && !result.rows[17].mute);
    EXPECT_EQ(mixer.GetMasterVolume(), 40) << "the master volume changes no row";
    EXPECT_EQ(Table(WindowDriver(mixer)).GetItemText(0, 1), "Solo");
    EXPECT_FALSE(Midi(score, 0).GetSolo()) << "nothing is written before OK";

    dynamic_cast<wxSlider&>(*mixer.FindWindow("FFFF")).SetValue(95);
    // SetValue moves a wxSlider without sending an event, so the one a user's drag would cause is
    // built by hand.
    wxCommandEvent moved(wxEVT_SLIDER, mixer.FindWindow("FFFF")->GetId());
    moved.SetInt(95);
    mixer.FindWindow("FFFF")->ProcessWindowEvent(moved);
    mixer.OnOK();
    EXPECT_TRUE(Midi(score, 0).GetSolo() && Midi(score, 16).mute && Midi(score, 1).GetVolume() == 55);
    EXPECT_EQ(score.GetDynamicVolume(9), 95);

    mixer.OnPlayAll();
    EXPECT_TRUE(std::ranges::none_of(mixer.GetShown().rows, [](const auto& row) { return row.mute || row.solo; }));
}

TEST_F(MixerTest, AScoreOfMoreThanThirtyTwoPartsGetsAPageMore)
{
    MidiOrchDlg mixer;
    ScoreContent score = Parts(34);
    mixer.SetScore(score);
    const auto label = [&](const char* name) { return mixer.FindWindow(name)->GetLabel(); };
    mixer.OnPage();
    EXPECT_EQ(label("page"), "33-->48");
    mixer.OnPage();
    EXPECT_EQ(label("page"), "1-->16") << "the third page shows rows 33 and 34";
    EXPECT_TRUE(wxWindow::FindWindowByLabel("T34", &mixer) && !wxWindow::FindWindowByLabel("T2", &mixer));
    EXPECT_TRUE(mixer.FindWindow("volume2")->IsEnabled() && !mixer.FindWindow("volume3")->IsEnabled())
        << "strips without a row are off";
    // Kept as a copy, because a reference could follow the changes and would then compare equal to
    // itself.
    const Orchestration before = mixer.GetShown();
    // On the third page strip 3 would be row 32 + 3 = 35 of 34, so these calls have no row to act
    // on.
    mixer.OnMute(3);
    mixer.OnSolo(16);
    mixer.OnVolume(3, 10);
    EXPECT_EQ(mixer.GetShown(), before) << "and change nothing";
    // Strip 2 is row 34, the part at index 33.
    mixer.OnVolume(2, 44);
    mixer.OnOK();
    EXPECT_EQ(std::tuple(Midi(score, 33).GetVolume(), Midi(score, 33).trackIndex), std::tuple(44, 33));
}

}  // namespace
}  // namespace partora

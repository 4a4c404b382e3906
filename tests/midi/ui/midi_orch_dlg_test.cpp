#include "midi/ui/midi_orch_dlg.h"

#include "support/gui/gui_test.h"

#include <wx/listctrl.h>

namespace partora {
namespace {

using MixerTest = GuiTest;

wxListCtrl& Table(const WindowDriver& mixer)
{
    return dynamic_cast<wxListCtrl&>(mixer.Control("list"));
}

void RightClick(wxListCtrl& table, long row, int column)
{
    wxRect cell;
    table.GetSubItemRect(row, column, cell);
    wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, table.GetId());
    click.m_itemIndex = row;
    click.m_pointDrag = cell.GetPosition();
    table.ProcessWindowEvent(click);
}

Orchestration EighteenParts()
{
    Orchestration orchestration{std::vector<Orchestration::Row>(18), {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}};
    orchestration.rows[0] = {"Violin", 40, 3, 90};
    return orchestration;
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
        EXPECT_FALSE(mixer.IsEnabled("solo3"));
        mixer.Click("solo2");
        mixer.Click("page");
        const auto button = [&](const char* name) -> CtrlButton& {
            return dynamic_cast<CtrlButton&>(mixer.Control(name));
        };
        EXPECT_TRUE(button("mute2").GetState()) << "muted by the solo of row 18";
        EXPECT_EQ(button("mute2").GetForegroundColour(), *wxRED);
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
        RightClick(Table(mixer), 2, 3);
        mixer.Look("midi_orchestration");
        mixer.Click("ok");
    });
    const auto rows = OrchestrationMixer().Edit(EighteenParts()).value().rows;
    EXPECT_EQ(rows[1].program, 80);
    EXPECT_EQ(rows[1].channel, 9);
    EXPECT_TRUE(rows[0].mute && !rows[1].mute && rows[16].mute && !rows[17].mute && rows[17].solo);
    EXPECT_EQ(rows[0].volume, 90);

    InNextDialog([](const WindowDriver& mixer) { mixer.Click("cancel"); });
    EXPECT_FALSE(OrchestrationMixer().Edit(EighteenParts()));

    for (const auto& [button, result] : {std::pair{"ok", 5100}, {"cancel", 5101}}) {
        MidiOrchDlg mixer;
        mixer.SetScore(EighteenParts());
        InNextDialog([button = button](const WindowDriver& shown) { shown.Click(button); });
        EXPECT_EQ(mixer.ShowModal(), result) << button;
    }
}

TEST_F(MixerTest, ASavedSoloShowsPlayUntilItIsSoloedAgain)
{
    Orchestration orchestration{std::vector<Orchestration::Row>(3), {}};
    orchestration.rows[0].solo = true;
    orchestration.rows[1] = {.mute = true, .solo = true};
    InNextDialog([](const WindowDriver& mixer) {
        const auto status = [&](long row) { return Table(mixer).GetItemText(row, 1); };
        EXPECT_EQ(status(0), "Play");
        EXPECT_EQ(status(1), "Mute");
        mixer.Click("mute2");
        EXPECT_EQ(status(1), "Play") << "a solo that is no longer muted";
        mixer.Click("mute1");
        mixer.Click("mute1");
        mixer.Click("solo3");
        EXPECT_EQ(std::vector({status(0), status(1), status(2)}), std::vector<wxString>({"Mute", "Play", "Solo"}))
            << "the other solos stay as they are";
        mixer.Click("ok");
    });
    const auto rows = OrchestrationMixer().Edit(orchestration).value().rows;
    EXPECT_TRUE(rows[0].mute && !rows[0].solo && rows[1].solo && !rows[1].mute && rows[2].solo);
}

TEST_F(MixerTest, ItsStripsFollowThePageAndKeepEveryRowsVolumeAndFlags)
{
    MidiOrchDlg mixer;
    mixer.SetScore(EighteenParts());
    const auto label = [&](const char* name) { return mixer.FindWindow(name)->GetLabel(); };
    const auto state = [&](const char* name) { return dynamic_cast<CtrlButton&>(*mixer.FindWindow(name)).GetState(); };
    EXPECT_EQ(dynamic_cast<wxSlider&>(*mixer.FindWindow("volume1")).GetValue(), 90);
    EXPECT_EQ(dynamic_cast<wxSlider&>(*mixer.FindWindow("PPP")).GetValue(), 20);
    EXPECT_EQ(mixer.GetTitle(), "Midi Orchestration");
    EXPECT_TRUE(mixer.HasFlag(wxCAPTION) && mixer.HasFlag(wxSYSTEM_MENU) && !mixer.HasFlag(wxRESIZE_BORDER));
    std::vector<wxString> frames;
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
    mixer.OnVolume(0, 40);
    mixer.OnPage();
    EXPECT_EQ(label("page"), "1-->16");
    EXPECT_TRUE(state("mute1") && state("mute2")) << "rows 17 and 18, muted by the solo of row 1";
    mixer.OnVolume(1, 33);
    mixer.OnMute(2);
    mixer.OnPage();
    EXPECT_EQ(label("page"), "17-->32");
    EXPECT_EQ(dynamic_cast<wxSlider&>(*mixer.FindWindow("volume2")).GetValue(), 55);

    const Orchestration& result = mixer.Result();
    EXPECT_EQ(std::tuple(result.rows[1].volume, result.rows[16].volume, result.rows[0].volume), std::tuple(55, 33, 90));
    EXPECT_TRUE(result.rows[0].solo && result.rows[16].mute && !result.rows[17].mute);
    EXPECT_EQ(mixer.GetMasterVolume(), 40) << "the master volume changes no row";
    EXPECT_EQ(Table(WindowDriver(mixer)).GetItemText(0, 1), "Solo");

    mixer.OnPlayAll();
    EXPECT_TRUE(std::ranges::none_of(mixer.Result().rows, [](const auto& row) { return row.mute || row.solo; }));
}

}  // namespace
}  // namespace partora

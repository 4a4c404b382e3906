/*
 * Runs the mixer on a copy of a score's orchestration, which goes back into the score only on OK.
 * `SetScore` takes the copy and fills the controls; after that, faders and buttons change the
 * copy, and `ShowPage` brings table, strips and page button into line with it. The strips are a
 * fixed set of controls that show one page of rows at a time, so handlers turn a strip number,
 * counted from 1, into a row with `RowOf` after `HasRow` has confirmed that it exists.
 */
#include "midi/ui/midi_orch_dlg.h"

#include "base/ui/active_frame.h"
#include "base/ui/dialog.h"
#include "midi/song.h"
#include "midi/ui/list_ctrl.h"

#include <wx/app.h>

namespace partora {
namespace {

constexpr int kFullDynamicVolume = 100;
constexpr std::array<const char*, kDynamicLevels> kDynamicNames{"PPPP", "PPP", "PP", "P",   "MP",
                                                                "MF",   "F",   "FF", "FFF", "FFFF"};

// Those of the strips count on from the page button, the solo base and the master volume.
constexpr int kPlayAllId = 9999;
constexpr int kPageId = 10000;
// Mute buttons take the ids from 10001 and solo buttons those from 10100, so the blocks stay apart
// for up to 99 strips.
constexpr int kFirstSoloId = 10100;
constexpr int kOkId = 10200;
constexpr int kCancelId = 10201;
constexpr int kMasterId = 10300;
/// The name of both frames.
constexpr const char* kGroupBox = "groupBox";

wxSlider* MakeFader(wxWindow* parent, const ControlName& name, int most, int lines)
{
    // The fader starts at its greatest value. `wxSL_INVERSE` puts that at the top, where a
    // vertical slider otherwise has its least.
    return new wxSlider(parent, name.id, most, 0, most, wxDefaultPosition, {-1, lines * parent->GetCharHeight()},
                        wxSL_VERTICAL | wxSL_INVERSE, wxDefaultValidator, name.name);
}

wxSizer* Stack(std::initializer_list<wxWindow*> controls)
{
    // The sizer belongs to whatever layout it is added to; the controls already have their parent
    // window.
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (wxWindow* control : controls)
        column->Add(control, wxSizerFlags().CentreHorizontal().Border(wxBOTTOM, 2));
    return column;
}

}  // namespace

CtrlButton::CtrlButton(wxWindow* parent, const ControlName& name, Role role, Action action)
    : wxButton(parent, name.id, role == Role::Mute ? "M" : "S", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
               wxDefaultValidator, name.name),
      m_role(role)
{
    // A click does not light the button by itself: the action changes the orchestration, and
    // `ShowPageButtons` then calls `SetState`.
    Bind(wxEVT_BUTTON, [action = std::move(action)](wxEvent&) { action(); });
    SetState(false);
}

void CtrlButton::SetState(bool on)
{
    m_on = on;
    const wxColour lit = m_role == Role::Mute ? *wxRED : wxColour(0, 160, 0);
    SetForegroundColour(on ? lit : *wxBLACK);
}

// Unless it is given a parent, it belongs to the program's main window, whichever score window it was opened from.
MidiOrchDlg::MidiOrchDlg(std::string_view title, wxWindow* parent)
    : Dialog("midi_orchestration", title, parent ? parent : wxTheApp->GetTopWindow(), kFixedDialogStyle)
{
    // The table keeps a reference to this vector. `SetScore` may assign a new orchestration, since
    // that replaces the contents and not the vector itself.
    m_table = new ListCtrl(Body().Parent(), m_orchestration.rows);
    m_table->SetMinSize(Body().Measure({96, 8}));
    Body().Add(m_table, {}, Stretch::Yes);
    AddStrips(Body().Box({"Mixer", kGroupBox}).Row());
    AddDynamics(Body().Box({"Dynamic Settings", kGroupBox}).Row());

    m_pageButton = AddExtra({"page", kPageId}, "17-->32", [this] { OnPage(); });
    AddExtra({"play_all", kPlayAllId}, "Play All", [this] { OnPlayAll(); });
    AddOk({"ok", kOkId}, [this] {
        WriteScore();
        return true;
    });
    AddCancel({"cancel", kCancelId});
    // Comes last because it uses the table, the strips and the page button.
    ShowPage();
}

void MidiOrchDlg::SetScore(ScoreContent& score)
{
    // Only the pointer is kept, so the score must live until the dialog has written to it.
    m_score = &score;
    m_orchestration = Orchestration::Of(score);
    m_page = 0;
    // The new score may have another number of parts, so the lines are made afresh and not just
    // rewritten.
    m_table->Fill();
    // `ShowPage` leaves these faders alone, as they do not depend on the page.
    for (int level = 0; level < kDynamicLevels; ++level)
        m_dynamics[level]->SetValue(m_orchestration.dynamicVolumes[level]);
    ShowPage();
}

void MidiOrchDlg::OnOK()
{
    WriteScore();
    Finish(true);
}

void MidiOrchDlg::WriteScore()
{
    // Before `SetScore` there is nothing to write to.
    if (m_score)
        m_orchestration.ApplyTo(*m_score);
}

void MidiOrchDlg::OnMute(int strip)
{
    // On a page that is not full, the strips past the last part have no row to change.
    if (!HasRow(strip))
        return;
    m_orchestration.ToggleMute(RowOf(strip));
    ShowPage();
}

void MidiOrchDlg::OnSolo(int strip)
{
    if (!HasRow(strip))
        return;
    m_orchestration.ToggleSolo(RowOf(strip));
    ShowPage();
}

void MidiOrchDlg::OnPlayAll()
{
    m_orchestration.PlayAll();
    ShowPage();
}

void MidiOrchDlg::OnPage()
{
    m_page = NextPage();
    ShowPage();
}

// Strip 0 is the master fader. Nothing is shown again afterwards: the moved fader already stands
// right, and the table has no column for volumes.
void MidiOrchDlg::OnVolume(int strip, int volume)
{
    if (strip == 0)
        m_masterVolume = volume;
    else if (HasRow(strip))
        m_orchestration.rows[RowOf(strip)].volume = volume;
}

int MidiOrchDlg::NextPage() const
{
    // The first page leads to the second even when no row is there; later pages go on only while
    // rows remain, then return to the first. With 16 strips, 40 rows give pages 0, 1, 2, 0, and 10
    // rows give 0, 1, 0.
    return m_page == 0 || RowOf(kStrips + 1) < m_orchestration.rows.size() ? m_page + 1 : 0;
}

void MidiOrchDlg::AddStrips(Form row)
{
    constexpr int kFaderLines = 6;
    wxWindow* parent = row.Parent();
    wxSlider* master = MakeFader(parent, {"master", kMasterId}, kMidiDataMax, kFaderLines);
    master->Bind(wxEVT_SLIDER, [this](wxCommandEvent& event) { OnVolume(0, event.GetInt()); });
    row.Add(Stack({new wxStaticText(parent, wxID_ANY, "Master Volume"), master}));
    // Counts from 1, as 0 means the master in `OnVolume`; `m_strips` holds strip n at n - 1.
    for (int strip = 1; strip <= kStrips; ++strip) {
        const Strip controls{
            new wxStaticText(parent, wxID_ANY, Format("T%d", strip)),
            MakeFader(parent, {Format("volume%d", strip), kMasterId + strip}, kMidiDataMax, kFaderLines),
            new CtrlButton(parent, {Format("mute%d", strip), kPageId + strip}, CtrlButton::Role::Mute,
                           [this, strip] { OnMute(strip); }),
            new CtrlButton(parent, {Format("solo%d", strip), kFirstSoloId + strip - 1}, CtrlButton::Role::Solo,
                           [this, strip] { OnSolo(strip); })};
        controls.volume->Bind(wxEVT_SLIDER, [this, strip](wxCommandEvent& event) { OnVolume(strip, event.GetInt()); });
        row.Add(Stack({controls.label, controls.volume, controls.mute, controls.solo}));
        m_strips.push_back(controls);
    }
}

void MidiOrchDlg::AddDynamics(Form row)
{
    constexpr int kFaderLines = 5;
    // A level is the index of its name, its volume and its fader alike, so the faders must be
    // stored in this order.
    for (int level = 0; level < kDynamicLevels; ++level) {
        wxSlider* fader = MakeFader(row.Parent(), kDynamicNames[level], kFullDynamicVolume, kFaderLines);
        fader->Bind(wxEVT_SLIDER,
                    [this, level](wxCommandEvent& event) { m_orchestration.dynamicVolumes[level] = event.GetInt(); });
        row.Add(Stack({new wxStaticText(row.Parent(), wxID_ANY, kDynamicNames[level]), fader}));
        m_dynamics.push_back(fader);
    }
}

void MidiOrchDlg::ShowPageVolumes()
{
    for (int strip = 1; strip <= kStrips; ++strip) {
        const Strip& controls = m_strips[strip - 1];
        const bool exists = HasRow(strip);
        // Numbers run on past the last part: with 16 strips and 20 rows, the fifth strip of the
        // second page reads T21 and is disabled.
        controls.label->SetLabel(Format("T%zu", RowOf(strip) + 1));
        controls.volume->SetValue(exists ? m_orchestration.rows[RowOf(strip)].volume : 0);
        // The list's type is spelled out because the two pointers differ in type.
        for (wxWindow* control : std::initializer_list<wxWindow*>{controls.label, controls.volume})
            control->Enable(exists);
    }
}

void MidiOrchDlg::ShowPageButtons()
{
    for (int strip = 1; strip <= kStrips; ++strip) {
        const Strip& controls = m_strips[strip - 1];
        const bool exists = HasRow(strip);
        // `exists` is tested first, which keeps the index within the rows; a strip without a row
        // shows both buttons unlit.
        controls.mute->SetState(exists && m_orchestration.rows[RowOf(strip)].mute);
        controls.solo->SetState(exists && m_orchestration.rows[RowOf(strip)].solo);
        controls.mute->Enable(exists);
        controls.solo->Enable(exists);
    }
}

void MidiOrchDlg::ShowPage()
{
    m_table->ShowRows();
    // The label names the strips that the button leads to, not those on show: with 16 strips,
    // "17-->32" on the first page and "1-->16" on the last.
    m_pageButton->SetLabel(Format("%d-->%d", NextPage() * kStrips + 1, (NextPage() + 1) * kStrips));
    ShowPageVolumes();
    ShowPageButtons();
    Layout();
}

bool OrchestrationMixer::Edit(ScoreContent& score, const MixerWindow& window)
{
    // With a null parent the constructor falls back on the main window.
    MidiOrchDlg mixer(window.title, window.overActiveFrame ? ActiveFrame() : nullptr);
    mixer.SetScore(score);
    return mixer.Run();
}

}  // namespace partora

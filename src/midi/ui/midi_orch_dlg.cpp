#include "midi/ui/midi_orch_dlg.h"

#include "base/ui/dialog.h"
#include "midi/song.h"
#include "midi/ui/part_table.h"

namespace partora {
namespace {

constexpr int kStrips = 16;
constexpr int kFullDynamicVolume = 100;
constexpr std::array<const char*, kDynamicLevels> kDynamicNames{"PPPP", "PPP", "PP", "P",   "MP",
                                                                "MF",   "F",   "FF", "FFF", "FFFF"};

// Those of strips count on from the first strip's.
constexpr int kPlayAllId = 9999;
constexpr int kPageId = 10000;
constexpr int kFirstMuteId = 10001;
constexpr int kFirstSoloId = 10100;
constexpr int kOkId = 10200;
constexpr int kCancelId = 10201;
constexpr int kMasterId = 10300;
constexpr int kFirstVolumeId = 10301;

wxSlider* MakeFader(wxWindow* parent, const ControlName& name, int most, int lines)
{
    return new wxSlider(parent, name.id, most, 0, most, wxDefaultPosition, {-1, lines * parent->GetCharHeight()},
                        wxSL_VERTICAL | wxSL_INVERSE, wxDefaultValidator, name.name);
}

wxSizer* Stack(std::initializer_list<wxWindow*> controls)
{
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
    Bind(wxEVT_BUTTON, [action = std::move(action)](wxEvent&) { action(); });
    SetState(false);
}

void CtrlButton::SetState(bool on)
{
    m_on = on;
    const wxColour lit = m_role == Role::Mute ? *wxRED : wxColour(0, 160, 0);
    SetForegroundColour(on ? lit : *wxBLACK);
}

namespace {

class Mixer : public Dialog {
public:
    explicit Mixer(Orchestration orchestration)
        : Dialog("midi_orchestration", "Midi Orchestration"), m_orchestration(std::move(orchestration))
    {
        m_table = new PartTable(Body().Parent(), m_orchestration.rows);
        m_table->SetMinSize(Body().Measure({96, 8}));
        Body().Add(m_table, {}, Stretch::Yes);
        AddStrips(Body().Box("Mixer").Row());
        AddDynamics(Body().Box("Dynamic Settings").Row());

        m_pageButton = AddExtra({"page", kPageId}, "17-->32", [this] {
            m_page = NextPage();
            ShowPage();
        });
        AddExtra({"play_all", kPlayAllId}, "Play All", [this] {
            m_orchestration.PlayAll();
            ShowPage();
        });
        AddOk({"ok", kOkId});
        AddCancel({"cancel", kCancelId});
        ShowPage();
    }

    const Orchestration& Result() const { return m_orchestration; }

private:
    struct Strip {
        wxStaticText* label;
        wxSlider* volume;
        CtrlButton* mute;
        CtrlButton* solo;
    };

    std::size_t RowOf(int strip) const { return m_page * kStrips + strip; }

    int NextPage() const { return m_page == 0 || RowOf(kStrips) < m_orchestration.rows.size() ? m_page + 1 : 0; }

    void AddStrips(Form row)
    {
        constexpr int kFaderLines = 6;
        wxWindow* parent = row.Parent();
        row.Add(Stack({new wxStaticText(parent, wxID_ANY, "Master Volume"),
                       MakeFader(parent, {"master", kMasterId}, kMidiDataMax, kFaderLines)}));
        for (int i = 0; i < kStrips; ++i) {
            const auto toggle = [this, i](auto change) {
                return [this, i, change] {
                    (m_orchestration.*change)(RowOf(i));
                    ShowPage();
                };
            };
            const Strip strip{
                new wxStaticText(parent, wxID_ANY, Format("T%d", i + 1)),
                MakeFader(parent, {Format("volume%d", i + 1), kFirstVolumeId + i}, kMidiDataMax, kFaderLines),
                new CtrlButton(parent, {Format("mute%d", i + 1), kFirstMuteId + i}, CtrlButton::Role::Mute,
                               toggle(&Orchestration::ToggleMute)),
                new CtrlButton(parent, {Format("solo%d", i + 1), kFirstSoloId + i}, CtrlButton::Role::Solo,
                               toggle(&Orchestration::ToggleSolo))};
            strip.volume->Bind(wxEVT_SLIDER, [this, i](wxCommandEvent& event) {
                m_orchestration.rows[RowOf(i)].volume = event.GetInt();
            });
            row.Add(Stack({strip.label, strip.volume, strip.mute, strip.solo}));
            m_strips.push_back(strip);
        }
    }

    void AddDynamics(Form row)
    {
        constexpr int kFaderLines = 5;
        for (int level = 0; level < kDynamicLevels; ++level) {
            wxSlider* fader = MakeFader(row.Parent(), kDynamicNames[level], kFullDynamicVolume, kFaderLines);
            fader->SetValue(m_orchestration.dynamicVolumes[level]);
            fader->Bind(wxEVT_SLIDER, [this, level](wxCommandEvent& event) {
                m_orchestration.dynamicVolumes[level] = event.GetInt();
            });
            row.Add(Stack({new wxStaticText(row.Parent(), wxID_ANY, kDynamicNames[level]), fader}));
        }
    }

    void ShowPage()
    {
        m_table->ShowRows();
        m_pageButton->SetLabel(Format("%d-->%d", NextPage() * kStrips + 1, (NextPage() + 1) * kStrips));
        for (int i = 0; i < kStrips; ++i) {
            const Strip& strip = m_strips[i];
            const bool exists = RowOf(i) < m_orchestration.rows.size();
            const Orchestration::Row row = exists ? m_orchestration.rows[RowOf(i)] : Orchestration::Row{.volume = 0};
            strip.label->SetLabel(Format("T%zu", RowOf(i) + 1));
            strip.volume->SetValue(row.volume);
            strip.mute->SetState(row.mute);
            strip.solo->SetState(row.solo);
            for (wxWindow* control :
                 std::initializer_list<wxWindow*>{strip.label, strip.volume, strip.mute, strip.solo})
                control->Enable(exists);
        }
        Layout();
    }

    Orchestration m_orchestration;
    PartTable* m_table;
    wxButton* m_pageButton;
    std::vector<Strip> m_strips;
    int m_page = 0;
};

}  // namespace

std::optional<Orchestration> MidiOrchDlg::Edit(const Orchestration& orchestration)
{
    Mixer mixer(orchestration);
    return mixer.Run() ? std::optional(mixer.Result()) : std::nullopt;
}

}  // namespace partora

/// The mixer: an instrument, a channel and a volume for each part, and the volumes of the dynamic marks.
#pragma once

#include "base/ui/dialog.h"
#include "base/ui/fields.h"
#include "midi/orchestration.h"
#include "midi/song.h"

#include <wx/button.h>
#include <wx/slider.h>
#include <wx/stattext.h>

namespace partora {

class ListCtrl;

/// A strip's mute or solo button. While it is on, its label lights up: red for mute, green for solo.
class CtrlButton : public wxButton {
public:
    enum class Role { Mute = 0, Solo = 1 };

    CtrlButton(wxWindow* parent, const ControlName& name, Role role, Action action);

    void SetState(bool on);
    bool GetState() const { return m_on; }

private:
    Role m_role;
    bool m_on = false;
};

/// The list of the shown parts above sixteen strips, which show the rows of one page at a time.
class MidiOrchDlg : public Dialog {
public:
    static constexpr int kStrips = 16;

    /// Without a parent it belongs to the program's main window.
    explicit MidiOrchDlg(std::string_view title = "Midi Orchestration", wxWindow* parent = nullptr);

    /// Shows the score's shown parts and dynamic volumes, on the first page. The score must outlive the dialog.
    void SetScore(ScoreContent& score);
    /// The rows and dynamic volumes as the user has left them so far.
    const Orchestration& GetShown() const { return m_orchestration; }
    int GetMasterVolume() const { return m_masterVolume; }

    /// The strips count from 1. One without a row does nothing.
    void OnMute(int strip);
    void OnSolo(int strip);
    void OnPlayAll();
    void OnPage();
    /// Strip 0 is the master volume.
    void OnVolume(int strip, int volume);
    /// Writes every row into its part and the dynamic volumes into the score, and closes with OK.
    void OnOK();
    void OnCancel() { Finish(false); }

    void ShowPageVolumes();
    void ShowPageButtons();

private:
    struct Strip {
        wxStaticText* label;
        wxSlider* volume;
        CtrlButton* mute;
        CtrlButton* solo;
    };

    void WriteScore();
    std::size_t RowOf(int strip) const { return static_cast<std::size_t>(m_page * kStrips + strip - 1); }
    /// The strips past the last row of the last page have none.
    bool HasRow(int strip) const { return RowOf(strip) < m_orchestration.rows.size(); }
    int NextPage() const;
    void AddStrips(Form row);
    void AddDynamics(Form row);
    /// The table, the page button and the strips as the rows are now.
    void ShowPage();

    ScoreContent* m_score = nullptr;
    Orchestration m_orchestration;
    ListCtrl* m_table;
    wxButton* m_pageButton;
    std::vector<Strip> m_strips;
    std::vector<wxSlider*> m_dynamics;
    int m_page = 0;
    int m_masterVolume = kMidiDataMax;
};

/// Edits the orchestration in the mixer.
class OrchestrationMixer : public OrchestrationEditor {
public:
    bool Edit(ScoreContent& score, const MixerWindow& window) override;
};

}  // namespace partora

/// The editor of a part's lyric, as the token text that binds its syllables to the notes or as plain words.
#pragma once

#include "base/files.h"
#include "core/score/spartito.h"

#include <wx/frame.h>
#include <wx/textctrl.h>

namespace partora {

/// A child of its score frame, and closed with it; or a window of its own, without a score.
class LyricFrame : public wxFrame {
public:
    /// It starts shown, empty and in the token view.
    explicit LyricFrame(wxFrame& scoreFrame);
    /// The editor that the main window opens, a top-level window with no part to link.
    LyricFrame();

    /// Takes the part's lyric and its distances, and edits them from now on.
    void SetLyric(Spartito& part);

private:
    LyricFrame(wxFrame* parent, const wxSize& size);

    void BuildBars();
    void OnCommand(int id);

    void ShowTokenText(const std::string& text);
    void SetTokenView(bool on);
    std::string GetTokenText() const;

    void OnNew();
    void OnOpen();
    void OnSave();
    void OnExportHTML();
    void OnSettings();
    void Link();

    wxTextCtrl* m_text;
    Handle<Spartito> m_part;
    double m_baseLine = 1;
    double m_lineDistance = 1;
    bool m_tokenView = true;
    std::string m_hiddenTokens;  ///< while the plain words are shown
    Path m_file;                 ///< the one last opened
};

}  // namespace partora

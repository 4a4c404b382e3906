/// The editor of a part's lyric, as the token text that binds its syllables to the notes or as plain words.
#pragma once

#include "base/files.h"
#include "core/score/spartito.h"

#include "base/ui/dialog.h"

#include <wx/frame.h>
#include <wx/textctrl.h>

namespace partora {

/// "Lyric Settings": the base line and the line distance that the lyric editor gives the part at its next link.
class LyrDlgInt : public Dialog {
public:
    /// Over the active window.
    LyrDlgInt();

    /// Shows the two numbers in its fields, as "%f" writes them.
    void Load(double baseLine, double lineDistance);
    /// Each is its field's leading number, 0 when the field starts with none.
    double GetBaseLine() const;
    double GetInterLine() const;

private:
    TextField m_baseLine;
    TextField m_interLine;
};

/// A child of its score frame, and closed with it; or a window of its own, without a score.
class LyricFrame : public wxFrame {
public:
    /// It starts shown, empty and in the token view.
    explicit LyricFrame(wxFrame& scoreFrame);
    /// The editor that the main window opens, a top-level window with no part to link.
    LyricFrame();

    /// An empty text in the token view.
    void StartNew();
    /// An empty text leaves the one shown as it is. The part's distances become the editor's.
    void SetLyric(const std::string& tokenText, Spartito& part);
    /// A new lyric of the part, to be typed in.
    void SetLanguage(const std::string& language, Spartito& part);
    void SetLineDistance(double lineDistance) { m_lineDistance = lineDistance; }
    /// Binds the part and, in the token view, has it sing the text that the editor holds.
    void Link(Spartito* part);

private:
    explicit LyricFrame(wxFrame* parent);

    void BuildBars();
    void OnCommand(int id);

    void ShowTokenText();
    void OnViewTokens() { ToggleTokens(); }
    void ToggleTokens();
    void CheckModified();
    /// What Save writes: in the plain view the tokens that it hides, so that a save does not lose them.
    std::string GetSavedForm() const;
    void TakeAsSaved(const std::string& text);

    void OnNew();
    void OnOpen();
    void OnSave();
    void SaveAs();
    void OnExportHTML();
    void OnLink() { Link(m_part.Get()); }
    void OnSettings();
    void OnExit();

    wxTextCtrl* m_text;
    Handle<Spartito> m_part;
    double m_lineDistance = 1;
    double m_baseLine = 1;
    bool m_tokenView = false;
    std::string m_tokenText;                   ///< as last taken from the control or loaded
    std::string m_savedText;                   ///< the token text as last saved or loaded
    Path m_file;                               ///< the one last opened
    std::optional<std::string> m_fileVersion;  ///< of that file as it was read or last saved here
    std::string m_language;
};

}  // namespace partora

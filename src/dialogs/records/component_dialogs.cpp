// The "Additional information" of each sort of component.
#include "dialogs/edits/entries.h"
#include "dialogs/records/tdf_dialog.h"
#include "package/media_components.h"
#include "package/score_components.h"

#include <wx/panel.h>

#include <optional>

namespace partora {
namespace {

/// Whether the fields stand in a panel with a double border.
enum class Border { None, Double };

/// A dialog of the family, which belongs to the window that opens it.
class ComponentDialog : public TDFDialog {
protected:
    // Without a border m_panel stays empty and Fields() leads to the dialog's body. With one, the
    // panel is made here, before a derived constructor adds its first control.
    ComponentDialog(DialogMode mode, const char* title, wxWindow* parent, Border border = Border::None)
        : TDFDialog(mode, title, kRecordDialogId, parent, kFixedDialogStyle)
    {
        if (border == Border::None)
            return;
        // The toolkit draws the double border as its theme's.
        auto* panel =
            new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_THEME | wxTAB_TRAVERSAL, "panel");
        // The dialog is the panel's parent and deletes it, so the plain `new` needs no delete.
        Body().Add(panel, {}, Stretch::Yes);
        m_panel.emplace(*panel);
    }

    /// Where the fields go.
    Form& Fields() { return m_panel ? *m_panel : Body(); }

    void BindWholeNumber(const ControlName& name, const Caption& label, int& value)
    {
        // The rule looks at the text as typed, because the converted number no longer shows what
        // else stood in the field. For the label "Duration" the message reads "Duration must be an
        // integer number".
        const TextField field = BindInt(Fields(), name, label, value);
        AddRule(label.text + " must be an integer number",
                [field] { return IsNumber(field.Get()) ? nullptr : &*field; });
    }

    void BindRecording(RecordingInfo& recording)
    {
        BindText(Fields(), "tc1", {"Director", "st1"}, recording.director);
        BindText(Fields(), "tc2", {"Place of recording", "st2"}, recording.place);
        BindText(Fields(), "tc3", {"Condition of recording", "st3"}, recording.condition);
        // The names go from tc3 to tc5: they are fixed identifiers, not a running count of the
        // fields.
        BindWholeNumber("tc5", {"Duration", "st5"}, recording.duration);
    }

    // Takes the three fields one by one, because documents and lyrics share no common structure
    // for them here and name the dimension differently. BindRecording can take a whole
    // RecordingInfo, which audio and video both hold.
    void BindWriting(int& dimension, std::string& language, std::string& author)
    {
        BindWholeNumber("tc1", {"Dimension", "st1"}, dimension);
        BindText(Fields(), "tc2", "Language", language);
        BindText(Fields(), "tc3", "Author", author);
    }

private:
    std::optional<Form> m_panel;
};

class AudioKFDlg : public ComponentDialog {
public:
    AudioKFDlg(DialogMode mode, AudioKF& audio, wxWindow* parent) : ComponentDialog(mode, "Audio dialog", parent)
    {
        // The binding keeps references into the component, which must therefore outlive the
        // dialog.
        BindRecording(audio.recording);
    }
};

class VideoKFDlg : public ComponentDialog {
public:
    VideoKFDlg(DialogMode mode, VideoKF& video, wxWindow* parent)
        : ComponentDialog(mode, "Video dialog", parent, Border::Double)
    {
        BindRecording(video.recording);
    }
};

class BitmapKFDlg : public ComponentDialog {
public:
    BitmapKFDlg(DialogMode mode, BitmapKF& picture, wxWindow* parent) : ComponentDialog(mode, "Bitmap dialog", parent)
    {
        // Body() is the same as Fields() here, as this dialog has no border. With Border::Double
        // these two fields would land outside the panel.
        BindText(Body(), "tc1", {"Place of recording", "st1"}, picture.recordingPlace);
        BindText(Body(), "tc3", {"Condition of recording", "st3"}, picture.recordingCondition);
    }
};

class DocKFDlg : public ComponentDialog {
public:
    DocKFDlg(DialogMode mode, DocKF& document, wxWindow* parent)
        : ComponentDialog(mode, "Documents dialog", parent, Border::Double)
    {
        BindWriting(document.pageDimension, document.language, document.author);
    }
};

class LyrKFDlg : public ComponentDialog {
public:
    LyrKFDlg(DialogMode mode, LyrKF& lyrics, wxWindow* parent)
        : ComponentDialog(mode, "Lyrics dialog", parent, Border::Double)
    {
        BindWriting(lyrics.dimension, lyrics.language, lyrics.author);
    }
};

// `Dialog` is named by the caller, `Component` is deduced from the argument. The dialog lives for
// this one statement, and its answer is reversed: true when Edit answers false.
template <class Dialog, class Component>
bool ShowComponentDialog(DialogMode mode, Component& component, wxWindow* parent)
{
    return !Dialog(mode, component, parent).Edit();
}

}  // namespace

bool HasAdditionalInformation(const TDFRefModel& component)
{
    using enum ItemKind;
    // These kinds have to match the casts in ShowAdditionalInformation. A kind added here alone
    // would be announced as having a dialog, yet none would open.
    return std::ranges::count(std::array{Audio, Video, Lyrics, Document, Image}, component.GetKind()) != 0;
}

// Like the four functions after it, this passes on the reversed answer of ShowComponentDialog.
bool ShowAudioKFDialog(DialogMode mode, AudioKF& audio, wxWindow* parent)
{
    return ShowComponentDialog<AudioKFDlg>(mode, audio, parent);
}

bool ShowVideoKFDialog(DialogMode mode, VideoKF& video, wxWindow* parent)
{
    return ShowComponentDialog<VideoKFDlg>(mode, video, parent);
}

bool ShowBitmapKFDialog(DialogMode mode, BitmapKF& picture, wxWindow* parent)
{
    return ShowComponentDialog<BitmapKFDlg>(mode, picture, parent);
}

bool ShowDocKFDialog(DialogMode mode, DocKF& document, wxWindow* parent)
{
    return ShowComponentDialog<DocKFDlg>(mode, document, parent);
}

bool ShowLyrKFDialog(DialogMode mode, LyrKF& lyrics, wxWindow* parent)
{
    return ShowComponentDialog<LyrKFDlg>(mode, lyrics, parent);
}

// Picks the dialog by the object's real class. The negation undoes the reversal of the functions
// above: when Edit answers true, ShowAudioKFDialog answers false, and this answers true.
bool ShowAdditionalInformation(DialogMode mode, TDFRefModel& component, wxWindow* parent)
{
    if (auto* audio = dynamic_cast<AudioKF*>(&component))
        return !ShowAudioKFDialog(mode, *audio, parent);
    if (auto* video = dynamic_cast<VideoKF*>(&component))
        return !ShowVideoKFDialog(mode, *video, parent);
    if (auto* picture = dynamic_cast<BitmapKF*>(&component))
        return !ShowBitmapKFDialog(mode, *picture, parent);
    if (auto* document = dynamic_cast<DocKF*>(&component))
        return !ShowDocKFDialog(mode, *document, parent);
    if (auto* lyrics = dynamic_cast<LyrKF*>(&component))
        return !ShowLyrKFDialog(mode, *lyrics, parent);
    // Any other component opens nothing and gives the same answer as an edit that was not
    // accepted; HasAdditionalInformation can tell the two apart beforehand.
    return false;
}

}  // namespace partora

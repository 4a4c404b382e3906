// The "Additional information" of each sort of component.
#include "dialogs/edits/entries.h"
#include "dialogs/records/tdf_dialog.h"
#include "package/media_components.h"
#include "package/score_components.h"

namespace partora {
namespace {

void BindWholeNumber(TDFDialog& dialog, const char* name, const std::string& label, int& value)
{
    const TextField field = dialog.BindInt(dialog.Body(), name, label, value);
    dialog.AddRule(label + " must be an integer number", [field] { return IsNumber(field.Get()) ? nullptr : &*field; });
}

bool EditRecording(DialogMode mode, const char* title, RecordingInfo& recording)
{
    TDFDialog dialog(mode, title);
    dialog.BindText(dialog.Body(), "tc1", "Director", recording.director);
    dialog.BindText(dialog.Body(), "tc2", "Place of recording", recording.place);
    dialog.BindText(dialog.Body(), "tc3", "Condition of recording", recording.condition);
    BindWholeNumber(dialog, "tc5", "Duration", recording.duration);
    return dialog.Edit();
}

bool EditPicture(DialogMode mode, BitmapKF& picture)
{
    TDFDialog dialog(mode, "Bitmap dialog");
    dialog.BindText(dialog.Body(), "tc1", "Place of recording", picture.recordingPlace);
    dialog.BindText(dialog.Body(), "tc3", "Condition of recording", picture.recordingCondition);
    return dialog.Edit();
}

bool EditWriting(DialogMode mode, const char* title, int& dimension, std::string& language, std::string& author)
{
    TDFDialog dialog(mode, title);
    BindWholeNumber(dialog, "tc1", "Dimension", dimension);
    dialog.BindText(dialog.Body(), "tc2", "Language", language);
    dialog.BindText(dialog.Body(), "tc3", "Author", author);
    return dialog.Edit();
}

}  // namespace

bool HasAdditionalInformation(const TDFRefModel& component)
{
    using enum ItemKind;
    return std::ranges::count(std::array{Audio, Video, Lyrics, Document, Image}, component.GetKind()) != 0;
}

bool ShowAudioKFDialog(DialogMode mode, AudioKF& audio)
{
    return !EditRecording(mode, "Audio dialog", audio.recording);
}

bool ShowVideoKFDialog(DialogMode mode, VideoKF& video)
{
    return !EditRecording(mode, "Video dialog", video.recording);
}

bool ShowBitmapKFDialog(DialogMode mode, BitmapKF& picture)
{
    return !EditPicture(mode, picture);
}

bool ShowDocKFDialog(DialogMode mode, DocKF& document)
{
    return !EditWriting(mode, "Documents dialog", document.pageDimension, document.language, document.author);
}

bool ShowLyrKFDialog(DialogMode mode, LyrKF& lyrics)
{
    return !EditWriting(mode, "Lyrics dialog", lyrics.dimension, lyrics.language, lyrics.author);
}

bool ShowAdditionalInformation(DialogMode mode, TDFRefModel& component)
{
    if (auto* audio = dynamic_cast<AudioKF*>(&component))
        return !ShowAudioKFDialog(mode, *audio);
    if (auto* video = dynamic_cast<VideoKF*>(&component))
        return !ShowVideoKFDialog(mode, *video);
    if (auto* picture = dynamic_cast<BitmapKF*>(&component))
        return !ShowBitmapKFDialog(mode, *picture);
    if (auto* document = dynamic_cast<DocKF*>(&component))
        return !ShowDocKFDialog(mode, *document);
    if (auto* lyrics = dynamic_cast<LyrKF*>(&component))
        return !ShowLyrKFDialog(mode, *lyrics);
    return false;
}

}  // namespace partora

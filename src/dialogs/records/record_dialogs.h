/// The dialogs of a package's records and components. Each answers whether the user confirmed an edit; marking the
/// package as modified is then up to the caller.
#pragma once

#include "package/print_record.h"
#include "packagefiles/commands/item_commands.h"

class wxWindow;

namespace partora {

class AudioKF;
class BitmapKF;
class DocKF;
class LyrKF;
class VideoKF;

enum class DialogMode { Edit, View };

/// The record dialogs answer false after OK, which writes the fields back (viewing too writes back what it showed),
/// and true after any other end.
bool ShowIdentificationDialog(DialogMode mode, TDFIdentificationR& record);
bool EditClassification(DialogMode mode, TDFClassificationR& record);

bool HasAdditionalInformation(const TDFRefModel& component);
/// The additional information of each sort of component, in a dialog that belongs to `parent` when it is given. Like
/// the record dialogs, each answers false after OK and true after any other end.
bool ShowAudioKFDialog(DialogMode mode, AudioKF& audio, wxWindow* parent = nullptr);
bool ShowVideoKFDialog(DialogMode mode, VideoKF& video, wxWindow* parent = nullptr);
bool ShowBitmapKFDialog(DialogMode mode, BitmapKF& picture, wxWindow* parent = nullptr);
bool ShowDocKFDialog(DialogMode mode, DocKF& document, wxWindow* parent = nullptr);
bool ShowLyrKFDialog(DialogMode mode, LyrKF& lyrics, wxWindow* parent = nullptr);
/// Of a recording, a film, a picture, a document or lyrics.
bool ShowAdditionalInformation(DialogMode mode, TDFRefModel& component, wxWindow* parent);
/// Leads to the three above. Its changes take effect at once, and those made for editing mark the package
/// themselves. False when it ends with "Close", true after any other end.
bool ShowItemDialog(DialogMode mode, TDFRefModel& component);

/// True after OK, which names the record and chooses what it prints.
bool EditNewPrint(DialogMode mode, TDFPrintR& record);
/// Like the record dialogs of a package, these answer false after OK and true after any other end. What the record
/// dialog and the fingerprint dialog lead to takes effect at its own OK.
bool EditPrintRecord(DialogMode mode, TDFPrintR& record);
/// These and the print parameters belong to `parent` when it is given.
bool EditFingerParams(DialogMode mode, PrintParams& params, wxWindow* parent = nullptr);
/// The three texts of the fingerprint.
bool EditFingerText(DialogMode mode, PrintParams& params, wxWindow* parent = nullptr);

/// What the print parameters are edited for.
struct PrintedPage {
    int page = 1;
    int staves = 0;         ///< In each line. Without any, the staff distance cannot be calculated.
    bool bySystems = true;  ///< The full score counts systems, a part staves.
    bool symbolic = true;   ///< An image score has no magnification, count or distance.
};

bool EditPrintParams(DialogMode mode, PrintParams& params, const PrintedPage& page = {}, wxWindow* parent = nullptr);
/// The options of one print run.
bool ShowPrintingDialog(PrintJobSettings& settings, WatermarkCode& code, bool watermarkPermitted);
bool EditWatermarkCode(WatermarkCode& code);

/// A link is an address, or "TdfCid:" and the identifier of a component of `package`, which may be null. An emptied
/// address removes it. True when the link was set. The dialog belongs over `parent`, or over no window.
bool EditLink(const Package* package, std::string& link, wxWindow* parent);

/// The windows behind the dialogs that the making of an item leads through.
class ToolkitItemDialogs : public ItemDialogs {
public:
    bool EditClassification(TDFClassificationR& record) override
    {
        return !partora::EditClassification(DialogMode::Edit, record);
    }
    bool EditNewPrint(TDFPrintR& record) override { return partora::EditNewPrint(DialogMode::Edit, record); }
    bool EditPrintRecord(TDFPrintR& record) override { return !partora::EditPrintRecord(DialogMode::Edit, record); }
    bool EditComponent(TDFRefModel& component) override { return !ShowItemDialog(DialogMode::Edit, component); }
};

}  // namespace partora

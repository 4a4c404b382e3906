/// The dialogs of a package's records and components. Each answers whether the user confirmed an edit; marking the
/// package as modified is then up to the caller.
#pragma once

#include "package/print_record.h"
#include "packagefiles/commands/item_commands.h"

namespace partora {

class AudioKF;
class BitmapKF;
class DocKF;
class LyrKF;
class VideoKF;

enum class DialogMode { Edit, View };

bool ShowIdentificationDialog(DialogMode mode, TDFIdentificationR& record);
bool EditClassification(DialogMode mode, TDFClassificationR& record);

bool HasAdditionalInformation(const TDFRefModel& component);
/// The additional information of each sort of component. Like the record dialogs, each answers false after OK and
/// true after any other end.
bool ShowAudioKFDialog(DialogMode mode, AudioKF& audio);
bool ShowVideoKFDialog(DialogMode mode, VideoKF& video);
bool ShowBitmapKFDialog(DialogMode mode, BitmapKF& picture);
bool ShowDocKFDialog(DialogMode mode, DocKF& document);
bool ShowLyrKFDialog(DialogMode mode, LyrKF& lyrics);
/// Of a recording, a film, a picture, a document or lyrics.
bool ShowAdditionalInformation(DialogMode mode, TDFRefModel& component);
/// Leads to the three above. Its changes take effect at once and mark the package themselves; "Close" confirms.
bool ShowItemDialog(DialogMode mode, TDFRefModel& component);

bool EditNewPrint(TDFPrintR& record);
/// Like the record dialogs of a package, these two answer false after OK and true after any other end. What the
/// record dialog leads to takes effect at its own OK.
bool EditPrintRecord(DialogMode mode, TDFPrintR& record);

/// What the print parameters are edited for.
struct PrintedPage {
    int page = 1;
    int staves = 0;         ///< In each line. Without any, the staff distance cannot be calculated.
    bool bySystems = true;  ///< The full score counts systems, a part staves.
    bool symbolic = true;   ///< An image score has no magnification, count or distance.
};

bool EditPrintParams(DialogMode mode, PrintParams& params, const PrintedPage& page = {});
/// The options of one print run.
bool ShowPrintingDialog(PrintJobSettings& settings, WatermarkCode& code, bool watermarkPermitted);
bool EditWatermarkCode(WatermarkCode& code);

/// A link is an address, or "TdfCid:" and the identifier of a component of `package`, which may be null. An emptied
/// address removes it. True when the link was set.
bool EditLink(const Package* package, std::string& link);

/// The windows behind the dialogs that the making of an item leads through.
class ToolkitItemDialogs : public ItemDialogs {
public:
    bool EditClassification(TDFClassificationR& record) override
    {
        return partora::EditClassification(DialogMode::Edit, record);
    }
    bool EditNewPrint(TDFPrintR& record) override { return partora::EditNewPrint(record); }
    bool EditPrintRecord(TDFPrintR& record) override { return !partora::EditPrintRecord(DialogMode::Edit, record); }
    bool EditComponent(TDFRefModel& component) override { return ShowItemDialog(DialogMode::Edit, component); }
};

}  // namespace partora

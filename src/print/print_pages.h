/// Prints what the current view shows, the full score or one part, as a PostScript file.
#pragma once

#include "base/files.h"
#include "base/identifiers.h"
#include "core/score/score_content.h"

namespace partora {

/// What printing asks of the open package and of the user. Parts count from 1; 0 is the full score.
class PrintHost {
public:
    virtual ~PrintHost() = default;

    /// From the identifier of that part's component, its watermark type and the package's local distributor.
    virtual WatermarkCode GetWatermarkCode(int /*part*/) { return {}; }
    virtual void SetWatermarkCode(int /*part*/, const WatermarkCode&) {}
    /// False when the user cancels.
    virtual bool RunPrintDialog(PrintJobSettings&, WatermarkCode&) { return true; }
    virtual std::optional<std::string> ReadFontFile(const std::string& name) { return ReadFromFontDir(name); }
};

/// Where a print run puts its pages, and how the user gets to see them.
Path GetPrintFile();
void ShowInViewer(const Path& file);

/// Asks for the settings, writes "veltaPS.ps" into the score directory and shows it in the desktop's viewer. False
/// when no file was written.
bool PrintPages(ScoreContent& score);

/// Needs no window. A failure is told to the user, and leaves an earlier file as it was.
///
/// Both leave the current view's measures where the last page had them: its window must be redrawn.
bool WritePrintFile(ScoreContent& score, const Path& file, const PrintJobSettings& settings = {},
                    const WatermarkCode& code = {});

}  // namespace partora

/// The score text: a main file that includes one file for each part. A measure is also copied by way of its text.
#pragma once

#include "core/score/score_services.h"

namespace partora {

/// The files of a score, the main one last, with their names.
std::vector<std::pair<std::string, std::string>> WriteVDS(const ScoreContent& score, const std::string& fileName);
/// One measure with the spanners that lie wholly in it, headed by the name and the number of the part that it is for.
std::string WriteVDSMeasure(const Battuta& measure, const Spartito& target);

/// The image score of a window that reads a score text: its image section starts it afresh.
class ImageScoreTarget {
public:
    virtual ~ImageScoreTarget() = default;
    virtual void SetState(int /*state*/) {}
    virtual void ClearImageLists() {}
};

/// While the answer lives, the image section of each score text that is read acts on `target`.
[[nodiscard]] inline Provide<ImageScoreTarget> SetImageScoreTarget(ImageScoreTarget& target)
{
    return Provide<ImageScoreTarget>(target);
}

/// Included files are looked for in `folders`. None, after a report with file and line, at the first fault.
std::optional<ScoreContent> ParseScoreText(std::string text, const std::string& fileName,
                                           std::vector<Path> folders = {});
/// Such texts, one after another, each name a part of the open score by its number. Each measure goes in at
/// `position` of its part, or after the last measure of a part that has fewer, under a key of its own. At a fault
/// nothing changes.
bool ParseMeasureText(std::string text, MeasurePosition position);

/// The score's files and its clipboard. MIDI files are left to a class derived from it.
class StandardScoreFiles : public ScoreFiles {
public:
    std::optional<ScoreContent> ReadScoreText(const Path& path) override;
    /// No file is replaced before all are written.
    bool WriteScoreText(const ScoreContent& score, const Path& path) override;
    bool PasteMeasures(const std::vector<MeasureCopy>& copies, MeasurePosition position) override;
    bool WriteClipboard(const Spartito& part) override;
    ClipboardPart ReadClipboard() override;
};

}  // namespace partora

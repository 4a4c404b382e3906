/// The score text: a main file that includes one file for each part. A measure is also copied by way of its text.
#pragma once

#include "core/score/score_services.h"

namespace partora {

/// The files of a score, the main one last, with their names.
std::vector<std::pair<std::string, std::string>> WriteVDS(const ScoreContent& score, const std::string& fileName);
/// One measure with the spanners that lie wholly in it, headed by the name and the number of the part that it is for.
std::string WriteVDSMeasure(const Battuta& measure, const Spartito& target);

/// Included files are looked for in `folders`. None, after a report with file and line, at the first fault.
std::optional<ScoreContent> ParseScoreText(std::string text, const std::string& fileName,
                                           std::vector<Path> folders = {});
/// Puts the measure of such a text at `position`, under a key of its own. At a fault nothing changes.
bool ParseMeasureText(std::string text, Spartito& target, MeasurePosition position);

/// The score's files and its clipboard. MIDI files are left to a class derived from it.
class StandardScoreFiles : public ScoreFiles {
public:
    std::optional<ScoreContent> ReadScoreText(const Path& path) override;
    /// No file is replaced before all are written.
    bool WriteScoreText(const ScoreContent& score, const Path& path) override;
    bool PasteMeasure(const Battuta& source, Spartito& target, MeasurePosition position) override;
    bool WriteClipboard(const Spartito& part) override;
    std::unique_ptr<Spartito> ReadClipboard() override;
};

}  // namespace partora

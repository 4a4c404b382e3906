/// The score text: a main file that includes one file for each part. A measure is also copied by way of its text.
#pragma once

#include "core/score/score_services.h"

namespace partora {

/// The files of a score, the main one last, with their names.
std::vector<std::pair<std::string, std::string>> WriteVDS(const ScoreContent& score, const std::string& fileName);
/// The file of each part, named after its number and the score's file.
std::vector<std::pair<std::string, std::string>> WriteVDS(const ListaSpartiti& parts, const std::string& fileName);
/// The lines of the brackets; `parts` gives the places by which the file names their parts.
std::string WriteVDS(const ListaParentesi& brackets, const ListaSpartiti& parts);
std::string WriteVDS(const Parentesi& bracket, const ListaSpartiti& parts);

/// The statements of a part file, each for what it holds: a part, its measures, a measure, a staff header, the items
/// of a layer, the spanners and one spanner.
std::string WriteVDS(const Spartito& part);
std::string WriteVDS(const ListaBattute& measures);
std::string WriteVDS(const Battuta& measure);
std::string WriteVDS(const Intestazione& header);
std::string WriteVDS(const Layer& layer);
std::string WriteVDS(const ListaIntEst& spanners);
/// Empty when its ends cannot be found in their measures.
std::string WriteVDS(const IntEsteso& spanner);
/// A figure's statement, without the frame that a layer gives it; a chord's note gives only its head.
std::string WriteVDS(const Figura& figure);
/// A sign's own text, which its figure's text holds; empty for a sign that the format has no word for.
std::string WriteVDS(const Indicazione& sign);
/// The four spacings of the computer view and the four of the print view.
std::string WriteVDSSpacing(const Figura& figure);

/// One measure with the spanners that start or end in it, headed by the name and the number of the part that it is
/// for, to be read into that part.
std::string WriteVDSMeasure(const Spartito& target, const Battuta& measure);
/// The same statements in the form of a copied measure: the first staff's header only, the justification of the
/// current view kind, and no tabs.
std::string WriteVDSText(const Battuta& measure);
std::string WriteVDSText(const Intestazione& header);
std::string WriteVDSText(const Layer& layer);
/// The spanners that start or end in the measure of that number; neither bends, pedal lines nor wavy trills.
std::string WriteVDSPart(const ListaIntEst& spanners, MeasureKey measure);
std::string WriteVDSPart(const IntEsteso& spanner, MeasureKey measure);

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
    bool ReplaceScoreText(const ScoreContent& score, const Path& path, const std::function<bool()>& mayReplace,
                          std::optional<std::string>* written) override;
    std::optional<ListaSillabe> ReadLyr(std::string_view text, const Spartito& part) override;
    bool PasteMeasures(const std::vector<MeasureCopy>& copies, MeasurePosition position) override;
    bool ParseMeasureText(std::string text) override;
    bool WriteClipboard(const Spartito& part) override;
    ClipboardPart ReadClipboard() override;

private:
    std::optional<ScoreContent> ReadScoreFiles(const Path& path);
};

}  // namespace partora

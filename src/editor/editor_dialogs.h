/// The dialogs that the editor's commands open. Each answers nothing when the user cancels.
#pragma once

#include "base/chord_record.h"
#include "core/score/score_content.h"
#include "editor/lectern/image_score.h"

#include <variant>

namespace partora {

class ExecKF;

class EditorDialogs {
public:
    struct Tuplet {
        int number = 3;
        bool above = true;
        bool drawLine = true;
    };
    struct NewPart {
        std::string name;
        int staves = 1;
    };
    struct FigureText {
        std::string text;
        bool above = true;
        bool hidden = false;
    };
    struct MidiImport {
        Path file;
        int track = 0;
        int key = 0;
    };

    /// The number of a measure (its identifier, as a label or the user gives it), or the start or the end of the score.
    using Jump = std::variant<MeasurePosition, Move>;

    virtual ~EditorDialogs() = default;

    /// Without `isTuplet` it asks for the number of a refrain change.
    virtual std::optional<Tuplet> RunTupletDlg(bool /*isTuplet*/) { return std::nullopt; }
    /// The key's code, 0 to 29.
    virtual std::optional<int> RunKeySignDlg() { return std::nullopt; }
    virtual std::optional<std::string> RunTimeSignDlg() { return std::nullopt; }
    /// The words, "*", the note value's digit, 1 or 0 for its dot, and the beats a minute: "Allegro*30120".
    virtual std::optional<std::string> RunMetronomeDlg() { return std::nullopt; }
    virtual std::optional<FigureText> RunGenericTextDlg(const FigureText& /*initial*/, bool /*mayHide*/)
    {
        return std::nullopt;
    }
    virtual std::optional<ChordShape> RunTablatureDlg(const Path& /*chordsFile*/) { return std::nullopt; }
    virtual std::optional<NewPart> RunAddPartDlg() { return std::nullopt; }
    /// The places, from 0, of two or up to `most` parts; empty when cancelled.
    virtual std::vector<int> ChooseParts(int /*most*/, const std::string& /*title*/) { return {}; }
    virtual std::optional<MidiImport> RunMidiImportDlg(const std::string& /*title*/) { return std::nullopt; }
    virtual std::optional<Jump> RunJumpDlg(const std::vector<Label>&, int /*lastMeasure*/) { return std::nullopt; }
    virtual std::optional<int> RunJumpInExecDlg(const std::vector<Label>&, int /*lastMeasure*/) { return std::nullopt; }
    /// One of the package's performances, or null for the extra entry. One named `preselected` is taken unasked. A
    /// `recording` offers only its own performances; an empty one offers all. A chosen performance of a packed package
    /// has its files in the working folder; none when they cannot be put there.
    virtual std::optional<const ExecKF*> ChoosePerformance(const std::string& /*extraEntry*/,
                                                           const std::string& /*recording*/,
                                                           const std::string& /*preselected*/)
    {
        return std::nullopt;
    }
    /// A plain file name for a new performance of the score in that folder.
    virtual std::optional<std::string> RunSaveETTDlg(const std::string& /*folder*/, const std::string& /*wanted*/)
    {
        return std::nullopt;
    }
    /// A rehearsal letter that is none of `letters`.
    virtual std::optional<std::string> RunLabelDlg(std::string_view /*letters*/) { return std::nullopt; }

    virtual void RunCheckDlg() {}
    /// These two carry out what the user chooses.
    virtual void RunBeamingRangeDlg() {}
    virtual void RunStemRangeDlg() {}
    virtual void RunMidiOrchDlg(const std::string& /*title*/) {}
    virtual void EditFontDetails(FontSlot) {}
    /// Answers whether the format of the current view was changed. The computer view's margins are the score's to
    /// edit (`Partitura::EditScreenMargins`).
    virtual bool RunPrintParamsDlg() { return false; }
};

}  // namespace partora

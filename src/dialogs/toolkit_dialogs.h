/// The windows behind the interfaces through which symbols, the score, its rules and the editor's commands ask the
/// user.
#pragma once

#include "dialogs/justify_dialog.h"
#include "editor/editor_dialogs.h"
#include "symbols/inspector.h"
#include "textformat/ruska/ruska.h"

namespace partora {

/// Serves all five interfaces while it lives.
class ToolkitDialogs : public Inspector,
                       public MarkerInspector,
                       public ScoreDialogs,
                       public EditorDialogs,
                       public RuleDebugger {
public:
    // True or false comes straight from the marker dialog, which is also told whether the full
    // score and the print view are showing.
    bool RunEditMarkersDlg(DrawObject& object) override;

    bool RunEditNotesDlg(Nota& note) override;
    bool RunEditRestsDlg(Pausa& rest) override;
    bool RunEditMeasureDlg(Battuta& measure) override;
    bool RunSpannerDlg(IntEsteso& spanner) override;
    // Edits an existing text in place and returns false if the user cancels. The type needs its
    // partora:: prefix, because inside this class a bare FigureText would name the one inherited
    // from EditorDialogs.
    bool RunGenericTextDlg(partora::FigureText& text) override;
    // Changes the given mark, and only after OK. The overload without arguments asks for a new
    // mark and changes nothing.
    bool RunMetronomeDlg(Movimento& mark) override;
    void RunLinkDlg(Figura& figure) override;

    bool RunJustifyDialog() override;
    std::optional<std::pair<MeasureRange, Transposition>> RunTransposeDialog() override;
    std::optional<std::pair<int, int>> RunMoveLayerDialog(int layers) override;
    std::vector<int> ChooseLayers(int layers) override;
    std::optional<std::pair<MeasureRange, bool>> ChooseBeamingRange() override;
    std::optional<MeasureRange> ChooseStemRange() override;
    // Touches only the first block of `screen`, and returns false with it unchanged on cancel.
    bool RunCwParamsDlg(PrintParams& screen) override;
    int RunViewLayerDlg(Spartito& part) override;
    // True means that the box was changed by OK. False covers both cancelling and dragging, though
    // after a drag the mouse already holds the box, so it must stay alive until it is placed.
    bool EditTextBox(CasellaTxt& box) override;
    bool EditImageBox(CasellaImg& box) override;

    std::optional<Tuplet> RunTupletDlg(bool isTuplet) override;
    std::optional<int> RunKeySignDlg() override;
    std::optional<std::string> RunTimeSignDlg() override;
    // Gives the words and beat packed into one string, such as "Allegro*30120".
    std::optional<std::string> RunMetronomeDlg() override;
    std::optional<EditorDialogs::FigureText> RunGenericTextDlg(const EditorDialogs::FigureText& initial,
                                                               bool mayHide) override;
    std::optional<ChordShape> RunTablatureDlg(const Path& chordsFile) override;
    std::optional<NewPart> RunAddPartDlg() override;
    std::vector<int> ChooseParts(int most, const std::string& title) override;
    std::optional<MidiImport> RunMidiImportDlg(const std::string& title) override;
    std::optional<Jump> RunJumpDlg(const std::vector<Label>& labels, int lastMeasure) override;
    std::optional<int> RunJumpInExecDlg(const std::vector<Label>& labels, int lastMeasure) override;
    // Has three answers. Nullopt means cancelled, or that the performance could not be unpacked; a
    // null pointer means that the extra entry was chosen; any other pointer is a performance of
    // the open package, which still owns it.
    std::optional<const ExecKF*> ChoosePerformance(const std::string& extraEntry, const std::string& recording,
                                                   const std::string& preselected) override;
    std::optional<std::string> RunSaveETTDlg(const std::string& folder, const std::string& wanted) override;
    std::optional<std::string> RunLabelDlg(std::string_view letters) override;
    void RunCheckDlg() override;
    void RunBeamingRangeDlg() override;
    void RunStemRangeDlg() override;
    void RunMidiOrchDlg(const std::string& title) override;
    void EditFontDetails(FontSlot slot) override;
    bool RunPrintParamsDlg() override;

    void RunDebugRuskaDlg(const std::string& label, const std::string& trace, const std::string& state) override;

private:
    // Passed to the justify dialog on each call. As a member it outlives the single call, so
    // whatever is stored in it is there the next time.
    JustifySettings m_justification;

    // One registration is needed for each base class, as each serves a different interface. These
    // members come after the settings, so they are destroyed first and the interfaces are
    // withdrawn while the settings still exist.
    Provide<Inspector> m_asInspector{*this};
    Provide<MarkerInspector> m_asMarkerInspector{*this};
    Provide<ScoreDialogs> m_asScoreDialogs{*this};
    Provide<EditorDialogs> m_asEditorDialogs{*this};
    Provide<RuleDebugger> m_asRuleDebugger{*this};
};

}  // namespace partora

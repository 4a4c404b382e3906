/*
 * Answers the requests of the symbols, the score and the editor by opening the matching dialog and
 * translating between its entry and the caller's types. Methods that edit a text or a tempo mark
 * copy its values into an entry, run the dialog, and write back and call ShowScoreChange only
 * after OK. Methods that only ask return the answer, with nullopt where the user cancels. Many
 * calls are written with partora:: because the class has members of the same names, which would
 * otherwise hide the free functions.
 */
#include "dialogs/toolkit_dialogs.h"

#include "core/score/partitura.h"
#include "core/score/score_operations.h"
#include "core/screen/mouse.h"
#include "core/view_state.h"
#include "dialogs/edits/open_score.h"
#include "dialogs/edits/placement_edit.h"
#include "dialogs/entry_dialogs.h"
#include "dialogs/figure_dialogs.h"
#include "dialogs/font_table_dialog.h"
#include "dialogs/jump_dialogs.h"
#include "dialogs/layer_dialogs.h"
#include "dialogs/measure_dialog.h"
#include "dialogs/midi_import_dialog.h"
#include "dialogs/page_box_dialogs.h"
#include "dialogs/part_choice_dialog.h"
#include "dialogs/placement_dialogs.h"
#include "dialogs/range_dialogs.h"
#include "dialogs/records/record_dialogs.h"
#include "dialogs/rule_debug_dialog.h"
#include "dialogs/save_ett_dialog.h"
#include "dialogs/tablature_dialog.h"
#include "dialogs/text_dialogs.h"
#include "dialogs/transpose_dialog.h"
#include "dialogs/view_margins_dialog.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"
#include "midi/score_midi.h"
#include "package/performance_component.h"
#include "packagefiles/commands/add_file.h"
#include "symbols/figure_text.h"

namespace partora {
namespace {

/// True after OK. After Drag the box is unchanged and the mouse carries it: the next click on the page places it (a box
/// that is not on a page yet is not added, and so is not placed).
bool FollowBoxAnswer(Casella& box, BoxAnswer answer)
{
    if (answer == BoxAnswer::Drag)
        CurWindow().GetScore().SetPlacementObject(box);
    // Drag ends here too, so the caller gets the same false as for a cancelled dialog.
    if (answer != BoxAnswer::Ok)
        return false;
    ShowScoreChange();
    return true;
}

// Gives the file name under which the open package holds the picture, adding the picture first if
// needed. Null when no package is open or the picture could not be added.
std::optional<std::string> AddPicture(const Path& file)
{
    Package* package = Views().GetPackage();
    if (!package)
        return std::nullopt;
    const ExtKF* picture = FindItemByFile(*package, file);
    // An item found for this file is reused only if its stored content equals the file's present
    // content. A picture that was changed on disk is therefore added rather than replaced by the
    // older one in the package.
    if (!picture || ReadFile(file) != package->ReadComponentFile(*picture, picture->fileName))
        picture = AddBitmapFile(*package, file);
    return picture ? std::optional(picture->fileName) : std::nullopt;
}

// An empty list when no package is open, so callers need no check of their own.
std::vector<ExecKF*> GetPerformances()
{
    return Views().GetPackage() ? Views().GetPackage()->GetItems<ExecKF>() : std::vector<ExecKF*>();
}

// Keeps the order of GetPerformances, one record for each performance and none left out.
// ChoosePerformance relies on this when it uses the chosen row as an index into that list.
StoredPerformances DescribePerformances()
{
    StoredPerformances stored;
    // A slide show is listed all the same, but marked as not available; skipping it here would
    // shift the rows after it.
    for (const ExecKF* one : GetPerformances())
        stored.push_back({one->GetName(), one->secondText, one->GetAudioFile(), one->available && !one->IsSlideShow()});
    return stored;
}

}  // namespace

bool ToolkitDialogs::RunEditMarkersDlg(DrawObject& object)
{
    // A symbol whose own inspect says nothing about its side is offered one only when its class has it.
    return ShowEditMarkersDlg(object, CurView().ViewScope == ViewScope::FullScore, CurView().IsPrintView(),
                              !HasSide(object));
}

bool ToolkitDialogs::RunEditNotesDlg(Nota& note)
{
    return OpenEditNotesDlg(note);
}

bool ToolkitDialogs::RunEditRestsDlg(Pausa& rest)
{
    return OpenEditRestsDlg(rest);
}

// Answers true however the dialog ends, since no result is taken from it.
bool ToolkitDialogs::RunEditMeasureDlg(Battuta& measure)
{
    OpenEditMeasureDlg(measure);
    return true;
}

// As with the measure dialog, the answer is true whatever the user did.
bool ToolkitDialogs::RunSpannerDlg(IntEsteso& spanner)
{
    ShowSpannerDlg(spanner);
    return true;
}

bool ToolkitDialogs::RunGenericTextDlg(partora::FigureText& text)
{
    // The text must have displacements, as the pointer is followed at once. The reference stays in
    // use across the dialog and the setters below, and the new offset is written through it.
    Displacement& offset = *text.Displacements();
    // Only a text of kind TGenerico may have its hidden flag changed; for the other kinds the box
    // is shown disabled and the flag comes back as it was.
    const auto entry = partora::RunGenericTextDlg({text.GetText(), text.IsAbove(), text.IsHidden(), offset},
                                                  text.GetKind() == Kind::TGenerico);
    if (!entry)
        return false;
    text.SetText(entry->text);
    text.SetAbove(entry->above);
    text.SetHidden(entry->hidden);
    offset = entry->offset;
    ShowScoreChange();
    return true;
}

bool ToolkitDialogs::RunMetronomeDlg(Movimento& mark)
{
    // Refers to the mark's own offset, so the mark must have one. It is read to fill the dialog
    // and assigned only after OK.
    Displacement& offset = *mark.Displacements();
    const auto entry = partora::RunMetronomeDlg({mark.ToDialogText(), offset});
    if (!entry)
        return false;
    // An emptied number leaves the words alone, as it does for a new mark.
    mark.RemoveMetronomo();
    mark.SetDialogText(entry->text);
    offset = entry->offset;
    ShowScoreChange();
    return true;
}

void ToolkitDialogs::RunLinkDlg(Figura& figure)
{
    // An address emptied in the dialog leaves the figure's link as it was.
    std::string link = figure.GetLink();
    // The dialog works on a copy of the link, so nothing it does reaches the figure except through
    // SetLink.
    if (EditLink(Views().GetPackage(), link, Views().GetCurrentFrame()) && !link.empty())
        figure.SetLink(std::move(link));
}

bool ToolkitDialogs::RunJustifyDialog()
{
    // Starts as false, so a dialog that leaves it alone reports that nothing was justified.
    bool justified = false;
    RunJustifyDlg(m_justification, justified);
    return justified;
}

std::optional<std::pair<MeasureRange, Transposition>> ToolkitDialogs::RunTransposeDialog()
{
    return RunTransposeDlg();
}

std::optional<std::pair<int, int>> ToolkitDialogs::RunMoveLayerDialog(int layers)
{
    return RunMoveLayerDlg(layers);
}

std::vector<int> ToolkitDialogs::ChooseLayers(int layers)
{
    return partora::ChooseLayers(layers);
}

int ToolkitDialogs::RunViewLayerDlg(Spartito& part)
{
    return partora::RunViewLayerDlg(part);
}

bool ToolkitDialogs::EditTextBox(CasellaTxt& box)
{
    return FollowBoxAnswer(box, RunCasellaTxtDlg(box));
}

bool ToolkitDialogs::EditImageBox(CasellaImg& box)
{
    const Package* package = Views().GetPackage();
    // AddPicture is handed over as a function, so the package gains a picture only if the dialog
    // calls it. Without an open package the folder is an empty path.
    return FollowBoxAnswer(box, RunCasellaImgDlg(box, package ? package->GetWorkDir() : Path(), AddPicture));
}

std::optional<EditorDialogs::Tuplet> ToolkitDialogs::RunTupletDlg(bool isTuplet)
{
    return partora::RunTupletDlg(isTuplet);
}

std::optional<int> ToolkitDialogs::RunKeySignDlg()
{
    return KeySignDlg().Run();
}

std::optional<std::string> ToolkitDialogs::RunTimeSignDlg()
{
    return TimeSignDlg().Run();
}

std::optional<std::string> ToolkitDialogs::RunMetronomeDlg()
{
    // An empty entry stands for a new mark, which leaves the offset fields blank. Only the text is
    // passed on; offsets typed by the user are dropped.
    const auto entry = partora::RunMetronomeDlg({});
    return entry ? std::optional(entry->text) : std::nullopt;
}

std::optional<EditorDialogs::FigureText> ToolkitDialogs::RunGenericTextDlg(const EditorDialogs::FigureText& initial,
                                                                           bool mayHide)
{
    // No offset is given, so the dialog starts from the default one, and what is typed there does
    // not go into the answer.
    const auto entry = partora::RunGenericTextDlg({initial.text, initial.above, initial.hidden}, mayHide);
    if (!entry)
        return std::nullopt;
    return EditorDialogs::FigureText{entry->text, entry->above, entry->hidden};
}

std::optional<ChordShape> ToolkitDialogs::RunTablatureDlg(const Path& chordsFile)
{
    return partora::RunTablatureDlg(chordsFile);
}

std::optional<EditorDialogs::NewPart> ToolkitDialogs::RunAddPartDlg()
{
    return partora::RunAddPartDlg();
}

std::vector<int> ToolkitDialogs::ChooseParts(int most, const std::string& title)
{
    return partora::ChooseParts(most, title);
}

std::optional<EditorDialogs::MidiImport> ToolkitDialogs::RunMidiImportDlg(const std::string& title)
{
    return partora::RunMidiImportDlg(title);
}

std::optional<EditorDialogs::Jump> ToolkitDialogs::RunJumpDlg(const std::vector<Label>& labels, int lastMeasure)
{
    return partora::RunJumpDlg("Jump in Score", labels, lastMeasure);
}

std::optional<int> ToolkitDialogs::RunJumpInExecDlg(const std::vector<Label>& labels, int lastMeasure)
{
    return partora::RunJumpInExecDlg("Jump", labels, lastMeasure);
}

std::optional<const ExecKF*> ToolkitDialogs::ChoosePerformance(const std::string& extraEntry,
                                                               const std::string& recording,
                                                               const std::string& preselected)
{
    // The answer is a row of the list described here. GetPerformances is called afresh below to
    // turn it into a pointer, so the package's performances must not change order while the dialog
    // is open.
    const auto chosen = partora::ChoosePerformance(
        DescribePerformances(), {.extraEntry = extraEntry, .reference = recording, .preselected = preselected});
    if (!chosen)
        return std::nullopt;
    // Has to be tested before the row is used, because this value stands for the extra entry and
    // not for a place in the list.
    if (*chosen == kExtraPerformance)
        return nullptr;
    // A packed package gives the table's files to its working folder before anyone reads them.
    ExecKF* performance = GetPerformances().at(*chosen);
    // A performance that cannot be unpacked gives the same answer as a cancelled dialog, so the
    // caller never gets one whose files are missing.
    if (!performance->UnpackItem())
        return std::nullopt;
    return performance;
}

std::optional<std::string> ToolkitDialogs::RunSaveETTDlg(const std::string& folder, const std::string& wanted)
{
    std::string name = wanted;
    constexpr std::size_t kLongestName = 200;
    return partora::RunSaveETTDlg("Save ETT", folder, name, DescribePerformances(), kLongestName);
}

std::optional<std::string> ToolkitDialogs::RunLabelDlg(std::string_view letters)
{
    return partora::RunLabelDlg("Labels", letters);
}

void ToolkitDialogs::RunCheckDlg()
{
    // Both callbacks below copy this handle, so they do not depend on the locals of this method
    // and can test whether the frame is still there.
    const Handle<wxVORozodFrame> frame = &CurFrame();
    OpenCheckDlg(
        CurPartitura(),
        [frame](MeasurePosition measure) {
            frame->OpenCanvasDC();
            frame->ScrollToMeasure(measure);
            // The handle is tested again after the scroll, so the canvas DC is closed only if the
            // frame is still there.
            if (frame)
                frame->CloseCanvasDC();
        },
        [frame] { return frame && frame->GetCanvas().GetWindow(); });
}

// Opens no dialog itself: it starts the score's own operation, while the range is asked for by
// ChooseBeamingRange.
void ToolkitDialogs::RunBeamingRangeDlg()
{
    Partitura::AutoBeam();
}

// Works like RunBeamingRangeDlg, with ChooseStemRange as the method that asks for the range.
void ToolkitDialogs::RunStemRangeDlg()
{
    Partitura::AutoStems();
}

std::optional<std::pair<MeasureRange, bool>> ToolkitDialogs::ChooseBeamingRange()
{
    const std::optional<RangeChoice> choice = partora::RunBeamingRangeDlg();
    // The flag is turned round on its way out: a choice that forces unbeaming gives false as the
    // second value of the pair.
    return choice ? std::optional(std::pair(choice->range, !choice->forceUnbeaming)) : std::nullopt;
}

std::optional<MeasureRange> ToolkitDialogs::ChooseStemRange()
{
    return partora::RunStemRangeDlg();
}

void ToolkitDialogs::RunMidiOrchDlg(const std::string& title)
{
    // Opened from a score window's menu, it belongs over that window.
    EditOrchestration(CurPartitura(), {.title = title, .overActiveFrame = true});
}

void ToolkitDialogs::EditFontDetails(FontSlot slot)
{
    // A new FontDetails is made for each call and its ownership passes to the function.
    partora::EditFontDetails(std::make_unique<FontDetails>(), slot);
}

bool ToolkitDialogs::RunPrintParamsDlg()
{
    // The page is described by systems when the whole score is viewed, that is, when there is no
    // single viewed part.
    PrintedPage page{.page = CurPartitura().range->page, .bySystems = !CurPartitura().GetViewedPart()};
    // Adds up the staves of the viewed parts: parts of 1, 2 and 1 staves add 4.
    for (const Spartito* part : CurPartitura().GetViewedParts())
        page.staves += part->GetNumPentagrammi();
    // The answer is the negation of what EditPrintParams returns, so a result that tests true
    // there is reported as false here. Keep the "!" when changing either side.
    return !EditPrintParams(DialogMode::Edit, CurPartitura().GetViewedSetup().print, page);
}

bool ToolkitDialogs::RunCwParamsDlg(PrintParams& screen)
{
    // Only the first page block of the parameters is edited; the dialog leaves it as it was on
    // cancel.
    return partora::RunCwParamsDlg(screen.first);
}

void ToolkitDialogs::RunDebugRuskaDlg(const std::string& label, const std::string& trace, const std::string& state)
{
    partora::RunDebugRuskaDlg(label, trace, state);
}

}  // namespace partora

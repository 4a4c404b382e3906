/// The score as one window sees it: the command that is armed, what a click does with it, and the page that is shown.
/// The music itself is `CurPartitura()`, which all windows share. Everything acts in the current view.
#pragma once

#include "core/score/score_services.h"

namespace partora {

/// What a click or a path names. Whatever does not apply is null.
struct Selection {
    Spartito* part = nullptr;
    Battuta* measure = nullptr;
    DrawObject* object = nullptr;
    SelectionPath path;

    explicit operator bool() const { return part || object; }
};

/// What the windows of a score share besides its music.
struct ScoreSession {
    enum class CompileState { Changed, Compiled, Initialised, Positioned };

    CompileState compileState = CompileState::Changed;
    /// Of a run: 1, 2 and 3 while one is being laid out or performed (the full score then numbers the lines of each
    /// part), 5 when none is.
    int execState = 5;
    bool IsExecuting() const { return execState >= 1 && execState <= 3; }
    /// The times of a run come from the MIDI generation, or else from the metronome marks and a recording.
    bool midiGeneration = true;
    /// Of the score text, within the score-text directory.
    std::string fileName;
    std::string scoreDir;
    /// The score text that was read last, and the directory, within the score-text directory, that it was read from.
    std::string loadFile;
    std::string loadDir;
    /// The score text's main file as it was read or last written here, so that a save of another program since is
    /// noticed before it is written over.
    Path seenFile;
    std::optional<std::string> seenVersion;
    /// The same of the action log that was saved here last.
    Path seenLog;
    std::optional<std::string> seenLogVersion;

    Handle<Battuta> copiedMeasure;
    bool copiedColumn = false;
    bool partOnClipboard = false;
    std::unique_ptr<Casella> copiedBox;
};

inline ScoreSession& CurSession()
{
    return Use<ScoreSession>();
}

/// What the window of a score adds to it as master or lectern.
class ScoreRole {
public:
    virtual ~ScoreRole() = default;
    /// The commands from `FirstNetworkTest` to `LastNetworkTest`.
    virtual void ReadFromNetwork(const EditCommand&) {}
    /// A command that the others would have to be told of: a new score, or a window that closes.
    virtual void PostNetCommand(const EditCommand&) {}
    /// A command of the user that was carried out goes into the action log.
    virtual void LogCommand(const EditCommand& command);
    /// After a command of the user was carried out and logged.
    virtual void MarkLogged(const EditCommand&) {}
    /// After the command of a rectangle was carried out.
    virtual void BandDone(EditCommand& /*pending*/) {}
    /// The compile run of the window.
    virtual void PrepareExecution() {}
    /// Whether the performance stored at the path has a time for every measure; the window is then ready to run it.
    virtual bool CheckPerformance(const Path&) { return false; }
    /// Shows the page that holds the measure for the run to start there, and answers the measure that the page
    /// begins with.
    virtual MeasurePosition PositionJump(MeasurePosition measure) { return measure; }
    /// The value of every lectern of that name, or of all of them.
    virtual void SetLecternValue(std::string_view /*name*/, int /*value*/) {}
    virtual void SetAllLecternValues(int /*value*/) {}
    /// While positive, the lectern's view does not scroll.
    virtual int GetBusy() const { return 0; }
    /// How far a lectern's view scrolled: 1 for a step on, 0 for a step back, and the steps made by five.
    virtual int ReportSteps(int steps) { return steps; }
};

class Partitura : public HookBlock {
public:
    /// The role belongs to the window, which outlives its score's use of it.
    void SetRole(ScoreRole& role) { m_role = &role; }

    /// What the window of the score does as master or lectern; a score without a window does nothing.
    void PrepareExecution()
    {
        if (m_role)
            m_role->PrepareExecution();
    }
    bool CheckPerformance(const Path& path) { return m_role && m_role->CheckPerformance(path); }
    MeasurePosition PositionJump(MeasurePosition measure) { return m_role ? m_role->PositionJump(measure) : measure; }
    void SetLecternValue(std::string_view name, int value)
    {
        if (m_role)
            m_role->SetLecternValue(name, value);
    }
    void SetAllLecternValues(int value)
    {
        if (m_role)
            m_role->SetAllLecternValues(value);
    }

    /// Every score answers `HookRequest::kPartList` with the one list of parts that all windows share.
    std::int32_t Hook0(HookRequest* request) override;

    /// The window's client size. The canvas is made that large, or larger where the page needs it. The part list
    /// keeps it as the room of the current view, when that view is the window's.
    void SetArea(PageSize window, bool ofCurrentView = true);
    /// The room of the paper that the print view lays the parts out in, which the part list keeps.
    static void SetPrintArea(const GRect& area) { CurPartitura().parts.SetPrintArea(area); }
    /// For the page format of the current view: the paper's room at the format's magnification, which the device
    /// takes too; then the view shows its first page.
    void SetupPageArea();
    /// Lays the page out and draws it on the cleared canvas.
    void Redraw();
    /// Tints in blue every figure of every part that carries a link, or gives every figure its own colour back; then
    /// draws the page again.
    void MarkLinkedFigures(bool on);
    /// Draws it again as it was laid out.
    void Draw();
    /// Shows, or takes away again, the ledger lines that a note at the point would have.
    void DrawLedgerPreview(GPoint point) const;
    /// Whether the window shows that preview under the mouse, as it does while a note or rest waits to be placed.
    void HighlightOn() { m_hover = true; }
    void HighlightOff() { m_hover = false; }
    bool IsHighlightOn() const { return m_hover; }
    /// Takes the highlight off every symbol that the last command showed highlighted. They stay selected.
    void UnhighlightSelection();
    /// The symbols that the last command showed highlighted, in the order it highlighted them.
    std::vector<DrawObject*> GetSelection() const;

    /// Each of these redraws, and answers whether anything moved. In the print view `GotoMeasure` and `ShowMeasure`
    /// turn to the page that holds the measure.
    bool GotoMeasure(MeasurePosition position);
    bool GotoTop();
    /// To the measure before the last of the first part.
    bool GotoLast() { return GotoMeasure(CurPartitura().parts.GetNumBattute(1) - 1); }
    bool ShowMeasure(MeasurePosition position);
    /// By one measure or by five. A view that moves drops the selection. A lectern's view stays while its role is
    /// busy, and tells its role how far it moved.
    bool ScrollForward() { return Scroll(1); }
    bool ScrollBack() { return Scroll(-1); }
    bool ScrollForward5() { return Scroll(5); }
    bool ScrollBack5() { return Scroll(-5); }
    bool PageForward();
    /// In the print view back by as many lines as a page of the format holds, though never before the page that was
    /// turned from, and to the page before; on the screen back by one line.
    bool PageBack();
    /// Whether the range of some part that the view shows reaches the last measure of that part.
    bool IsAtEnd() const;

    /// Lines are those of the view's last layout. The view shows the measure to the end of its line.
    void GotoMeasureLine(MeasurePosition position);
    /// Answers whether the view moved on, to show the line after its range.
    bool LineForward();
    /// Lays out and draws the view's range as it stands, up to its end.
    void RepaintParts();
    /// After the music changed: the view is laid out and drawn again, and so are the other views that show the part
    /// it shows, or every other view when it shows the full score.
    void Refresh();

    /// A run that starts (1) numbers the lines of the first part from 1 again; the end of one (5) makes a score that
    /// changed count as compiled.
    void SetExecState(int state);
    bool IsExecReady() const { return CurSession().execState == 1; }
    void SetCompileState(ScoreSession::CompileState state) { CurSession().compileState = state; }
    ScoreSession::CompileState GetCompileState() const { return CurSession().compileState; }
    /// Whether to compile, asked under " Compiling " in the words that suit the score's state.
    static bool AskCompile();
    /// A run needs a score compiled, initialised and positioned, a jump one compiled and initialised. Short of that
    /// a box says what is missing.
    static bool CheckExecReady();
    static bool CheckInitReady();

    /// Measures of the part at that place, from 1, or of the longest part for 0.
    static int GetScoreNumBattute(int place) { return CurPartitura().parts.GetNumBattute(place); }

    /// The rehearsal letters, as the measures carry them (`ScoreContent::GetLabels`): one for each letter.
    static bool HasLabel(char letter);
    static int CountLabels() { return static_cast<int>(CurPartitura().GetLabels().size()); }
    /// The letter, or 255 past the last.
    static int GetLabelAt(int index);
    /// The identifier of the measure that carries the letter; 0 when none does. A label whose measure the first part
    /// lacks is reported and answers 0 too.
    static int GetBattEtichetta(char letter);
    /// Puts the letter over the measure of the first part with that key, unless a measure carries it already.
    /// False, reported, when the first part has no such measure.
    static bool AddLabel(char letter, MeasureKey measure);
    /// Takes the letter off every measure that carries it.
    static void RemoveLabel(char letter);

    /// The page format of the current view: that of the part that a part view shows, else the part list's.
    static PrintParams& GetFormato();
    /// The same for the computer view, of which only the first block counts.
    static PrintParams& GetFormatoScreen();
    static void SetScreenMargins(int top, int bottom, int left, int right, int staffDistance);
    /// A box on that page of the current view's pages (those of the part that a part view shows), which is made
    /// when it is missing.
    static Casella& AddCasella(std::unique_ptr<Casella> box, int page)
    {
        return CurPartitura().GetViewedSetup().pages.AddCasella(std::move(box), page);
    }
    /// A square bracket or a brace from the part of number `first` to that of number `last`, numbered as
    /// `ScoreContent::AddQuadra` numbers it; null when either part is missing.
    static Parentesi* AddQuadra(int first, int last, int value);
    static Parentesi* AddGraffa(int first, int last, int value);
    /// After a print run, which lays pages out for paper: the current view shows its first page again, redrawn.
    void EndPrintLayout() { GotoTop(); }
    /// The margins and staff distance of the computer view, in their dialog. True when the user confirmed them; the
    /// view is then laid out with them.
    bool EditScreenMargins();

    /// What was read and where the score is saved, within the score-text directory.
    static void SetLoadFile(const std::string& name) { CurSession().loadFile = name; }
    static const std::string& GetLoadFile() { return CurSession().loadFile; }
    static void SetLoadDir(const std::string& dir) { CurSession().loadDir = dir; }
    static const std::string& GetLoadDir() { return CurSession().loadDir; }
    static void SetFileName(const std::string& name) { CurSession().fileName = name; }
    static const std::string& GetFileName() { return CurSession().fileName; }
    static void SetScoreDir(const std::string& dir) { CurSession().scoreDir = dir; }
    static const std::string& GetScoreDir() { return CurSession().scoreDir; }
    /// Takes the four names that another score holds.
    static void CopyNames(const ScoreSession& other);

    /// An empty score of one part, which the current view shows whole from its first page.
    void Reset();
    /// Empties the program's log of edits, as starting, loading or committing a score does.
    static void ClearLog();
    /// Deletes the parts, brackets and page boxes, and with `closePartItems` the package's items of the parts; the
    /// score's page formats start again from their defaults, and the clipboard no longer holds a part of this score.
    /// Whatever is left asks for `InitParts`.
    static void Clear(bool closePartItems);
    /// A score as new: one empty part of one staff, no brackets, the page formats and the first volumes of the
    /// dynamics of a new score, no part of it on the clipboard, not yet compiled, shown whole from its first page.
    static void InitParts();
    /// Appends it below the last part.
    static Spartito& AddSpartito(std::unique_ptr<Spartito> part)
    {
        return CurPartitura().parts.AppendPart(std::move(part));
    }
    /// The same, and the open package gets an item for it at the new part count.
    static Spartito& AddSpartitoItem(std::unique_ptr<Spartito> part);
    /// After a load, every figure learns again which spanners start, go on or end at it.
    static void RefreshParts() { CurPartitura().parts.RebuildAllSpannerTables(); }
    /// Takes the place of the open score.
    void Adopt(ScoreContent content);
    /// A path, or a name within the load directory of the score-text directory, which becomes the score directory.
    /// A failure leaves the open score as it is.
    bool Load(const std::string& name);
    /// Reads the score text that was loaded last again, for the image score that its image section starts afresh
    /// (`SetImageScoreTarget`). The open score, which every view shares, stays as it is with its edits. False when
    /// there is no such file, or it cannot be read.
    static bool ReadImageSection();
    /// Writes the score text: the main file and one file for each part, in the score's folder.
    bool SaveVDS() const;
    /// Reads a score text into the open score: measures go to the parts that the text names. A syntax error is shown
    /// with its line, and the score keeps what it had. Answers true either way.
    static bool ParseBuffer(std::string text);
    /// The score text that the network test `EmptyCommandFile` reads into the first part, in place of its measures.
    static Path GetNetworkTestScorePath();
    /// The network tests from `FirstNetworkTest` to `LastNetworkTest`: the window's role takes them; a score without
    /// one takes `EmptyCommandFile` alone, and refills its first part from the test score, when that file is there.
    void ReadFromNetwork(const EditCommand& command);
    /// No part sings the words of that item of the package any longer.
    static void ForgetPackageItem(const TDFTreeItemData& item) { Use<ScorePackage>().ForgetItem(item); }

    /// What the Save command writes: the score text, or, for a score that lives as its edits to another, the action
    /// log. The log's header tells its two forms apart.
    enum class SaveMode { ScoreText, ActionLog, OtherActionLog };
    void SetSaveMode(SaveMode mode) { m_saveMode = mode; }
    /// Copies a score text that lies in `sourceDir`, with the part files that it includes, into `targetDir`, both
    /// within the score-text directory: the copy is named `targetName` and the time, and each part file's copy its
    /// old name with ".hid." and the time in place of its extension. Answers the copy's name; none after a failure.
    static std::optional<std::string> HiddenScoreCopy(const std::string& sourceDir, const std::string& sourceFile,
                                                      const std::string& targetDir, const std::string& targetName);

    // The score-wide operations. Parts are named by their places from 0, and -1 names none.
    /// The parts become the staves of a new last part, and the view shows the top. False, with nothing changed, when
    /// none is given or they cannot be joined.
    bool JoinParts(int first, int second, int third);
    /// A new last part holds the voices of both as its layers, and the view shows the top.
    bool MergeParts(int first, int second);
    static bool CanMerge(int first, int second);
    /// The identifiers of the first and the last measure that the view shows of the part of the part view, or of the
    /// first part in the full score; (0, 0) when it shows none.
    static std::pair<MeasurePosition, MeasurePosition> GetShownRange();
    /// The layers that the user chooses move to a new last part; then the view shows the top.
    bool SplitPartByLayer(Spartito& part);
    /// Each staff becomes a part, at the end; then the view shows the top.
    bool DisjoinStaves(Spartito& part);
    /// After `reference`, or with `above` after the part before it: at the top when it is the first. It takes the
    /// next free number, and the package is told of a new part there.
    static Spartito& InsertPart(std::unique_ptr<Spartito> part, const Spartito& reference, bool above);
    /// The column of the first part's measure with that identifier is remembered for a paste; none is remembered when
    /// there is no such measure or when a measure of the column has several staves, which is told.
    static bool CopyMeasureColumn(MeasurePosition measure);
    /// A copy of the remembered column goes in by the measure with that identifier. Without one, the user is told.
    static bool PasteMeasureColumn(MeasurePosition target);
    /// The same for one measure, named by its part's number and its own number; its copy takes the target's place.
    static bool CopySingleMeasure(int part, MeasureKey measure);
    static bool PasteSingleMeasure(int part, MeasureKey measure);
    /// Over the range and in the way that the user chooses in their dialogs; false when the user cancels.
    static bool AutoBeam();
    static bool AutoStems();
    /// The parts of the file join the score; track 0 means all of them, `key` is a key code.
    bool ImportMidi(const std::string& file, int track, int key);
    /// Asks for the file and the format.
    static bool ExportMidi() { return Use<ScoreFiles>().ExportMidi(CurPartitura()); }
    /// A box on one of the first ten pages of the current view becomes the one being moved: the box itself, taken
    /// off its page, or a copy of it. False when it is on none of them.
    static bool CutBox(const DrawObject& box);
    static bool CopyBox(const DrawObject& box);
    /// A copy of the box being moved goes onto the current page at the click; false when none is being moved.
    static bool PlaceBox(GPoint click);

    /// The command stays armed for further clicks.
    void SetCommand(EditCommand command);
    void ClearCommand();
    const EditCommand& GetCommand() const { return m_command; }
    /// Whether a two-click command has had its first click.
    bool AwaitsSecondClick() const { return m_firstClick.has_value(); }
    /// The next click puts the box there.
    void SetPlacementObject(Casella& box) { m_placed = &box; }

    /// Each answers whether the armed command was carried out; a failure has been reported by then.
    bool DoCommandImmediate();
    bool DoCommand(GPoint click);
    bool DoCommandRectSel(const GRect& band);
    /// Carries out a command that names its target by its paths: one from a log, or from another lectern.
    bool DoNetSymCmd(EditCommand& command);
    /// As the master does with a command that a lectern sent: a clef or key change that the lectern made inside a
    /// measure becomes the insertion that carries it, and a refusal is reported as that of a received command.
    bool DoReceivedCommand(EditCommand& command);
    void PostNetCommand(const EditCommand& command) const
    {
        if (m_role)
            m_role->PostNetCommand(command);
    }
    /// Deletes it as a click would, and logs that as `deletion`.
    bool DeleteSym(const Selection& target, EditCommand& deletion);
    /// Takes only the word from a bowing sign that held its other signs before the word came, and logs that as
    /// `deletion` of the word, so that undoing it shows the word again.
    bool HideBowingWord(const Selection& target, EditCommand& deletion);

    static Selection HitTest(GPoint point, SelObjType level);
    static Selection FindByPath(const SelectionPath& path, SelObjType level);
    /// Of a figure, a sign of a figure, or a spanner.
    static Selection Select(DrawObject& symbol);

private:
    static bool MayReplaceOtherSave(const Path& path);
    /// Asks whether to save over what another program saved since `what` was read or written here.
    static bool AskReplaceOtherSave(const Path& path, std::string_view what, std::string_view seen);
    static bool IsSameFile(const Path& path, const Path& other);
    /// Whether the score text is the one read or written here last.
    static bool IsSeenFile(const Path& path);
    /// Whether it is, and another program has saved it since.
    static bool IsSavedElsewhereSinceRead(const Path& path);
    bool Scroll(int measures);
    /// After a command was carried out: the score is changed, and the command logged.
    bool Notify(const EditCommand& command);
    PageSize MeasurePage() const;
    void LayoutAndDraw(std::optional<MeasurePosition> until);
    void TurnToPageOf(MeasurePosition position);
    bool TwoSel(GPoint click);
    /// A two-click command, given to the part of its first click; that part may have gone since.
    bool DoCommandInterv(EditCommand& command);
    bool InsertAtPoint(GPoint click);
    bool ImmediateSel(GPoint click);
    bool DeleteFigureColumn(GPoint click);
    bool PlaceAtPoint(GPoint click);
    bool ChangeClefOrKey(const Selection& target, GPoint click);
    bool BoxCommand(GPoint click);
    bool DoCommandGruppo(const GRect& band);
    bool SaveAs(const std::string& name);
    bool SaveLog(const std::string& name) const;
    bool Commit();
    bool ImportPendingMidi();

    /// Highlighted until the selection is dropped.
    void AddToSelection(DrawObject& symbol);
    /// Unhighlights and empties the selection.
    void DropSelection();
    bool Execute(const Selection& target, EditCommand& command);
    bool ExecuteOnPart(Spartito& part, EditCommand& command);
    bool ExecuteOnColumn(const Battuta& measure, EditCommand& command);

    PageSize m_window{994, 894};  ///< what the screen draws of a window of the default size
    SaveMode m_saveMode = SaveMode::ScoreText;
    bool m_hover = false;
    EditCommand m_command;
    ScoreRole* m_role = nullptr;
    std::optional<SelectionPath> m_firstClick;
    /// Not owned; a symbol that goes leaves it.
    std::vector<Handle<DrawObject>> m_selection;
    Handle<Casella> m_placed;
};

}  // namespace partora

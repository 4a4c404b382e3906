/// A part: one instrument's line of the score, on one to three staves.
#pragma once

#include "base/print_params.h"
#include "core/score/lista_battute.h"
#include "core/score/lista_int_est.h"
#include "core/score/lista_sillabe.h"
#include "core/score/midi_info.h"
#include "core/score/pagina.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace partora {

/// The formats and page boxes of the full score, or of one part shown alone.
struct PageSetup {
    PrintParams screen;  ///< only the margins of its first block count
    PrintParams print;
    ListaPagine pages;
};

/// What a part has ready for the next column of a line.
struct NextBattuta {
    Battuta* measure = nullptr;  ///< null at the end of the part
    int span = 1;                ///< measures that a multi-measure rest stands for
    int headerWidth = 0;         ///< with room for a tie that it takes up at accidentals
    int width = 0;               ///< with that header, at its natural spacing
    explicit operator bool() const { return measure != nullptr; }
};

/// Where a part stands in the systems of the score, which its bar lines and the line that joins the staves go by.
enum class SystemPosition : std::int32_t { Alone = 0, Top = 1, Middle = 2, Bottom = 3 };

/// It is drawn where its first staff is, on the first system of the current view.
class Spartito : public DrawObject {
public:
    /// With one empty measure; a reader starts with `GetMeasures().DeleteAllBattute()`.
    explicit Spartito(int staves = 1, std::string name = {});
    ~Spartito() override;
    Spartito(const Spartito&) = delete;
    Spartito& operator=(const Spartito&) = delete;

    MidiInfo midi;
    PageSetup setup;
    bool shown = true;  ///< in the full score
    /// Kept by the part list that holds it; a part of no list stands among others.
    SystemPosition systemPosition = SystemPosition::Middle;

    /// Unique in the score; 0 until it is in one.
    int GetNumero() const { return m_number; }
    void SetNumero(int number) { m_number = number; }
    /// Takes the name, program, volume and channel through the settings' own setters, which mark what they choose as
    /// set and never unmark it, and then the mute and solo flags and the track. A mixer row that replaces what the
    /// part had is assigned to `midi` whole.
    void SetMidiInfo(const MidiInfo& info);
    MidiInfo& GetMidiInfo() { return midi; }
    const MidiInfo& GetMidiInfo() const { return midi; }
    /// One track of the song that the writer is writing: the conductor's, or one of its voices.
    void WriteMidi(ScoreMidiWriter& writer) const { writer.WritePart(*this); }
    const std::string& GetNome() const { return m_name; }
    void SetNome(std::string name) { m_name = std::move(name); }

    /// Shows the part's name, then hands the request on to its measures.
    std::int32_t Hook0(HookRequest* request) override;

    /// The room of the first system of the current view: above, that of its first staff; below, that of all its
    /// staves but the first one's room above; to the right, the length of the first staff.
    Extents GetExtents() const override;

    int GetNumPentagrammi() const { return static_cast<int>(m_staves.size()); }
    /// One to three; any other count gives one staff. The measures keep theirs, for a reader fills them afterwards. A
    /// staff that comes back has the line count that it was last given.
    void SetNumPentagrammi(int count);
    const Pentagramma& GetStaff(int staff) const { return m_staves[std::clamp(staff, 0, GetNumPentagrammi() - 1)]; }
    /// In units above the bottom line of its staff, and from the top line down to the bottom line.
    int GetStaffTopLine(int staff) const { return GetStaff(staff).GetTopLine(); }
    int GetStaffDrop(int staff) const { return GetStaff(staff).GetDrop(); }
    int GetFirstStaffHeight() const { return GetStaffTopLine(0); }
    void SetStaffLines(int staff, int lines);

    ListaBattute& GetMeasures() { return m_measures; }
    const ListaBattute& GetMeasures() const { return m_measures; }
    int GetNumBattute() const { return m_measures.GetCount(); }
    /// Counting from 0.
    Battuta* GetBattutaAt(int index) const { return m_measures.At(index + 1); }
    Battuta* FindBattutaById(MeasurePosition id) const { return m_measures.FindBattutaById(id); }
    Battuta* GetNextBattuta(const Battuta& measure) const { return m_measures.At(measure.Position() + 1); }
    Battuta* GetPrevBattuta(const Battuta& measure) const { return m_measures.At(measure.Position() - 1); }
    Battuta* GetLastBattuta() const { return m_measures.At(GetNumBattute()); }
    /// A measure that a reader built goes in at the place that its identifier gives, the later ones moving on.
    Battuta& AppendBattuta(std::unique_ptr<Battuta> measure, MeasurePosition id, MeasureKey key = MeasureKey::None)
    {
        return m_measures.InsertBattuta(id, std::move(measure), key);
    }
    /// An empty measure after it.
    Battuta* AddBattutaAfter(const Battuta& measure) { return m_measures.CmdAddBattuta(&measure, true); }
    /// The number that the next new measure gets.
    int GetBattuteNextNum() const { return m_measures.GetNextNumber(); }
    void SetBattuteNextNum(int number) { m_measures.SetNextNumber(number); }
    /// Empties it of spanners, measures and syllables, and gives it the default formats again, as a reader does
    /// before it fills the part anew.
    void ClearContents();
    /// Only a fresh first measure, with no spanners or syllables.
    void InitBattute();

    /// Of the current view's systems; a system that it has not laid out answers 0 and takes nothing.
    void SetSystemLength(int length, std::size_t system);
    void SetSystemBreakWidth(int width, std::size_t system);
    void SetSystemDistance(int distance, std::size_t system);
    int GetSystemBreakWidth(std::size_t system) const;
    /// Whether a measure stands on that system of the page laid out last.
    bool IsSystemUsed(std::size_t system) const;
    /// From the top line of its first staff to the bottom line of its last, with the distance of the first system
    /// kept between two staves.
    int GetSystemHeight() const;
    /// Where its lines after the first, and its first line, begin; line breaking writes them.
    void SetIndent(int indent) { m_indent = indent; }
    void SetFirstIndent(int indent) { m_firstIndent = indent; }
    int GetIndent() const { return m_indent; }
    int GetFirstIndent() const { return m_firstIndent; }
    /// Whether its bar lines reach up to the part above, or down to the part below; the page layout writes them
    /// from the score's brackets.
    void SetJoinAbove(bool join) { m_joinAbove = join; }
    void SetJoinBelow(bool join) { m_joinBelow = join; }
    bool GetJoinAbove() const { return m_joinAbove; }
    bool GetJoinBelow() const { return m_joinBelow; }
    /// The current view shows it from the measure at `position`, or from the multi-measure rest that holds it.
    void StartAtId(MeasurePosition position) const;
    /// The view's range shows the measure at `position` to the end of its line, as the view last laid it out.
    void ShowLineOf(ViewRange& range, MeasurePosition position) const { m_measures.ShowLineOf(range, position); }
    ListaIntEst& GetSpanners() { return m_spanners; }
    const ListaIntEst& GetSpanners() const { return m_spanners; }
    /// The measure of that number, or null.
    Battuta* FindBattuta(MeasureKey number) const { return m_measures.FindBattuta(number); }
    /// The spanner of that sequence number, or null.
    IntEsteso* FindEsteso(int number) const { return m_spanners.FindByNumber(number); }
    /// Joins `start` to `end`, under a number of the list's choosing; null, after a report, when it cannot join them.
    IntEsteso* AddEsteso(std::unique_ptr<IntEsteso> spanner, Figura& start, Figura& end)
    {
        return m_spanners.Add(std::move(spanner), start, end);
    }
    /// The same, telling the number that it was given; 0 when it could not be joined.
    IntEsteso* AddEstesoNumbered(std::unique_ptr<IntEsteso> spanner, Figura& start, Figura& end, int& number)
    {
        IntEsteso* added = AddEsteso(std::move(spanner), start, end);
        number = added ? added->GetId() : 0;
        return added;
    }
    /// Takes over the spanners of `other` that start at a figure of `measure`, one of its own to which those figures
    /// have moved, and end at a figure that it holds too; the others stay where they are.
    void MoveSpannersFrom(const Battuta& measure, Spartito& other)
    {
        m_spanners.TakeStartingIn(other.m_spanners, measure, *this);
    }
    /// The number that the next spanner gets when none is asked for.
    int GetEstNextNum() const { return m_spanners.GetNextNum(); }
    void SetEstNextNum(int number) { m_spanners.SetNextNum(number); }
    ListaSillabe& GetLyrics() { return m_lyrics; }
    const ListaSillabe& GetLyrics() const { return m_lyrics; }
    /// The words as one token text.
    std::string GetLyricText() const { return m_lyrics.GetTokenText(); }
    /// Binds a token text to the notes of the first layer, and tells the package that the words have changed. A
    /// failure is told to the user and leaves no syllables.
    bool LinkLyricText(std::string_view text);

    /// Takes its syllables from a lyric file: by its path, or as the bytes that a package's input source gave for
    /// the file of that name. Bytes that cannot be read or are no lyric of this part are reported by name and leave
    /// the syllables as they were; a path where there is no file leaves them too, and is no failure.
    bool LoadLyrics(const Path& path);
    bool LoadLyrics(const std::string& name, const std::optional<std::string>& bytes);
    /// The part's side of its lyric component, which the package keeps. Each answers false where there is no
    /// package, or nothing was done.
    bool ChooseLyric();
    bool NewLyric();
    /// Stores the words when they have changed, then forgets them and the component.
    bool SaveLyric();
    bool OpenLyricEditor();
    /// The part as the clipboard file holds it, for a paste.
    bool WriteClipboard() const;

    /// The figure after it in the same layer, across bar lines and past spaces.
    static Figura* GetNextFigura(const Figura& figure);
    /// Whether the stem of the first note with a stem after `first` in its layer and before `second` points up; true
    /// when there is none.
    static bool StemBetween(const Figura& first, const Figura& second);
    /// Whether a note or chord follows `first` in its layer before `second`.
    static bool NoteFollows(const Figura& first, const Figura& second);
    /// Puts two figures in the order of the score: by measure; within one, by the order of their layer, or else by
    /// where they stand in the current view.
    static void OrderEnds(Figura*& first, Figura*& second);
    /// What a slur or tuplet bracket from `first` to `second` chooses its side by.
    static DirectionInputs GetShapeValues(const Figura& first, const Figura& second);
    /// At `SelObjType::Figure` and `NoteOrChord` a note of a chord stands for the chord.
    Figura* FindFigura(const SelectionPath& path, SelObjType level) const;
    /// Hands the spanners and syllables of a figure to the one that takes its place. Ties stay with their note.
    void MoveEnds(Figura& from, Figura& to);

    /// Fills the spanner table of every figure again, measure by measure.
    void RebuildSpannerTables();

    /// Commands on its measures and spanners, addressed by the command's paths.
    CommandResult SymCommand(EditCommand& command) override;
    /// Deletes a symbol of its own, wherever it is: a box of the page of its own that the view shows, anything in one
    /// of its measures, or one of its spanners. The pending edit command, when there is one, is what the symbol's
    /// deletion and what goes with it are logged by. False when it holds no such symbol.
    bool DeleteSym(const DrawObject& symbol) override;
    /// Deletes a spanner, or anything in `measure`. What hangs on a figure goes into the action log first.
    bool DeleteSym(DrawObject& symbol, Battuta* measure, EditCommand& deletion);
    /// Gives a clef, key or meter command to the measures from `first` on, as long as they have what `first` had.
    CommandResult ChangeHeaders(Battuta& first, EditCommand& command);
    /// The last of the measures that `ChangeHeaders` would give the command to.
    Battuta& FindHeaderRunEnd(Battuta& first, const EditCommand& command) const;
    /// Gives the clef or key command `to` to the measures after `measure` that hold `from` on the staff, up to the
    /// first that does not or to `last`. The last measure changed, or null.
    Battuta* ReplaceHeaders(const Battuta& measure, MeasureKey last, int staff, Cmd from, Cmd to);

    /// Shows, measure by measure, which of its figures lead to a component or an address; false shows them plainly.
    void MarkLinkedFigures(bool marked);
    bool HasSeveralLayers() const;
    bool LayersOnOneStaff() const;
    /// Every measure exchanges what the two layers hold; nothing when they are the same. Layers count from 0.
    void SwapLayers(int first, int second);
    /// Whether the layer draws in its edit colour in every measure, while a user picks it out among the others.
    void ColourLayer(bool on, int layer);
    /// The layer dialogs' terms: the content of `from` goes to `to` (the two exchange places), and a layer is marked
    /// to draw in its edit colour or no longer.
    void MoveLayer(int from, int to) { SwapLayers(from, to); }
    void SetLayerColourView(bool on, int layer) { ColourLayer(on, layer); }
    /// Calls `take` with each pair of measures, and then takes over the spanners of the figures that have moved.
    void TakeFrom(Spartito& other, const std::function<void(Battuta& mine, Battuta& theirs)>& take);
    // How the score's part operations move music between parts, measure by measure, each measure taking the bar line
    // and signs of the other's where it has none, and then the spanners and syllables that have come over whole.
    /// Those layers of `other`, in their order, into its layers from the first, with the headers of every staff.
    void TakeLayerFrom(Spartito& other, std::span<const int> layers);
    /// The first two layers of `other` become its third and fourth.
    void TakeLayersAsFurther(Spartito& other);
    /// What lies wholly on that staff of `other` onto its first staff, with that staff's header.
    void TakeStaffFrom(Spartito& other, int staff);
    /// The first staff of `other` onto that staff, with its header.
    void TakeIntoStaff(Spartito& other, int staff);

    /// The first of its measures that the current view shows, and the one after them; null where it has none.
    Battuta* GetFirstViewBattuta() const;
    Battuta* GetLastViewBattuta() const;
    /// The identifiers of the first and the last of its measures that the current view shows; (0, 0) when it shows
    /// none of them.
    std::pair<MeasurePosition, MeasurePosition> GetViewRangeIds() const;

    /// Of the current view.
    std::vector<System>& Systems() { return *m_systems; }
    const std::vector<System>& Systems() const { return *m_systems; }
    /// Of the current view: with -1 where the part itself stands, else where the first staff of that system begins;
    /// the origin for a system that it has not laid out.
    GPoint GetPosition(int system) const
    {
        if (system < 0)
            return GetPos();
        return system < std::ssize(Systems()) ? Systems()[system].origin : GPoint{};
    }
    /// How far the bottom line of a staff lies below that of the first.
    int GetStaffDepth(int staff, const System& system) const;
    /// From the top line of its first staff to the bottom line of its last.
    GRect GetStavesRect(const System& system) const;
    /// The empty systems of a page of the part shown alone, within `page` (whose top is the paper's or the window's)
    /// and the margins of `block`: on the screen as many as the page's height holds, in print as many lines as the
    /// format asks for, at most twenty staves either way. On the screen each ends ten units short of the right margin.
    void LayoutPartPage(const GRect& page, bool print, const PageBlock& block);
    /// The format that prints it on its own, or the one that stands in for it while one is set.
    PrintParams& GetFormato() { return m_formatOverride ? *m_formatOverride : setup.print; }
    const PrintParams& GetFormato() const { return m_formatOverride ? *m_formatOverride : setup.print; }
    /// Not owned: whoever sets it keeps it alive and takes it back with null.
    void SetFormatoOverride(PrintParams* format) { m_formatOverride = format; }
    /// The format of its own computer view, of which only the margins of the first block count.
    PrintParams& GetScreenFormato() { return setup.screen; }
    const PrintParams& GetScreenFormato() const { return setup.screen; }
    /// The format of the part view, whose first block `SetPartMargins` writes and the screen lays its page out by.
    PrintParams& GetPartFormato() { return setup.screen; }
    void SetPartMargins(int top, int bottom, int left, int right, int staffDistance);
    /// A box on page `page` of its own pages, which is made when it is missing.
    Casella& AddPageBox(std::unique_ptr<Casella> box, int page) { return setup.pages.AddCasella(std::move(box), page); }
    /// The page of its own that the current view shows.
    void SetCurrentPage(int page);
    /// Puts system `system` of the current view below `point`, the top of the room that the part takes there (from
    /// the origin of `relativeTo`, when one is given): its first staff a staff distance and its top line lower, and
    /// the rest under it. The system has no measures yet; the systems before it are added empty where it has none.
    System& PlaceSystem(const System* relativeTo, GPoint point, std::size_t system, int staffDistance, int length = 0);
    /// Moves a system that was placed down by `by` units, and the part with its first.
    void LowerSystem(std::size_t system, int by);
    /// What stands at `position` for the next column of a line that begins there as `place` says, justified as a
    /// part view asks; `leadsSystem` for the top part of the system.
    NextBattuta PrepareNextBattuta(MeasurePosition position, LineKind place, bool leadsSystem) const;
    /// Puts the measure `x` units into system `system`, with the header width that its column shares and the width
    /// that its line gives it, and counts it among the system's measures.
    void PlaceNextBattuta(Battuta& measure, int x, int headerWidth, int width, std::size_t system);
    /// In the part view that shows it: breaks it into the systems of `page` and draws them; nothing in any other view.
    void LayoutAndDrawPage(PageSize page, std::optional<MeasurePosition> until = std::nullopt);
    /// Once the full score's page has placed its measures: its spanners, signs and words take their places, and it is
    /// drawn, with its name unless a part view shows it.
    void LayoutAndDrawMain();
    /// Turning the current view: a measure on or back, answering false when nothing moved; a page back, while it is
    /// past the first, or on, while the view does not reach the last measure. The figures that the view then shows
    /// are laid out again.
    bool NextPage();
    bool PrevPage();
    bool PageDown();
    bool PageUp();
    /// Whether the box is on the first of its pages. With `taken` it leaves the page, and is handed over there.
    bool FindPageBox(const DrawObject& box, std::unique_ptr<Casella>* taken = nullptr);
    /// Takes the box off the first of its pages to be moved; false when it is not there.
    bool CutPageBox(const DrawObject& box);
    /// A copy of the box is the one being moved, in place of what was.
    static void CopyPageBox(const Casella& box);
    /// A copy of the box being moved goes onto page `page`, made when it is missing, at `point` (a box that has its
    /// size hangs from there). False when no box is being moved.
    bool DropPageBox(GPoint point, int page);
    /// The first staff of the current view whose room holds the point shows where a note there would need ledger
    /// lines; false when none does.
    bool DrawLedgerPreview(GPoint point) const;
    /// Once what the page holds is laid out: when a compile run lays out the page of the full score that ends the
    /// part, the part's lines are numbered.
    void FinishLayout();
    /// The spanners of the page, with the figures and signs that give way to them.
    void PlaceOnPage();
    /// The spanners of the page: slurs, tuplet brackets and bends, cut into segments first, or the others.
    void PlaceSpanners(bool slurPass);
    /// The figures of the first `measures` measures that its systems hold, outside their slurs; then the signs below
    /// its first staff give way to its words.
    void LayoutPlacedFigures(int measures);
    /// The syllables of the measures that the page shows.
    void LayoutLyrics() const
    {
        if (!m_lyrics.IsEmpty())
            m_lyrics.Layout(Systems());
    }
    /// Whether a part view folds runs of empty measures into multi-measure rests.
    void CompressBatt(bool compress) { m_measures.CompressBatt(compress); }
    /// What a logged spanner or lyric command made: the spanner, or the syllable, that its sequence number names.
    std::variant<std::monostate, IntEsteso*, const Sillaba*> FindLogged(const EditCommand& logged) const;
    /// The number that its next line gets in a compile run.
    void SetNextLineNumber(int number) { m_measures.SetNextLineNumber(number); }
    /// Forgets the line and page numbers that a compile run gave its measures and their multi-measure rests.
    void ClearNPValues();
    /// False when two measures in a row each begin a line of the current view.
    bool CheckLineKinds() const;
    /// Its staves and music, and in the full score its name (`DrawPartName`).
    void Draw() const;
    void Draw() override { std::as_const(*this).Draw(); }
    /// With the boxes of its own page that the current view shows, when it has that page.
    void DrawPage();
    /// Only the staff lines.
    void DrawStaves() const;
    /// All but the staff lines.
    void DrawMusic() const;
    /// The system whose staves, or the room around them, hold the point: from above the first staff to below the
    /// last, each as far as its extents reach.
    const System* FindSystemAt(GPoint point) const;
    /// The first and the last figure of a layer that a rubber band takes in, from the first shown measure where it
    /// takes one in up to the next where it takes none; in each measure up to the first figure after them that it
    /// leaves out. False, with the paths as they were, when it takes in none.
    bool SelectRect(const GRect& band, int layer, SelectionPath& first, SelectionPath& last) const;
    /// What a path of this part names at `level`, and the measure that its element names: the part itself at the
    /// level of parts, else a spanner, a measure, a figure, or a sign of either. Nothing for another part's path.
    std::pair<DrawObject*, Battuta*> SelectByKind(const SelectionPath& path, SelObjType level) const;
    /// The drawable's form of the same, with the level as `flag`: 1 when it finds something.
    int SelectByKind(const SelectionPath& path, int flag, DrawObject*& found) override;
    /// Deletes every measure, spanner and syllable, and starts again from one fresh measure, which the current view
    /// shows first.
    void Reset();
    /// The figure of the first layer with that sequence number, and the one of the second layer at the same place in
    /// playing order: a column of two voices, each logged as a deletion of its own. False, with nothing deleted, when
    /// either layer ends before that place.
    bool DeleteFigurePair(Battuta& measure, int sequenceNumber);
    /// The same by the place of the first layer's figure in playing order, as a column through several parts is.
    bool DeleteFigurePairAt(Battuta& measure, std::size_t place);
    /// Takes away the spanners whose first or last measure it is and the syllables of its figures, and deletes it, when
    /// it is a measure; a figure's spanners and syllable.
    void RemoveSymbolRefs(DrawObject& symbol);
    /// Empties every layer of the measure, with the spanners and syllables of its figures.
    void ClearBattuta(Battuta& measure);
    /// What a click hits, and in which measure: looking for any symbol, first the spanners, which are in none; at the
    /// level of parts, the part itself wherever its systems reach (`FindSystemAt`).
    std::pair<DrawObject*, Battuta*> SelectAt(GPoint point, SelObjType level) const;
    /// The drawable's form of the same, with the level as `flag`, where looking for any symbol first asks the boxes of
    /// its own page that the view shows. 1 on a hit, with the path that names what it hit: for the part itself, or a
    /// box, only the part's number.
    int SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path) override;

private:
    /// Signs below the first staff give way to its words.
    void KeepSignsClearOfLyrics();
    /// Those of the measures that the current view shows, outside their slurs.
    void LayoutShownFigures();
    CommandResult AddSpanner(EditCommand& command);
    CommandResult ChangeMeasures(EditCommand& command, Battuta& measure);
    /// The views of this part, and in a score of this part alone those of the full score, after `command` added a
    /// measure at `position` or deleted the one there.
    void KeepViewsOnTheirMeasures(const EditCommand& command, MeasurePosition position, bool added);

    int m_number = 0;
    std::string m_name;
    int m_indent = 0;
    int m_firstIndent = 0;
    bool m_joinAbove = false;
    bool m_joinBelow = false;
    std::vector<Pentagramma> m_staves;
    /// Of each of the three staves that a part may have, whether it has it now or not.
    std::array<int, kMostStaves> m_staffLines{5, 5, 5};
    ListaBattute m_measures{*this};
    ListaIntEst m_spanners;
    ListaSillabe m_lyrics;
    PerView<std::vector<System>> m_systems;
    PrintParams* m_formatOverride = nullptr;
};

}  // namespace partora

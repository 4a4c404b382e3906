/// The measures of a part, in order. Never empty, except while a reader fills it.
#pragma once

#include "core/score/battuta.h"
#include "core/score/view_range.h"
#include "core/view_state.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace partora {

/// As many as there are keys.
constexpr int kMostMeasures = UINT16_MAX;

/// A measure that a part's line takes, with the header width that it begins with and its natural width.
struct NextBattutaOnLine {
    Battuta* measure;
    int headerWidth;
    int width;
};

class ListaBattute : public HookBlock {
public:
    explicit ListaBattute(Spartito& part) : m_part(part) {}

    auto begin() const { return m_measures.begin(); }
    auto end() const { return m_measures.end(); }
    int GetCount() const { return m_measures.GetCount(); }
    /// Each measure in order, into the track that the writer is writing.
    void WriteMidi(ScoreMidiWriter& writer) const
    {
        for (const Battuta& measure : m_measures)
            measure.WriteMidi(writer);
    }

    /// Both in constant time; null when there is none.
    Battuta* FindBattuta(MeasureKey key) const;
    Battuta* At(MeasurePosition position) const { return m_measures.GetAt(position - 1); }
    /// By its index in the list, from 0; null past the end.
    Battuta* GetAt(int index) const { return m_measures.GetAt(index); }
    /// The place of the measure whose identifier is `number`, else of the first in order whose identifier is higher;
    /// past the last when none is. A measure inserted later carries a higher identifier than those around it.
    MeasurePosition FirstNumberedFrom(int number) const;

    /// Gives it `key`, or the next free key when that is none or taken.
    Battuta& InsertBattuta(MeasurePosition position, std::unique_ptr<Battuta> measure,
                           MeasureKey key = MeasureKey::None);
    Battuta& Append(std::unique_ptr<Battuta> measure, MeasureKey key = MeasureKey::None)
    {
        return InsertBattuta(GetCount() + 1, std::move(measure), key);
    }
    /// An empty measure that goes on from the one before it, or at the start a fresh one. At the end it takes over the
    /// final bar line.
    Battuta& AddBattuta(MeasurePosition position);
    /// An empty measure after, or before, `reference`; null when there is no reference or no key is left.
    Battuta* CmdAddBattuta(const Battuta* reference, bool after);
    /// Whether another measure can be added: each takes a key of its own, and there are only so many.
    bool HasFreeKey() const { return GetCount() < kMostMeasures; }
    /// The last one left is replaced by a new first measure.
    void DeleteBattuta(Battuta& measure);
    void DeleteAllBattute();
    /// Only a fresh first measure, numbered 1, as a new part has.
    void Init();

    /// The number that a new measure gets next, when no reader gives it one.
    int GetNextNumber() const { return m_nextKey; }
    void SetNextNumber(int number) { m_nextKey = static_cast<std::uint16_t>(std::clamp(number, 1, UINT16_MAX)); }
    /// The line number that `NumberLines` gives next.
    void SetNextLineNumber(int number) { m_nextLineNumber = number; }
    /// Gives each measure that starts a line in the current view the next line number, in order.
    void NumberLines();

    // The stages of a line's layout that concern one part; the page layout (page_layout.h) drives them, line by line
    // and column by column.
    /// What stands at `position` (in a part view that folds them, its multi-measure rest, with the count of measures
    /// that it stands for), told how its line begins there and whether it leads the system. Null when there is none.
    std::pair<Battuta*, int> PrepareCursorBattuta(MeasurePosition position, LineKind place, bool leadsSystem) const;
    /// Puts it on its line: `origin` on the bottom line of its first staff at the bar line before it, with the header
    /// width that its column shares and the width that its line gives it.
    void PlaceCursorBattuta(Battuta& measure, GPoint origin, int headerWidth, int width, int staffDistance,
                            std::span<const int> spread) const;
    /// Justified for the part layout of the current view kind as it was last (logarithmic 2.0 when never), once
    /// until its music changes.
    void JustifyForPart(Battuta& measure) const;
    /// Spaces its figures for line breaking with that justification value, and answers its width then.
    int WidthFor(Battuta& measure, double value) const;
    /// Spaces it for line breaking so that it is `target` wide: 1 when done, -1 when no spacing that the search
    /// reaches makes it so, and line breaking of the current view is then switched off.
    int FitBattuta(Battuta& measure, int target) const;

    // A part's own lines, on the systems that its part page has placed in the current view (`LayoutPartPage`).
    /// Fills the systems from `firstLine` on, up to `lines` of them, from the first measure of the range, with line
    /// breaking when the view asks for it; the range then ends where the next line would begin, or reaches the last
    /// measure.
    void LayoutPage(ViewRange& range, std::size_t firstLine, int lines, bool leadsSystem);
    /// Fills system `line` from `start` with measures at their natural widths, as many as fit, and always one, up to
    /// one that is marked to break the line; the last is stretched to the end of the line. Answers where the next
    /// line begins, none at the end of the part or where the part has no such system.
    std::optional<MeasurePosition> FillLine(MeasurePosition start, std::size_t line, bool leadsSystem);
    /// The same measures, with the room left on the line shared among them by their widths and each spaced to its
    /// share. None also when a measure cannot be spaced so wide; line breaking of the view is then switched off.
    std::optional<MeasurePosition> FillLineJustified(MeasurePosition start, std::size_t line, bool leadsSystem);

    /// Whether a part view folds runs of empty measures into multi-measure rests.
    void CompressBatt(bool compress) { m_compressed = compress; }
    /// What a part view shows at that position, and for how many measures it stands.
    std::pair<Battuta*, int> ShownBattuta(MeasurePosition position) const;
    /// The multi-measure rest that `first` owns for the run up to `last`, made again unless it already stands for
    /// that many measures from there.
    Battuta& MakeCompressed(Battuta& first, const Battuta& last, int count) const;

    /// By its place in the list, from 1; the same as `At`.
    Battuta* FindBattutaById(MeasurePosition id) const { return At(id); }
    /// The first measure with a layer that holds it, at any depth; null when none does.
    Battuta* FindBattutaOf(const Figura& figure) const;
    /// What the path names, asked of each measure in order: the first answer wins.
    Figura* FindFigura(SelectionPath& path) const;
    /// Asks each measure in order; true at the first that deleted it.
    bool DeleteSym(const DrawObject& symbol);
    /// The end bar line of every measure takes that many lines, as the measures' staves do from their part.
    void SetStaffLines(int lines);
    /// What a path names, asked of every measure whether shown or not: the first match wins.
    std::pair<DrawObject*, Battuta*> SelectByPath(const SelectionPath& path, SelObjType level) const;

    // The layout cursor of the current view, which walks the measures of its range.
    /// From the range's first measure, or from where `SaveCursor` left it; the headers in force there become those
    /// that the next line starts with.
    void StartCursor(const ViewRange& range, bool fromSaved);
    /// Remembers the cursor of the current view, for any view to start from.
    void SaveCursor() { m_savedCursor = *m_cursor; }
    /// Null at the end of the list.
    Battuta* GetCursor() const { return At(*m_cursor); }
    /// Null also at the end of the range.
    Battuta* GetCursorInView(const ViewRange& range) const { return *m_cursor < range.end ? GetCursor() : nullptr; }
    /// One measure on; false, with the cursor where it was, at the end of the range.
    bool AdvanceCursor(const ViewRange& range);
    /// The end headers, staff by staff, of the measure before the cursor when it was started.
    const std::vector<StaffContext>& GetContextHeaders() const { return *m_contextHeaders; }
    /// Lays out every figure of the cursor's measure, and steps on.
    void LayoutCursorFigures(const ViewRange& range, LayoutPass pass);
    /// Every figure of every measure that the range shows.
    void LayoutRangeFigures(const ViewRange& range, LayoutPass pass) const;
    /// Each measure that the range shows; in a part view that folds empty measures, the rests that stand for them.
    void DrawView(const ViewRange& range) const;
    void DrawViewCompressed(const ViewRange& range) const;
    /// Asks each measure that the range shows, in order: the first hit wins.
    std::pair<DrawObject*, Battuta*> SelectAt(const ViewRange& range, GPoint point, SelObjType level) const;
    /// Asks each measure that the range shows to select the figures of a layer in the band: true after the first that
    /// selects nothing following one that did, or at the end when any did.
    bool SelectRect(const ViewRange& range, const GRect& band, int layer, SelectionPath& first,
                    SelectionPath& last) const;
    /// Back to where the page before began (to the first measure when the turns that led here are not known); false
    /// when the range starts at the first measure.
    bool PrevPage(ViewRange& range) const;
    /// On to where the range ends, true. At the last page a run decides: a run that is ready, or one that stands
    /// positioned and is then running, stays on it and answers true; otherwise false.
    bool NextPage(ViewRange& range) const;

    // The stretch of a view, walked measure by measure or page by page. A range whose first measure lies beyond the
    // last one shows nothing: the view has been moved that many pages past the end.
    /// Null when the range shows nothing.
    Battuta* GetFirstView(const ViewRange& range) const { return At(range.first); }
    /// The measure after the last one shown; null when the range reaches the last measure.
    Battuta* GetEndView(const ViewRange& range) const { return At(range.end); }
    /// The first and the last measure shown.
    std::pair<MeasurePosition, MeasurePosition> GetViewRange(const ViewRange& range) const
    {
        return {range.first, std::min(range.end - 1, GetCount())};
    }
    void ResetView(ViewRange& range) const { range.first = 1; }
    /// How many pages the view has been moved past the last measure.
    int GetPagesPastEnd(const ViewRange& range) const { return std::max(0, range.first - GetCount()); }
    /// The range starts with that measure, beyond the last one as far as asked; in a part view that folds empty
    /// measures, with the multi-measure rest that stands for it.
    void SetFirstViewById(ViewRange& range, MeasurePosition position) const;
    /// One measure, or what a part view shows for it, on; past the end a page on, answering false.
    bool NextView(ViewRange& range) const;
    /// One measure back; from past the end a page back, to the last measure from the first page past it.
    bool PrevView(ViewRange& range) const;
    /// The range starts where it ended; false when it reached the last measure.
    bool PageForward(ViewRange& range) const;
    /// The range reaches the last measure.
    void ClearEndView(ViewRange& range) const { range.end = GetCount() + 1; }

    /// Whether the last layout of the current view began a line there. A measure that stands in a multi-measure rest
    /// of a part view begins none.
    bool IsLineStart(MeasurePosition position) const;
    /// The range shows from the measure at `position` (the last one, when there are fewer) up to the next line start.
    void ShowLineOf(ViewRange& range, MeasurePosition position) const;
    /// The line that follows the range; false when the range reaches the last measure.
    bool LineForward(ViewRange& range) const;
    /// From the last line start before the range, to the end; false, and nothing changed, when there is none.
    bool LineBack(ViewRange& range) const;

private:
    /// What `FillLine` and `FillLineJustified` share: the measures that fit on the line, with their natural widths,
    /// and where the next line begins.
    struct LineMeasures {
        std::vector<NextBattutaOnLine> measures;
        std::optional<MeasurePosition> next;
    };
    LineMeasures CollectLine(MeasurePosition start, std::size_t line, bool leadsSystem) const;
    void PlaceLine(const std::vector<NextBattutaOnLine>& measures, const std::vector<int>& widths, std::size_t line);

    MeasureKey NewKey(MeasureKey wanted);
    void Renumber(MeasurePosition from);
    int CountRun(const Battuta& first) const;
    /// In order.
    std::vector<MeasurePosition> GetLineStarts() const;
    /// Past the last measure when none follows.
    MeasurePosition NextLineStart(MeasurePosition after) const;
    /// Whether the current view folds runs of empty measures.
    bool IsFolded() const;
    /// Where what the view shows after, or before, the measure at `position` starts; 0 when nothing does.
    MeasurePosition NextShown(MeasurePosition position) const;
    MeasurePosition PrevShown(MeasurePosition position) const;

    Spartito& m_part;
    Lista<Battuta> m_measures;
    std::unordered_map<MeasureKey, Battuta*> m_byKey;
    std::uint16_t m_nextKey = 1;
    bool m_compressed = false;
    int m_nextLineNumber = 1;
    PerView<MeasurePosition> m_cursor{1};
    MeasurePosition m_savedCursor = 1;
    PerView<std::vector<StaffContext>> m_contextHeaders;
};

}  // namespace partora

/// The parts of the score, from the top.
#pragma once

#include "core/score/spartito.h"

#include <span>
#include <utility>

namespace partora {

struct LayoutRun;
struct ScoreContent;

/// What a click hits in a part: a symbol, and the measure that it lies in when it lies in one.
struct PartHit {
    Spartito* part = nullptr;
    DrawObject* object = nullptr;
    Battuta* measure = nullptr;

    explicit operator bool() const { return object != nullptr; }
};

class ListaSpartiti : public HookBlock, private Lista<Spartito> {
public:
    using Lista::begin;
    using Lista::end;
    using Lista::GetAt;
    using Lista::GetCount;
    using Lista::GetFirst;
    using Lista::GetLast;
    using Lista::GetNext;
    using Lista::GetPrev;
    using Lista::IndexOf;
    using Lista::IsEmpty;

    Spartito* GetSpartito(int number) const;
    /// The song of the parts that the writer was set up with.
    void WriteMidi(ScoreMidiWriter& writer) const { writer.WriteSong(*this); }
    /// The part keeps its number, unless it has none or that is taken. The parts keep their places in the systems,
    /// but for the new one and its neighbours: a new first part is the top and a new last part the bottom.
    Spartito& InsertPart(int index, std::unique_ptr<Spartito> part);
    Spartito& AppendPart(std::unique_ptr<Spartito> part) { return InsertPart(GetCount(), std::move(part)); }
    /// After `after`, or at the top when that is null or not in the list. The part takes the next free number.
    Spartito& InsertPartAfter(std::unique_ptr<Spartito> part, const Spartito* after);
    /// Unlinks the part and hands it over; null when it is not in the list. The others keep their numbers; the first
    /// of them is the top and the last the bottom.
    std::unique_ptr<Spartito> RemovePart(const Spartito& part);
    std::unique_ptr<Spartito> Take(const Spartito* part) { return part ? RemovePart(*part) : nullptr; }
    /// Deletes every part; the next new one is numbered 1 again.
    void DeleteAllParts();
    /// As a fresh score: one part of one staff, numbered 1.
    void Init();
    /// Whether the point lies on the staves of some part, or on the room around them, in the current view.
    bool ContainsPoint(GPoint point) const;
    /// A part that is in no list stands in the middle.
    SystemPosition GetSystemPosition(const Spartito& part) const;
    /// The systems join the shown parts: the first of them is the top, the last the bottom, one alone is alone. A
    /// hidden part keeps its place.
    void ArrangeShownParts();
    /// The first and the last part that the full score shows; null when it shows none.
    Spartito* GetFirstVisible() const;
    Spartito* GetLastVisible() const;
    /// Every figure's table of the spanners that start or end at it is filled again, part by part.
    void RebuildAllSpannerTables();
    /// After music was written into the parts: every view breaks them into lines and justifies their measures again,
    /// as it does whenever it is drawn.
    void Relayout() const;
    /// Whether the current view shows the last measure of some part: a shorter part reaches its end first.
    bool AnyPartAtEnd() const;
    /// That of the part at a place from 1, 0 when there is none there; for place 0 that of the longest part.
    int GetNumBattute(int place = 0) const;
    /// Each part takes its syllables from the lyric file named by the prefix, its number and ".lyric.xml". False when
    /// a file that is there could not be read.
    bool LoadLyrics(const std::string& prefix);

    /// Every part shows its measures from the first at or after that position (`Spartito::StartAtId`).
    void GotoMeasure(MeasurePosition position) const
    {
        for (const Spartito& part : *this)
            part.StartAtId(position);
    }
    /// The range of a view is that of every part it shows, and the lines of the first of them count: the measures of
    /// a column begin a line together. Each answers whether the range moved.
    void GotoMeasureLine(ViewRange& range, MeasurePosition position) const;
    bool LineForward(ViewRange& range) const;
    /// The range starts with the measure after it, and the page that it counts itself at is the next.
    bool PageForward(ViewRange& range) const;
    bool LineBack(ViewRange& range) const;
    /// The current view one measure on; at the end, where it was, answering false.
    bool StepForward() const;
    /// The current view one measure back.
    bool StepBack() const;
    /// The page that the range's view counts itself at.
    static void SetCurrentPage(ViewRange& range, int page) { range.page = page; }
    /// The identifiers of the first and the last measure that the view shows of the first part, also in a part view
    /// (`Partitura::GetShownRange` asks the part shown there); (0, 0) when it shows none.
    std::pair<MeasurePosition, MeasurePosition> GetShownRange() const;

    /// The page of the current view from the first measure of its range, whose end it sets: the systems are placed,
    /// each line is filled with measure columns, stretched to the line's width while line breaking is on, and what
    /// the lines hold is laid out; the page is drawn when the run asks for it.
    void Layout(LayoutRun& run);
    /// Where each system of the page stands and how much room its measures have: the first line leaves room for the
    /// parts' names, which the run's bracket room then takes in. In the full score the top line of each part stands
    /// twice the staff distance below the bottom line of the part above, and the first staff of each line has its
    /// origin four times the distance below the bottom line of the line above. The computer view's room reaches up to
    /// the top of its parts.
    void PlaceSystems(LayoutRun& run);
    /// Sizes the scroll area of the frame that shows the page: the paper and two units more, scrolled to the top, in
    /// the print view; 50 units across and as many down as fill `height` in the computer view, where it stays.
    void FitScrollArea(const LayoutRun& run, int height) const;
    /// Each fills the line with whole measure columns while they fit, up to a measure that ends its line, and answers
    /// how many it placed. Greedy columns keep their natural widths, in a line as long as the first part's first
    /// line, except that the last column of a part shown alone takes what room is left. Balanced columns share the
    /// line's room by their widths and are spaced to fill their shares; when one cannot be, line breaking is off from
    /// then on, nothing is placed and the answer is -1.
    int BreakGreedy(LayoutRun& run, std::size_t line) const;
    int BreakBalanced(LayoutRun& run, std::size_t line) const;
    /// The measures of a column that the breakers consider, one of each part that has one there: unless all are
    /// justified, they are justified together as the first of them that was justified is, or with the usual spacing,
    /// keeping the spacing that the user gave.
    static void JustifyCursorColumn(std::span<Battuta* const> column);
    /// Every part lays out the figures of the first `columns` measures that its systems hold, and keeps the signs
    /// below its first staff clear of its words.
    void LayoutPlacedFigures(int columns) const;
    /// The page of the current view of `score`, whose list this is: its parts, the lines and brackets that begin its
    /// systems, the parts' names, and on paper the page's boxes.
    void DrawAll(ScoreContent& score) const;
    /// Every shown part lays out what its systems hold and draws itself with its name, and the lines that begin the
    /// systems join them.
    void DrawParts() const;
    /// What the point hits at `level` in the first part of the view that holds something there
    /// (`Spartito::SelectAt`); nothing when none does.
    PartHit HitTest(GPoint point, SelObjType level) const;
    /// Every part of the view shows where a note at the point would need ledger lines, on the staff whose room holds
    /// it (`Spartito::DrawLedgerPreview`).
    void DrawLedgerPreview(GPoint point) const;
    /// The first and the last figure of a layer that the band takes in, of the first part of the view that takes
    /// any in (`Spartito::SelectRect`). False when none does.
    bool RectSelect(const GRect& band, int layer, SelectionPath& first, SelectionPath& last) const;

    /// The formats of the full score, also while a part view shows one part, which has formats of its own. The score
    /// keeps them; the page format is that of the print view, and of the computer view's format only the first block
    /// counts.
    PrintParams& GetFormato() const;
    PrintParams& GetFormatoScreen() const;
    /// The margins and the staff distance of the computer view's format.
    void SetScreenMargins(int top, int bottom, int left, int right, int staffDistance) const;

    /// The room that the parts are drawn in, for each view slot, and the room of the paper in the print view. They
    /// belong to the windows, so a score that takes the place of another keeps them (`KeepAreasOf`).
    void SetArea(const GRect& area) { *m_areas = area; }
    const GRect& GetArea() const { return *m_areas; }
    void SetPrintArea(const GRect& area) { m_printArea = area; }
    const GRect& GetPrintArea() const { return m_printArea; }
    void KeepAreasOf(const ListaSpartiti& other)
    {
        m_areas = other.m_areas;
        m_printArea = other.m_printArea;
    }

    /// Hands the request to each part, from the top.
    std::int32_t Hook0(HookRequest* request) override;

private:
    /// Whether the current view shows the part: a part view its own, the full score those that are not hidden.
    bool IsViewed(const Spartito& part) const;
    /// The part alone in a part view, else the first part that the full score shows. Null when there is none.
    Spartito* GetLeadingPart() const;
    /// Where a new part stands, and its neighbours with it.
    void PlaceInserted(Spartito& part);

    int m_nextNumber = 1;
    PerView<GRect> m_areas;
    GRect m_printArea;
};

}  // namespace partora

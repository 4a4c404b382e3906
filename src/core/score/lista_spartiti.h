/// The parts of the score, from the top.
#pragma once

#include "core/score/spartito.h"

namespace partora {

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
    bool LineBack(ViewRange& range) const;
    /// The current view one measure on; at the end, where it was, answering false.
    bool StepForward() const;
    /// The current view one measure back.
    bool StepBack() const;
    /// The page that the range's view counts itself at.
    static void SetCurrentPage(ViewRange& range, int page) { range.page = page; }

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
    /// The part alone in a part view, else the first part that the full score shows. Null when there is none.
    Spartito* GetLeadingPart() const;
    /// Where a new part stands, and its neighbours with it.
    void PlaceInserted(Spartito& part);

    int m_nextNumber = 1;
    PerView<GRect> m_areas;
    GRect m_printArea;
};

}  // namespace partora

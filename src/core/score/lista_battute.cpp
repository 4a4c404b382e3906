/*
 * Keeps the measures of one part in order and walks them for editing, layout, drawing and
 * selection. The list holds the measures, a map finds them by key, and each measure stores its own
 * position; insertion and deletion update all three together, so edits have to go through them.
 * Positions count from 1, and a ViewRange is half open: it shows `first` up to but not including
 * `end`. The view methods change the range they are given, not the list. Those that work by lines
 * read the line kinds that layout left on the measures, so layout has to run first. In a part view
 * with folding on, walks step over whole runs of empty measures.
 */
#include "core/score/lista_battute.h"

#include "core/score/partitura.h"
#include "core/score/spartito.h"
#include "core/view_state.h"
#include "symbols/pausa.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>

namespace partora {
namespace {

/// A measure that repeats another is played, and is never folded into a rest.
bool HasNotes(const Battuta& measure)
{
    return std::ranges::any_of(measure.GetNested(), [](const Figura* figure) {
        return figure->IsNota() || dynamic_cast<const Ripetizione*>(figure) != nullptr;
    });
}

bool HasPlainBar(const Battuta& measure)
{
    return measure.GetBarra().GetKind() == Kind::BSingola;
}

DrawObject* FindMeasureSign(const Battuta& measure, int kind)
{
    // The slots are tried in the order of the enum, RepeatCount included, so of two signs of one
    // kind the one in the lower slot is answered.
    for (int slot = 0; slot <= static_cast<int>(MeasureSlot::RepeatCount); ++slot) {
        if (DrawObject* sign = measure.GetSign(static_cast<MeasureSlot>(slot)); sign && ToInt(sign->GetKind()) == kind)
            return sign;
    }
    return nullptr;
}

}  // namespace

Battuta* ListaBattute::FindBattuta(MeasureKey key) const
{
    const auto found = m_byKey.find(key);
    return found == m_byKey.end() ? nullptr : found->second;
}

// An exact key wins over order. With the keys 1, 2, 7, 3 in list order, asking for 3 answers
// position 4, though 7 stands before it and is higher; asking for 4 finds no such key and answers
// position 3, where 7 stands.
MeasurePosition ListaBattute::FirstNumberedFrom(int number) const
{
    // Keys are taken from a 16-bit counter, so a number outside this range goes straight to the
    // search by order instead of being cast to a key.
    if (number > 0 && number <= UINT16_MAX) {
        if (const Battuta* exact = FindBattuta(static_cast<MeasureKey>(number)))
            return exact->Position();
    }
    const auto found =
        std::ranges::find_if(m_measures, [number](const Battuta& measure) { return ToInt(measure.Key()) >= number; });
    return found == m_measures.end() ? GetCount() + 1 : found->Position();
}

MeasureKey ListaBattute::NewKey(MeasureKey wanted)
{
    // The counter is 16 bits wide and wraps round, so this many tries pass each of its values once
    // and the loop ends even when all are taken. A caller has to make sure that a key is free, as
    // CmdAddBattuta does with HasFreeKey.
    for (int tries = 0; tries <= UINT16_MAX && (wanted == MeasureKey::None || m_byKey.contains(wanted)); ++tries)
        wanted = static_cast<MeasureKey>(m_nextKey++);
    // A key that a reader supplies pushes the counter past itself: with the counter at 4, a wanted
    // key of 10 leaves it at 11, so later measures get higher numbers.
    if (ToInt(wanted) >= m_nextKey)
        m_nextKey = ToInt(wanted) + 1;
    return wanted;
}

// Positions are stored in the measures, so each insertion or removal has to be followed by this,
// from the first place that changed. Measures before `from` keep theirs.
void ListaBattute::Renumber(MeasurePosition from)
{
    for (; from <= GetCount(); ++from)
        At(from)->m_position = from;
}

// Takes over the measure and enters it in the map and the list. The position is clamped, so with 5
// measures 0 becomes 1 and 9 becomes 6.
Battuta& ListaBattute::InsertBattuta(MeasurePosition position, std::unique_ptr<Battuta> measure, MeasureKey key)
{
    position = std::clamp(position, 1, GetCount() + 1);
    measure->m_part = &m_part;
    measure->m_key = NewKey(key);
    const MeasureKey given = measure->m_key;
    // Taken before the move below, which leaves `measure` null.
    Battuta& inserted = *measure;
    m_byKey[given] = &inserted;
    try {
        m_measures.InsertAt(position - 1, std::move(measure));
    } catch (const std::bad_alloc&) {
        // Without this the map would keep a pointer to a measure that never came into the list.
        // The counter is not set back, so the number is skipped.
        m_byKey.erase(given);
        throw;
    }
    Renumber(position);
    return inserted;
}

// The new measure is completed, headers and bar line included, before it is inserted, so a failed
// allocation leaves the list and the bar line of the measure before it unchanged.
Battuta& ListaBattute::AddBattuta(MeasurePosition position)
{
    auto measure = std::make_unique<Battuta>(m_part.GetNumPentagrammi());
    // A new first measure starts as a fresh part does, in treble clef and 4/4; the old first keeps its own.
    Battuta* before = At(position - 1);
    for (int staff = 0; before && staff < measure->GetNumPentagrammi(); ++staff)
        measure->GetIntestazione(staff).Copy(before->BuildEndHeader(staff));
    // Settled before the insertion, which raises the count: with 4 measures, position 5 is the end
    // now but would not be past it afterwards.
    const bool last = position > GetCount();
    if (last)
        measure->ChangeBarra(Barra(Kind::BFinale));
    // The measure before gives up its final bar line only once the new one stands in the list.
    Battuta& added = InsertBattuta(position, std::move(measure));
    // A measure that ended in another kind of bar line keeps it.
    if (last && before && before->GetBarra().GetKind() == Kind::BFinale)
        before->ChangeBarra(Barra(Kind::BSingola));
    return added;
}

void ListaBattute::DeleteBattuta(Battuta& measure)
{
    // Read while the measure still stands in the list; Renumber needs it after the removal, when
    // the next measure has moved to this place.
    const MeasurePosition position = measure.Position();
    m_part.GetLyrics().CancSilBattuta(measure);
    // A part shown alone leaves the bar lines of the full score as they are.
    if (position == GetCount() && position > 1 && !CurView().PartWindowActive())
        At(position - 1)->ChangeBarra(Barra(Kind::BFinale));
    // The last one left gives way to a fresh first measure, which is made before it goes.
    if (GetCount() == 1) {
        Init();
        return;
    }
    // The key is read from the measure, so the map entry goes before the measure does.
    m_byKey.erase(measure.Key());
    m_measures.Remove(&measure);
    Renumber(position);
}

// With the reference at position 3, `after` inserts at 4; otherwise the new measure takes position
// 3 and the reference moves to 4. Running out of memory is reported and answered with null, as a
// missing reference is.
Battuta* ListaBattute::CmdAddBattuta(const Battuta* reference, bool after)
{
    if (!reference || !HasFreeKey())
        return nullptr;
    try {
        return &AddBattuta(reference->Position() + (after ? 1 : 0));
    } catch (const std::bad_alloc&) {
        ReportMemoryFault("ListaBattute", "CmdAddBattuta()");
        return nullptr;
    }
}

void ListaBattute::Init()
{
    // A part is never left without a measure: when none can be made, the old ones stay and the caller learns it.
    std::unique_ptr<Battuta> fresh;
    try {
        fresh = std::make_unique<Battuta>(m_part.GetNumPentagrammi());
    } catch (const std::bad_alloc&) {
        ReportMemoryFault("ListaBattute", "Init()");
        throw;
    }
    DeleteAllBattute();
    fresh->ChangeBarra(Barra(Kind::BFinale));
    // The map is empty and the counter is back at 1, so the measure gets key 1.
    InsertBattuta(1, std::move(fresh));
}

// Leaves the list empty and both counters at their start. Init and readers have to put a measure
// in afterwards.
void ListaBattute::DeleteAllBattute()
{
    m_byKey.clear();
    m_measures.DeleteAll();
    m_nextKey = 1;
    m_nextLineNumber = 1;
}

// Numbering goes on from wherever the counter stands, so SetNextLineNumber has to come first when
// it should start elsewhere. From 5, with lines starting at measures 1, 4 and 8, they get 5, 6 and
// 7, and the counter stays at 8.
void ListaBattute::NumberLines()
{
    for (Battuta& measure : m_measures) {
        if (measure.GetLineKind() != LineKind::Inside)
            measure.SetNPFirst(m_nextLineNumber++);
    }
}

// Counts the empty measures from `first` that one rest can stand for, at least 1. If measures 3 to
// 7 are empty and 5 has a tempo mark, the run from 3 is 3 and 4, so 2, and the run from 5 is 3.
int ListaBattute::CountRun(const Battuta& first) const
{
    if (HasNotes(first))
        return 1;
    // A run also ends before whatever its rest would hide from the player: a change of clef, key or meter, a tempo
    // mark, a rehearsal label, a segno or coda; and after a jump.
    const Battuta* last = &first;
    // `last` moves on only after `next` has passed every check. A special bar line or a jump
    // therefore closes the run with its own measure inside, while a tempo mark, label or segno
    // keeps its measure out, to begin the next run. Signs on `first` itself do not end the run.
    for (const Battuta* next; HasPlainBar(*last) && (next = At(last->Position() + 1)); last = next) {
        if (HasNotes(*next) || !first.SameHeader(*next) || first.GetMeter().Differs(next->GetMeter()) ||
            next->GetMovimento() || next->GetSign(MeasureSlot::Label) || next->GetSign(MeasureSlot::SegnoOrCoda) ||
            last->GetSign(MeasureSlot::Jump))
            break;
    }
    return last->Position() - first.Position() + 1;
}

// Folds by m_compressed alone, so callers check the kind of view themselves. Past the end it
// answers null with a span of 1, and after a failed allocation also 1, so a caller that steps by
// the span still moves on.
std::pair<Battuta*, int> ListaBattute::ShownBattuta(MeasurePosition position) const
{
    Battuta* first = At(position);
    const int count = first && m_compressed ? CountRun(*first) : 1;
    if (count == 1)
        return {first, 1};

    try {
        return {&MakeCompressed(*first, *At(position + count - 1), count), count};
    } catch (const std::bad_alloc&) {
        // Without its rest the run is shown measure by measure.
        ReportMemoryFault("ListaBattute", "CompressBatt()");
        return {first, 1};
    }
}

// The rest is owned by `first` and used again at the next call, so the reference lasts no longer
// than `first` does.
Battuta& ListaBattute::MakeCompressed(Battuta& first, const Battuta& last, int count) const
{
    if (!first.m_multiRest)
        first.m_multiRest = std::make_unique<Battuta>(first.GetNumPentagrammi());
    Battuta& rest = *first.m_multiRest;
    rest.m_part = first.m_part;
    using enum MeasureSlot;
    // Emptied because the rest is reused: the calls below fill only what is missing, and a sign
    // that the run has since lost would stay. Label and segno or coda then come from the first
    // measure, the jump from the last.
    for (const MeasureSlot slot : {TempoMark, Label, SegnoOrCoda, Jump})
        rest.SetSign(slot, nullptr);
    rest.BuildMultiRest(first, last, count);
    rest.TakeMissingSigns(first, {Label, SegnoOrCoda});
    rest.TakeMissingSigns(last, {Jump});
    return rest;
}

Battuta* ListaBattute::FindBattutaOf(const Figura& figure) const
{
    const auto found =
        std::ranges::find_if(m_measures, [&](const Battuta& measure) { return measure.LayerOf(figure) >= 0; });
    return found == m_measures.end() ? nullptr : &*found;
}

Figura* ListaBattute::FindFigura(SelectionPath& path) const
{
    for (const Battuta& measure : m_measures) {
        if (Figura* figure = measure.FindByPosition(path))
            return figure;
    }
    return nullptr;
}

bool ListaBattute::DeleteSym(const DrawObject& symbol)
{
    // any_of stops at the first measure that deleted the symbol; the ones after it are not asked.
    return std::ranges::any_of(m_measures, [&](Battuta& measure) { return measure.DeleteSym(symbol); });
}

void ListaBattute::SetStaffLines(int lines)
{
    for (Battuta& measure : m_measures)
        measure.GetBarra().SetStaffLines(lines);
}

std::pair<DrawObject*, Battuta*> ListaBattute::SelectByPath(const SelectionPath& path, SelObjType level) const
{
    // Only the measure that the path names can answer it.
    Battuta* measure = FindBattuta(path.measure);
    if (!measure)
        return {};
    if (level == SelObjType::Measure || level == SelObjType::MeasureByX)
        return {measure, measure};
    if (Figura* figure = m_part.FindFigura(path, level)) {
        // The path may name a sign attached to the figure rather than the figure itself. If the
        // figure has no such sign the first part of the answer can be null, though the measure is
        // still given.
        if (path.symbol != 0 && path.symbol != ToInt(figure->GetKind()) && level == SelObjType::Symbol)
            return {figure->FindSign(static_cast<Kind>(path.symbol)), measure};
        return {figure, measure};
    }
    // Only a click on whatever is deepest reaches the signs of the measure.
    return {level == SelObjType::Symbol ? FindMeasureSign(*measure, path.symbol) : nullptr, measure};
}

// The cursor and the context headers belong to the current view, while the saved cursor is one for
// all views. At the first measure there is none before it, and the context headers stay as they
// are.
void ListaBattute::StartCursor(const ViewRange& range, bool fromSaved)
{
    *m_cursor = fromSaved ? m_savedCursor : range.first;
    if (const Battuta* before = At(*m_cursor - 1))
        *m_contextHeaders = before->BuildEndHeaders();
}

// The test comes before the step, so the cursor can come to rest on the end of the range. With
// `end` at 5, a cursor at 4 moves to 5 and answers true; the next call answers false.
bool ListaBattute::AdvanceCursor(const ViewRange& range)
{
    if (!GetCursorInView(range))
        return false;
    ++*m_cursor;
    return true;
}

void ListaBattute::LayoutCursorFigures(const ViewRange& range, LayoutPass pass)
{
    if (Battuta* measure = GetCursorInView(range)) {
        measure->LayoutFigures(pass);
        AdvanceCursor(range);
    }
}

void ListaBattute::LayoutRangeFigures(const ViewRange& range, LayoutPass pass) const
{
    for (MeasurePosition position = range.first; position < range.end; ++position) {
        // The range may reach beyond the list, where there is nothing to lay out.
        if (Battuta* measure = At(position))
            measure->LayoutFigures(pass);
    }
}

void ListaBattute::DrawView(const ViewRange& range) const
{
    for (MeasurePosition position = range.first; position < range.end && position <= GetCount(); ++position)
        At(position)->Draw();
}

// For a part view with folding on: only then does NextShown step over the whole run that
// ShownBattuta draws as one rest. NextShown answers 0 after the last measure, which ends the loop.
void ListaBattute::DrawViewCompressed(const ViewRange& range) const
{
    for (MeasurePosition position = range.first; position > 0 && position < range.end; position = NextShown(position)) {
        if (Battuta* shown = ShownBattuta(position).first)
            shown->Draw();
    }
}

std::pair<DrawObject*, Battuta*> ListaBattute::SelectAt(const ViewRange& range, GPoint point, SelObjType level) const
{
    for (MeasurePosition position = range.first; position < range.end && position <= GetCount(); ++position) {
        Battuta* measure = At(position);
        if (DrawObject* hit = measure->SelectAt(point, level))
            return {hit, measure};
    }
    return {};
}

bool ListaBattute::SelectRect(const ViewRange& range, const GRect& band, int layer, SelectionPath& first,
                              SelectionPath& last) const
{
    bool found = false;
    first.measure = MeasureKey::None;
    for (MeasurePosition position = range.first; position < range.end && position <= GetCount(); ++position) {
        if (At(position)->SelectRange(band, layer, first, last))
            found = true;
        else if (found)
            return true;
    }
    return found;
}

// Turns back by the starts that NextPage pushed, the latest first, and falls back on the line
// kinds when there are none.
bool ListaBattute::PrevPage(ViewRange& range) const
{
    if (range.first <= 1)
        return false;
    if (range.earlierPages.empty()) {
        // No page was turned to get here: the page start before it that the layout wrote.
        MeasurePosition start = std::min(range.first, GetCount() + 1) - 1;
        while (start > 1 && At(start)->GetLineKind() != LineKind::PageStart)
            --start;
        range.first = std::max(start, 1);
    } else {
        range.first = range.earlierPages.back();
        range.earlierPages.pop_back();
    }
    range.page = range.first == 1 ? 1 : std::max(1, range.page - 1);
    range.end = GetCount() + 1;
    LayoutRangeFigures(range, LayoutPass::OutsideSlurs);
    return true;
}

bool ListaBattute::NextPage(ViewRange& range) const
{
    if (range.end <= GetCount()) {
        // The old start is remembered and the page begins where the last one ended: a range from 1
        // to 9 pushes 1 and then starts at 9.
        range.earlierPages.push_back(std::exchange(range.first, range.end));
        ++range.page;
        range.end = GetCount() + 1;
        LayoutRangeFigures(range, LayoutPass::OutsideSlurs);
        return true;
    }
    // The last page: a run that is ready, or one that stands positioned, plays on from it.
    int& state = CurSession().execState;
    if (state != 1 && state != 3)
        return false;
    // `state` is a reference, so this changes the session itself.
    if (state == 3)
        state = 2;
    LayoutRangeFigures(range, LayoutPass::OutsideSlurs);
    return true;
}

// Walks the whole part anew at each call. The starts come out in ascending order, which the binary
// searches in the callers rely on.
std::vector<MeasurePosition> ListaBattute::GetLineStarts() const
{
    // A part view that folds empty measures lays out the rests that stand for them, never the measures themselves.
    const bool folded = IsFolded();
    std::vector<MeasurePosition> starts;
    for (MeasurePosition position = 1; position <= GetCount();) {
        const auto [shown, span] = folded ? ShownBattuta(position) : std::pair(At(position), 1);
        if (shown->GetLineKind() != LineKind::Inside)
            starts.push_back(position);
        // A rest for 4 measures at position 2 is followed by position 6, so the measures inside it
        // are not asked for their line kind.
        position += span;
    }
    return starts;
}

bool ListaBattute::IsLineStart(MeasurePosition position) const
{
    return std::ranges::binary_search(GetLineStarts(), position);
}

MeasurePosition ListaBattute::NextLineStart(MeasurePosition after) const
{
    const std::vector<MeasurePosition> starts = GetLineStarts();
    // The first start strictly after the given position: with starts at 1, 5 and 9, both 5 and 6
    // answer 9.
    const auto next = std::ranges::upper_bound(starts, after);
    return next == starts.end() ? GetCount() + 1 : *next;
}

void ListaBattute::ShowLineOf(ViewRange& range, MeasurePosition position) const
{
    // The upper bound is kept at 1 or more because clamp needs bounds in order, even for an empty
    // list.
    range.first = std::clamp(position, 1, std::max(1, GetCount()));
    range.end = NextLineStart(range.first);
}

bool ListaBattute::LineForward(ViewRange& range) const
{
    if (range.end > GetCount())
        return false;
    range.first = range.end;
    range.end = NextLineStart(range.first);
    return true;
}

bool ListaBattute::LineBack(ViewRange& range) const
{
    const std::vector<MeasurePosition> starts = GetLineStarts();
    // Finds the first start at or after the range, so the one before it lies strictly earlier.
    // With starts at 1, 5 and 9, a range from 5 goes back to 1, and one from 7 goes back to 5.
    const auto before = std::ranges::lower_bound(starts, range.first);
    if (range.first <= 1 || before == starts.begin())
        return false;
    range.first = *std::prev(before);
    range.end = GetCount() + 1;
    return true;
}

bool ListaBattute::IsFolded() const
{
    return m_compressed && CurView().CurPartView != 0;
}

MeasurePosition ListaBattute::NextShown(MeasurePosition position) const
{
    const MeasurePosition next = position + (IsFolded() ? ShownBattuta(position).second : 1);
    return next <= GetCount() ? next : 0;
}

// Where a run begins is known only by folding from the front, so this walks from measure 1. With a
// rest over 2 to 5, position 6 answers 2, and so does 4, which lies inside it; position 1 answers
// 0.
MeasurePosition ListaBattute::PrevShown(MeasurePosition position) const
{
    MeasurePosition previous = 0;
    for (MeasurePosition walked = 1; walked > 0 && walked < position; walked = NextShown(walked))
        previous = walked;
    return previous;
}

void ListaBattute::SetFirstViewById(ViewRange& range, MeasurePosition position) const
{
    if (position > GetCount()) {
        range.first = std::max(position, GetCount() + 1);
        return;
    }
    range.first = 1;
    // A multi-measure rest that covers the measure stands first.
    for (MeasurePosition next; range.first < position && (next = NextShown(range.first)) && next <= position;)
        range.first = next;
}

// From the last of 20 measures the full score moves to 21 and a part view stays where it is; both
// answer false.
bool ListaBattute::NextView(ViewRange& range) const
{
    if (range.first > GetCount()) {
        ++range.first;
        return false;
    }
    if (const MeasurePosition next = NextShown(range.first)) {
        range.first = next;
        return true;
    }
    // Only the full score counts the pages that it is moved past its end.
    if (CurView().CurPartView == 0)
        ++range.first;
    return false;
}

bool ListaBattute::PrevView(ViewRange& range) const
{
    if (range.first > GetCount()) {
        --range.first;
        return true;
    }
    const MeasurePosition previous = PrevShown(range.first);
    if (previous == 0)
        return false;
    range.first = previous;
    return true;
}

// Moves the range only: unlike NextPage it lays out nothing, leaves the page number alone and
// remembers no earlier start.
bool ListaBattute::PageForward(ViewRange& range) const
{
    if (range.end > GetCount())
        return false;
    range.first = range.end;
    range.end = GetCount() + 1;
    return true;
}

}  // namespace partora

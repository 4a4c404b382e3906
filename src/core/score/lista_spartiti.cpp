/*
 * Keeps the parts of a score in order, numbers them, marks where each stands in the system, and
 * passes view commands, drawing and hit tests on to them. A part's number and its place in the
 * list are separate: the number stays when other parts are removed, while the index shifts. Both
 * ways of inserting link the part first and then let PlaceInserted read its neighbours. Which
 * parts are viewed comes from CurView(): a CurPartView of 0 is the full score, and n is the part
 * at index n - 1, whatever its number.
 */
#include "core/score/lista_spartiti.h"

#include "core/score/page_layout.h"
#include "core/score/score_content.h"
#include "core/score/score_services.h"
#include "core/view_state.h"

namespace partora {

Spartito* ListaSpartiti::GetSpartito(int number) const
{
    // Searches by the part's own number, not its place: once the first of the parts 1, 2 and 3 is
    // removed, 2 finds the part at index 0.
    const auto found = std::ranges::find(begin(), end(), number, &Spartito::GetNumero);
    return found == end() ? nullptr : &*found;
}

Spartito& ListaSpartiti::InsertPart(int index, std::unique_ptr<Spartito> part)
{
    constexpr int kHighestKept = 10'000;
    // A number is kept only from 1 to 10,000 and while no part has it, so a huge one cannot drive
    // the counter towards overflow. With the counter at 4, a part numbered 7 keeps its number and
    // the counter becomes 8; another 7 then gets 8, and the counter becomes 9.
    if (part->GetNumero() <= 0 || part->GetNumero() > kHighestKept || GetSpartito(part->GetNumero()))
        part->SetNumero(m_nextNumber);
    m_nextNumber = std::max(m_nextNumber, part->GetNumero() + 1);
    // Taken before the move, which leaves `part` empty.
    Spartito& inserted = *part;
    InsertAt(index, std::move(part));
    PlaceInserted(inserted);
    return inserted;
}

void ListaSpartiti::PlaceInserted(Spartito& part)
{
    using enum SystemPosition;
    Spartito* before = GetPrev(&part);
    Spartito* after = GetNext(&part);
    if (!before && !after) {
        part.systemPosition = Alone;
    } else if (!after) {
        part.systemPosition = Bottom;
        // The former last part is no longer an end: appending C to A and B turns B from Bottom to
        // Middle, while appending B to A alone turns A to Top. Hidden parts count as neighbours
        // here, unlike in ArrangeShownParts.
        before->systemPosition = GetPrev(before) ? Middle : Top;
    } else if (!before) {
        part.systemPosition = Top;
        after->systemPosition = GetNext(after) ? Middle : Bottom;
    } else {
        part.systemPosition = Middle;
    }
}

std::unique_ptr<Spartito> ListaSpartiti::RemovePart(const Spartito& part)
{
    // The qualifier is needed: the class's own Take calls RemovePart, so an unqualified call would
    // recurse without end.
    std::unique_ptr<Spartito> taken = Lista::Take(&part);
    if (!taken || IsEmpty())
        return taken;
    if (GetCount() == 1) {
        GetFirst()->systemPosition = SystemPosition::Alone;
    } else {
        // Only the ends can change. When the first of three parts goes, the remaining Middle and
        // Bottom become Top and Bottom.
        GetFirst()->systemPosition = SystemPosition::Top;
        GetLast()->systemPosition = SystemPosition::Bottom;
    }
    return taken;
}

void ListaSpartiti::ArrangeShownParts()
{
    Spartito* first = GetFirstVisible();
    Spartito* last = GetLastVisible();
    // Resetting the shown parts to Middle clears the marks of former ends before the new ends are
    // set.
    for (Spartito& part : *this) {
        if (part.shown)
            part.systemPosition = SystemPosition::Middle;
    }
    // Two null pointers are equal as well, so `first` is tested to tell a single shown part from
    // none.
    if (first == last && first) {
        first->systemPosition = SystemPosition::Alone;
    } else if (first) {
        first->systemPosition = SystemPosition::Top;
        last->systemPosition = SystemPosition::Bottom;
    }
}

std::int32_t ListaSpartiti::Hook0(HookRequest* request)
{
    for (Spartito& part : *this)
        part.Hook0(request);
    return 0;
}

void ListaSpartiti::Relayout() const
{
    Use<ScoreViews>().RefreshViews(0);
}

bool ListaSpartiti::LoadLyrics(const std::string& prefix)
{
    bool read = true;
    // `&=` does not short-circuit, so a part that fails does not keep the later ones from loading.
    // With the prefix "song", part 2 reads "song2.lyric.xml".
    for (Spartito& part : *this)
        read &= part.LoadLyrics(PathFromText(prefix + std::to_string(part.GetNumero()) + ".lyric.xml"));
    return read;
}

Spartito& ListaSpartiti::InsertPartAfter(std::unique_ptr<Spartito> part, const Spartito* after)
{
    // Unlike InsertPart, this replaces whatever number the part came with.
    part->SetNumero(m_nextNumber++);
    Spartito& inserted = *part;
    InsertAfter(std::move(part), after);
    PlaceInserted(inserted);
    return inserted;
}

void ListaSpartiti::DeleteAllParts()
{
    Clear();
    m_nextNumber = 1;
}

void ListaSpartiti::Init()
{
    // The counter has to be back at 1 before the append, which draws on it for a part that has no
    // number yet.
    DeleteAllParts();
    AppendPart(std::make_unique<Spartito>(1));
}

bool ListaSpartiti::ContainsPoint(GPoint point) const
{
    return std::ranges::any_of(begin(), end(), [&](const Spartito& part) { return part.FindSystemAt(point); });
}

SystemPosition ListaSpartiti::GetSystemPosition(const Spartito& part) const
{
    return IndexOf(&part) < 0 ? SystemPosition::Middle : part.systemPosition;
}

Spartito* ListaSpartiti::GetFirstVisible() const
{
    const auto shown = std::ranges::find(begin(), end(), true, &Spartito::shown);
    return shown == end() ? nullptr : &*shown;
}

Spartito* ListaSpartiti::GetLastVisible() const
{
    Spartito* last = nullptr;
    for (Spartito& part : *this) {
        if (part.shown)
            last = &part;
    }
    return last;
}

void ListaSpartiti::RebuildAllSpannerTables()
{
    for (Spartito& part : *this)
        part.RebuildSpannerTables();
}

PrintParams& ListaSpartiti::GetFormato() const
{
    // The reference leads into the current score, so a change made through it changes that score's
    // setup even though this method is const.
    return CurPartitura().setup.print;
}

PrintParams& ListaSpartiti::GetFormatoScreen() const
{
    return CurPartitura().setup.screen;
}

void ListaSpartiti::SetScreenMargins(int top, int bottom, int left, int right, int staffDistance) const
{
    GetFormatoScreen().first.SetMargins(top, bottom, left, right, staffDistance);
}

bool ListaSpartiti::AnyPartAtEnd() const
{
    return std::ranges::any_of(begin(), end(), [](const Spartito& part) { return !part.GetLastViewBattuta(); });
}

int ListaSpartiti::GetNumBattute(int place) const
{
    // A place is an index plus one: 3 asks GetAt(2). Zero and negative places fall through to the
    // longest part, which gives 0 for an empty list.
    if (place > 0) {
        const Spartito* part = GetAt(place - 1);
        return part ? part->GetNumBattute() : 0;
    }
    int longest = 0;
    for (const Spartito& part : *this)
        longest = std::max(longest, part.GetNumBattute());
    return longest;
}

Spartito* ListaSpartiti::GetLeadingPart() const
{
    if (CurView().CurPartView != 0)
        return GetAt(CurView().CurPartView - 1);
    return GetFirstVisible();
}

void ListaSpartiti::GotoMeasureLine(ViewRange& range, MeasurePosition position) const
{
    if (const Spartito* part = GetLeadingPart())
        part->ShowLineOf(range, position);
}

bool ListaSpartiti::LineForward(ViewRange& range) const
{
    const Spartito* part = GetLeadingPart();
    return part && part->GetMeasures().LineForward(range);
}

bool ListaSpartiti::PageForward(ViewRange& range) const
{
    const Spartito* part = GetLeadingPart();
    if (!part || !part->GetMeasures().PageForward(range))
        return false;
    // The page is counted only after the range has moved, so a failed step leaves the number as it
    // was.
    ++range.page;
    return true;
}

bool ListaSpartiti::LineBack(ViewRange& range) const
{
    const Spartito* part = GetLeadingPart();
    return part && part->GetMeasures().LineBack(range);
}

bool ListaSpartiti::StepForward() const
{
    Spartito* part = GetLeadingPart();
    if (!part)
        return false;
    if (part->NextPage())
        return true;
    // A step past the last measure of the full score is counted as a page past the end; it is taken back. A part
    // view stays on its last measure.
    if (part->GetMeasures().GetPagesPastEnd(*CurPartitura().range) > 0)
        part->PrevPage();
    return false;
}

std::pair<MeasurePosition, MeasurePosition> ListaSpartiti::GetShownRange() const
{
    // This is the first part of the list, even when it is hidden.
    const Spartito* part = GetFirst();
    return part ? part->GetViewRangeIds() : std::pair(0, 0);
}

void ListaSpartiti::LayoutPlacedFigures(int columns) const
{
    for (Spartito& part : *this)
        part.LayoutPlacedFigures(columns);
}

void ListaSpartiti::DrawParts() const
{
    for (Spartito& part : *this) {
        if (IsViewed(part))
            part.LayoutAndDrawMain();
    }
    // Comes after the parts, because the lines run from the staves of the first viewed part to
    // those of the last, system by system.
    DrawSystemStarts(CurPartitura());
}

PartHit ListaSpartiti::HitTest(GPoint point, SelObjType level) const
{
    for (Spartito& part : *this) {
        if (!IsViewed(part))
            continue;
        // A measure found without an object is dropped and the search goes on below; where two
        // parts could both answer, the upper one wins.
        if (const auto [object, measure] = part.SelectAt(point, level); object)
            return {&part, object, measure};
    }
    return {};
}

void ListaSpartiti::DrawLedgerPreview(GPoint point) const
{
    for (const Spartito& part : *this) {
        if (IsViewed(part))
            part.DrawLedgerPreview(point);
    }
}

bool ListaSpartiti::RectSelect(const GRect& band, int layer, SelectionPath& first, SelectionPath& last) const
{
    return std::ranges::any_of(begin(), end(), [&](const Spartito& part) {
        // The view test comes first so that an unviewed part cannot write to `first` and `last`;
        // any_of stops at the first hit, so no later part overwrites them.
        return IsViewed(part) && part.SelectRect(band, layer, first, last);
    });
}

bool ListaSpartiti::IsViewed(const Spartito& part) const
{
    // A part view ignores the `shown` flag, so a part hidden in the full score can still be viewed
    // alone.
    return CurView().CurPartView == 0 ? part.shown : &part == GetAt(CurView().CurPartView - 1);
}

bool ListaSpartiti::StepBack() const
{
    Spartito* part = GetLeadingPart();
    return part && part->PrevPage();
}

}  // namespace partora

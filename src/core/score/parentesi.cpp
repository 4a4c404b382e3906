/*
 * Places, draws, prints and hit-tests the braces and square brackets beside the systems, and keeps
 * the list that numbers and nests them. Geometry starts in GetSpan, which reads the staves of both
 * parts and the bracket's level; GetRect turns that into a box through the virtual GetFrame, while
 * LayOut stores it as position and height. DrawSystem and IsPointIn work from a fresh box, but
 * Print relies on the stored place, so LayOut has to come before it. GetSpan reads the level that
 * Nest leaves, so Nest has to run again once brackets or the order of the parts change.
 */
#include "core/score/parentesi.h"

#include "core/graphics/gscreen.h"
#include "core/score/lista_spartiti.h"
#include "core/view_state.h"

namespace partora {

// The number of boxes found so far is the next system to ask for, so entry i belongs to system i,
// and the first system that either part lacks ends the list.
std::vector<GRect> Parentesi::GetRects() const
{
    std::vector<GRect> rects;
    for (std::optional<GRect> rect; (rect = GetRect(rects.size()));)
        rects.push_back(*rect);
    return rects;
}

namespace {

/// Where it stands in that system and how far it reaches, whatever its kind draws there.
std::optional<GRect> GetSpan(const Parentesi& bracket, std::size_t system)
{
    const Handle<Spartito>& upper = bracket.upper;
    const Handle<Spartito>& lower = bracket.lower;
    // The handles are tested first because the system counts are read through them.
    if (!upper || !lower || system >= std::min(upper->Systems().size(), lower->Systems().size()))
        return std::nullopt;
    // Paper counts the innermost bracket as level 0: its stroke stands on the line that begins the system, and it
    // reaches no further than the staves. The print view shows the page as paper has it.
    const int steps = CurView().IsPrintView() ? bracket.level - 1 : bracket.level;
    const GRect top = upper->GetStavesRect(upper->Systems()[system]);
    const GRect bottom = lower->GetStavesRect(lower->Systems()[system]);
    // On screen a level 2 bracket takes two steps: it stands 2 * 9 = 18 units left of the staves
    // and reaches two staff steps past them at both ends. In the print view it takes one step, so
    // 9 units. Heights grow upwards, hence plus at the top and minus at the bottom.
    const int x = top.left - steps * Parentesi::kPitch;
    return GRect{{x, top.top + steps * kStaffStep}, {x + Parentesi::kWidth, bottom.bottom - steps * kStaffStep}};
}

}  // namespace

std::optional<GRect> Parentesi::GetRect(std::size_t system) const
{
    const std::optional<GRect> span = GetSpan(*this, system);
    if (!span)
        return std::nullopt;
    return GetFrame(span->left, span->top, span->bottom);
}

bool Parentesi::LayOut(std::size_t system)
{
    const std::optional<GRect> span = GetSpan(*this, system);
    if (!span)
        return false;
    // The stored position is the lower left corner; the Print methods add the height to it to find
    // the top again.
    SetPos(nullptr, {span->left, span->bottom});
    Init(span->top - span->bottom);
    return true;
}

int Parentesi::SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path)
{
    found = nullptr;
    if (!IsPointIn(point))
        return 0;
    const SelectionPath mine = GetPath();
    path.measure = mine.measure;
    path.figure[0] = mine.figure[0];
    path.figure[1] = mine.figure[1];
    if (flag == 0)
        found = this;
    return 1;
}

void Parentesi::DrawSystem(GDevice& device, std::size_t system) const
{
    if (const std::optional<GRect> frame = GetRect(system)) {
        device.SetColor(GetShownColor());
        DrawIn(device, *frame);
    }
}

// Overridden for the brace, so that the box it is drawn in is also the one that clicks are tested
// against.
GRect Parentesi::GetFrame(int x, int top, int bottom) const
{
    return {{x, top}, {x + kWidth, bottom}};
}

GRect ParGraffa::GetFrame(int x, int top, int bottom) const
{
    // On paper a brace has its pen two units left of its place.
    return CurView().IsPrintView() ? PrintedBraceBox(x - 2, top, bottom) : Parentesi::GetFrame(x, top, bottom);
}

void ParGraffa::DrawIn(GDevice& device, const GRect& frame) const
{
    device.DrawBrace(frame);
}

void ParQuadra::Print() const
{
    const GPoint at = GetPos();
    CurDevice().SetColor(GetShownColor());
    CurDevice().DrawBracket({{at.x, at.y + GetHeight()}, {at.x + kWidth, at.y}});
}

void ParGraffa::Print() const
{
    // It stands where a square bracket of its level would, and its pen two units left of that.
    const GPoint at = GetPos();
    CurDevice().SetColor(GetShownColor());
    CurDevice().DrawBrace(PrintedBraceBox(at.x - 2, at.y + GetHeight(), at.y));
}

// An unchanged height returns early and spares rebuilding the shape. LayOut has already set the
// position by then, so a brace of the same height still moves to its new system.
void ParGraffa::Init(int height)
{
    if (height < 1 || height == GetVU2Up())
        return;
    StoreHeight(height);
    // Half the height is enough, as DrawAt mirrors the rows about the middle: a height of 41 asks
    // for a shape of 20.
    m_shape = GetBraceShape(height / 2, kWidth);
}

void ParGraffa::DrawAt(int x, int y) const
{
    if (m_shape.empty() || x == 0 || y == 0)
        return;
    GDevice& device = CurDevice();
    const int half = GetVU2Up() / 2;
    for (int row = 0; row < static_cast<int>(m_shape.size()); ++row) {
        for (int column = 0; column < kWidth; ++column) {
            // Bit 0 is the leftmost column. With a width of 7 the columns land from x - 9 to x -
            // 3.
            if ((m_shape[row] >> column & 1U) == 0)
                continue;
            device.DrawPixel({x + column - kWidth - 2, y - half + row});
            device.DrawPixel({x + column - kWidth - 2, y - half - row});
        }
    }
}

void ParGraffa::PrintAt(int x, int y) const
{
    // Halving twice drops the odd unit, as DrawAt does: height 41 at y = 100 gives a bottom of 60
    // and a top of 101.
    const int height = GetVU2Up();
    // The printer stretches its letter to the height, and centres it on the middle of what it is given.
    const int bottom = y - height / 2 - height / 2;
    CurDevice().DrawBrace(PrintedBraceBox(x - displacement - 2, bottom + height, bottom));
}

void ParQuadra::DrawIn(GDevice& device, const GRect& frame) const
{
    device.DrawBracket(frame);
}

SelectionPath Parentesi::GetPath() const
{
    const auto numberOf = [](const Handle<Spartito>& part) {
        // An empty handle counts as part number 0, so a bracket without one of its parts still has
        // a path.
        return static_cast<std::int16_t>(part ? part->GetNumero() : 0);
    };
    return {.container = PathContainer::Brackets,
            .measure = static_cast<MeasureKey>(number),
            .figure = {numberOf(upper), numberOf(lower), 0}};
}

bool Parentesi::SelectByKind(const SelectionPath& path) const
{
    const SelectionPath mine = GetPath();
    return path.container == mine.container && path.measure == mine.measure && path.figure[0] == mine.figure[0] &&
           path.figure[1] == mine.figure[1];
}

int Parentesi::SelectByKind(const SelectionPath& path, int flag, DrawObject*& found)
{
    found = nullptr;
    if (!SelectByKind(path))
        return 0;
    if (flag == 0)
        found = this;
    return 1;
}

// Looks at the boxes of all its systems, not just the one it was laid out in last.
bool Parentesi::IsPointIn(GPoint point) const
{
    return std::ranges::any_of(GetRects(), [&](const GRect& rect) { return rect.Contains(point); });
}

void Parentesi::Draw()
{
    // Leaves the bracket at the place of the last system it has.
    for (std::size_t system = 0; LayOut(system); ++system)
        DrawSystem(CurDevice(), system);
}

Parentesi& ListaParentesi::Add(Kind kind, Spartito& upper, Spartito& lower, int number)
{
    std::unique_ptr<Parentesi> added;
    if (kind == Kind::ParGraffa)
        added = std::make_unique<ParGraffa>(upper, lower);
    else
        added = std::make_unique<ParQuadra>(upper, lower);
    Parentesi& bracket = *added;
    m_brackets.InsertEnd(std::move(added));
    // A wanted number only ever raises the counter: with 3 due next, asking for 7 gives 7 and then
    // 8, while asking for 2 gives 3. The cap keeps the increment below from overflowing.
    m_nextNumber = std::max(m_nextNumber, std::min(number, INT16_MAX + 1));
    if (m_nextNumber <= INT16_MAX) {
        bracket.number = m_nextNumber++;
        return bracket;
    }
    // Paths hold the number in 16 bits: once those have all been given, the lowest free one is given again.
    bracket.number = 1;
    // The new bracket is already in the list and counts itself once, so a second match means that
    // the number is taken.
    while (std::ranges::count(m_brackets, bracket.number, &Parentesi::number) > 1)
        ++bracket.number;
    return bracket;
}

std::unique_ptr<Parentesi> ListaParentesi::RemoveBracket(const DrawObject* bracket)
{
    return m_brackets.Take(dynamic_cast<const Parentesi*>(bracket));
}

namespace {

bool BothShown(const Parentesi& bracket)
{
    return bracket.upper && bracket.lower && bracket.upper->shown && bracket.lower->shown;
}

/// Where its upper part has measures in that system.
bool InUse(const Parentesi& bracket, std::size_t system)
{
    return bracket.upper && bracket.upper->IsSystemUsed(system);
}

}  // namespace

void ListaParentesi::Layout(std::size_t system) const
{
    for (Parentesi& bracket : m_brackets) {
        // LayOut changes the bracket, so it is asked last: one that is hidden or unused here keeps
        // its earlier place.
        if (BothShown(bracket) && InUse(bracket, system) && bracket.LayOut(system))
            bracket.DrawSystem(CurDevice(), system);
    }
}

void ListaParentesi::DrawAll() const
{
    std::size_t systems = 0;
    for (const Parentesi& bracket : m_brackets) {
        // A bracket with fewer systems than the longest simply drops out, since LayOut then
        // answers false.
        if (BothShown(bracket))
            systems = std::max(systems, std::min(bracket.upper->Systems().size(), bracket.lower->Systems().size()));
    }
    for (std::size_t system = 0; system < systems; ++system)
        Layout(system);
}

// Unlike Layout, this does not ask whether the parts are shown.
void ListaParentesi::Print(std::size_t system) const
{
    for (Parentesi& bracket : m_brackets) {
        // A system without measures, as an empty page has, leaves it where it stood. A place from another page or
        // an earlier print would join no staves.
        if ((InUse(bracket, system) && bracket.LayOut(system)) || bracket.GetPos() != GPoint{})
            bracket.Print();
    }
}

Parentesi* ListaParentesi::SelectAt(GPoint point, SelObjType level, SelectionPath& path) const
{
    if (level != SelObjType::Symbol)
        return nullptr;
    for (Parentesi& bracket : m_brackets) {
        DrawObject* found = nullptr;
        if (bracket.SelectAt(point, 0, found, path) != 0) {
            // The bracket's own SelectAt leaves the container alone, so it is filled in here.
            path.container = PathContainer::Brackets;
            return &bracket;
        }
    }
    return nullptr;
}

void ListaParentesi::DeleteForPart(const Spartito& part)
{
    // Either end is enough to remove a bracket; one that merely spans the part stays.
    m_brackets.RemoveIf([&](const Parentesi& bracket) { return bracket.upper == &part || bracket.lower == &part; });
}

std::int32_t ListaParentesi::Hook0(HookRequest* request)
{
    for (Parentesi& bracket : m_brackets)
        bracket.Hook0(request);
    return 0;
}

int ListaParentesi::Nest(const ListaSpartiti& parts)
{
    struct Reach {
        Parentesi* bracket;
        int first;
        int last;
    };
    std::vector<Reach> reaches;
    for (Parentesi& bracket : m_brackets) {
        const int upper = parts.IndexOf(bracket.upper.Get());
        const int lower = parts.IndexOf(bracket.lower.Get());
        // A file may name the lower part first; drawing and bar lines take the upper from the top.
        if (lower >= 0 && upper > lower)
            std::swap(bracket.upper, bracket.lower);
        reaches.push_back({&bracket, std::min(upper, lower), std::max(upper, lower)});
    }
    // Narrowest first, so that the levels inside a bracket are final before its own is worked out.
    // Among equal spans the one earlier in the list stays inside.
    std::ranges::stable_sort(reaches, {}, [](const Reach& reach) { return reach.last - reach.first; });

    for (auto outer = reaches.begin(); outer != reaches.end(); ++outer) {
        int level = 1;
        for (auto inner = reaches.begin(); inner != outer; ++inner) {
            // Any shared part counts, so brackets that merely cross also get different levels.
            // Spans 0-1, 2-3 and 0-3 get levels 1, 1 and 2, and need 2 * 9 = 18 units of room.
            if (inner->first <= outer->last && outer->first <= inner->last)
                level = std::max(level, inner->bracket->level + 1);
        }
        outer->bracket->level = level;
    }
    return GetLeftRoom();
}

int ListaParentesi::GetLeftRoom() const
{
    int highest = 0;
    for (const Parentesi& bracket : m_brackets)
        highest = std::max(highest, bracket.level);
    return highest * Parentesi::kPitch;
}

void ListaParentesi::Reset()
{
    m_brackets.DeleteAll();
    m_nextNumber = 1;
}

}  // namespace partora

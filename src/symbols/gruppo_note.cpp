#include "symbols/gruppo_note.h"

#include "core/graphics/gboxes.h"
#include "core/graphics/gscreen.h"
#include "symbols/accordo.h"
#include "symbols/formatting_rules.h"
#include "symbols/spazio.h"

#include <cmath>
#include <optional>

namespace partora {

void GruppoNote::InitDefaults()
{
    Figura::InitDefaults();
    m_stems = GroupStems::Up;
    if (const Figura* first = GetMembers().GetFirst()) {
        SetOwnSize(first->IsSmall());
        SetFigureCount(GetMembers().GetCount());
    }
    SetStemLength(0);
    *m_beam = {};
}

bool GruppoNote::IsFiller(const Figura& figure)
{
    return IsBetween(figure.GetKind(), Kind::PSemibreve, Kind::PFusa) || figure.IsSpace() || IsClef(figure.GetKind());
}

bool GruppoNote::CanTake(const Figura& figure) const
{
    if (!figure.IsNota())
        return IsFiller(figure) && !GetMembers().IsEmpty();
    return CountFlags(static_cast<const Nota&>(figure).GetValue()) > 0 &&
           (GetMembers().IsEmpty() || figure.IsSmall() == IsSmall());
}

Figura& GruppoNote::InsertFigura(int index, std::unique_ptr<Figura> figure)
{
    if (GetMembers().IsEmpty()) {
        SetSmall(figure->IsSmall());
        SetStaff(std::max(figure->GetStaff(), 0));
    }
    if (figure->IsNota())
        static_cast<Nota&>(*figure).KeepOwnStem();
    Figura& adopted = Adopt(index, std::move(figure));
    SetFigureCount(GetMembers().GetCount());
    ShareFlags();
    return adopted;
}

void GruppoNote::ShareFlags()
{
    const std::vector<Nota*> notes = GetNotes();
    for (Nota* note : notes)
        note->SetFlag(notes.size() < 2);
}

std::unique_ptr<Figura> GruppoNote::RemoveFigura(const Figura& member)
{
    std::unique_ptr<Figura> released = Release(member);
    SetFigureCount(GetMembers().GetCount());
    if (released->IsNota())
        static_cast<Nota&>(*released).SetFlag(true);
    ShareFlags();
    return released;
}

bool GruppoNote::AddFigura(std::unique_ptr<Figura>& figure)
{
    if (GetMembers().IsEmpty() && !figure->IsNota() && IsFiller(*figure))
        return true;
    if (!CanTake(*figure))
        return false;
    InsertFigura(GetMembers().GetCount(), std::move(figure));
    return true;
}

bool GruppoNote::InsertRestAfter(const Figura& after, std::unique_ptr<Figura>& rest)
{
    const int index = GetMembers().IndexOf(&after);
    const bool isRest = IsBetween(rest->GetKind(), Kind::PSemibreve, Kind::PFusa) || rest->IsSpace();
    if (index < 0 || !isRest)
        return false;
    InsertFigura(index + 1, std::move(rest));
    return true;
}

std::unique_ptr<Figura> GruppoNote::RemoveRest(const Figura& rest)
{
    const bool isRest = IsBetween(rest.GetKind(), Kind::PSemibreve, Kind::PFusa) || rest.IsSpace();
    if (!isRest || GetMembers().IndexOf(&rest) < 0)
        return nullptr;
    return RemoveFigura(rest);
}

std::unique_ptr<Figura> GruppoNote::ReplaceFigura(const Figura& old, std::unique_ptr<Figura> figure)
{
    InsertFigura(GetMembers().IndexOf(&old), std::move(figure));
    return RemoveFigura(old);
}

std::unique_ptr<Figura> GruppoNote::RemoveLastFigura(bool ownStemBack)
{
    const Figura* last = GetMembers().GetLast();
    if (!last)
        return nullptr;
    std::unique_ptr<Figura> taken = RemoveFigura(*last);
    auto* note = taken->IsNota() ? static_cast<Nota*>(taken.get()) : nullptr;
    if (note && !(ownStemBack && note->TakeBackOwnStem()))
        note->SetStem(Side::Automatic);
    return taken;
}

void GruppoNote::SetStemDir(GroupStems stems)
{
    m_stems = stems;
    if (stems == GroupStems::Up)
        SetStemUp();
    else if (stems == GroupStems::Down)
        SetStemDown();
}

void GruppoNote::SetStemUp()
{
    m_stems = GroupStems::Up;
    SetStemLength(IsSmall() ? Nota::kSmallStem : Nota::kPlainStem);
}

void GruppoNote::SetStemDown()
{
    m_stems = GroupStems::Down;
    SetStemLength(IsSmall() ? -Nota::kSmallStem : -Nota::kPlainStem);
}

void GruppoNote::SetStemLength(int length)
{
    const int shortest = IsSmall() ? kShortestSmallGroupStem : kPlainGroupStem;
    m_stemLength = length < 0 ? std::min(length, -shortest) : std::max(length, shortest);
}

void GruppoNote::SetNotesStemUp()
{
    for (Figura& member : GetMembers()) {
        if (IsBetween(member.GetKind(), Kind::NCroma, Kind::NFusa))
            static_cast<Nota&>(member).SetStemUp();
    }
}

void GruppoNote::SetSmall(bool small)
{
    for (Figura& member : GetMembers()) {
        if (member.GetKind() != Kind::Accordo)
            member.SetSmall(small);
        else if (auto& chord = static_cast<Accordo&>(member); small)
            chord.MakeSmall();
        else
            chord.MakeNormal();
    }
    SetOwnSize(small);
}

void GruppoNote::SetNotesStemDown()
{
    for (Figura& member : GetMembers()) {
        if (IsBetween(member.GetKind(), Kind::NCroma, Kind::NFusa))
            static_cast<Nota&>(member).SetStemDown();
    }
}

std::vector<Nota*> GruppoNote::GetNotes() const
{
    std::vector<Nota*> notes;
    notes.reserve(GetMembers().GetCount());
    for (Figura& member : GetMembers()) {
        if (member.IsNota())
            notes.push_back(&static_cast<Nota&>(member));
    }
    return notes;
}

Nota* GruppoNote::GetFirstNota() const
{
    const auto first = std::ranges::find_if(GetMembers(), &Figura::IsNota);
    return first == GetMembers().end() ? nullptr : &static_cast<Nota&>(*first);
}

Nota* GruppoNote::GetLastNota() const
{
    for (int index = GetMembers().GetCount() - 1; index >= 0; --index) {
        if (Figura* member = GetMembers().GetAt(index); member->IsNota())
            return static_cast<Nota*>(member);
    }
    return nullptr;
}

int GruppoNote::CountBeams() const
{
    int beams = 0;
    for (const Figura& member : GetMembers())
        beams = std::max(beams, member.IsNota() ? CountFlags(static_cast<const Nota&>(member).GetValue()) : 0);
    return beams;
}

int GruppoNote::CountStaves() const
{
    bool used[3] = {};
    for (const Figura& member : GetMembers()) {
        if (!member.IsSpace() && member.GetStaff() >= 0)
            used[member.GetStaff()] = true;
    }
    return static_cast<int>(std::ranges::count(used, true));
}

/// Across staves, each staff counts as 23 steps lower than the one above. A chord counts by its outer notes, so that
/// the answer does not depend on where its stem points now: by the note at the end of its stem, a beam of chords
/// would turn over each time the measure is beamed again.
GruppoNote::Heights GruppoNote::GetHeights() const
{
    const int stepsPerStaff = CountStaves() > 1 ? 23 : 0;
    const auto height = [&](const Figura* head) {
        return static_cast<float>(head->GetStaffStep() - stepsPerStaff * head->GetStaff() - kMiddleLineStep);
    };
    std::optional<Heights> all;
    for (const Figura& member : GetMembers()) {
        if (member.IsSpace())
            continue;
        const Lista<Figura>& chord = member.GetMembers();
        const float low = height(chord.IsEmpty() ? &member : chord.GetFirst());
        const float high = height(chord.IsEmpty() ? &member : chord.GetLast());
        const Heights before = all.value_or(Heights{low, high});
        all = {std::min(before.lowest, low), std::max(before.highest, high), before.sum + (low + high) / 2,
               before.notes + member.IsNota()};
    }
    return all.value_or(Heights{});
}

float GruppoNote::GetMean() const
{
    const Heights heights = GetHeights();
    return heights.notes == 0 ? 0 : heights.sum / static_cast<float>(heights.notes);
}

float GruppoNote::GetMiddle() const
{
    const Heights heights = GetHeights();
    return (heights.highest + heights.lowest) / 2;
}

float GruppoNote::GetDelta() const
{
    const Heights heights = GetHeights();
    return std::abs(heights.highest) - std::abs(heights.lowest);
}

float GruppoNote::GetBeamDistance() const
{
    return GetDelta() / static_cast<float>(GetHeights().notes + 1);
}

int GruppoNote::GetSpacing() const
{
    int spacing = 0;
    for (const Figura& member : GetMembers())
        spacing += member.GetSpacing();
    return spacing;
}

void GruppoNote::PlaceAt(int x)
{
    SetPos({x, GetStaffY(GetStaffRange().first)});
}

LayoutPass GruppoNote::Layout(LayoutPass pass)
{
    if (pass == LayoutPass::UnderSlurs) {
        const std::vector<Nota*> notes = GetNotes();
        // While the rules are debugged, a note between two staves that shows its questions has the beam's slope
        // shown as well. Its head takes the mark away as it is placed.
        if (IsCrossStaff() && std::ranges::any_of(notes, &Nota::IsTraced))
            SetTraced(true);
        PlaceMembers();
        if (notes.size() > 1) {
            *m_beam = FitBeam(notes);
            ExtendStemsTo(*m_beam, notes);
            if (const int room = FindRoomForAccidentals(notes); room > 0) {
                m_beam->anchor.y += m_stems == GroupStems::Up ? room : -room;
                ExtendStemsTo(*m_beam, notes);
            }
        }
    }
    for (Figura& member : GetMembers())
        member.Layout(pass);
    if (pass == LayoutPass::UnderSlurs)
        KeepRestsClearOfBeams();
    Measure();
    return pass;
}

void GruppoNote::PlaceMembers()
{
    int previous = 0;
    int running = 0;
    const bool up = m_stems == GroupStems::Up;
    for (Figura& member : GetMembers()) {
        // The rules give the stem of each note, cue notes too: the stem of the note nearest the beam places it.
        if (member.IsNota() && !IsCrossStaff()) {
            const int length = static_cast<int>(Rules().RuskaStemLength(member, up));
            static_cast<Nota&>(member).SetStemLength(up ? length : -length);
        }
        const int along =
            member.IsSpace() ? static_cast<Spazio&>(member).Between(previous, running) : previous = running;
        member.PlaceAt(GetPos().x + SpacingToUnits(along));
        running += member.GetSpacing();
    }
}

/// Answers the point that the beam must pass through: the tip of the stem of the note nearest the beam, which is
/// the highest note of the top staff for stems up and the lowest of the bottom staff for stems down; across two
/// staves, the middle between them at the stem of the note nearest to it.
GPoint GruppoNote::PointStems(const std::vector<Nota*>& notes)
{
    if (!IsCrossStaff()) {
        const bool up = m_stems == GroupStems::Up;
        // Taken from the top of the page down, the first of them in the group where two stand alike.
        const auto height = [up](const Nota* note) {
            return up ? std::pair(note->GetStaff(), -note->GetStaffStep())
                      : std::pair(-note->GetStaff(), note->GetStaffStep());
        };
        const Nota& reference = **std::ranges::min_element(notes, {}, height);
        const GPoint foot = reference.GetStemStart();
        return {foot.x, foot.y + reference.GetStemLength()};
    }
    // The notes on the staff that the pair leaves out are not measured for the middle.
    const int outside = m_stems == GroupStems::Staff12 ? 2 : 0;
    std::optional<std::pair<int, int>> range;
    for (const Nota* note : notes) {
        if (note->GetStaff() == outside)
            continue;
        const int y = note->GetPos().y;
        range = range ? std::pair(std::min(range->first, y), std::max(range->second, y)) : std::pair(y, y);
    }
    if (!range)
        range = std::pair(notes.front()->GetPos().y, notes.front()->GetPos().y);
    const int middle = (range->first + range->second) / 2;
    for (Nota* note : notes) {
        note->SetStemLength(note->GetPos().y <= middle ? 1 : -1);
        note->PlaceAt(note->GetPos().x);
    }
    const Nota& reference = **std::ranges::min_element(
        notes, {}, [middle](const Nota* note) { return std::abs(note->GetPos().y - middle); });
    // Its stem reaches the middle from where it leaves the head.
    const GPoint foot = reference.GetStemStart();
    return {foot.x, middle - reference.GetPos().y + foot.y};
}

/// The slope of the formatting rules, unless that would leave a stem too short: then the beam lies flat.
GruppoNote::BeamLine GruppoNote::FitBeam(const std::vector<Nota*>& notes)
{
    constexpr float kSteepest = 100;
    const int shortest = IsSmall() ? 7 : 15;
    const GPoint anchor = PointStems(notes);
    const BeamLine sloped{
        anchor, std::clamp(Rules().RuskaStemLength(*this, m_stems != GroupStems::Down), -kSteepest, kSteepest)};
    const bool fits = std::ranges::all_of(notes, [&](const Nota* note) {
        const GPoint foot = note->GetStemStart();
        return (sloped.GetY(foot.x) - foot.y) * (note->GetStemLength() > 0 ? 1 : -1) >= shortest;
    });
    return fits ? sloped : BeamLine{anchor, 0};
}

void GruppoNote::ExtendStemsTo(const BeamLine& beam, const std::vector<Nota*>& notes)
{
    const int throughBeams = IsCrossStaff() ? 0 : CountBeams() * GetBeamPitch() - (IsSmall() ? 4 : 8);
    for (Nota* note : notes) {
        const GPoint foot = note->GetStemStart();
        const int direction = note->GetStemLength() > 0 ? 1 : -1;
        note->SetStemLength(direction * std::max(1, direction * (beam.GetY(foot.x) - foot.y) + throughBeams));
        note->FitStem();
    }
}

int GruppoNote::FindRoomForAccidentals(const std::vector<Nota*>& notes)
{
    constexpr int kClearance = 2;
    if (IsCrossStaff() || notes.size() < 2)
        return 0;
    const int direction = m_stems == GroupStems::Up ? 1 : -1;
    // The edge of the beam nearest to the heads, where every level is drawn, and a unit for the rounding along it.
    const int inner = 2 * (IsSmall() ? 2 : 3);
    const int first = notes.front()->GetStemStart().x;
    const int last = notes.back()->GetStemStart().x;
    int room = 0;
    for (Nota* note : notes) {
        note->PlaceAccidentals();
        note->ForSelfAndMembers([&](const Figura& head) {
            for (Indicazione* sign : head.GetSigns(SignSlot::Accidental)) {
                const std::optional<GRect> box = GetDrawnBox(*sign);
                if (!box || box->right < first || box->left > last)
                    continue;
                for (const int x : {std::max(box->left, first), std::min(box->right, last)}) {
                    const int edge = m_beam->GetY(x) - direction * inner;
                    const int free = direction > 0 ? edge - box->top - 1 : box->bottom - edge - 1;
                    room = std::max(room, kClearance - free);
                }
            }
        });
    }
    return room;
}

void GruppoNote::Measure()
{
    m_base = m_extents = {};
    const Figura* first = GetMembers().GetFirst();
    if (!first)
        return;
    for (const Figura& member : GetMembers()) {
        const int rise = member.GetPos().y - GetPos().y;
        const auto cover = [rise](Extents& all, const Extents& one) {
            all.up = std::max(all.up, one.up + rise);
            all.down = std::max(all.down, one.down - rise);
        };
        cover(m_base, member.GetBaseExtents());
        cover(m_extents, member.GetExtents());
    }
    // Across, the group runs from its first member to its last; what its outer notes carry reaches beyond.
    const Figura& last = *GetMembers().GetLast();
    m_base.left = first->GetBaseExtents().left;
    m_base.right = last.GetBaseExtents().right + (last.GetPos().x - first->GetPos().x);
    m_extents.left = m_base.left;
    m_extents.right = m_base.right;
    if (const Nota* note = GetFirstNota())
        m_extents.left = std::max(m_base.left, note->GetExtents().left + (GetPos().x - note->GetPos().x));
    if (const Nota* note = GetLastNota())
        m_extents.right = std::max(m_base.right, note->GetExtents().right + (note->GetPos().x - GetPos().x));
}

void GruppoNote::Draw()
{
    if (!IsVisible())
        return;
    for (Figura& member : GetMembers())
        member.Draw();
    CurDevice().SetColor(GetShownColor());
    const std::vector<Nota*> notes = GetNotes();
    const std::optional<BeamEnds> ends = GetBeamEnds();
    if (notes.size() < 2 || !ends)
        return;
    if (IsCrossStaff())
        DrawCrossStaffBeams(notes, *ends);
    else
        DrawBeams(notes, *ends);
}

std::optional<GruppoNote::BeamEnds> GruppoNote::GetBeamEnds() const
{
    const Nota* first = GetFirstNota();
    if (!first || m_beam->anchor == GPoint{})
        return std::nullopt;
    const int from = first->GetStemStart().x;
    const int to = GetLastNota()->GetStemStart().x;
    if (from == to)
        return std::nullopt;
    BeamEnds ends{{from, m_beam->GetY(from)}, {}, m_beam->slope};
    ends.end = ends.Along(ends.start, to);
    return ends;
}

/// The primary beam joins all notes; each level within it is drawn note by note, as long as the notes carry it. The
/// beams stand on the side of the stems, which is that of the first note's.
void GruppoNote::DrawBeams(const std::vector<Nota*>& notes, const BeamEnds& ends) const
{
    const int beams = CountBeams();
    if (beams < 1)
        return;
    const int direction = notes.front()->GetStemLength() > 0 ? 1 : -1;
    const int thickness = IsSmall() ? 2 : 3;
    const GPoint outer{0, ((beams - 1) * GetBeamPitch() - thickness) * direction};
    CurDevice().DrawBand(ends.start + outer, ends.end + outer, direction * thickness);
    BeamLevels levels{ends, direction, thickness, std::vector<BeamLevel>(static_cast<std::size_t>(beams - 1))};
    for (std::size_t level = 0; level < levels.levels.size(); ++level)
        levels.levels[level].origin = ends.start + GPoint{0, static_cast<int>(level) * direction * GetBeamPitch()};
    for (const Nota* note : notes)
        DrawBeamLevels(levels, note, beams - CountFlags(note->GetValue()));
    DrawBeamLevels(levels, nullptr, beams - 1);
}

/// Levels count from the stems outwards, so that a note with k beams carries the last k of them: below `lacking`
/// it ends those it does not carry, and carries the others on to its stem. A level that only one note carried
/// becomes a stub along the slope, to the right of the group's first stem and to the left of any other.
void GruppoNote::DrawBeamLevels(BeamLevels& levels, const Nota* note, int lacking) const
{
    constexpr int kStub = 5;
    const int count = static_cast<int>(levels.levels.size());
    const GPoint stub{kStub, static_cast<int>(static_cast<float>(kStub) * levels.ends.slope)};
    const GPoint inwards{0, levels.direction * levels.thickness};
    for (int level = 0; level < std::min(lacking, count); ++level) {
        auto& open = levels.levels[static_cast<std::size_t>(level)].open;
        if (!open)
            continue;
        auto [from, to] = *open;
        if (from == to && from.x == levels.ends.start.x)
            to = from + stub;
        else if (from == to)
            from = to - stub;
        CurDevice().DrawBand(from - inwards, to - inwards, levels.direction * levels.thickness);
        open.reset();
    }
    if (!note)
        return;
    const int x = note->GetStemStart().x;
    for (int level = std::max(lacking, 0); level < count; ++level) {
        BeamLevel& one = levels.levels[static_cast<std::size_t>(level)];
        const GPoint at = levels.ends.Along(one.origin, x);
        one.open = {one.open ? one.open->first : at, at};
    }
}

namespace {

/// The beams that a member carries besides the primary one; below 0 for a figure that carries none.
int CountSecondaryLevels(const Figura& member)
{
    return member.IsNota() ? CountFlags(static_cast<const Nota&>(member).GetValue()) - 1 : -1;
}

}  // namespace

/// The primary beam lies on the beam line, where every stem ends; the secondary beams are drawn pair by pair. A
/// space only makes room: the figures on either side of it stand side by side.
void GruppoNote::DrawCrossStaffBeams(const std::vector<Nota*>& notes, const BeamEnds& ends) const
{
    const int thickness = IsSmall() ? 2 : 3;
    CurDevice().DrawBand(ends.start, ends.end, thickness);
    std::vector<const Figura*> members;
    for (const Figura& member : GetMembers()) {
        if (!member.IsSpace())
            members.push_back(&member);
    }
    for (std::size_t index = 0; index + 1 < members.size(); ++index) {
        const Figura* after = index + 2 < members.size() ? members[index + 2] : nullptr;
        const CrossStaffPair pair{*members[index], *members[index + 1], members[index] == notes.front(),
                                  members[index + 1] == notes.back(), after ? CountSecondaryLevels(*after) : -1};
        DrawCrossStaffPair(pair, ends, thickness, GetBeamPitch());
    }
}

void GruppoNote::DrawCrossStaffPair(const CrossStaffPair& pair, const BeamEnds& ends, int thickness, int pitch) const
{
    constexpr int kStub = 5;
    const int firstLevels = CountSecondaryLevels(pair.first);
    const int secondLevels = CountSecondaryLevels(pair.second);
    const int shared = std::max(0, std::min(firstLevels, secondLevels));
    // A level lies a pitch further from the beam line for each level within it, on the side of the note's head:
    // below the line for a stem that goes up to it.
    const auto band = [&](int level, const Figura& note, int fromX, int toX) {
        const int offset = static_cast<const Nota&>(note).GetStemLength() > 0 ? -level * pitch : level * pitch;
        const auto at = [&](int x) { return ends.Along(ends.start, x) + GPoint{0, offset}; };
        CurDevice().DrawBand(at(fromX), at(toX), thickness);
    };
    const auto stemX = [](const Figura& note) { return static_cast<const Nota&>(note).GetStemStart().x; };
    const auto up = [](const Figura& note) { return static_cast<const Nota&>(note).GetStemLength() > 0; };
    for (int level = 1; level <= shared; ++level)
        band(level, pair.first, stemX(pair.first), stemX(pair.second));
    if (shared > 0 && up(pair.first) != up(pair.second)) {
        // The second stem ends on the line from the other side: it goes on through the beams that it shares.
        const int x = stemX(pair.second);
        const int reach = up(pair.first) ? -(shared * pitch + thickness - 1) : shared * pitch;
        const GPoint onLine = ends.Along(ends.start, x);
        CurDevice().DrawLine(onLine, onLine + GPoint{0, reach});
    }
    if (pair.startsGroup) {
        for (int level = shared + 1; level <= firstLevels; ++level)
            band(level, pair.first, stemX(pair.first), stemX(pair.first) + kStub);
    }
    // A level of the second that the member after it carries on is joined in the next pair.
    for (int level = shared + 1; level <= secondLevels; ++level) {
        if (pair.endsGroup || level > pair.levelsAfter)
            band(level, pair.second, stemX(pair.second) - kStub, stemX(pair.second));
    }
}

DrawObject* GruppoNote::SelectAt(GPoint point, SelObjType level)
{
    if (level == SelObjType::Group)
        return GRect::FromExtents(GetPos(), m_base).Contains(point) ? this : nullptr;
    for (Figura& member : GetMembers()) {
        if (DrawObject* hit = member.SelectAt(point, level))
            return hit;
    }
    return nullptr;
}

int GruppoNote::SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path)
{
    found = nullptr;
    const int depth = path.level - kLayerTopLevel;
    if (depth < 0 || depth >= std::ssize(path.figure))
        return 0;
    const auto entry = static_cast<std::size_t>(depth);
    const bool inside = GRect::FromExtents(GetPos(), m_base).Contains(point);
    if (flag == static_cast<int>(SelObjType::Group)) {
        if (!inside)
            return 0;
        found = this;
        path.figure[entry] = GetSeqNumber();
        return 1;
    }
    const bool asksMembers = flag == 0 || (inside && flag >= static_cast<int>(SelObjType::Figure) &&
                                           flag <= static_cast<int>(SelObjType::SingleNote));
    if (!asksMembers || depth + 1 >= std::ssize(path.figure))
        return 0;
    for (Figura& member : GetMembers()) {
        SelectionPath deeper = path;
        ++deeper.level;
        if (member.SelectAt(point, flag, found, deeper) == 1) {
            // The path names the member below the group, as the group's own paths do.
            path = deeper;
            path.figure[entry] = GetSeqNumber();
            return 1;
        }
    }
    found = nullptr;
    return 0;
}

int GruppoNote::SelectByKind(const SelectionPath& path, int flag, DrawObject*& found)
{
    found = nullptr;
    int depth = 0;
    for (const Figura* outer = GetContainer(); outer; outer = outer->GetContainer())
        ++depth;
    const auto at = static_cast<std::size_t>(depth);
    if (at >= path.figure.size())
        return 0;
    const bool deeper = path.level > kLayerTopLevel + depth && at + 1 < path.figure.size() && path.figure[at + 1] != 0;
    const bool selectsFigures =
        flag == 0 || (flag >= static_cast<int>(SelObjType::Figure) && flag <= static_cast<int>(SelObjType::Group));
    if (selectsFigures && !deeper && path.figure[at] == GetSeqNumber()) {
        found = this;
        return 1;
    }
    // A member reads its own number where the path ends: below the group, or at the group's own level.
    for (Figura& member : GetMembers()) {
        if (member.SelectByKind(path, flag, found) == 1)
            return 1;
    }
    found = nullptr;
    return 0;
}

int GruppoNote::IsInRect(const GRect& band, int flag, SelectionPath& first, SelectionPath& last) const
{
    const int at = last.level - kLayerTopLevel;
    if (at < 0 || at + 1 >= std::ssize(last.figure) || first.level != last.level)
        return Figura::IsInRect(band, flag, first, last);
    SelectionPath innerFirst = first;
    SelectionPath innerLast = last;
    ++innerFirst.level;
    ++innerLast.level;
    bool inside = false;
    for (const Figura& member : GetMembers()) {
        if (member.IsInRect(band, flag, innerFirst, innerLast) == 1)
            inside = true;
        else if (inside)
            break;
    }
    if (!inside)
        return 0;
    const auto entry = static_cast<std::size_t>(at);
    if (first.figure[entry] == 0) {
        first = innerFirst;
        first.figure[entry] = GetSeqNumber();
    }
    last = innerLast;
    last.figure[entry] = GetSeqNumber();
    return 1;
}

bool GruppoNote::FindPath(SelectionPath& path, const Figura& figure) const
{
    for (const Figura& member : GetMembers()) {
        path.figure[1] = member.GetSeqNumber();
        path.level = kLayerTopLevel + 1;
        if (&member == &figure)
            return true;
        if (member.GetKind() == Kind::Accordo && static_cast<const Accordo&>(member).LocateNota(path, figure, true)) {
            path.level = kLayerTopLevel + 2;
            return true;
        }
    }
    return false;
}

CommandResult GruppoNote::SymCommand(EditCommand& command)
{
    const bool ofOneFigure = IsBetween(command.CommandId, Cmd::OneDot, Cmd::LastFermata) ||
                             IsBetween(command.CommandId, Cmd::FirstDynamic, Cmd::LastDynamic);
    return ofOneFigure ? CommandResult::Refused : CommandResult::Unknown;
}

}  // namespace partora

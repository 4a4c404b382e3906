#include "symbols/accordo.h"

#include "core/graphics/gscreen.h"
#include "symbols/alterazione.h"
#include "symbols/sign_commands.h"
#include "symbols/value_signs.h"

namespace partora {
namespace {

/// Staves are numbered from the top.
std::pair<int, int> GetHeightOrder(const Figura& note)
{
    return {-note.GetStaff(), note.GetStaffStep()};
}

}  // namespace

Accordo::Accordo(Kind value) : Nota(value)
{
    SetKind(Kind::Accordo);
}

bool Accordo::BelongsToHead(SignSlot slot)
{
    return slot == SignSlot::Accidental || slot == SignSlot::Dots || slot == SignSlot::Fingering;
}

bool Accordo::CanTake(const Nota& note) const
{
    return note.GetKind() == GetValue() && std::ranges::count(GetMembers(), GetHeightOrder(note), GetHeightOrder) == 0;
}

Nota& Accordo::AddNota(std::unique_ptr<Nota> note)
{
    if (GetMembers().IsEmpty())
        SetHeadKind(note->GetHeadKind());
    note->SetSmall(IsSmall());
    note->SetStatus(GetStatus());
    note->SetStemLength(0);
    if (note->GetDots() != GetDots())
        note->SetDots(GetDots());
    const auto lower = std::ranges::count_if(
        GetMembers(), [&](const Figura& other) { return GetHeightOrder(other) < GetHeightOrder(*note); });
    auto& added = static_cast<Nota&>(Adopt(static_cast<int>(lower), std::move(note)));
    FollowNotes();
    return added;
}

std::unique_ptr<Figura> Accordo::RemoveNota(const Figura& note)
{
    std::unique_ptr<Figura> removed = Release(note);
    if (!GetMembers().IsEmpty())
        FollowNotes();
    return removed;
}

/// The chord stands where the note nearest to the tip of its stem does.
void Accordo::FollowNotes()
{
    const auto [top, bottom] = GetStaffRange();
    SetStaff(top == bottom ? top : -1);
    SetStaffStep((GetStemLength() < 0 ? GetFirstNota() : GetLastNota()).GetStaffStep());
}

int Accordo::CountNotesAbove() const
{
    return std::ranges::count_if(GetMembers(),
                                 [](const Figura& note) { return note.GetStaffStep() > kMiddleLineStep; });
}

int Accordo::CountNotesBelow() const
{
    return std::ranges::count_if(GetMembers(),
                                 [](const Figura& note) { return note.GetStaffStep() < kMiddleLineStep; });
}

std::vector<Nota*> Accordo::GetNotesAlongStem() const
{
    std::vector<Nota*> notes;
    for (Figura& note : GetMembers())
        notes.push_back(&static_cast<Nota&>(note));
    if (GetStemLength() < 0)
        std::ranges::reverse(notes);
    return notes;
}

void Accordo::PlaceAt(int x)
{
    FollowNotes();
    const int staff = (GetStemLength() < 0 ? GetFirstNota() : GetLastNota()).GetStaff();
    SetPos({x, GetStaffY(staff) + GetStaffStep() * kStaffStep});
    ArrangeHeads();
}

/// Of two notes a second apart, one goes to the other side of the stem.
void Accordo::ArrangeHeads()
{
    const bool down = GetStemLength() < 0;
    const int besideStem = IsSmall() ? (down ? -4 : 4) : (down ? -7 : 8);
    m_stemSides = Rules().RuskaStemStart(*this).value_or(m_stemSides);

    Extents extents;
    const Nota* onStem = nullptr;
    for (Nota* note : GetNotesAlongStem()) {
        const bool displaced = onStem && onStem->GetStaff() == note->GetStaff() &&
                               std::abs(onStem->GetStaffStep() - note->GetStaffStep()) == 1;
        onStem = displaced ? nullptr : note;
        note->PlaceAt(GetPos().x);
        if (displaced) {
            // Heads without a stem are wider.
            const int width = note->GetBaseExtents().left + note->GetBaseExtents().right;
            note->MovePos({GetValue() < Kind::NMinima ? width - 1 : besideStem, 0});
        }
        note->m_stemSides = m_stemSides;

        const GPoint from = note->GetPos() - GetPos();
        const Extents& head = note->GetBaseExtents();
        extents = {std::max(extents.up, from.y + head.up), std::max(extents.down, head.down - from.y),
                   std::max(extents.left, head.left - from.x), std::max(extents.right, from.x + head.right)};
    }
    AddStemExtents(extents);
    SetBaseExtents(extents);
}

void Accordo::Layout(LayoutPass pass)
{
    Nota::Layout(pass);
    if (pass == LayoutPass::OutsideSlurs) {
        PlaceDots();
        PlaceArpeggio();
        PlaceFingerings();
    }
}

/// From the top down, each accidental in the nearest column where it clears those above it.
void Accordo::PlaceAccidentals()
{
    const int gap = IsSmall() ? 2 : 4;
    std::vector<GRect> taken;
    for (int index = GetMembers().GetCount() - 1; index >= 0; --index) {
        const Figura& note = *GetMembers().GetAt(index);
        const auto accidentals = note.GetSigns(SignSlot::Accidental);
        for (auto sign = accidentals.rbegin(); sign != accidentals.rend(); ++sign) {
            auto& accidental = static_cast<Alterazione&>(**sign);
            accidental.SetSmall(IsSmall());
            const Extents size = accidental.GetExtents();
            const int y = note.GetPos().y;
            int right = GetPos().x - m_base.left - gap;
            for (const GRect& other : taken) {
                if (other.bottom < y + size.up)
                    right = std::min(right, other.left - gap);
            }
            accidental.SetPos({right - size.right, y});
            taken.push_back(accidental.GetRect());
            m_extents.left = std::max(m_extents.left, GetPos().x - taken.back().left);
        }
    }
}

void Accordo::PlaceDots()
{
    std::optional<int> above;
    for (int index = GetMembers().GetCount() - 1; index >= 0; --index) {
        const Figura& note = *GetMembers().GetAt(index);
        Indicazione* dots = note.GetSign(SignSlot::Dots);
        if (!dots)
            continue;
        int y = note.GetPos().y + (note.GetStaffStep() % 2 == 0 ? kStaffStep : 0);
        if (above && y >= *above)
            y = *above - kStaffSpace;
        above = y;
        dots->SetPos({GetPos().x + m_base.right + dots->GetVU2Lft() + 1, y});
    }
}

void Accordo::PlaceArpeggio()
{
    auto* arpeggio = static_cast<Arpeggio*>(GetSign(SignSlot::Arpeggio));
    if (!arpeggio)
        return;
    constexpr int kOverhang = 6;
    const int bottom = GetFirstNota().GetPos().y - kOverhang;
    arpeggio->SetHeight(GetLastNota().GetPos().y + 2 * kOverhang - bottom);
    arpeggio->SetPos({GetPos().x - m_extents.left - arpeggio->GetVU2Rgt() - 2, bottom});
    m_extents.left = GetPos().x - arpeggio->GetRect().left;
}

void Accordo::PlaceFingerings()
{
    const int count = GetMembers().GetCount();
    for (int i = 0; i < count; ++i) {
        if (Indicazione* finger =
                GetMembers().GetAt(m_fingeringAbove ? i : count - 1 - i)->GetSign(SignSlot::Fingering))
            Stack(*finger, m_fingeringAbove, {});
    }
}

void Accordo::Draw()
{
    if (!IsVisible())
        return;
    for (Nota* note : GetNotesAlongStem())
        note->Draw();
    for (Indicazione& sign : GetSigns()) {
        if (sign.GetSlot() != SignSlot::Dots)
            sign.Draw();
    }
    CurDevice().SetColor(GetShownColor());
    const GPoint foot = GetNotesAlongStem().front()->GetStemStart();
    DrawStemAndFlags(foot);
    // A head beside the stem touches it on the screen, but would not on paper, where the stem is thinner.
    for (const Figura& note : GetMembers()) {
        if (GetStemLength() > 0 && note.GetPos().x - note.GetBaseExtents().left == foot.x + 1)
            CurDevice().DrawBand({foot.x, note.GetPos().y}, {foot.x + 1, note.GetPos().y}, 2);
    }
}

DrawObject* Accordo::SelectAt(GPoint point, SelObjType level)
{
    if (level == SelObjType::Figure || level == SelObjType::NoteOrChord)
        return Figura::SelectAt(point, level);
    for (Figura& note : GetMembers()) {
        if (DrawObject* hit = note.SelectAt(point, level))
            return hit;
    }
    return level == SelObjType::Symbol ? SelectSign(point) : nullptr;
}

CommandResult Accordo::SymCommand(EditCommand& command)
{
    if (!IsBetween(command.CommandId, Cmd::Arpeggio, Cmd::ArpeggioDown))
        return Nota::SymCommand(command);
    const auto direction = static_cast<ArpeggioDirection>(command.CommandId - Cmd::Arpeggio);
    if (GetSign(SignSlot::Arpeggio))
        return CommandResult::Refused;
    Indicazione* arpeggio = Attach(std::make_unique<Arpeggio>(direction));
    if (!arpeggio)
        return CommandResult::Refused;
    arpeggio->FillLogEntry(command);
    return CommandResult::Done;
}

Nota* Accordo::FindNota(const SelectionPath& path) const
{
    for (Figura& note : GetMembers()) {
        if (note.GetPath().figure == path.figure)
            return &static_cast<Nota&>(note);
    }
    return nullptr;
}

DrawObject* Accordo::GetAttachedFor(const EditCommand& command)
{
    if (DrawObject* found = Figura::GetAttachedFor(command))
        return found;
    const Cmd id = command.CommandId;
    Nota* note = FindNota(command.Path1);
    if (Alterazione::KindOf(id) || IsBetween(id, Cmd::FirstFinger, Cmd::LastFinger))
        return note ? note->GetAttachedFor(command) : nullptr;
    if (id == Cmd::Arpeggio)
        return GetSign(SignSlot::Arpeggio);
    const bool ofTheChord = id == Cmd::PedalUp || id == Cmd::PedalDown ||
                            IsBetween(id, Cmd::FirstString, Cmd::LastString) || IsOrnamentCommand(id) ||
                            IsBetween(id, Cmd::Tenuto, Cmd::Pizzicato) || IsBetween(id, Cmd::BowTip, Cmd::DownBow);
    return ofTheChord ? Nota::GetAttachedFor(command) : note;
}

}  // namespace partora

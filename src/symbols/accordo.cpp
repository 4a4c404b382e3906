#include "symbols/accordo.h"

#include "core/graphics/gscreen.h"
#include "core/score/battuta.h"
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

void Accordo::InitDefaults()
{
    Nota::InitDefaults();
    m_fingeringAbove = true;
}

bool Accordo::BelongsToHead(SignSlot slot)
{
    return slot == SignSlot::Accidental || slot == SignSlot::Dots || slot == SignSlot::Fingering;
}

bool Accordo::CanTake(const Nota& note) const
{
    return note.GetKind() == GetValue() && std::ranges::count(GetMembers(), GetHeightOrder(note), GetHeightOrder) == 0;
}

Nota* Accordo::AddNota(std::unique_ptr<Nota>&& note)
{
    // A file may hold a note twice, or one of another value: the chord keeps one head per step.
    if (!GetMembers().IsEmpty() && !CanTake(*note))
        return nullptr;
    if (GetMembers().IsEmpty())
        TakeFirstNote(*note);
    note->SetSmall(IsSmall());
    note->SetStatus(GetStatus());
    note->ClearStem();
    note->SetFlag(false);
    if (note->GetDots() != GetDots())
        note->SetDots(GetDots());
    const auto lower = std::ranges::count_if(
        GetMembers(), [&](const Figura& other) { return GetHeightOrder(other) < GetHeightOrder(*note); });
    Nota* taken = nullptr;
    try {
        taken = &static_cast<Nota&>(Adopt(static_cast<int>(lower), std::move(note)));
    } catch (const std::bad_alloc&) {
        // The note is gone with the room that it needed: the chord keeps the notes that it had, and the caller,
        // which can give the note to no one else, learns of it.
        ReportMemoryFault("Accordo", "AddNota()");
        throw;
    }
    Nota& added = *taken;
    added.SetHeadExtents();
    FollowNotes();
    SetHeadExtents();
    return &added;
}

/// The first note gives the value that every other must have. A chord whose automatic spacing in the current window
/// is still 0 takes the note's.
void Accordo::TakeFirstNote(const Nota& note)
{
    SetHeadKind(note.GetHeadKind());
    if (note.GetValue() != GetValue()) {
        m_value = note.GetValue();
        m_headGlyph = note.m_headGlyph;
    }
    if (CurView().PartWindowActive()) {
        if (GetAutoSpacePart() == 0)
            SetAutoSpacePart(note.GetAutoSpacePart());
    } else if (GetAutoSpaceMain() == 0) {
        SetAutoSpaceMain(note.GetAutoSpaceMain());
    }
}

std::unique_ptr<Figura> Accordo::RemoveNota(const Figura& note)
{
    std::unique_ptr<Figura> removed = Release(note);
    static_cast<Nota&>(*removed).SetFlag(true);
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

bool Accordo::LocateNota(SelectionPath& path, const Figura& note, bool inGroup) const
{
    for (const Figura& one : GetMembers()) {
        if (&one == &note) {
            path.figure[inGroup ? 2 : 1] = one.GetSeqNumber();
            return true;
        }
    }
    return false;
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

void Accordo::SetPuntiValore(int count, bool reset)
{
    if (count < 1 || count > PuntoValore::kMostLengthening)
        return;
    ForSelfAndMembers([&](Figura& figure) { figure.SetPuntoValore(std::make_unique<PuntoValore>(count), reset); });
}

std::vector<Nota*> Accordo::GetNotesAlongStem(bool down) const
{
    std::vector<Nota*> notes;
    for (Figura& note : GetMembers())
        notes.push_back(&static_cast<Nota&>(note));
    if (down)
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

int Accordo::PlaceOnStaff(const DrawObject* staff, GPoint point)
{
    if (GetMembers().IsEmpty() || !GetBattuta())
        return Nota::PlaceOnStaff(staff, point);
    FollowNotes();
    const int reference = (GetStemLength() < 0 ? GetFirstNota() : GetLastNota()).GetStaff();
    const int lift = GetStaffLift();
    SetPos({point.x, GetStaffY(reference) + lift});
    return lift;
}

void Accordo::UpdateStemExtents()
{
    if (!GetMembers().IsEmpty())
        ArrangeHeads();
    m_extents = m_base;
}

/// Of two notes a second apart, one goes to the other side of the stem. The chord's box is that of the note at the
/// foot of the stem, stretched to the tip of the stem and its flags and to the other heads.
void Accordo::ArrangeHeads()
{
    if (GetStemLength() < 0)
        ArrangeStemDown();
    else
        ArrangeStemUp();
}

void Accordo::ArrangeAlongStem(bool down)
{
    // A head without a stem is wider than the gap beside a stem: a whole note or a breve moves by its own width.
    const bool wide = GetValue() < Kind::NMinima;
    const int besideStem = IsSmall() ? 4 : (down ? 7 : 8);
    ShowStemLengthRule();
    m_stemSides = Rules().RuskaStemStart(*this).value_or(m_stemSides);

    const Nota* onStem = nullptr;
    int shift = 0;
    const std::vector<Nota*> notes = GetNotesAlongStem(down);
    for (Nota* note : notes) {
        // Notes on different staves are never a second apart, however their steps compare.
        const bool displaced = onStem && onStem->GetStaff() == note->GetStaff() &&
                               std::abs(onStem->GetStaffStep() - note->GetStaffStep()) == 1;
        onStem = displaced ? nullptr : note;
        note->PlaceAt(GetPos().x);
        if (displaced) {
            const int width = note->GetBaseExtents().left + note->GetBaseExtents().right;
            shift = wide ? width - 1 : besideStem;
            note->ShiftX(down ? -shift : shift);
        }
        note->m_stemSides = m_stemSides;
    }
    // The chord's own head is that of its highest note with a glyph for a head.
    for (const Figura& member : GetMembers()) {
        const auto& note = static_cast<const Nota&>(member);
        if (!IsAlphanumeric(note.GetHeadKind()))
            m_headGlyph = note.m_headGlyph;
    }

    const Nota& foot = *notes.front();
    const Nota& tip = *notes.back();
    const Extents& head = foot.GetBaseExtents();
    constexpr int kRoomWithoutFlag = 5;
    const bool flagged = GetFlag();
    const int reach = std::abs(GetStemLength()) + (flagged ? (CountFlags(GetValue()) - 1) * 6 : kRoomWithoutFlag);
    const int across = std::abs(tip.GetPos().y - foot.GetPos().y) + 3;
    Extents extents{down ? across : reach, down ? reach : across, head.left, head.right};
    if (shift != 0)
        (down ? extents.left : extents.right) += shift;
    else if (flagged && !down)
        extents.right = 11;
    SetBaseExtents(extents);
}

LayoutPass Accordo::Layout(LayoutPass pass)
{
    const LayoutPass done = Nota::Layout(pass);
    if (pass == LayoutPass::OutsideSlurs) {
        PlaceDots();
        PlaceArpeggio();
        PlaceFingerings();
    }
    return done;
}

/// From the top down: an accidental that would reach the one placed before it goes left of it, any other to the
/// column beside the heads. One that would still run into another placed higher up moves on left of that one.
void Accordo::PlaceAccidentals()
{
    const int gap = IsSmall() ? 2 : 4;
    std::vector<GRect> taken;
    std::optional<int> lowest;  // the bottom of the accidental placed last
    int width = 0;              // from the heads to the left edge of the accidental placed last
    for (int index = GetMembers().GetCount() - 1; index >= 0; --index) {
        const Figura& note = *GetMembers().GetAt(index);
        const auto accidentals = note.GetSigns(SignSlot::Accidental);
        const int y = note.GetPos().y;
        int left = m_base.left;
        for (auto sign = accidentals.rbegin(); sign != accidentals.rend(); ++sign) {
            auto& accidental = static_cast<Alterazione&>(**sign);
            accidental.SetSmall(IsSmall());
            const Extents size = accidental.GetExtents();
            int room = size.right + gap;
            if (sign == accidentals.rbegin()) {
                if (lowest && *lowest < y + size.up)
                    room += width;
                width = 0;
            }
            accidental.SetPos({GetPos().x - left - room, y});
            for (auto other = taken.begin(); other != taken.end();) {
                const GRect rect = accidental.GetRect();
                if (rect.left < other->right && other->left < rect.right && rect.bottom < other->top &&
                    other->bottom < rect.top) {
                    room += rect.right + gap - other->left;
                    accidental.SetPos({GetPos().x - left - room, y});
                    other = taken.begin();
                } else {
                    ++other;
                }
            }
            taken.push_back(accidental.GetRect());
            left += room + size.left;
            width += room + size.left;
            lowest = sign == accidentals.rbegin() ? y - size.down : std::min(*lowest, y - size.down);
        }
        // A column further left must not be forgotten when the next one comes back beside the heads.
        m_extents.left = std::max(m_extents.left, left);
    }
}

void Accordo::SetHeadCodes()
{
    for (Figura& member : GetMembers()) {
        auto& note = static_cast<Nota&>(member);
        if (!IsAlphanumeric(note.GetHeadKind())) {
            note.ChooseHead();
            m_headGlyph = note.m_headGlyph;
        }
        note.m_stemSides = m_stemSides;
    }
}

void Accordo::PlaceAccidentalsAndDots()
{
    PlaceAccidentals();
    PlaceDots();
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

/// Left of the accidentals, as high as the chord's heads with its stem. What the chord carries above and below them, a
/// fermata or a dynamic mark, is no part of the chord that the arpeggio spreads, and the waves keep clear of it.
void Accordo::PlaceArpeggio()
{
    auto* arpeggio = static_cast<Arpeggio*>(GetSign(SignSlot::Arpeggio));
    if (!arpeggio)
        return;
    arpeggio->SetHeight(m_base.up + m_base.down);
    arpeggio->SetPos({GetPos().x - m_extents.left - arpeggio->GetVU2Rgt() - 2, GetPos().y - m_base.down});
    m_extents.left = std::max(m_extents.left, GetPos().x - arpeggio->GetRect().left);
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

/// The heads and the stem, then the chord's signs, the arpeggio last.
void Accordo::Draw()
{
    // The dots drawn are those of each note.
    static constexpr SignSlot kChordOrder[] = {
        SignSlot::Articulation, SignSlot::Ornament,   SignSlot::Instrument,  SignSlot::StringNumber,
        SignSlot::BowDirection, SignSlot::BowPart,    SignSlot::BowPosition, SignSlot::Fermata,
        SignSlot::Glasses,      SignSlot::Dynamic,    SignSlot::Text,        SignSlot::Annotation,
        SignSlot::Mute,         SignSlot::Harmonic,   SignSlot::StemStrokes, SignSlot::ChordDiagram,
        SignSlot::Breath,       SignSlot::Accidental, SignSlot::Fingering,   SignSlot::Arpeggio,
    };
    static_assert(std::size(kChordOrder) == static_cast<std::size_t>(SignSlot::Arpeggio), "all but the dots");
    if (!IsVisible())
        return;
    for (Nota* note : GetNotesAlongStem())
        note->Draw();
    CurDevice().SetColor(GetShownColor());
    const GPoint foot = GetNotesAlongStem().front()->GetStemStart();
    DrawStemAndFlags(foot);
    // A head beside the stem touches it on the screen, but would not on paper, where the stem is thinner.
    for (const Figura& note : GetMembers()) {
        if (GetStemLength() > 0 && note.GetPos().x - note.GetBaseExtents().left == foot.x + 1)
            CurDevice().DrawBand({foot.x, note.GetPos().y}, {foot.x + 1, note.GetPos().y}, 2);
    }
    for (const SignSlot slot : kChordOrder) {
        for (Indicazione* sign : GetSigns(slot))
            sign->Draw();
    }
}

namespace {

/// The order in which a click outside the heads asks the chord's signs, and then those of each note's head.
constexpr SignSlot kChordClickOrder[] = {
    SignSlot::Arpeggio,    SignSlot::Ornament,   SignSlot::Fingering,    SignSlot::StemStrokes,  SignSlot::Articulation,
    SignSlot::Mute,        SignSlot::Instrument, SignSlot::StringNumber, SignSlot::BowDirection, SignSlot::BowPart,
    SignSlot::BowPosition, SignSlot::Fermata,    SignSlot::Glasses,      SignSlot::Dynamic,      SignSlot::Text,
    SignSlot::Annotation,  SignSlot::Harmonic,   SignSlot::ChordDiagram, SignSlot::Dots,         SignSlot::Accidental,
    SignSlot::Breath,
};
constexpr SignSlot kHeadClickOrder[] = {SignSlot::Accidental, SignSlot::Dots, SignSlot::Fingering};

}  // namespace

/// Within its box, its notes answer; outside it, its own signs and then those that belong to each note's head.
DrawObject* Accordo::SelectAt(GPoint point, SelObjType level)
{
    static constexpr auto& kChordOrder = kChordClickOrder;
    static constexpr auto& kHeadOrder = kHeadClickOrder;
    if (level == SelObjType::Figure || level == SelObjType::NoteOrChord)
        return Figura::SelectAt(point, level);
    // A click for a single note that misses the heads may still hit a sign: an ornament takes accidentals too.
    if (level != SelObjType::Symbol && level != SelObjType::SingleNote)
        return nullptr;
    if (GRect::FromExtents(GetPos(), m_base).Contains(point)) {
        for (Figura& note : GetMembers()) {
            if (DrawObject* hit = note.SelectAt(point, level))
                return hit;
        }
        return nullptr;
    }
    if (DrawObject* hit = SelectSign(point, kChordOrder))
        return hit;
    for (const Figura& note : GetMembers()) {
        if (DrawObject* hit = static_cast<const Nota&>(note).SelectSign(point, kHeadOrder))
            return hit;
    }
    return nullptr;
}

int Accordo::SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path)
{
    found = nullptr;
    if (flag == static_cast<int>(SelObjType::Figure) || flag == static_cast<int>(SelObjType::NoteOrChord))
        return Nota::SelectAt(point, flag, found, path);
    if (flag != static_cast<int>(SelObjType::Symbol) && flag != static_cast<int>(SelObjType::SingleNote))
        return 0;
    const int depth = path.level - kLayerTopLevel;
    if (depth < 0 || depth + 1 >= std::ssize(path.figure))
        return 0;
    const auto answered = [&](SelectionPath& at) {
        at.figure[depth] = GetSeqNumber();
        path = at;
        return 1;
    };
    SelectionPath deeper = path;
    ++deeper.level;
    if (GRect::FromExtents(GetPos(), m_base).Contains(point)) {
        for (Figura& note : GetMembers()) {
            if (note.SelectAt(point, flag, found, deeper) == 1)
                return answered(deeper);
        }
        return 0;
    }
    SelectionPath same = path;
    for (const SignSlot slot : kChordClickOrder) {
        for (Indicazione* sign : GetSigns(slot)) {
            if (sign->SelectAt(point, 0, found, same) == 1)
                return answered(same);
        }
    }
    for (const Figura& note : GetMembers()) {
        for (const SignSlot slot : kHeadClickOrder) {
            for (Indicazione* sign : note.GetSigns(slot)) {
                SelectionPath atNote = deeper;
                if (sign->SelectAt(point, 0, found, atNote) == 1) {
                    atNote.figure[depth + 1] = note.GetSeqNumber();
                    return answered(atNote);
                }
            }
        }
    }
    found = nullptr;
    return 0;
}

int Accordo::SelectByKind(const SelectionPath& path, int flag, DrawObject*& found)
{
    static constexpr SignSlot kChordOrder[] = {
        SignSlot::Arpeggio, SignSlot::Ornament,     SignSlot::Fingering,  SignSlot::StemStrokes,
        SignSlot::Mute,     SignSlot::Articulation, SignSlot::Instrument, SignSlot::Fermata,
        SignSlot::Glasses,  SignSlot::ChordDiagram, SignSlot::Dots,       SignSlot::Dynamic,
        SignSlot::Text,     SignSlot::Annotation,   SignSlot::Harmonic,   SignSlot::Breath,
    };
    static constexpr SignSlot kHeadOrder[] = {SignSlot::Accidental, SignSlot::Fingering};
    found = nullptr;
    int depth = 0;
    for (const Figura* outer = GetContainer(); outer; outer = outer->GetContainer())
        ++depth;
    const auto at = static_cast<std::size_t>(depth);
    if (at >= path.figure.size() || path.figure[at] != GetSeqNumber())
        return 0;
    const bool deeper = path.level > kLayerTopLevel + depth && at + 1 < path.figure.size() && path.figure[at + 1] != 0;
    if (flag == static_cast<int>(SelObjType::Figure)) {
        found = this;
        return 1;
    }
    if (deeper && flag == static_cast<int>(SelObjType::SingleNote)) {
        for (Figura& note : GetMembers()) {
            if (note.SelectByKind(path, flag, found) == 1)
                return 1;
        }
    }
    if (path.symbol == 0) {
        const bool takesChord = !deeper && (flag == static_cast<int>(SelObjType::Symbol) ||
                                            flag == static_cast<int>(SelObjType::NoteOrChord));
        found = takesChord ? this : nullptr;
        return takesChord ? 1 : 0;
    }
    if (flag != static_cast<int>(SelObjType::Symbol))
        return 0;
    for (const SignSlot slot : kChordOrder) {
        for (Indicazione* sign : GetSigns(slot)) {
            if (sign->SelectByKind(path, 0, found) == 1)
                return 1;
        }
    }
    if (deeper) {
        for (const Figura& note : GetMembers()) {
            if (note.GetSeqNumber() != path.figure[at + 1])
                continue;
            for (const SignSlot slot : kHeadOrder) {
                for (Indicazione* sign : note.GetSigns(slot)) {
                    if (sign->SelectByKind(path, 0, found) == 1)
                        return 1;
                }
            }
        }
    }
    found = nullptr;
    return 0;
}

void Accordo::Resize(bool small)
{
    std::vector<Nota*> resized;
    for (Figura& note : GetMembers())
        resized.push_back(&static_cast<Nota&>(note));
    resized.push_back(this);
    for (Nota* note : resized) {
        if (!small && note->GetValue() == Kind::NCroma)
            note->SetAcciaccatura(false);
        note->SetSmall(small);
        // The notes of a chord have no stem of their own: the chord's is the one that changes.
        if (note->GetStemLength() > 0)
            note->SetStemUp();
        else if (note->GetStemLength() < 0)
            note->SetStemDown();
    }
}

CommandResult Accordo::MakeSmall()
{
    if (IsSmall())
        return CommandResult::Refused;
    Resize(true);
    return CommandResult::Done;
}

CommandResult Accordo::MakeNormal()
{
    if (!IsSmall())
        return CommandResult::Refused;
    Resize(false);
    if (GetStatus() == FigureStatus::Graced)
        SetStatus(FigureStatus::Normal);
    return CommandResult::Done;
}

CommandResult Accordo::MakeAcciaccatura()
{
    if (GetMembers().IsEmpty() || GetFirstNota().GetValue() != Kind::NCroma)
        return CommandResult::Refused;
    // The flag is drawn at the tip of the chord's stem, over the note that carries it.
    const Nota& flagged = GetStemLength() > 0 ? GetFirstNota() : GetLastNota();
    if (!GetFlag() || flagged.IsAcciaccatura())
        return CommandResult::Refused;
    MakeSmall();
    // Each note carries the slash as well, as the files record it.
    ForSelfAndMembers([](Figura& note) { static_cast<Nota&>(note).SetAcciaccatura(true); });
    return CommandResult::Done;
}

CommandResult Accordo::SymCommand(EditCommand& command)
{
    switch (command.CommandId) {
    case Cmd::MakeSmall: return MakeSmall();
    case Cmd::MakeNormal: return MakeNormal();
    case Cmd::Acciaccatura: return MakeAcciaccatura();
    default: break;
    }
    if (IsBetween(command.CommandId, Cmd::OneDot, Cmd::ThreeDots)) {
        try {
            SetPuntiValore(command.CommandId - Cmd::OneDot + 1, true);
        } catch (const std::bad_alloc&) {
            return ReportMemoryFault("Accordo", "SetPuntiValore()");
        }
        return LogDots(command);
    }
    if (!IsBetween(command.CommandId, Cmd::Arpeggio, Cmd::ArpeggioDown))
        return Nota::SymCommand(command);
    if (command.CommandId == Cmd::ArpeggioUp)
        return CmdAccordoArpeggioUp(command);
    return CmdAccordoArpeggio(command, static_cast<ArpeggioDirection>(command.CommandId - Cmd::Arpeggio));
}

CommandResult Accordo::CmdAccordoArpeggio(EditCommand& command, ArpeggioDirection direction)
{
    if (GetSign(SignSlot::Arpeggio))
        return CommandResult::Refused;
    Arpeggio* arpeggio = nullptr;
    try {
        arpeggio = static_cast<Arpeggio*>(Attach(std::make_unique<Arpeggio>(direction)));
    } catch (const std::bad_alloc&) {
        return ReportMemoryFault("Accordo", direction == ArpeggioDirection::Up ? "CmdAccordoArpeggioUp()"
                                                                               : "CmdAccordoArpeggio()");
    }
    if (!arpeggio)
        return CommandResult::Refused;
    arpeggio->SetHeight(m_base.up + m_base.down);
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
    if (IsBetween(id, Cmd::Arpeggio, Cmd::ArpeggioDown))
        return GetSign(SignSlot::Arpeggio);
    const bool ofTheChord = id == Cmd::PedalUp || id == Cmd::PedalDown ||
                            IsBetween(id, Cmd::FirstString, Cmd::LastString) || IsOrnamentCommand(id) ||
                            IsBetween(id, Cmd::Tenuto, Cmd::Pizzicato) || IsBetween(id, Cmd::BowTip, Cmd::DownBow);
    return ofTheChord ? Nota::GetAttachedFor(command) : note;
}

bool Accordo::DeleteSym(const DrawObject& symbol)
{
    if (Nota::DeleteSym(symbol))
        return true;
    const auto* note = dynamic_cast<const Figura*>(&symbol);
    if (!note || note->GetContainer() != this)
        return false;
    if (Battuta* measure = GetBattuta(); measure && note->GetBattuta() == measure)
        return measure->DeleteSym(symbol);
    RemoveNota(*note);
    return true;
}

}  // namespace partora

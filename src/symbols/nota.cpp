#include "symbols/nota.h"

#include "base/prompts.h"
#include "base/text.h"
#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"
#include "symbols/formatting_rules.h"
#include "symbols/gruppo_note.h"
#include "symbols/inspector.h"
#include "symbols/int_esteso.h"

namespace partora {
namespace {

/// Neither a head of a chord nor one of the notes that a beam joins; a beam needs two notes.
bool StandsAlone(const Figura& note)
{
    const Figura* container = note.GetContainer();
    return !container || (container->GetKind() == Kind::GruppoNote &&
                          std::ranges::count_if(container->GetMembers(), &Figura::IsNota) < 2);
}

/// A note's own signs, in the order that a click or a path asks them; a click asks the articulations before the
/// mute, a path after the harmonics.
constexpr SignSlot kClickOrder[] = {SignSlot::Accidental,  SignSlot::Ornament,     SignSlot::Fingering,
                                    SignSlot::StemStrokes, SignSlot::Articulation, SignSlot::Mute,
                                    SignSlot::Harmonic};
constexpr SignSlot kPathOrder[] = {SignSlot::Accidental,  SignSlot::Ornament, SignSlot::Fingering,
                                   SignSlot::StemStrokes, SignSlot::Mute,     SignSlot::Harmonic,
                                   SignSlot::Articulation};

bool TakesNote(int flag)
{
    return flag == static_cast<int>(SelObjType::NoteOrChord) || flag == static_cast<int>(SelObjType::SingleNote);
}

}  // namespace

Nota::Nota(Kind value, int step) : Figura(value), m_value(value)
{
    InitValueDefaults();
    SetStaffStep(step);
    ResetAutomaticSpacing();
}

Nota::Nota(double nominal) : Figura(Kind::Nota), m_value(Kind::Nota)
{
    SetNominalDuration(static_cast<float>(nominal));
    ResetAutomaticSpacing();
}

void Nota::InitDefaults()
{
    Figura::InitDefaults();
    m_stem = 0;
    m_ownStem.reset();
    m_flag = false;
    m_acciaccatura = false;
    m_tieStart = false;
    SetTraced(false);
    InitValueDefaults();
}

void Nota::InitValueDefaults()
{
    if (m_value == Kind::NBreve)
        m_headGlyph = glyph::kBreveHead.code;
    if (m_value == Kind::NBreve || m_value == Kind::NSemibreve) {
        Extents base = GetBaseExtents();
        base.right = GetMetrics(m_value == Kind::NBreve ? glyph::kBreveHead : glyph::kWholeHead).right;
        SetBaseExtents(base);
    }
}

void Nota::SetValue(Kind value)
{
    const bool up = IsStemUp();
    // As a new note of that value, which its place gives flags of its own or not.
    const bool flagged = m_flag || IsBetween(m_value, Kind::NBreve, Kind::NSemiminima);
    ForSelfAndMembers([&](Figura& figure) {
        auto& note = static_cast<Nota&>(figure);
        note.m_value = value;
        note.m_flag = false;
        note.m_acciaccatura &= value == Kind::NCroma;
        if (IsNote(note.GetKind()))
            note.SetKind(value);
        note.ResetAutomaticSpacing();
    });
    SetFlag(flagged && StandsAlone(*this));
    SetStem(up ? Side::Above : Side::Below);
}

void Nota::SetStem(Side side)
{
    const bool up =
        side == Side::Automatic ? Rules().RuskaStemDir(GetKind(), *this) != RuleDirection::Down : side == Side::Above;
    const int length = IsSmall() ? kSmallStem : static_cast<int>(Rules().RuskaStemLength(*this, up));
    SetStemLength(up ? length : -length);
}

bool Nota::TakeBackOwnStem()
{
    const std::optional<int> own = std::exchange(m_ownStem, std::nullopt);
    if (own)
        SetStemLength(*own);
    return own.has_value();
}

void Nota::SetAcciaccatura(bool slashed)
{
    if (slashed)
        SetSmall(true);
    m_acciaccatura = slashed;
}

void Nota::SetFlag(bool flag)
{
    if (!IsBetween(m_value, Kind::NBreve, Kind::NSemiminima))
        m_flag = flag;
}

void Nota::SetAutoPlacement()
{
    for (Indicazione& sign : GetSigns()) {
        const SignSlot slot = sign.GetSlot();
        if (slot == SignSlot::Articulation || slot == SignSlot::Ornament || slot == SignSlot::Mute)
            sign.SetPlacement(Side::Automatic, *this);
    }
}

void Nota::FillLogEntry(EditCommand& entry) const
{
    Figura::FillLogEntry(entry);
    // A note of a chord has no stem of its own. It is logged with the chord's side, since the note put back into the
    // chord gives the chord that side: the side of the note alone would turn the chord's stem.
    const Figura* chord = GetContainer();
    const Nota& stemmed = chord && chord->IsNota() ? static_cast<const Nota&>(*chord) : *this;
    entry.ArgV[kArgStemMode] = stemmed.m_stem > 0;
    entry.ArgV[kArgHeadKind] = static_cast<std::int16_t>(m_headKind);
}

bool Nota::Inspect()
{
    if (GetContainer() && GetContainer()->GetKind() == Kind::GruppoNote) {
        const auto& group = static_cast<const GruppoNote&>(*GetContainer());
        InfoBoxTitled(Format("MEAN=%f\nMHL=%f\nDELTA=%f\nBEAMDIS=%f\nSTAFFNUMBER=%d", group.GetMean(),
                             group.GetMiddle(), group.GetDelta(), group.GetBeamDistance(), group.CountStaves()),
                      "Message");
    }
    return Use<Inspector>().RunEditNotesDlg(*this);
}

int Nota::SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path)
{
    if (Figura::SelectAt(point, flag, found, path) == 1)
        return 1;
    return SelectBodyOrSign(point, flag, TakesNote(flag), kClickOrder, found, path);
}

int Nota::SelectByKind(const SelectionPath& path, int flag, DrawObject*& found)
{
    if (Figura::SelectByKind(path, flag, found) == 1)
        return 1;
    return SelectBodyOrSignByKind(path, flag, TakesNote(flag), kPathOrder, found);
}

}  // namespace partora

#include "symbols/pausa.h"

#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"
#include "core/score/battuta.h"
#include "symbols/figure_text.h"
#include "symbols/inspector.h"

namespace partora {
namespace {

using namespace glyph;

struct RestInfo {
    float duration;
    int step;
    Glyph normal;
    Glyph small;
    Glyph measured = normal;  ///< gives the extents, and the reference at which either size is drawn
};

/// In the order of their kinds.
constexpr RestInfo kRests[] = {
    {0, 5, kFourMeasureRest, kSmallFourMeasureRest}, {0, 5, kTwoMeasureRest, kSmallTwoMeasureRest},
    {1, 6, kRestBlock, kSmallRestBlock, kWholeRest}, {1.0F / 2, 4, kRestBlock, kSmallRestBlock, kHalfRest},
    {1.0F / 4, 1, kQuarterRest, kSmallQuarterRest},  {1.0F / 8, 2, kEighthRest, kSmallEighthRest},
    {1.0F / 16, 0, kRest16th, kSmallRest16th},       {1.0F / 32, 0, kRest32nd, kSmallRest32nd},
    {1.0F / 64, 0, kRest64th, kSmallRest64th},       {1.0F / 128, 0, kRest128th, kSmallRest128th},
    {1, 5, kMultiMeasureRest, kMultiMeasureRest},
};

const RestInfo& GetInfo(Kind kind)
{
    static constexpr RestInfo kNoValue{0, kMiddleLineStep, {}, {}};
    return IsBetween(kind, Kind::PQuattroBattute, Kind::PGenerica) ? kRests[ToInt(kind) - ToInt(Kind::PQuattroBattute)]
                                                                   : kNoValue;
}

}  // namespace

Pausa::Pausa() : Figura(Kind::Pausa)
{
    SetStaffStep(kMiddleLineStep);
}

Pausa::Pausa(double nominal) : Figura(nominal)
{
    SetKind(Kind::Pausa);
    SetStaffStep(kMiddleLineStep);
}

Pausa::Pausa(Kind value) : Figura(value)
{
    SetValue(value);
}

void Pausa::SetValue(Kind value)
{
    SetKind(value);
    SetStaffStep(GetInfo(value).step);
    // A rest of a value takes its glyph's room from the start, before a layer first places it.
    if (IsBetween(value, Kind::PQuattroBattute, Kind::PGenerica))
        SetBaseExtents(GetMetrics(GetInfo(value).measured).GetExtents());
    ResetAutomaticSpacing();
}

float Pausa::GetNominalDuration() const
{
    if (GetKind() == Kind::Pausa)
        return Figura::GetNominalDuration();
    return GetKind() == Kind::PSemibreve && GetBattuta() ? GetBattuta()->GetDuration() : GetInfo(GetKind()).duration;
}

void Pausa::PlaceAt(int x)
{
    if (IsBetween(GetKind(), Kind::PQuattroBattute, Kind::PGenerica))
        m_base = GetMetrics(GetInfo(GetKind()).measured).GetExtents();
    Figura::PlaceAt(x);
}

void Pausa::InitDefaults()
{
    Figura::InitDefaults();
    if (IsBetween(GetKind(), Kind::PQuattroBattute, Kind::PGenerica))
        SetBaseExtents(GetMetrics(GetInfo(GetKind()).measured).GetExtents());
}

void Pausa::Draw()
{
    if (!IsVisible())
        return;
    Figura::Draw();
    // A rest of no value class has no glyph: only what is attached to it shows.
    if (!IsBetween(GetKind(), Kind::PQuattroBattute, Kind::PGenerica))
        return;
    const RestInfo& info = GetInfo(GetKind());
    const bool small = IsSmall() && GetKind() != Kind::PGenerica;
    const Glyph glyph = small ? info.small : info.normal;
    // A small rest stands where the normal one would.
    const GPoint pen = GetPos() + GetMetrics(info.measured).ref;
    if (GetKind() == Kind::PSemibreve || GetKind() == Kind::PMinima) {
        const GlyphMetrics& block = GetMetrics(glyph);
        CurDevice().DrawLine({pen.x - block.left, GetPos().y}, {pen.x + block.right, GetPos().y});
    }
    DrawGlyphAtPen(pen, glyph);
}

CommandResult Pausa::SymCommand(EditCommand& command)
{
    if (command.CommandId == Cmd::MakeSmall || command.CommandId == Cmd::MakeNormal) {
        const bool wasSmall = IsSmall();
        SetSmall(command.CommandId == Cmd::MakeSmall);
        return DoneIf(IsSmall() != wasSmall);
    }
    if (command.CommandId != Cmd::Timpani)
        return Figura::SymCommand(command);
    return CmdPausaTimpano(command);
}

CommandResult Pausa::CmdPausaTimpano(EditCommand& command)
{
    // The side comes with the way the command was given, not with its arguments.
    auto sign = std::make_unique<Timpano>(command.Text, command.ArgV[kArgValue]);
    const bool above = command.SelectionType == SelectionType::Immediate;
    if (const Indicazione* old = GetSign(SignSlot::Instrument); old && old->Equals(*sign) && old->IsAbove() == above)
        return CommandResult::Refused;
    return AttachFor(command, std::move(sign), above ? Side::Above : Side::Below);
}

bool Pausa::Inspect()
{
    return Use<Inspector>().RunEditRestsDlg(*this);
}

Ripetizione::Ripetizione(Kind kind) : Figura(kind)
{
    SetStaffStep(kMiddleLineStep);
    if (IsRepeatSign(kind))
        m_extents = GetMetrics(GetGlyph()).GetExtents();
}

Glyph Ripetizione::GetGlyph() const
{
    if (!IsRepeatSign(GetKind()))
        return {};
    return Nth(kRepeatBeat, ToInt(GetKind()) - ToInt(Kind::RipTempo));
}

void Ripetizione::PlaceAt(int x)
{
    SetStaffStep(kMiddleLineStep);
    Figura::PlaceAt(x);
    // The glyph gives the room it takes; what a click hits and where a dot goes keep the figure's small box.
    if (IsRepeatSign(GetKind()))
        m_extents = GetMetrics(GetGlyph()).GetExtents();
}

void Ripetizione::SetPos(const DrawObject* staff, GPoint point)
{
    SetStaffStep(kMiddleLineStep);
    Figura::SetPos(staff, point);
    if (IsRepeatSign(GetKind()))
        m_extents = GetMetrics(GetGlyph()).GetExtents();
}

LayoutPass Ripetizione::Layout(LayoutPass pass)
{
    if (IsRepeatSign(GetKind()) && pass == LayoutPass::UnderSlurs)
        m_extents = GetMetrics(GetGlyph()).GetExtents();
    return Figura::Layout(pass);
}

void Ripetizione::InitDefaults()
{
    Figura::InitDefaults();
    if (IsRepeatSign(GetKind()))
        m_extents = GetMetrics(GetGlyph()).GetExtents();
}

void Ripetizione::Draw()
{
    // A figure that was hidden stays hidden, a repeat sign or a space too, unless invisible figures are seen.
    if (!IsVisible())
        return;
    Figura::Draw();
    if (IsRepeatSign(GetKind()))
        DrawGlyph(GetPos(), GetGlyph());
}

}  // namespace partora

#include "symbols/spazio.h"

#include "core/graphics/gscreen.h"
#include "symbols/editing_options.h"

namespace partora {

Spazio::Spazio(int size) : Figura(Kind::Spazio), m_size(std::clamp(size, -1000, 1000))
{
    SetColor(Color::LightGrey);
}

LayoutPass Spazio::Layout(LayoutPass pass)
{
    constexpr int kBreathHeight = 33;
    if (Indicazione* breath = GetSign(SignSlot::Breath))
        breath->SetPos({GetPos().x, GetStaffY(GetStaff()) + kBreathHeight});
    return Figura::Layout(pass);
}

void Spazio::Draw()
{
    if (!IsVisible())
        return;
    Figura::Draw();
    if (IsSpace() && Options().showSpaces) {
        CurDevice().SetColor(GetShownColor());
        CurDevice().DrawRect(GRect::FromExtents(GetPos(), m_base), false);
    }
}

void Spazio::Highlight()
{
    if (!IsSpace())
        return Figura::Highlight();
    CurDevice().SetColor(kHighlightColor);
    CurDevice().DrawRect(GetRect(), false);
}

void Spazio::Unhighlight()
{
    if (!IsSpace())
        return Figura::Unhighlight();
    // The space never took the highlight colour itself: its box goes back to its own.
    CurDevice().SetColor(GetColor());
    CurDevice().DrawRect(GetRect(), false);
}

DrawObject* Spazio::SelectAt(GPoint point, SelObjType level)
{
    return Figura::SelectAt(point, level == SelObjType::SingleNote ? SelObjType::Figure : level);
}

CommandResult Spazio::SymCommand(EditCommand& command)
{
    switch (command.CommandId) {
    case Cmd::Glasses:
    case Cmd::GenericText:
    case Cmd::Annotation: return Figura::SymCommand(command);
    case Cmd::Breath: return AttachFor(command, std::make_unique<Indicazione>(Kind::PrFiato), Side::Above);
    default: return CommandResult::Unknown;
    }
}

void Spazio::FillLogEntry(EditCommand& entry) const
{
    const std::int16_t spaceCode = entry.CommandId == Cmd::Space ? entry.ArgV[kArgSpaceCode] : 0;
    Figura::FillLogEntry(entry);
    entry.ArgV[kArgSpaceCode] = spaceCode;
    entry.ArgV[kArgSpaceSize] = m_size;
}

}  // namespace partora

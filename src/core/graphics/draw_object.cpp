#include "core/graphics/draw_object.h"

#include "base/service.h"
#include "core/error_manager.h"

namespace partora {

GPoint Displacement::ToUnits() const
{
    // Files can hold any number; a displacement must still fit in the layout's sums.
    static constexpr double kFarthest = 100'000;
    const auto toUnits = [](double spaces) {
        return static_cast<int>(std::clamp(spaces, -kFarthest, kFarthest) * kStaffSpace);
    };
    return {toUnits(dx), toUnits(dy)};
}

void DrawObject::SetPos(const DrawObject* reference, GPoint point)
{
    *m_position = reference ? reference->GetPos() + point : point;
}

void DrawObject::Highlight()
{
    SaveColor(GetColor());
    SetColor(kHighlightColor);
    Draw();
}

void DrawObject::Unhighlight()
{
    SetColor(GetSavedColor());
    Draw();
}

DrawObject* DrawObject::SelectAt(GPoint point, SelObjType level, SelectionPath& path)
{
    if (!IsPointIn(point))
        return nullptr;
    if (level == SelObjType::Symbol)
        path.symbol = static_cast<std::int16_t>(m_kind);
    return this;
}

DrawObject* DrawObject::SelectByKind(const SelectionPath& path)
{
    return path.symbol == ToInt(m_kind) ? this : nullptr;
}

CommandResult DrawObject::SymCommand(EditCommand&)
{
    ReportError(ErrorArea::General, "EC_SYMCOMMAND", "DrawObject", "SymCommand()");
    return CommandResult::Unknown;
}

bool DrawObject::Inspect()
{
    return Use<MarkerInspector>().RunEditMarkersDlg(*this);
}

}  // namespace partora

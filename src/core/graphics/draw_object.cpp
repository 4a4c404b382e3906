#include "core/graphics/draw_object.h"

#include "base/service.h"
#include "core/error_manager.h"
#include "core/graphics/gscreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <new>
#include <string>
#include <typeinfo>
#include <utility>

namespace partora {

float HeldOffset(double offset)
{
    return std::isfinite(offset) ? static_cast<float>(std::clamp(offset, -kFarthestOffset, kFarthestOffset)) : 0;
}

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
    SetPos(reference ? reference->GetPos() + point : point);
}

void DrawObject::Highlight()
{
    // Highlighted twice, it would otherwise save the highlight colour and keep it for good.
    if (!std::exchange(m_color.highlighted, true))
        SaveColor(m_color.own);
    SetColor(kHighlightColor);
    const std::optional<Color> tint = std::exchange(m_tint, std::nullopt);
    Draw();
    m_tint = tint;
}

int DrawObject::SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path)
{
    found = nullptr;
    if (!GetRect().Contains(point - GetCurOffset()))
        return 0;
    if (flag == 0) {
        found = this;
        path.symbol = static_cast<std::int16_t>(m_kind);
    }
    return 1;
}

int DrawObject::SelectByKind(const SelectionPath& path, int flag, DrawObject*& found)
{
    found = nullptr;
    if (static_cast<std::int16_t>(m_kind) != path.symbol)
        return 0;
    if (flag == 0)
        found = this;
    return 1;
}

void DrawObject::Unhighlight()
{
    // What was marked without its colour (by a frame) has no colour to take back.
    if (std::exchange(m_color.highlighted, false))
        SetColor(GetSavedColor());
    Draw();
}

void DrawObject::HighlightByFrame()
{
    // Drawn by exclusive or, as a measure's frame is: drawing it again takes it away.
    GScreen& screen = Screen();
    screen.SetColor(kFrameColor);
    screen.SetDrwMode(DrawMode::Xor);
    screen.DrawRect(GetRect(), false);
    screen.SetDrwMode(DrawMode::Copy);
}

void DrawObject::FillKindAndColor(EditCommand& entry) const
{
    entry.ArgV[kArgKind] = static_cast<std::int16_t>(m_kind);
    entry.ArgV[kArgColor] = static_cast<std::int16_t>(GetKeptColor());
    entry.Path1.symbol = entry.CommandId == Cmd::Delete ? entry.ArgV[kArgKind] : 0;
}

CommandResult DrawObject::Command(EditCommand&)
{
    ReportError(ErrorArea::General, "EC_COMMAND", "DrawObject", "Command()");
    return CommandResult::Unknown;
}

namespace {

/// The name of the object's own class, without its namespaces.
std::string ClassNameOf(const DrawObject& object)
{
    const char* mangled = typeid(object).name();
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                           std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Only the namespaces before the name itself, not those within its template arguments.
    if (const auto last = name.rfind("::", name.find('<')); last != std::string::npos)
        name.erase(0, last + 2);
    return name;
}

}  // namespace

CommandResult DispatchSymCommand(DrawObject& object, EditCommand& command)
{
    try {
        return object.SymCommand(command);
    } catch (const std::bad_alloc&) {
        try {
            ReportError(ErrorArea::General, "EC_MEMORYFAULT", ClassNameOf(object), "SymCommand()");
        } catch (const std::bad_alloc&) {
        }
        return CommandResult::Refused;
    }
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

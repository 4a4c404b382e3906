// The "scorlet" class: how its boxes are made.
#include "scorlet/messages.h"
#include "scorlet/scorlet_box.h"

#include <algorithm>
#include <limits>

namespace scorlet {
namespace {

using namespace maxhost;

/// From the patcher, x, y, width and height, as a patcher file gives them.
std::unique_ptr<Object> scorlet_new(const Atoms& arguments)
{
    Object* const* owner = arguments.empty() ? nullptr : std::get_if<Object*>(&arguments.front());
    Patcher* patcher = owner ? dynamic_cast<Patcher*>(*owner) : nullptr;
    if (!patcher)
        return nullptr;
    const auto coordinate = [&](std::size_t index) {
        using Limits = std::numeric_limits<std::int16_t>;
        const long* value = index < arguments.size() ? std::get_if<long>(&arguments[index]) : nullptr;
        return value ? static_cast<int>(std::clamp<long>(*value, Limits::min(), Limits::max())) : 0;
    };
    return newobject<scorlet_box>(*patcher, Rect{coordinate(1), coordinate(2), coordinate(3), coordinate(4)});
}

/// A score box draws no text, so the font has no say.
std::unique_ptr<Object> scorlet_menu(Patcher& patcher, int x, int y, int)
{
    return newobject<scorlet_box>(patcher, Rect{.left = x, .top = y, .width = 512, .height = 256});
}

}  // namespace
}  // namespace scorlet

int main()
{
    using namespace scorlet;

    Class& scorletClass = setup(scorlet_new, scorlet_menu);
    addmess<scorlet_box>(scorletClass, "preset", {}, &scorlet_box::scorlet_preset);
    addmess<scorlet_box>(scorletClass, "border", {ArgType::OptionalLong}, &scorlet_box::scorlet_border);
    AddMessages(scorletClass);
    rescopy(kStringListResource, 10101);
    post("scorlet loaded. ver. May  3 2007, 13:11:14");
    return 0;
}

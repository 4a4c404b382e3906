#include "core/screen/menu.h"

#include "core/graphics/gscreen.h"

namespace partora {
namespace {

constexpr int kGap = 2;  ///< around and between the items
constexpr int kHandleThickness = 12;

}  // namespace

Menu::Menu(std::string title, int id, bool horizontal)
    : ScrObject(Kind::Menu), m_title(std::move(title)), m_id(id), m_horizontal(horizontal)
{
}

void Menu::Init(int count)
{
    m_items.resize(count);
}

GRect Menu::GetItemRect(int index) const
{
    const ViewGuard view(OwnView());
    return m_items.at(index).GetRect();
}

void Menu::ComputeSize()
{
    if (m_items.empty())
        return;
    const int across = m_horizontal ? Button::kSide : std::ranges::max(m_items, {}, &Button::GetWidth).GetWidth();
    if (m_horizontal) {
        m_items.front().SetSize(kHandleThickness, across);
    } else {
        for (Button& item : m_items)
            item.SetSize(across, &item == &m_items.front() ? kHandleThickness : Button::kSide);
    }

    const auto lengthOf = [this](const Button& item) { return m_horizontal ? item.GetWidth() : item.GetHeight(); };
    int length = kGap;
    for (const Button& item : m_items)
        length += lengthOf(item) + kGap;
    const int breadth = across + 2 * kGap;
    m_extents = m_horizontal ? Extents{.up = breadth, .right = length} : Extents{.up = length, .right = breadth};

    const ViewGuard view(OwnView());
    int along = kGap;
    for (Button& item : m_items) {
        item.SetPos(m_horizontal ? GPoint{along, kGap} : GPoint{kGap, length - along - lengthOf(item)});
        along += lengthOf(item) + kGap;
    }
}

void Menu::Draw()
{
    if (!GetDrawArea())
        return;
    const ViewGuard view(OwnView());
    GetDrawArea()->Clear(kPaletteButtonColor);
    for (Button& item : m_items)
        item.Draw();
}

bool Menu::LeftDown(GPoint point)
{
    const ViewGuard view(OwnView());
    return std::ranges::any_of(m_items, [point](Button& item) { return item.LeftDown(point); });
}

bool Menu::LeftUp(GPoint point)
{
    const Button::Click click = Release(point);
    if (!click)
        return false;
    click();
    return true;
}

Button::Click Menu::Release(GPoint point)
{
    const ViewGuard view(OwnView());
    Button::Click click;
    for (Button& item : m_items) {
        if (item.LeftUp(point))
            click = item.GetClick();
    }
    return click;
}

bool Menu::KeyDown(int key)
{
    const int index = kKeyF1 - key;
    if (index < 0 || index >= std::min(kFunctionKeys, GetItemCount()))
        return false;
    const GPoint centre = GetItemRect(index).Center();
    return LeftDown(centre) && LeftUp(centre);
}

}  // namespace partora

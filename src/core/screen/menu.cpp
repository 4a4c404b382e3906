/*
 * Runs a palette: it sizes and places a row or column of buttons, opens and closes their window,
 * and passes presses, releases and function keys on to them. Placing, drawing and hit testing
 * happen in a view whose canvas is the palette's own draw area. A click has to run in the view of
 * whoever released it, so a release stores that view before it switches, and the wrapper around
 * each click puts it back. Since a click may destroy the palette, the release checks that it still
 * exists before it touches a member again.
 */
#include "core/screen/menu.h"

#include "base/service.h"
#include "base/workspace.h"
#include "core/error_manager.h"
#include "core/graphics/gscreen.h"

#include <new>

namespace partora {
namespace {

constexpr int kGap = 2;  ///< around and between the items
constexpr int kHandleThickness = 12;
constexpr int kHandleLength = Button::kSide;

}  // namespace

// The cast is unchecked: the caller must pass a Menu.
int PaletteIdOf(const ScrObject& palette)
{
    return static_cast<const Menu&>(palette).GetId();
}

Menu::Menu(std::string title, int id, int count, bool horizontal)
    : ScrObject(Kind::Menu), m_title(std::move(title)), m_id(id), m_horizontal(horizontal)
{
    Init(count);
    ComputeSize();
}

void Menu::Init(int count)
{
    m_pressed = m_chosen = -1;
    if (count == GetItemCount())
        return;
    // Emptied first, so that a changed count gives blank items throughout instead of keeping the
    // old ones at the front.
    m_items.clear();
    try {
        // Converted to an unsigned size, a negative count would be huge, and resize would throw a
        // length error, which the handler below does not catch.
        if (count < 0)
            throw std::bad_alloc();
        m_items.resize(count);
    } catch (const std::bad_alloc&) {
        m_items.clear();
        ReportError(ErrorArea::General, "EC_MEMORYFAULT", "Menu.", "Init");
    }
}

void Menu::SetTextItem(int index, std::string text, FontSlot font, Button::Click click, int group, bool marked,
                       Color faceColor, int width, int height)
{
    if (!HasItem(index))
        return;
    m_items[index].SetGroup(group);
    m_items[index].SetTextItem(std::move(text), font, height, width, InUsersView(std::move(click)), marked, faceColor);
}

void Menu::SetDrawItem(int index, Button::DrawFace face, Button::Click click, int group, bool marked, Color faceColor,
                       int width, int height)
{
    if (!HasItem(index))
        return;
    m_items[index].SetGroup(group);
    m_items[index].SetDrawItem(std::move(face), height, width, InUsersView(std::move(click)), marked, faceColor);
}

Button::Click Menu::InUsersView(Button::Click click)
{
    // An empty click has to stay empty: the button then answers 1 by itself, whereas a wrapper
    // would count as a click and call an empty function.
    if (!click)
        return {};
    // The view is copied before the click runs, which may destroy the palette. What the click changes is drawn in
    // the current window, whichever window the mouse came in.
    return [this, click = std::move(click)] {
        const ViewGuard view(m_usersView);
        Screen().GSelectCurrentWindow();
        return click();
    };
}

void Menu::ChangeTextItem(int index, std::string text)
{
    if (!HasItem(index)) {
        ReportError(ErrorArea::Musical, "EC_BUTTON_GESTIONE", "Menu", "ChangeTextItem()");
        return;
    }
    const ViewGuard view(OwnView());
    m_items[index].ChangeText(std::move(text));
}

void Menu::ChangeTextItem(int index, std::string text, FontSlot font)
{
    if (!HasItem(index)) {
        ReportError(ErrorArea::Musical, "EC_BUTTON_GESTIONE", "Menu", "ChangeTextItem()");
        return;
    }
    const ViewGuard view(OwnView());
    m_items[index].ChangeText(std::move(text), font);
}

// An index outside the items throws here, while the setters ignore it.
GRect Menu::GetItemRect(int index) const
{
    const ViewGuard view(OwnView());
    return m_items.at(index).GetRect();
}

void Menu::ComputeSize()
{
    if (m_items.empty())
        return;
    if (m_horizontal)
        m_items.front().SetSize(kHandleThickness, kHandleLength);
    else
        m_items.front().SetSize(kHandleLength, kHandleThickness);

    const auto lengthOf = [this](const Button& item) { return m_horizontal ? item.GetWidth() : item.GetHeight(); };
    // A row of a handle and two items of 25 x 25 is 2 + (12 + 2) + 2 * (25 + 2) = 70 long and 25 +
    // 2 * 2 = 29 broad.
    int length = kGap;
    for (const Button& item : m_items)
        length += lengthOf(item) + kGap;
    const Button& last = m_items.back();
    const int breadth = (m_horizontal ? last.GetHeight() : last.GetWidth()) + 2 * kGap;
    m_extents = m_horizontal ? Extents{.up = breadth, .right = length} : Extents{.up = length, .right = breadth};

    const ViewGuard view(OwnView());
    PlaceItems();
}

void Menu::SetPos(GPoint point)
{
    ScrObject::SetPos(point);
    PlaceItems();
}

void Menu::PlaceItems()
{
    // The items stand on the palette's corner: side by side from the first, or, in a column once the palette has a
    // window to show it, the last lowest and the first on top.
    int along = 0;
    // In a column of a handle and two items 25 high, the last item stands at 0, the one before it
    // at 27 and the handle at 54. Without a draw area a column is laid out like a row, until
    // GNewDrawArea places it again.
    if (!m_horizontal && GetDrawArea()) {
        for (auto item = m_items.rbegin(); item != m_items.rend(); ++item) {
            item->SetPos(this, {0, along});
            along += item->GetHeight() + kGap;
        }
        return;
    }
    for (Button& item : m_items) {
        item.SetPos(this, {along, 0});
        along += item.GetWidth() + kGap;
    }
}

ScreenWindow* Menu::GNewDrawArea(int x, int y)
{
    ScreenWindow* window = Screen().NewDrawArea(x, y, GetWidth(), GetHeight(), *this, m_title);
    if (!window) {
        ReportError(ErrorArea::General, "EC_DRAWAREA_FAULT", "Menu", "GNewDrawArea()");
        return nullptr;
    }
    // Both come before SetPos: the palette's own view is made from the draw area, and a column is
    // stacked only once there is one.
    SetWindow(window);
    SetDrawArea(&window->GetClientImage());
    {
        // Palettes keep their places in view slot 0.
        const ViewGuard view(OwnView());
        SetPos(nullptr, {kGap, kGap});
    }
    Screen().GSelectCurrentWindow();
    return window;
}

void Menu::Close()
{
    // Read while the window is still open.
    const GPoint place = GetWindowPos();
    Use<WorkSpace>().SetMenuPosition(m_id, {place.x, place.y, m_horizontal});
    Screen().GCloseWindow(GetDrawArea());
    m_closed = true;
    // Removing it destroys it: a click that closes its own palette touches nothing of it afterwards.
    if (ScrList<ScrObject>& list = ScreenObjectList(); list.Contains(this))
        list.Remove(this);
}

void Menu::Draw()
{
    if (!GetDrawArea())
        return;
    const ViewGuard view(OwnView());
    // The buttons hide and show the pointer's band themselves; this outer pair keeps it hidden
    // until the last one is drawn.
    GetMouse().Hide();
    GetDrawArea()->Clear(kPaletteButtonColor);
    for (Button& item : m_items)
        item.Draw();
    GetMouse().Show();
}

bool Menu::TakesInput() const
{
    const Canvas* other = Screen().GetOtherWindow();
    return m_active && (!other || other == GetDrawArea());
}

bool Menu::LeftDown(GPoint point)
{
    if (!TakesInput())
        return false;
    const ViewGuard view(OwnView());
    // The test is also the press: the first item that takes it comes down and is redrawn, and the
    // search stops there. Disabled and inactive items refuse, so a press on them is not taken.
    const auto taken = std::ranges::find_if(m_items, [point](Button& item) { return item.LeftDown(point); });
    if (taken == m_items.end())
        return false;
    m_pressed = static_cast<int>(taken - m_items.begin());
    return true;
}

int Menu::LeftUp(GPoint point)
{
    if (!TakesInput() || m_pressed < 0)
        return 0;
    // The click reads which item it is, pressed and chosen, and may close the palette: nothing of a palette that it
    // destroyed is touched afterwards.
    const int pressed = m_pressed;
    m_chosen = pressed;
    // Taken before the guard below makes the palette's own view current; the wrapped click goes
    // back to it.
    m_usersView = CurView();
    // Turns null when the click destroys the palette.
    const Handle<Menu> self(this);
    int answer = 0;
    {
        const ViewGuard view(OwnView());
        answer = m_items[pressed].LeftUp(point);
    }
    if (!self)
        return answer;
    m_pressed = -1;
    // An answer of 0, as after a release outside the item, leaves no item chosen.
    if (!answer)
        m_chosen = -1;
    return answer;
}

int Menu::KeyDown(int key)
{
    // The key codes fall from F1 on: kKeyF1 - 3 gives index 3. A palette of four items ignores the
    // keys after that one.
    const int index = kKeyF1 - key;
    if (!m_active || index < 0 || index >= std::min(kFunctionKeys, GetItemCount()))
        return 0;
    // Press and release at the same point take the mouse's path, so a disabled item stays
    // unclicked here too.
    const GPoint centre = GetItemRect(index).Center();
    LeftDown(centre);
    return LeftUp(centre);
}

}  // namespace partora

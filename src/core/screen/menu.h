/// A palette: a row or a column of buttons in a small window of its own. Item 0 is its narrow handle.
#pragma once

#include "core/screen/button.h"
#include "core/view_state.h"

namespace partora {

/// It draws on its own draw area whatever view is current, and its clicks run in the current view.
class Menu : public ScrObject {
public:
    /// With `count` blank items, sized as a palette of that many.
    Menu(std::string title, int id, int count, bool horizontal);

    const std::string& GetTitle() const { return m_title; }
    int GetId() const { return m_id; }
    bool IsHorizontal() const { return m_horizontal; }
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    bool IsVertical() const { return !m_horizontal; }
    /// An inactive palette ignores presses, releases and keys; so does one while drawing goes to another window than
    /// the current one and its own.
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }

    /// Blank items, unless it has that many already. No item is pressed or chosen afterwards. A count that cannot be
    /// had is reported, and leaves the palette without items.
    void Init(int count);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    Button& GetItem(int index) { return m_items.at(index); }
    /// These change nothing for an index outside the items.
    void SetTextItem(int index, std::string text, FontSlot font, Button::Click click, int group, bool marked,
                     Color faceColor, int width, int height);
    void SetDrawItem(int index, Button::DrawFace face, Button::Click click, int group, bool marked, Color faceColor,
                     int width, int height);
    /// An index outside the items is reported.
    void ChangeTextItem(int index, std::string text);
    void ChangeTextItem(int index, std::string text, FontSlot font);
    /// The item under a press that has not been released yet, and the one that the last release clicked; -1 for none.
    int GetPressedItem() const { return m_pressed; }
    int GetChosenItem() const { return m_chosen; }
    /// In the coordinates of its draw area.
    GRect GetItemRect(int index) const;

    /// Sizes the handle and the palette and places the items. Due after any change of their number or direction.
    /// The palette is as broad as its last item, with room around it.
    void ComputeSize();

    /// Opens its window with its outer corner at (x, y) on the screen, of its size and with its title, and answers it.
    /// A window that cannot be made is reported.
    ScreenWindow* GNewDrawArea(int x, int y);
    /// Remembers its place and direction in the workspace, closes its window and leaves the list of screen objects,
    /// which destroys it. One that the list does not hold stays.
    void Close();
    bool IsClosed() const { return m_closed; }

    Extents GetExtents() const override { return m_extents; }
    using DrawObject::SetPos;
    /// Its items follow it, as ComputeSize places them.
    void SetPos(GPoint point) override;
    void Draw() override;

    bool LeftDown(GPoint point) override;
    /// The click that this runs may destroy the palette.
    int LeftUp(GPoint point) override;
    /// F1 clicks item 0, and so on up to F10.
    int KeyDown(int key) override;

private:
    ViewState OwnView() const { return {.CurCanvas = GetDrawArea()}; }
    /// Active, and drawing goes to the current window or to this palette's own.
    bool TakesInput() const;
    /// Its items draw in its own view, and their clicks run in the view of whoever released them.
    Button::Click InUsersView(Button::Click click);
    bool HasItem(int index) const { return index >= 0 && index < GetItemCount(); }
    /// In the current view, relative to the palette.
    void PlaceItems();

    std::string m_title;
    int m_id;
    bool m_horizontal;
    bool m_active = true;
    bool m_closed = false;
    std::vector<Button> m_items;
    int m_pressed = -1;
    int m_chosen = -1;
    ViewState m_usersView;
    Extents m_extents;
};

}  // namespace partora

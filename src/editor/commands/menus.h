/// What the menus of a score frame hold: each item, where it is offered, and what it does.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace partora {
namespace menu {

/// The items that other code ticks or enables.
constexpr int kSeeBarlines = 51;
constexpr int kFitImage = 52;
constexpr int kAutoFit = 53;
constexpr int kJumpToSymbolic = 62;
constexpr int kJumpToImage = 63;
constexpr int kSeeLinks = 67;
constexpr int kEditLinks = 68;
constexpr int kLineBreaking = 104;
constexpr int kDebugInsertion = 112;
constexpr int kDebugPositioning = 113;
constexpr int kSeeInvisible = 114;
constexpr int kSeeAnchorages = 115;
constexpr int kAutoBeaming = 126;

/// The kinds of view in which an item is enabled.
constexpr unsigned kScore = 1;
constexpr unsigned kScorePart = 2;
constexpr unsigned kImageScore = 4;
constexpr unsigned kImagePart = 8;
constexpr unsigned kSymbolic = kScore | kScorePart;
constexpr unsigned kImage = kImageScore | kImagePart;
constexpr unsigned kAnyView = kSymbolic | kImage;
/// An item without this is left out of a docked frame.
constexpr unsigned kDocked = 16;

}  // namespace menu

struct MenuItem {
    int id;
    const char* label;  ///< Null for a separator.
    unsigned where;
    std::function<void()> action;
    /// Makes it a check item, and tells whether it starts ticked.
    std::function<bool()> isChecked;
    std::vector<MenuItem> submenu;
};

struct MenuInfo {
    const char* title;
    /// None stands for the menu that the application supplies.
    std::vector<MenuItem> items;
};

const std::vector<MenuInfo>& GetMenuTable();

/// In the current view. An identifier without a command does nothing.
void RunMenuCommand(int id);

}  // namespace partora

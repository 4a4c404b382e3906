/*
 * Keeps the rectangles of windows and the positions of palettes in two maps, and moves them to and
 * from the configuration. Load fills the maps, either from the clauses of an old file through
 * Import or from the configuration through ReadConfiguration. The setters replace entries that are
 * already there, so they have no effect before Load. GetStoredValues turns the whole state into
 * keys and values; ReadConfiguration hands these to `m_stored` as the starting point, and Save
 * hands it the current ones.
 */
#include "base/workspace.h"

#include "base/config.h"
#include "base/text.h"

#include <algorithm>

namespace partora {
namespace {

// Both ends count. The range bounds only what is read from the configuration; an import takes
// whatever ids its clauses name.
constexpr int kFirstMenu = 78;
constexpr int kLastMenu = 100;
// The key lies in the main window's own group. Stored alone it would make that group exist, and
// ReadConfiguration would then read the window's missing sides as -1 instead of taking its default
// rectangle.
constexpr const char* kMediaViewKey = "/windows/TDFEditor/MMView";

/// What a configuration that has nothing under their names gives them.
const std::pair<const char*, WindowRect> kStandardWindows[] = {{kMainWindowName, kMainWindowDefaultRect},
                                                               {kScoreWindowName, {-1, -1, 1000, 800}},
                                                               {kSyncWindowName, {-1, -1, 1000, 100}}};

// Pairs each key with its field, so that reading, importing and storing cover the same four
// values.
constexpr std::pair<const char*, int WindowRect::*> kRectKeys[] = {
    {"x", &WindowRect::x}, {"y", &WindowRect::y}, {"w", &WindowRect::w}, {"h", &WindowRect::h}};

// For palette 78 and "x" this gives "/menus/78/x".
std::string MenuKey(int id, const char* value)
{
    return Format("/menus/%d/%s", id, value);
}

std::string WindowKey(const std::string& name, const char* value)
{
    return Format("/windows/%s/%s", name, value);
}

// On a screen 1920 wide, 1919 stays, while 1920 and -5 become 100. -1 passes through, because it
// asks for the default place.
int OnScreen(int coordinate, int extent)
{
    return coordinate < -1 || coordinate >= extent ? 100 : coordinate;
}

}  // namespace

void WorkSpace::Load(const Path& importFolder)
{
    // The clauses go into a separate object, so that nothing of a failed import is left in this
    // one. It takes over only when ImportOnce reports success; in every other case the
    // configuration is read.
    WorkSpace imported;
    if (ImportOnce(importFolder / "workspcw.con", std::bind_front(&WorkSpace::Import, &imported),
                   [&] { return imported.Save(); }))
        *this = std::move(imported);
    else
        ReadConfiguration();
}

void WorkSpace::ReadConfiguration()
{
    *this = {};
    const Config config;
    const std::vector<std::string> groups = config.Subgroups("/windows");
    const std::vector<std::string> entries = config.Entries("/windows");
    for (const auto& [name, rect] : kStandardWindows) {
        // Only a name found neither as a group nor as an entry gets its standard rectangle.
        if (std::ranges::find(groups, name) == groups.end() && std::ranges::find(entries, name) == entries.end())
            m_windows[name] = rect;
    }
    // A palette with nothing stored gets -1 for both coordinates and lies horizontally.
    for (int id = kFirstMenu; id <= kLastMenu; ++id) {
        m_menus[id] = {config.ReadInt(MenuKey(id, "x"), -1), config.ReadInt(MenuKey(id, "y"), -1),
                       config.ReadInt(MenuKey(id, "horiz"), 1) != 0};
    }
    // Every group becomes a known window, standard or not. A side that is missing from it reads as
    // -1.
    for (const std::string& name : groups) {
        for (const auto& [key, member] : kRectKeys)
            m_windows[name].*member = config.ReadInt(WindowKey(name, key), -1);
    }
    m_mediaView = config.ReadInt(kMediaViewKey, 1) != 0;
    // A key that is missing stands for the value taken in its place.
    m_stored.Remember(GetStoredValues());
}

void WorkSpace::Import(const Clause& clause)
{
    // Of two clauses for one window or palette, the first is the one that is asked and stored.
    if (clause.functor == "menu") {
        // try_emplace leaves an entry that exists as it is, which lets the first clause win. What
        // the clause calls "orizzontal" is stored as "horiz".
        m_menus.try_emplace(clause.GetInt("itemID"),
                            MenuPosition{clause.GetInt("x"), clause.GetInt("y"), clause.GetInt("orizzontal") != 0});
    } else if (clause.functor == "window" && IsPlainName(clause.GetText("name"))) {
        // The name becomes one step of a configuration key, hence the check. A clause with any
        // other functor is passed over, and the media view keeps its default, on.
        WindowRect rect;
        for (const auto& [key, member] : kRectKeys)
            rect.*member = clause.GetInt(key);
        m_windows.try_emplace(Latin1ToUtf8(clause.GetText("name")), rect);
    }
}

// ReadConfiguration and Save both use this list, so the remembered and the current values have the
// same keys and form. Flags are written as "1" or "0".
ConfigMemory::Values WorkSpace::GetStoredValues() const
{
    ConfigMemory::Values values;
    for (const auto& [id, menu] : m_menus) {
        values.emplace_back(MenuKey(id, "x"), std::to_string(menu.x));
        values.emplace_back(MenuKey(id, "y"), std::to_string(menu.y));
        values.emplace_back(MenuKey(id, "horiz"), std::to_string(menu.horizontal));
    }
    for (const auto& [name, rect] : m_windows) {
        for (const auto& [key, member] : kRectKeys)
            values.emplace_back(WindowKey(name, key), std::to_string(rect.*member));
    }
    values.emplace_back(kMediaViewKey, std::to_string(m_mediaView));
    return values;
}

bool WorkSpace::Save() const
{
    // What the configuration lacks is written all the same: a window that is there stands for all of its values.
    return m_stored.SaveChanged(GetStoredValues(), true);
}

// An unknown name gives nullopt, without adding an entry as the index operator would.
std::optional<WindowRect> WorkSpace::GetWindowRect(const std::string& name) const
{
    return m_windows.contains(name) ? std::optional(m_windows.at(name)) : std::nullopt;
}

void WorkSpace::SetWindowRect(const std::string& name, const WindowRect& rect)
{
    if (m_windows.contains(name))
        m_windows[name] = rect;
}

// Only the answer is corrected. The saved coordinates stay, so a palette returns to its old place
// when the larger screen is back.
std::optional<MenuPosition> WorkSpace::GetMenuPosition(int id, int screenWidth, int screenHeight) const
{
    if (!m_menus.contains(id))
        return std::nullopt;
    const MenuPosition& saved = m_menus.at(id);
    return MenuPosition{OnScreen(saved.x, screenWidth), OnScreen(saved.y, screenHeight), saved.horizontal};
}

void WorkSpace::SetMenuPosition(int id, const MenuPosition& position)
{
    if (m_menus.contains(id))
        m_menus[id] = position;
}

void WorkSpace::SetMMView(bool on)
{
    m_mediaView = on;
    // Writes the pending changes of windows and palettes as well, not only this flag.
    Save();
}

}  // namespace partora

/// Where the user left the windows and the floating palettes. The program's one is `Use<WorkSpace>()`.
#pragma once

#include "base/settings.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace partora {

constexpr const char* kMainWindowName = "TDFEditor";
constexpr const char* kScoreWindowName = "DezedEzevuz";
constexpr const char* kSyncWindowName = "AudioSyncEditor";
/// Where the main window first opens.
constexpr WindowRect kMainWindowDefaultRect{50, 50, 250, 700};

/// At -1 a palette takes its own default place.
struct MenuPosition {
    int x = -1, y = -1;
    bool horizontal = true;
    bool operator==(const MenuPosition&) const = default;
};

/// Changes reach the configuration only with `Save`. Names and identifiers that it does not know are ignored.
class WorkSpace {
public:
    /// Knows no window and no palette until `Load`.
    WorkSpace() = default;

    /// Imports a "workspcw.con" that an earlier version left in `importFolder`: then it knows only what that file
    /// names, until the next start reads the configuration, which then holds it. Without such a file, reads the
    /// configuration, and knows the three standard windows (at their first places where the configuration has
    /// nothing under their names) and the palettes 78 to 100.
    void Load(const Path& importFolder = ProgramDir());
    bool Save() const;

    std::optional<WindowRect> GetWindowRect(const std::string& name) const;
    void SetWindowRect(const std::string& name, const WindowRect& rect);

    /// A coordinate that lies off a screen of that size is answered as 100.
    std::optional<MenuPosition> GetMenuPosition(int id, int screenWidth, int screenHeight) const;
    void SetMenuPosition(int id, const MenuPosition& position);

    /// Whether the main window shows its media view.
    bool GetMMView() const { return m_mediaView; }
    /// Also saves.
    void SetMMView(bool on);

private:
    /// Each key that `Save` writes, with its value.
    ConfigMemory::Values GetStoredValues() const;
    void ReadConfiguration();
    void Import(const Clause& clause);

    std::map<int, MenuPosition> m_menus;
    std::map<std::string, WindowRect> m_windows;
    bool m_mediaView = true;
    ConfigMemory m_stored;
};

}  // namespace partora

/// What the user configures once for the whole program. The program's one is `Use<TdfSettings>()`.
#pragma once

#include "base/config.h"
#include "base/directories.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace partora {

struct Clause;

/// The external programs, by the number under which the configuration keeps their command lines.
enum class ProgramSlot {
    TextEditor,
    FontEditor,
    RuskaEditor,
    FretEditor,
    ImageSlicer,
    ImageWatermarker,
    ImageWatermarkReader,
    PrintedScoreWatermarkReader,
    ImageConverter,
    AudioPlayer,
    CdTraceExtractor,
    AudioConverter,
    AudioWatermarker,
    AudioWatermarkReader,
    VideoPlayer,
    Browser,
};
constexpr int kProgramSlotCount = 16;

/// A window's place on the screen. -1 stands for a value that was never saved.
struct WindowRect {
    int x = -1, y = -1, w = -1, h = -1;
    bool operator==(const WindowRect&) const = default;
};

/// The five directories are those of `GetDirVariable`: `Load` sets them and `Save` stores them.
class TdfSettings {
public:
    static constexpr std::size_t kRecentObjectLimit = 5;
    static constexpr int kOwnScoreEditor = 0;

    std::string language = "ENG";
    /// The score editor that the tree opens a score in: 0 is this program's own, any other an outside one, for which
    /// the tree opens nothing.
    int defaultEditor = kOwnScoreEditor;
    bool autosave = false;
    int autosaveMinutes = 0;

    /// Reads the configuration, then imports a "setapp.con" that an earlier version left in `importFolder`. False when
    /// one of the four required directories is not set.
    bool Load(const Path& importFolder = ProgramDir());
    bool Save() const;

    /// Sets one of the five directories and saves.
    void SetDirectory(std::string_view variable, const Path& directory) const;
    /// Takes "vds", "midi", "errmsg" and "font" of `root` as the four required directories, and saves.
    void SetDirectoriesBelow(const Path& root) const;
    /// Where packages are stored; empty when that is not set.
    static Path GetTdfPath() { return GetDirVariable(kScoreDirVariable).value_or(Path()); }

    /// Command lines are UTF-8, as the system takes them.
    const std::string& GetProgramCommand(ProgramSlot slot) const { return m_commands.at(static_cast<int>(slot)); }
    void SetProgramCommand(ProgramSlot slot, const std::string& command);

    /// Most recent first, as the menu shows them.
    const std::vector<Path>& GetRecentObjects() const { return m_recent; }
    void AddRecentObject(Path path);

    /// The main window's position and the media view's extra size; none until all four have been stored.
    std::optional<WindowRect> GetTmmValues() const;
    void SetTmmValues(const WindowRect& values) { m_mediaView = values; }

private:
    void ReadConfiguration();
    void Import(const Clause& clause);

    /// Each key that `Save` writes, with its value, or none for a key that it removes.
    ConfigMemory::Values GetStoredValues() const;

    std::array<std::string, kProgramSlotCount> m_commands;
    std::vector<Path> m_recent;
    WindowRect m_mediaView;
    ConfigMemory m_stored;
};

}  // namespace partora

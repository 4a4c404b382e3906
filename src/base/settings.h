/// What the user configures once for the whole program. The program's one is `Use<TdfSettings>()`.
#pragma once

#include "base/config.h"
#include "base/directories.h"
#include "base/process.h"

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

/// One external program's slot: the command line that starts it, under the slot's number.
struct Ext_ProgSetting {
    std::string commandLine;
    int id = 0;
};
/// The slots in the order in which they were read, each found by its number.
using Prog_SettingsList = std::vector<Ext_ProgSetting>;

/// A window's place on the screen. -1 stands for a value that was never saved.
struct WindowRect {
    int x = -1, y = -1, w = -1, h = -1;
    bool operator==(const WindowRect&) const = default;
};

/// The entries of a menu, as `TdfSettings::FillRecentMenu` changes them; labels are UTF-8.
class MenuEntries {
public:
    virtual ~MenuEntries() = default;
    virtual int Count() const = 0;
    /// An identifier that the menu does not hold is passed over.
    virtual void Remove(int id) = 0;
    virtual void Append(int id, const std::string& label) = 0;
};

/// The five directories are those of `GetDirVariable`: `Load` sets them and `Save` stores them.
class TdfSettings {
public:
    static constexpr std::size_t kRecentObjectLimit = 5;
    static constexpr int kOwnScoreEditor = 0;
    static constexpr const char* kStandardLanguage = "ENG";

    /// Empty until the settings are loaded; a configuration that names none gives `kStandardLanguage`.
    std::string language;
    /// The score editor that the tree opens a score in: 0 is this program's own, any other an outside one, for which
    /// the tree opens nothing.
    int defaultEditor = kOwnScoreEditor;
    bool autosave = false;
    int autosaveMinutes = 0;

    /// Reads the configuration, then imports a "setapp.con" that an earlier version left in `importFolder`; without a
    /// folder, only the configuration. False when one of the four required directories is not set.
    bool Load(const std::optional<Path>& importFolder = ProgramDir());
    bool Save() const;

    /// Takes "vds", "midi", "errmsg" and "font" of `root` as the four required directories, and saves.
    void SetDirectoriesBelow(const Path& root) const;
    /// Where packages are stored, as held: with a closing separator once loaded, as typed once set; empty when that
    /// is not set, as each of the directories.
    static Path GetTdfPath() { return GetHeldDirVariable(kScoreDirVariable).value_or(Path()); }
    static Path GetMidiPath() { return GetHeldDirVariable(kMidiDirVariable).value_or(Path()); }
    static Path GetErrPath() { return GetHeldDirVariable(kErrorDirVariable).value_or(Path()); }
    static Path GetFontPath() { return GetHeldDirVariable(kFontDirVariable).value_or(Path()); }
    static Path GetImgScorePath() { return GetHeldDirVariable(kImageScoreDirVariable).value_or(Path()); }
    const std::string& GetLanguage() const { return language; }

    /// Command lines are UTF-8, as the system takes them. A slot beyond the sixteen has none and takes none, unless
    /// an old file imported in this run named it.
    const std::string& GetProgramCommand(ProgramSlot slot) const;
    void SetProgramCommand(ProgramSlot slot, const std::string& command);
    /// Empty until loaded; the sixteen slots in their order once the configuration is read, and after them any that
    /// an old file imported in this run named.
    const Prog_SettingsList& GetProgramSlots() const { return m_programs; }
    /// Starts the program of that slot with those arguments.
    void RunExternalProgram(const Arguments& arguments, ProgramSlot slot) const;
    /// Opens a file, or a web address (one that starts with "http" or "www"), in the program that the desktop
    /// associates with its type, whichever sort of program `kind` is meant. A name without extension opens nothing.
    /// With `removeWhenDone` a `CleanAfterProcessTermination` watches the program that opens it.
    static void OpenWithAssociatedProgram(const Path& fileOrAddress, ProgramSlot kind, bool removeWhenDone = false);

    /// Most recent first, as the menu shows them.
    const std::vector<Path>& GetRecentObjects() const { return m_recent; }
    /// Makes the path the most recent one of the list as it is stored now, which may hold what other programs added
    /// since this one read it, and stores the list at once.
    void AddRecentObject(Path path);
    /// Puts the recent objects into `menu`, the most recent first under `firstId`, in place of as many entries from
    /// `firstId` on as the menu holds; without recent objects the menu stays as it is. Whether it holds any entry.
    bool FillRecentMenu(MenuEntries& menu, int firstId) const;

    /// The main window's position and the media view's extra size; none until all four have been stored.
    std::optional<WindowRect> GetTmmValues() const;
    void SetTmmValues(const WindowRect& values) { m_mediaView = values; }

private:
    void ReadConfiguration();
    /// Null for a number that no slot has.
    Ext_ProgSetting* FindProgram(ProgramSlot slot);
    /// Of an old file's clauses that give the directories, only the first counts.
    void Import(const Clause& clause, bool& directoriesTaken);

    /// Each key that `Save` writes, with its value, or none for a key that it removes.
    ConfigMemory::Values GetStoredValues() const;
    ConfigMemory::Values GetRecentValues() const;

    /// The slots that an old file names beyond the sixteen are kept and stored for this run, and not read again.
    Prog_SettingsList m_programs;
    std::vector<Path> m_recent;
    WindowRect m_mediaView;
    ConfigMemory m_stored;
};

/// Sets one of the five directories as given, and saves the program's settings. Any other name changes nothing.
void SetDirVariable(std::string_view name, const Path& directory);

/// The value installed for all users of the machine for one of the directories ("tdfpath", "midipath", "errpath",
/// "fontpath", "imgscore"); empty when there is none.
std::string ReadInstalledPath(std::string_view key);

}  // namespace partora

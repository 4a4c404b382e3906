/*
 * Reads the program's settings from the configuration and from an old settings file, and writes
 * them back as one list of keys and values. `ReadConfiguration` fills the members and lets
 * `m_stored` remember that list; `Save` builds it afresh and hands it to `m_stored`. The
 * directories are not members: loading, importing and saving reach them through the directory
 * variables, so a change made there is picked up by the next `Save`. `Load` has to come before
 * other changes, since it discards what the members held.
 */
#include "base/settings.h"

#include "base/config.h"
#include "base/service.h"
#include "base/text.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace partora {
namespace {

// Keeps the names of one directory together, so that reading, importing and storing can walk the
// same table.
struct DirectorySetting {
    std::string_view variable;
    const char* key;         ///< below "/paths/"
    const char* importedAs;  ///< Null, like `standardName`, for the one that may stay unset.
    const char* standardName;
};

// The null names of the last row are tested before use: an import skips that row, `Load` does not
// require it and `SetDirectoriesBelow` leaves it alone.
constexpr DirectorySetting kDirectories[] = {
    {kScoreDirVariable, "tdfpath", "vdspath", "vds"},       {kErrorDirVariable, "errpath", "errpath", "errmsg"},
    {kMidiDirVariable, "midipath", "midipath", "midi"},     {kFontDirVariable, "fontpath", "fontpath", "font"},
    {kImageScoreDirVariable, "imgscore", nullptr, nullptr},
};

// Pointers to members let reading, writing and the test in `GetTmmValues` share one list of keys.
constexpr std::pair<const char*, int WindowRect::*> kMediaViewKeys[] = {{"/tmmvalues/x", &WindowRect::x},
                                                                        {"/tmmvalues/y", &WindowRect::y},
                                                                        {"/tmmvalues/w", &WindowRect::w},
                                                                        {"/tmmvalues/h", &WindowRect::h}};

std::string CommandKey(int slot)
{
    // Padded to two digits: slot 3 is kept under "/applications/03".
    return Format("/applications/%02d", slot);
}

/// The oldest is number 1.
std::string RecentKey(std::size_t number)
{
    return Format("/recentobj/%02zu", number);
}

/// Most recent first; as they stand, so that a hand-written list keeps its repetitions.
std::vector<Path> ReadRecentObjects(const Config& config)
{
    std::vector<Path> recent;
    // A gap does not end the list. With 01 = a, 02 missing and 03 = b, each path found goes to the
    // front, which gives b, a.
    for (std::size_t number = 1; number <= TdfSettings::kRecentObjectLimit; ++number) {
        if (const std::string path = config.Read(RecentKey(number)).value_or(""); !path.empty())
            recent.insert(recent.begin(), path);
    }
    return recent;
}

std::string PathKey(const DirectorySetting& directory)
{
    return std::string("/paths/") + directory.key;
}

/// As a directory is held once loaded; an unset one stays unset.
Path WithClosingSeparator(const Path& directory)
{
    return directory.empty() ? directory : Path(directory.native() + "/");
}

// Undoes `WithClosingSeparator` for storing: "/srv/vds/" becomes "/srv/vds". A lone "/" is kept,
// since without it the root would turn into an unset directory.
std::string WithoutLastSeparator(std::string directory)
{
    if (directory.size() > 1 && directory.ends_with('/'))
        directory.pop_back();
    return directory;
}

}  // namespace

std::string ReadInstalledPath(std::string_view key)
{
    const std::string stored = Config::Installed().Read("/paths/" + std::string(key)).value_or("");
    std::string path = ReplaceAll(ReplaceAll(stored, "${DATA}", DataDir().native()), "${USER}", UserDataDir().native());
    std::error_code error;
    // The mark is looked for in `stored` because `path` no longer has it. A failure to create the
    // directory is ignored and the path returned all the same. `GetStoredValues` calls this
    // function too, so saving can also create the directory.
    if (stored.starts_with("${USER}"))
        std::filesystem::create_directories(path, error);
    return path;
}

void SetDirVariable(std::string_view name, const Path& directory)
{
    // `Save` fetches the value from the directory variable, so it has to be stored there first.
    if (StoreDirVariable(name, directory))
        Use<TdfSettings>().Save();
}

bool TdfSettings::Load(const std::optional<Path>& importFolder)
{
    // Must precede the import, whose values replace those read here; the other way round, the
    // reset would lose the imported commands.
    ReadConfiguration();
    // Lives outside the callback because it has to carry over from one clause to the next.
    bool directoriesTaken = false;
    // An old file names no language: until the user chooses one, none is chosen.
    const bool languageStored = Config().Read("/language").has_value();
    if (importFolder) {
        ImportOnce(
            *importFolder / "setapp.con", [&](const Clause& clause) { Import(clause, directoriesTaken); },
            [&] {
                if (!languageStored)
                    language.clear();
                return Save();
            });
    }
    return std::ranges::all_of(kDirectories, [](const DirectorySetting& directory) {
        return !directory.standardName || GetConfiguredDir(directory.variable);
    });
}

// Assigning a default object first empties `m_programs`, so that a second load does not append the
// sixteen slots again.
void TdfSettings::ReadConfiguration()
{
    *this = {};
    const Config config;
    // Slots without a command are added too; otherwise `SetProgramCommand` would not find them.
    for (int slot = 0; slot < kProgramSlotCount; ++slot)
        m_programs.push_back({config.Read(CommandKey(slot)).value_or(""), slot});
    m_recent = ReadRecentObjects(config);
    for (const DirectorySetting& directory : kDirectories) {
        // An empty value counts like a missing one: the installed path takes its place.
        const std::string own = config.Read(PathKey(directory)).value_or("");
        StoreDirVariable(directory.variable,
                         WithClosingSeparator(own.empty() ? ReadInstalledPath(directory.key) : own));
    }
    language = config.Read("/language").value_or(kStandardLanguage);
    autosave = config.ReadInt("/timesave", 0) != 0;
    autosaveMinutes = config.ReadInt("/savetime", 0);
    for (const auto& [key, member] : kMediaViewKeys)
        m_mediaView.*member = config.ReadInt(key, -1);
    // A key that is missing stands for the value taken in its place.
    m_stored.Remember(GetStoredValues());
}

void TdfSettings::Import(const Clause& clause, bool& directoriesTaken)
{
    if (clause.functor == "application") {
        const int slot = clause.GetInt("appID");
        // Command lines are held as UTF-8, so the old file's Latin-1 is converted here. An empty
        // one still replaces the command that the configuration gave.
        std::string command = Latin1ToUtf8(clause.GetText("cmdline"));
        if (Ext_ProgSetting* known = FindProgram(static_cast<ProgramSlot>(slot)))
            known->commandLine = std::move(command);
        else
            m_programs.push_back({std::move(command), slot});
    } else if (clause.functor == "dezedezevuz" && !std::exchange(directoriesTaken, true)) {
        // The exchange stands after the `&&`, so only a clause of this kind uses up the flag: the
        // first finds false and gets here, a second finds true and is passed over.
        for (const DirectorySetting& directory : kDirectories) {
            // The null test has to come first, as the name is passed on as text. A directory that
            // the clause leaves empty keeps its value from the configuration.
            if (directory.importedAs && !clause.GetText(directory.importedAs).empty())
                StoreDirVariable(directory.variable,
                                 WithClosingSeparator(PathFromText(clause.GetText(directory.importedAs))));
        }
    }
}

ConfigMemory::Values TdfSettings::GetStoredValues() const
{
    ConfigMemory::Values values;
    // No value means that the key is removed. A directory equal to the installed one is thus not
    // fixed for this user, and follows when the installed path changes.
    const auto unlessEqual = [](std::string value, const std::string& standard) {
        return value == standard ? std::nullopt : std::optional(std::move(value));
    };
    for (const Ext_ProgSetting& program : m_programs)
        values.emplace_back(CommandKey(program.id), program.commandLine);
    std::ranges::move(GetRecentValues(), std::back_inserter(values));
    for (const DirectorySetting& directory : kDirectories) {
        // Held as "/srv/vds/", it is compared as "/srv/vds"; when the installed path reads the
        // same, the key gets no value.
        values.emplace_back(PathKey(directory),
                            unlessEqual(WithoutLastSeparator(GetHeldDirVariable(directory.variable).value_or(Path())),
                                        ReadInstalledPath(directory.key)));
    }
    // A `bool` becomes "1" or "0" here, matching the test against 0 in `ReadConfiguration`.
    values.emplace_back("/timesave", std::to_string(autosave));
    values.emplace_back("/savetime", std::to_string(autosaveMinutes));
    values.emplace_back("/defaultdezedezevuz", std::to_string(defaultEditor));
    values.emplace_back("/language", language);
    for (const auto& [key, member] : kMediaViewKeys)
        values.emplace_back(key, std::to_string(m_mediaView.*member));
    return values;
}

/// Stored the oldest first; the numbers beyond the list are removed, so that none is left of a longer list.
ConfigMemory::Values TdfSettings::GetRecentValues() const
{
    ConfigMemory::Values values;
    for (std::size_t number = 1; number <= kRecentObjectLimit; ++number) {
        // With c, b, a in the list, number 1 takes index 3 - 1 = 2, which is a, and number 3 takes
        // index 0, which is c. Numbers 4 and 5 get no value.
        values.emplace_back(RecentKey(number), number <= m_recent.size()
                                                   ? std::optional(m_recent[m_recent.size() - number].native())
                                                   : std::nullopt);
    }
    return values;
}

bool TdfSettings::Save() const
{
    return m_stored.SaveChanged(GetStoredValues(), false);
}

void TdfSettings::SetDirectoriesBelow(const Path& root) const
{
    // Joined to the root as it was typed: one that ends in a separator gives two in a row.
    for (const DirectorySetting& directory : kDirectories) {
        // Root "/srv" gives "/srv/midi", without the closing separator that the next load adds.
        if (directory.standardName)
            StoreDirVariable(directory.variable, PathFromText(PathToText(root) + "/" + directory.standardName));
    }
    Save();
}

// The pointer leads into `m_programs`, so it must not be kept across an insertion, which may move
// the elements.
Ext_ProgSetting* TdfSettings::FindProgram(ProgramSlot slot)
{
    const auto found = std::ranges::find(m_programs, static_cast<int>(slot), &Ext_ProgSetting::id);
    return found == m_programs.end() ? nullptr : &*found;
}

const std::string& TdfSettings::GetProgramCommand(ProgramSlot slot) const
{
    // Static, because the function returns a reference and needs something that outlives the call
    // when no slot matches.
    static const std::string none;
    const auto found = std::ranges::find(m_programs, static_cast<int>(slot), &Ext_ProgSetting::id);
    return found == m_programs.end() ? none : found->commandLine;
}

// Changes only the list in memory; the command is stored by the next `Save`.
void TdfSettings::SetProgramCommand(ProgramSlot slot, const std::string& command)
{
    if (Ext_ProgSetting* program = FindProgram(slot))
        program->commandLine = command;
}

// The path is taken by value: a reference to an element of `m_recent` would dangle once the list
// is read anew.
void TdfSettings::AddRecentObject(Path path)
{
    // Another program may have added its own since this one read the list, and each would otherwise write back only
    // what it holds. A configuration that cannot be read keeps what it holds, so the list known here is used.
    m_stored.SaveMerged([&](const Config& config) {
        if (config.IsReadable())
            m_recent = ReadRecentObjects(config);
        // Opening a listed path again moves it instead of repeating it: a, b, c with c added
        // becomes c, a, b.
        std::erase(m_recent, path);
        m_recent.insert(m_recent.begin(), path);
        // A sixth path pushes out the oldest. Without the minimum, a shorter list would be padded
        // with empty paths.
        m_recent.resize(std::min(m_recent.size(), kRecentObjectLimit));
        return GetRecentValues();
    });
}

bool TdfSettings::FillRecentMenu(MenuEntries& menu, int firstId) const
{
    if (!m_recent.empty()) {
        // Counted before the loop, since each removal may lower the count and end the loop too
        // early.
        const int count = menu.Count();
        for (int id = firstId; id < firstId + count; ++id)
            menu.Remove(id);
        int id = firstId;
        for (const Path& path : m_recent)
            menu.Append(id++, path.native());
    }
    return menu.Count() > 0;
}

std::optional<WindowRect> TdfSettings::GetTmmValues() const
{
    const bool complete =
        std::ranges::none_of(kMediaViewKeys, [&](const auto& key) { return m_mediaView.*key.second == -1; });
    return complete ? std::optional(m_mediaView) : std::nullopt;
}

}  // namespace partora

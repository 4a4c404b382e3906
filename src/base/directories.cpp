/*
 * Finds the installed data by climbing from the running program, makes the user's folders below
 * the XDG or home locations, and keeps the five configurable directories in memory. The user
 * folders are made whenever they are asked for, and failure to make one is not reported, so
 * callers get a path that may not exist. The temporary folder of one process lies inside the one
 * that GetTempDir gives, and is tied to the process number so that a fork does not share it.
 */
#include "base/directories.h"

#include "base/text.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace partora {
namespace {

namespace fs = std::filesystem;

// The user's configuration, data, cache and temporary folders all carry this name; with another
// one, existing settings would no longer be found.
constexpr const char* kApplicationName = "zizazev";

Path UserFolder(const char* variable, const char* belowHome)
{
    const char* configured = std::getenv(variable);
    const char* home = std::getenv("HOME");
    // A relative value in the variable is passed over. With HOME=/home/u and XDG_CONFIG_HOME unset
    // the base is /home/u/.config; without HOME it lies below the current folder.
    const Path base = configured && *configured == '/' ? Path(configured) : Path(home ? home : ".") / belowHome;
    std::error_code error;
    fs::create_directories(base / kApplicationName, error);
    return base / kApplicationName;
}

/// Anyone can put a folder or a link of that name into a common place first, so its owner is checked.
bool MakePrivateFolder(const Path& folder)
{
    // The result is not looked at, because the folder may already be there; the checks below
    // decide. lstat looks at the name itself, so a symbolic link is no folder here, and chmod
    // narrows an existing folder.
    mkdir(folder.c_str(), S_IRWXU);
    struct stat status {};
    return lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
           chmod(folder.c_str(), S_IRWXU) == 0;
}

Path* FindVariable(std::string_view name)
{
    // Static, so the directories last as long as the program and the pointers handed out stay
    // valid.
    static std::map<std::string_view, Path> variables{{kScoreDirVariable, {}},
                                                      {kMidiDirVariable, {}},
                                                      {kErrorDirVariable, {}},
                                                      {kFontDirVariable, {}},
                                                      {kImageScoreDirVariable, {}}};
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : &found->second;
}

}  // namespace

Path ProgramDir()
{
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path();
}

Path DataDir()
{
    const Path data = "share/partora";
    // From /opt/x/bin this tries /opt/x/bin, /opt/x and /opt in turn and ends before the root. If
    // none has the data, the path beside the program's folder is given although it does not exist.
    for (Path prefix = ProgramDir(); prefix.has_relative_path(); prefix = prefix.parent_path()) {
        if (DirExists(prefix / data))
            return prefix / data;
    }
    return ProgramDir().parent_path() / data;
}

Path ConfigDir()
{
    return UserFolder("XDG_CONFIG_HOME", ".config");
}

Path UserDataDir()
{
    return UserFolder("XDG_DATA_HOME", ".local/share");
}

Path GetTempDir()
{
    std::error_code error;
    const Path common = fs::temp_directory_path(error);
    if (!error && MakePrivateFolder(common / kApplicationName))
        return common / kApplicationName;
    Path own = UserFolder("XDG_CACHE_HOME", ".cache");
    MakePrivateFolder(own);
    return own;
}

namespace {

/// Only the process that made the folder removes it, at its end.
class OwnTempFolder {
public:
    ~OwnTempFolder()
    {
        // In a forked child this is a copy of the parent's object. Letting go of the pointer
        // without deleting it leaves the parent's folder in place.
        if (m_maker != getpid())
            std::ignore = m_folder.release();
    }

    Path Get()
    {
        const std::lock_guard lock(m_mutex);
        if (m_folder && m_maker == getpid() && DirExists(m_folder->GetPath()))
            return m_folder->GetPath();
        // Must come before m_maker is set: after that, an inherited folder would look like this
        // process's own and be removed with the assignment below.
        if (m_maker != getpid())
            std::ignore = m_folder.release();
        m_maker = getpid();
        try {
            m_folder = std::make_unique<TemporaryFolder>(GetTempDir());
        } catch (const fs::filesystem_error&) {
            // Where no folder can be made, the one that all share is still better than none.
            m_folder.reset();
            return GetTempDir();
        }
        return m_folder->GetPath();
    }

private:
    std::mutex m_mutex;
    // 0 is the number of no process that gets here, so the first call makes a folder.
    pid_t m_maker = 0;
    std::unique_ptr<TemporaryFolder> m_folder;
};

}  // namespace

Path GetOwnTempDir()
{
    static OwnTempFolder folder;
    return folder.Get();
}

std::optional<Path> GetDirVariable(std::string_view name)
{
    const std::optional<Path> directory = GetHeldDirVariable(name);
    if (!directory)
        return std::nullopt;
    // Appending an empty name adds the closing separator: "/a" becomes "/a/", and "/a/" stays as
    // it is.
    return directory->empty() ? Path() : *directory / "";
}

std::optional<Path> GetHeldDirVariable(std::string_view name)
{
    const Path* directory = FindVariable(name);
    return directory ? std::optional(*directory) : std::nullopt;
}

std::optional<Path> GetConfiguredDir(std::string_view name)
{
    std::optional<Path> directory = GetDirVariable(name);
    return directory && !directory->empty() ? directory : std::nullopt;
}

bool StoreDirVariable(std::string_view name, const Path& directory)
{
    Path* variable = FindVariable(name);
    if (variable)
        *variable = directory;
    return variable != nullptr;
}

}  // namespace partora

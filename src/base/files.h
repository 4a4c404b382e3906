/// The one way to join a stored name to a folder, to read a file and to write one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace partora {

using Path = std::filesystem::path;

/// A name without any folder in it: not empty, not "." or "..", no separator of either kind, no drive, and no control
/// character, which would garble every list and message that shows it.
bool IsPlainName(std::string_view name);

/// Joins a name that came from outside (Latin-1, with "/" or "\") to a folder. An existing entry is found whatever
/// its case. None when the name is empty or absolute, or would leave the folder through ".." or a symbolic link.
std::optional<Path> SafeJoin(const Path& folder, std::string_view name);
/// The same for a name that must be plain.
std::optional<Path> SafeJoinPlain(const Path& folder, std::string_view name);

/// Names on disk are UTF-8; texts are Latin-1. A text's backslashes are separators.
Path PathFromText(std::string_view latin1);
std::string PathToText(const Path& path);
/// A folder as the choosers start in it: without one closing separator.
Path WithoutClosingSeparator(const Path& folder);

/// None unless it is a regular file that could be read to its end.
std::optional<std::string> ReadFile(const Path& path);

bool FileExists(const Path& path);
/// What tells one save of a file from another: its inode, time of change and size. A file that another program saved
/// since this one read or wrote it has a version of its own. None when there is no file.
std::optional<std::string> FileVersion(const Path& path);
bool DirExists(const Path& path);
/// What `EnsureDir` answers, with the values callers have always compared with. Not a truth value, so that a test of
/// it cannot be read the wrong way round.
enum class DirReady : int { Yes = 0, Failed = -1 };

/// Creates one level when the folder is missing.
DirReady EnsureDir(const Path& path);

/// The steps by which files and folders change, each failing as the system does: with `errno` where it answers a
/// truth value, or through `error`. A test provides its own to fill the disk at a chosen moment, or to make a folder
/// answer as a read-only medium does.
class Disk {
public:
    virtual ~Disk() = default;
    /// Opens a file that is not there yet, to write it; null when it is there or cannot be made.
    virtual std::FILE* Create(const Path& path);
    virtual bool Write(std::FILE* file, std::string_view bytes);
    /// Replaces `to`, and is on the disk when it answers.
    virtual bool Rename(const Path& from, const Path& to);
    /// Also makes the folders above it that are missing; true when it made any.
    virtual bool MakeFolders(const Path& path, std::error_code& error);
    /// A file or an empty folder; false, without an error, when there is none.
    virtual bool Remove(const Path& path, std::error_code& error);
    /// A file, or a folder with all that it holds; how many entries went.
    virtual std::uintmax_t RemoveAll(const Path& path, std::error_code& error);
    virtual void SetMode(const Path& path, std::filesystem::perms mode, std::filesystem::perm_options how,
                         std::error_code& error);
    /// Whether files can be made and changed in the folder.
    virtual bool CanWrite(const Path& folder);
};

/// Writes a file so that it is, at any moment, wholly the old one or wholly the new one: the bytes go to a temporary
/// file beside it, which `Commit` flushes to disk and renames. Without `Commit` nothing changes.
class SafeFileWriter {
public:
    explicit SafeFileWriter(const Path& path);
    /// The bytes go to `temporary`, which must not be there yet, in place of a name of the writer's own choosing.
    SafeFileWriter(const Path& path, const Path& temporary);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    /// False from the first failure on.
    bool Write(std::string_view bytes);
    [[nodiscard]] bool Commit();
    /// Flushes the temporary file to disk and leaves it there, whole, for the caller to rename or remove; the target
    /// is not touched.
    [[nodiscard]] bool Finish();
    /// Why the first failure happened, in words for the user ("No space left on device"); empty while all is well.
    const std::string& GetFault() const { return m_fault; }

private:
    bool Fail(std::string fault);
    bool FailWithSystemError();

    Path m_path;
    Path m_temporary;
    std::FILE* m_file = nullptr;
    bool m_good = false;
    std::size_t m_unsynced = 0;  ///< bytes written since the disk was last asked to take them
    std::string m_fault;
};

[[nodiscard]] bool WriteFile(const Path& path, std::string_view bytes);
/// The same, once no other program replaces the file in this way, and only when `mayReplace` then answers true: the
/// place for a check of whether another program saved the file since it was read here. A false answer leaves the file
/// as it is and sets `refused`. `written`, where given, gets the version that this save gave the file, taken before
/// another program's save can follow it.
[[nodiscard]] bool ReplaceFile(const Path& path, std::string_view bytes, const std::function<bool()>& mayReplace,
                               bool& refused, std::optional<std::string>* written = nullptr);
/// Reads the file and writes what `change` makes of it, while no other program replaces it in one of these two ways:
/// so what another program saved before the reading is kept, and nothing is saved between the reading and the
/// writing. `change` gets none when the file cannot be read, and answers none to leave it as it is; the answer is then
/// false.
[[nodiscard]] bool
UpdateFile(const Path& path,
           const std::function<std::optional<std::string>(const std::optional<std::string>&)>& change);
/// A hidden name beside `file`, which tells what it is for: the file's own name where the system has room for it,
/// else a short one drawn from it that every program draws alike.
Path HiddenNameBeside(const Path& file, std::string_view ending);
/// Opens the file with `flags` (of `open`) and waits for an exclusive lock on it. The program that held it last may
/// have removed it meanwhile, so the lock is taken anew until the file locked is the one that the name gives. -1, with
/// `errno`, when it cannot be opened.
int OpenLocked(const Path& path, int flags);
/// Streams the bytes through a `SafeFileWriter`. Copying a file onto itself succeeds and changes nothing.
[[nodiscard]] bool CopyFile(const Path& from, const Path& to);

/// Keeps other programs from changing a folder while it lives: an advisory lock on the folder itself, which the system
/// lets go of when the program ends, however it ends. Within one program all holders of a folder share one lock.
class FolderLock {
public:
    /// Null only when another program holds the folder. Where the system cannot lock it, the answer is a lock that
    /// guards nothing, which says why.
    static std::shared_ptr<FolderLock> Take(const Path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Guards() const { return m_descriptor >= 0; }
    /// Why it guards nothing, in words for the user ("Permission denied"); empty when it guards.
    const std::string& GetFault() const { return m_fault; }

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;  ///< device and inode
    FolderLock(Key key, int descriptor) : m_key(key), m_descriptor(descriptor) {}
    static std::shared_ptr<FolderLock> Unguarded(int error);

    Key m_key;
    int m_descriptor;
    std::string m_fault;
};

/// A new folder that only the user can enter, removed with all that it holds.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const Path& parent = std::filesystem::temp_directory_path());
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const Path& GetPath() const { return m_path; }
    Path operator/(const Path& name) const { return m_path / name; }

private:
    Path m_path;
};

}  // namespace partora

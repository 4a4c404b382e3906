/*
 * Resolves Latin-1 names to paths below a folder, reads files piece by piece, and replaces a file
 * by way of a temporary one beside it. `WriteFile`, `ReplaceFile`, `UpdateFile` and `CopyFile` all
 * end in a `SafeFileWriter`, which creates, fills, renames and removes through `Use<Disk>()` but
 * flushes and locks the open file directly. `ReplaceFile` and `UpdateFile` also hold a lock file
 * beside the target, so that their check or reading and the rename after it are one step to other
 * programs that use them. `FolderLock` shares one descriptor per folder through a map of weak
 * references.
 */
#include "base/files.h"

#include "base/service.h"
#include "base/text.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace partora {
namespace {

namespace fs = std::filesystem;

// "C:" and "C:/x" start with a drive, "a:b" does not: a third character has to be a separator.
bool StartsWithDrive(std::string_view name)
{
    return name.size() >= 2 && name[1] == ':' && (name.size() == 2 || name[2] == '\\' || name[2] == '/');
}

// The exact spelling wins over the search. When nothing matches, or the folder cannot be listed,
// the name comes back as given, so that a new file can be made under it.
Path FindEntryNoCase(const Path& folder, const std::string& name)
{
    std::error_code error;
    // The status of the link itself is asked for, so that a link whose target is missing is still
    // found here and then judged by `IsLinkOutOf`.
    if (fs::exists(fs::symlink_status(folder / name, error)))
        return folder / name;
    for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end; entry != end;
         entry.increment(error)) {
        if (EqualsNoCase(entry->path().filename().native(), name))
            return folder / entry->path().filename();
    }
    return folder / name;
}

// Compares the resolved paths: from the folder /d, a link to /e/b gives "../e/b" and leads out,
// one to /d/x gives "x" and does not.
bool IsLinkOutOf(const Path& folder, const Path& entry)
{
    std::error_code error;
    if (!fs::is_symlink(entry, error))
        return false;
    // The "." lets an empty folder stand for the current one. A broken link cannot be resolved,
    // which leaves `inside` empty and counts as leading out.
    const Path inside = fs::canonical(entry, error).lexically_relative(fs::canonical(folder / ".", error));
    return inside.empty() || *inside.begin() == "..";
}

/// Hands the file to `take` piece by piece, so that its size does not matter.
template <class Take>
bool ReadPieces(const Path& path, Take take)
{
    if (!FileExists(path))
        return false;
    std::ifstream file(path, std::ios::binary);
    std::string piece(1 << 16, '\0');
    // The last read usually falls short and fails, so the count decides whether there is more:
    // 70000 bytes come as 65536 and then 4464.
    while (file.read(piece.data(), std::ssize(piece)) || file.gcount() > 0) {
        if (!take(std::string_view(piece.data(), file.gcount())))
            return false;
    }
    // An error in the middle also ends the loop, after `take` has had some pieces; callers must
    // drop those when the answer is false.
    return file.eof() && !file.bad();
}

}  // namespace

bool IsPlainName(std::string_view name)
{
    using namespace std::string_view_literals;
    // Without the cast, a Latin-1 letter such as 0xE9 would be negative where `char` is signed,
    // and would pass for a control character.
    const auto isControl = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\"sv) == name.npos &&
           std::ranges::none_of(name, isControl) && !StartsWithDrive(name);
}

std::optional<Path> SafeJoin(const Path& folder, std::string_view name)
{
    const Path relative = PathFromText(name);
    // The system ends a name at its first zero byte, so such a name would open another file than
    // the one checked here.
    if (relative.is_absolute() || StartsWithDrive(name) || name.find('\0') != name.npos)
        return std::nullopt;

    Path joined = folder;
    // Goes down one step at a time, as each step's spelling on disk decides where the next is
    // looked up. ".." is refused even where "a/../b" would stay inside.
    for (const Path& step : relative) {
        if (step.empty() || step == ".")
            continue;
        joined = FindEntryNoCase(joined, step);
        if (step == ".." || IsLinkOutOf(folder, joined))
            return std::nullopt;
    }
    return joined == folder ? std::nullopt : std::optional(joined);
}

std::optional<Path> SafeJoinPlain(const Path& folder, std::string_view name)
{
    return IsPlainName(name) ? SafeJoin(folder, name) : std::nullopt;
}

Path PathFromText(std::string_view latin1)
{
    return ReplaceAll(Latin1ToUtf8(latin1), "\\", "/");
}

std::string PathToText(const Path& path)
{
    return Utf8ToLatin1(path.native());
}

Path WithoutClosingSeparator(const Path& folder)
{
    std::string text = folder.native();
    if (text.ends_with('/'))
        text.pop_back();
    return text;
}

std::optional<std::string> ReadFile(const Path& path)
{
    std::string bytes;
    const auto append = [&](std::string_view piece) {
        bytes += piece;
        return true;
    };
    return ReadPieces(path, append) ? std::optional(std::move(bytes)) : std::nullopt;
}

bool FileExists(const Path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool DirExists(const Path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

// A save through `SafeFileWriter` makes its file while the old one still exists, so the two differ
// in inode even when time and size agree. The nanoseconds are not padded: compare versions for
// equality, not for order.
std::optional<std::string> FileVersion(const Path& path)
{
    struct stat file {};
    if (stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        return std::nullopt;
    return Format("%ju %jd.%ld %jd", static_cast<std::uintmax_t>(file.st_ino),
                  static_cast<std::intmax_t>(file.st_mtim.tv_sec), file.st_mtim.tv_nsec,
                  static_cast<std::intmax_t>(file.st_size));
}

// The folder's presence decides, not the outcome of creating it, so one that was there already or
// that another program made just now is a success.
DirReady EnsureDir(const Path& path)
{
    std::error_code error;
    fs::create_directory(path, error);
    return DirExists(path) ? DirReady::Yes : DirReady::Failed;
}

std::FILE* Disk::Create(const Path& path)
{
    // "x" refuses an existing file, and "e" keeps the descriptor from programs started meanwhile,
    // which would otherwise hold the writer's lock after it ended.
    return std::fopen(path.c_str(), "wbxe");
}

bool Disk::Write(std::FILE* file, std::string_view bytes)
{
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool Disk::Rename(const Path& from, const Path& to)
{
    if (std::rename(from.c_str(), to.c_str()) != 0)
        return false;
    // The new name is an entry of the folder, so the folder must be flushed too for the rename to
    // outlast a power cut. Failing at this does not change the answer, as the file already stands
    // under its new name.
    const int folder = open(to.has_parent_path() ? to.parent_path().c_str() : ".", O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

bool Disk::MakeFolders(const Path& path, std::error_code& error)
{
    return fs::create_directories(path, error);
}

bool Disk::Remove(const Path& path, std::error_code& error)
{
    return fs::remove(path, error);
}

std::uintmax_t Disk::RemoveAll(const Path& path, std::error_code& error)
{
    return fs::remove_all(path, error);
}

void Disk::SetMode(const Path& path, fs::perms mode, fs::perm_options how, std::error_code& error)
{
    fs::permissions(path, mode, how, error);
}

bool Disk::CanWrite(const Path& folder)
{
    return access(folder.c_str(), W_OK) == 0;
}

namespace {

/// What the temporary files of writes to one file are named by: a hash of the file's name, which fits whatever the
/// name's length, so that a later write of the file knows what earlier ones left.
std::string TemporaryPrefixOf(const Path& path)
{
    const std::string name = path.filename().native();
    std::uint32_t hash = 2166136261U;
    for (const unsigned char character : name)
        hash = (hash ^ character) * 16777619U;
    return Format(".writing-%08x-", hash);
}

/// Removes the temporary files that writes of the file cut short, by a kill or a crash, left beside it. A writer locks
/// its temporary file, and the system lets go of the lock when the writer's process ends, however it ends: one that
/// can be locked has no writer. One made in the last minute is left alone, as its writer may be about to lock it.
void RemoveLeftovers(const Path& path, const std::string& prefix)
{
    constexpr auto kSettled = std::chrono::minutes(1);
    // Must match the "%08x" that the `SafeFileWriter` constructor appends. With the 18 characters
    // of the prefix, only names of 26 characters are looked at.
    constexpr std::size_t kRandomDigits = 8;
    const Path folder = path.parent_path().empty() ? Path(".") : path.parent_path();
    // Every save passes here, so the folder is read entry by entry without making a path of each.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
    if (!listing)
        return;
    const auto settled = std::chrono::system_clock::now() - kSettled;
    while (const dirent* entry = readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix) || name.size() != prefix.size() + kRandomDigits)
            continue;
        // A link of that name is not followed, and a pipe of that name does not hold up the save.
        const int descriptor =
            openat(dirfd(listing.get()), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        struct stat status {};
        // The lock comes last, after type, owner and age: taken on a fresh file, even briefly, it
        // could make that file's writer miss its own lock.
        if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
            std::chrono::system_clock::from_time_t(status.st_mtim.tv_sec) < settled &&
            flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            std::error_code ignored;
            Use<Disk>().Remove(folder / entry->d_name, ignored);
        }
        close(descriptor);
    }
}

}  // namespace

SafeFileWriter::SafeFileWriter(const Path& path)
    : SafeFileWriter(path, path.parent_path() / (TemporaryPrefixOf(path) + Format("%08x", std::random_device{}())))
{
    // Runs only once this writer's own temporary file exists; that one is locked and new, so the
    // cleaning passes it over.
    if (m_file)
        RemoveLeftovers(path, TemporaryPrefixOf(path));
}

SafeFileWriter::SafeFileWriter(const Path& path, const Path& temporary) : m_path(path), m_temporary(temporary)
{
    std::error_code error;
    const bool replacing = FileExists(path);
    const fs::perms permissions = replacing ? fs::status(path, error).permissions() : fs::perms::none;
    // A rename asks for write permission on the folder only, so without this test a read-only file
    // would be replaced.
    if (replacing && (permissions & fs::perms::owner_write) == fs::perms::none) {
        Fail("it is read-only");
        return;
    }
    m_file = Use<Disk>().Create(m_temporary);
    m_good = m_file != nullptr || FailWithSystemError();
    // Held until the file is closed, so that no later write takes it for what a killed one left.
    if (m_file)
        flock(fileno(m_file), LOCK_EX | LOCK_NB);
    // Carries the old file's permissions over while the new one is still empty, so that the bytes
    // of a private file do not first lie under wider default ones.
    if (m_good && replacing)
        Use<Disk>().SetMode(m_temporary, permissions, fs::perm_options::replace, error);
}

// The file is still open only when neither `Commit` nor `Finish` succeeded, so what was written is
// then thrown away.
SafeFileWriter::~SafeFileWriter()
{
    if (m_file) {
        std::fclose(m_file);
        std::error_code error;
        Use<Disk>().Remove(m_temporary, error);
    }
}

// Keeps the first fault, as later ones tend to follow from it. The answer is false throughout, so
// that a call can close an `||` chain.
bool SafeFileWriter::Fail(std::string fault)
{
    if (m_fault.empty())
        m_fault = std::move(fault);
    m_good = false;
    return false;
}

bool SafeFileWriter::FailWithSystemError()
{
    // `Write`, `Commit` and `Finish` clear `errno` first, so that an older error is not reported
    // as theirs; zero here means that the failing step gave no reason.
    return Fail(errno != 0 ? std::strerror(errno) : "the disk refused it");
}

bool SafeFileWriter::Write(std::string_view bytes)
{
    // A large file goes to the disk while it is being written, so that `Commit` has little left to wait for.
    constexpr std::size_t kWritebackPiece = 4 << 20;
    errno = 0;
    // After a failure `m_good` stops the chain before `m_file` is used, which is null when the
    // file could not be made.
    m_good = m_good && (Use<Disk>().Write(m_file, bytes) || FailWithSystemError());
    m_unsynced += bytes.size();
    if (m_good && m_unsynced >= kWritebackPiece) {
        m_unsynced = 0;
        // The stream's own buffer must be emptied first, as the system knows nothing of it. The
        // call then starts the writing of the whole file without waiting; only the later `fsync`
        // makes sure of it. With the 64 KiB pieces of `CopyFile` this happens at every 64th piece.
        if (std::fflush(m_file) == 0)
            sync_file_range(fileno(m_file), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    return m_good;
}

bool SafeFileWriter::Commit()
{
    errno = 0;
    // The order matters: renamed before its bytes are on the disk, the file could be empty or cut
    // short after a power cut. Taking `m_good` away makes the writer good for one ending only; a
    // later `Write`, `Commit` or `Finish` answers false.
    const bool done = std::exchange(m_good, false) && std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0 &&
                      Use<Disk>().Rename(m_temporary, m_path);
    // Closed after the rename, since closing lets go of the lock that keeps the temporary file
    // from being cleaned up. After a failure the file stays open for the destructor to remove.
    if (done)
        std::fclose(std::exchange(m_file, nullptr));
    else if (m_fault.empty())
        FailWithSystemError();
    return done;
}

bool SafeFileWriter::Finish()
{
    errno = 0;
    const bool done = std::exchange(m_good, false) && std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
    // With `m_file` null the destructor leaves the finished file alone.
    if (done)
        std::fclose(std::exchange(m_file, nullptr));
    else if (m_fault.empty())
        FailWithSystemError();
    return done;
}

bool WriteFile(const Path& path, std::string_view bytes)
{
    SafeFileWriter writer(path);
    return writer.Write(bytes) && writer.Commit();
}

namespace {

/// Held by a program that replaces a file, so that no other replaces it meanwhile. The lock file goes once the file is
/// replaced; one left by a killed program is taken over by the next save.
class SavingLock {
public:
    explicit SavingLock(const Path& file)
        : m_path(HiddenNameBeside(file, ".saving-lock")), m_descriptor(OpenLocked(m_path, O_RDWR | O_CREAT | O_CLOEXEC))
    {
    }
    ~SavingLock()
    {
        if (m_descriptor < 0)
            return;
        // Unlinked while still locked. The other way round, this could remove a lock file that
        // another program had just locked.
        unlink(m_path.c_str());
        close(m_descriptor);
    }
    SavingLock(const SavingLock&) = delete;
    SavingLock& operator=(const SavingLock&) = delete;

private:
    // Stays ahead of `m_descriptor`, whose initializer reads it.
    Path m_path;
    int m_descriptor;
};

}  // namespace

bool ReplaceFile(const Path& path, std::string_view bytes, const std::function<bool()>& mayReplace, bool& refused,
                 std::optional<std::string>* written)
{
    const SavingLock lock(path);
    // When the answer of the function is false and `refused` is too, the writing itself failed.
    // `mayReplace` runs under the lock.
    refused = mayReplace && !mayReplace();
    const bool replaced = !refused && WriteFile(path, bytes);
    if (replaced && written)
        *written = FileVersion(path);
    return replaced;
}

bool UpdateFile(const Path& path,
                const std::function<std::optional<std::string>(const std::optional<std::string>&)>& change)
{
    const SavingLock lock(path);
    // `change` must not update or replace the same file itself: `flock` treats each opening as a
    // separate holder, so it would wait for its own program without end.
    const std::optional<std::string> bytes = change(ReadFile(path));
    return bytes && WriteFile(path, *bytes);
}

Path HiddenNameBeside(const Path& file, std::string_view ending)
{
    constexpr std::size_t kLongestName = 255;
    const std::string name = file.filename().native();
    // With the 12 characters of ".saving-lock", names of up to 242 bytes are kept; one of 243
    // becomes a hashed name of 29 characters.
    if (name.size() + ending.size() + 1 <= kLongestName)
        return file.parent_path() / ("." + name + std::string(ending));
    // The same name must come out in every program, so the hash is spelled out here (FNV-1a).
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return file.parent_path() / Format(".%016llx%s", static_cast<unsigned long long>(hash), std::string(ending));
}

int OpenLocked(const Path& path, int flags)
{
    for (;;) {
        const int descriptor = open(path.c_str(), flags, 0666);
        if (descriptor < 0)
            return -1;
        while (flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
        }
        // While this program waited, the last holder may have unlinked the file. The lock then
        // sits on a file without a name, while the next program makes and locks a new one;
        // comparing device and inode finds this out, and the loop starts again.
        struct stat held {};
        struct stat named {};
        if (fstat(descriptor, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return descriptor;
        close(descriptor);
    }
}

bool CopyFile(const Path& from, const Path& to)
{
    std::error_code error;
    // Also true for a hard or symbolic link to the same file, which the rename would otherwise
    // replace by a separate copy.
    if (fs::equivalent(from, to, error))
        return true;
    SafeFileWriter writer(to);
    return ReadPieces(from, [&](std::string_view piece) { return writer.Write(piece); }) && writer.Commit();
}

std::shared_ptr<FolderLock> FolderLock::Take(const Path& folder)
{
    // Two descriptors of one folder would lock each other out, so the program keeps one for each folder it holds.
    static std::mutex guard;
    // Weak references, so that the map itself does not keep a folder locked.
    static std::map<Key, std::weak_ptr<FolderLock>> held;

    struct stat identity {};
    if (stat(folder.c_str(), &identity) != 0)
        return Unguarded(errno);
    // Device and inode make "/d" and "/d/." one folder.
    const Key key{identity.st_dev, identity.st_ino};
    const std::scoped_lock locked(guard);
    if (auto lock = held[key].lock())
        return lock;

    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return Unguarded(errno);
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Kept because `close` may change `errno`.
        const int error = errno;
        close(descriptor);
        return error == EWOULDBLOCK ? nullptr : Unguarded(error);
    }
    // The deleter runs when the last holder in this program lets go. It takes the same mutex as
    // `Take`, and leaves the entry alone if a living lock stands there.
    std::shared_ptr<FolderLock> lock(new FolderLock(key, descriptor), [](FolderLock* ended) {
        const std::scoped_lock locked(guard);
        if (const auto entry = held.find(ended->m_key); entry != held.end() && entry->second.expired())
            held.erase(entry);
        delete ended;
    });
    held[key] = lock;
    return lock;
}

std::shared_ptr<FolderLock> FolderLock::Unguarded(int error)
{
    // Not entered in the map, so the next `Take` tries for a real lock again.
    std::shared_ptr<FolderLock> lock(new FolderLock({}, -1));
    lock->m_fault = error != 0 ? std::strerror(error) : "the system cannot lock it";
    return lock;
}

FolderLock::~FolderLock()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

TemporaryFolder::TemporaryFolder(const Path& parent)
{
    std::string pattern = parent / "partora-XXXXXX";
    // `mkdtemp` writes the chosen name over the six X in place, so `pattern` holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data()))
        throw fs::filesystem_error("cannot make a temporary folder", parent, {errno, std::generic_category()});
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // Errors are swallowed, since a destructor must not throw.
    std::error_code error;
    fs::remove_all(m_path, error);
}

}  // namespace partora

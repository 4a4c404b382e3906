#include "packagefiles/folder_update.h"

#include "base/service.h"
#include "base/text.h"
#include "package/entry_stream.h"
#include "package/package.h"
#include "packagefiles/header_xml.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace partora {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFilesFolder = "files";
constexpr const char* kRemovalsFile = "removals";

/// Also takes away the subfolders that this leaves empty.
void RemoveFile(const Path& folder, std::string_view name)
{
    const auto file = SafeJoin(folder, name);
    if (!file || !FileExists(*file))
        return;
    std::error_code error;
    Path path = *file;
    while (!fs::equivalent(path, folder, error) && Use<Disk>().Remove(path, error))
        path = path.parent_path();
}

/// The name of the entry that a stored name leads to, as `ListFolder` gives it and in lower case: "./a.skf",
/// "a.skf/" and "A.SKF/." all lead to "a.skf". None when it leads nowhere inside the folder.
std::optional<std::string> ResolvedName(const Path& folder, std::string_view name)
{
    const auto path = SafeJoin(folder, name);
    if (!path)
        return std::nullopt;
    return ToLower(PathToText(path->lexically_normal().lexically_relative(folder.lexically_normal())));
}

bool IsHeaderName(std::string_view name)
{
    return name.find_first_of("/\\") == name.npos && (EndsWithNoCase(name, ".tdf") || EndsWithNoCase(name, ".hkf"));
}

/// Whether the package in the folder needs the file. Its headers are those that the update leaves in place, or all
/// that are there when it would leave none; a header that cannot be read needs everything.
std::function<bool(std::string_view)> NeededFiles(const Path& folder, const std::set<std::string>& removals)
{
    std::vector<std::string> headers = ListFolder(folder);
    std::erase_if(headers, [](const std::string& name) { return !IsHeaderName(name); });
    std::vector<std::string> kept = headers;
    std::erase_if(kept, [&](const std::string& name) { return removals.contains(ToLower(name)); });
    if (kept.empty())
        kept = headers;

    std::vector<std::function<bool(std::string_view)>> needs;
    for (const std::string& name : kept) {
        const auto header = ReadFile(folder / PathFromText(name));
        needs.push_back(header ? FilesNeededBy(*header) : [](std::string_view) { return true; });
    }
    return [=](std::string_view file) {
        return std::ranges::any_of(kept, [&](auto& header) { return EqualsNoCase(header, file); }) ||
               std::ranges::any_of(needs, [&](auto& need) { return need(file); });
    };
}

}  // namespace

FolderUpdate::FolderUpdate(Path folder, const std::function<bool(const std::string&)>& goUnguarded)
    : m_folder(std::move(folder)), m_createdFolder(!DirExists(m_folder))
{
    if (!EnsurePath(m_folder)) {
        Fail("", "the folder cannot be made");
        return;
    }
    if (!(m_lock = FolderLock::Take(m_folder))) {
        Fail("", "it is open in another program, which may be saving it");
        return;
    }
    if (!m_lock->Guards() && !(goUnguarded && goUnguarded(m_lock->GetFault()))) {
        Fail("", "it cannot be locked against other programs (" + m_lock->GetFault() + ")");
        m_lock.reset();
        return;
    }
    // Only this program can be writing here now, so what is staged is a cut-short save's. Nobody else may look in.
    std::error_code error;
    const Path staging = m_folder / kStagingFolder;
    Disk& disk = Use<Disk>();
    disk.RemoveAll(staging, error);
    m_ready = !error && FinishPendingUpdate(m_folder) && disk.MakeFolders(staging, error) &&
              (disk.SetMode(staging, fs::perms::owner_all, fs::perm_options::replace, error), !error) &&
              disk.MakeFolders(staging / kFilesFolder, error);
    if (!m_ready)
        Fail(std::string(kStagingFolder), error ? error.message() : "a save that was cut short cannot be finished");
}

FolderUpdate::~FolderUpdate()
{
    std::error_code error;
    if (m_lock)
        Use<Disk>().RemoveAll(m_folder / kStagingFolder, error);
    if (m_createdFolder && fs::is_empty(m_folder, error))
        Use<Disk>().Remove(m_folder, error);
}

bool FolderUpdate::Fail(const std::string& name, const std::string& fault)
{
    if (m_fault.empty())
        m_fault = (name.empty() ? "" : name + ": ") + (fault.empty() ? "it cannot be written" : fault);
    return false;
}

std::optional<Path> FolderUpdate::Stage(const std::string& name)
{
    // What could not be moved into place afterwards has to be refused now.
    const auto target = SafeJoin(m_folder, name);
    if (!m_ready)
        return std::nullopt;
    if (!target || DirExists(*target) || FileExists(target->parent_path())) {
        Fail(name, "it cannot be put in its place");
        return std::nullopt;
    }
    std::error_code error;
    const fs::perms mode = FileExists(*target) ? fs::status(*target, error).permissions() : fs::perms::unknown;
    if (mode != fs::perms::unknown && (mode & fs::perms::owner_write) == fs::perms::none) {
        Fail(name, "it is read-only");
        return std::nullopt;
    }
    m_staged.insert(ToLower(name));
    const auto staged = SafeJoin(m_folder / kStagingFolder / kFilesFolder, name);
    if (!staged || !EnsurePath(staged->parent_path())) {
        Fail(name, "it cannot be put in its place");
        return std::nullopt;
    }
    if (mode != fs::perms::unknown)
        m_modes[*staged] = mode;
    return staged;
}

bool FolderUpdate::Write(const std::string& name, std::string_view bytes)
{
    const auto staged = Stage(name);
    if (!staged)
        return false;
    SafeFileWriter writer(*staged);
    return (writer.Write(bytes) && writer.Commit()) || Fail(name, writer.GetFault());
}

bool FolderUpdate::Copy(const std::string& name, TDFDecryptStream& content)
{
    const auto staged = Stage(name);
    if (!staged)
        return false;
    SafeFileWriter writer(*staged);
    if (!CopyStream(content, writer, "Copying file", name))
        return Fail(name, writer.GetFault().empty() ? content.GetFault() : writer.GetFault());
    return writer.Commit() || Fail(name, writer.GetFault());
}

bool FolderUpdate::Commit()
{
    if (!m_ready)
        return false;
    std::error_code error;
    for (const auto& [staged, mode] : m_modes) {
        if (FileExists(staged) && (Use<Disk>().SetMode(staged, mode, fs::perm_options::replace, error), error))
            return Fail(PathToText(staged.filename()), error.message());
    }
    std::string removals;
    for (const std::string& name : m_removals) {
        if (!m_staged.contains(ToLower(name)))
            removals += name + '\0';
    }
    SafeFileWriter list(m_folder / kStagingFolder / kRemovalsFile);
    if (!list.Write(removals) || !list.Commit())
        return Fail(std::string(kStagingFolder), list.GetFault());
    errno = 0;
    if (!Use<Disk>().Rename(m_folder / kStagingFolder, m_folder / kCommittedFolder))
        return Fail(std::string(kStagingFolder), errno ? std::strerror(errno) : "");
    return FinishPendingUpdate(m_folder) || Fail(std::string(kCommittedFolder), "its files cannot be put in place");
}

bool FinishPendingUpdate(const Path& folder)
{
    std::error_code error;
    if (!fs::exists(fs::symlink_status(folder / kCommittedFolder, error)))
        return true;
    const auto lock = FolderLock::Take(folder);
    if (!lock)
        return true;

    // The folder may come from anyone, so what it holds is trusted no more than any other name from outside.
    const auto files = SafeJoin(folder, kCommittedFilesFolder);
    const auto listFile = SafeJoin(folder, std::string(kCommittedFolder) + "/" + kRemovalsFile);
    if (!files || !listFile)
        return false;
    std::set<std::string> moved;
    for (const std::string& name : ListFolder(*files)) {
        const auto source = SafeJoin(*files, name);
        const auto target = SafeJoin(folder, name);
        if (!source || !target || !EnsurePath(target->parent_path()) || !Use<Disk>().Rename(*source, *target))
            return false;
        moved.insert(ToLower(name));
    }

    // Neither the files just put in place nor what the package here still names may go, whatever the list says or
    // however it spells them.
    const std::string list = ReadFile(*listFile).value_or("");
    std::set<std::string> removals;
    for (const std::string_view name : Split(list, '\0')) {
        if (const auto resolved = ResolvedName(folder, name))
            removals.insert(*resolved);
    }
    const auto needed = NeededFiles(folder, removals);
    for (const std::string& name : removals) {
        if (!moved.contains(name) && !needed(name))
            RemoveFile(folder, name);
    }
    Use<Disk>().RemoveAll(folder / kCommittedFolder, error);
    return !error;
}

}  // namespace partora

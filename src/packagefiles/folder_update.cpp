#include "packagefiles/folder_update.h"

#include "base/service.h"
#include "base/text.h"
#include "package/package.h"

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
    while (!fs::equivalent(path, folder, error) && fs::remove(path, error))
        path = path.parent_path();
}

}  // namespace

FolderUpdate::FolderUpdate(Path folder) : m_folder(std::move(folder)), m_createdFolder(!DirExists(m_folder))
{
    std::error_code error;
    fs::remove_all(m_folder / kStagingFolder, error);
    m_ready = !error && FinishPendingUpdate(m_folder) && EnsurePath(m_folder / kStagingFolder / kFilesFolder);
}

FolderUpdate::~FolderUpdate()
{
    std::error_code error;
    fs::remove_all(m_folder / kStagingFolder, error);
    if (m_createdFolder && fs::is_empty(m_folder, error))
        fs::remove(m_folder, error);
}

std::optional<Path> FolderUpdate::Stage(const std::string& name)
{
    // What could not be moved into place afterwards has to be refused now.
    const auto target = SafeJoin(m_folder, name);
    if (!m_ready || !target || DirExists(*target) || FileExists(target->parent_path()))
        return std::nullopt;
    m_staged.insert(ToLower(name));
    const auto staged = SafeJoin(m_folder / kStagingFolder / kFilesFolder, name);
    return staged && EnsurePath(staged->parent_path()) ? staged : std::nullopt;
}

bool FolderUpdate::Write(const std::string& name, std::string_view bytes)
{
    const auto staged = Stage(name);
    return staged && WriteFile(*staged, bytes);
}

bool FolderUpdate::Commit()
{
    std::string removals;
    for (const std::string& name : m_removals) {
        if (!m_staged.contains(ToLower(name)))
            removals += name + '\0';
    }
    return m_ready && WriteFile(m_folder / kStagingFolder / kRemovalsFile, removals) &&
           Use<Disk>().Rename(m_folder / kStagingFolder, m_folder / kCommittedFolder) && FinishPendingUpdate(m_folder);
}

bool FinishPendingUpdate(const Path& folder)
{
    std::error_code error;
    if (!fs::exists(fs::symlink_status(folder / kCommittedFolder, error)))
        return true;

    // The folder may come from anyone, so what it holds is trusted no more than any other name from outside.
    const auto files = SafeJoin(folder, std::string(kCommittedFolder) + "/" + kFilesFolder);
    const auto list = SafeJoin(folder, std::string(kCommittedFolder) + "/" + kRemovalsFile);
    if (!files || !list)
        return false;
    for (const std::string& name : ListFolder(*files)) {
        const auto source = SafeJoin(*files, name);
        const auto target = SafeJoin(folder, name);
        if (!source || !target || !EnsurePath(target->parent_path()) || !Use<Disk>().Rename(*source, *target))
            return false;
    }
    const std::string removals = ReadFile(*list).value_or("");
    for (const std::string_view name : Split(removals, '\0'))
        RemoveFile(folder, name);
    fs::remove_all(folder / kCommittedFolder, error);
    return !error;
}

}  // namespace partora

/// Changes many files of a folder as one. The new files are gathered in a subfolder, whose renaming is the moment at
/// which the change takes effect; only then are they moved into place. A program that is killed before that moment
/// has changed nothing, and what it leaves undone after it is done by `FinishPendingUpdate`.
#pragma once

#include "base/files.h"

#include <functional>
#include <map>
#include <set>

namespace partora {

class TDFDecryptStream;

class FolderUpdate {
public:
    /// Creates the folder if need be, and holds it against other programs while it lives. Without `Commit` it is
    /// left as it was. Where the folder cannot be locked, nothing in it is touched unless `goUnguarded`, told why,
    /// answers true.
    explicit FolderUpdate(Path folder, const std::function<bool(const std::string&)>& goUnguarded = {});
    ~FolderUpdate();
    FolderUpdate(const FolderUpdate&) = delete;
    FolderUpdate& operator=(const FolderUpdate&) = delete;

    /// Where to write the file that is to have this name. None when the folder cannot take it. The file keeps the
    /// mode of the one that it replaces, and one that may not be written is refused.
    std::optional<Path> Stage(const std::string& name);
    [[nodiscard]] bool Write(const std::string& name, std::string_view bytes);
    [[nodiscard]] bool Copy(const std::string& name, TDFDecryptStream& content);
    /// Has no effect on a name that is also staged.
    void Remove(const std::string& name) { m_removals.insert(name); }

    [[nodiscard]] bool Commit();

    /// Notes why a file that the caller wrote into its staged place failed, or without a name why the folder did;
    /// only the first failure is kept.
    bool Fail(const std::string& name, const std::string& fault);
    /// Why the update failed, in words for the user; empty while all is well.
    const std::string& GetFault() const { return m_fault; }
    /// Null when another program holds the folder.
    const std::shared_ptr<FolderLock>& GetLock() const { return m_lock; }

private:
    Path m_folder;
    bool m_createdFolder;
    std::shared_ptr<FolderLock> m_lock;
    bool m_ready = false;
    std::set<std::string> m_staged;  ///< In lower case.
    std::set<std::string> m_removals;
    std::map<Path, std::filesystem::perms> m_modes;  ///< Of the files that staged ones replace.
    std::string m_fault;
};

/// To be called before the folder is read or written. True when nothing is left undone, or when another program
/// holds the folder and so finishes its own update.
[[nodiscard]] bool FinishPendingUpdate(const Path& folder);

}  // namespace partora

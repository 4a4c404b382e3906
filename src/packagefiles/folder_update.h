/// Changes many files of a folder as one. The new files are gathered in a subfolder, whose renaming is the moment at
/// which the change takes effect; only then are they moved into place. A program that is killed before that moment
/// has changed nothing, and what it leaves undone after it is done by `FinishPendingUpdate`.
#pragma once

#include "base/files.h"

#include <set>

namespace partora {

class FolderUpdate {
public:
    /// Creates the folder if need be. Without `Commit` it is left as it was.
    explicit FolderUpdate(Path folder);
    ~FolderUpdate();
    FolderUpdate(const FolderUpdate&) = delete;
    FolderUpdate& operator=(const FolderUpdate&) = delete;

    /// Where to write the file that is to have this name. None when the folder cannot take it.
    std::optional<Path> Stage(const std::string& name);
    [[nodiscard]] bool Write(const std::string& name, std::string_view bytes);
    /// Has no effect on a name that is also staged.
    void Remove(const std::string& name) { m_removals.insert(name); }

    [[nodiscard]] bool Commit();

private:
    Path m_folder;
    bool m_createdFolder;
    bool m_ready = false;
    std::set<std::string> m_staged;  ///< In lower case.
    std::set<std::string> m_removals;
};

/// To be called before the folder is read or written. True when nothing is left undone.
[[nodiscard]] bool FinishPendingUpdate(const Path& folder);

}  // namespace partora

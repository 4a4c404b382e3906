/// A disk on which, for a scope, one folder and all below it answer every change as a read-only medium does ("Read-only
/// file system"), while they can still be read. Where the system would find a fault before it asked the medium (the
/// file that is to be made is there, the one that is to be changed is not) that fault comes first, as it would.
#pragma once

#include "base/files.h"
#include "base/service.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace partora {

class ReadOnlyMedium : public Disk {
public:
    explicit ReadOnlyMedium(const Path& folder) : m_folder(std::filesystem::canonical(folder)) {}

    std::FILE* Create(const Path& path) override
    {
        if (!Holds(path) || IsThere(path) || !IsThere(path.parent_path()))
            return Disk::Create(path);
        errno = EROFS;
        return nullptr;
    }

    bool Rename(const Path& from, const Path& to) override
    {
        if (!Holds(from) && !Holds(to))
            return Disk::Rename(from, to);
        errno = EROFS;
        return false;
    }

    bool MakeFolders(const Path& path, std::error_code& error) override
    {
        if (!Holds(path) || IsThere(path))
            return Disk::MakeFolders(path, error);
        error = Refusal();
        return false;
    }

    bool Remove(const Path& path, std::error_code& error) override
    {
        if (!Holds(path))
            return Disk::Remove(path, error);
        error = Refusal();
        return false;
    }

    std::uintmax_t RemoveAll(const Path& path, std::error_code& error) override
    {
        if (!Holds(path) || !IsThere(path))
            return Disk::RemoveAll(path, error);
        error = Refusal();
        return static_cast<std::uintmax_t>(-1);
    }

    void SetMode(const Path& path, std::filesystem::perms mode, std::filesystem::perm_options how,
                 std::error_code& error) override
    {
        if (!Holds(path) || !IsThere(path))
            return Disk::SetMode(path, mode, how, error);
        error = Refusal();
    }

    bool CanWrite(const Path& folder) override
    {
        if (!Holds(folder) || !IsThere(folder))
            return Disk::CanWrite(folder);
        errno = EROFS;
        return false;
    }

private:
    static std::error_code Refusal() { return std::make_error_code(std::errc::read_only_file_system); }

    static bool IsThere(const Path& path)
    {
        std::error_code error;
        return std::filesystem::exists(std::filesystem::symlink_status(path, error));
    }

    /// An entry is on the medium when its folder is, whatever a link that it is may point to.
    bool Holds(const Path& path) const
    {
        std::error_code error;
        const Path whole = std::filesystem::absolute(path, error).lexically_normal();
        const Path where = std::filesystem::weakly_canonical(whole.parent_path(), error) / whole.filename();
        const Path inside = where.lexically_normal().lexically_relative(m_folder);
        return !inside.empty() && *inside.begin() != "..";
    }

    Path m_folder;
    Provide<Disk> m_installed{*this};
};

}  // namespace partora

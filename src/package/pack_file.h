/// A ".tmo" pack: several files of a package in one, each as its size, its name and its bytes.
#pragma once

#include "package/entry_stream.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace partora {

/// What the name of a compressed entry ends in.
constexpr std::string_view kCompressedMark = ".gz";

struct PackEntry {
    std::string name;  ///< With "/" between folders, and without the ".gz" that marks a compressed entry.
    FileSlice data;
};

/// Walks the directory of a pack one entry at a time.
class PackDirectoryReader {
public:
    explicit PackDirectoryReader(const Path& pack);
    ~PackDirectoryReader();

    bool IsOpen() const { return m_stream != nullptr; }
    /// None at the end, and where the rest cannot be read (`IsDamaged` then tells).
    std::optional<PackEntry> Next();
    bool IsDamaged() const { return m_damaged; }

private:
    std::unique_ptr<TDFDecryptStream> m_stream;
    bool m_damaged = false;
};

/// None when the pack cannot be opened, is cut short, or holds a name that would leave the package.
std::optional<std::vector<PackEntry>> ReadPackDirectory(const Path& pack);
/// Names match in any case and with either separator. A compressed entry goes before a plain one.
std::optional<PackEntry> FindPackEntry(const Path& pack, std::string_view name);
/// The same, telling a pack that cannot be read from one that lacks the entry.
enum class PackSearch { Found = 0, Unreadable = 1, Absent = 2 };
PackSearch FindPackEntry(const Path& pack, std::string_view name, std::optional<PackEntry>& found);

/// Writes a pack whole or not at all, in constant memory.
class PackWriter {
public:
    explicit PackWriter(const Path& pack) : m_file(pack) {}

    /// Compresses everything but sound, film and pictures. False on any failure, and for more than 4 GB.
    [[nodiscard]] bool Add(const std::string& name, TDFDecryptStream& content);
    [[nodiscard]] bool Add(const std::string& name, std::string_view content);
    [[nodiscard]] bool Commit() { return m_file.Commit(); }
    /// Why writing failed, in words for the user: the disk's reason, or that the file is too large for a pack.
    std::string GetFault() const
    {
        return m_file.GetFault().empty() ? "it is too large for a pack" : m_file.GetFault();
    }

private:
    using Sink = std::function<bool(std::string_view)>;
    /// Hands all its bytes to a sink, as often as it is called.
    using Source = std::function<bool(const Sink&)>;

    bool AddCompressed(const std::string& name, const Source& source);
    bool AddStored(const std::string& name, std::uint64_t size, const Source& source);

    SafeFileWriter m_file;
};

/// A name that stays inside the folder it is joined to: not empty, not absolute, without "..".
bool IsPackageFileName(std::string_view name);

}  // namespace partora

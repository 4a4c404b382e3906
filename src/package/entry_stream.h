/// The bytes of one file of a package, whether it lies in the folder or, plain or compressed, in a pack.
#pragma once

#include "base/files.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <span>

namespace partora {

/// A run of bytes within a file.
struct FileSlice {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    bool compressed = false;
};

/// Holds its file open, so it stays good when the package is saved or closed.
class TDFDecryptStream {
public:
    /// Null when the file cannot be opened. Without a slice it gives the whole file.
    static std::unique_ptr<TDFDecryptStream> Open(const Path& file, std::optional<FileSlice> slice = std::nullopt);
    ~TDFDecryptStream();

    /// Fills the buffer unless the end comes first, and answers how far.
    std::size_t Read(std::span<char> buffer);
    /// Hands the rest over piece by piece. False when `take` refuses one, or the stream is damaged.
    bool ReadPieces(const std::function<bool(std::string_view)>& take);
    /// The rest of a descriptor, score or font. None when it is damaged, or larger than `largest`.
    std::optional<std::string> ReadAll(std::size_t largest = kLargestText);
    /// Why reading stopped short, in words for the user; empty while all is well.
    std::string GetFault() const;

    static constexpr std::size_t kLargestText = 256 << 20;

    /// `Seek` and `GetSize` cost nothing, except in a compressed entry. Recordings are never packed that way.
    bool Seek(std::uint64_t position);
    std::uint64_t Tell() const { return m_position; }
    std::uint64_t GetSize();
    /// How much of the slice has been read, from 0 to 100.
    int GetPercentRead() const { return m_slice.size ? static_cast<int>(100 * m_consumed / m_slice.size) : 100; }
    std::uint64_t GetStoredSize() const { return m_slice.size; }

private:
    struct Inflater;

    TDFDecryptStream(const Path& file, const FileSlice& slice);
    std::size_t ReadStored(std::span<char> buffer);
    std::size_t Inflate(std::span<char> buffer);
    void Restart(std::uint64_t position);

    std::ifstream m_file;
    FileSlice m_slice;
    std::unique_ptr<Inflater> m_inflater;
    std::uint64_t m_consumed = 0;
    std::uint64_t m_position = 0;
    bool m_damaged = false;
    bool m_overflowing = false;  ///< It unpacks to more than any file that was packed could have been.
    bool m_tooLarge = false;
};

/// Whether a long copy keeps its progress to itself.
enum class Quiet { No, Yes };
/// Writes the rest of the stream as a file, whole or not at all. A long copy shows its progress under `title`.
[[nodiscard]] bool ExtractStreamToFile(TDFDecryptStream& stream, const Path& file,
                                       const std::string& title = "Component extraction", Quiet quiet = Quiet::No);
/// The same into a writer that the caller commits; `label` names the file in the progress window.
[[nodiscard]] bool CopyStream(TDFDecryptStream& stream, SafeFileWriter& writer, const std::string& title,
                              const std::string& label, Quiet quiet = Quiet::No);
/// Copying a file onto itself succeeds and changes nothing.
[[nodiscard]] bool CopyFileWithProgress(const Path& from, const Path& to);
/// Makes the destination folder and copies the source's files into it, then its folders the same way. A destination
/// that cannot be made, also one that is there already, is said so and gets nothing. False when anything was not
/// copied whole.
bool CopyDirectory(const Path& from, const Path& to);

}  // namespace partora

/*
 * Reads a file, or a slice of one, as a stream of plain bytes, unpacking it on the way if it is
 * compressed, and copies such streams, files and folders to the disk. `Read` chooses between
 * stored and compressed data, and the other readers build on it. `m_consumed` counts the bytes
 * taken from the slice and `m_position` those handed out; the two agree for stored data. A result
 * of 0 from `Read` may mean the end or damage, and `m_damaged` tells which. Copies are committed
 * only after the whole stream has been read.
 */
#include "package/entry_stream.h"

#include "base/prompts.h"

#include <algorithm>
#include <array>
#include <sys/stat.h>
#include <zlib.h>

namespace partora {
namespace {

constexpr std::size_t kPieceSize = 40960;
constexpr std::uint64_t kSizeWorthProgress = 5 * kPieceSize;

/// What a compressed entry may unpack to. Scores and texts shrink to a tenth or so and hardly anything real to a
/// hundredth; the floor leaves room for a page scanned as a plain bitmap, which is mostly white. No packed file can
/// exceed the pack's 4 GB.
constexpr std::uint64_t kMostInflation = 100;
constexpr std::uint64_t kInflationFloor = 64 << 20;
constexpr std::uint64_t kLargestPackedFile = UINT32_MAX;

// 1,000 packed bytes may become 67,108,864, the floor; 1,000,000 may become 100,000,000;
// 50,000,000 are held to 4,294,967,295.
std::uint64_t MostUnpackedSize(std::uint64_t packed)
{
    return std::min(kLargestPackedFile, std::max(kInflationFloor, kMostInflation * packed));
}

}  // namespace

struct TDFDecryptStream::Inflater {
    // Adding 32 to the window bits makes zlib recognise a zlib or a gzip header by itself.
    static constexpr int kZlibOrGzip = MAX_WBITS + 32;

    Inflater() { inflateInit2(&state, kZlibOrGzip); }
    ~Inflater() { inflateEnd(&state); }

    // Has to be zeroed before `inflateInit2`, which reads the allocator fields. With `avail_in` at
    // 0, the first `Inflate` also starts by fetching input.
    z_stream state{};
    std::array<char, kPieceSize> input;
    bool ended = false;
};

std::unique_ptr<TDFDecryptStream> TDFDecryptStream::Open(const Path& file, std::optional<FileSlice> slice)
{
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(file, error);
    if (error)
        return nullptr;
    std::unique_ptr<TDFDecryptStream> stream(new TDFDecryptStream(file, slice.value_or(FileSlice{0, size})));
    // The constructor has already opened the file and moved to the slice, so a failure of either
    // shows here.
    return stream->m_file ? std::move(stream) : nullptr;
}

TDFDecryptStream::TDFDecryptStream(const Path& file, const FileSlice& slice)
    : m_file(file, std::ios::binary), m_slice(slice)
{
    Restart(0);
}

TDFDecryptStream::~TDFDecryptStream() = default;

// A compressed slice can only be restarted at 0, because unpacking has to begin at its header;
// `Seek` keeps to this. The damage marks are not cleared.
void TDFDecryptStream::Restart(std::uint64_t position)
{
    m_file.seekg(static_cast<std::streamoff>(m_slice.offset + position));
    m_consumed = m_position = position;
    if (m_slice.compressed)
        m_inflater = std::make_unique<Inflater>();
}

std::size_t TDFDecryptStream::Read(std::span<char> buffer)
{
    const std::size_t count = m_inflater ? Inflate(buffer) : ReadStored(buffer);
    m_position += count;
    return count;
}

std::size_t TDFDecryptStream::ReadStored(std::span<char> buffer)
{
    // Keeps the read inside the slice: with a size of 100, 90 consumed and a buffer of 40, it asks
    // for 10. Fewer bytes than asked for mean that the file ends before the slice does.
    const auto wanted = static_cast<std::streamsize>(std::min<std::uint64_t>(buffer.size(), m_slice.size - m_consumed));
    const std::streamsize count = m_file.read(buffer.data(), wanted).gcount();
    m_damaged = m_damaged || count < wanted;
    m_consumed += count;
    return count;
}

std::size_t TDFDecryptStream::Inflate(std::span<char> buffer)
{
    z_stream& state = m_inflater->state;
    state.next_out = reinterpret_cast<Bytef*>(buffer.data());
    state.avail_out = static_cast<uInt>(buffer.size());
    while (state.avail_out > 0 && !m_inflater->ended && !m_damaged) {
        // Input left over from the last call is used up first; fetching more before that would
        // overwrite it.
        if (state.avail_in == 0) {
            state.next_in = reinterpret_cast<Bytef*>(m_inflater->input.data());
            state.avail_in = static_cast<uInt>(ReadStored(m_inflater->input));
        }
        const int result = inflate(&state, Z_NO_FLUSH);
        m_inflater->ended = result == Z_STREAM_END;
        // When the slice ends before the compressed data does, `inflate` gets no input and reports
        // `Z_BUF_ERROR`, which counts as damage here.
        m_damaged = m_damaged || (result != Z_OK && result != Z_STREAM_END);
    }
    const std::size_t count = reinterpret_cast<char*>(state.next_out) - buffer.data();
    // `Read` adds `count` to `m_position` only afterwards, so it is added here by hand. Beyond the
    // limit the piece is withheld, and the 0 stops the callers' loops.
    if (m_position + count > MostUnpackedSize(m_slice.size)) {
        m_damaged = m_overflowing = true;
        return 0;
    }
    return count;
}

bool TDFDecryptStream::ReadPieces(const std::function<bool(std::string_view)>& take)
{
    std::string piece(kPieceSize, '\0');
    while (const std::size_t count = Read(piece)) {
        if (!take({piece.data(), count}))
            return false;
    }
    return !m_damaged;
}

std::optional<std::string> TDFDecryptStream::ReadAll(std::size_t largest)
{
    std::string bytes;
    const bool whole = ReadPieces([&](std::string_view piece) {
        // Tested before the piece is added, so `bytes` never grows past `largest`. With a limit of
        // 100,000, two pieces of 40,960 fit and a third, making 122,880, ends the reading.
        m_tooLarge = bytes.size() + piece.size() > largest;
        return !m_tooLarge && (bytes += piece, true);
    });
    return whole ? std::optional(std::move(bytes)) : std::nullopt;
}

std::string TDFDecryptStream::GetFault() const
{
    // Comes first because an overflow sets `m_damaged` too and would otherwise be reported as
    // plain damage.
    if (m_overflowing)
        return "it unpacks to far more than any packed file can hold";
    if (m_tooLarge)
        return "it is far larger than such a file can be";
    return m_damaged ? "it is damaged or cut short" : "";
}

bool TDFDecryptStream::Seek(std::uint64_t position)
{
    if (!m_inflater) {
        // A position past the end stops at the end and gives false.
        Restart(std::min(position, m_slice.size));
        return m_position == position;
    }
    // Compressed data cannot be entered in the middle: going back unpacks again from the start,
    // and going forward unpacks and discards.
    if (position < m_position)
        Restart(0);
    std::string skipped(kPieceSize, '\0');
    while (m_position < position) {
        if (Read(std::span(skipped).first(std::min<std::uint64_t>(kPieceSize, position - m_position))) == 0)
            return false;
    }
    return true;
}

std::uint64_t TDFDecryptStream::GetSize()
{
    const std::uint64_t position = m_position;
    // Runs to the end on purpose and ignores the false answer; where it stops is the size. For a
    // compressed slice this unpacks everything, and the way back unpacks again up to the old
    // position.
    Seek(UINT64_MAX);
    const std::uint64_t size = m_position;
    Seek(position);
    return size;
}

bool CopyStream(TDFDecryptStream& stream, SafeFileWriter& writer, const std::string& title, const std::string& label,
                Quiet quiet)
{
    std::optional<Progress> progress;
    if (quiet == Quiet::No && stream.GetStoredSize() >= kSizeWorthProgress)
        progress.emplace(title, label, 100);

    int shown = 0;
    const auto write = [&](std::string_view piece) {
        // Updates the display only when the percentage has changed, not for each piece.
        if (progress && stream.GetPercentRead() != shown)
            progress->Update(shown = stream.GetPercentRead());
        return writer.Write(piece);
    };
    return stream.ReadPieces(write);
}

bool ExtractStreamToFile(TDFDecryptStream& stream, const Path& file, const std::string& title, Quiet quiet)
{
    SafeFileWriter writer(file);
    return CopyStream(stream, writer, title, PathToText(file.filename()), quiet) && writer.Commit();
}

bool CopyFileWithProgress(const Path& from, const Path& to)
{
    std::error_code error;
    // Copying a file onto itself would write over what is being read. When `to` does not exist
    // yet, the answer is false and the copy goes ahead.
    if (std::filesystem::equivalent(from, to, error))
        return true;
    const auto stream = TDFDecryptStream::Open(from);
    if (!stream)
        return false;
    SafeFileWriter writer(to);
    return CopyStream(*stream, writer, "Copying file", PathToText(from.filename())) && writer.Commit();
}

namespace {

/// `top` is the destination that the copy began with.
bool CopyFolder(const Path& from, const Path& to, const Path& top)
{
    // Fails when the folder exists already or its parent does not, so the destination has to be
    // new.
    if (mkdir(to.c_str(), 0777) != 0) {
        MessageBox("Cannot create destination directory\n" + PathToText(to));
        return false;
    }
    std::vector<Path> files;
    std::vector<Path> folders;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(from, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        // A link to a folder could lead back into the copy, or above it, and never end.
        if (entry->is_symlink(ignored) && entry->is_directory(ignored))
            continue;
        if (entry->is_directory(ignored))
            folders.push_back(entry->path());
        else
            files.push_back(entry->path());
    }
    std::ranges::sort(files);
    std::ranges::sort(folders);
    // A listing that broke off still has its entries copied, but the result is false.
    bool whole = !error;
    // The copy stands before `&& whole` so that it runs even after an earlier failure; one bad
    // file does not keep the rest from being copied.
    for (const Path& file : files)
        whole = CopyFileWithProgress(file, to / file.filename()) && whole;
    for (const Path& folder : folders) {
        // The destination may lie inside the source: it is not copied into itself.
        std::error_code ignored;
        if (!std::filesystem::equivalent(folder, top, ignored))
            whole = CopyFolder(folder, to / folder.filename(), top) && whole;
    }
    return whole;
}

}  // namespace

bool CopyDirectory(const Path& from, const Path& to)
{
    return CopyFolder(from, to, to);
}

}  // namespace partora

/*
 * Reads and writes packs, which are entries laid end to end without a central table. Each entry is
 * a head with the data size and the name length, then the name, then the data, so listing a pack
 * means hopping from head to head. Looking up a name reads the whole listing first. Writing needs
 * the size before the data, so compressed content is produced twice, and a mark at the end of the
 * stored name tells the reader that it is compressed.
 */
#include "package/pack_file.h"

#include "base/text.h"
#include "package/file_types.h"

#include <algorithm>
#include <array>
#include <zlib.h>

namespace partora {
namespace {

constexpr int kSizeBytes = 4;
constexpr int kLengthBytes = 2;
constexpr std::size_t kLongestName = 9999;

std::uint64_t FromLittleEndian(std::string_view bytes)
{
    std::uint64_t value = 0;
    // Starts at the last byte, which weighs most: the bytes 2C 01 give 1 * 256 + 44 = 300. The
    // cast to unsigned char keeps bytes from 0x80 up from turning negative and spoiling the higher
    // bits.
    for (std::size_t i = bytes.size(); i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

// Bytes that do not fit the width are dropped, so `AddStored` checks its numbers beforehand.
std::string ToLittleEndian(std::uint64_t value, int width)
{
    std::string bytes;
    for (int i = 0; i < width; ++i, value >>= 8)
        bytes += static_cast<char>(value & 0xFF);
    return bytes;
}

std::optional<PackEntry> ReadEntry(TDFDecryptStream& pack)
{
    std::string head(kSizeBytes + kLengthBytes, '\0');
    if (pack.Read(head) != head.size())
        return std::nullopt;
    std::string name(FromLittleEndian(head.substr(kSizeBytes)), '\0');
    if (name.size() > kLongestName || pack.Read(name) != name.size())
        return std::nullopt;

    // The stream now stands just behind the name, which is where the data begins. The stored name
    // decides whether the data is compressed, so this is read before the mark is cut off.
    const FileSlice data{pack.Tell(), FromLittleEndian(head.substr(0, kSizeBytes)), name.ends_with(kCompressedMark)};
    if (data.compressed)
        name.resize(name.size() - kCompressedMark.size());
    // The seek skips the data and leaves the stream at the next head, where the following call
    // goes on. If it fails, the entry is refused.
    if (!IsPackageFileName(name) || !pack.Seek(data.offset + data.size))
        return std::nullopt;
    return PackEntry{ReplaceAll(name, "\\", "/"), data};
}

/// Players seek in sound and film, and pictures are compressed already. A name that ends like a compressed entry
/// must be one.
bool IsStoredPlain(const std::string& name)
{
    const FileType type = ClassifyFileType(name);
    // PNG is tested by its extension, because `ClassifyFileType` also answers `Png` for names that
    // it does not know, and those are to be compressed.
    return KindOf(type) == ItemKind::Audio || KindOf(type) == ItemKind::Video || type == FileType::Jpeg ||
           type == FileType::Gif || EndsWithNoCase(name, ".png");
}

class Deflater {
public:
    Deflater() { deflateInit(&m_state, Z_DEFAULT_COMPRESSION); }
    ~Deflater() { deflateEnd(&m_state); }

    // Passes a piece through zlib and gives the sink whatever comes out, which may be nothing
    // until later pieces arrive. The last call has to use `Z_FINISH`, or the bytes that zlib still
    // holds are lost.
    template <class Sink>
    bool Feed(std::string_view bytes, int flush, const Sink& sink)
    {
        m_state.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        m_state.avail_in = static_cast<uInt>(bytes.size());
        do {
            m_state.next_out = reinterpret_cast<Bytef*>(m_output.data());
            m_state.avail_out = m_output.size();
            if (deflate(&m_state, flush) == Z_STREAM_ERROR)
                return false;
            const std::size_t count = m_output.size() - m_state.avail_out;
            // A full output buffer may mean that more is waiting, so the loop goes on until zlib
            // leaves room in it. An extra round that yields nothing does not reach the sink.
            if (count > 0 && !sink({m_output.data(), count}))
                return false;
        } while (m_state.avail_out == 0);
        return true;
    }

private:
    z_stream m_state{};
    std::array<char, 1 << 15> m_output;
};

}  // namespace

bool IsPackageFileName(std::string_view name)
{
    // Each part between slashes of either kind must be a plain name by itself, so one bad folder
    // name refuses the whole path.
    return std::ranges::all_of(Split(ReplaceAll(name, "\\", "/"), '/'), IsPlainName);
}

PackDirectoryReader::PackDirectoryReader(const Path& pack) : m_stream(TDFDecryptStream::Open(pack)) {}

PackDirectoryReader::~PackDirectoryReader() = default;

std::optional<PackEntry> PackDirectoryReader::Next()
{
    if (!m_stream || m_damaged || m_stream->Tell() >= m_stream->GetStoredSize())
        return std::nullopt;
    auto entry = ReadEntry(*m_stream);
    // Damage is remembered, as after a bad head there is no telling where the next entry starts.
    // Later calls then give nothing.
    m_damaged = !entry;
    return entry;
}

std::optional<std::vector<PackEntry>> ReadPackDirectory(const Path& pack)
{
    PackDirectoryReader reader(pack);
    if (!reader.IsOpen())
        return std::nullopt;
    std::vector<PackEntry> entries;
    while (auto entry = reader.Next())
        entries.push_back(std::move(*entry));
    // `Next` gives nothing both at the end and at damage, so the two are told apart here. A
    // damaged pack yields no list at all, not even the entries before the damage.
    return reader.IsDamaged() ? std::nullopt : std::optional(std::move(entries));
}

std::optional<PackEntry> FindPackEntry(const Path& pack, std::string_view name)
{
    // An unreadable pack and an absent name both come back as none; the other overload tells them
    // apart.
    std::optional<PackEntry> found;
    FindPackEntry(pack, name, found);
    return found;
}

PackSearch FindPackEntry(const Path& pack, std::string_view name, std::optional<PackEntry>& found)
{
    found.reset();
    const auto entries = ReadPackDirectory(pack);
    if (!entries)
        return PackSearch::Unreadable;
    const std::string wanted = ReplaceAll(name, "\\", "/");
    for (const PackEntry& entry : *entries) {
        // A compressed entry wins over a plain one of the same name, wherever it stands. Among
        // entries of the same sort the first one stays.
        if (EqualsNoCase(entry.name, wanted) && (!found || entry.data.compressed > found->data.compressed))
            found = entry;
    }
    return found ? PackSearch::Found : PackSearch::Absent;
}

bool PackWriter::Add(const std::string& name, TDFDecryptStream& content)
{
    // Rewinds on each run, because `AddCompressed` runs its source twice.
    const auto source = [&](const Sink& sink) { return content.Seek(0) && content.ReadPieces(sink); };
    return IsStoredPlain(name) ? AddStored(name, content.GetSize(), source) : AddCompressed(name, source);
}

bool PackWriter::Add(const std::string& name, std::string_view content)
{
    return AddCompressed(name, [&](const Sink& sink) { return sink(content); });
}

/// The size goes before the bytes, so they are compressed twice: once to count them.
bool PackWriter::AddCompressed(const std::string& name, const Source& source)
{
    const auto compressed = [&](const Sink& sink) {
        // Each run gets a fresh compressor, so that counting and writing produce the same bytes.
        Deflater deflater;
        return source([&](std::string_view piece) { return deflater.Feed(piece, Z_NO_FLUSH, sink); }) &&
               deflater.Feed({}, Z_FINISH, sink);
    };
    std::uint64_t size = 0;
    const auto count = [&](std::string_view piece) {
        size += piece.size();
        return true;
    };
    return compressed(count) && AddStored(name + std::string(kCompressedMark), size, compressed);
}

bool PackWriter::AddStored(const std::string& name, std::uint64_t size, const Source& source)
{
    // Both numbers must fit their fields in the head: four bytes for the size and two for the name
    // length. A compressed entry's name already includes the mark here.
    if (size > UINT32_MAX || name.size() > kLongestName)
        return false;
    std::uint64_t written = 0;
    const auto write = [&](std::string_view piece) {
        written += piece.size();
        return m_file.Write(piece);
    };
    const std::string head = ToLittleEndian(size, kSizeBytes) + ToLittleEndian(name.size(), kLengthBytes);
    // The length in the head holds for the rewritten name too, since one slash replaces another. A
    // source that gives more or fewer bytes than announced makes this false, as the reader would
    // look for the next head in the wrong place; by then the bytes have already gone to `m_file`.
    return m_file.Write(head + ReplaceAll(name, "/", "\\")) && source(write) && written == size;
}

}  // namespace partora

#include "fretmap/dita_file.h"

#include "base/service.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace fretmap {
namespace {

bool IsDeleted(const ChordRecord& record)
{
    return record.shape.name == DitaFile::kDeletedName;
}

int CountStrings(const ChordRecord& record)
{
    return static_cast<int>(record.shape.frets.size());
}

}  // namespace

bool DitaFile::Open(const Path& path)
{
    m_file.reset(std::fopen(path.c_str(), "r+be"));
    // Created only when it is not there, so that a file which could not be opened is never emptied.
    if (!m_file && errno == ENOENT)
        m_file.reset(std::fopen(path.c_str(), "w+bxe"));
    return IsOpen();
}

int DitaFile::IsEnd()
{
    if (!m_file)
        return -1;
    if (std::feof(m_file.get()))
        return 1;
    const long position = std::ftell(m_file.get());
    const std::optional<std::string> line = partora::ReadChordLine(m_file.get());
    if (!line || line->starts_with('\0'))
        return 1;
    Seek(position);
    return 0;
}

std::optional<ChordRecord> DitaFile::ReadRecord()
{
    const std::optional<std::string> line = m_file ? partora::ReadChordLine(m_file.get()) : std::nullopt;
    if (!line)
        return std::nullopt;
    if (*line == partora::kDeletedChordLine)
        return ChordRecord{DitaCorde(kDeletedName, 1, "", "", 0, "").Shape()};
    return partora::ParseChordRecord(*line);
}

std::optional<DitaCorde> DitaFile::ReadCorde(int* variant, std::string* comment)
{
    std::optional<ChordRecord> record = ReadRecord();
    if (!record)
        return std::nullopt;
    if (variant)
        *variant = record->variant;
    if (comment)
        *comment = std::move(record->comment);
    return DitaCorde(std::move(record->shape));
}

int DitaFile::GoToRecord(int n)
{
    if (!m_file)
        return -1;
    std::rewind(m_file.get());
    long position = 0;
    int counted = 0;
    while (counted < n + 1 && IsEnd() == 0) {
        position = std::ftell(m_file.get());
        if (const std::optional<ChordRecord> record = ReadRecord(); record && !IsDeleted(*record))
            ++counted;
    }
    if (counted < n + 1)
        return -1;
    Seek(position);
    return 0;
}

void DitaFile::ForEachRecord(const std::function<void(const ChordRecord&)>& visit)
{
    if (GoToRecord(0) != 0)
        return;
    while (IsEnd() == 0) {
        if (const std::optional<ChordRecord> record = ReadRecord(); record && !IsDeleted(*record))
            visit(*record);
    }
}

int DitaFile::FindVariant(int strings, std::string_view name, int variant)
{
    if (!m_file || GoToRecord(0) != 0)
        return m_file ? 0 : -1;
    while (IsEnd() == 0) {
        const long position = std::ftell(m_file.get());
        const std::optional<ChordRecord> record = ReadRecord();
        if (record && CountStrings(*record) == strings && record->shape.name == name && record->variant == variant) {
            Seek(position);
            return 1;
        }
    }
    return 0;
}

int DitaFile::CountTonics(int strings)
{
    std::vector<std::string> tonics;
    return GetTonics(strings, tonics);
}

int DitaFile::GetTonics(int strings, std::vector<std::string>& tonics)
{
    constexpr std::size_t kMostTonics = 12;
    return partora::CollectChordTonics(
        [this](const std::function<void(const ChordRecord&)>& visit) { ForEachRecord(visit); }, strings, tonics,
        kMostTonics);
}

int DitaFile::CountNames(int strings, std::string_view tonic)
{
    std::vector<std::string> names;
    return GetNames(strings, tonic, names);
}

int DitaFile::GetNames(int strings, std::string_view tonic, std::vector<std::string>& names)
{
    return partora::CollectChordNames(
        [this](const std::function<void(const ChordRecord&)>& visit) { ForEachRecord(visit); }, strings, tonic, names);
}

int DitaFile::CountVariants(int strings, std::string_view name)
{
    if (strings == 0 || name.empty())
        return -1;
    int variants = 0;
    ForEachRecord([&](const ChordRecord& record) {
        if (CountStrings(record) == strings && record.shape.name == name)
            ++variants;
    });
    return variants;
}

int DitaFile::WriteCorde(const DitaCorde& chord, const std::string& comment)
{
    if (!m_file)
        return -1;
    ChordRecord record{chord.Shape(), 1, comment};
    while (FindVariant(chord.GetNumStrings(), chord.GetName(), record.variant) == 1)
        ++record.variant;

    std::FILE* const file = m_file.get();
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::string line = partora::FormatChordRecord(record) + '\n';
    // A last line without its line end would swallow the new record.
    if (size > 0 && std::fseek(file, -1, SEEK_END) == 0 && std::getc(file) != '\n')
        line.insert(0, 1, '\n');
    std::fseek(file, 0, SEEK_END);
    const bool written =
        partora::Use<partora::Disk>().Write(file, line) && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    if (!written) {
        std::fflush(file);
        static_cast<void>(ftruncate(fileno(file), static_cast<off_t>(size)));
    }
    std::clearerr(file);
    return written ? 0 : -1;
}

}  // namespace fretmap

#include "symbols/dita_file.h"

#include <algorithm>

namespace partora {
namespace {

/// How far `IsEnd` looks ahead for something more to read.
constexpr std::size_t kLookAhead = 39;

int CountStrings(const ChordRecord& record)
{
    return static_cast<int>(record.shape.frets.size());
}

}  // namespace

int DitaFile::Open(const Path& path)
{
    // The editor only reads, so a file that it may not update is read all the same.
    m_file.reset(std::fopen(path.c_str(), "r+be"));
    if (!m_file)
        m_file.reset(std::fopen(path.c_str(), "rbe"));
    return m_file ? 0 : -1;
}

int DitaFile::IsEnd()
{
    if (!m_file)
        return -1;
    const long position = std::ftell(m_file.get());
    char ahead[kLookAhead];
    const std::size_t read = std::fread(ahead, 1, sizeof ahead, m_file.get());
    std::clearerr(m_file.get());
    std::fseek(m_file.get(), position, SEEK_SET);
    return read == 0 ? 1 : 0;
}

std::optional<DitaFile::Read> DitaFile::ReadRecord()
{
    const std::optional<std::string> line = m_file ? ReadChordLine(m_file.get()) : std::nullopt;
    if (!line)
        return std::nullopt;
    if (*line == kDeletedChordLine)
        return Read{{.shape = {.name = kDeletedName, .barre = {}}, .variant = 0}, true};
    std::optional<ChordRecord> record = ParseChordRecord(*line);
    return record ? std::optional(Read{std::move(*record)}) : std::nullopt;
}

std::unique_ptr<DitaCorde> DitaFile::ReadCorde(int* variant, std::string* comment)
{
    std::optional<Read> read = ReadRecord();
    if (!read)
        return nullptr;
    if (variant)
        *variant = read->record.variant;
    if (comment)
        *comment = std::move(read->record.comment);
    return std::make_unique<DitaCorde>(std::move(read->record.shape));
}

int DitaFile::GoToRecord(int k)
{
    if (!m_file)
        return -1;
    std::rewind(m_file.get());
    long start = 0;
    int counted = 0;
    while (counted < k + 1 && IsEnd() == 0) {
        start = std::ftell(m_file.get());
        if (const std::optional<Read> read = ReadRecord(); read && !read->deleted)
            ++counted;
    }
    if (counted < k + 1)
        return -1;
    std::fseek(m_file.get(), start, SEEK_SET);
    return 0;
}

ChordRecordWalk DitaFile::Walk()
{
    return [this](const std::function<void(const ChordRecord&)>& visit) {
        ForEachRecord([&](ChordRecord& record) { visit(record); });
    };
}

void DitaFile::ForEachRecord(const std::function<void(ChordRecord&)>& visit)
{
    if (GoToRecord(0) != 0)
        return;
    while (IsEnd() == 0) {
        if (std::optional<Read> read = ReadRecord(); read && !read->deleted)
            visit(read->record);
    }
}

int DitaFile::CountTonics(int strings)
{
    std::vector<std::string> tonics;
    return GetTonics(strings, tonics);
}

int DitaFile::GetTonics(int strings, std::vector<std::string>& tonics)
{
    return CollectChordTonics(Walk(), strings, tonics);
}

int DitaFile::CountNames(int strings, std::string_view tonic)
{
    std::vector<std::string> names;
    return GetNames(strings, tonic, names);
}

int DitaFile::GetNames(int strings, std::string_view tonic, std::vector<std::string>& names)
{
    return CollectChordNames(Walk(), strings, tonic, names);
}

int DitaFile::CountVariants(int strings, std::string_view name)
{
    std::vector<std::string> comments;
    std::vector<int> variants;
    return GetVariants(strings, name, &comments, &variants, nullptr);
}

int DitaFile::GetVariants(int strings, std::string_view name, std::vector<std::string>* comments,
                          std::vector<int>* variants, std::vector<DitaCorde>* diagrams)
{
    if (comments)
        comments->clear();
    if (variants)
        variants->clear();
    if (diagrams)
        diagrams->clear();
    if (strings == 0 || name.empty() || !comments || !variants)
        return -1;
    ForEachRecord([&](ChordRecord& record) {
        if (CountStrings(record) != strings || record.shape.name != name)
            return;
        comments->push_back(std::move(record.comment));
        variants->push_back(record.variant);
        if (diagrams)
            diagrams->emplace_back(std::move(record.shape));
    });
    return static_cast<int>(variants->size());
}

}  // namespace partora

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
    Reset(std::fopen(path.c_str(), "r+be"));
    if (!IsOpen())
        Reset(std::fopen(path.c_str(), "rbe"));
    return IsOpen() ? 0 : -1;
}

int DitaFile::IsEnd()
{
    if (!IsOpen())
        return -1;
    const long position = std::ftell(File());
    char ahead[kLookAhead];
    const std::size_t read = std::fread(ahead, 1, sizeof ahead, File());
    std::clearerr(File());
    Seek(position);
    return read == 0 ? 1 : 0;
}

std::unique_ptr<DitaCorde> DitaFile::ReadCorde(int* variant, std::string* comment)
{
    std::optional<Read> read = ReadRecord();
    if (!read)
        return nullptr;
    // A deleted record has neither variant nor comment to give.
    if (read->deleted)
        return std::make_unique<DitaCorde>(kDeletedName, 1, "", "", 0, "");
    if (variant)
        *variant = read->record.variant;
    if (comment)
        *comment = std::move(read->record.comment);
    return std::make_unique<DitaCorde>(std::move(read->record.shape));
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

#include "fretmap/dita_file.h"

#include "base/service.h"

#include <algorithm>
#include <cerrno>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fretmap {
namespace {

int CountStrings(const ChordRecord& record)
{
    return static_cast<int>(record.shape.frets.size());
}

/// Holds the file against the other editors of this user while a record is added, so that no two choose the same
/// variant or write at the same end. The system lets go of it when the program ends, however it ends.
class AddingLock {
public:
    explicit AddingLock(std::FILE* file) : m_descriptor(fileno(file))
    {
        while (flock(m_descriptor, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~AddingLock() { flock(m_descriptor, LOCK_UN); }
    AddingLock(const AddingLock&) = delete;
    AddingLock& operator=(const AddingLock&) = delete;

private:
    int m_descriptor;
};

}  // namespace

// A deleted line reads as a chord of one string.
DitaFile::DitaFile(const Path& path) : ChordsFileStream(12, {DitaCorde(kDeletedName, 1, "", "", 0, "").Shape()})
{
    Open(path);
}

namespace {

std::FILE* OpenOrCreate(const Path& path, bool mayCreate = true)
{
    std::FILE* const file = std::fopen(path.c_str(), "r+be");
    // Created only when it is not there, so that a file which could not be opened is never emptied.
    if (!file && errno == ENOENT && mayCreate)
        return std::fopen(path.c_str(), "w+bxe");
    return file;
}

}  // namespace

bool DitaFile::Open(const Path& path)
{
    m_path = path;
    Reset(OpenOrCreate(path));
    return IsOpen();
}

bool DitaFile::Follow(bool mayCreate)
{
    if (!IsOpen())
        return false;
    struct stat named {};
    struct stat held {};
    if (stat(m_path.c_str(), &named) == 0 && fstat(fileno(File()), &held) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino)
        return true;
    // What is added to a file that no longer has a name would be lost with it.
    std::FILE* const file = OpenOrCreate(m_path, mayCreate);
    if (!file)
        return false;
    Reset(file);
    return true;
}

int DitaFile::IsEnd()
{
    if (!IsOpen())
        return -1;
    if (std::feof(File()))
        return 1;
    const long position = std::ftell(File());
    const std::optional<std::string> line = partora::ReadChordLine(File());
    if (!line || line->starts_with('\0'))
        return 1;
    Seek(position);
    return 0;
}

std::optional<DitaCorde> DitaFile::ReadCorde(int* variant, std::string* comment)
{
    std::optional<Read> read = ReadRecord();
    if (!read)
        return std::nullopt;
    // A deleted line has neither variant nor comment, so the caller's are left as they were.
    if (read->deleted)
        return DitaCorde(std::move(read->record.shape));
    if (variant)
        *variant = read->record.variant;
    if (comment)
        *comment = std::move(read->record.comment);
    return DitaCorde(std::move(read->record.shape));
}

int DitaFile::FindVariant(int strings, std::string_view name, int variant)
{
    if (!IsOpen() || GoToRecord(0) != 0)
        return IsOpen() ? 0 : -1;
    while (IsEnd() == 0) {
        const long position = std::ftell(File());
        const std::optional<Read> read = ReadRecord();
        if (read && !IsDeleted(*read) && CountStrings(read->record) == strings && read->record.shape.name == name &&
            read->record.variant == variant) {
            Seek(position);
            return 1;
        }
    }
    return 0;
}

int DitaFile::WriteCorde(int strings, std::string name, std::string_view frets, std::string_view barre, int position,
                         std::string_view fingers, const std::string& comment)
{
    return WriteCorde(DitaCorde(std::move(name), strings, frets, barre, position, fingers), comment);
}

int DitaFile::WriteCorde(const DitaCorde& chord, const std::string& comment)
{
    if (!Follow(true))
        return -1;
    const AddingLock adding(File());
    ChordRecord record{chord.Shape(), 1, comment};
    while (FindVariant(chord.GetNumStrings(), chord.GetName(), record.variant) == 1)
        ++record.variant;

    std::FILE* const file = File();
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

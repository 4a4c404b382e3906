/// The chords file, which the chord-diagram editor writes and the score editor reads: one guitar chord a line.
#pragma once

#include "base/files.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace partora {

constexpr const char* kChordsFileName = "tmed-chords.dat";
constexpr int kMostChordStrings = 9;

/// How a chord is fingered. Strings run from the left of the diagram.
struct ChordShape {
    std::string name;
    std::string frets;         ///< for each string 'x' (muted), 'o' (open) or the row '1' to '5'
    std::string barre = "00";  ///< its first and last string, from 1
    int position = 0;          ///< the fret of the top row; 0 at the nut
    std::string fingers;       ///< one for each string; 'T' and '9' are the thumb, '7' is none

    bool IsValid() const;
    /// Only a barre over two strings of the chord is one: '0' in either place means none, and other characters are
    /// kept as they came but name no string.
    bool HasBarre() const;
    /// Past the last string a chord has open strings without fingers.
    char FretOf(int string) const;
    char FingerOf(int string) const;
    std::string GetTonic() const;

    /// The form that edit commands and the score text carry.
    std::string FormatText() const;
    static std::optional<ChordShape> FromText(std::string_view text);

    bool operator==(const ChordShape&) const = default;
};

struct ChordRecord {
    ChordShape shape;
    int variant = 1;
    std::string comment;
};

/// Names are stored with "?0" for the degree sign, "?1" for "b" and "?2" for "#".
std::string DecodeChordName(std::string_view name);

/// None for a deleted or empty line, and for one whose number of strings is not 1 to 9. The frets and fingers are
/// cut or filled up to the number of strings. Only the first 98 bytes of a line count.
std::optional<ChordRecord> ParseChordRecord(std::string_view line);

/// The line, without its line end. Every byte of the fields is written, so that the line reads back as it was.
std::string FormatChordRecord(const ChordRecord& record);

/// What stands in a chords file in place of a deleted record.
constexpr std::string_view kDeletedChordLine = "DELETED       DELETED       DELETED";

/// The bytes of the next line of an open chords file, without its line end; none at the end of the file.
std::optional<std::string> ReadChordLine(std::FILE* file);

/// Hands every record of a chords file that is not deleted, in file order, to the visitor.
using ChordRecordWalk = std::function<void(const std::function<void(const ChordRecord&)>&)>;
/// The distinct tonics of the records of so many strings, in the order of their first appearance and at most `most`
/// of them; -1 for 0 strings, and then the list is left as it was. The same for the names.
int CollectChordTonics(const ChordRecordWalk& walk, int strings, std::vector<std::string>& tonics,
                       std::size_t most = SIZE_MAX);
/// The names of the first variants of that tonic and number of strings, in file order; -1 for 0 strings or no tonic.
int CollectChordNames(const ChordRecordWalk& walk, int strings, std::string_view tonic,
                      std::vector<std::string>& names);

/// A chords file held open as one stream, which each query reads again from its first record, passing over the
/// deleted records and the lines that give none. What opens it, how far it looks for an end and how a deleted record
/// reads are its owner's.
class ChordsFileStream {
public:
    /// The name under which a deleted record reads.
    static constexpr const char* kDeletedName = "ISDELETED";

    ChordsFileStream(const ChordsFileStream&) = delete;
    ChordsFileStream& operator=(const ChordsFileStream&) = delete;

    void Close() { m_file.reset(); }
    bool IsOpen() const { return m_file != nullptr; }

    /// 1 when nothing more can be read, -1 without a stream, otherwise 0; the position is unchanged.
    virtual int IsEnd() = 0;
    /// Stands at the start of the (n+1)-th record that is not deleted: 0, or -1 when the file ends before it.
    int GoToRecord(int n);

    /// The distinct tonics of the records of so many strings, in the order of their first appearance; -1 for 0
    /// strings.
    int CountTonics(int strings);
    int GetTonics(int strings, std::vector<std::string>& tonics);
    /// The names of the first variants of that tonic and number of strings, in file order; -1 for 0 strings or no
    /// tonic.
    int CountNames(int strings, std::string_view tonic);
    int GetNames(int strings, std::string_view tonic, std::vector<std::string>& names);
    /// The records of exactly that name and number of strings; -1 for 0 strings or no name.
    int CountVariants(int strings, std::string_view name);

protected:
    struct Read {
        ChordRecord record;
        bool deleted = false;
    };

    /// At most `mostTonics` tonics are told; a deleted record reads as `deleted`.
    ChordsFileStream(std::size_t mostTonics, ChordRecord deleted)
        : m_mostTonics(mostTonics), m_deleted(std::move(deleted))
    {
    }
    virtual ~ChordsFileStream() = default;

    /// What the queries pass over: a deleted line, unless the owner counts more as deleted.
    virtual bool IsDeleted(const Read& read) const { return read.deleted; }

    std::FILE* File() const { return m_file.get(); }
    void Reset(std::FILE* file) { m_file.reset(file); }
    void Seek(long position) { std::fseek(m_file.get(), position, SEEK_SET); }

    /// The record of the next line; none without a stream, at the end and for a line that gives none.
    std::optional<Read> ReadRecord();
    /// Every record that is not deleted, from the first on.
    void ForEachRecord(const std::function<void(ChordRecord&)>& visit);

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    ChordRecordWalk Walk();

    std::unique_ptr<std::FILE, Closer> m_file;
    std::size_t m_mostTonics;
    ChordRecord m_deleted;
};

/// The records of a chords file as the score editor reads them, all at once; none when it cannot be read.
class ChordsFile {
public:
    explicit ChordsFile(const Path& path);

    /// All in file order.
    std::vector<std::string> GetTonics(int strings) const;
    std::vector<std::string> GetNames(int strings, std::string_view tonic) const;
    std::vector<ChordRecord> GetVariants(int strings, std::string_view name) const;

private:
    ChordRecordWalk Walk() const;

    std::vector<ChordRecord> m_records;
};

}  // namespace partora

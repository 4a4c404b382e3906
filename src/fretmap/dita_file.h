/// The chords file as the chord editor holds it open: one stream, and queries that read it again from its first line.
/// Queries skip deleted lines and lines that give no record.
#pragma once

#include "fretmap/dita_corde.h"

#include <cstdio>
#include <functional>
#include <memory>

namespace fretmap {

using partora::ChordRecord;
using partora::ChordShape;
using partora::Path;

class DitaFile {
public:
    /// The name under which a deleted line reads.
    static constexpr const char* kDeletedName = "ISDELETED";

    /// Opens the file for reading and writing, and creates it when it does not exist; without a stream when neither
    /// works. An existing file is never emptied.
    explicit DitaFile(const Path& path) { Open(path); }
    ~DitaFile() { Close(); }
    DitaFile(const DitaFile&) = delete;
    DitaFile& operator=(const DitaFile&) = delete;

    bool Open(const Path& path);
    void Close() { m_file.reset(); }
    bool IsOpen() const { return m_file != nullptr; }

    /// 1 when no further line can be read, -1 without a stream; otherwise 0, and the position is unchanged.
    int IsEnd();
    /// The chord of the next line, with its variant number and comment where asked; a deleted line gives the chord
    /// named `kDeletedName`. None at the end, without a stream, and for a line that is empty or does not name 1 to 9
    /// strings.
    std::optional<DitaCorde> ReadCorde(int* variant = nullptr, std::string* comment = nullptr);
    /// Stands at the start of the (n+1)-th record that is not deleted: 0, or -1 when the file ends before it.
    int GoToRecord(int n);
    /// 1, standing at the start of that record's line; 0 when there is none; -1 without a stream.
    int FindVariant(int strings, std::string_view name, int variant);

    /// The tonics of the records of so many strings, in the order of their first appearance, at most one for each of
    /// the twelve notes; -1 for 0 strings.
    int CountTonics(int strings);
    int GetTonics(int strings, std::vector<std::string>& tonics);
    /// The names of the first variants of that tonic and number of strings, in file order; -1 for 0 strings or no
    /// tonic.
    int CountNames(int strings, std::string_view tonic);
    int GetNames(int strings, std::string_view tonic, std::vector<std::string>& names);
    /// The records of that name and number of strings; -1 for 0 strings or no name.
    int CountVariants(int strings, std::string_view name);

    /// Appends the chord as the lowest variant number that its name and number of strings leave free: 0, or -1 when
    /// it could not be written, and then the file is as it was.
    int WriteCorde(const DitaCorde& chord, const std::string& comment);

    /// The name as a line stores it: "?0" stands for the degree sign, "?1" for "b" and "?2" for "#".
    static std::string DecodeName(std::string_view text) { return partora::DecodeChordName(text); }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::optional<ChordRecord> ReadRecord();
    /// Every record that is not deleted, from the first line on.
    void ForEachRecord(const std::function<void(const ChordRecord&)>& visit);
    void Seek(long position) { std::fseek(m_file.get(), position, SEEK_SET); }

    std::unique_ptr<std::FILE, Closer> m_file;
};

}  // namespace fretmap

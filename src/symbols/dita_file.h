/// The chords file as the score editor reads it: one stream, opened for reading and update, and queries that read it
/// again from its first record. The editor never creates the file and never writes it; deleted records are skipped.
#pragma once

#include "symbols/dita_corde.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace partora {

class DitaFile {
public:
    /// The name under which a deleted record reads.
    static constexpr const char* kDeletedName = "ISDELETED";

    explicit DitaFile(const Path& path) { Open(path); }

    /// 0 when the file is open, -1 when it cannot be opened.
    int Open(const Path& path);
    void Close() { m_file.reset(); }
    bool IsOpen() const { return m_file != nullptr; }

    /// 1 when nothing more can be read, -1 without a file, otherwise 0; the position is unchanged.
    int IsEnd();
    /// The diagram of the next line, with its variant number and comment where asked. A deleted record reads as the
    /// diagram named `kDeletedName`. None without a file, at the end, and for a line that is empty or does not name
    /// one to nine strings.
    std::unique_ptr<DitaCorde> ReadCorde(int* variant = nullptr, std::string* comment = nullptr);
    /// Stands at the start of the (k+1)-th record that is not deleted: 0, or -1 when the file ends before it.
    int GoToRecord(int k);

    /// The distinct tonics of the records of so many strings, in file order. -1 for 0 strings.
    int CountTonics(int strings);
    int GetTonics(int strings, std::vector<std::string>& tonics);
    /// The names of the first variants of that tonic and number of strings, in file order. -1 for 0 strings or no
    /// tonic.
    int CountNames(int strings, std::string_view tonic);
    int GetNames(int strings, std::string_view tonic, std::vector<std::string>& names);
    /// The records of exactly that name and number of strings. -1 for 0 strings or no name.
    int CountVariants(int strings, std::string_view name);
    /// For each of those records in file order its comment, its variant number and, where asked, the diagram itself.
    /// -1 also when the comments or the variant numbers are not asked for.
    int GetVariants(int strings, std::string_view name, std::vector<std::string>* comments, std::vector<int>* variants,
                    std::vector<DitaCorde>* diagrams);

    /// "?0" stands for the degree sign, "?1" for "b" and "?2" for "#".
    static std::string DecodeName(std::string_view name) { return DecodeChordName(name); }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    struct Read {
        ChordRecord record;
        bool deleted = false;
    };

    std::optional<Read> ReadRecord();
    /// Every record that is not deleted, from the first on.
    void ForEachRecord(const std::function<void(ChordRecord&)>& visit);
    ChordRecordWalk Walk();

    std::unique_ptr<std::FILE, Closer> m_file;
};

}  // namespace partora

/// The chords file as the score editor reads it: one stream, opened for reading and update, and queries that read it
/// again from its first record. The editor never creates the file and never writes it; deleted records are skipped.
#pragma once

#include "symbols/dita_corde.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace partora {

class DitaFile : public ChordsFileStream {
public:
    explicit DitaFile(const Path& path)
        : ChordsFileStream(SIZE_MAX, {.shape = {.name = kDeletedName, .barre = {}}, .variant = 0})
    {
        Open(path);
    }

    /// 0 when the file is open, -1 when it cannot be opened.
    int Open(const Path& path);

    /// 1 when nothing more can be read, -1 without a file, otherwise 0; the position is unchanged.
    int IsEnd() override;
    /// The diagram of the next line, with its variant number and comment where asked. A deleted record reads as the
    /// diagram named `kDeletedName`, of one string without frets, fingers or barre, and leaves both as they were.
    /// None without a file, at the end, and for a line that is empty or does not name one to nine strings.
    std::unique_ptr<DitaCorde> ReadCorde(int* variant = nullptr, std::string* comment = nullptr);

    /// For each record of exactly that name and number of strings, in file order, its comment, its variant number
    /// and, where asked, the diagram itself. -1 for 0 strings or no name, and when the comments or the variant
    /// numbers are not asked for.
    int GetVariants(int strings, std::string_view name, std::vector<std::string>* comments, std::vector<int>* variants,
                    std::vector<DitaCorde>* diagrams);

    /// "?0" stands for the degree sign, "?1" for "b" and "?2" for "#".
    static std::string DecodeName(std::string_view name) { return DecodeChordName(name); }
};

}  // namespace partora

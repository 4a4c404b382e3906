/// The chords file as the chord editor holds it open: one stream, and queries that read it again from its first line.
/// Queries skip deleted lines and lines that give no record.
#pragma once

#include "fretmap/dita_corde.h"

#include <optional>
#include <string>

namespace fretmap {

using partora::ChordRecord;
using partora::ChordShape;
using partora::Path;

class DitaFile : public partora::ChordsFileStream {
public:
    /// Opens the file for reading and writing, and creates it when it does not exist; without a stream when neither
    /// works. An existing file is never emptied.
    explicit DitaFile(const Path& path);

    bool Open(const Path& path);
    /// Opens the file that the path names now, when another program has saved a new file under it since it was
    /// opened, or creates it there when it was removed and `mayCreate`: false when there is none to open, and then
    /// the stream stays as it was.
    bool Follow(bool mayCreate = false);

    /// 1 when no further line can be read, -1 without a stream; otherwise 0, and the position is unchanged.
    int IsEnd() override;
    /// The chord of the next line, with its variant number and comment where asked; a deleted line gives the chord
    /// named `kDeletedName` and leaves them as they were. None at the end, without a stream, and for a line that is
    /// empty or does not name 1 to 9 strings.
    std::optional<DitaCorde> ReadCorde(int* variant = nullptr, std::string* comment = nullptr);
    /// 1, standing at the start of that record's line; 0 when there is none; -1 without a stream.
    int FindVariant(int strings, std::string_view name, int variant);

    /// Appends the chord as the lowest variant number that its name and number of strings leave free: 0, or -1 when
    /// it could not be written, and then the file is as it was.
    int WriteCorde(const DitaCorde& chord, const std::string& comment);
    int WriteCorde(int strings, std::string name, std::string_view frets, std::string_view barre, int position,
                   std::string_view fingers, const std::string& comment);

    /// The name as a line stores it: "?0" stands for the degree sign, "?1" for "b" and "?2" for "#".
    static std::string DecodeName(std::string_view text) { return partora::DecodeChordName(text); }

private:
    Path m_path;

    /// The record named `kDeletedName` stands for a deleted line, whichever line it comes from.
    bool IsDeleted(const Read& read) const override { return read.deleted || read.record.shape.name == kDeletedName; }
};

}  // namespace fretmap

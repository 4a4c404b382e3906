/// The table of glyph metrics beside a font, as the font-table editor changes it.
#pragma once

#include "core/graphics/gfont.h"

#include <array>
#include <optional>
#include <string>

namespace partora {

/// One entry for each character code.
class FontDetails {
public:
    struct Entry {
        /// One that begins with '*' is free.
        std::string name = std::string(25, '*');
        GlyphMetrics metrics;
        /// Where the editor's list shows it.
        std::optional<int> listRow;
        /// A line of the file, which is written back whatever its name; the screen reads lines without names too.
        bool read = false;
    };

    /// Every entry free, with no metrics.
    FontDetails() = default;

    /// The table beside the font of that file name, in the font directory. One that cannot be read, or no font
    /// directory set, leaves the entries as they were.
    void ReadTable(const std::string& fontFile);
    /// Another program may have written the table since it was read here: what it changed of the entries that this
    /// one has not changed is kept. Without a font directory nothing is written and the answer is false.
    [[nodiscard]] bool WriteTable(const std::string& fontFile);

    /// Gives each entry that the editor lists its row, in the order of their names, and answers them by row.
    std::vector<GlyphCode> ListEntries();
    /// The first entry, in code order, shown in that row; -1 when none is.
    int FindByListRow(int row) const;

    Entry& operator[](GlyphCode code) { return m_entries[code]; }

private:
    using Entries = std::array<Entry, 256>;
    static bool ReadInto(const std::string& fontFile, Entries& entries);

    Entries m_entries;
    /// The entries as the table held them when it was last read or written here, and its font's file name.
    Entries m_seen;
    std::string m_seenFile;
};

/// The name of the table that lies beside a font: its last three letters made "tbl".
std::string TableNameOf(const std::string& fontFile);

}  // namespace partora

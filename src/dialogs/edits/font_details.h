/// The table of glyph metrics beside a font, as the font-table editor changes it.
#pragma once

#include "core/graphics/gfont.h"

#include <array>
#include <optional>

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

    /// The table beside the font of that file name, in the font directory. One that cannot be read leaves the
    /// entries as they were.
    void ReadTable(const std::string& fontFile);
    [[nodiscard]] bool WriteTable(const std::string& fontFile) const;

    /// Gives each entry that the editor lists its row, in the order of their names, and answers them by row.
    std::vector<GlyphCode> ListEntries();
    /// The first entry, in code order, shown in that row; -1 when none is.
    int FindByListRow(int row) const;

    Entry& operator[](GlyphCode code) { return m_entries[code]; }

private:
    std::array<Entry, 256> m_entries;
};

/// The name of the table that lies beside a font: its last three letters made "tbl".
std::string TableNameOf(const std::string& fontFile);

}  // namespace partora

/// The table of glyph metrics beside a font, as the font-table editor changes it.
#pragma once

#include "core/graphics/gfont.h"

#include <map>

namespace partora {

class FontDetails {
public:
    struct Entry {
        GlyphMetrics metrics;
        std::string name;  ///< Empty for a line of numbers alone, which counts but is not offered.
    };

    /// Reads the table of that name from the font directory; one that cannot be read is empty.
    explicit FontDetails(std::string tableName);

    /// The named glyphs, in the order of their names.
    std::vector<GlyphCode> GetListed() const;
    Entry& operator[](GlyphCode code) { return m_entries.at(code); }

    [[nodiscard]] bool WriteTable() const;

private:
    std::string m_tableName;
    std::map<GlyphCode, Entry> m_entries;
};

}  // namespace partora

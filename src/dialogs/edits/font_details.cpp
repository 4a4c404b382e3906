#include "dialogs/edits/font_details.h"

#include "base/directories.h"
#include "base/files.h"
#include "base/text.h"

namespace partora {

std::string TableNameOf(const std::string& fontFile)
{
    return fontFile.substr(0, fontFile.size() - std::min<std::size_t>(3, fontFile.size())) + "tbl";
}

namespace {

/// In the font directory; none while no font directory is set.
std::optional<Path> TablePathOf(const std::string& fontFile)
{
    const std::optional<Path> fonts = GetConfiguredDir(kFontDirVariable);
    return fonts ? SafeJoinPlain(*fonts, TableNameOf(fontFile)) : std::nullopt;
}

}  // namespace

bool FontDetails::ReadInto(const std::string& fontFile, Entries& entries)
{
    constexpr std::size_t kNameField = 7;
    const std::optional<Path> path = TablePathOf(fontFile);
    const std::optional<std::string> table = path ? ReadFile(*path) : std::nullopt;
    const std::string text = table.value_or("");
    for (const std::string_view line : SplitLines(text)) {
        if (const auto parsed = ParseMetricsLine(line)) {
            const auto words = SplitWords(line);
            entries[parsed->first] = {.name = std::string(words.size() > kNameField ? words[kNameField] : ""),
                                      .metrics = parsed->second,
                                      .read = true};
        }
    }
    return table.has_value();
}

void FontDetails::ReadTable(const std::string& fontFile)
{
    if (ReadInto(fontFile, m_entries)) {
        m_seen = m_entries;
        m_seenFile = fontFile;
    }
}

std::vector<GlyphCode> FontDetails::ListEntries()
{
    std::vector<GlyphCode> codes;
    for (int code = 1; code < std::ssize(m_entries); ++code) {
        Entry& entry = m_entries[code];
        entry.listRow.reset();
        if (!entry.name.empty() && !entry.name.starts_with('*'))
            codes.push_back(static_cast<GlyphCode>(code));
    }
    std::ranges::stable_sort(codes, {}, [&](GlyphCode code) { return ToLower(m_entries[code].name); });
    // Of two entries with one name each has a row of its own, or the second could never be edited.
    for (int row = 0; row < std::ssize(codes); ++row)
        m_entries[codes[row]].listRow = row;
    return codes;
}

int FontDetails::FindByListRow(int row) const
{
    const auto found = std::ranges::find(m_entries, std::optional(row), &Entry::listRow);
    return found == m_entries.end() ? -1 : static_cast<int>(found - m_entries.begin());
}

bool FontDetails::WriteTable(const std::string& fontFile)
{
    const std::optional<Path> path = TablePathOf(fontFile);
    if (!path)
        return false;
    const auto same = [](const Entry& one, const Entry& other) {
        return one.name == other.name && one.metrics == other.metrics && one.read == other.read;
    };
    // The table is read again while no other program writes it, so that a glyph which another program saves
    // meanwhile is not written over.
    const auto merged = [&](const std::optional<std::string>&) {
        // Each entry not changed here since the table was read is taken as the table holds it now.
        if (fontFile == m_seenFile) {
            Entries now;
            ReadInto(fontFile, now);
            for (std::size_t code = 0; code < m_entries.size(); ++code) {
                if (same(m_entries[code], m_seen[code]))
                    m_entries[code] = {.name = now[code].name,
                                       .metrics = now[code].metrics,
                                       .listRow = m_entries[code].listRow,
                                       .read = now[code].read};
            }
        }
        std::string table;
        for (int code = 0; code < std::ssize(m_entries); ++code) {
            const Entry& entry = m_entries[code];
            if (!entry.read && entry.name.starts_with('*'))
                continue;
            const GlyphMetrics& m = entry.metrics;
            const std::string numbers =
                Format("%i %i %i %i %i %i %i", code, m.down, m.up, m.right, m.left, m.ref.x, m.ref.y);
            table += numbers + (entry.name.empty() ? "\n" : " " + entry.name + " #\n");
        }
        return table;
    };
    if (!UpdateFile(*path, merged))
        return false;
    m_seen = m_entries;
    m_seenFile = fontFile;
    return true;
}

}  // namespace partora

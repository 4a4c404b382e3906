#include "dialogs/edits/font_details.h"

#include "base/directories.h"
#include "base/text.h"

namespace partora {

std::string TableNameOf(const std::string& fontFile)
{
    return fontFile.substr(0, fontFile.size() - std::min<std::size_t>(3, fontFile.size())) + "tbl";
}

void FontDetails::ReadTable(const std::string& fontFile)
{
    constexpr std::size_t kNameField = 7;
    const std::string table = ReadFromFontDir(TableNameOf(fontFile)).value_or("");
    for (const std::string_view line : SplitLines(table)) {
        if (const auto parsed = ParseMetricsLine(line)) {
            const auto words = SplitWords(line);
            m_entries[parsed->first] = {.name = std::string(words.size() > kNameField ? words[kNameField] : ""),
                                        .metrics = parsed->second,
                                        .read = true};
        }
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

bool FontDetails::WriteTable(const std::string& fontFile) const
{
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
    const auto path =
        SafeJoinPlain(GetConfiguredDir(kFontDirVariable).value_or(DataDir() / "font"), TableNameOf(fontFile));
    return path && WriteFile(*path, table);
}

}  // namespace partora

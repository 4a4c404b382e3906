#include "dialogs/edits/font_details.h"

#include "base/directories.h"
#include "base/text.h"

namespace partora {

FontDetails::FontDetails(std::string tableName) : m_tableName(std::move(tableName))
{
    constexpr std::size_t kNameField = 7;
    const std::string table = ReadFromFontDir(m_tableName).value_or("");
    for (const std::string_view line : SplitLines(table)) {
        if (const auto parsed = ParseMetricsLine(line)) {
            const auto words = SplitWords(line);
            m_entries[parsed->first] = {parsed->second,
                                        std::string(words.size() > kNameField ? words[kNameField] : "")};
        }
    }
}

std::vector<GlyphCode> FontDetails::GetListed() const
{
    std::vector<GlyphCode> codes;
    for (const auto& [code, entry] : m_entries) {
        if (code != 0 && !entry.name.empty() && !entry.name.starts_with('*'))
            codes.push_back(code);
    }
    std::ranges::stable_sort(codes, {}, [&](GlyphCode code) { return ToLower(m_entries.at(code).name); });
    return codes;
}

bool FontDetails::WriteTable() const
{
    std::string table;
    for (const auto& [code, entry] : m_entries) {
        const GlyphMetrics& m = entry.metrics;
        const std::string numbers =
            Format("%i %i %i %i %i %i %i", code, m.down, m.up, m.right, m.left, m.ref.x, m.ref.y);
        table += numbers + (entry.name.empty() ? "\n" : " " + entry.name + " #\n");
    }
    const auto path = SafeJoinPlain(GetDirVariable(kFontDirVariable).value_or(DataDir() / "font"), m_tableName);
    return path && WriteFile(*path, table);
}

}  // namespace partora

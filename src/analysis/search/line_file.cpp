/*
 * Splits a file into lines held in memory, hands them out through a cursor, and merges added lines
 * into the file's current content on closing. `Open` and `Create` both start with `Close`, so
 * pending lines go to the old path first. `m_read` marks where added lines begin in the shared
 * vector.
 */
#include "analysis/search/line_file.h"

#include <algorithm>
#include <cstdio>

namespace partora::analysis {
namespace {

std::vector<std::string> SplitIntoLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        // Without a further line feed the end of the text closes the line, so "a\nb" and "a\nb\n"
        // both give two lines.
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::string line = bytes.substr(start, end - start);
        if (line.ends_with('\r'))
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

}  // namespace

bool LineFile::Open(const Path& path)
{
    Close();
    m_path = path;
    const std::optional<std::string> bytes = ReadFile(path);
    if (!bytes)
        return false;
    m_lines = SplitIntoLines(*bytes);
    m_read = m_lines.size();
    return true;
}

bool LineFile::Create()
{
    Close();
    std::FILE* file = std::fopen(m_path.c_str(), "wx");
    return file && std::fclose(file) == 0;
}

bool LineFile::Close()
{
    bool written = true;
    if (m_modified) {
        // Another program may have added lines of its own since these were read: the new ones follow them.
        written = UpdateFile(m_path, [&](const std::optional<std::string>& current) -> std::optional<std::string> {
            // Absent content of an existing file must not pass for a missing file, which is
            // rebuilt from the lines read earlier.
            if (!current && FileExists(m_path))
                return std::nullopt;
            const auto added = m_lines.begin() + static_cast<std::ptrdiff_t>(m_read);
            // With 3 lines read, 2 added and 4 now in the file, 6 are written; were the file gone,
            // 5.
            std::vector<std::string> lines = current ? SplitIntoLines(*current) : std::vector(m_lines.begin(), added);
            lines.insert(lines.end(), added, m_lines.end());
            std::string bytes;
            for (const std::string& line : lines)
                bytes.append(line).append("\r\n");
            return bytes;
        });
    }
    // The path stays, because `Create` uses it after closing.
    m_lines.clear();
    m_next = 0;
    m_read = 0;
    m_modified = false;
    return written;
}

std::optional<std::string> LineFile::NextLine()
{
    if (m_next >= m_lines.size())
        return std::nullopt;
    return m_lines[m_next++];
}

void LineFile::AddLine(std::string line)
{
    m_lines.push_back(std::move(line));
    m_modified = true;
}

}  // namespace partora::analysis

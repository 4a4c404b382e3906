#include "analysis/search/line_file.h"

#include <cstdio>

namespace partora::analysis {

bool LineFile::Open(const Path& path)
{
    Close();
    m_path = path;
    const std::optional<std::string> bytes = ReadFile(path);
    if (!bytes)
        return false;
    for (std::size_t start = 0; start < bytes->size();) {
        const std::size_t end = std::min(bytes->find('\n', start), bytes->size());
        std::string line = bytes->substr(start, end - start);
        if (line.ends_with('\r'))
            line.pop_back();
        m_lines.push_back(std::move(line));
        start = end + 1;
    }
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
        std::string bytes;
        for (const std::string& line : m_lines)
            bytes.append(line).append("\r\n");
        written = WriteFile(m_path, bytes);
    }
    m_lines.clear();
    m_next = 0;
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

#include "base/ini.h"

#include "base/text.h"

namespace partora {
namespace {

std::string_view Unquote(std::string_view value)
{
    const bool quoted = value.size() >= 2 && value.starts_with('"') && value.ends_with('"');
    return quoted ? value.substr(1, value.size() - 2) : value;
}

}  // namespace

IniFile::IniFile(std::string_view text)
{
    std::string section;
    for (std::string_view line : SplitLines(text)) {
        line = Trim(line);
        if (line.starts_with(';') || line.starts_with('#'))
            continue;
        if (line.starts_with('['))
            section = ToLower(Trim(line.substr(1, line.find(']') - 1)));
        else if (const std::size_t equals = line.find('='); equals != line.npos)
            m_values.try_emplace({section, ToLower(Trim(line.substr(0, equals)))},
                                 Unquote(Trim(line.substr(equals + 1))));
    }
}

IniFile IniFile::Read(const Path& path)
{
    return IniFile(ReadFile(path).value_or(""));
}

std::string IniFile::Get(std::string_view section, std::string_view key, std::string_view fallback) const
{
    const auto found = m_values.find({ToLower(section), ToLower(key)});
    return found == m_values.end() ? std::string(fallback) : found->second;
}

}  // namespace partora

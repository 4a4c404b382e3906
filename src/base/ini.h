/// A settings file of "[section]" lines and "key=value" lines. Names match whatever their case.
#pragma once

#include "base/files.h"

#include <map>

namespace partora {

class IniFile {
public:
    explicit IniFile(std::string_view text = {});
    /// A file that cannot be read has no values.
    static IniFile Read(const Path& path);

    /// The key's first value, without the blanks or the quotes around it.
    std::string Get(std::string_view section, std::string_view key, std::string_view fallback = {}) const;

private:
    std::map<std::pair<std::string, std::string>, std::string> m_values;
};

}  // namespace partora

/// A configuration file: values under keys such as "/paths/fontpath". Values are UTF-8, since most are paths.
#pragma once

#include "base/clauses.h"
#include "base/files.h"

#include <functional>
#include <memory>

class wxFileConfig;

namespace partora {

/// Holds the file as it was when the object was made; `Flush` writes it back.
class Config {
public:
    /// The user's own configuration.
    Config();
    /// The values installed for all users of the machine. The program never writes them.
    static Config Installed();
    ~Config();

    std::optional<std::string> Read(const std::string& key) const;
    int ReadInt(const std::string& key, int fallback) const;
    std::vector<std::string> Subgroups(const std::string& group) const;

    void Write(const std::string& key, const std::string& value);
    void Write(const std::string& key, int value) { Write(key, std::to_string(value)); }
    void Delete(const std::string& key);
    [[nodiscard]] bool Flush();

private:
    explicit Config(const Path& file);

    Path m_file;
    bool m_unreadable = false;  ///< then it must not be written over
    std::unique_ptr<wxFileConfig> m_values;
};

/// Hands over the clauses of a ".con" file, and deletes the file once `save` has stored them. False when there is no
/// such file or it cannot be parsed: it is then left where it is.
bool ImportOnce(const Path& file, const std::function<void(const Clause&)>& take, const std::function<bool()>& save);

}  // namespace partora

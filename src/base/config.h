/// A configuration file: values under keys such as "/paths/fontpath". Values are UTF-8, since most are paths.
#pragma once

#include "base/clauses.h"
#include "base/files.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class wxFileConfig;
class wxString;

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
    /// The names of the values that stand directly in `group`.
    std::vector<std::string> Entries(const std::string& group) const;

    void Write(const std::string& key, const std::string& value);
    void Write(const std::string& key, int value) { Write(key, std::to_string(value)); }
    void Delete(const std::string& key);
    [[nodiscard]] bool Flush();
    const Path& GetFile() const { return m_file; }
    /// False when the file is there but could not be read: it then holds values that this object does not know.
    bool IsReadable() const { return !m_unreadable; }
    /// Why the last `Flush` failed, in words for the user.
    const std::string& GetFault() const { return m_fault; }

private:
    explicit Config(const Path& file);
    /// One step through the names of a group, as the toolkit takes them.
    using Step = bool (wxFileConfig::*)(wxString&, long&) const;
    std::vector<std::string> List(const std::string& group, Step first, Step next) const;

    Path m_file;
    bool m_unreadable = false;  ///< then it must not be written over
    std::string m_fault;
    std::unique_ptr<wxFileConfig> m_values;
};

/// Keeps the user's other programs from changing the configuration while it lives, so that what is read from it and
/// what is written back in consequence are one step. Never take a second one while holding one.
class ConfigLock {
public:
    ConfigLock();
    ~ConfigLock();
    ConfigLock(const ConfigLock&) = delete;
    ConfigLock& operator=(const ConfigLock&) = delete;

private:
    int m_descriptor;
};

/// What the configuration holds as far as one program knows: the values as it read them or last wrote them. Saving
/// through it writes only what this program changed, so that another one running beside it keeps its own changes.
class ConfigMemory {
public:
    /// Each key with its value, or none for a key that is removed.
    using Values = std::vector<std::pair<std::string, std::optional<std::string>>>;

    /// Takes these as what the configuration holds.
    void Remember(Values values);
    /// Writes the values that differ from what was remembered; with `alsoMissing`, also those the configuration
    /// lacks. False when the configuration could not be written; what was remembered then stays.
    bool SaveChanged(Values values, bool alsoMissing) const;
    /// Reads the configuration and writes back the values that `merge` makes of it, in one step that no other program
    /// can come between. False when the configuration could not be written; what was remembered then stays.
    bool SaveMerged(const std::function<Values(const Config&)>& merge) const;

private:
    bool Store(Config& config, Values values) const;

    mutable std::map<std::string, std::optional<std::string>> m_stored;
};

/// Hands over the clauses of a ".con" file, and deletes the file once `save` has stored them. False when there is no
/// such file or it cannot be parsed: it is then left where it is.
bool ImportOnce(const Path& file, const std::function<void(const Clause&)>& take, const std::function<bool()>& save);

}  // namespace partora

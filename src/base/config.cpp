/*
 * Holds settings in memory as a wxFileConfig and writes the file back whole on Flush. ConfigMemory
 * saves in a fixed order: it takes the lock, reads the file afresh, applies its values, flushes,
 * and only then remembers them. Config takes no lock itself, so a caller that reads and writes
 * directly has to hold a ConfigLock around both to keep out other programs.
 */
#include "base/config.h"

#include "base/directories.h"
#include "base/text.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace partora {

Config::Config() : Config(ConfigDir() / "settings.ini") {}

Config Config::Installed()
{
    return Config(DataDir() / "defaults.ini");
}

Config::Config(const Path& file) : m_file(file)
{
    const wxLogNull skipMalformedLinesQuietly;
    const std::optional<std::string> read = ReadFile(file);
    m_unreadable = !read && FileExists(file);
    const std::string bytes = read.value_or("");
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    // The values are parsed from the stream here and stay tied to no file, so changes reach the
    // disk only through Flush.
    m_values = std::make_unique<wxFileConfig>(stream);
    m_values->SetExpandEnvVars(false);
}

// Defined here because the header only declares wxFileConfig, and the unique_ptr needs the
// complete type to delete it.
Config::~Config() = default;

std::optional<std::string> Config::Read(const std::string& key) const
{
    const wxString name = wxString::FromUTF8(key);
    return m_values->HasEntry(name) ? std::optional(m_values->Read(name).utf8_string()) : std::nullopt;
}

int Config::ReadInt(const std::string& key, int fallback) const
{
    return ParseInt(Read(key).value_or("")).value_or(fallback);
}

std::vector<std::string> Config::Subgroups(const std::string& group) const
{
    return List(group, &wxFileConfig::GetFirstGroup, &wxFileConfig::GetNextGroup);
}

std::vector<std::string> Config::Entries(const std::string& group) const
{
    return List(group, &wxFileConfig::GetFirstEntry, &wxFileConfig::GetNextEntry);
}

std::vector<std::string> Config::List(const std::string& group, Step first, Step next) const
{
    std::vector<std::string> names;
    // SetPath creates a group that is missing, so a mere question about one must stop before it.
    if (group != "/" && !m_values->HasGroup(wxString::FromUTF8(group)))
        return names;
    m_values->SetPath(wxString::FromUTF8(group));
    wxString name;
    long cursor = 0;
    for (bool more = ((*m_values).*first)(name, cursor); more; more = ((*m_values).*next)(name, cursor))
        names.push_back(name.utf8_string());
    // Keys without a leading slash count from the current path, so it has to return to the root.
    m_values->SetPath("/");
    return names;
}

void Config::Write(const std::string& key, const std::string& value)
{
    m_values->Write(wxString::FromUTF8(key), wxString::FromUTF8(value));
}

void Config::Delete(const std::string& key)
{
    if (Read(key))
        m_values->DeleteEntry(wxString::FromUTF8(key));
}

bool Config::Flush()
{
    wxStringOutputStream text;
    if (m_unreadable || !m_values->Save(text, wxConvUTF8)) {
        m_fault = "it cannot be read";
        return false;
    }
    SafeFileWriter writer(m_file);
    if (writer.Write(text.GetString().utf8_string()) && writer.Commit())
        return true;
    m_fault = writer.GetFault();
    return false;
}

ConfigLock::ConfigLock()
{
    // The folder itself is locked, since the file is replaced whole at each write. Where it cannot be locked, the
    // programs go on unguarded, as before there was a lock.
    std::error_code error;
    std::filesystem::create_directories(ConfigDir(), error);
    // Each open gets a lock of its own, so a second ConfigLock in the same process would wait for
    // the first without end. O_CLOEXEC keeps programs started meanwhile from holding the lock
    // further.
    m_descriptor = open(ConfigDir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (m_descriptor >= 0 && flock(m_descriptor, LOCK_EX) != 0 && errno == EINTR) {
    }
}

ConfigLock::~ConfigLock()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

bool ImportOnce(const Path& file, const std::function<void(const Clause&)>& take, const std::function<bool()>& save)
{
    const auto text = ReadFile(file);
    const auto clauses = text ? ParseClauses(*text) : std::nullopt;
    if (!clauses)
        return false;
    for (const Clause& clause : *clauses)
        take(clause);
    std::error_code error;
    // When saving fails the file stays, and a later call hands over the same clauses again. The
    // result is true either way, since it tells only that the clauses were read.
    if (save())
        std::filesystem::remove(file, error);
    return true;
}

void ConfigMemory::Remember(Values values)
{
    for (auto& [key, value] : values)
        m_stored[key] = std::move(value);
}

bool ConfigMemory::SaveChanged(Values values, bool alsoMissing) const
{
    const ConfigLock lock;
    Config config;
    // With "/a" remembered as "1", saving "/a" = "1" and "/b" = "2" writes only "/b"; if another
    // program has set "/a" to "5" meanwhile, that stays. A key that was never remembered is always
    // written.
    std::erase_if(values, [&](const auto& entry) {
        const auto known = m_stored.find(entry.first);
        return known != m_stored.end() && known->second == entry.second && (!alsoMissing || config.Read(entry.first));
    });
    return Store(config, std::move(values));
}

bool ConfigMemory::SaveMerged(const std::function<Values(const Config&)>& merge) const
{
    const ConfigLock lock;
    Config config;
    return Store(config, merge(config));
}

bool ConfigMemory::Store(Config& config, Values values) const
{
    for (const auto& [key, value] : values) {
        if (value)
            config.Write(key, *value);
        else
            config.Delete(key);
    }
    if (!config.Flush())
        return false;
    // Done only after the flush, so that values which did not reach the disk still count as
    // changed at the next save.
    for (auto& [key, value] : values)
        m_stored[key] = std::move(value);
    return true;
}

}  // namespace partora

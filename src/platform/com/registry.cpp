/*
 * Keeps the keys in memory as a flat list, filled from the file by the constructor and written
 * back whole by `Save`. Changes made in between stay in this instance until then. Lookups,
 * creation and removal ignore case, so a key has one entry however it is spelled.
 */
#include "platform/com/registry.h"

#include "base/directories.h"
#include "base/text.h"

namespace com {
namespace {

using namespace partora;

Path RegistryFile()
{
    return ConfigDir() / "classes.reg";
}

}  // namespace

Registry::Registry()
{
    const std::string text = ReadFile(RegistryFile()).value_or("");
    std::string_view key;
    for (const std::string_view untrimmed : SplitLines(text)) {
        const std::string_view line = Trim(untrimmed);
        if (line.starts_with('[') && line.ends_with(']')) {
            key = line.substr(1, line.size() - 2);
            // Makes the key exist even if no values follow; a repeated header continues the
            // earlier entry.
            Create(key);
        } else if (const std::size_t equals = line.find('='); equals != line.npos && !key.empty()) {
            // Splits at the first equals sign: "a=b=c" gives the name "a" and the data "b=c".
            Set(key, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
        }
    }
}

bool Registry::Save() const
{
    std::string text;
    for (const Key& key : m_keys) {
        text += '[' + key.path + "]\n";
        for (const auto& [name, data] : key.values)
            text += name + '=' + data + '\n';
    }
    return WriteFile(RegistryFile(), text);
}

const std::vector<Registry::Value>* Registry::ValuesOf(std::string_view key) const
{
    for (const auto& [path, values] : m_keys) {
        if (EqualsNoCase(path, key))
            return &values;
    }
    return nullptr;
}

std::string Registry::Get(std::string_view key, std::string_view name) const
{
    if (const std::vector<Value>* values = ValuesOf(key)) {
        for (const Value& value : *values) {
            if (EqualsNoCase(value.name, name))
                return value.data;
        }
    }
    return {};
}

Registry::Key& Registry::Create(std::string_view key)
{
    for (Key& existing : m_keys) {
        if (EqualsNoCase(existing.path, key))
            return existing;
    }
    // The reference holds until the list of keys next grows or shrinks.
    return m_keys.emplace_back(Key{std::string(key)});
}

void Registry::Set(std::string_view key, std::string_view name, std::string_view data)
{
    std::vector<Value>& values = Create(key).values;
    std::erase_if(values, [name](const Value& value) { return EqualsNoCase(value.name, name); });
    values.push_back({std::string(name), std::string(data)});
}

void Registry::Remove(std::string_view key)
{
    // The closing backslash spares siblings: removing "A\B" takes "A\B" and "A\B\C" but not
    // "A\BC".
    const std::string branch = ToLower(key) + '\\';
    std::erase_if(m_keys, [&](const Key& other) { return (ToLower(other.path) + '\\').starts_with(branch); });
}

}  // namespace com

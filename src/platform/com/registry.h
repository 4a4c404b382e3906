/// The registry of classes and file types: the file "classes.reg" of the user's configuration folder.
///
/// A key is a path with backslashes and holds named texts. Names match whatever their case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace com {

class Registry {
public:
    /// The name of a key's own value.
    static constexpr std::string_view kDefault = "@";

    struct Value {
        std::string name;
        std::string data;
    };

    /// Reads the file; a missing one is empty.
    Registry();
    [[nodiscard]] bool Save() const;

    /// In the order of their writing. Null when the key does not exist.
    const std::vector<Value>* ValuesOf(std::string_view key) const;
    /// Empty when it does not exist.
    std::string Get(std::string_view key, std::string_view name = kDefault) const;

    void Set(std::string_view key, std::string_view name, std::string_view data);
    /// With all keys below it.
    void Remove(std::string_view key);

private:
    struct Key {
        std::string path;
        std::vector<Value> values;
    };

    Key& Create(std::string_view key);

    std::vector<Key> m_keys;
};

}  // namespace com

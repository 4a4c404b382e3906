/// The words that a file format has for the values of a type. Its reader and its writer share one table.
#pragma once

#include <optional>
#include <string_view>

namespace partora {

template <class T>
struct Named {
    T value;
    const char* name;
};

/// The first name of the value, so that further names are only read; empty when it has none.
template <class T, std::size_t N>
constexpr const char* NameOf(const Named<T> (&table)[N], const std::type_identity_t<T>& value)
{
    for (const Named<T>& row : table) {
        if (row.value == value)
            return row.name;
    }
    return "";
}

template <class T, std::size_t N>
constexpr std::optional<T> ValueOf(const Named<T> (&table)[N], std::string_view name)
{
    for (const Named<T>& row : table) {
        if (name == row.name)
            return row.value;
    }
    return std::nullopt;
}

/// For a plain list of names, whose values are their places.
template <std::size_t N>
constexpr std::optional<int> IndexOfName(const char* const (&names)[N], std::string_view name)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i])
            return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace partora

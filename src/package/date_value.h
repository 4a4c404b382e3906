/// A date of a record, of which only the year, or the year and the month, may be known.
#pragma once

#include <optional>
#include <string>

namespace partora {

/// 0 stands for a field that is not given.
struct DateValue {
    int day = 0, month = 0, year = 0;

    /// A date that cannot exist becomes the empty one.
    void SetDate(int newMonth, int newDay, int newYear);
    bool IsEmpty() const { return *this == DateValue{}; }
    bool operator==(const DateValue&) const = default;

    /// The date as `key` asks for it: `prefix` followed by "-YMD", "-DMY" or "-MDY". None for any other key.
    std::optional<std::string> GetFieldText(const std::string& key, const std::string& prefix) const;
};

}  // namespace partora

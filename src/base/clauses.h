/// The ".con" files in which earlier versions kept their settings: clauses such as `menu(itemID = 3, name = "x").`
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace partora {

struct Clause {
    std::string functor;
    std::map<std::string, std::string, std::less<>> attributes;

    /// Empty when the attribute is missing.
    std::string GetText(std::string_view name) const;
    /// 0 when the attribute is missing or no number.
    int GetInt(std::string_view name) const;
};

/// The clauses in file order; none when the text is malformed anywhere.
std::optional<std::vector<Clause>> ParseClauses(std::string_view text);

}  // namespace partora

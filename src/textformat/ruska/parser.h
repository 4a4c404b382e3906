/// Reads the text of a rule file. docs/formatting-rules.md describes the language.
#pragma once

#include "textformat/ruska/rule_set.h"

namespace partora::ruska {

struct ParsedRules {
    std::optional<RuleSet> rules;  ///< none after a syntax error, or when the memory ran out
    int errorLine = 0;
    std::string messages;  ///< for the standard output
};

ParsedRules ParseRules(std::string_view text);

}  // namespace partora::ruska

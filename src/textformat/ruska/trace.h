/// The texts that show a user why a rule did or did not apply.
#pragma once

#include "textformat/ruska/conditions.h"

namespace partora::ruska {

/// Whether the condition held, and how it reads.
std::string TraceCondition(const RuskaCondition& condition, bool held);

/// Every condition that could be asked in the situation, with its answer.
std::string RuskaStateDump(const Situation& situation);

}  // namespace partora::ruska

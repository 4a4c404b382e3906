/// The texts that show a user why a rule did or did not apply.
#pragma once

#include "textformat/ruska/conditions.h"

namespace partora::ruska {

/// Whether the condition held, and how it reads. A chord is asked for no range of heights: that answer has no line.
std::string TraceCondition(const RuskaCondition& condition, bool held, const Situation& situation);

/// Every condition that could be asked in the situation, with its answer.
std::string RuskaStateDump(const Situation& situation);

}  // namespace partora::ruska

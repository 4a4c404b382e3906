/// The texts that show a user why a rule did or did not apply.
#pragma once

#include "textformat/ruska/conditions.h"

namespace partora::ruska {

/// Whether the rules show what they do: while insertion is traced, or the current view has tracing armed.
bool IsRuleDebugging();

/// Whether the condition held, and how it reads. A chord is asked for no range of heights: that answer has no line.
/// A range of heights tells its bounds only while the rules are debugged, a test without a line of its own only its
/// answer.
std::string TraceCondition(const RuskaCondition& condition, bool held, const Situation& situation);

/// Every condition that could be asked in the situation, with its answer.
std::string RuskaStateDump(const Situation& situation);

}  // namespace partora::ruska

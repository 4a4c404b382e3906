/// The dialogs in which the user enters what to search for. Each answers notes in their text form, or nothing.
#pragma once

#include <optional>
#include <string>

namespace partora::analysis {

std::optional<std::string> RunTextQueryDialog();
/// A keyboard from G3 to C6.
std::optional<std::string> RunMelodicQueryDialog();
/// Seven note values, a dot and a tie.
std::optional<std::string> RunRhythmQueryDialog();

}  // namespace partora::analysis

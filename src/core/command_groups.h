/// The program-wide on/off states of the command groups. A palette button and a kind of symbol each belong to one
/// group; a button of a group that is off ignores clicks and is drawn greyed.
#pragma once

namespace partora::CommandGroups {

/// Buttons of group 0 always react.
constexpr int kAlwaysEnabled = 0;
/// The group whose buttons never react and whose symbols are never deleted.
constexpr int kNeverEnabled = 37;
constexpr int kCount = 36;

/// Switches every group on, as they are at start.
void InitStates();
/// 2 for a group that is on, 0 for one that is off; group 0 is always on and `kNeverEnabled` never.
int GetState(int group);

}  // namespace partora::CommandGroups

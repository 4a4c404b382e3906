/// What the chord editor does with an exception that no handler caught.
#pragma once

namespace fretmap {

constexpr const char* kProgramTitle = "Chord Editor";

/// Shows the exception being handled in a box under the program's title; call it only inside a catch block.
void ShowUnforeseen();

}  // namespace fretmap

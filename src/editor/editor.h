/// The door of the score editor: the application starts it, opens scores in it and closes it.
#pragma once

#include "editor/lectern/image_score.h"

#include <memory>

namespace partora {

class Package;

/// Once, after the error messages are loaded.
void InitEditor();
/// Closes every score frame and palette, and forgets the package and the action log. Due before the score or the
/// package goes.
void CloseEditor();

/// Opens a frame on the full score (part 0) or on one part of the open score, and makes it the current view.
/// False, and the user is told, when there is no such part or no free view.
bool OpenSymbolicView(Package* package, int part);
/// The same for either kind of score: with an `image` the frame shows that, and owns it.
bool Main(Package* package, std::unique_ptr<ImageScore> image, int part);

/// Stores the places of the current frame, its synchroniser and the open palettes in the workspace.
void SaveLayout();

}  // namespace partora

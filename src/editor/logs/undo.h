/// What an undo looks for in the score: undoing restores no saved state, it runs the inverse of a logged command.
#pragma once

#include "core/graphics/draw_object.h"
#include "editor/logs/log_entry.h"

namespace partora {

/// The figure, sign or spanner that a logged command inserted; null when it is gone, or the command inserted none.
DrawObject* FindInserted(const EditCommand& logged);

/// The innermost of a path's figure numbers.
int GetFigureNumber(const SelectionPath& path);

}  // namespace partora

/// Undoing restores no saved state: it builds the inverse of a logged command and runs that as any other.
#pragma once

#include "core/graphics/draw_object.h"
#include "editor/logs/log_entry.h"

namespace partora {

/// False, and the user is told, when the score no longer allows it. The log grows by what the inverse does.
bool Undo(EditCommand logged, const std::vector<LogEntry>& log);

/// The figure, sign or spanner that a logged command inserted; null when it is gone, or the command inserted none.
DrawObject* FindInserted(const EditCommand& logged);

/// The innermost of a path's figure numbers.
int GetFigureNumber(const SelectionPath& path);

}  // namespace partora

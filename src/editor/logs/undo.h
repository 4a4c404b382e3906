/// What an undo looks for in the score: undoing restores no saved state, it runs the inverse of a logged command.
#pragma once

#include "core/graphics/draw_object.h"
#include "editor/logs/log_entry.h"

namespace partora {

/// The figure, sign or spanner that a logged command inserted; null when it is gone, or the command inserted none.
DrawObject* FindInserted(const EditCommand& logged);

/// The single note that a path names, also when it has since become part of a chord.
Figura* FindFigure(const SelectionPath& path);
/// What holds the signs of a figure: the chord of a note in one, unless the sign is an accidental or a finger, which
/// belong to one head.
Figura* FindSignHolder(const EditCommand& logged);

/// The innermost of a path's figure numbers.
int GetFigureNumber(const SelectionPath& path);

}  // namespace partora

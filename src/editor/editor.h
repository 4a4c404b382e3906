/// The door of the score editor: the application starts it, opens scores in it and closes it.
#pragma once

#include "editor/lectern/image_score.h"

#include <bitset>
#include <memory>
#include <string>

namespace partora {

class Package;
class wxVORozodFrame;

/// The editor starts in stages: when the program starts (after the error messages are loaded), before each score that
/// the package tree opens, and when the program exits.
enum class EditorStage { Start = 0, OpenScore = 1, Exit = 2 };

/// What one run of the program has done with the editor.
struct EditorRun {
    std::bitset<3> stagesDone;
    bool scoreViewOpened = false;
    /// The room that a score view has to draw in: from the remembered place of score windows at the start, from the
    /// drawing size of the frame that opened last afterwards.
    int LayoutWidth = 0;
    int LayoutHeight = 0;
};

/// Each stage runs once; a later call with a stage that has run does nothing.
void InitEditor(EditorStage stage);
/// Closes every score frame and palette, and forgets the package and the action log. Due before the score or the
/// package goes. Always true.
bool CloseEditor();

/// The package whose parts the score tells of, and whose files the views work on; null for none.
void SetEditorPackage(Package* package);

/// Opens a frame on the full score (part 0) or on one part of the open score, and makes it the current view.
/// False, and the user is told, when there is no such part or no free view.
bool OpenSymbolicView(Package* package, int part);
/// The same for either kind of score: with an `image` the frame shows that, and owns it.
bool Main(Package* package, std::unique_ptr<ImageScore> image, int part);

/// Opens a frame on the full score (part 0) or on one part, titled, and makes it the current view. There must be a
/// free view and such a part. Null, and reported, when its window and score cannot be made for want of memory.
wxVORozodFrame* OpenScoreFrame(std::unique_ptr<ImageScore> image, int part, const std::string& title);

/// True once a score view has opened in this run of the program.
bool ScoreViewOpened();

/// The package tree tells the editor that a part was added there; the editor says so and adds nothing.
void NotifyPartAdded(int count, const std::string& name);

/// Stores the places of the current frame, its synchroniser and the open palettes in the workspace.
void SaveLayout();

}  // namespace partora

/// The menu commands that work on whole parts or the whole score, and that bring it in or out.
#pragma once

namespace partora::KeboMenu {

int NewPart();
int JoinParts();
int MergeParts();
int ShowHiddenParts();
int ViewLayer();
int CompressMeasures(bool on);
int Transposition();

/// A lyric belongs to a part, which the click names; a part view offers none of these.
int NewLyric();
int EditLyric();
int HideLyric();
int SelectLyric();

void AutoBeam();
void AutoStems();

void ImportMidi();
int OutputMidi();
int Orchestration();
void Synchronization();
void Print();
void PrintParameters();

}  // namespace partora::KeboMenu

/// The menu commands that work on whole parts or the whole score, and that bring it in or out.
#pragma once

namespace partora::KeboMenu {

void NewPart();
void JoinParts();
void MergeParts();
void ShowHiddenParts();
void ViewLayer();
void CompressMeasures(bool on);
void Transposition();

/// A lyric belongs to a part, which the click names; a part view offers none of these.
void NewLyric();
void EditLyric();
void HideLyric();
void SelectLyric();

void AutoBeam();
void AutoStems();

void ImportMidi();
void OutputMidi();
void Orchestration();
void Synchronization();
void Print();
void PrintParameters();

}  // namespace partora::KeboMenu

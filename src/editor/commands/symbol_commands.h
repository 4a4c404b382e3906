/// The symbol commands that ask the user for a value before they wait for a click. A cancelled question sends nothing.
#pragma once

namespace partora::KeboMenu {

void TimeSignature();
void KeySignature();
int Metronome();
void Dynamics();
void FretBoards();
int GenericText();
int Annotation();
/// Boxes on the printed page; only the print view has them.
int InsertPageText();
int InsertPageImage();

void GenericRest();
void RepeatMeasure();
void Tuplets();
int ChangeRefrain();
void Tremolo();
void Suddivisione();
int Scansione();
int JumpText();
int DaCapo();
int DaSegno();
void PartName();

}  // namespace partora::KeboMenu

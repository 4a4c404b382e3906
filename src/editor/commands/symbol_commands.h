/// The symbol commands that ask the user for a value before they wait for a click. A cancelled question sends nothing.
#pragma once

namespace partora::KeboMenu {

int TimeSignature();
int KeySignature();
int Metronome();
int Dynamics();
int FretBoards();
int GenericText();
int Annotation();
/// Boxes on the printed page; only the print view has them.
int InsertPageText();
int InsertPageImage();

int GenericRest();
int RepeatMeasure();
int Tuplets();
int ChangeRefrain();
int Tremolo();
int Suddivisione();
int Scansione();
int JumpText();
int DaCapo();
int DaSegno();
int PartName();

}  // namespace partora::KeboMenu

/// The symbol commands that ask the user for a value before they wait for a click. A cancelled question sends nothing.
#pragma once

namespace partora::KeboMenu {

void TimeSignature();
void KeySignature();
void Metronome();
void Dynamics();
void FretBoards();
void GenericText();
void Annotation();
/// Boxes on the printed page; only the print view has them.
void InsertPageText();
void InsertPageImage();

void GenericRest();
void RepeatMeasure();
void Tuplets();
void ChangeRefrain();
void Tremolo();
void Suddivisione();
void Scansione();
void JumpText();
void DaCapo();
void DaSegno();
void PartName();

}  // namespace partora::KeboMenu

/// The menu commands and tools that change how a view shows its score.
#pragma once

#include "core/command_id.h"

namespace partora::KeboMenu {

void ComputerView();
void PrintView();
void ComputerViewParameters();
void ToggleLineBreaking();
void ToggleAutoBeaming();
void ToggleInvisibleFigures();
void ToggleAnchorages();
/// `command` widens or narrows.
void ChangeSpace(Cmd command);

void SeeBarlines(bool on);
int FitImageToWindow();
void JumpToSymbolic();
void JumpToImage();
int SeeLink(bool on);
int EditLink(bool on);

void EditRuska();
void ReloadRuska();
void DebugRuskaInsertion();
void DebugRuskaPositioning();

}  // namespace partora::KeboMenu

// The interface's part of the check of the world's kept state (mission/StateCheck.h):
// the player's selection.
#pragma once

// Adds the selection's check to the state check: every selected entry is one of the
// interface's controls or the icon of a live world object; a selected flying icon stands for a live world object whose
// icon it is; the army manager's count of selected armies is the number of selected
// army icons.
void InstallSelectionStateCheck();

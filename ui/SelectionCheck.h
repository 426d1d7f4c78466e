// The interface's part of the check of the world's kept state (mission/StateCheck.h):
// the player's selection.
#pragma once

// Adds the selection's check to the state check: every selected entry is one of the
// interface's controls or the icon of a live world object, and a selected flying icon
// stands for a live world object whose icon it is. (The army manager's count of
// selected armies is not compared: the right click sets it to 0 and may keep the
// selection, armies included, and nothing reads it.)
void InstallSelectionStateCheck();

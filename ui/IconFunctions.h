// What the flying icons do: the rows of the function table for the icons of groups,
// beetle groups, armies, anthills, queen groups, resource zones, anthill rooms,
// crossings and worker groups. Through them the player selects his groups and armies
// by their icons, designates targets, starts dragging the selection, has a beetle
// group carry a group, sends a princess to an orphaned queen room, lets his workers
// harvest a zone or stop, turns the camera to an object, and sees each object's state
// drawn on its icon.
#pragma once
#include <cstdint>

// Installs the icon rows (3, 15, 16, 23, 26, 27, 31, 34, 35) in the function table;
// called by C_CONTROL_MANAGER_InitPack once the table's defaults are set.
void InstallIconFunctionRows();

// The cursor shape that the room icon remembered when it showed shape 9; -1 for none.
extern int32_t iRoomIconSavedShape;

// The victory of a mission, from the scenario script or the tester's console.
#pragma once

// Opens the menus at the end of the frame on the victory page and, outside tutorials
// and network games, removes the player's last game, which is from before the win;
// outside a skirmish the current mission, when it is one of the level list, is marked
// completed and the player's progress written.
void WinLevel();

// Whether the player's last game follows this mission: not in a tutorial, nor in a
// network game, which no one player can take up again alone.
bool MissionKeepsALastGame();

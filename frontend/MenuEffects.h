// What the menus' effects leave for the rest of the game once the menus are gone.
#pragma once

#include "core/GameSettings.h"

// The load effect: ".\SAVEGAME\" + player + "\" + name + ".SAV" becomes the saved
// game to load, the loading flag is set and the game loop runs, so that the next
// mission start loads it. False, with nothing changed, without a player, a save/load
// object or a name.
bool LaunchSavedGame(const char* saveName);

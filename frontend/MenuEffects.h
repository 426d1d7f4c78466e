// What the menus' effects leave for the rest of the game once the menus are gone.
#pragma once

#include "core/GameSettings.h"

// The load effect: ".\SAVEGAME\" + player + "\" + name + ".SAV" becomes the saved
// game to load, the loading flag is set and the game loop runs, so that the next
// mission start loads it. False, with nothing changed, without a player, a save/load
// object or a name.
bool LaunchSavedGame(const char* saveName);

// The level the map-by-number effect starts: its index in the level list.
extern int iMapNumber;

// The save effect: the game is saved as ".\SAVEGAME\" + player + "\" + name + ".SAV",
// which becomes the saved-game path. Least body until whole games are saved: it
// records its call and saves nothing (false).
bool SaveNamedGame(const char* saveName);

// Whether the player's "LastSave.SAV" exists, so that the current campaign can go on.
bool LastSaveExists();

// The sound kernel's stop of every sound (nothing without a kernel).
void StopAllSoundsForMenus();
// The ambient manager's reset (nothing without one).
void ResetSoundManageForMenus();
// Least bodies until their subsystems are built; each records its call.
// The skirmish, lobby, connection and player-name effects of the menus (by effect index).
void MenuNetworkEffect(int effect);
// RESUME in a network game: the menu signal to every player.
void SendMenuSignal();
// The menu state's start of a skirmish map and of a network game.
void LaunchSkirmishMap();
void LaunchMultiGame();

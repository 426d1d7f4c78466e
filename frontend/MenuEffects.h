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

// Whether a name typed for a save or a player can be used as it is: a plain file
// name of one path component.
bool IsSafeSaveName(const char* name);

// The save effect: the game is saved as ".\SAVEGAME\" + player + "\" + name + ".SAV",
// which becomes the saved-game path. A save that is refused or fails shows why in a
// box naming the file. False without a player, a save/load object or a safe name.
bool SaveNamedGame(const char* saveName);

// The new-player effect: the name becomes the player, whose progress is loaded; a
// name typed rather than picked from the list gets its save folder and a line of
// ".\INI\PlayerNames.txt". False, with nothing done, for an empty or unsafe name.
bool NewPlayerName(const char* name, bool pickedFromList);
// The erase effect: the player's line leaves ".\INI\PlayerNames.txt" (every line that
// names it, whatever its case), its saved games and its folder are removed. False, with
// nothing done, for an empty or unsafe player name or a names file of more than 1024
// lines.
bool ErasePlayerName();
enum { PLAYER_NAMES_MAX = 1024 };

// Whether the player's "LastSave.SAV" exists, so that the current campaign can go on.
bool LastSaveExists();

// The sound kernel's stop of every sound (nothing without a kernel).
void StopAllSoundsForMenus();
// The ambient manager's reset (nothing without one).
void ResetSoundManageForMenus();
// Least bodies until their subsystems are built; each records its call.
// The lobby, connection and session effects of the menus (by effect index).
void MenuNetworkEffect(int effect);
// RESUME in a network game: the menu signal to every player.
void SendMenuSignal();
// The menu state's start of a skirmish map and of a network game.
void LaunchSkirmishMap();
void LaunchMultiGame();

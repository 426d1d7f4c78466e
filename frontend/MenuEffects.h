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
// The network game's set-up that the lobby builds and the start of a network game
// hands on: option flags (1 unit generation, 2 hunger, 4 predator kill, 8 queen kill),
// the players, the starting units, the predator kills, the queen-kill time in ms and
// the teams of the eight slots.
enum {
  MULTI_UNITGENERATION = 1,
  MULTI_HUNGER = 2,
  MULTI_PREDATORKILL = 4,
  MULTI_QUEENKILL = 8,
  MULTIGAME_NB_SLOTS = 8,
};
struct S_MULTIGAME_SETUP {
  int iFlags = 0;
  int iNbPlayers = 0;
  int iStartingUnits = 0;
  int iPredatorKill = 0;
  int iQueenKillMs = 0;
  int Teams[MULTIGAME_NB_SLOTS] = {};
};
extern S_MULTIGAME_SETUP MultiGameSetup;
// A network game's option was changed: the host's settings go to every player at the
// end of the frame (once a check-scroll is no longer dragged).
extern BYTE bGameSettingsChanged;

// The skirmish map szSkirmishMap made the level the mission state starts next, as a
// one-player game that opens on the surface.
void SelectSkirmishMap();
// The menu state's start of the skirmish map chosen on the set-up page: false, with
// the menus kept, when the level list does not know it.
bool LaunchSkirmishMap();

// RESUME in a network game: the menu signal to every player.
void SendMenuSignal();
// The start of a network game on this machine, from the lobby or without the menus:
// the level named by the mission name, the game's set-up built from `setup`, on the
// host the game started for the players `ids` (the eight lobby slots, 0 where empty)
// and the other machines told, then the mission in place of the menus. False, with
// the menus kept, without a session manager or when the host cannot start the game.
bool StartMultiGame(const S_MULTIGAME_SETUP& setup, const int ids[MULTIGAME_NB_SLOTS]);
// A lobby text to every other player; until the chat is built it is only shown in the
// local lobby under the player's name.
void SendLobbyText(const char* text);
// The network resynchronisation prepared when another player's menu signal sends the
// menus back to the game.
void PrepareResynchRestartForMenus();

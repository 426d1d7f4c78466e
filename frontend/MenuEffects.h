// What the menus' effects leave for the rest of the game once the menus are gone.
#pragma once

#include <cstdint>

#include "platform/win/Win.h"

enum { SAVED_GAME_PATH_LENGTH = 256, NB_SKIRMISH_SLOTS = 8, NB_SKIRMISH_AI = 8 };

// 1 for a single-player mission; 1 while a campaign mission is played.
extern BYTE bAloneMission;
extern BYTE bCampaign;
// The skirmish's computer players: race indices 0-7, iNbElementInArray of them.
extern int32_t iNombreIA[NB_SKIRMISH_AI];
extern int32_t iNbElementInArray;

// The saved game the mission state loads while the loading flag is set: a named
// save, or the player's last game.
extern char szSavedGamePath[SAVED_GAME_PATH_LENGTH];

// The load effect: ".\SAVEGAME\" + player + "\" + name + ".SAV" becomes the saved
// game to load, the loading flag is set and the game loop runs, so that the next
// mission start loads it. False, with nothing changed, without a player, a save/load
// object or a name.
bool LaunchSavedGame(const char* saveName);

// The skirmish set-up's alliance boxes: one choice per camp slot (1 checked), and the
// number of slots the map has. The mission start allies the checked computer camps
// with the player.
extern int32_t SkirmishAlliances[NB_SKIRMISH_SLOTS];
extern int32_t iNbSkirmishAlliances;

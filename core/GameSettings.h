// What the player chose in the menus and the preferences files, read by the game's
// rules as well as by the interface. The menus write these; the simulation only
// reads them, so they live below both.
#pragma once

#include <cstdint>

#include "platform/win/Win.h"

// The difficulty level: 1 "Mode Escargot", 2 "Mode Frelon", 3 "Mode Salamandre". The
// insect features read it when a mission builds them.
extern int Difficulty;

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

// The skirmish set-up's alliance boxes: one choice per camp slot (1 checked), and the
// number of slots the map has. The mission start allies the checked computer camps
// with the player.
extern int32_t SkirmishAlliances[NB_SKIRMISH_SLOTS];
extern int32_t iNbSkirmishAlliances;

// Page identifiers of MENUS.INI [GENERAL], -1 when it does not name them. The game
// names the page the menus open on when a mission ends or winter comes.
extern int StartPage, MainPage, WinterPage, BriefingPage, VictoryPage, VictoryMultiPage, DefeatPage, DefeatMultiPage,
    SoloMenuPage, ActorMultiMenuPage, PassifMasterMultiMenuPage, PassifGuestMultiMenuPage, InternetGuestPage,
    InternetMasterPage, DisconnectedPage, ResynchroPage, ConfirmQuitPage;

// MenuPreferences.ini [Parameters] LOWDETAILGROUND: 1 shows each ground family by its
// first kind.
extern int LOWDETAILGROUND;
// MenuPreferences.ini [Parameters] LIGHTMAP: 1 turns on the anthill view's light map.
extern int LIGHTMAP;
// MenuPreferences.ini [Parameters] PLAYERNAME: the player, whose save folder is
// ".\SAVEGAME\" + name; empty (no player) saves nothing.
extern char szPlayerName[64];

// The fog-of-war option: 1 at start; while it is on, the player sees nothing of what
// the fog hides (another camp's anthill rooms stay dark until the player goes in).
extern uint8_t FogOfWarOption;

// The 25 text lines of 128 characters that a menu page's TEXT control shows as they are:
// the winter report fills them before the menus open on its page.
enum { NB_MENU_TEXT_LINES = 25, MENU_TEXT_LINE_LENGTH = 128 };
extern char MenuTextLines[NB_MENU_TEXT_LINES][MENU_TEXT_LINE_LENGTH];
void ClearMenuTextLines();

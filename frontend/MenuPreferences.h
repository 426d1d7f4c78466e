// The front end's preferences and the page identifiers of MENUS.INI [GENERAL]
// (least form until the front end is built: only the page identifiers are read).
#pragma once
#include "render/S3DEngineServices.h"

// Page identifiers, -1 when MENUS.INI does not name them.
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

void LoadMenuPreferences();
void SaveMenuPreferences();

// The preferences that drawing follows. Least body until the menu preferences are
// read: NIGHTEFFECTS is 0.
class cDrawingPreferences : public IDrawingPreferences {
 public:
  int GetNightEffects() override;
};

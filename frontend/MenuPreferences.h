// The player's settings of MenuPreferences.ini [Parameters], read once at program
// start and written back once at its end, and the page identifiers of MENUS.INI
// [GENERAL]. The menus edit the settings through their variable bindings.
#pragma once
#include <cstdint>
#include <vector>

#include "core/GameSettings.h"
#include "render/S3DEngineServices.h"
#include "sound/SoundKernel.h"

// The page identifiers that only the front end looks for, -1 when MENUS.INI does not
// name them.
extern int EncyclopediaPage, CampaignChoicePage, Campaign1Page, Campaign2Page, Campaign3Page, SkirmishConfigPage;

// [Parameters] beside those the game's modules read (volumes: sound/SoundKernel.h;
// LIGHTMAP, LOWDETAILGROUND, PLAYERNAME: core/GameSettings.h).
extern int WEATHEREFFECTS, NIGHTEFFECTS, SELFILLUMMODE, HIGHMINIMAPDETAILS, ACTIONCOMMENTS, INVERTEDROTATION,
    DEACTIVATEPLANTS;
// The whole-anthill map shows the rooms as miniatures: set, with the minimap's
// smoothing, when the menus change the minimap detail (its bit 0).
extern uint8_t bMiniatureRooms;
enum { MENU_PREFERENCE_TEXT_LENGTH = 64 };
extern char szSessionName[MENU_PREFERENCE_TEXT_LENGTH];
extern char szIPAddress[MENU_PREFERENCE_TEXT_LENGTH];
extern char szPhoneNumber[MENU_PREFERENCE_TEXT_LENGTH];
// The options of a network game: the flags and the numbers they switch on.
extern int BFOGOFWAR, BHUNGER, BUNITGENERATION, BSTARTINGUNITS, BPREDATORKILL, BQUEENKILL;
extern int STARTINGUNITS, PREDATORKILL, QUEENKILL;

// The longest queen-kill time, in minutes.
inline constexpr int MAX_QUEENKILL_MINUTES = 35000;

// Reads every setting (a missing file or key gives its default; volumes are held to
// 0..100, counts to 0 or more, the queen-kill time to 0..35000 minutes), applies the
// volumes to the mixer, reads the page identifiers and opens the menus on StartPage.
void LoadMenuPreferences();
// Writes every setting into ".\ini\MenuPreferences.ini": numbers as they are, texts in
// double quotes so that blanks survive. False when a write failed (the failure is
// named on stderr); the writes stop there, as the next ones would fail the same way.
bool SaveMenuPreferences();

// A page identifier and the MENUS.INI [GENERAL] key that names it.
struct S_NAMED_MENU_PAGE {
  const char* key;
  int* page;
};
// Every page identifier LoadMenuPreferences reads, in [GENERAL]'s order.
const std::vector<S_NAMED_MENU_PAGE>& NamedMenuPages();

// The variable a key of [Parameters] names (a number or a text), null for another
// name: what a menu control bound to that name edits.
int* FindMenuPreferenceNumber(const char* key);
char* FindMenuPreferenceText(const char* key);

// The preferences that drawing follows.
class cDrawingPreferences : public IDrawingPreferences {
 public:
  int GetNightEffects() override;
};

// The menus' activity and page, for the CD music (its bodies are the menu object's:
// frontend/Menus.cpp).
class cMenuMusicState : public IMenuMusicState {
 public:
  bool AreMenusActive() const override;
  int GetCurrentMenuPage() const override;
};

/*
 * Gives the menu choices and preferences their starting values, before any menu or preferences
 * file sets them. The only behaviour here is the reset of the menu text lines.
 */
#include "core/GameSettings.h"

int Difficulty = 2;

BYTE bAloneMission = 0;
BYTE bCampaign = 0;
int32_t iNombreIA[NB_SKIRMISH_AI] = {};
int32_t iNbElementInArray = 0;
char szSavedGamePath[SAVED_GAME_PATH_LENGTH] = {};
int32_t SkirmishAlliances[NB_SKIRMISH_SLOTS] = {};
int32_t iNbSkirmishAlliances = 0;

int StartPage = -1, MainPage = -1, WinterPage = -1, BriefingPage = -1, VictoryPage = -1, VictoryMultiPage = -1,
    DefeatPage = -1, DefeatMultiPage = -1, SoloMenuPage = -1, ActorMultiMenuPage = -1, PassifMasterMultiMenuPage = -1,
    PassifGuestMultiMenuPage = -1, InternetGuestPage = -1, InternetMasterPage = -1, DisconnectedPage = -1,
    ResynchroPage = -1, ConfirmQuitPage = -1;
int LOWDETAILGROUND = 0;
int LIGHTMAP = 0;
char szPlayerName[64] = {};

uint8_t FogOfWarOption = 1;

char MenuTextLines[NB_MENU_TEXT_LINES][MENU_TEXT_LINE_LENGTH] = {};

void ClearMenuTextLines() {
  // A zero first character makes each line an empty string; the rest of its 128 bytes keeps its
  // old text.
  for (auto& line : MenuTextLines) line[0] = 0;
}

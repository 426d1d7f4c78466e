#include "frontend/MenuPreferences.h"

#include "core/IniFile.h"
#include "core/StubCalls.h"

int StartPage = -1, MainPage = -1, WinterPage = -1, BriefingPage = -1, VictoryPage = -1, VictoryMultiPage = -1,
    DefeatPage = -1, DefeatMultiPage = -1, SoloMenuPage = -1, ActorMultiMenuPage = -1, PassifMasterMultiMenuPage = -1,
    PassifGuestMultiMenuPage = -1, InternetGuestPage = -1, InternetMasterPage = -1, DisconnectedPage = -1,
    ResynchroPage = -1, ConfirmQuitPage = -1;
int LOWDETAILGROUND = 0;
int LIGHTMAP = 0;
char szPlayerName[64] = {};

void LoadMenuPreferences() {
  cIniFile preferences("MenuPreferences.ini", nullptr, 64);
  LIGHTMAP = preferences.GetInt("Parameters", "LIGHTMAP", 0);
  LOWDETAILGROUND = preferences.GetInt("Parameters", "LOWDETAILGROUND", 0);
  preferences.GetString("Parameters", "PLAYERNAME", "", szPlayerName);
  cIniFile menus("MENUS.INI", nullptr, 1024);
  struct {
    const char* key;
    int* page;
  } pages[] = {{"StartPage", &StartPage},
               {"MainPage", &MainPage},
               {"WinterPage", &WinterPage},
               {"BriefingPage", &BriefingPage},
               {"VictoryPage", &VictoryPage},
               {"VictoryMultiPage", &VictoryMultiPage},
               {"DefeatPage", &DefeatPage},
               {"DefeatMultiPage", &DefeatMultiPage},
               {"SoloMenuPage", &SoloMenuPage},
               {"ActorMultiMenuPage", &ActorMultiMenuPage},
               {"PassifMasterMultiMenuPage", &PassifMasterMultiMenuPage},
               {"PassifGuestMultiMenuPage", &PassifGuestMultiMenuPage},
               {"InternetGuestPage", &InternetGuestPage},
               {"InternetMasterPage", &InternetMasterPage},
               {"DisconnectedPage", &DisconnectedPage},
               {"ResynchroPage", &ResynchroPage},
               {"ConfirmQuitPage", &ConfirmQuitPage}};
  for (auto& p : pages) *p.page = menus.GetInt("GENERAL", p.key, -1);
}

void SaveMenuPreferences() {}

int cDrawingPreferences::GetNightEffects() {
  NoteStubCall("cDrawingPreferences::GetNightEffects");
  return 0;
}

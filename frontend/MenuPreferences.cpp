#include "frontend/MenuPreferences.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/StubCalls.h"

int EncyclopediaPage = -1, CampaignChoicePage = -1, Campaign1Page = -1, Campaign2Page = -1, Campaign3Page = -1,
    SkirmishConfigPage = -1;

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
               {"ConfirmQuitPage", &ConfirmQuitPage},
               {"EncyclopediaPage", &EncyclopediaPage},
               {"CampaignChoicePage", &CampaignChoicePage},
               {"Campaign1Page", &Campaign1Page},
               {"Campaign2Page", &Campaign2Page},
               {"Campaign3Page", &Campaign3Page},
               {"SkirmishConfigPage", &SkirmishConfigPage}};
  for (auto& p : pages) *p.page = menus.GetInt("GENERAL", p.key, -1);
  iNextPage = StartPage;
}

void SaveMenuPreferences() {}

int cDrawingPreferences::GetNightEffects() {
  NoteStubCall("cDrawingPreferences::GetNightEffects");
  return 0;
}

/*
 * Keeps the menu settings in plain globals and moves them to and from the ini file through one
 * table, kPreferences. LoadMenuPreferences fills the globals, SaveMenuPreferences writes the same
 * entries back, and the two lookups hand out pointers to them, so a value edited through such a
 * pointer is what the next save writes. Page identifiers take a separate path: they come from
 * MENUS.INI through NamedMenuPages and are not saved. Loading belongs before the menu object is
 * created, as its constructor reads iNextPage.
 */
#include "frontend/MenuPreferences.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Globals.h"
#include "core/IniFile.h"
#include "platform/win/Profile.h"

int EncyclopediaPage = -1, CampaignChoicePage = -1, Campaign1Page = -1, Campaign2Page = -1, Campaign3Page = -1,
    SkirmishConfigPage = -1;

int WEATHEREFFECTS = 0, NIGHTEFFECTS = 0, SELFILLUMMODE = 0, HIGHMINIMAPDETAILS = 0, ACTIONCOMMENTS = 0,
    INVERTEDROTATION = 0, DEACTIVATEPLANTS = 0;
// Has no entry in kPreferences, so it is neither loaded nor saved here.
uint8_t bMiniatureRooms = 0;
char szSessionName[MENU_PREFERENCE_TEXT_LENGTH] = "GAME";
char szIPAddress[MENU_PREFERENCE_TEXT_LENGTH] = "255.255.255.255";
char szPhoneNumber[MENU_PREFERENCE_TEXT_LENGTH] = "00.00.00.00.00";
int BFOGOFWAR = 0, BHUNGER = 0, BUNITGENERATION = 0, BSTARTINGUNITS = 0, BPREDATORKILL = 0, BQUEENKILL = 0;
int STARTINGUNITS = 0, PREDATORKILL = 0, QUEENKILL = 0;

namespace {

// One key of [Parameters]: a number with its bounds, or a text with its default.
struct Preference {
  const char* key;
  // Each entry sets exactly one of number and text; loading, saving and the lookups tell the kind
  // by which pointer is not null.
  int* number;
  // Inclusive bounds, applied on loading but not on saving. A missing number reads as 0, so 0 has
  // to lie within them to remain the default.
  int low;
  int high;
  // Must point to MENU_PREFERENCE_TEXT_LENGTH bytes, the capacity that loading passes for each
  // text.
  char* text;
  const char* textDefault;
};

constexpr int kPercent = 100;

// In the order the file is written.
const Preference kPreferences[] = {
    {"GLOBALSOUNDVOLUME", &GLOBALSOUNDVOLUME, 0, kPercent, nullptr, nullptr},
    {"SFXSOUNDVOLUME", &SFXSOUNDVOLUME, 0, kPercent, nullptr, nullptr},
    {"CDSOUNDVOLUME", &CDSOUNDVOLUME, 0, kPercent, nullptr, nullptr},
    {"WEATHEREFFECTS", &WEATHEREFFECTS, INT_MIN, INT_MAX, nullptr, nullptr},
    {"NIGHTEFFECTS", &NIGHTEFFECTS, INT_MIN, INT_MAX, nullptr, nullptr},
    {"SELFILLUMMODE", &SELFILLUMMODE, INT_MIN, INT_MAX, nullptr, nullptr},
    {"LIGHTMAP", &LIGHTMAP, INT_MIN, INT_MAX, nullptr, nullptr},
    {"HIGHMINIMAPDETAILS", &HIGHMINIMAPDETAILS, INT_MIN, INT_MAX, nullptr, nullptr},
    {"ACTIONCOMMENTS", &ACTIONCOMMENTS, INT_MIN, INT_MAX, nullptr, nullptr},
    {"INVERTEDROTATION", &INVERTEDROTATION, INT_MIN, INT_MAX, nullptr, nullptr},
    {"DEACTIVATEPLANTS", &DEACTIVATEPLANTS, INT_MIN, INT_MAX, nullptr, nullptr},
    {"LOWDETAILGROUND", &LOWDETAILGROUND, INT_MIN, INT_MAX, nullptr, nullptr},
    {"PLAYERNAME", nullptr, 0, 0, szPlayerName, ""},
    {"SESSIONNAME", nullptr, 0, 0, szSessionName, "GAME"},
    {"IPADDRESS", nullptr, 0, 0, szIPAddress, "255.255.255.255"},
    {"PHONENUMBER", nullptr, 0, 0, szPhoneNumber, "00.00.00.00.00"},
    {"BFOGOFWAR", &BFOGOFWAR, INT_MIN, INT_MAX, nullptr, nullptr},
    {"BHUNGER", &BHUNGER, INT_MIN, INT_MAX, nullptr, nullptr},
    {"BUNITGENERATION", &BUNITGENERATION, INT_MIN, INT_MAX, nullptr, nullptr},
    {"BSTARTINGUNITS", &BSTARTINGUNITS, INT_MIN, INT_MAX, nullptr, nullptr},
    {"BPREDATORKILL", &BPREDATORKILL, INT_MIN, INT_MAX, nullptr, nullptr},
    {"BQUEENKILL", &BQUEENKILL, INT_MIN, INT_MAX, nullptr, nullptr},
    {"STARTINGUNITS", &STARTINGUNITS, 0, INT_MAX, nullptr, nullptr},
    {"PREDATORKILL", &PREDATORKILL, 0, INT_MAX, nullptr, nullptr},
    {"QUEENKILL", &QUEENKILL, 0, MAX_QUEENKILL_MINUTES, nullptr, nullptr},
};

// Every text setting holds 63 characters and its end.
static_assert(sizeof(szPlayerName) == MENU_PREFERENCE_TEXT_LENGTH);

}  // namespace

void LoadMenuPreferences() {
  {
    cIniFile preferences("MenuPreferences.ini", nullptr, 64);
    for (const Preference& p : kPreferences) {
      // Clamping pulls an edited file back into range: a volume of 150 becomes 100 and a QUEENKILL
      // of 40000 becomes 35000.
      if (p.number) {
        *p.number = std::clamp(preferences.GetInt("Parameters", p.key, 0), p.low, p.high);
      } else {
        preferences.GetString("Parameters", p.key, p.textDefault, p.text, MENU_PREFERENCE_TEXT_LENGTH);
      }
      // CDSOUNDVOLUME is the last of the three volumes in the table, so by now they all hold their
      // loaded values. A volume moved below it would be read too late for this call.
      if (p.number == &CDSOUNDVOLUME) ApplySoundVolumes();
    }
  }
  cIniFile menus("MENUS.INI", nullptr, 1024);
  for (const S_NAMED_MENU_PAGE& p : NamedMenuPages()) *p.page = menus.GetInt("GENERAL", p.key, -1);
  // Has to follow the loop that fills StartPage. Without that key the value is -1, and the cMenus
  // constructor turns to MainPage when it finds no such page.
  iNextPage = StartPage;
}

const std::vector<S_NAMED_MENU_PAGE>& NamedMenuPages() {
  // Holds addresses, not values, so a list built once at the first call still leads to the current
  // identifiers.
  static const std::vector<S_NAMED_MENU_PAGE> pages = {{"StartPage", &StartPage},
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
  return pages;
}

bool SaveMenuPreferences() {
  const char* file = ".\\ini\\MenuPreferences.ini";
  // Every key in one write of the file: a write per key reads and replaces the whole
  // file each time, and the program's close waits for every one of them.
  std::string pairs;
  // The longest text takes 63 characters, two quotes and the end: 66 of these 72 bytes.
  char value[MENU_PREFERENCE_TEXT_LENGTH + 8];
  for (const Preference& p : kPreferences) {
    if (p.number) {
      std::snprintf(value, sizeof value, "%d", *p.number);
    } else {
      std::snprintf(value, sizeof value, "\"%.*s\"", MENU_PREFERENCE_TEXT_LENGTH - 1, p.text);
    }
    pairs += std::string(p.key) + "=" + value;
    // The section format wants a zero byte after each key=value entry and one more after the last.
    // It is added as a char because a C string holding it would append nothing.
    pairs += '\0';
  }
  pairs += '\0';
  // Replaces the whole section, so a key of [Parameters] that is not in the table does not survive
  // a save.
  return WritePrivateProfileSection("Parameters", pairs.c_str(), file) != FALSE;
}

// The match is case-sensitive, and a text's key gives null here. Writing through the pointer
// changes the live global without the table's bounds, which apply again at the next load.
int* FindMenuPreferenceNumber(const char* key) {
  if (!key) return nullptr;
  for (const Preference& p : kPreferences)
    if (p.number && std::strcmp(p.key, key) == 0) return p.number;
  return nullptr;
}

char* FindMenuPreferenceText(const char* key) {
  if (!key) return nullptr;
  for (const Preference& p : kPreferences)
    if (p.text && std::strcmp(p.key, key) == 0) return p.text;
  return nullptr;
}

int cDrawingPreferences::GetNightEffects() { return NIGHTEFFECTS; }

#include "frontend/Menus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/MainWindow.h"
#include "core/Options.h"
#include "core/StubCalls.h"
#include "frontend/MenuEffects.h"
#include "frontend/MenuLists.h"
#include "frontend/MenuPreferences.h"
#include "frontend/MenuText.h"
#include "mission/Niveaux.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "platform/display/V3a.h"
#include "platform/win/Time.h"
#include "platform/win/WindowPos.h"
#include "render/Font.h"
#include "render/FontTexts.h"
#include "render/PakGraf.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "sound/SoundKernel.h"
#include "surface/CosmeticRandom.h"
#include "ui/CurseurSouris.h"
#include "ui/InterfaceJeu.h"
#include "ui/ViewSwitch.h"
#include "world/NetworkedObject.h"

cMenus* lpMenus = nullptr;
BYTE bMenusActive = 0;
BYTE bSkipQuitOnce = 0;

const char MenuEffectNames[39][64] = {"NONE",
                                      "RESUME",
                                      "GOTOMAINMENU",
                                      "EXIT",
                                      "DISPLAYCREDITS",
                                      "DISPLAYINTRO",
                                      "STARTAGAIN",
                                      "LAUNCHTUTORIAL1",
                                      "LAUNCHTUTORIAL2",
                                      "LAUNCHSKIRMISHMAP",
                                      "LAUNCHNEWCAMPAIGN_EASY",
                                      "LAUNCHNEWCAMPAIGN_MEDIUM",
                                      "LAUNCHNEWCAMPAIGN_HARD",
                                      "LAUNCHCURRENTCAMPAIGN",
                                      "LAUNCHCURRENTMAP",
                                      "LAUNCHFOLLOWINGSCENARIO",
                                      "LAUNCHMULTIGAME",
                                      "CREATEMULTIGAME",
                                      "JOINMULTIGAME",
                                      "LAUNCHSAVEDGAME",
                                      "SAVEGAME",
                                      "CHOSEMULTIMAPINLOBBY",
                                      "DIRECTCONNECTION",
                                      "IPXCONNECTION",
                                      "TCPIPCONNECTION",
                                      "MODEMCONNECTION",
                                      "MODEMMASTER",
                                      "MODEMSLAVE",
                                      "INITPACKRESEAU",
                                      "CLOSEPACKRESEAU",
                                      "SENDMESSAGE",
                                      "REFRESHSESSION",
                                      "CLOSESESSION",
                                      "CLOSECONNECTION",
                                      "MODIFYVARIABLE",
                                      "MODIFYMULTIVARIABLE",
                                      "NEWPLAYERNAME",
                                      "ERASEPLAYERNAME",
                                      "LAUNCH_MAP_BY_NUMBER"};

namespace {

const char* const kTypeNames[MENU_NB_TYPES] = {"TITLE",
                                               "BUTTON",
                                               "SPRITE",
                                               "EDITTEXT",
                                               "LONGEDIT",
                                               "CHECKBOX",
                                               "HSCROLLBAR",
                                               "CHECKSCROLL",
                                               "FILELIST",
                                               "LIST",
                                               "IALIST",
                                               "PLAYERCONNECTLIST",
                                               "MESSAGEBOX",
                                               "CHOICEBOX",
                                               "TEXT",
                                               "WAITINGFORMASTER",
                                               "PAGE_ENCYCLOPEDIE"};

const char* const kPictures[MENU_NB_PICTURES] = {".\\GRK\\EncycloH.GRK",
                                                 ".\\GRK\\EncycloB.GRK",
                                                 ".\\grk\\mysign.grk",
                                                 ".\\grk\\Bar.grk",
                                                 ".\\grk\\Drag.grk",
                                                 ".\\grk\\CheckNO.grk",
                                                 ".\\grk\\CheckOK.grk",
                                                 ".\\GRK\\CheckScrollBoxNo.GRK",
                                                 ".\\GRK\\CheckScrollBoxOK.GRK",
                                                 ".\\grk\\EditBox.grk",
                                                 ".\\grk\\FlecheH.grk",
                                                 ".\\grk\\FlecheHD.grk",
                                                 ".\\grk\\FlecheHP.grk",
                                                 ".\\grk\\FlecheB.grk",
                                                 ".\\grk\\FlecheBD.grk",
                                                 ".\\grk\\FlecheBP.grk",
                                                 ".\\grk\\FlecheD.grk",
                                                 ".\\grk\\FlecheG.grk",
                                                 ".\\grk\\List.grk",
                                                 ".\\grk\\ListSelect.grk",
                                                 ".\\grk\\TextCur.grk",
                                                 ".\\grk\\TextCur.grk",
                                                 ".\\grk\\LongEdit.grk",
                                                 ".\\GRK\\PlayerConnectList.GRK",
                                                 ".\\GRK\\IAList.GRK",
                                                 ".\\grk\\MessageBox.grk",
                                                 ".\\grk\\ChoiceBox.grk",
                                                 ".\\grk\\SelectChoice.grk",
                                                 ".\\grk\\Liane.grk",
                                                 ".\\grk\\Eject.grk",
                                                 ".\\grk\\Eject.grk",
                                                 ".\\grk\\EjectH.grk",
                                                 ".\\GRK\\Cache.GRK",
                                                 ".\\GRK\\TigeCheckScroll.GRK",
                                                 ".\\GRK\\DragCheckScroll.GRK",
                                                 ".\\ihmgrk\\icones\\iconefond\\ifd.GRK",
                                                 ".\\ihmgrk\\icones\\TEAM\\TEAM.GRK"};

// The edit texts are kept in the preference texts of 64 bytes.
constexpr int kMaxEditLength = 63;
constexpr int kAbsent = -1024;

void PlayMenuSound(int index) {
  if (lpSoundKernel) lpSoundKernel->PlaySound(index, 0);
}

bool NetworkGame() { return lpReseau && lpReseau->bNetworkSession; }

// A control marked DeactivateInMP is disabled while a network game runs and enabled
// as it was once the game is over.
void ApplyNetworkDeactivation(MenuControl& c) {
  if (!c.DeactivateInMP) return;
  if (NetworkGame()) {
    if (c.iEnabledOutsideNetwork < 0) c.iEnabledOutsideNetwork = c.bEnabled;
    c.bEnabled = 0;
  } else if (c.iEnabledOutsideNetwork >= 0) {
    c.bEnabled = static_cast<BYTE>(c.iEnabledOutsideNetwork);
    c.iEnabledOutsideNetwork = -1;
  }
}

int ScreenWidth() { return lpScreen ? lpScreen->iWidth : FontScreenWidth(); }
int ScreenHeight() { return lpScreen ? lpScreen->iHeight : FontScreenHeight(); }

void Report(const char* section, const std::string& what) {
  WriteLog(("MENUS.INI [" + std::string(section) + "]: " + what).c_str());
}

std::unique_ptr<Unit> LoadPicture(const char* path) {
  PakGraf pack(path);
  return std::make_unique<Unit>(&pack);
}

// The background onto the back buffer: a plain copy of the pixels when both have the
// same layout.
void CopyBackground(AtomSurface& background) {
  LPDIRECTDRAWSURFACE back = lpScreen->GetBackBuffer(), from = background.lpSurface;
  if (!back || !from) return;
  if (back->Width() == from->Width() && back->Height() == from->Height() && back->Pitch() == from->Pitch())
    IDirectDrawSurface::CopyPixels(back, from);
  else
    background.AfficheSurface(back, 0, 0, 0);
}

void DrawUnit(Unit* unit, int x, int y) {
  if (!unit || !lpScreen) return;
  AtomGraf* atom = unit->AtomeCourant();
  if (!atom || !atom->lpSurface) return;
  atom->lpSurface->AfficheSurface(lpScreen->GetBackBuffer(), x, y, atom->dwAttributs);
}

bool IsMainPage(int page) {
  if (page < 0) return false;
  const int mains[] = {StartPage,          MainPage,      InternetMasterPage, InternetGuestPage, DisconnectedPage,
                       CampaignChoicePage, Campaign1Page, Campaign2Page,      Campaign3Page};
  for (int p : mains)
    if (p == page) return true;
  return false;
}

}  // namespace

MenuControl::MenuControl() = default;
MenuControl::~MenuControl() = default;

// ---------------------------------------------------------------------------------
// Creation

cMenus::cMenus() {
  iMouseX = ScreenWidth() / 2;
  iMouseY = ScreenHeight() / 2;
  bRgb555 = lpScreen && lpScreen->FormatPixel.iKind == 0 ? 1 : 0;
  for (int i = 0; i < 20; ++i) FontHeights[i] = lpPolices[i] ? lpPolices[i]->iHauteurCellule : 0;
  if (lpScreen)
    for (int i = 0; i < MENU_NB_PICTURES; ++i) Pictures[i] = LoadPicture(kPictures[i]);
  const int cx = ScreenWidth() / 2, track = PictureWidth(PIC_BAR);
  iTrackStart = cx - track / 2 + 10;
  iTrackEnd = cx + track / 2 - 10;
  // A list shows at least one row, whatever its picture.
  iListRows = FontHeights[kFontNormal] > 0 ? (PictureHeight(PIC_LIST) - 80) / FontHeights[kFontNormal] : 0;
  iListRows = std::max(1, iListRows);

  cIniFile races("RACEMENU_TRAD.INI", nullptr, 16);
  const char* raceKeys[MENU_RACE_NAMES] = {"Closed",     "Random",  "Bees", "Wasps",      "Termites",
                                           "Harvesters", "Dwarves", "Red",  "Tisserandes"};
  for (int i = 0; i < MENU_RACE_NAMES; ++i) races.GetString("IALIST", raceKeys[i], "NULL", RaceNames[i]);
  const char* slotKeys[MENU_SLOT_NAMES] = {"Closed", "Open", "Wait"};
  for (int i = 0; i < MENU_SLOT_NAMES; ++i) races.GetString("PLAYERCONNECTLIST", slotKeys[i], "NULL", SlotNames[i]);

  LoadPages();
  // The page asked for, or the main page, or the lowest page there is.
  int first = iNextPage;
  if (!Page(first)) first = MainPage;
  if (!Page(first))
    for (first = 0; first < MENU_NB_PAGES && !Page(first); ++first) {
    }
  if (first < MENU_NB_PAGES) {
    iNextPage = first;
    SetPage(first, 0);
  }
  DrawBackground();
  const size_t missions = lpNiveaux && lpNiveaux->nb > 0 ? static_cast<size_t>(lpNiveaux->nb) : 0;
  BriefingVoicePlayed.assign(missions, 0);
  VictoryVoicePlayed.assign(missions, 0);
}

cMenus::~cMenus() = default;

int cMenus::PictureWidth(int picture) const { return Pictures[picture] ? Pictures[picture]->iMaxWidth : 0; }
int cMenus::PictureHeight(int picture) const { return Pictures[picture] ? Pictures[picture]->iMaxHeight : 0; }

int cMenus::LabelWidth(const char* text) const {
  return lpPolices[kFontNormal] ? lpPolices[kFontNormal]->LargeurChaine(text) : 0;
}

MenuControl* cMenus::Control(int index) const {
  if (index < 0 || index >= MENU_NB_CONTROLS) return nullptr;
  MenuPage* page = Page(iCurrentPage);
  return page ? page->Controls[index].get() : nullptr;
}

void cMenus::DrawPicture(int picture, int x, int y) { DrawUnit(Pictures[picture].get(), x, y); }

void cMenus::DrawBackground() {
  if (!lpScreen) return;
  std::string path;
  if (IsMainPage(iCurrentPage))
    path = ".\\GRK\\Menu.GRK";
  else if (BriefingPage >= 0 && iCurrentPage == BriefingPage)
    path = std::string(".\\NIVEAUX\\") + szMissionName + "\\FondBriefing.GRK";
  if (path.empty()) {
    GraphicFreezeGame(1);
    return;
  }
  std::unique_ptr<Unit> picture = LoadPicture(path.c_str());
  lpScreen->ClearScreen();
  DrawUnit(picture.get(), 0, 0);
  lpScreen->SwapScreen();
  DrawUnit(picture.get(), 0, 0);
  picture.reset();
  GraphicFreezeGame(0);
}

void cMenus::GraphicFreezeGame(int grey) {
  if (!lpScreen) return;
  ATOM_SURFACE_CREATION creation{lpScreen, lpScreen->iWidth, lpScreen->iHeight, 0};
  try {
    lpBackground = std::make_unique<AtomSurface>(&creation);
  } catch (const char*) {
    throw ThrowText("cMenus::GraphicFreezeGame : in create surface");
  }
  LPDIRECTDRAWSURFACE back = lpScreen->GetBackBuffer(), front = lpScreen->GetFrontBuffer();
  // Drawn through OpenGL, the 3D view is not in the 2D buffers (they are black where it
  // shows): the game as the player saw it is the last scene with the shown buffer on it.
  const std::vector<uint32_t> scene =
      back && front ? V3a_Read_Last_Scene(&lpScreen->Display, front) : std::vector<uint32_t>{};
  if (back && scene.size() == static_cast<size_t>(back->Width()) * static_cast<size_t>(back->Height())) {
    for (int y = 0; y < back->Height(); ++y)
      for (int x = 0; x < back->Width(); ++x) {
        const uint32_t c = scene[static_cast<size_t>(y) * static_cast<size_t>(back->Width()) + static_cast<size_t>(x)];
        const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
        back->SetPixel(x, y,
                       static_cast<WORD>(bRgb555 ? ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)
                                                 : ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)));
      }
  } else if (back && front) {
    IDirectDrawSurface::CopyPixels(back, front);
  }
  if (grey && back) {
    for (int y = 0; y < back->Height(); ++y)
      for (int x = 0; x < back->Width(); ++x) {
        const WORD p = back->GetPixel(x, y);
        WORD out;
        if (bRgb555) {
          const int v = (((p >> 10) & 31) + 2 * ((p >> 5) & 31) + (p & 31)) / 4;
          out = static_cast<WORD>((v << 10) | (v << 5) | v);
        } else {
          const int v = ((p >> 11) + ((p >> 5) & 63) + (p & 31)) / 4;
          out = static_cast<WORD>((v << 11) | ((2 * v) << 5) | v);
        }
        back->SetPixel(x, y, out);
      }
  }
  lpBackground->GetSurfaceData(back, 0, 0);
}

// ---------------------------------------------------------------------------------
// Reading the pages

void cMenus::LoadPages() {
  cIniFile menus("MENUS.INI", nullptr, 1024);
  cIniFile trad("MENUS_TRAD.INI", nullptr, 1024);
  char names[4096];
  menus.ListSections(names, sizeof names);
  int position = 0;
  bool first = true;
  for (;;) {
    char name[256];
    const int next = menus.GetListItem(names, name, position);
    if (!name[0] || next <= position) break;
    position = next;
    if (first) {
      first = false;
      continue;
    }
    const int n = std::atoi(name);
    const int pageIndex = n / 100, slot = n % 100;
    if (pageIndex < 0 || pageIndex >= MENU_NB_PAGES || slot < 0 || slot >= MENU_NB_CONTROLS) {
      Report(name, "no page 0-127 and control 0-15: not read");
      continue;
    }
    if (!Pages[pageIndex]) {
      Pages[pageIndex] = std::make_unique<MenuPage>();
      ++iNbPages;
      iRunningY = 80;
      iGap = 20;
    }
    ReadControl(menus, trad, name, pageIndex, slot);
  }
  trad.GetString("9400", "STRING", "", szLocked);
  // A link to a page that does not exist leads nowhere.
  for (int p = 0; p < MENU_NB_PAGES; ++p) {
    if (!Pages[p]) continue;
    for (int i = 0; i < MENU_NB_CONTROLS; ++i) {
      MenuControl* c = Pages[p]->Controls[i].get();
      if (!c || c->Link < 0 || Page(c->Link)) continue;
      Report(std::to_string(p * 100 + i).c_str(), "Link " + std::to_string(c->Link) + " names no page: ignored");
      c->Link = -1;
    }
  }
}

void cMenus::ReadControl(cIniFile& menus, cIniFile& trad, const char* section, int pageIndex, int slot) {
  MenuPage& page = *Pages[pageIndex];
  page.Controls[slot] = std::make_unique<MenuControl>();
  MenuControl& c = *page.Controls[slot];
  char word[MENU_TEXT_LENGTH];
  menus.GetString(section, "Type", "NULL", word);
  for (int t = 0; t < MENU_NB_TYPES; ++t)
    if (strcasecmp(word, kTypeNames[t]) == 0) c.iType = t;
  auto param = [&](const char* key) { return menus.GetInt(section, key, -1); };
  switch (c.iType) {
    case MENU_SPRITE: {
      menus.GetString(section, "TypeParam1", "", word);
      if (lpScreen) c.lpSprite = LoadPicture((std::string(".\\GRK\\") + word).c_str());
      break;
    }
    case MENU_EDITTEXT:
    case MENU_LONGEDIT:
      c.TypeParam1 = param("TypeParam1");
      if (c.TypeParam1 > kMaxEditLength) {
        Report(section, "TypeParam1 " + std::to_string(c.TypeParam1) + " above 63: 63");
        c.TypeParam1 = kMaxEditLength;
      }
      if (c.iType == MENU_EDITTEXT) {
        c.TypeParam2 = param("TypeParam2");
        c.TypeParam4 = param("TypeParam4");
        c.TypeParam5 = param("TypeParam5");
      }
      c.TypeParam3 = param("TypeParam3");
      c.iValue = 0;
      break;
    case MENU_CHECKBOX: c.iValue = 1; break;
    case MENU_HSCROLLBAR:
      c.TypeParam1 = param("TypeParam1");
      // The knob's place divides by the maximum.
      if (c.TypeParam1 < 1) {
        Report(section, "HSCROLLBAR maximum " + std::to_string(c.TypeParam1) + " below 1: 1");
        c.TypeParam1 = 1;
      }
      break;
    case MENU_CHECKSCROLL:
      c.TypeParam1 = param("TypeParam1");
      c.TypeParam2 = param("TypeParam2");
      menus.GetString(section, "TypeParam3", "", c.szText2);
      c.TypeParam4 = param("TypeParam4");
      c.iValue = 0;
      c.iValue2 = c.TypeParam2;
      break;
    case MENU_FILELIST:
      menus.GetString(section, "TypeParam1", "", c.szText);
      menus.GetString(section, "TypeParam2", "", c.szText2);
      c.TypeParam3 = param("TypeParam3");
      c.TypeParam4 = param("TypeParam4");
      c.TypeParam5 = param("TypeParam5");
      break;
    case MENU_LIST:
      menus.GetString(section, "TypeParam1", "", c.szText);
      c.TypeParam3 = param("TypeParam3");
      c.TypeParam4 = param("TypeParam4");
      break;
    case MENU_IALIST:
      c.TypeParam3 = param("TypeParam3");
      c.TypeParam4 = param("TypeParam4");
      break;
    case MENU_PLAYERCONNECTLIST:
      c.TypeParam1 = param("TypeParam1");
      c.TypeParam2 = param("TypeParam2");
      c.TypeParam4 = param("TypeParam4");
      c.TypeParam5 = param("TypeParam5");
      break;
    case MENU_TEXT:
      c.TypeParam1 = param("TypeParam1");
      c.TypeParam2 = param("TypeParam2");
      menus.GetString(section, "TypeParam3", "", c.szText);
      break;
    case MENU_PAGE_ENCYCLOPEDIE:
      menus.GetString(section, "TypeParam1", "", c.szText);
      menus.GetString(section, "TypeParam2", "", c.szText2);
      c.iValue = 0;
      break;
    default: break;
  }
  trad.GetString(section, "STRING", "", c.szLabel);
  LayoutControl(page, c, menus.GetInt(section, "x0", kAbsent), menus.GetInt(section, "y0", kAbsent),
                menus.GetInt(section, "CentreX", kAbsent), menus.GetInt(section, "CentreY", kAbsent),
                menus.GetInt(section, "NewDecal", -1), menus.GetInt(section, "OnlyButtons", -1));
  if (menus.GetInt(section, "Inactive", -1) == 1) c.bEnabled = 0;
  c.Link = menus.GetInt(section, "Link", -1);
  c.Delay = menus.GetInt(section, "Delay", 0);
  c.DeactivateInMP = menus.GetInt(section, "DeactivateInMP", 0);
  menus.GetString(section, "Effect", "NONE", word);
  for (int e = 0; e < 39; ++e)
    if (strcasecmp(word, MenuEffectNames[e]) == 0) {
      c.iEffect = e;
      break;
    }
  if (c.iEffect == EFFECT_MODIFYVARIABLE || c.iEffect == EFFECT_MODIFYMULTIVARIABLE) {
    menus.GetString(section, "EffectParam", "", c.szVariable);
    for (char* p = c.szVariable; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    BindVariable(c);
  }
  c.EffectParam = menus.GetInt(section, "EffectParam", -1);
  c.KeyValue = menus.GetInt(section, "KeyValue", -1);
  if (menus.GetInt(section, "Selected", -1) == 1) page.iSelected = slot;
}

// A binding name gives the control its preference variable(s); an unknown name binds
// nothing.
void cMenus::BindVariable(MenuControl& control) {
  const char* name = control.szVariable;
  if (control.iEffect == EFFECT_MODIFYVARIABLE) {
    static const char* const kNumbers[] = {"GLOBALSOUNDVOLUME", "CDSOUNDVOLUME",      "SFXSOUNDVOLUME",
                                           "WEATHEREFFECTS",    "NIGHTEFFECTS",       "SELFILLUMMODE",
                                           "LIGHTMAP",          "HIGHMINIMAPDETAILS", "ACTIONCOMMENTS",
                                           "INVERTEDROTATION",  "DEACTIVATEPLANTS",   "LOWDETAILGROUND"};
    static const char* const kTexts[] = {"PLAYERNAME", "SESSIONNAME", "IPADDRESS", "PHONENUMBER"};
    for (const char* key : kNumbers)
      if (std::strcmp(name, key) == 0) control.lpVariable = FindMenuPreferenceNumber(key);
    for (const char* key : kTexts)
      if (std::strcmp(name, key) == 0) control.lpTextVariable = FindMenuPreferenceText(key);
    return;
  }
  static const struct {
    const char* name;
    int* flag;
    int* number;
  } kMulti[] = {{"FOGOFWAR", &BFOGOFWAR, nullptr},
                {"HUNGER", &BHUNGER, nullptr},
                {"UNITGENERATION", &BUNITGENERATION, nullptr},
                {"STARTINGUNITS", &BSTARTINGUNITS, &STARTINGUNITS},
                {"PREDATORKILL", &BPREDATORKILL, &PREDATORKILL},
                {"QUEENKILL", &BQUEENKILL, &QUEENKILL}};
  for (const auto& m : kMulti)
    if (std::strcmp(name, m.name) == 0) {
      control.lpVariable = m.flag;
      control.lpVariable2 = m.number;
    }
}

void cMenus::LayoutControl(MenuPage& page, MenuControl& c, int gx0, int gy0, int centreX, int centreY, int newDecal,
                           int onlyButtons) {
  (void)page;
  const int SW = ScreenWidth(), SH = ScreenHeight(), cx = SW / 2;
  const int W = LabelWidth(c.szLabel), H = FontHeights[kFontNormal];
  if (newDecal != -1) iGap = newDecal;
  const bool hasX = gx0 != kAbsent, hasY = gy0 != kAbsent;
  const int givenX = centreX == 1 ? cx + gx0 : gx0, givenY = centreY == 1 ? SH / 2 + gy0 : gy0;
  int& Y = iRunningY;
  const int gap = iGap;
  switch (c.iType) {
    case MENU_SPRITE: {
      const int w = c.lpSprite ? c.lpSprite->iMaxWidth : 0, h = c.lpSprite ? c.lpSprite->iMaxHeight : 0;
      c.x0 = hasX ? givenX : cx - w / 2;
      c.y0 = hasY ? givenY : SH / 2 - h / 2;
      c.x1 = c.x0 + w;
      c.y1 = c.y0 + h;
      if (c.lpSprite && c.lpSprite->AtomeCourant()) {
        const AtomGraf* a = c.lpSprite->AtomeCourant();
        c.lpSprite->InitPosition(c.x0 + a->Header.iHotX, c.y0 + a->Header.iHotY);
      }
      return;
    }
    case MENU_EDITTEXT:
    case MENU_LONGEDIT: {
      const int box = PictureWidth(c.iType == MENU_EDITTEXT ? PIC_EDITBOX : PIC_LONGEDIT);
      const int b = (PictureHeight(PIC_EDITBOX) - H) / 2;
      c.x0 = hasX ? givenX : cx - (box + W) / 2;
      c.y0 = hasY ? givenY : Y + b;
      c.x1 = c.x0 + W;
      c.y1 = c.y0 + H;
      Y = c.y0 + H + gap + b;
      return;
    }
    case MENU_FILELIST:
    case MENU_LIST:
      c.x0 = hasX ? givenX : cx - PictureWidth(PIC_LIST) / 2;
      c.y0 = hasY ? givenY : Y;
      c.x1 = c.x0 + W;
      c.y1 = c.y0 + H;
      Y = c.y0 + PictureHeight(PIC_LIST) + gap;
      return;
    case MENU_PLAYERCONNECTLIST:
    case MENU_IALIST: {
      const int picture = c.iType == MENU_IALIST ? PIC_IA_LIST : PIC_PLAYER_LIST;
      c.x0 = hasX ? givenX : cx - PictureWidth(picture) / 2;
      c.y0 = hasY ? givenY : Y;
      c.x1 = c.x0 + W;
      c.y1 = c.y0 + H;
      Y = c.y0 + H + PictureHeight(picture) + gap;
      return;
    }
    case MENU_MESSAGEBOX:
      c.x0 = hasX ? givenX : cx - PictureWidth(PIC_MESSAGEBOX) / 2;
      c.y0 = hasY ? givenY : Y;
      c.x1 = c.x0 + W;
      c.y1 = c.y0 + H;
      Y = c.y0 + PictureHeight(PIC_MESSAGEBOX) + gap;
      return;
    case MENU_CHOICEBOX:
      c.x0 = hasX ? givenX : cx - PictureWidth(PIC_CHOICEBOX) / 2;
      c.y0 = hasY ? givenY : Y;
      c.x1 = c.x0 + PictureWidth(PIC_CHOICEBOX);
      c.y1 = c.y0 + PictureHeight(PIC_CHOICEBOX);
      Y = c.y0 + PictureHeight(PIC_CHOICEBOX) + gap;
      return;
    case MENU_TEXT:
      c.x0 = hasX ? givenX : 20;
      c.y0 = hasY ? givenY : Y;
      c.x1 = SW - c.x0;
      c.y1 = c.y0 + NB_MENU_TEXT_LINES * FontHeights[14];
      Y = c.y1 + gap;
      return;
    case MENU_WAITINGFORMASTER: return;
    case MENU_PAGE_ENCYCLOPEDIE:
      c.x0 = hasX ? givenX : (SW - 600) / 2;
      c.y0 = (hasY ? givenY : Y) + PictureHeight(PIC_UP);
      c.x1 = SW - c.x0;
      c.y1 = SH - PictureHeight(PIC_DOWN);
      Y = SH;
      return;
    case MENU_TITLE:
    case MENU_BUTTON:
    case MENU_CHECKBOX:
    case MENU_HSCROLLBAR:
    case MENU_CHECKSCROLL: break;
    default: return;
  }
  c.x0 = hasX ? givenX : cx - W / 2;
  c.y0 = hasY ? givenY : Y;
  c.x1 = c.x0 + W;
  c.y1 = c.y0 + H;
  Y = c.y0 + H + gap;
  if (c.iType == MENU_HSCROLLBAR) Y += PictureHeight(PIC_BAR);
  if (c.iType != MENU_TITLE) return;
  Y += gap;
  const int f = onlyButtons;
  if (f <= 0) return;
  const int g = H * (f + 1);
  const int h = (SH - g - 160) / (f + 2);
  if (h > 9) {
    int k = 3;
    iGap = h;
    if (h > 50) {
      iGap = (SH - g - 320) / (f + 3);
      k = 4;
    }
    c.y0 = 80;
    c.y1 = 80 + H;
    Y = 80 + H + iGap * k;
  } else {
    iGap = (SH - g - 20) / (f + 1);
    c.y0 = 5;
    c.y1 = 5 + H;
    Y = 5 + H + 2 * iGap;
  }
}

// ---------------------------------------------------------------------------------
// Entering a page

void cMenus::SetPage(int page, int mode) {
  MenuPage* p = Page(page);
  if (!p) return;
  // The skirmish set-up takes the map that the page before it chose.
  if (mode == 1 && SkirmishConfigPage >= 0 && page == SkirmishConfigPage && page != iCurrentPage)
    if (MenuControl* map = p->Controls[1].get(); map && map->iType == MENU_EDITTEXT) {
      std::snprintf(map->szText, sizeof map->szText, "%s", ListEditText().c_str());
      map->iValue = static_cast<int>(std::strlen(map->szText));
    }
  bSparksMade = 0;
  iListControl = iListRow = iHoverRow = iHoverArrow = iHoverChoice = iHoverTeam = -1;
  iHover = iPressed = iDoubleClicked = iRightDrag = iActivated = -1;
  bLeftButton = bRightButton = bDoubleClick = 0;
  if (mode == 0) p->iPreviousPage = -1;
  if (mode == 1) p->iPreviousPage = iCurrentPage;
  iFocus = p->iSelected;
  iCurrentPage = page;
  FillPageLists(page, mode != 2);
  LoadEncyclopediaPage(page);
  PreparePage();
  if (page == MainPage) bSkirmish = 0;
}

std::string cMenus::ListEditText() const {
  const MenuControl* list = Control(iListControl);
  if (!list || (list->iType != MENU_FILELIST && list->iType != MENU_LIST)) return std::string();
  const MenuControl* edit = Control(list->TypeParam3);
  return edit && edit->iType == MENU_EDITTEXT ? std::string(edit->szText) : std::string();
}

void cMenus::FillTextLines(const MenuControl& c) {
  if (NetworkGame()) ClearMenuTextLines();
  if (c.TypeParam1 <= 1) return;
  int d = c.TypeParam2;
  if (c.TypeParam1 == 2) d += 100 * iCurrentMission;
  cIniFile file(c.szText, nullptr, 1024);
  bool ended = false;
  for (int i = 0; i < NB_MENU_TEXT_LINES; ++i) {
    if (!ended) {
      file.GetString(std::to_string(d + i).c_str(), "STRING", "NULL", MenuTextLines[i], MENU_TEXT_LINE_LENGTH);
      ended = std::strcmp(MenuTextLines[i], "NULL") == 0;
    }
    if (ended) MenuTextLines[i][0] = 0;
  }
}

void cMenus::PreparePage() {
  MenuPage* p = Page(iCurrentPage);
  if (!p) return;
  const DWORD now = GetTickCount();
  for (int i = 0; i < MENU_NB_CONTROLS; ++i) {
    MenuControl* c = p->Controls[i].get();
    if (!c) continue;
    switch (c->iType) {
      case MENU_EDITTEXT:
      case MENU_LONGEDIT:
        if (c->lpTextVariable) {
          std::snprintf(c->szText, sizeof c->szText, "%s", c->lpTextVariable);
          const int length = static_cast<int>(std::strlen(c->szText));
          if (c->iValue > length || c->iValue < 0) c->iValue = length;
        }
        break;
      case MENU_CHECKBOX:
      case MENU_HSCROLLBAR:
        if (c->lpVariable) c->iValue = *c->lpVariable;
        break;
      case MENU_CHECKSCROLL:
        if (c->lpVariable) {
          c->iValue = *c->lpVariable;
          if (c->lpVariable2) c->iValue2 = std::max(*c->lpVariable2, c->TypeParam1);
          if (c->TypeParam4 != 1) c->iValue = 1;
          *c->lpVariable = c->iValue;
          if (c->lpVariable2) *c->lpVariable2 = c->iValue2;
        } else if (c->TypeParam4 != 1) {
          c->iValue = 1;
        }
        break;
      case MENU_TEXT: FillTextLines(*c); break;
      default: break;
    }
    ApplyNetworkDeactivation(*c);
    c->bActive = c->bEnabled;
    if (c->Delay > 0) {
      c->dwDelayStart = now;
      c->bActive = 0;
    }
  }
  MenuControl* focused = Control(iFocus);
  if (!focused || !focused->bActive) iFocus = -1;
  if (iFocus != -1) MakeSparks();
}

// ---------------------------------------------------------------------------------
// One frame

void cMenus::OnLeftButton(bool down) {
  if (down) {
    bLeftButton = 1;
    bLeftPressUnseen = 1;
    bLeftReleasePending = 0;
  } else if (bLeftPressUnseen) {
    bLeftReleasePending = 1;
  } else {
    bLeftButton = 0;
    bDoubleClick = 0;
  }
}

int cMenus::Frame(int elapsed) {
  if (elapsed > 600) elapsed = 600;
  if (elapsed < 0) elapsed = 0;
  if (bLeftReleasePending && !bLeftPressUnseen) {
    bLeftButton = 0;
    bDoubleClick = 0;
    bLeftReleasePending = 0;
  }
  bLeftPressUnseen = 0;
  // Key repeat: a key acts when it comes, then every 200 ms while it is held. A key
  // pressed and let go between two frames still acts once.
  iRepeatTotal += elapsed;
  int key = 0;
  if (!bKeyPressed && !bNewKey && !iKeyCode) {
    iRepeatTotal = 0;
    iPreviousKey = 0;
  } else {
    const int k = iKeyCode;
    if (bNewKey || k != iPreviousKey) {
      key = k;
      iRepeatTotal = 0;
    } else if (iRepeatTotal > 200) {
      iRepeatTotal -= 200;
      key = k;
    }
    iPreviousKey = bKeyPressed ? k : 0;
    bNewKey = 0;
  }
  iMouseX = std::clamp(iMouseX, 0, std::max(0, ScreenWidth() - PictureWidth(PIC_CURSOR)));
  iMouseY = std::clamp(iMouseY, 0, std::max(0, ScreenHeight() - PictureHeight(PIC_CURSOR)));

  bool encyclopedia = false;
  for (int i = 0; i < MENU_NB_CONTROLS; ++i)
    if (const MenuControl* c = Control(i)) encyclopedia = encyclopedia || c->iType == MENU_PAGE_ENCYCLOPEDIE;
  if (lpScreen) {
    if (encyclopedia || !lpBackground)
      lpScreen->ClearScreen();
    else
      CopyBackground(*lpBackground);
  }

  // Each mission's briefing and victory voices play once per menu object, never over
  // a voice still playing.
  if (lpSoundKernel && lpSoundKernel->iVoiceSlot == -1 && iCurrentMission >= 0 &&
      static_cast<size_t>(iCurrentMission) < BriefingVoicePlayed.size()) {
    std::vector<BYTE>* played = nullptr;
    if (BriefingPage >= 0 && iCurrentPage == BriefingPage) played = &BriefingVoicePlayed;
    if (VictoryPage >= 0 && iCurrentPage == VictoryPage) played = &VictoryVoicePlayed;
    if (played && !(*played)[static_cast<size_t>(iCurrentMission)]) {
      char voice[260];
      if (GetVoiceFileName(iCurrentMission, iCurrentPage, voice, sizeof voice) == 1) {
        lpSoundKernel->SetVoiceSlot(lpSoundKernel->PlayFile(voice, 0, 50, 0, 0, 0, 0, 1));
        (*played)[static_cast<size_t>(iCurrentMission)] = 1;
      }
    }
  }

  int result = -1;
  if (bInputEnabled) {
    UpdateHover();
    if (key) HandleKey(key);
    HandleInput();
    result = DoEffect();
    if (result == -2) return -2;
  }

  if (NetworkTick() == -2) return -2;
  const DWORD now = GetTickCount();
  if (now - dwBlinkTick > 300) {
    bBlink = !bBlink;
    dwBlinkTick = now;
  }
  if (lpScreen) {
    for (int i = 0; i < MENU_NB_CONTROLS; ++i) DrawControl(i);
    DrawFocusAndCursor(elapsed);
  }
  iKeyCode = 0;
  return bStartGame ? 16 : result;
}

// ---------------------------------------------------------------------------------
// Hover, keys and mouse

void cMenus::UpdateHover() {
  const int previous = iHover, previousRow = iHoverRow, previousArrow = iHoverArrow, previousTeam = iHoverTeam;
  iHover = iHoverRow = iHoverArrow = iHoverChoice = iHoverTeam = -1;
  if (!bRightButton) iRightDrag = -1;
  const int mx = iMouseX, my = iMouseY;
  for (int i = 0; i < MENU_NB_CONTROLS; ++i) {
    const MenuControl* c = Control(i);
    if (!c || !c->bActive) continue;
    if (iPressed != -1 && i != iPressed) continue;
    const bool rows = my >= c->y0 && my <= c->y1;
    bool inside = false;
    switch (c->iType) {
      case MENU_BUTTON: inside = rows && mx >= c->x0 && mx <= c->x1; break;
      case MENU_EDITTEXT: inside = rows && mx >= c->x0 && mx <= c->x1 + PictureWidth(PIC_EDITBOX) + 5; break;
      case MENU_LONGEDIT: inside = rows && mx >= c->x0 && mx <= c->x1 + PictureWidth(PIC_LONGEDIT) + 5; break;
      case MENU_CHECKBOX: inside = rows && mx >= c->x0 - PictureWidth(PIC_CHECK_NO) && mx <= c->x1; break;
      case MENU_CHECKSCROLL: inside = rows && mx >= c->x0 - PictureWidth(PIC_CHECKSCROLL_NO) && mx <= c->x1; break;
      case MENU_HSCROLLBAR:
        inside = (rows && mx >= c->x0 && mx <= c->x1) || (mx >= iTrackStart - 100 && mx <= iTrackEnd + 100 &&
                                                          my >= c->y1 - 3 && my <= c->y1 - 3 + PictureHeight(PIC_DRAG));
        break;
      default: break;
    }
    if (inside) iHover = i;
  }
  if (iRightDrag != -1) iHover = iRightDrag;
  UpdateListHover();
  UpdateLobbyHover();
  UpdateEncyclopediaHover();
  const bool rowMoved = iHoverRow != -1 && iHoverRow != previousRow;
  const bool arrowMoved = iHoverArrow != -1 && iHoverArrow != previousArrow;
  const bool teamMoved = iHoverTeam != -1 && iHoverTeam != previousTeam;
  if ((iHover != -1 && iHover != previous) || rowMoved || arrowMoved || teamMoved) PlayMenuSound(SOUND_HOVER);
}

bool cMenus::Focusable(int index) const {
  const MenuControl* c = Control(index);
  if (!c || !c->bActive) return false;
  switch (c->iType) {
    case MENU_BUTTON:
    case MENU_EDITTEXT:
    case MENU_LONGEDIT:
    case MENU_CHECKBOX:
    case MENU_HSCROLLBAR:
    case MENU_CHECKSCROLL: return true;
    default: return false;
  }
}

void cMenus::SetFocus(int index) {
  if (index == iFocus) return;
  iFocus = index;
  bFocusChanged = 1;
  PlayMenuSound(SOUND_FOCUS);
}

void cMenus::MoveFocus(int step) {
  int start = iFocus;
  if (start < 0) start = step > 0 ? MENU_NB_CONTROLS - 1 : 0;
  for (int n = 1; n <= MENU_NB_CONTROLS; ++n) {
    const int i = ((start + step * n) % MENU_NB_CONTROLS + MENU_NB_CONTROLS) % MENU_NB_CONTROLS;
    if (Focusable(i)) {
      SetFocus(i);
      return;
    }
  }
  SetFocus(-1);
}

void cMenus::Activate(int index) { iActivated = index; }

void cMenus::HandleKey(int key) {
  MenuControl* c = Control(iFocus);
  const int type = c ? c->iType : -1;
  auto activateWithClick = [&](int index) {
    Activate(index);
    PlayMenuSound(SOUND_CLICK);
  };
  const int length = c ? static_cast<int>(std::strlen(c->szText)) : 0;
  if (c && type == MENU_EDITTEXT) c->iValue = std::clamp(c->iValue, 0, length);
  // A list's rows and an encyclopedia article take the arrow keys before the focus.
  const bool taken = HandleListKey(key) || HandleEncyclopediaKey(key);
  if (!taken) switch (key) {
      case 8:
        if (type == MENU_EDITTEXT && c->iValue > 0) {
          std::memmove(c->szText + c->iValue - 1, c->szText + c->iValue, static_cast<size_t>(length - c->iValue + 1));
          --c->iValue;
        } else if (type == MENU_LONGEDIT && length > 0) {
          c->szText[length - 1] = 0;
        }
        break;
      case 9: MoveFocus(1); break;
      case 13:
        switch (type) {
          case MENU_EDITTEXT:
          case MENU_LONGEDIT:
            if (c->TypeParam3 == -1) {
              activateWithClick(iFocus);
            } else if (const MenuControl* target = Control(c->TypeParam3); target && target->bActive) {
              activateWithClick(c->TypeParam3);
            }
            break;
          case MENU_BUTTON: activateWithClick(iFocus); break;
          case MENU_CHECKBOX:
          case MENU_CHECKSCROLL:
            if (bLeftButton || (type == MENU_CHECKSCROLL && c->TypeParam4 != 1)) break;
            c->iValue = c->iValue == 1 ? 0 : 1;
            activateWithClick(iFocus);
            break;
          // Enter on a bar activates it and leaves its value.
          case MENU_HSCROLLBAR: activateWithClick(iFocus); break;
          default: break;
        }
        break;
      case 17: MoveFocus(1); break;
      case 18: MoveFocus(-1); break;
      case 19:
        if (type == MENU_HSCROLLBAR) {
          c->iValue = std::max(0, c->iValue - 1);
          Activate(iFocus);
        } else if (type == MENU_EDITTEXT) {
          c->iValue = std::max(0, c->iValue - 1);
        } else if (type == MENU_CHECKSCROLL) {
          c->iValue2 = std::max(c->TypeParam1, c->iValue2 - 1);
          Activate(iFocus);
        }
        break;
      case 20:
        if (type == MENU_HSCROLLBAR) {
          c->iValue = std::min(c->TypeParam1, c->iValue + 1);
          Activate(iFocus);
        } else if (type == MENU_EDITTEXT) {
          c->iValue = std::min(length, c->iValue + 1);
        } else if (type == MENU_CHECKSCROLL) {
          c->iValue2 = std::min(c->TypeParam2, c->iValue2 + 1);
          Activate(iFocus);
        }
        break;
      case 21:
        if (type == MENU_EDITTEXT && c->iValue < length)
          std::memmove(c->szText + c->iValue, c->szText + c->iValue + 1, static_cast<size_t>(length - c->iValue));
        break;
      case 22:
      case 23:
        if (type == MENU_HSCROLLBAR) {
          c->iValue = key == 22 ? 0 : c->TypeParam1;
          Activate(iFocus);
        } else if (type == MENU_CHECKSCROLL) {
          c->iValue2 = key == 22 ? c->TypeParam1 : c->TypeParam2;
          Activate(iFocus);
        }
        break;
      case 24:
      case 25: break;
      default:
        // Control characters are never typed into a text. A setting's text is kept
        // between quotes in the preferences file, so it could not hold one.
        if (key < 32 || (key == '"' && c && c->lpTextVariable)) break;
        if (type == MENU_EDITTEXT) {
          if (key == ' ' && c->iValue == 0) break;
          if (length >= c->TypeParam1) break;
          std::memmove(c->szText + c->iValue + 1, c->szText + c->iValue, static_cast<size_t>(length - c->iValue + 1));
          c->szText[c->iValue++] = static_cast<char>(key);
          if (c->iEffect == EFFECT_MODIFYVARIABLE) Activate(iFocus);
        } else if (type == MENU_LONGEDIT) {
          if (length >= c->TypeParam1) break;
          c->szText[length] = static_cast<char>(key);
          c->szText[length + 1] = 0;
          if (c->iEffect == EFFECT_MODIFYVARIABLE) Activate(iFocus);
        }
        break;
    }
  // The list linked to an edit chooses the row that reads as the edit does.
  if (!taken && type == MENU_EDITTEXT && (key == 8 || key == 21 || key >= 32) && c->TypeParam2 >= 0 &&
      c->TypeParam2 == iListControl) {
    const int before = iListRow;
    ChooseListRowByText(c->szText);
    if (iListRow != before) PlayMenuSound(SOUND_LIST);
  }
  for (int i = 0; i < MENU_NB_CONTROLS; ++i) {
    const MenuControl* k = Control(i);
    if (k && k->bActive && k->KeyValue == key) {
      Activate(i);
      if (k->iEffect == EFFECT_RESUME) bSkipQuitOnce = 1;
    }
  }
}

void cMenus::HandleInput() {
  bool newDoubleClick = false;
  if ((bLeftButton || bDoubleClick) && iPressed == -1) {
    iPressed = iHover;
    if (bDoubleClick) {
      iDoubleClicked = iHover;
      newDoubleClick = iHover != -1;
    }
  }
  // Only a press over nothing drops the focus: a press held and dragged off its control
  // keeps it.
  const bool leftPress = bLeftButton && !bLeftButtonBefore;
  bLeftButtonBefore = bLeftButton;
  if (leftPress && iHover == -1 && iHoverRow == -1 && iHoverArrow == -1 && iHoverChoice == -1 && iHoverTeam == -1)
    SetFocus(-1);
  HandleListInput();
  HandleLobbyInput();
  HandleEncyclopediaInput();
  const int mx = iMouseX, my = iMouseY;
  MenuControl* h = Control(iHover);
  if (h && h->iType == MENU_CHECKSCROLL && bRightButton) {
    h->iValue = 1;
    SetFocus(iHover);
    Activate(iHover);
    iRightDrag = iHover;
    const int stem = PictureWidth(PIC_STEM);
    if (stem > 0)
      h->iValue2 = h->TypeParam1 + (h->TypeParam2 - h->TypeParam1) * std::min(stem, std::max(0, mx - h->x0)) / stem;
  }
  if (!h || (iHover != iPressed && iHover != iDoubleClicked)) return;
  const bool released = !bLeftButton;
  const bool onLabel = mx >= h->x0 && mx <= h->x1 && my >= h->y0 && my <= h->y1;
  switch (h->iType) {
    case MENU_BUTTON:
      if (released) {
        Activate(iHover);
        PlayMenuSound(SOUND_CLICK);
      }
      break;
    case MENU_EDITTEXT: {
      SetFocus(iHover);
      if (!bLeftButton) break;
      const int length = static_cast<int>(std::strlen(h->szText));
      if (mx > h->x1 && lpPolices[kFontNormal]) {
        int i = 0, left = h->x1 + 40;
        while (i < length && left < mx)
          left += lpPolices[kFontNormal]->LargeurCaractere(static_cast<BYTE>(h->szText[i++])) + 2;
        h->iValue = std::max(0, i);
      } else {
        h->iValue = length;
      }
      break;
    }
    case MENU_LONGEDIT: SetFocus(iHover); break;
    case MENU_CHECKBOX:
    case MENU_CHECKSCROLL: {
      SetFocus(iHover);
      const bool canToggle = h->iType == MENU_CHECKBOX || h->TypeParam4 == 1;
      if (onLabel && newDoubleClick) {
        if (h->iType == MENU_CHECKBOX || canToggle) {
          h->iValue = h->iValue == 1 ? 0 : 1;
          Activate(iHover);
        }
      } else if (!onLabel && released && canToggle && iHover == iPressed) {
        h->iValue = h->iValue == 1 ? 0 : 1;
        Activate(iHover);
        PlayMenuSound(SOUND_CLICK);
      }
      break;
    }
    case MENU_HSCROLLBAR: {
      SetFocus(iHover);
      const int knob = PictureHeight(PIC_DRAG);
      const int span = iTrackEnd - iTrackStart;
      const int arrowH = PictureHeight(PIC_LEFT);
      const bool rowOk = my >= h->y1 - 1 && my <= h->y1 - 1 + arrowH;
      const bool onLeftArrow = rowOk && mx >= iTrackStart - PictureWidth(PIC_LEFT) && mx <= iTrackStart;
      const bool onRightArrow = rowOk && mx >= iTrackEnd && mx <= iTrackEnd + PictureWidth(PIC_RIGHT);
      // The arrows lie in the track's 10-pixel margins: a press on an arrow is the
      // arrow's step, never a jump of the value to an end of the track.
      if (bLeftButton && span > 0 && !onLeftArrow && !onRightArrow && mx >= iTrackStart - 10 && mx <= iTrackEnd + 10 &&
          my >= h->y1 && my <= h->y1 + knob) {
        const int x = std::min(iTrackEnd, std::max(iTrackStart, mx)) - iTrackStart;
        h->iValue = static_cast<int>(std::lround(static_cast<double>(x) * h->TypeParam1 / span));
        Activate(iHover);
      } else if (released) {
        if (onLeftArrow) {
          h->iValue = std::clamp(h->iValue - 1, 0, h->TypeParam1);
          Activate(iHover);
        } else if (onRightArrow) {
          h->iValue = std::clamp(h->iValue + 1, 0, h->TypeParam1);
          Activate(iHover);
        }
      }
      break;
    }
    default: break;
  }
}

// What the activated control does: the control rules of the page first, then the
// effect's own work, then its link. -2 when the menus were left during the frame.
int cMenus::DoEffect() {
  MenuPage* p = Page(iCurrentPage);
  if (!p) return -1;
  const DWORD now = GetTickCount();
  for (int i = 0; i < MENU_NB_CONTROLS; ++i) {
    MenuControl* c = p->Controls[i].get();
    if (!c) continue;
    ApplyNetworkDeactivation(*c);
    if (c->Delay > 0) {
      if (now - c->dwDelayStart >= static_cast<DWORD>(c->Delay)) {
        c->bActive = c->bEnabled = 1;
        c->Delay = 0;
        if (p->iSelected == i) SetFocus(i);
      } else {
        c->bActive = 0;
      }
    } else {
      c->bActive = c->bEnabled;
    }
  }
  if (CampaignChoicePage >= 0 && iCurrentPage == CampaignChoicePage && lpNiveaux)
    for (int i = 2; i <= 3; ++i)
      if (MenuControl* c = p->Controls[i].get())
        c->bActive = c->bActive && lpNiveaux->IsCampaignCompleted(i - 2, Difficulty);
  for (int i = 0; i < MENU_NB_CONTROLS; ++i) {
    MenuControl* c = p->Controls[i].get();
    if (!c) continue;
    if (c->iEffect == EFFECT_LAUNCHCURRENTCAMPAIGN && !LastSaveExists()) c->bActive = 0;
    if (c->iType == MENU_EDITTEXT && !c->szText[0])
      for (int target : {c->TypeParam4, c->TypeParam5})
        if (MenuControl* t = Control(target)) t->bActive = 0;
    if ((c->iType == MENU_FILELIST || c->iType == MENU_LIST) && (iListControl != i || iListRow < 0))
      if (MenuControl* t = Control(c->TypeParam4)) t->bActive = 0;
    if (c->iType == MENU_IALIST) {
      bool anyOpen = false;
      for (int s = 1; s < MENU_NB_SLOTS; ++s) anyOpen = anyOpen || Slots[s].iCode != -2;
      if (!anyOpen)
        if (MenuControl* t = Control(c->TypeParam4)) t->bActive = 0;
    }
    if (c->iType == MENU_PLAYERCONNECTLIST && (c->TypeParam5 == 1 || c->TypeParam5 == 2)) {
      // The game can start when a guest sits in an open slot, or when every player
      // of the session does.
      int seated = 0, guests = 0;
      for (int s = 0; s < MENU_NB_SLOTS; ++s)
        if (Slots[s].iCode == SLOT_OPEN && Slots[s].iPlayerId != 0) {
          ++seated;
          if (s > 0) ++guests;
        }
      const bool ready = c->TypeParam5 == 1 ? guests > 0 : lpReseau && seated == lpReseau->NbPlayers;
      if (!ready)
        if (MenuControl* t = Control(c->TypeParam4)) t->bActive = 0;
    }
    if (!ConnectionAvailable(*c)) c->bActive = 0;
  }
  UpdateAllianceBoxes();
  int result = -1, link = -1, param = -1;
  if (const MenuControl* a = Control(iActivated)) {
    result = a->iEffect;
    link = a->Link;
    param = a->EffectParam;
  }
  // A chosen row flows into the list's edit; a double click goes on to what the edit's
  // Enter would do.
  if (const MenuControl* list = Control(iActivated); list && iActivated == iListControl &&
                                                     (list->iType == MENU_FILELIST || list->iType == MENU_LIST) &&
                                                     iListRow >= 0 && iListRow < static_cast<int>(ListTexts.size())) {
    MenuControl* edit = Control(list->TypeParam3);
    if (edit && edit->iType == MENU_EDITTEXT) {
      const size_t room = static_cast<size_t>(std::clamp(edit->TypeParam1, 0, kMaxEditLength));
      const std::string text = ListTexts[static_cast<size_t>(iListRow)].substr(0, room);
      std::snprintf(edit->szText, sizeof edit->szText, "%s", text.c_str());
      edit->iValue = static_cast<int>(text.size());
      if (edit->iEffect == EFFECT_MODIFYVARIABLE) ModifyVariable(*edit);
      const MenuControl* next = Control(edit->TypeParam3);
      if (bDoubleClick && next && next->bActive) {
        iActivated = edit->TypeParam3;
        result = next->iEffect;
        link = next->Link;
        param = next->EffectParam;
      }
    }
  }
  const MenuControl* named = Control(param);
  // A link into the skirmish set-up with a map that has no room for its camps stays
  // on the page.
  if (link >= 0 && link == SkirmishConfigPage && iCurrentPage != SkirmishConfigPage) {
    const std::string map = ListEditText();
    const BYTE skirmish = bSkirmish;
    bSkirmish = 1;
    const bool playable = !map.empty() && IsPlayableMaxCamps(ReadMapMaxCampsOf(map.c_str()));
    bSkirmish = skirmish;
    if (!playable) link = -1;
  }
  switch (result) {
    case EFFECT_RESUME:
      if (NetworkGame()) {
        SendMenuSignal();
        break;
      }
      if (ResumeGame()) return -2;
      break;
    case EFFECT_EXIT:
      PopAllStates();
      if (lpWndSarvek) lpWndSarvek->PostMessage(WM_USER, 0, 0);
      return -2;
    case EFFECT_LAUNCHNEWCAMPAIGN_EASY:
    case EFFECT_LAUNCHNEWCAMPAIGN_MEDIUM:
    case EFFECT_LAUNCHNEWCAMPAIGN_HARD: Difficulty = result - EFFECT_LAUNCHNEWCAMPAIGN_EASY + 1; break;
    case EFFECT_LAUNCHCURRENTCAMPAIGN: LaunchSavedGame("LastSave"); break;
    case EFFECT_LAUNCHCURRENTMAP:
      if (lpNiveaux && named) lpNiveaux->SelectLevelByName(named->szText);
      break;
    case EFFECT_LAUNCHSAVEDGAME:
      // A name that cannot be a file of the player's folder loads nothing.
      if (!named || !LaunchSavedGame(named->szText)) result = link = -1;
      break;
    case EFFECT_SAVEGAME: {
      // A refused or failed save says why, and leaves the menus all the same; a name
      // that cannot be a file of the player's folder saves nothing and stays.
      if (!named || !IsSafeSaveName(named->szText)) {
        result = link = -1;
        break;
      }
      SaveNamedGame(named->szText);
      if (!NetworkGame() && ResumeGame()) return -2;
      break;
    }
    case EFFECT_LAUNCHSKIRMISHMAP:
      if (!LaunchSkirmishEffect()) result = link = -1;
      break;
    case EFFECT_NEWPLAYERNAME: {
      const bool picked = named && named->TypeParam2 >= 0 && named->TypeParam2 == iListControl && iListRow >= 0;
      if (!named || !NewPlayerName(named->szText, picked)) link = -1;
      break;
    }
    case EFFECT_ERASEPLAYERNAME:
      if (!ErasePlayerName()) link = -1;
      break;
    case EFFECT_MODIFYVARIABLE:
    case EFFECT_MODIFYMULTIVARIABLE:
      if (const MenuControl* a = Control(iActivated)) ModifyVariable(*a);
      if (result == EFFECT_MODIFYMULTIVARIABLE) bGameSettingsChanged = 1;
      break;
    case EFFECT_LAUNCH_MAP_BY_NUMBER: iMapNumber = param; break;
    default:
      if (result >= EFFECT_LAUNCHMULTIGAME && result <= EFFECT_CLOSECONNECTION) NetworkEffect(result, link, param);
      break;
  }
  if (link >= 0) {
    if (Page(link)) SetPage(link, 1);
  } else if (link < -1) {
    if (p->iPreviousPage >= 0 && Page(p->iPreviousPage)) {
      const int previous = p->iPreviousPage;
      SetPage(previous, 2);
      if (previous == 6) bSkirmish = 0;
    } else if (link == -2) {
      SetPage(MainPage, 2);
    } else if (ResumeGame()) {
      return -2;
    }
  }
  if (!bLeftButton) iPressed = -1;
  if (!bDoubleClick) iDoubleClicked = -1;
  // A dragged check-scroll sends the options once, when it is let go.
  if (bGameSettingsChanged && iRightDrag == -1) {
    SendLobbySettings();
    bGameSettingsChanged = 0;
  }
  iActivated = -1;
  return result;
}

bool cMenus::ResumeGame() {
  // Without a game below the menus there is nothing to go back to.
  if (!IsStateActive(STATE_MISSION)) return false;
  // Leaving the menu state deletes this object: nothing of it is touched afterwards.
  PopState();
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 1;
  if (InterfaceJeu && InterfaceJeu->Curseur) InterfaceJeu->Curseur->Show(1);
  ActiveTextesPolices();
  return true;
}

void cMenus::ModifyVariable(const MenuControl& c) {
  if (c.lpTextVariable && (c.iType == MENU_EDITTEXT || c.iType == MENU_LONGEDIT)) {
    // The preference texts hold 64 bytes; a longer text is cut.
    const size_t n = std::min(std::strlen(c.szText), static_cast<size_t>(MENU_LABEL_LENGTH - 1));
    std::memcpy(c.lpTextVariable, c.szText, n);
    c.lpTextVariable[n] = 0;
  }
  if (c.lpVariable && (c.iType == MENU_CHECKBOX || c.iType == MENU_HSCROLLBAR || c.iType == MENU_CHECKSCROLL))
    *c.lpVariable = c.iValue;
  if (c.lpVariable2 && c.iType == MENU_CHECKSCROLL) *c.lpVariable2 = c.iValue2;
  ApplyPreference(c.lpVariable, c.lpTextVariable);
}

// ---------------------------------------------------------------------------------
// Drawing

void cMenus::DrawLabel(const MenuControl& c, int index) {
  int font = kFontNormal;
  if (!c.bActive)
    font = kFontInactive;
  else if (index == iHover)
    font = kFontHovered;
  else if (index == iFocus)
    font = kFontFocused;
  if (c.iType == MENU_TITLE) font = kFontNormal;
  const char* text = c.szLabel;
  const MenuPage* p = Page(iCurrentPage);
  // The difficulty buttons show which one is chosen, wherever they stand.
  if (c.iType == MENU_BUTTON && c.iEffect >= EFFECT_LAUNCHNEWCAMPAIGN_EASY &&
      c.iEffect <= EFFECT_LAUNCHNEWCAMPAIGN_HARD && Difficulty == c.iEffect - EFFECT_LAUNCHNEWCAMPAIGN_EASY + 1)
    DrawPicture(PIC_CHECK_OK, c.x0 - PictureWidth(PIC_CHECK_OK), c.y0);
  if (c.iType == MENU_BUTTON && lpNiveaux && p) {
    if (CampaignChoicePage >= 0 && iCurrentPage == CampaignChoicePage) {
      if (index >= 1 && index <= 3 && lpNiveaux->IsCampaignCompleted(index - 1, Difficulty))
        DrawPicture(PIC_CHECK_OK, c.x0 - PictureWidth(PIC_CHECK_OK), c.y0);
      if (index >= 2 && index <= 4) {
        bool any = false;
        for (int d = 1; d <= 3; ++d) any = any || lpNiveaux->IsCampaignCompleted(index - 2, d);
        if (!any) text = szLocked;
      }
    } else if (Campaign1Page >= 0 && iCurrentPage >= Campaign1Page && iCurrentPage <= Campaign1Page + 2 && index >= 1 &&
               index <= 5) {
      if (lpNiveaux->IsMissionCompleted(iCurrentPage - Campaign1Page, index - 1, Difficulty))
        DrawPicture(PIC_CHECK_OK, c.x0 - PictureWidth(PIC_CHECK_OK), c.y0);
    }
  }
  if (!lpPolices[font]) return;
  RECT r{c.x0, c.y0, c.x1 + 1, c.y1 + 1};
  lpPolices[font]->AfficheChaineRect(text, &r, TEXTE_CENTRE_X);
}

void cMenus::DrawTextLines(const MenuControl& c) {
  std::vector<std::string> lines;
  for (int i = 0; i < NB_MENU_TEXT_LINES; ++i) lines.emplace_back(MenuTextLines[i]);
  int y = c.y0;
  for (const MenuTextRow& row : LayoutMenuText(lines, ScreenWidth())) {
    cFont* font = lpPolices[row.iFont];
    if (font && !row.Text.empty()) {
      RECT r{c.x0, y, c.x1, y + FontHeights[14]};
      font->AfficheChaineRect(row.Text.c_str(), &r, row.bJustified ? TEXTE_JUSTIFIE : 0);
    }
    y += FontHeights[14];
  }
}

void cMenus::DrawControl(int index) {
  MenuControl* cp = Control(index);
  if (!cp) return;
  MenuControl& c = *cp;
  cFont* normal = lpPolices[kFontNormal];
  const int H = FontHeights[kFontNormal];
  const bool focused = index == iFocus && c.bActive;
  switch (c.iType) {
    case MENU_TITLE:
    case MENU_BUTTON: DrawLabel(c, index); break;
    case MENU_SPRITE:
      if (c.lpSprite) DrawUnit(c.lpSprite.get(), c.lpSprite->iCoinX, c.lpSprite->iCoinY);
      break;
    case MENU_EDITTEXT: {
      DrawLabel(c, index);
      DrawPicture(PIC_EDITBOX, c.x1 + 5, c.y0 - (PictureHeight(PIC_EDITBOX) - H) / 2);
      if (normal) normal->AfficheChaine(c.szText, c.x1 + 40, c.y0);
      if (focused && bBlink) {
        const std::string before(c.szText, static_cast<size_t>(std::clamp<int>(c.iValue, 0, std::strlen(c.szText))));
        const int w = normal && !before.empty() ? normal->LargeurChaine(before.c_str()) + 2 : 0;
        DrawPicture(PIC_TEXT_CURSOR, c.x1 + 37 + w, c.y0);
      }
      break;
    }
    case MENU_LONGEDIT: {
      DrawLabel(c, index);
      DrawPicture(PIC_LONGEDIT, c.x1 + 5, c.y0 - (PictureHeight(PIC_EDITBOX) - H) / 2);
      const char* shown = c.szText;
      if (normal) {
        const int total = normal->LargeurChaine(c.szText);
        if (total > 342) {
          int width = 0;
          for (const char* p = c.szText; *p; ++p) {
            if (width >= total - 342) {
              shown = p;
              break;
            }
            width += normal->LargeurCaractere(static_cast<BYTE>(*p)) + 2;
          }
        }
        normal->AfficheChaine(shown, c.x1 + 30, c.y0);
        if (focused && bBlink) DrawPicture(PIC_LONG_TEXT_CURSOR, c.x1 + 30 + normal->LargeurChaine(shown) + 2, c.y0);
      }
      break;
    }
    case MENU_CHECKBOX: {
      // A skirmish alliance box that cannot be used is not shown.
      if (!c.bActive && c.lpVariable >= SkirmishAlliances && c.lpVariable < SkirmishAlliances + NB_SKIRMISH_SLOTS)
        break;
      DrawLabel(c, index);
      const int picture = c.iValue == 1 ? PIC_CHECK_OK : PIC_CHECK_NO;
      DrawPicture(picture, c.x0 - PictureWidth(picture), (c.y0 + c.y1) / 2 - PictureHeight(picture) / 2);
      break;
    }
    case MENU_HSCROLLBAR: {
      DrawLabel(c, index);
      const int cx = ScreenWidth() / 2, trackW = PictureWidth(PIC_BAR);
      const int left = cx - trackW / 2, right = cx + trackW / 2;
      DrawPicture(PIC_BAR, left, c.y1 + 8);
      DrawPicture(PIC_LEFT, left - PictureWidth(PIC_LEFT) + 9, c.y1 - 2);
      DrawPicture(PIC_RIGHT, right - 9, c.y1 - 1);
      const int value = std::clamp(c.iValue, 0, c.TypeParam1);
      const int knobX = iTrackStart + (iTrackEnd - iTrackStart) * value / std::max(1, c.TypeParam1);
      DrawPicture(PIC_DRAG, knobX - PictureWidth(PIC_DRAG) / 2, c.y1 - 3);
      break;
    }
    case MENU_CHECKSCROLL: {
      DrawLabel(c, index);
      const int boxW = PictureWidth(PIC_CHECKSCROLL_NO), boxH = PictureHeight(PIC_CHECKSCROLL_NO);
      const int bx = c.x0 - boxW, by = (c.y0 + c.y1) / 2 - boxH / 2;
      char value[96];
      std::snprintf(value, sizeof value, "%d%s", c.iValue2, c.szText2);
      if (c.iValue != 1) {
        DrawPicture(PIC_CHECKSCROLL_NO, bx, by);
      } else {
        DrawPicture(c.TypeParam4 == 1 ? PIC_CHECKSCROLL_OK : PIC_CHECKSCROLL_NO, bx, by);
        if (lpPolices[10]) {
          RECT r{bx, by + (boxH - FontHeights[10]) / 2, bx + boxW, by + boxH};
          lpPolices[10]->AfficheChaineRect(value, &r, TEXTE_CENTRE_X);
        }
      }
      if (iRightDrag == index) {
        const int stem = PictureWidth(PIC_STEM);
        DrawPicture(PIC_STEM, c.x0, c.y1);
        const int span = std::max(1, c.TypeParam2 - c.TypeParam1);
        const int kx = c.x0 + stem * (c.iValue2 - c.TypeParam1) / span;
        DrawPicture(PIC_STEM_KNOB, kx - PictureWidth(PIC_STEM_KNOB) / 2, c.y1);
        if (lpPolices[8]) lpPolices[8]->AfficheChaine(value, kx, c.y1 + PictureHeight(PIC_STEM));
      }
      break;
    }
    case MENU_TEXT: DrawTextLines(c); break;
    case MENU_FILELIST:
    case MENU_LIST: DrawList(c); break;
    case MENU_IALIST: DrawComputerList(c); break;
    case MENU_PLAYERCONNECTLIST: DrawPlayerList(c); break;
    case MENU_MESSAGEBOX: DrawMessageBox(c); break;
    case MENU_CHOICEBOX: DrawChoiceBox(c); break;
    case MENU_PAGE_ENCYCLOPEDIE: DrawEncyclopedia(c); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------
// The focus sparks

void cMenus::MakeSparks() {
  const MenuControl* c = Control(iFocus);
  if (!c) return;
  const float w = static_cast<float>(c->x1 - c->x0), h = static_cast<float>(c->y1 - c->y0);
  const int halfPitch =
      lpScreen ? static_cast<int>(lpScreen->GetBackBuffer() ? lpScreen->GetBackBuffer()->Pitch() / 2 : 0) : 0;
  for (int i = 0; i < MENU_NB_SPARKS; ++i) {
    SparkAngles[i][0] = static_cast<float>(CosmeticRandom.Modulo(100));
    SparkAngles[i][1] = static_cast<float>(CosmeticRandom.Modulo(100));
    SparkTargets[i][0] = static_cast<float>(c->x0) + w / 4 + (std::cos(SparkAngles[i][0]) + 1) * w / 4;
    SparkTargets[i][1] = static_cast<float>(c->y0) + (std::cos(SparkAngles[i][1]) + 1) * h / 2;
    MenuSpark& s = Sparks[i];
    s.x = SparkTargets[i][0];
    s.y = SparkTargets[i][1];
    s.vx = static_cast<float>(CosmeticRandom.Modulo(7) - 3);
    s.vy = static_cast<float>(CosmeticRandom.Modulo(7) - 3);
    s.fBrightness = 1.5f;
    s.iHalfPitch = halfPitch;
  }
  bSparksMade = 1;
}

void cMenus::MoveSpark(int i, float tx, float ty, int t) {
  MenuSpark& s = Sparks[i];
  const float dx = s.x - tx, dy = s.y - ty;
  const float d = std::max(0.2f, std::sqrt(dx * dx + dy * dy));
  const float ux = dx / d, uy = dy / d;
  s.vx = 0.95f * s.vx - 0.5f * ux;
  s.vy = 0.95f * s.vy - 0.5f * uy;
  if (CosmeticRandom.Modulo(500) < t) {
    s.vx += static_cast<float>(CosmeticRandom.Modulo(101) - 50) * 0.0666667f;
    s.vy += static_cast<float>(CosmeticRandom.Modulo(101) - 50) * 0.0666667f;
  }
  const float speed = s.vx * s.vx + s.vy * s.vy;
  if (speed > 200) {
    s.vx *= 200 / speed;
    s.vy *= 200 / speed;
  }
  if (d > 25) {
    s.vx -= ux;
    s.vy -= uy;
  }
  s.x += static_cast<float>(t) * s.vx * 0.02f;
  s.y += static_cast<float>(t) * s.vy * 0.02f;
  s.fBrightness = 1 + static_cast<float>(CosmeticRandom.Modulo(200)) * 0.01f;
}

void cMenus::DrawSpark(const MenuSpark& spark, WORD* pixels, LONG pitch) {
  const int W = ScreenWidth(), H = ScreenHeight();
  const int sx = static_cast<int>(spark.x), sy = static_cast<int>(spark.y);
  for (int py = std::max(0, sy - 15); py <= std::min(H - 1, sy + 15); ++py) {
    WORD* row = reinterpret_cast<WORD*>(reinterpret_cast<BYTE*>(pixels) + static_cast<ptrdiff_t>(py) * pitch);
    for (int px = std::max(0, sx - 15); px <= std::min(W - 1, sx + 15); ++px) {
      const int q = (sx - px) * (sx - px) + (sy - py) * (sy - py) + 1;
      if (q > 225) continue;
      const int m = std::min(100, static_cast<int>(static_cast<float>(100 / q) * spark.fBrightness));
      const WORD p = row[px];
      auto lift = [m](int c, int max) { return (m * max + (100 - m) * c) / 100; };
      if (bRgb555) {
        row[px] =
            static_cast<WORD>((lift((p >> 10) & 31, 31) << 10) | (lift((p >> 5) & 31, 31) << 5) | lift(p & 31, 31));
      } else {
        row[px] = static_cast<WORD>((lift(p >> 11, 31) << 11) | (lift((p >> 5) & 63, 63) << 5) | lift(p & 31, 31));
      }
    }
  }
}

void cMenus::DrawFocusAndCursor(int elapsed) {
  if (bFocusChanged && iFocus != -1) MakeSparks();
  bFocusChanged = 0;
  const MenuControl* c = Control(iFocus);
  if (c && bSparksMade && lpScreen && lpScreen->LockBack()) {
    WORD* pixels = static_cast<WORD*>(lpScreen->GetBuffer());
    const LONG pitch = lpScreen->GetPitch();
    const float w = static_cast<float>(c->x1 - c->x0), h = static_cast<float>(c->y1 - c->y0);
    for (int i = 0; i < MENU_NB_SPARKS; ++i) {
      SparkAngles[i][0] += static_cast<float>(elapsed) * 0.0018f;
      SparkAngles[i][1] += static_cast<float>(elapsed) * 0.0008f;
      SparkTargets[i][0] = static_cast<float>(c->x0) + w / 4 + (std::cos(SparkAngles[i][0]) + 1) * w / 4;
      SparkTargets[i][1] = static_cast<float>(c->y0) + (std::cos(SparkAngles[i][1]) + 1) * h / 2;
      MoveSpark(i, SparkTargets[i][0], SparkTargets[i][1], elapsed);
      if (pixels) DrawSpark(Sparks[i], pixels, pitch);
    }
    lpScreen->UnlockBack();
  }
  DrawPicture(PIC_CURSOR, iMouseX, iMouseY);
}

// ---------------------------------------------------------------------------------
// The menu object and the menu state

void InitPackMenus() {
  if (!lpMenus) lpMenus = new cMenus;
  bMenusActive = 1;
}

void ClosePackMenus() {
  bMenusActive = 0;
  delete lpMenus;
  lpMenus = nullptr;
}

bool IsCDMusicPage(int page) {
  if (lpNiveaux && lpNiveaux->iTutorial != 0) return false;
  if (page < 0) return false;
  const int pages[] = {StartPage, SoloMenuPage, ActorMultiMenuPage, PassifMasterMultiMenuPage, PassifGuestMultiMenuPage,
                       MainPage};
  for (int p : pages)
    if (p == page) return true;
  return false;
}

BYTE bMenuMusic = 0;

namespace {
// The view the mission opens first: the surface, or the anthill with /F.
void ChooseStartView() { i_LocalOptionLancement = bMissionsStartUnderground ? 0 : 1; }

// The menu state gives way to the video of the chosen level, which starts the mission
// with its briefing over it.
void StartLevelWithBriefing() {
  bCampaign = 1;
  bAloneMission = 1;
  PopState();
  ChooseStartView();
  iNextPage = BriefingPage;
  bMenusActive = 0;
  PushState(STATE_MISSION_VIDEO);
}

// A video over the menus: they take no input while it plays, and their music starts
// again when it ends.
void PushVideoOverMenus(int state) {
  StopAllSoundsForMenus();
  bMenusActive = 0;
  PushState(state);
  bMenuMusic = 1;
}

// After a won mission: the menus open on the page where the next mission is chosen, or
// on the main page with the credits after the campaign's last one.
void LaunchFollowingScenario() {
  char name[cNiveaux::NAME_LENGTH] = {};
  int index = -1;
  if (lpNiveaux) {
    lpNiveaux->GetCurrentLevelName(name);
    index = lpNiveaux->FindLevel(name);
  }
  PopAllStates();
  i_LocalOptionLancement = 2;
  if (lpNiveaux && index == lpNiveaux->end) {
    iNextPage = MainPage;
    PushState(STATE_MENU);
    bMenusActive = 0;
    PushState(STATE_CREDITS_VIDEO);
    return;
  }
  int page = CampaignChoicePage;
  if (lpNiveaux && lpNiveaux->iTutorial != 0) {
    page = MainPage;
  } else {
    // Only the three campaigns have completion: past them the choice page opens.
    const int chapter = index / cNiveaux::NB_CAMPAIGN_MISSIONS;
    const int chapters[] = {Campaign1Page, Campaign2Page, Campaign3Page};
    if (index >= 0 && chapter < cNiveaux::NB_CAMPAIGNS &&
        !(lpNiveaux && lpNiveaux->IsCampaignCompleted(chapter, Difficulty)))
      page = chapters[chapter];
  }
  iNextPage = page;
  PushState(STATE_MENU);
}

// Acts on a menu result that changes the game state: true when the frame must end at
// once (the menus were left).
bool ActOnMenuResult(int code) {
  switch (code) {
    case EFFECT_GOTOMAINMENU:
      ResetSoundManageForMenus();
      StopAllSoundsForMenus();
      PopAllStates();
      iNextPage = MainPage;
      PushState(STATE_MENU);
      return true;
    case EFFECT_DISPLAYCREDITS: PushVideoOverMenus(STATE_CREDITS_VIDEO); return false;
    case EFFECT_DISPLAYINTRO: PushVideoOverMenus(STATE_INTRO_VIDEOS); return false;
    case EFFECT_STARTAGAIN:
      PopAllStates();
      ChooseStartView();
      PushState(STATE_MISSION);
      return true;
    case EFFECT_LAUNCHTUTORIAL1:
    case EFFECT_LAUNCHTUTORIAL2:
      if (!lpNiveaux) return false;
      bCampaign = 1;
      bAloneMission = 1;
      PopState();
      lpNiveaux->SelectLevel(code == EFFECT_LAUNCHTUTORIAL1 ? lpNiveaux->tutorialOutdoor : lpNiveaux->tutorialIndoor);
      ChooseStartView();
      PushState(STATE_MISSION);
      return true;
    case EFFECT_LAUNCHSKIRMISHMAP: LaunchSkirmishMap(); return false;
    case EFFECT_LAUNCHCURRENTCAMPAIGN:
    case EFFECT_LAUNCHSAVEDGAME:
      PopAllStates();
      PushState(STATE_MISSION);
      return false;
    case EFFECT_LAUNCHCURRENTMAP: {
      // An unknown level keeps the menus: leaving them would leave no state to run.
      if (!lpNiveaux || lpNiveaux->SelectLevelByName(szMissionName) < 0) return false;
      bCampaign = 1;
      bAloneMission = 1;
      if (iCurrentMission >= lpNiveaux->start && iCurrentMission <= lpNiveaux->end) {
        StartLevelWithBriefing();
      } else {
        // A known level outside the campaign starts without its briefing.
        PopState();
        ChooseStartView();
        PushState(STATE_MISSION);
      }
      return true;
    }
    case EFFECT_LAUNCHFOLLOWINGSCENARIO: LaunchFollowingScenario(); return true;
    case EFFECT_LAUNCHMULTIGAME: return LaunchMultiGame();
    case EFFECT_LAUNCH_MAP_BY_NUMBER:
      // A number outside the level list keeps the menus.
      if (!lpNiveaux || !lpNiveaux->SelectLevel(iMapNumber)) return false;
      StartLevelWithBriefing();
      return true;
    default: return false;
  }
}

void StartMenuMusic() {
  if (!bMenuMusic) return;
  bMenuMusic = 0;
  if (!lpSoundKernel || !lpMenus) return;
  StopAllSoundsForMenus();
  const int page = lpMenus->iCurrentPage;
  if (WinterPage >= 0 && page == WinterPage)
    lpSoundKernel->PlayFile(".\\WAVES\\Tempete de neige.wav", 0, 50, 0, 0, 1, 0, 0);
  else if (!IsCDMusicPage(page))
    lpSoundKernel->PlayFile(".\\WAVES\\LSDMenu.wav", 0, 50, 0, 0, 1, 0, 0);
}

void ShowGameCursor(BYTE show) {
  if (InterfaceJeu && InterfaceJeu->Curseur) InterfaceJeu->Curseur->Show(show);
}

// A network game whose players asked for a resynchronisation goes on under the menus
// once it is restarted from the host's state; when that fails the player is sent to
// the disconnection page in fresh menus.
void RunRequestedResynchronisation() {
  if (!TheResynchro.bRequested) return;
  ShowGameCursor(0);
  // The request is served, whatever comes of it.
  const bool restarted = ResynchRestart();
  TheResynchro.bRequested = 0;
  if (restarted) {
    PopState();
    if (lpWndSarvek) lpWndSarvek->bGameLoop = 1;
    ShowGameCursor(1);
    return;
  }
  // Every state goes and the menus show the disconnection.
  TheResynchro.EndOnDisconnect();
  if (lpMenus) {
    lpMenus->bLoadPage = 1;
    lpMenus->DrawBackground();
  }
}
}  // namespace

void MainMenu() {
  const int elapsed = Time.GetFrameDelta();
  bMenusActive = 1;
  UpdateSoundKernel(elapsed);
  StartMenuMusic();
  AfficheTextesPolices(elapsed);
  if (lpReseau && (lpReseau->bNetworkSession || lpReseau->bInLobby || lpReseau->bGameStarted))
    lpReseau->ProcessIncoming();
  if (!lpMenus) return;
  const int code = lpMenus->Frame(elapsed);
  if (code == -2) return;
  if (ActOnMenuResult(code)) return;
  // The 3D scene is drawn straight to the display: there is no engine buffer to copy
  // under the menus' picture.
  if (lpScreen && (lpScreen->dwEtat & SCREEN_MODE_SET)) lpScreen->SwapScreen();
  RunRequestedResynchronisation();
}

void MainMenu_Init() {
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 1;
  InitPackMenus();
  if (lpMenus->iNbPages == 0) throw ThrowText("MainMenu_Init : MENUS.INI holds no menu page");
  if (lpWndSarvek) SetFocus(lpWndSarvek->m_hWnd);
  if (NetworkGame()) lpReseau->ResetDelaysForGame();
  bMenuMusic = 1;
  ResetSoundManageForMenus();
  if (lpSoundKernel) StopAllSoundsForMenus();
}

void MainMenu_Close() {
  if (lpSoundKernel) StopAllSoundsForMenus();
  ClosePackMenus();
  if (NetworkGame()) {
    lpReseau->SetDelaysForGame();
    // The game that follows waits for no player's earlier game over.
    iGameOverPlayer = -1;
  }
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 0;
  // The game that follows begins with a fresh frame clock.
  bRestartClock = 1;
  bAfterMenuNetwork = 1;
}

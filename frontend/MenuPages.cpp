// The menu pages: reading MENUS.INI and MENUS_TRAD.INI into pages and controls, each
// control's place on the screen, and what a page holds as it is entered.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/Erreur.h"
#include "core/IniFile.h"
#include "frontend/MenuEncyclopedia.h"
#include "frontend/MenuLists.h"
#include "frontend/MenuParts.h"
#include "frontend/MenuPreferences.h"
#include "frontend/Menus.h"
#include "platform/win/Time.h"
#include "ui/InterfaceJeu.h"
#include "world/Niveaux.h"

// Turns MENUS.INI and its translated strings into pages of controls, then readies one page each
// time it is entered. LoadPages walks the section list; for each numbered section ReadControl
// builds one control, has LayoutControl place it and BindVariable tie it to a setting. The layout
// keeps a running height and gap from one control to the next, so the order of the sections in the
// file decides the places. SetPage needs the pages loaded: it makes one current, and PreparePage
// then copies the bound settings into its controls and works out which are active.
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

// The index in this table is the value stored in iType, so the order has to stay that of the MENU_
// type constants the switches test.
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

// Stands for a coordinate key left out of the section. -1 can't serve here, since an offset of -1
// from the centre is a usable value.
constexpr int kAbsent = -1024;
// Far beyond any screen, and far from the int's bounds whatever the layout adds.
constexpr int kMostLayoutValue = 32767;

// Writes the problem to the log under the section's name; the caller then skips or corrects the
// value and reading goes on.
void Report(const char* section, const std::string& what) {
  WriteLog(("MENUS.INI [" + std::string(section) + "]: " + what).c_str());
}

}  // namespace

// ---------------------------------------------------------------------------------
// Reading the pages

void cMenus::LoadPages() {
  // The pages are the ones the files hold now: none read before stays.
  for (auto& page : Pages) page.reset();
  iNbPages = 0;
  // Both may still refer to the pages just freed, so no page is current until SetPage is called
  // again.
  iCurrentPage = iFocus = -1;
  cIniFile menus("MENUS.INI", nullptr, 1024);
  cIniFile trad("MENUS_TRAD.INI", nullptr, 1024);
  char names[4096];
  menus.ListSections(names, sizeof names);
  int position = 0;
  bool first = true;
  for (;;) {
    char name[256];
    const int next = menus.GetListItem(names, name, position);
    // An empty name ends the list; a position that doesn't move forward ends it too, so the loop
    // can't run forever.
    if (!name[0] || next <= position) break;
    position = next;
    // The first section of the list is passed over whatever its name; controls are read from the
    // second on.
    if (first) {
      first = false;
      continue;
    }
    // The section's name is page * 100 + control: "1203" is control 3 of page 12.
    const int n = std::atoi(name);
    const int pageIndex = n / 100, slot = n % 100;
    // Both halves need both bounds: "1216" gives control 16, one too many, and "-5" gives page 0
    // but control -5.
    if (pageIndex < 0 || pageIndex >= MENU_NB_PAGES || slot < 0 || slot >= MENU_NB_CONTROLS) {
      Report(name, "no page 0-127 and control 0-15: not read");
      continue;
    }
    // The page is made by the first of its sections met. The running position and gap belong to
    // the menus and not to the page, so a page's sections have to stand together in the file for
    // its controls to follow one another.
    if (!Pages[pageIndex]) {
      Pages[pageIndex] = std::make_unique<MenuPage>();
      ++iNbPages;
      StartPageLayout();
    }
    ReadControl(menus, trad, name, pageIndex, slot);
  }
  trad.GetString("9400", "STRING", "", szLocked);
  // A link to a page that does not exist leads nowhere.
  for (int p = 0; p < MENU_NB_PAGES; ++p) {
    if (!Pages[p]) continue;
    for (int i = 0; i < MENU_NB_CONTROLS; ++i) {
      MenuControl* c = Pages[p]->Controls[i].get();
      // Checked only after the whole list is read, because a control may link to a page that comes
      // later in the file. A negative link already means none.
      if (!c || c->Link < 0 || Page(c->Link)) continue;
      Report(std::to_string(p * 100 + i).c_str(), "Link " + std::to_string(c->Link) + " names no page: ignored");
      c->Link = -1;
    }
  }
}

// The order of the steps matters: the type decides which parameters are read and how, and the
// picture and the label must be there before LayoutControl, which measures them.
void cMenus::ReadControl(cIniFile& menus, cIniFile& trad, const char* section, int pageIndex, int slot) {
  MenuPage& page = *Pages[pageIndex];
  // A section number met twice replaces the earlier control, though the running layout position
  // keeps the room the first one took.
  page.Controls[slot] = std::make_unique<MenuControl>();
  MenuControl& c = *page.Controls[slot];
  char word[MENU_TEXT_LENGTH];
  menus.GetString(section, "Type", "NULL", word);
  // Case is ignored, and an unknown word leaves the type a new MenuControl starts with.
  for (int t = 0; t < MENU_NB_TYPES; ++t)
    if (strcasecmp(word, kTypeNames[t]) == 0) c.iType = t;
  // A missing numeric parameter reads as -1, so later tests have to take -1 as "not given".
  auto param = [&](const char* key) { return menus.GetInt(section, key, -1); };
  switch (c.iType) {
    case MENU_SPRITE: {
      menus.GetString(section, "TypeParam1", "", word);
      // Without a screen no picture is loaded, and LayoutControl then places the sprite as 0 by 0.
      if (lpScreen) c.lpSprite = LoadMenuPicture((std::string(".\\GRK\\") + word).c_str());
      break;
    }
    case MENU_EDITTEXT:
    case MENU_LONGEDIT:
      c.TypeParam1 = param("TypeParam1");
      // Only the upper bound is applied, so a missing length stays -1.
      if (c.TypeParam1 > kMenuMaxEditLength) {
        Report(section, "TypeParam1 " + std::to_string(c.TypeParam1) + " above 63: 63");
        c.TypeParam1 = kMenuMaxEditLength;
      }
      if (c.iType == MENU_EDITTEXT) {
        c.TypeParam2 = param("TypeParam2");
        c.TypeParam4 = param("TypeParam4");
        c.TypeParam5 = param("TypeParam5");
      }
      c.TypeParam3 = param("TypeParam3");
      c.iValue = 0;
      break;
    // A check box starts ticked; if it is bound to a setting, PreparePage overwrites this at each
    // entry of its page.
    case MENU_CHECKBOX: c.iValue = 1; break;
    case MENU_HSCROLLBAR:
      c.TypeParam1 = param("TypeParam1");
      // The knob's place divides by the maximum.
      if (c.TypeParam1 < 1) {
        // Logged before the correction, so that the message shows the file's own value.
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
      // The second value starts at TypeParam2; where a number is bound, PreparePage takes that
      // instead, with TypeParam1 as its lowest value.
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
  // The layout adds, subtracts and multiplies these: a value no screen could use is
  // taken as the key left out.
  const auto layoutValue = [&](const char* key, int absent) {
    // With x0 = 40000 the control is placed as if it had no x0, and a NewDecal out of range
    // becomes -1, which leaves the gap as it was.
    const int value = menus.GetInt(section, key, absent);
    return value < -kMostLayoutValue || value > kMostLayoutValue ? absent : value;
  };
  LayoutControl(page, c, layoutValue("x0", kAbsent), layoutValue("y0", kAbsent), layoutValue("CentreX", kAbsent),
                layoutValue("CentreY", kAbsent), layoutValue("NewDecal", -1), layoutValue("OnlyButtons", -1));
  // bEnabled outlasts a visit to the page, while bActive is set again from it by PreparePage at
  // each entry.
  if (menus.GetInt(section, "Inactive", -1) == 1) c.bEnabled = 0;
  // Taken as it stands here; LoadPages drops it at the end if no such page exists.
  c.Link = menus.GetInt(section, "Link", -1);
  c.Delay = menus.GetInt(section, "Delay", 0);
  c.DeactivateInMP = menus.GetInt(section, "DeactivateInMP", 0);
  menus.GetString(section, "Effect", "NONE", word);
  // The place of the name in MenuEffectNames is the effect's number, so a name added or moved
  // there must keep step with the EFFECT_ constants and with this count of 39. An unknown name
  // leaves the control's starting effect.
  for (int e = 0; e < 39; ++e)
    if (strcasecmp(word, MenuEffectNames[e]) == 0) {
      c.iEffect = e;
      break;
    }
  if (c.iEffect == EFFECT_MODIFYVARIABLE || c.iEffect == EFFECT_MODIFYMULTIVARIABLE) {
    // For these two effects EffectParam holds a setting's name. It is put in capitals because
    // BindVariable compares exactly, so the file may write it in either case.
    menus.GetString(section, "EffectParam", "", c.szVariable);
    for (char* p = c.szVariable; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    BindVariable(c);
  }
  c.EffectParam = menus.GetInt(section, "EffectParam", -1);
  c.KeyValue = menus.GetInt(section, "KeyValue", -1);
  // If several controls of a page say Selected=1, the last one read wins. SetPage gives it the
  // focus.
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
    // The preference is looked up only for a name in these lists; for another name the control's
    // pointers stay as they were.
    for (const char* key : kNumbers)
      if (std::strcmp(name, key) == 0) control.lpVariable = FindMenuPreferenceNumber(key);
    for (const char* key : kTexts)
      if (std::strcmp(name, key) == 0) control.lpTextVariable = FindMenuPreferenceText(key);
    return;
  }
  // The table holds addresses, so a bound control reads and changes the game's settings
  // themselves. The first three have a flag alone, which is why PreparePage tests lpVariable2
  // before using it.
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

// Gives the control its rectangle and moves the running height on for the next one. For lists and
// edit fields the rectangle covers just the label, while the room left below is that of the
// picture.
void cMenus::LayoutControl(MenuPage& page, MenuControl& c, int gx0, int gy0, int centreX, int centreY, int newDecal,
                           int onlyButtons) {
  (void)page;
  const int SW = MenuScreenWidth(), SH = MenuScreenHeight(), cx = SW / 2;
  const int W = LabelWidth(c.szLabel), H = FontHeights[kFontNormal];
  // A new gap holds from this control on, until another NewDecal or a title that spreads its page
  // changes it.
  if (newDecal != -1) iGap = newDecal;
  const bool hasX = gx0 != kAbsent, hasY = gy0 != kAbsent;
  // With CentreY=1, y0 is an offset from the middle: -50 on a screen 600 high gives 250. CentreX
  // or CentreY without its coordinate has no effect, because hasX and hasY decide whether these
  // values are used.
  const int givenX = centreX == 1 ? cx + gx0 : gx0, givenY = centreY == 1 ? SH / 2 + gy0 : gy0;
  // A reference, so that what is written here carries over to the next control's call.
  int& Y = iRunningY;
  const int gap = iGap;
  // The control at its given place or at `defaultX` below the last one, `w` x `h`,
  // and the running y `advance` below its top.
  auto place = [&](int defaultX, int w, int h, int advance) {
    c.x0 = hasX ? givenX : defaultX;
    c.y0 = hasY ? givenY : Y;
    c.x1 = c.x0 + w;
    c.y1 = c.y0 + h;
    // Counted from the control's actual top: a control with its own y0 also moves those after it
    // that have none.
    Y = c.y0 + advance;
  };
  switch (c.iType) {
    case MENU_SPRITE: {
      // A sprite without coordinates is centred on the screen. It leaves the running height alone,
      // so a background picture doesn't push the other controls down.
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
      // Half the difference in height between box and text, which centres the label on its box.
      // With a box of 30 and a font of 16 the label sits 7 lower, and the next control starts 7 +
      // 16 + 7 = 30 plus the gap below the old position.
      const int b = (PictureHeight(PIC_EDITBOX) - H) / 2;
      // Label and box are centred together as one width, but x1 takes in the label alone.
      c.x0 = hasX ? givenX : cx - (box + W) / 2;
      c.y0 = hasY ? givenY : Y + b;
      c.x1 = c.x0 + W;
      c.y1 = c.y0 + H;
      Y = c.y0 + H + gap + b;
      return;
    }
    case MENU_FILELIST:
    case MENU_LIST: place(cx - PictureWidth(PIC_LIST) / 2, W, H, PictureHeight(PIC_LIST) + gap); return;
    case MENU_PLAYERCONNECTLIST:
    case MENU_IALIST: {
      const int picture = c.iType == MENU_IALIST ? PIC_IA_LIST : PIC_PLAYER_LIST;
      // The label's height is added to the picture's here, unlike for the other lists.
      place(cx - PictureWidth(picture) / 2, W, H, H + PictureHeight(picture) + gap);
      return;
    }
    case MENU_MESSAGEBOX:
      place(cx - PictureWidth(PIC_MESSAGEBOX) / 2, W, H, PictureHeight(PIC_MESSAGEBOX) + gap);
      return;
    case MENU_CHOICEBOX: {
      const int w = PictureWidth(PIC_CHOICEBOX), h = PictureHeight(PIC_CHOICEBOX);
      place(cx - w / 2, w, h, h + gap);
      return;
    }
    case MENU_TEXT:
      c.x0 = hasX ? givenX : 20;
      c.y0 = hasY ? givenY : Y;
      // The right margin mirrors the left one: on a screen 800 wide the default runs from 20 to
      // 780.
      c.x1 = SW - c.x0;
      c.y1 = c.y0 + NB_MENU_TEXT_LINES * FontHeights[14];
      Y = c.y1 + gap;
      return;
    case MENU_WAITINGFORMASTER: return;
    case MENU_PAGE_ENCYCLOPEDIE:
      // By default 600 wide and centred: 100 to 700 on a screen 800 wide. The heights of the up
      // and down pictures are kept free above and below.
      c.x0 = hasX ? givenX : (SW - 600) / 2;
      c.y0 = (hasY ? givenY : Y) + PictureHeight(PIC_UP);
      c.x1 = SW - c.x0;
      c.y1 = SH - PictureHeight(PIC_DOWN);
      // The page takes all the height that is left, so a later control without its own y0 would
      // start at the bottom edge.
      Y = SH;
      return;
    case MENU_TITLE:
    case MENU_BUTTON:
    case MENU_CHECKBOX:
    case MENU_HSCROLLBAR:
    case MENU_CHECKSCROLL: break;
    default: return;
  }
  place(cx - W / 2, W, H, H + gap);
  // The bar needs room of its own beyond the label's row.
  if (c.iType == MENU_HSCROLLBAR) Y += PictureHeight(PIC_BAR);
  if (c.iType != MENU_TITLE) return;
  Y += gap;
  // OnlyButtons is the number of rows to spread under the title. Zero or a missing key keeps the
  // ordinary gap.
  const int f = onlyButtons;
  if (f <= 0) return;
  const int g = H * (f + 1);
  // A trial gap, with the title 80 from the top. For 480 high, a font of 20 and 4 rows: g = 100
  // and h = 220 / 6 = 36, so the rows start at 80 + 20 + 3 * 36 = 208 and the last ends at 396.
  const int h = (SH - g - 160) / (f + 2);
  if (h > 9) {
    int k = 3;
    iGap = h;
    if (h > 50) {
      // A roomy screen gets wider margins instead of ever wider gaps. For 600 high, a font of 20
      // and 4 rows, h would be 56; the gap becomes 180 / 7 = 25 and the rows start at 200.
      iGap = (SH - g - 320) / (f + 3);
      k = 4;
    }
    // The title's own y0, if it had one, is overridden here.
    c.y0 = 80;
    c.y1 = 80 + H;
    Y = 80 + H + iGap * k;
  } else {
    // Too many rows for the wide margins: the title goes up to 5. For 480 high, a font of 20 and
    // 12 rows the gap is 200 / 13 = 15, the rows start at 55 and the last ends at 460.
    iGap = (SH - g - 20) / (f + 1);
    c.y0 = 5;
    c.y1 = 5 + H;
    Y = 5 + H + 2 * iGap;
  }
}

// ---------------------------------------------------------------------------------
// Entering a page

void cMenus::SetPage(int page, int mode) {
  // A page that doesn't exist changes nothing: the current page, its focus and its lists stay.
  // Mode 0 enters with no page to go back to, mode 1 remembers the page being left, and other
  // modes keep the earlier way back.
  MenuPage* p = Page(page);
  if (!p) return;
  // The skirmish set-up takes the map that the page before it chose.
  if (mode == 1 && SkirmishConfigPage >= 0 && page == SkirmishConfigPage && page != iCurrentPage)
    if (MenuControl* map = p->Controls[1].get(); map && map->iType == MENU_EDITTEXT) {
      // Has to come before the lists forget their state below, since the chosen name is read from
      // them.
      std::snprintf(map->szText, sizeof map->szText, "%s", lpLists->EditText().c_str());
      map->iValue = static_cast<int>(std::strlen(map->szText));
    }
  bSparksMade = 0;
  lpLists->Forget();
  Hover.iHoverRow = Hover.iHoverArrow = Hover.iHoverChoice = Hover.iHoverTeam = -1;
  Hover.iHover = iPressed = iDoubleClicked = iRightDrag = iActivated = -1;
  // Clicks still waiting were meant for the page being left and must not act on the new one.
  Received.bLeftButton = Received.bRightButton = Received.bDoubleClick = 0;
  if (mode == 0) p->iPreviousPage = -1;
  // Must be done before iCurrentPage changes, or the page would become its own previous page.
  if (mode == 1) p->iPreviousPage = iCurrentPage;
  iFocus = p->iSelected;
  iCurrentPage = page;
  lpLists->Fill(page, mode != 2);
  lpEncyclopedia->Load(page);
  // Works on iCurrentPage and iFocus, so both have to be set by now.
  PreparePage();
  if (page == MainPage) bSkirmish = 0;
}

void cMenus::FillTextLines(const MenuControl& c) {
  // In a network game the old lines go even if this control reads no file; otherwise they stay on
  // show when the next line returns.
  if (MenuNetworkGame()) ClearMenuTextLines();
  if (c.TypeParam1 <= 1) return;
  int d = c.TypeParam2;
  // Each mission has its block of 100 strings: with TypeParam2 = 10, mission 3 starts at string
  // 310.
  if (c.TypeParam1 == 2) d += 100 * iCurrentMission;
  cIniFile file(c.szText, nullptr, 1024);
  bool ended = false;
  for (int i = 0; i < NB_MENU_TEXT_LINES; ++i) {
    if (!ended) {
      file.GetString(std::to_string(d + i).c_str(), "STRING", "NULL", MenuTextLines[i], MENU_TEXT_LINE_LENGTH);
      // The first missing string ends the text. The remaining lines are emptied, so nothing of a
      // longer earlier text is left, and strings after a gap in the numbers are not read.
      ended = std::strcmp(MenuTextLines[i], "NULL") == 0;
    }
    if (ended) MenuTextLines[i][0] = 0;
  }
}

void cMenus::PreparePage() {
  MenuPage* p = Page(iCurrentPage);
  if (!p) return;
  // One time for the whole page, so that controls with equal delays count from the same moment.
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
          // The position in the text is kept from the last visit while it still fits; a shorter
          // text moves it to the end.
          if (c->iValue > length || c->iValue < 0) c->iValue = length;
        } else if (c->iEffect == EFFECT_NEWPLAYERNAME && c->EffectParam == i) {
          // The field that names a new player opens on the player of now.
          std::snprintf(c->szText, sizeof c->szText, "%s", szPlayerName);
          c->iValue = static_cast<int>(std::strlen(c->szText));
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
          // Unless TypeParam4 is 1 the option can't be off: it is forced on, and the setting with
          // it.
          if (c->TypeParam4 != 1) c->iValue = 1;
          *c->lpVariable = c->iValue;
          // Entering the page can thus change the setting: a number of 0 with a TypeParam1 of 1
          // becomes 1 in the control and in the game's variable alike.
          if (c->lpVariable2) *c->lpVariable2 = c->iValue2;
        } else if (c->TypeParam4 != 1) {
          c->iValue = 1;
        }
        break;
      case MENU_TEXT: FillTextLines(*c); break;
      default: break;
    }
    ApplyNetworkDeactivation(*c);
    // Taken after the network rule has been applied, so that what it does to bEnabled counts at
    // this entry.
    c->bActive = c->bEnabled;
    if (c->Delay > 0) {
      c->dwDelayStart = now;
      // A delayed control starts inactive even when enabled; the start time is kept so that the
      // wait can be measured.
      c->bActive = 0;
    }
  }
  MenuControl* focused = Control(iFocus);
  // Tested after the loop, which sets bActive. A page whose selected control is disabled or still
  // delayed therefore opens without a focus.
  if (!focused || !focused->bActive) iFocus = -1;
  if (iFocus != -1) MakeSparks();
}

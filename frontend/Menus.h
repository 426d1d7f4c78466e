// The front end's menu object: the pages and controls read from MENUS.INI and
// MENUS_TRAD.INI, their layout on the screen, the input the main window feeds it,
// and one menu frame (hover, focus, keys, clicks, drawing, the focus sparks).
// An activated control does its effect and follows its link; the menu state turns the
// result into missions, videos, the main menu or the end of the program. The page's
// list (saved games, maps, rows of a file, sessions, the skirmish's computer players,
// the lobby's players) and its encyclopedia article are filled at each entry.
// The object keeps the pages' flow, in its files: the object, its frame and the menu
// state (Menus.cpp), the pages and their layout (MenuPages.cpp), the input
// (MenuInput.cpp), what an activated control does (MenuActivation.cpp) and the drawing
// (MenuDrawing.cpp); what they share is in MenuParts.h. The page's list
// (cMenuLists, MenuLists.h), the lobby (cMenuLobby, MenuLobby.h) and the encyclopedia
// page (cMenuEncyclopedia, MenuEncyclopedia.h) are objects of their own that it owns.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "frontend/MenuListFiles.h"
#include "platform/win/Win.h"

// Display states of a label: fonts of the global table.
constexpr int kFontNormal = 4, kFontFocused = 5, kFontInactive = 6, kFontHovered = 7;
// The menus' sounds in the bank.
enum { SOUND_FOCUS = 126, SOUND_CLICK = 127, SOUND_HOVER = 128, SOUND_LIST = 129 };

class Unit;
class AtomSurface;
class cIniFile;

enum {
  MENU_NB_PAGES = 128,
  MENU_NB_CONTROLS = 16,
  MENU_NB_SPARKS = 5,
  MENU_NB_PICTURES = 37,
  MENU_LABEL_LENGTH = 64,
  MENU_TEXT_LENGTH = 256,
  MENU_LOCKED_LENGTH = 128,
  MENU_RACE_NAMES = 9,
  MENU_SLOT_NAMES = 3,
};

// Control types, the number kept in a control.
enum {
  MENU_TITLE = 0,
  MENU_BUTTON,
  MENU_SPRITE,
  MENU_EDITTEXT,
  MENU_LONGEDIT,
  MENU_CHECKBOX,
  MENU_HSCROLLBAR,
  MENU_CHECKSCROLL,
  MENU_FILELIST,
  MENU_LIST,
  MENU_IALIST,
  MENU_PLAYERCONNECTLIST,
  MENU_MESSAGEBOX,
  MENU_CHOICEBOX,
  MENU_TEXT,
  MENU_WAITINGFORMASTER,
  MENU_PAGE_ENCYCLOPEDIE,
  MENU_NB_TYPES
};

// The shared pictures, in the order they are loaded.
enum {
  PIC_ENCYCLO_TOP,
  PIC_ENCYCLO_BOTTOM,
  PIC_CURSOR,
  PIC_BAR,
  PIC_DRAG,
  PIC_CHECK_NO,
  PIC_CHECK_OK,
  PIC_CHECKSCROLL_NO,
  PIC_CHECKSCROLL_OK,
  PIC_EDITBOX,
  PIC_UP,
  PIC_UP_DISABLED,
  PIC_UP_PRESSED,
  PIC_DOWN,
  PIC_DOWN_DISABLED,
  PIC_DOWN_PRESSED,
  PIC_RIGHT,
  PIC_LEFT,
  PIC_LIST,
  PIC_LIST_SELECT,
  PIC_TEXT_CURSOR,
  PIC_LONG_TEXT_CURSOR,
  PIC_LONGEDIT,
  PIC_PLAYER_LIST,
  PIC_IA_LIST,
  PIC_MESSAGEBOX,
  PIC_CHOICEBOX,
  PIC_SELECT_CHOICE,
  PIC_LIANE,
  PIC_EJECT,
  PIC_EJECT2,
  PIC_EJECT_HOVER,
  PIC_CACHE,
  PIC_STEM,
  PIC_STEM_KNOB,
  PIC_TEAM_BACK,
  PIC_TEAM,
};

// The effect words of a control, indexed by the number kept in it.
extern const char MenuEffectNames[39][64];
enum {
  EFFECT_NONE = 0,
  EFFECT_RESUME = 1,
  EFFECT_GOTOMAINMENU = 2,
  EFFECT_EXIT = 3,
  EFFECT_DISPLAYCREDITS = 4,
  EFFECT_DISPLAYINTRO = 5,
  EFFECT_STARTAGAIN = 6,
  EFFECT_LAUNCHTUTORIAL1 = 7,
  EFFECT_LAUNCHTUTORIAL2 = 8,
  EFFECT_LAUNCHSKIRMISHMAP = 9,
  EFFECT_LAUNCHNEWCAMPAIGN_EASY = 10,
  EFFECT_LAUNCHNEWCAMPAIGN_MEDIUM = 11,
  EFFECT_LAUNCHNEWCAMPAIGN_HARD = 12,
  EFFECT_LAUNCHCURRENTCAMPAIGN = 13,
  EFFECT_LAUNCHCURRENTMAP = 14,
  EFFECT_LAUNCHFOLLOWINGSCENARIO = 15,
  EFFECT_LAUNCHMULTIGAME = 16,
  EFFECT_CREATEMULTIGAME = 17,
  EFFECT_JOINMULTIGAME = 18,
  EFFECT_LAUNCHSAVEDGAME = 19,
  EFFECT_SAVEGAME = 20,
  EFFECT_CHOSEMULTIMAPINLOBBY = 21,
  EFFECT_DIRECTCONNECTION = 22,
  EFFECT_IPXCONNECTION = 23,
  EFFECT_TCPIPCONNECTION = 24,
  EFFECT_MODEMCONNECTION = 25,
  EFFECT_MODEMMASTER = 26,
  EFFECT_MODEMSLAVE = 27,
  EFFECT_INITPACKRESEAU = 28,
  EFFECT_CLOSEPACKRESEAU = 29,
  EFFECT_SENDMESSAGE = 30,
  EFFECT_REFRESHSESSION = 31,
  EFFECT_CLOSESESSION = 32,
  EFFECT_CLOSECONNECTION = 33,
  EFFECT_MODIFYVARIABLE = 34,
  EFFECT_MODIFYMULTIVARIABLE = 35,
  EFFECT_NEWPLAYERNAME = 36,
  EFFECT_ERASEPLAYERNAME = 37,
  EFFECT_LAUNCH_MAP_BY_NUMBER = 38
};

struct MenuControl {
  int iType = -1;
  int TypeParam1 = -1, TypeParam2 = -1, TypeParam3 = -1, TypeParam4 = -1, TypeParam5 = -1;
  int iEffect = -1;
  int EffectParam = -1;
  char szVariable[MENU_LABEL_LENGTH] = {};
  char szLabel[MENU_LABEL_LENGTH] = {};
  char szText2[MENU_LABEL_LENGTH] = {};
  char szText[MENU_TEXT_LENGTH] = {};
  int iValue = -1;
  int iValue2 = -1;
  int Link = -1;
  int KeyValue = -1;
  int Delay = 0;
  int DeactivateInMP = 0;
  // The enabled flag the control had before a network game disabled it, -1 while no
  // network game has: it comes back when the game is over.
  int iEnabledOutsideNetwork = -1;
  DWORD dwDelayStart = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  BYTE bActive = 1;
  BYTE bEnabled = 1;
  std::unique_ptr<Unit> lpSprite;
  int* lpVariable = nullptr;
  int* lpVariable2 = nullptr;
  char* lpTextVariable = nullptr;

  MenuControl();
  ~MenuControl();
  MenuControl(const MenuControl&) = delete;
  MenuControl& operator=(const MenuControl&) = delete;
};

struct MenuPage {
  std::unique_ptr<MenuControl> Controls[MENU_NB_CONTROLS];
  int iPreviousPage = -1;
  int iSelected = -1;
};

// The slots of the lobby and of the skirmish's computer players.
enum { MENU_NB_SLOTS = 8 };
// The lobby's slot codes: a player list's open, closed and waiting slots.
enum { SLOT_OPEN = 5, SLOT_CLOSED = -2, SLOT_WAITING = -3 };
// The options of a network game in the settings message, in their order: fog of war,
// hunger, unit generation, the starting-units, predator-kill and queen-kill flags, the
// starting units, the predator kills and the queen-kill minutes.
enum { MENU_NB_GAME_OPTIONS = 9 };
// The lobby's text: at most seven lines of 70 characters, the oldest dropped first.
enum { LOBBY_NB_LINES = 7, LOBBY_LINE_LENGTH = 70, LOBBY_LINE_PIXELS = 330 };

// One slot of the lobby or of the skirmish's computer players (slot i is camp i).
struct MenuSlot {
  char szName[MENU_LABEL_LENGTH] = {};
  // Player list: 5 open, -2 closed, -3 waiting. Computer players: -2 closed, -1 a random
  // race, 0-7 a race.
  int iCode = -2;
  BYTE bEnabled = 1;
  int iPlayerId = 0;
  int iTeam = 0;
};

struct MenuSpark {
  float x = 0, y = 0, vx = 0, vy = 0;
  float fBrightness = 1.5f;
  int iHalfPitch = 0;
};

// The input the main window writes for the next menu frame.
struct MenuInput {
  int iMouseX = 0, iMouseY = 0;
  BYTE bLeftButton = 0;
  // A press let go before any frame saw it: the button stays down for that frame.
  BYTE bLeftPressUnseen = 0, bLeftReleasePending = 0;
  BYTE bRightButton = 0;
  BYTE bDoubleClick = 0;
  // The key held down, and a key that came alone (a step of the wheel); each frame
  // clears the code.
  BYTE bKeyPressed = 0;
  BYTE iKeyCode = 0;
  BYTE bNewKey = 0;
};

// What the pointer is over, found anew each frame: a control, and in the page's list,
// lobby or article a row, an arrow (0 up, 1 down; a slot's eject button in the lobby),
// a row of the choice box, a team cell.
struct MenuHover {
  int iHover = -1;
  int iHoverRow = -1, iHoverArrow = -1, iHoverChoice = -1, iHoverTeam = -1;
};

class cMenuLists;
class cMenuLobby;
class cMenuEncyclopedia;

class cMenus {
 public:
  cMenus();
  virtual ~cMenus();
  cMenus(const cMenus&) = delete;
  cMenus& operator=(const cMenus&) = delete;

  // Reads every page of MENUS.INI with its texts from MENUS_TRAD.INI.
  void LoadPages();
  // A page's layout starts at the running y of 80 with gaps of 20; each control laid
  // out turns its keys into its screen rectangle and moves the running y.
  void StartPageLayout() {
    iRunningY = 80;
    iGap = 20;
  }
  int RunningY() const { return iRunningY; }
  int Gap() const { return iGap; }
  void LayoutControl(MenuPage& page, MenuControl& control, int x0, int y0, int centreX, int centreY, int newDecal,
                     int onlyButtons);
  void SetPage(int page, int mode);
  void PreparePage();
  void GraphicFreezeGame(int grey);

  int Frame(int elapsed);
  void UpdateHover();
  void HandleKey(int key);
  void HandleInput();
  int DoEffect();
  void DrawControl(int index);
  void DrawFocusAndCursor(int elapsed);
  // Draws the menu background picture of the current page and takes it as the
  // background surface (the start of a menu object, and after a failed
  // resynchronisation).
  void DrawBackground();

  // The page's list, the lobby and the encyclopedia article, each filled as a page is
  // entered and taking its part of each frame.
  cMenuLists& Lists() { return *lpLists; }
  const cMenuLists& Lists() const { return *lpLists; }
  cMenuLobby& Lobby() { return *lpLobby; }
  const cMenuLobby& Lobby() const { return *lpLobby; }
  const cMenuEncyclopedia& Encyclopedia() const { return *lpEncyclopedia; }

  // The main window's mouse, button and key messages, kept for the next frame.
  void FeedInput(UINT message, WPARAM wParam, LPARAM lParam);
  const MenuInput& Input() const { return Received; }
  const MenuHover& Hovered() const { return Hover; }

  // The pages read, the page shown and its control with the focus (-1 none), the one
  // a frame activated and the check-scroll the right button drags.
  int PageCount() const { return iNbPages; }
  int CurrentPage() const { return iCurrentPage; }
  int Focus() const { return iFocus; }
  int Activated() const { return iActivated; }
  int RightDragged() const { return iRightDrag; }
  // The control in that slot of the current page, or null.
  MenuControl* Control(int index) const;
  MenuPage* Page(int page) const { return page >= 0 && page < MENU_NB_PAGES ? Pages[page].get() : nullptr; }
  int LabelWidth(const char* text) const;
  int FontHeight(int font) const { return font >= 0 && font < kMenuFonts ? FontHeights[font] : 0; }
  const Unit* Picture(int picture) const { return Pictures[picture].get(); }
  int PictureWidth(int picture) const;
  int PictureHeight(int picture) const;
  void DrawPicture(int picture, int x, int y);
  // The scroll bars' track, from the bar's picture centred on the screen.
  int TrackStart() const { return iTrackStart; }
  int TrackEnd() const { return iTrackEnd; }
  // The text of a campaign's button whose missions are all still locked.
  const char* LockedText() const { return szLocked; }
  // The background the frames draw the page on, null before the first drawing.
  AtomSurface* Background() const { return lpBackground.get(); }
  std::span<const MenuSpark, MENU_NB_SPARKS> FocusSparks() const { return Sparks; }
  // Whether this menu object has played a mission's briefing or victory voice.
  bool BriefingVoiceWasPlayed(int mission) const { return Played(BriefingVoicePlayed, mission); }
  bool VictoryVoiceWasPlayed(int mission) const { return Played(VictoryVoicePlayed, mission); }
  size_t VoiceMissions() const { return BriefingVoicePlayed.size(); }

  void Activate(int index);
  void SetFocus(int index);
  // Input is off while the lobby waits on the network; a frame then only draws.
  bool InputEnabled() const { return bInputEnabled != 0; }
  void EnableInput(bool enabled) { bInputEnabled = enabled ? 1 : 0; }
  // The launch flag on a guest: the next frame starts the lobby's game.
  void RaiseLaunchFlag() { bStartGame = 1; }
  // Back to the game below the menus (the menu state is left and this object with
  // it): false, with nothing done, when no game lies below.
  bool ResumeGame();
  // The five sparks made anew round the focused control; one spark moved toward its
  // target; one spark drawn into locked 16-bit pixels.
  void MakeSparks();
  void MoveSpark(int i, float tx, float ty, int elapsed);
  void DrawSpark(const MenuSpark& spark, WORD* pixels, LONG pitch);

 private:
  static constexpr int kMenuFonts = 20;
  static bool Played(const std::vector<BYTE>& played, int mission) {
    return mission >= 0 && static_cast<size_t>(mission) < played.size() && played[static_cast<size_t>(mission)];
  }
  // The left button's press and release. A press let go before any frame saw it stays
  // down for one frame, so that a quick click is not lost.
  void OnLeftButton(bool down);
  // An activated control's effect, its link and its effect parameter.
  struct MenuAction {
    int iResult = -1, iLink = -1, iParam = -1;
  };
  // The steps of DoEffect: which controls may be used, what was activated (a list row
  // flows into its edit), the skirmish set-up's guard, the effect's own work and the
  // link (true when the menus were left).
  void UpdateControlStates(MenuPage& page);
  void ApplyControlRules(MenuControl& control, int index);
  MenuAction ActivatedAction();
  void KeepOffUnplayableSkirmish(MenuAction& action);
  bool RunEffect(MenuAction& action);
  bool FollowLink(MenuPage& page, int link);
  void ReadControl(cIniFile& menus, cIniFile& trad, const char* section, int pageIndex, int slot);
  void BindVariable(MenuControl& control);
  void FillTextLines(const MenuControl& control);
  void DrawLabel(const MenuControl& control, int index);
  void DrawTextLines(const MenuControl& control);
  bool Focusable(int index) const;
  // A bound control's text or value into its preference variable, and what follows
  // from the new value (volumes, lights, weather, the network's names).
  void ModifyVariable(const MenuControl& control);
  // What a preference's new value changes at once.
  void ApplyPreference(int* variable, const char* text);
  void MoveFocus(int step);

  MenuInput Received;
  // The left button as the previous frame's input found it: a press is its going down.
  BYTE bLeftButtonBefore = 0;
  MenuHover Hover;

  std::unique_ptr<MenuPage> Pages[MENU_NB_PAGES];
  int iNbPages = 0;
  int iCurrentPage = -1;
  int iFocus = -1, iActivated = -1, iPressed = -1, iDoubleClicked = -1, iRightDrag = -1;
  BYTE bInputEnabled = 1;
  BYTE bStartGame = 0;
  // The layout's running y and the gap between controls, as LoadPages lays out a page.
  int iRunningY = 80;
  int iGap = 20;
  std::unique_ptr<Unit> Pictures[MENU_NB_PICTURES];
  int iTrackStart = 0, iTrackEnd = 0;
  char szLocked[MENU_LOCKED_LENGTH] = {};
  std::vector<BYTE> BriefingVoicePlayed, VictoryVoicePlayed;
  std::unique_ptr<AtomSurface> lpBackground;
  int FontHeights[kMenuFonts] = {};
  BYTE bRgb555 = 0;

  // Frame state.
  int iRepeatTotal = 0;
  int iPreviousKey = 0;
  BYTE bBlink = 0;
  DWORD dwBlinkTick = 0;
  MenuSpark Sparks[MENU_NB_SPARKS];
  float SparkAngles[MENU_NB_SPARKS][2] = {};
  float SparkTargets[MENU_NB_SPARKS][2] = {};
  BYTE bSparksMade = 0;
  BYTE bFocusChanged = 0;

  std::unique_ptr<cMenuLists> lpLists;
  std::unique_ptr<cMenuLobby> lpLobby;
  std::unique_ptr<cMenuEncyclopedia> lpEncyclopedia;
};

// The global menu object; null while no menu exists.
extern cMenus* lpMenus;
// 1 while the menus take the input: the main window then calls none of its hooks.
extern BYTE bMenusActive;
// Set when the menus were just closed by a RESUME shortcut key still held: its release
// then reaches the game, where the in-game quit action clears the flag instead of
// opening the menus again, and any other key's action leaves it cleared.
extern BYTE bResumeByShortcut;

void InitPackMenus();
void ClosePackMenus();

// The menu state's operations. The menu music starts at the next menu frame after
// the menus are entered or a video was pushed over them.
extern BYTE bMenuMusic;
// The six pages that play the CD instead of the menu loop.
bool IsCDMusicPage(int page);
void MainMenu();
void MainMenu_Init();
void MainMenu_Close();
// The lobby's launch on the host, and the launch flag on a guest: the game of the
// lobby's set-up and slots.
bool LaunchMultiGame();

// The front end's menu object: the pages and controls read from MENUS.INI and
// MENUS_TRAD.INI, their layout on the screen, the input the main window writes into
// it, and one menu frame (hover, focus, keys, clicks, drawing, the focus sparks).
// An activated control does its effect and follows its link; the menu state turns the
// result into missions, videos, the main menu or the end of the program. The page's
// list (saved games, maps, rows of a file, sessions, the skirmish's computer players,
// the lobby's players) and its encyclopedia article are filled at each entry.
// Its parts, each in its own file and none including another: the object, its frame
// and the menu state (Menus.cpp), the pages and their layout (MenuPages.cpp), the input
// (MenuInput.cpp), what an activated control does (MenuActivation.cpp), the drawing
// (MenuDrawing.cpp), the lists (MenuLists.cpp), the lobby (MenuLobby.cpp) and the
// encyclopedia page (MenuEncyclopedia.cpp); what they share is in MenuParts.h.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/Encyclopedia.h"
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

class cMenus {
 public:
  cMenus();
  virtual ~cMenus();
  cMenus(const cMenus&) = delete;
  cMenus& operator=(const cMenus&) = delete;

  // Reads every page of MENUS.INI with its texts from MENUS_TRAD.INI.
  void LoadPages();
  // Turns the control's keys into its screen rectangle and moves the page's running y.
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

  // The page's list, filled at every page entry: its rows, the edit that follows the
  // typed text, the chosen row kept in view, the sessions list's rebuild.
  void FillPageLists(int page, bool fresh);
  void RefreshSessionList();
  void KeepListRowInView();
  void ChooseListRowByText(const char* text);
  // The encyclopedia article of each such control of the page, laid out anew.
  void LoadEncyclopediaPage(int page);

  // The control in that slot of the current page, or null.
  MenuControl* Control(int index) const;
  MenuPage* Page(int page) const { return page >= 0 && page < MENU_NB_PAGES ? Pages[page].get() : nullptr; }
  int LabelWidth(const char* text) const;
  // The five sparks made anew round the focused control; one spark moved toward its
  // target; one spark drawn into locked 16-bit pixels.
  void MakeSparks();
  void MoveSpark(int i, float tx, float ty, int elapsed);
  void DrawSpark(const MenuSpark& spark, WORD* pixels, LONG pitch);

  // The left button's press and release, from the main window. A press let go before
  // any frame saw it stays down for one frame, so that a quick click is not lost.
  void OnLeftButton(bool down);

  // Input written by the main window.
  int iMouseX = 0, iMouseY = 0;
  BYTE bLeftButton = 0;
  BYTE bLeftPressUnseen = 0, bLeftReleasePending = 0;
  BYTE bRightButton = 0;
  BYTE bDoubleClick = 0;
  BYTE bKeyPressed = 0;
  BYTE iKeyCode = 0;
  BYTE bNewKey = 0;
  // The left button as the previous frame's input found it: a press is its going down.
  BYTE bLeftButtonBefore = 0;
  // Set by whoever pushed the menus over an ended game: the page to show is loaded.
  BYTE bLoadPage = 0;

  std::unique_ptr<MenuPage> Pages[MENU_NB_PAGES];
  int iNbPages = 0;
  int iCurrentPage = -1;
  int iFocus = -1, iHover = -1, iActivated = -1, iPressed = -1, iDoubleClicked = -1, iRightDrag = -1;
  // The list state of the page: the list control, the chosen and hovered rows, the
  // hovered arrow (0 up, 1 down), the first row shown, the rows and their second column.
  int iListControl = -1, iListRow = -1, iHoverRow = -1, iHoverArrow = -1, iHoverChoice = -1, iHoverTeam = -1;
  int iListScroll = 0;
  int iListFirstY = 0;
  std::vector<std::string> ListTexts, ListColumn;
  RECT ArrowUp{}, ArrowDown{};
  DWORD dwArrowTick = 0, dwSessionTick = 0;
  // The left button and the double click were down at the last frame: a row or an
  // arrow acts on a fresh press.
  BYTE bListHeld = 0, bListDoubleHeld = 0;
  // The skirmish map's MAXCAMPS, as the set-up page read it.
  int iSkirmishCamps = -1;
  // The lobby's slots, and on the skirmish set-up page the computer players.
  MenuSlot Slots[MENU_NB_SLOTS];
  // The lobby: its text, the ticks of the last slot click and player refresh, the team
  // cell's press (a click acts once per press), and the flags that the network's
  // messages raise: the host started the game, another player closed its menus.
  char LobbyLines[LOBBY_NB_LINES][LOBBY_LINE_LENGTH + 1] = {};
  int iNbLobbyLines = 0;
  DWORD dwSlotTick = 0, dwPlayersTick = 0;
  BYTE bTeamHeld = 0;
  BYTE bResume = 0;

  // A chat text received in the menus (bytes and their count, terminated or not).
  void AddLobbyMessage(const char* sender, const char* text, int length);
  // One message into the lobby's text, cut into lines under the message box's width.
  void AddLobbyText(const char* sender, const char* text);
  // A guest's table from the host's settings: the slots' codes, players and teams and
  // the nine options.
  void RefreshLobby(const int slotCodes[MENU_NB_SLOTS], const int slotIds[MENU_NB_SLOTS],
                    const int slotTeams[MENU_NB_SLOTS], const int options[MENU_NB_GAME_OPTIONS]);
  // The host fits the session's players into the open slots.
  void SyncPlayerSlots();
  // The network's part of a frame: -2 when the menus were left.
  int NetworkTick();
  // A guest looking for the host's session one pass a frame, so that the window
  // stays alive meanwhile: input waits, the session found is joined and `link`
  // entered; after 30 s without one the page takes input again.
  void StartHostSearch(int link);
  void ContinueHostSearch();
  int iHostSearchLink = -1;
  DWORD dwHostSearchStart = 0;
  BYTE bHostSearch = 0;
  // The host's slots, teams and options to every player.
  void SendLobbySettings();
  // The name an empty slot shows for its code.
  const char* SlotCodeName(int code) const;
  // The name a slot shows: its own, and for a player whose name an earlier slot's
  // player has too (two programs of one machine share the player's name) the slot's
  // number after it, "J (2)", so that every machine shows the players apart.
  std::string ShownSlotName(int slot) const;
  // The team cells are drawn no taller than a row, so that two rows' cells never
  // overlap: their scale in 1/1024ths, and the width they take.
  int TeamCellScale() const;
  int TeamCellWidth() const;

  // The encyclopedia control of the page (-1 none) and its laid-out article.
  int iEncyclopedia = -1;
  int iEncyclopediaLimit = 0;
  std::vector<std::unique_ptr<EncyclopediaItem>> EncyclopediaItems;
  BYTE bInputEnabled = 1;
  BYTE bStartGame = 0;
  int iRunningY = 80;
  int iGap = 20;
  std::unique_ptr<Unit> Pictures[MENU_NB_PICTURES];
  int iTrackStart = 0, iTrackEnd = 0;
  int iListRows = 0;
  char RaceNames[MENU_RACE_NAMES][MENU_LABEL_LENGTH] = {};
  // The rows of RaceNames the computer players' choice box offers, in its order: closed,
  // random and each race whose skirmish data the game holds (filled with the list).
  std::vector<int> ChoiceRows;
  char SlotNames[MENU_SLOT_NAMES][MENU_LABEL_LENGTH] = {};
  char szLocked[MENU_LOCKED_LENGTH] = {};
  std::vector<BYTE> BriefingVoicePlayed, VictoryVoicePlayed;
  std::unique_ptr<AtomSurface> lpBackground;
  int FontHeights[20] = {};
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

 private:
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
  // The lists' and encyclopedia's parts of hover, mouse, keys and drawing (false: not
  // theirs).
  void UpdateListHover();
  void HandleListInput();
  bool HandleListKey(int key);
  void DrawList(const MenuControl& control);
  void DrawComputerList(const MenuControl& control);
  void DrawChoiceBox(const MenuControl& control);
  void DrawEncyclopedia(const MenuControl& control);
  void UpdateEncyclopediaHover();
  void HandleEncyclopediaInput();
  bool HandleEncyclopediaKey(int key);
  // The text of the edit that the current page's list fills, or empty.
  std::string ListEditText() const;
  void ScrollEncyclopedia(int by);
  void FillComputerList(MenuControl& control);
  // The lobby's player list at a fresh entry of its page.
  void FillPlayerList(MenuControl& control);
  // Slots 0 to camps - 1 open and enabled, the others closed and disabled, none with a
  // player.
  void ResetLobbySlots(int camps);
  // Every slot empty and disabled, waiting for the host's settings.
  void ClearLobbySlots();
  // The network game's set-up from the lobby, as the start of the game hands it on.
  void BuildMultiGameSetup();
  // The connection, session and chat effects; the link is -1 when the page must stay.
  void NetworkEffect(int effect, int& link, int param);
  // The session effects: false, the page staying, when there is no session to have.
  bool CreateSessionEffect(const MenuControl* named);
  bool JoinSessionEffect();
  bool ChooseLobbyMapEffect(const MenuControl* named);
  // Whether the control's connection kind can be used here (true for other controls).
  bool ConnectionAvailable(const MenuControl& control) const;
  void UpdateLobbyHover();
  void HandleLobbyInput();
  void DrawPlayerList(const MenuControl& control);
  void DrawMessageBox(const MenuControl& control);
  void WaitForMaster();
  // Leaves a session that is gone and goes back a page.
  void LeaveLobby();
  void RebuildAllianceBoxes(int camps);
  void UpdateAllianceBoxes();
  // The skirmish's computer players from the slots. False, with nothing set, when the chosen map cannot be played.
  bool LaunchSkirmishEffect();
  void BindVariable(MenuControl& control);
  void FillTextLines(const MenuControl& control);
  void DrawLabel(const MenuControl& control, int index);
  void DrawTextLines(const MenuControl& control);
  void DrawPicture(int picture, int x, int y);
  bool Focusable(int index) const;
  // Back to the game below the menus (the menu state is left and this object with
  // it): false, with nothing done, when no game lies below.
  bool ResumeGame();
  // A bound control's text or value into its preference variable, and what follows
  // from the new value (volumes, lights, weather, the network's names).
  void ModifyVariable(const MenuControl& control);
  // What a preference's new value changes at once.
  void ApplyPreference(int* variable, const char* text);
  void MoveFocus(int step);
  void Activate(int index);
  void SetFocus(int index);
  int PictureWidth(int picture) const;
  int PictureHeight(int picture) const;
};

// The global menu object; null while no menu exists.
extern cMenus* lpMenus;
// 1 while the menus take the input: the main window then calls none of its hooks.
extern BYTE bMenusActive;
// Set when the menus were just closed by a RESUME shortcut key: that same press then
// reaches the in-game quit action, which clears the flag instead of opening the menus
// again.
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

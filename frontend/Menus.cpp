// The menu object: its creation, one menu frame, and the menu state that runs it
// (entering and leaving the menus, and what a menu result changes in the game state).
#include "frontend/Menus.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/Erreur.h"
#include "core/GameState.h"
#include "core/IniFile.h"
#include "core/MainWindow.h"
#include "core/Options.h"
#include "frontend/MenuEffects.h"
#include "frontend/MenuEncyclopedia.h"
#include "frontend/MenuLists.h"
#include "frontend/MenuLobby.h"
#include "frontend/MenuPreferences.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "platform/win/Time.h"
#include "platform/win/WindowPos.h"
#include "render/FontTexts.h"
#include "ui/InterfaceJeu.h"
#include "ui/ViewSwitch.h"
#include "world/NetworkedObject.h"
#include "world/Niveaux.h"

cMenus* lpMenus = nullptr;
BYTE bMenusActive = 0;
BYTE bResumeByShortcut = 0;

namespace {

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

}  // namespace

void PlayMenuSound(int index) {
  if (lpSoundKernel) lpSoundKernel->PlaySound(index, 0);
}

bool MenuNetworkGame() { return lpReseau && lpReseau->bNetworkSession; }

void ApplyNetworkDeactivation(MenuControl& c) {
  if (!c.DeactivateInMP) return;
  if (MenuNetworkGame()) {
    if (c.iEnabledOutsideNetwork < 0) c.iEnabledOutsideNetwork = c.bEnabled;
    c.bEnabled = 0;
  } else if (c.iEnabledOutsideNetwork >= 0) {
    c.bEnabled = static_cast<BYTE>(c.iEnabledOutsideNetwork);
    c.iEnabledOutsideNetwork = -1;
  }
}

int MenuScreenWidth() { return lpScreen ? lpScreen->iWidth : FontScreenWidth(); }
int MenuScreenHeight() { return lpScreen ? lpScreen->iHeight : FontScreenHeight(); }

std::unique_ptr<Unit> LoadMenuPicture(const char* path) {
  PakGraf pack(path);
  return std::make_unique<Unit>(&pack);
}

void DrawMenuUnit(Unit* unit, int x, int y) {
  if (!unit || !lpScreen) return;
  AtomGraf* atom = unit->AtomeCourant();
  if (!atom || !atom->lpSurface) return;
  atom->lpSurface->AfficheSurface(lpScreen->GetBackBuffer(), x, y, atom->dwAttributs);
}

MenuControl::MenuControl() = default;
MenuControl::~MenuControl() = default;

// ---------------------------------------------------------------------------------
// Creation

cMenus::cMenus()
    : lpLists(std::make_unique<cMenuLists>(*this)),
      lpLobby(std::make_unique<cMenuLobby>(*this)),
      lpEncyclopedia(std::make_unique<cMenuEncyclopedia>(*this)) {
  Received.iMouseX = MenuScreenWidth() / 2;
  Received.iMouseY = MenuScreenHeight() / 2;
  bRgb555 = lpScreen && lpScreen->FormatPixel.iKind == 0 ? 1 : 0;
  for (int i = 0; i < kMenuFonts; ++i) FontHeights[i] = lpPolices[i] ? lpPolices[i]->iHauteurCellule : 0;
  if (lpScreen)
    for (int i = 0; i < MENU_NB_PICTURES; ++i) Pictures[i] = LoadMenuPicture(kPictures[i]);
  const int cx = MenuScreenWidth() / 2, track = PictureWidth(PIC_BAR);
  iTrackStart = cx - track / 2 + 10;
  iTrackEnd = cx + track / 2 - 10;
  lpLists->Measure();

  cIniFile names("RACEMENU_TRAD.INI", nullptr, 16);
  lpLists->LoadNames(names);
  lpLobby->LoadNames(names);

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

// ---------------------------------------------------------------------------------
// One frame

int cMenus::Frame(int elapsed) {
  if (elapsed > 600) elapsed = 600;
  if (elapsed < 0) elapsed = 0;
  if (Received.bLeftReleasePending && !Received.bLeftPressUnseen) {
    Received.bLeftButton = 0;
    Received.bDoubleClick = 0;
    Received.bLeftReleasePending = 0;
  }
  Received.bLeftPressUnseen = 0;
  // Key repeat: a key acts when it comes, then every 200 ms while it is held. A key
  // pressed and let go between two frames still acts once.
  iRepeatTotal += elapsed;
  int key = 0;
  if (!Received.bKeyPressed && !Received.bNewKey && !Received.iKeyCode) {
    iRepeatTotal = 0;
    iPreviousKey = 0;
  } else {
    const int k = Received.iKeyCode;
    if (Received.bNewKey || k != iPreviousKey) {
      key = k;
      iRepeatTotal = 0;
    } else if (iRepeatTotal > 200) {
      iRepeatTotal -= 200;
      key = k;
    }
    iPreviousKey = Received.bKeyPressed ? k : 0;
    Received.bNewKey = 0;
  }
  Received.iMouseX = std::clamp(Received.iMouseX, 0, std::max(0, MenuScreenWidth() - PictureWidth(PIC_CURSOR)));
  Received.iMouseY = std::clamp(Received.iMouseY, 0, std::max(0, MenuScreenHeight() - PictureHeight(PIC_CURSOR)));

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

  if (lpLobby->NetworkTick() == -2) return -2;
  const DWORD now = GetTickCount();
  if (now - dwBlinkTick > 300) {
    bBlink = !bBlink;
    dwBlinkTick = now;
  }
  if (lpScreen) {
    for (int i = 0; i < MENU_NB_CONTROLS; ++i) DrawControl(i);
    DrawFocusAndCursor(elapsed);
  }
  Received.iKeyCode = 0;
  return bStartGame ? 16 : result;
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
      // A won mission's last game is the start of the mission after it: the player
      // goes on to that mission's choice, never back to a game from before the win.
      if (bLastGamePending) {
        LaunchFollowingScenario();
        return true;
      }
      [[fallthrough]];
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
  const int page = lpMenus->CurrentPage();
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
  if (lpMenus) lpMenus->DrawBackground();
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
  if (lpMenus->PageCount() == 0) throw ThrowText("MainMenu_Init : MENUS.INI holds no menu page");
  if (lpWndSarvek) SetFocus(lpWndSarvek->m_hWnd);
  if (MenuNetworkGame()) lpReseau->ResetDelaysForGame();
  bMenuMusic = 1;
  ResetSoundManageForMenus();
  if (lpSoundKernel) StopAllSoundsForMenus();
}

void MainMenu_Close() {
  if (lpSoundKernel) StopAllSoundsForMenus();
  ClosePackMenus();
  if (MenuNetworkGame()) {
    lpReseau->SetDelaysForGame();
    // The game that follows waits for no player's earlier game over.
    iGameOverPlayer = -1;
  }
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 0;
  // The game that follows begins with a fresh frame clock.
  bRestartClock = 1;
  bAfterMenuNetwork = 1;
}

bool cMenuMusicState::AreMenusActive() const { return bMenusActive != 0; }

int cMenuMusicState::GetCurrentMenuPage() const { return lpMenus ? lpMenus->CurrentPage() : -1; }

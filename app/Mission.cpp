#include "app/Mission.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/MainJeu.h"
#include "app/SeededPlayer.h"
#include "core/Erreur.h"
#include "core/FatalExit.h"
#include "core/GameState.h"
#include "core/MainWindow.h"
#include "core/Options.h"
#include "frontend/MenuEffects.h"
#include "net/Reseau.h"
#include "platform/win/Afx.h"
#include "platform/win/MessageBox.h"
#include "render/CameraSarvekliere.h"
#include "render/Font.h"
#include "render/LoadingBar.h"
#include "render/PakGraf.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "save/SaveLoad.h"
#include "ui/FlyingIconsFilter.h"
#include "ui/GroundSelect.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "ui/Selection.h"
#include "ui/ViewSwitch.h"
#include "ui/ZoneTexte.h"
#include "world/TheCamps.h"

void InitVars() {
  iFrameCounter = 0;
  iLastView = -1;
}

// A step of the start and close order whose module holds no state that the game reads
// or draws; it keeps its place in the order.
void InitPackFlyingIcon2Foreground() {}
void ClosePackFlyingIcon2Foreground() {}

namespace {

const char* const LOADING_PACK = ".\\GRK\\LOADING.GRK";
constexpr int LOADING_STEPS = 44;

// One step of the loading bar.
void Step() {
  if (lpLoadingBar) lpLoadingBar->Step();
}

// The loading picture on both buffers, then the bar over it.
void ShowLoadingPicture() {
  if (!lpScreen) return;
  {
    PakGraf pack(LOADING_PACK);
    Unit picture(&pack);
    picture.InitPosition(0, 0);
    for (int pass = 0; pass < 2; ++pass) {
      AtomGraf* a = picture.AtomeCourant();
      if (a && a->lpSurface) a->lpSurface->AfficheSurface(nullptr, picture.iCoinX, picture.iCoinY, a->dwAttributs);
      if (pass == 0) lpScreen->SwapScreen();
    }
  }
  ATOM_SURFACE_CREATION creation{lpScreen, lpScreen->iWidth, lpScreen->iHeight, 0};
  AtomSurface back(&creation);
  back.GetSurfaceData(lpScreen->GetBackBuffer(), 0, 0);
  delete lpLoadingBar;
  lpLoadingBar = new cLoadingBar(LOADING_PACK, LOADING_STEPS, &back);
}

// A saved game the mission start refused, and why: the mission's first frame leaves
// for the menus and says so; a refusal at the save's header leaves the close nothing
// to close.
S_WORLD_START RefusedLoad;

// Whether the mission's frame has run since its start: a mission left from its
// briefing, which opens over it before its first frame, was never played, and the
// player's last game stays as it was.
bool bMissionEntered = false;

// The refused save's mission is left for fresh menus on the main page, and the player
// is told, in the menus' words, which file was refused and why: one box, the reader's
// own words being in the trace already.
void LeaveRefusedMission() {
  const S_WORLD_START refused = RefusedLoad;
  PopAllStates();
  RefusedLoad = S_WORLD_START{};
  iNextPage = MainPage;
  PushState(STATE_MENU);
  S_SAVELOAD_OUTCOME outcome;
  outcome.iResult = S_SAVELOAD_OUTCOME::FAILED;
  outcome.szReason = refused.szReason;
  outcome.szCause = refused.szCause;
  ShowSaveLoadFault(refused.szPath, outcome, false);
}

// The menus open on the disconnection page, and the player is told whom the start
// waited for in vain.
void LeaveFailedNetworkStart() {
  const std::string reason = lpReseau ? lpReseau->szStartFailure : std::string();
  // The host that ended the start dropped this machine: that ended nothing more.
  bEndOfGame = 0;
  GoToMenuAfterDisconnection();
  if (reason.empty()) return;
  CWnd* main = AfxGetMainWnd();
  MessageBox(main ? main->m_hWnd : nullptr, reason.c_str(), "NETWORK GAME NOT STARTED", MB_OK);
}

// The program's part of the mission's start and close: the loading picture and bar,
// and the interface's modules.
class cProgramShell : public IMissionShell {
 public:
  void Progress() override { Step(); }
  void Start(eShellStage stage) override {
    switch (stage) {
      case eShellStage::LOADING:
        InitVars();
        ShowLoadingPicture();
        ClearPackFont();
        break;
      case eShellStage::PANELS:
        // The interface shows the player's anthill.
        Ihm::SetCurrentAnthill(CampJoueur);
        InitPackIHM();
        WriteLog("InitPackIHM : OK\n");
        break;
      case eShellStage::CONTROLLER:
        InitPackInterface();
        WriteLog("InitPackInterface : OK\n");
        break;
      case eShellStage::GROUND_SELECTION: InitPackGroundSelection(); break;
      case eShellStage::FLYING_ICONS:
        InitPackFlyingIconsFilter();
        InitPackFlyingIcon2Foreground();
        break;
      case eShellStage::GROUP_SELECTION: InitPackGroupSelection(); break;
      case eShellStage::TEXTS: InitPackZoneTexte(); break;
      case eShellStage::CURSOR:
        // The software cursor follows the mouse from now on; the first in-game frame
        // shows it.
        if (InterfaceJeu && InterfaceJeu->Curseur) {
          InterfaceJeu->Curseur->Show(0);
          InterfaceJeu->Curseur->ActiveCurseur(1);
        }
        break;
    }
  }
  void Close(eShellStage stage) override {
    switch (stage) {
      case eShellStage::LOADING:
        delete lpLoadingBar;
        lpLoadingBar = nullptr;
        break;
      case eShellStage::PANELS:
        ClosePackIHM();
        WriteLog("ClosePackIHM : OK\n");
        break;
      case eShellStage::CONTROLLER:
        ClosePackInterface();
        WriteLog("ClosePackInterface : OK\n");
        break;
      case eShellStage::GROUND_SELECTION: ClosePackGroundSelection(); break;
      case eShellStage::FLYING_ICONS:
        ClosePackFlyingIcon2Foreground();
        ClosePackFlyingIconsFilter();
        break;
      case eShellStage::GROUP_SELECTION: ClosePackGroupSelection(); break;
      case eShellStage::TEXTS: ClosePackZoneTexte(); break;
      case eShellStage::CURSOR: break;
    }
  }
};

// The program's turns, one for every world: it holds no state.
cProgramShell ProgramShell;

// The mission's world, from its start to its close. A plain pointer, not an owner
// with a destructor: the world's close deletes objects from the engine's lists and the
// caches, so it must run while they stand, at a point the program chooses. Every way
// the program ends drops it through DropMissionWorld first; none leaves it to the
// static destructors, which would close it after the lists it unlists from are gone.
cMissionWorld* MissionWorld = nullptr;

// A fatal error ends the program through exit(): a world that stands is closed first,
// as not played. What its close throws is only logged: the program ends all the same.
void DropMissionWorldOnFatalError() {
  try {
    DropMissionWorld(false);
  } catch (const char* text) {
    LogException(text);
  } catch (const std::exception& e) {
    LogException(e.what());
  }
}

}  // namespace

cMissionWorld& NewMissionWorld() {
  DropMissionWorld(false);
  MissionWorld = new cMissionWorld(ProgramShell);
  MissionWorld->bTraceNetworkState = bNetworkStateHash;
  SetFatalErrorLastStep(DropMissionWorldOnFatalError);
  return *MissionWorld;
}

void DropMissionWorld(bool played) {
  // Taken off its owner first: a close that ends in a fatal error is not run again.
  std::unique_ptr<cMissionWorld> world(std::exchange(MissionWorld, nullptr));
  SetFatalErrorLastStep(nullptr);
  if (world) world->Close(played);
}

// The mission's world starts behind the loading bar, with the interface's modules in
// their places. A saved game that cannot be read ends the start: straight to the
// mission the program ends with the file and its reason; otherwise the mission's first
// frame leaves for the menus and says so.
void MainGeneral() {
  RefusedLoad = S_WORLD_START{};
  bMissionEntered = false;
  const S_WORLD_START start = NewMissionWorld().Start();
  if (start.bRefused) {
    const std::string said = "MainGeneral : " + start.szPath + " : " + start.szReason;
    if (bStraightToMission) throw std::runtime_error(said);
    WriteLog((said + "\n").c_str());
    RefusedLoad = start;
  }
  // The mission's first frame runs, if only to leave a refused save's mission.
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 1;
  bMissionOnSave = start.bOnSave ? 1 : 0;
}

// Whenever the mission state is on top, the view to play goes over it; when a view
// is popped the other one comes next.
void MainGeneral_Frame() {
  bMissionEntered = true;
  if (RefusedLoad.bRefused) {
    LeaveRefusedMission();
    return;
  }
  // A network start that lost a player is not played: each machine would go on with a
  // world of its own.
  if (IsNetworkGame() && !bChargementSynchronise) {
    LeaveFailedNetworkStart();
    return;
  }
  int32_t view;
  if (iLastView == -1) {
    view = i_LocalOptionLancement != 0 ? STATE_SURFACE : STATE_ANTHILL;
  } else {
    view = iLastView == STATE_SURFACE ? STATE_ANTHILL : STATE_SURFACE;
  }
  if (!lpCameraSarvekliere) view = STATE_SURFACE;
  iLastView = view;
  PushState(view);
  // Once the game runs, a view switch takes no frame from the world: the new view's
  // frame runs in this same pass, so what the player watches never changes how often
  // the world's per-frame updates (the seasons' draws among them) run.
  if (iFrameCounter > 0 && GetCurrentState() == view) StepState();
}

void CloseSarvekJeu() {
  PrintSeededPlayerCounts();
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 0;
  bFinMission = 1;
  // A refused save's level was never played, nor one left from its briefing: it is
  // neither told nor kept; one refused at its header set nothing up, so nothing closes.
  DropMissionWorld(!RefusedLoad.bRefused && bMissionEntered);
}

#include "app/Mission.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "app/Globals.h"
#include "app/MainJeu.h"
#include "app/Views.h"
#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/GameState.h"
#include "core/IniFile.h"
#include "core/MainWindow.h"
#include "core/Random.h"
#include "core/StubCalls.h"
#include "insects/Crossing.h"
#include "insects/ElementGroupe.h"
#include "insects/InsecteTypes.h"
#include "insects/Unit3D.h"
#include "mission/Niveaux.h"
#include "mission/Objectives.h"
#include "mission/VodizoZcenario.h"
#include "net/Reseau.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/Font.h"
#include "render/LoadingBar.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "render/PakGraf.h"
#include "render/S3DEngine.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "save/SaveLoad.h"
#include "save/SaveLoadGame.h"
#include "surface/Niveau.h"
#include "surface/Riviere.h"
#include "surface/Terrain.h"
#include "ui/GroundSelect.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "ui/Selection.h"
#include "ui/ViewSwitch.h"
#include "world/GroupPaths.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

void InitVars() {
  iFrameCounter = 0;
  bFinMission = 0;
  iLastView = -1;
  CreateUnitLists();
}

namespace {

// The table of the game's random numbers, made anew for each mission but a skirmish.
// SARVEK_SEED fixes it outside network games, so that two runs give the same world.
void CreateMissionRandomTable() {
  if (bSkirmish) return;
  const char* seed = std::getenv("SARVEK_SEED");
  if (seed && *seed && !IsNetworkGame())
    CreateRandomTableFromSeed(static_cast<unsigned int>(std::strtoul(seed, nullptr, 10)));
  else
    CreateRandomTable(IsNetworkGame());
}

void AddToChecksum(uLong& crc, const void* data, size_t size) {
  crc = crc32(crc, static_cast<const Bytef*>(data), static_cast<uInt>(size));
}

}  // namespace

// Every group's index, camp, position and health, and each member's position and
// life, in index order: two runs of one seed on the fixed-step clock print the same.
void PrintWorldChecksum() {
  const char* wanted = std::getenv("SARVEK_WORLD_CHECKSUM");
  if (!wanted || std::strcmp(wanted, "1") != 0 || !monde) return;
  uLong crc = crc32(0L, Z_NULL, 0);
  int32_t groups = 0;
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
    const GroupeDravonel* g = GetGroupFromWorldId(id);
    if (!g) continue;
    ++groups;
    const int32_t head[2] = {id, g->Camp};
    AddToChecksum(crc, head, sizeof head);
    AddToChecksum(crc, g->Position, sizeof g->Position);
    AddToChecksum(crc, &g->iHealth, sizeof g->iHealth);
    for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot) {
      const ElementGroupe* m = g->Members.Get(slot);
      if (!m) continue;
      const float at[3] = {m->x, m->y, m->z};
      AddToChecksum(crc, at, sizeof at);
      AddToChecksum(crc, &m->iLife, sizeof m->iLife);
    }
  }
  char line[96];
  std::snprintf(line, sizeof line, "World checksum : %08lX (%d groups)\n", static_cast<unsigned long>(crc), groups);
  WriteLog(line);
}

// The modules of the mission that are not built yet (least bodies).
void InitPackSonVodizoz_SENDER() { NoteStubCall("InitPackSonVodizoz_SENDER"); }
void ClosePackSonVodizoz_SENDER() { NoteStubCall("ClosePackSonVodizoz_SENDER"); }
void InitPackZRList() { NoteStubCall("InitPackZRList"); }
void ClosePackZRList() { NoteStubCall("ClosePackZRList"); }
void C_AH_THE_WORK_PREFERENCES_InitPack() { NoteStubCall("C_AH_THE_WORK_PREFERENCES_InitPack"); }
void C_AH_IA_RECEIVER__InitPack() { NoteStubCall("C_AH_IA_RECEIVER__InitPack"); }
void C_AH_IA_RECEIVER__ClosePack() { NoteStubCall("C_AH_IA_RECEIVER__ClosePack"); }
void InitPackArmee() { NoteStubCall("InitPackArmee"); }
void ClosePackArmee() { NoteStubCall("ClosePackArmee"); }
void InitPackProjectiles() { NoteStubCall("InitPackProjectiles"); }
void ClosePackProjectiles() { NoteStubCall("ClosePackProjectiles"); }
void InitPackPlante() { NoteStubCall("InitPackPlante"); }
void ClosePackPlante() { NoteStubCall("ClosePackPlante"); }
void InitPackMeteo3D() { NoteStubCall("InitPackMeteo3D"); }
void ClosePackMeteo3D() { NoteStubCall("ClosePackMeteo3D"); }
void InitPackSeasons() { NoteStubCall("InitPackSeasons"); }
void ClosePackSeasons() { NoteStubCall("ClosePackSeasons"); }
void InitPackFlyingIconsFilter() { NoteStubCall("InitPackFlyingIconsFilter"); }
void ClosePackFlyingIconsFilter() { NoteStubCall("ClosePackFlyingIconsFilter"); }
void InitPackFlyingIcon2Foreground() { NoteStubCall("InitPackFlyingIcon2Foreground"); }
void ClosePackFlyingIcon2Foreground() { NoteStubCall("ClosePackFlyingIcon2Foreground"); }
void InitPackDebugLookAtList() { NoteStubCall("InitPackDebugLookAtList"); }
void ClosePackDebugLookAtList() { NoteStubCall("ClosePackDebugLookAtList"); }
void InitPackZoneTexte() { NoteStubCall("InitPackZoneTexte"); }
void ClosePackZoneTexte() { NoteStubCall("ClosePackZoneTexte"); }
void InitPackAllResources() { NoteStubCall("InitPackAllResources"); }
void ClosePackAllResources() { NoteStubCall("ClosePackAllResources"); }
void InitPackZRList2() { NoteStubCall("InitPackZRList2"); }
void InitPackHelix() { NoteStubCall("InitPackHelix"); }
void ClosePackHelix() { NoteStubCall("ClosePackHelix"); }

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

}  // namespace

// Starts every module of the mission in its order behind the loading bar, then lays
// out the level's camps, units and anthills and points the cameras.
void MainGeneral() {
  InitVars();
  ShowLoadingPicture();
  ClearPackFont();
  Objet_Monde__InitPack();
  CreateMissionRandomTable();
  InitPackSonVodizoz_SENDER();
  CampJoueur = 0;

  Step();
  InitPackObjetSarvek3D();
  Step();
  InitPackObjetMonde();
  WriteLog("InitPackObjetMonde : OK\n");
  InitPackCodageNiveau();
  WriteLog("InitPackCodageNiveau : OK\n");
  Step();
  Step();
  InitPackMonde();
  WriteLog("InitPackMonde : OK\n");
  Step();
  if (lpS3DEngine) ResetQuadtreeRoot(&lpS3DEngine->QspRoot);

  InitPackGlobals();
  Step();
  InitPackInsecteTypes();
  WriteLog("InitPackInsecteTypes : OK\n");
  Step();
  InitPackCamera();
  WriteLog("InitPackCamera : OK\n");
  Step();
  if (!IsNetworkGame()) {
    InitPackZRList();
    C_AH_THE_ANTHILLS_InitPack();
    WriteLog("C_AH_THE_ANTHILLS_InitPack : OK\n");
    Step();
    C_AH_THE_WORK_PREFERENCES_InitPack();
    Step();
  }

  C_AH_IA_RECEIVER__InitPack();
  Step();
  C_THE_CAMPS_InitPack();
  WriteLog("C_THE_CAMPS_InitPack : OK\n");
  Step();
  InitPackRiviere();
  WriteLog("InitPackRiviere : OK\n");
  Step();
  InitPackTerrain();
  WriteLog("InitPackTerrain : OK\n");
  Step();
  InitPackDeplacementGroupe();
  Step();
  InitPackArmee();
  Step();
  // The interface shows the player's anthill.
  Ihm::SetCurrentAnthill(CampJoueur);
  InitPackIHM();
  WriteLog("InitPackIHM : OK\n");
  Step();
  InitPackProjectiles();
  Step();
  InitPackInterface();
  WriteLog("InitPackInterface : OK\n");
  Step();
  InitPackPlante();
  Step();
  InitPackBaseLookAt();
  Step();
  InitPackLookAtList();
  Step();
  InitPackGroundSelection();
  Step();
  InitPackMeteo3D();
  Step();
  InitPackSeasons();
  Step();
  InitPackFlyingIconsFilter();
  Step();
  InitPackFlyingIcon2Foreground();
  Step();
  Step();
  InitPackDebugLookAtList();
  Step();
  InitPackVodizoZcenario();
  WriteLog("InitPackVodizoZcenario : OK\n");
  Step();
  InitPackGroupSelection();
  Step();
  InitPackZoneTexte();
  Step();

  if (!IsNetworkGame()) {
    InitPackAllResources();
    Step();
    InitPackZRList2();
    Step();
    InitPackHelix();
    Step();
  }

  // The crossing module (its tunnels are models: it needs the engine) opens its passages
  // from the grid's records; what it left is freed.
  if (lpS3DEngine) {
    InitPackcCrossing();
    WriteLog("InitPackcCrossing : OK\n");
    if (lpCodageNiveau) lpCodageNiveau->ApplyCrossingRecords(*lpCrossing);
  }
  Step();
  C_LIST_OF_OBJECTIVES_InitPack();
  Step();
  if (lpCodageNiveau) lpCodageNiveau->FreeCrossingRecords();

  // The level's anthill sites, then its camps and start units on them.
  if (!IsNetworkGame() && lpTheAnthills && lpTerrain)
    lpTheAnthills->PlaceAnthillsFromMap(lpTerrain->GetCodageTerrain());
  Step();
  InitKendroSituation();
  Step();

  // The cameras aim only at an anthill that exists.
  const bool playerAnthill = lpTheAnthills && lpTheAnthills->GetAnthill(CampJoueur);
  if (!IsNetworkGame() && playerAnthill) lpCameraSarvek->LookAtAnthill(CampJoueur);
  Step();
  Step();
  // The software cursor follows the mouse from now on; the first in-game frame shows it.
  if (InterfaceJeu && InterfaceJeu->Curseur) {
    InterfaceJeu->Curseur->Show(0);
    InterfaceJeu->Curseur->ActiveCurseur(1);
  }
  Step();

  // Each civilized camp's anthill is laid out from the level, unless a game is loaded.
  if (lpTheAnthills && !IsNetworkGame() && !IsLoadingSavedGame())
    for (int32_t camp = 0; camp < C_AH_THE_ANTHILLS::NB_CAMPS; ++camp)
      if (C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(camp)) anthill->CreateInitialAnthill();
  // Without an anthill (network games) there is no anthill camera.
  if (!IsNetworkGame() && !IsLoadingSavedGame() && playerAnthill) {
    InitPackCameraSarvekliere(CampJoueur);
    WriteLog("InitPackCameraSarvekliere : OK\n");
  }
  Step();

  if (lpWndSarvek) lpWndSarvek->bGameLoop = 1;
  // After a victory the game saved now is the start of the next mission.
  if (bLastGamePending) {
    SaveLastGame();
    bLastGamePending = 0;
  }
}

// Whenever the mission state is on top, the view to play goes over it; when a view
// is popped the other one comes next.
void MainGeneral_Frame() {
  int32_t view;
  if (iLastView == -1) {
    view = i_LocalOptionLancement != 0 ? STATE_SURFACE : STATE_ANTHILL;
  } else {
    view = iLastView == STATE_SURFACE ? STATE_ANTHILL : STATE_SURFACE;
  }
  if (!lpCameraSarvekliere) view = STATE_SURFACE;
  iLastView = view;
  PushState(view);
}

void CloseSarvekJeu() {
  PrintWorldChecksum();
  bFinMission = 1;
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 0;
  // A mission left neither won nor lost is kept as the last game; after a victory the
  // next mission's start is.
  if (!(lpNiveaux && lpNiveaux->iTutorial) && !IsNetworkGame()) {
    if (IsMissionWon())
      bLastGamePending = 1;
    else if (!IsMissionLost())
      SaveLastGame();
  }
  CloseImpact();
  ClosePackCameraSarvekliere();
  WriteLog("ClosePackCameraSarvekliere : OK\n");
  if (lpTerrain) lpTerrain->ClearTerrains();
  CloseKendroSituation();
  C_LIST_OF_OBJECTIVES_ClosePack();
  ClosePackcCrossing();
  if (!IsNetworkGame()) {
    ClosePackHelix();
    ClosePackZRList();
    ClosePackAllResources();
  }
  ClosePackGroupSelection();
  ClosePackVodizoZcenario();
  ClosePackDebugLookAtList();
  ClosePackSeasons();
  ClosePackMeteo3D();
  ClosePackGroundSelection();
  ClosePackLookAtList();
  ClosePackPlante();
  ClosePackInterface();
  WriteLog("ClosePackInterface : OK\n");
  ClosePackProjectiles();
  ClosePackIHM();
  WriteLog("ClosePackIHM : OK\n");
  ClosePackDeplacementGroupe();
  ClosePackTerrain();
  WriteLog("ClosePackTerrain : OK\n");
  ClosePackRiviere();
  WriteLog("ClosePackRiviere : OK\n");
  // The surface light manager dies at every close: the next surface view reads its
  // lights anew.
  DeleteLumiereManager();
  C_AH_IA_RECEIVER__ClosePack();
  C_AH_THE_ANTHILLS_ClosePack();
  WriteLog("C_AH_THE_ANTHILLS_ClosePack : OK\n");
  ClosePackCamera();
  WriteLog("ClosePackCamera : OK\n");
  ClosePackInsecteTypes();
  WriteLog("ClosePackInsecteTypes : OK\n");
  ClosePackGlobals();
  ClosePackArmee();
  ClosePackFlyingIcon2Foreground();
  ClosePackFlyingIconsFilter();
  ClosePackSonVodizoz_SENDER();
  // Every object of the world goes before its manager and the camps.
  if (monde) {
    monde->DeleteObjetsMonde();
    monde->DeleteScheduledObjects();
  }
  ClosePackMonde();
  WriteLog("ClosePackMonde : OK\n");
  C_THE_CAMPS_ClosePack();
  WriteLog("C_THE_CAMPS_ClosePack : OK\n");
  ClosePackCodageNiveau();
  WriteLog("ClosePackCodageNiveau : OK\n");
  ClosePackZoneTexte();
  delete lpLoadingBar;
  lpLoadingBar = nullptr;
  FreeUnitLists();
  Time.SetMotionStep(0);
}

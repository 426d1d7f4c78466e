#include "app/Mission.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "ai/ArmyManager.h"
#include "ai/PreferencesManager.h"
#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkPreferences.h"
#include "app/Globals.h"
#include "app/MainJeu.h"
#include "app/Views.h"
#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/MainWindow.h"
#include "core/Options.h"
#include "core/Random.h"
#include "frontend/MenuEffects.h"
#include "insects/Crossing.h"
#include "insects/ElementGroupe.h"
#include "insects/InsecteTypes.h"
#include "insects/Projectile.h"
#include "insects/Unit3D.h"
#include "mission/Niveaux.h"
#include "mission/Objectives.h"
#include "mission/VodizoZcenario.h"
#include "mission/ZoneEffets.h"
#include "net/Chat.h"
#include "net/LevelSetup.h"
#include "net/Reseau.h"
#include "platform/win/Afx.h"
#include "platform/win/CrtRandom.h"
#include "platform/win/MessageBox.h"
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
#include "sound/SoundKernel.h"
#include "surface/AllResources.h"
#include "surface/Meteo.h"
#include "surface/Niveau.h"
#include "surface/PlanteMonde.h"
#include "surface/Riviere.h"
#include "surface/Seasons.h"
#include "surface/Terrain.h"
#include "surface/ZRBlinkingMode.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "ui/FlyingIconsFilter.h"
#include "ui/GroundSelect.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "ui/Selection.h"
#include "ui/ViewSwitch.h"
#include "ui/ZoneTexte.h"
#include "world/ArmeeManager.h"
#include "world/CampCivilized.h"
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

namespace {

// Each anthill's stocks, then its places under construction and built, by lattice
// index: kind and health.
void AddAnthillsToChecksum(uLong& crc) {
  for (int32_t camp = 0; lpTheAnthills && camp < C_AH_THE_ANTHILLS::NB_CAMPS; ++camp) {
    const C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(camp);
    if (!anthill) continue;
    const int32_t stocks[7] = {camp,
                               anthill->TotalFoodStock,
                               anthill->TotalFoodSamples,
                               anthill->TotalMiellatStock,
                               anthill->TotalMiellatSamples,
                               anthill->TotalMaterialsStock,
                               anthill->TotalMaterialsSamples};
    AddToChecksum(crc, stocks, sizeof stocks);
    for (int32_t index = 0; index < C_AH_ANTHILL::NB_PLACES; ++index) {
      for (const C_AH_PLACE* place : {anthill->GetBuildingPlace(index), anthill->GetBuiltPlace(index)}) {
        if (!place) continue;
        const int32_t head[2] = {index, place->PlaceType};
        AddToChecksum(crc, head, sizeof head);
        AddToChecksum(crc, &place->fHealth, sizeof place->fHealth);
      }
    }
  }
}

// What each resource zone holds.
void AddZonesToChecksum(uLong& crc) {
  for (int32_t slot = 0; lpZRList && slot < lpZRList->GetNbSlots(); ++slot) {
    const cZoneRessource* zone = lpZRList->GetZone(slot);
    if (!zone) continue;
    const int32_t amounts[4] = {slot, zone->iType, zone->iCurrentQuantity, zone->iPointsLeft};
    AddToChecksum(crc, amounts, sizeof amounts);
  }
}

}  // namespace

// The game's step count and both random sequences' places; every group's index,
// camp, place on the map and health, and each member's place and life, in index
// order; each anthill's stocks and places; the resource zones' amounts. Two runs of
// one seed on the fixed-step clock give the same, and so does a game played on from
// a save. Heights are left out: on the surface they are the ground as the view has it
// loaded (flat where no block is loaded), which depends on what the player watched.
uint32_t WorldChecksum(int32_t* groups) {
  uLong crc = crc32(0L, Z_NULL, 0);
  const uint32_t clock[3] = {static_cast<uint32_t>(Time.MotionStep),
                             static_cast<uint32_t>(RandomTable ? RandomTable->Cursor : -1), win::GetRandState()};
  AddToChecksum(crc, clock, sizeof clock);
  int32_t count = 0;
  for (int32_t id = 0; monde && id < NB_WORLD_IDS; ++id) {
    const GroupeDravonel* g = GetGroupFromWorldId(id);
    if (!g) continue;
    ++count;
    const int32_t head[2] = {id, g->Camp};
    AddToChecksum(crc, head, sizeof head);
    AddToChecksum(crc, g->Position, 2 * sizeof g->Position[0]);
    AddToChecksum(crc, &g->iHealth, sizeof g->iHealth);
    for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot) {
      const ElementGroupe* m = g->Members.Get(slot);
      if (!m) continue;
      const float at[2] = {m->x, m->y};
      AddToChecksum(crc, at, sizeof at);
      AddToChecksum(crc, &m->iLife, sizeof m->iLife);
    }
  }
  AddAnthillsToChecksum(crc);
  AddZonesToChecksum(crc);
  if (groups) *groups = count;
  return static_cast<uint32_t>(crc);
}

void PrintWorldChecksum() {
  const char* wanted = std::getenv("SARVEK_WORLD_CHECKSUM");
  if (!wanted || std::strcmp(wanted, "1") != 0 || !monde) return;
  int32_t groups = 0;
  const uint32_t crc = WorldChecksum(&groups);
  char line[96];
  std::snprintf(line, sizeof line, "World checksum : %08lX (%d groups)\n", static_cast<unsigned long>(crc), groups);
  WriteLog(line);
}

// Two steps of the mission's start and close whose modules hold no state that the
// game reads or draws; they keep their places in the order.
void InitPackFlyingIcon2Foreground() {}
void ClosePackFlyingIcon2Foreground() {}
void InitPackDebugLookAtList() {}
void ClosePackDebugLookAtList() {}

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
// for the menus and says so. Whether the refusal came before anything of the mission
// was set up (the preview), so that its close has nothing to close.
struct S_REFUSED_LOAD {
  bool bRefused = false;
  bool bBeforeSetUp = false;
  bool bBoxShown = false;
  std::string szPath;
  std::string szReason;
};
S_REFUSED_LOAD RefusedLoad;

// The saved game chosen in the menus: its header before the level (preview), or the
// whole game once every module stands. A save that cannot be read stops the start
// (false), its file and reason kept for the menus. Straight to the mission there are
// no menus to go back to: the start ends with the file and its reason.
bool LoadSavedGame(bool preview) {
  // The whole game must be the one its header's preview set the level up for.
  bHeaderMustMatchSetUp = preview ? 0 : 1;
  const S_SAVELOAD_OUTCOME outcome =
      preview ? lpSaveLoad->LoadParts(szSavedGamePath) : lpSaveLoad->Load(szSavedGamePath);
  bHeaderMustMatchSetUp = 0;
  if (outcome.Done()) return true;
  lpSaveLoad->bLoadingSavedGame = 0;
  std::string reason = outcome.szReason;
  while (!reason.empty() && reason.back() == '\n') reason.pop_back();
  if (bStraightToMission) throw std::runtime_error(std::string("MainGeneral : ") + szSavedGamePath + " : " + reason);
  WriteLog((std::string("MainGeneral : ") + szSavedGamePath + " : " + reason + "\n").c_str());
  RefusedLoad = S_REFUSED_LOAD{true, preview, outcome.bBoxShown, szSavedGamePath, reason};
  // The mission's first frame must run to leave it.
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 1;
  return false;
}

// The refused save's mission is left for fresh menus on the main page, and the player
// is told, in the menus' words, which file was refused; the reason follows unless the
// file's own box (in the file reader's words) already gave it.
void LeaveRefusedMission() {
  const S_REFUSED_LOAD refused = RefusedLoad;
  PopAllStates();
  RefusedLoad = S_REFUSED_LOAD{};
  iNextPage = MainPage;
  PushState(STATE_MENU);
  CWnd* main = AfxGetMainWnd();
  const std::string caption = "GAME NOT LOADED: " + refused.szPath;
  std::string text = "The saved game \"" + refused.szPath +
                     "\" cannot be loaded: it is damaged, or it was made for another level or set-up.";
  if (!refused.bBoxShown && !refused.szReason.empty()) text += "\n" + refused.szReason;
  MessageBox(main ? main->m_hWnd : nullptr, text.c_str(), caption.c_str(), MB_OK);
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

// The network manager's per-game values; in a network game the players are numbered
// alike on every machine and the level name comes from the host, each exchange only
// while the previous one kept the players together.
void StartNetworkGame() {
  Reseau_InitVars();
  if (!IsNetworkGame()) {
    lpReseau->iNbPlayers = 1;
    return;
  }
  if (bChargementSynchronise) bChargementSynchronise = DistributionNumero() ? 1 : 0;
  CampJoueur = lpReseau->iLocalPlayer;
  if (bChargementSynchronise) bChargementSynchronise = ExchangeLevelName() ? 1 : 0;
}

// The network game's own start, then the outdoor camera over the local player's
// start point.
void StartNetworkLevel() {
  StarGameRezo();
  WriteLog("StarGameRezo() : Termin\xE9\n");
  const C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(CampJoueur) : nullptr;
  if (!camp || !lpCameraSarvek) return;
  const float x = static_cast<float>(camp->iMapX) * 100.0f, y = static_cast<float>(camp->iMapY) * 100.0f;
  lpCameraSarvek->Target = V3E_VECTOR{x, y, lpTerrain ? lpTerrain->GetHauteur(x, y) : 0.0f, 0.0f};
  V3e_Camera_Set_Target(lpCameraSarvek->lpCamera, &lpCameraSarvek->Target);
}

}  // namespace

void MakeSkirmishAlliances() {
  if (!lpTheCamps) return;
  const int32_t slots = std::min<int32_t>(std::max<int32_t>(iNbSkirmishAlliances, 0), NB_SKIRMISH_SLOTS);
  bool allied = false;
  for (int32_t i = 0; i < slots; ++i) {
    if (i == CampJoueur || !SkirmishAlliances[i]) continue;
    lpTheCamps->MakeAllies(CampJoueur, i + 7);
    lpTheCamps->MakeAllies(i + 7, CampJoueur);
    allied = true;
  }
  if (!allied) return;
  for (int32_t a = 0; a < slots; ++a)
    for (int32_t b = 0; b < slots; ++b)
      if (a != b && a != CampJoueur && b != CampJoueur && !SkirmishAlliances[a] && !SkirmishAlliances[b]) {
        lpTheCamps->MakeAllies(a + 7, b + 7);
        lpTheCamps->MakeAllies(b + 7, a + 7);
      }
}

// Starts every module of the mission in its order behind the loading bar, then lays
// out the level's camps, units and anthills and points the cameras.
void MainGeneral() {
  bChargementSynchronise = 1;
  RefusedLoad = S_REFUSED_LOAD{};
  // The save names the level: its header is read before anything of the level is.
  if (IsLoadingSavedGame() && !LoadSavedGame(true)) return;
  // The CD's loading music plays while the mission loads.
  if (lpSoundKernel) lpSoundKernel->CD_PlayTrack(4, 0);
  InitVars();
  ShowLoadingPicture();
  ClearPackFont();
  Objet_Monde__InitPack();
  if (!lpReseau) InitPackReseau();
  if (!IsNetworkGame()) lpReseau->StopThreads();
  CreateMissionRandomTable();
  C_ARMY_MANAGER__InitPack();
  InitPackSonVodizoz_SENDER();
  CampJoueur = 0;
  StartNetworkGame();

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
    C_ZR_BLINKING_MODE_InitPack();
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
  CreateZoneEffets();
  Step();
  if (lpCodageNiveau) lpCodageNiveau->FreeCrossingRecords();

  // The level's anthill sites, then its camps and start units on them.
  if (!IsNetworkGame() && lpTheAnthills && lpTerrain)
    lpTheAnthills->PlaceAnthillsFromMap(lpTerrain->GetCodageTerrain());
  Step();
  InitKendroSituation();
  Step();

  // The cameras aim only at an anthill that exists. The anthill itself lies far off
  // the map, so the outdoor camera looks at its way in, on the surface.
  const bool playerAnthill = lpTheAnthills && lpTheAnthills->GetAnthill(CampJoueur);
  const C_CAMP_CIVILIZED* playerCamp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(CampJoueur) : nullptr;
  if (!IsNetworkGame() && playerAnthill && playerCamp && lpCameraSarvek)
    lpCameraSarvek->CenterOn(static_cast<float>(playerCamp->iMapX * 100 + 50),
                             static_cast<float>(playerCamp->iMapY * 100 + 50));
  Step();
  Step();
  // The software cursor follows the mouse from now on; the first in-game frame shows it.
  if (InterfaceJeu && InterfaceJeu->Curseur) {
    InterfaceJeu->Curseur->Show(0);
    InterfaceJeu->Curseur->ActiveCurseur(1);
  }
  Step();

  // A saved game is loaded over the set-up; otherwise each civilized camp's anthill is
  // laid out from the level.
  if (!IsNetworkGame()) {
    if (IsLoadingSavedGame()) {
      // A refused save leaves the level as it was set up, which the close takes down.
      if (!LoadSavedGame(false)) return;
    } else if (lpTheAnthills) {
      for (int32_t camp = 0; camp < C_AH_THE_ANTHILLS::NB_CAMPS; ++camp)
        if (C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(camp)) anthill->CreateInitialAnthill();
    }
  }
  // Without an anthill (network games) there is no anthill camera.
  if (!IsNetworkGame() && !IsLoadingSavedGame() && playerAnthill) {
    InitPackCameraSarvekliere(CampJoueur);
    WriteLog("InitPackCameraSarvekliere : OK\n");
  }
  Step();

  if (lpWndSarvek) lpWndSarvek->bGameLoop = 1;
  CreateChat();
  if (IsNetworkGame()) StartNetworkLevel();
  bMissionOnSave = IsLoadingSavedGame() ? 1 : 0;
  if (lpSaveLoad) lpSaveLoad->bLoadingSavedGame = 0;
  // After a victory the game saved now is the start of the next mission.
  if (bLastGamePending) {
    SaveLastGame();
    bLastGamePending = 0;
  }
  if (bSkirmish) MakeSkirmishAlliances();
  // A tutorial is played without music: the loading music ends with the loading.
  if (lpSoundKernel && lpNiveaux && lpNiveaux->iTutorial != 0) lpSoundKernel->StopCD();
}

// Whenever the mission state is on top, the view to play goes over it; when a view
// is popped the other one comes next.
void MainGeneral_Frame() {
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
  bFinMission = 1;
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 0;
  // A start refused at the save's header set nothing up.
  if (RefusedLoad.bRefused && RefusedLoad.bBeforeSetUp) return;
  // A refused save's level was never played: it is neither told nor kept.
  if (!RefusedLoad.bRefused) PrintWorldChecksum();
  // A mission left neither won nor lost is kept as the last game; after a victory the
  // next mission's start is.
  if (!RefusedLoad.bRefused && !(lpNiveaux && lpNiveaux->iTutorial) && !IsNetworkGame()) {
    if (IsMissionWon())
      bLastGamePending = 1;
    else if (!IsMissionLost())
      SaveLastGame();
  }
  CloseImpact();
  DeleteChat();
  // The bodies on the ground belong to this mission's world and quadtree: they go
  // with it, before the next mission resets the quadtree under them.
  if (lpS3DEngine) lpS3DEngine->FreeCorpses();
  ClosePackCameraSarvekliere();
  WriteLog("ClosePackCameraSarvekliere : OK\n");
  if (lpTerrain) lpTerrain->ClearTerrains();
  CloseKendroSituation();
  C_LIST_OF_OBJECTIVES_ClosePack();
  ClosePackcCrossing();
  if (!IsNetworkGame()) {
    ClosePackHelix();
    C_ZR_BLINKING_MODE_ClosePack();
    ClosePackZRList();
    ClosePackAllResources();
  }
  ClosePackGroupSelection();
  ClosePackVodizoZcenario();
  ClosePackDebugLookAtList();
  DeleteZoneEffets();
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
  C_ARMY_MANAGER__ClosePack();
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
  // The session ends with its mission, however it ended: the next mission started
  // from the menus is a one-player game.
  if (IsNetworkGame()) ClosePackReseau();
}

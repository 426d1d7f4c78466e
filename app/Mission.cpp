#include "app/Mission.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "app/Globals.h"
#include "core/Erreur.h"
#include "core/GameState.h"
#include "core/IniFile.h"
#include "core/MainWindow.h"
#include "core/Random.h"
#include "insects/Crossing.h"
#include "insects/ElementGroupe.h"
#include "insects/InsecteTypes.h"
#include "insects/Unit3D.h"
#include "mission/Niveaux.h"
#include "mission/Objectives.h"
#include "net/Reseau.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/S3DEngine.h"
#include "save/SaveLoad.h"
#include "save/SaveLoadGame.h"
#include "surface/Niveau.h"
#include "surface/Riviere.h"
#include "surface/Terrain.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "ui/ViewSwitch.h"
#include "world/GroupPaths.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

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

// With SARVEK_WORLD_CHECKSUM=1, the close prints a CRC-32 of the world: every group's
// index, camp, position and health, and each member's position and life, in index
// order. Two runs of one seed on the fixed-step clock print the same.
void PrintWorldChecksum() {
  const char* wanted = std::getenv("SARVEK_WORLD_CHECKSUM");
  if (!wanted || std::strcmp(wanted, "1") != 0) return;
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

}  // namespace

// The mission's modules that exist so far, started in the mission's order; the
// loading picture and the rest of the modules come with the missions.
void MainGeneral() {
  iLastView = -1;
  CreateUnitLists();
  CreateMissionRandomTable();
  InitPackObjetMonde();
  WriteLog("InitPackObjetMonde : OK\n");
  InitPackCodageNiveau();
  WriteLog("InitPackCodageNiveau : OK\n");
  InitPackMonde();
  WriteLog("InitPackMonde : OK\n");
  if (lpS3DEngine) ResetQuadtreeRoot(&lpS3DEngine->QspRoot);
  InitPackGlobals();
  InitPackInsecteTypes();
  WriteLog("InitPackInsecteTypes : OK\n");
  InitPackCamera();
  WriteLog("InitPackCamera : OK\n");
  if (!IsNetworkGame()) {
    C_AH_THE_ANTHILLS_InitPack();
    WriteLog("C_AH_THE_ANTHILLS_InitPack : OK\n");
  }
  C_THE_CAMPS_InitPack();
  WriteLog("C_THE_CAMPS_InitPack : OK\n");
  InitPackRiviere();
  WriteLog("InitPackRiviere : OK\n");
  InitPackTerrain();
  WriteLog("InitPackTerrain : OK\n");
  InitPackDeplacementGroupe();
  // The interface shows the player's anthill.
  Ihm::SetCurrentAnthill(CampJoueur);
  InitPackIHM();
  WriteLog("InitPackIHM : OK\n");
  InitPackInterface();
  WriteLog("InitPackInterface : OK\n");
  // The crossing module (its tunnels are models: it needs the engine) opens its passages
  // from the grid's records; what it left is freed.
  if (lpS3DEngine) {
    InitPackcCrossing();
    WriteLog("InitPackcCrossing : OK\n");
    if (lpCodageNiveau) lpCodageNiveau->ApplyCrossingRecords(*lpCrossing);
  }
  C_LIST_OF_OBJECTIVES_InitPack();
  if (lpCodageNiveau) lpCodageNiveau->FreeCrossingRecords();
  // The level's anthill sites, then its camps and start units on them.
  if (!IsNetworkGame() && lpTheAnthills && lpTerrain)
    lpTheAnthills->PlaceAnthillsFromMap(lpTerrain->GetCodageTerrain());
  InitKendroSituation();
  // The cameras aim only at an anthill that exists.
  const bool playerAnthill = lpTheAnthills && lpTheAnthills->GetAnthill(CampJoueur);
  if (!IsNetworkGame() && playerAnthill) lpCameraSarvek->LookAtAnthill(CampJoueur);
  // The software cursor follows the mouse from now on; the first in-game frame shows it.
  if (InterfaceJeu && InterfaceJeu->Curseur) {
    InterfaceJeu->Curseur->Show(0);
    InterfaceJeu->Curseur->ActiveCurseur(1);
  }
  // Each civilized camp's anthill is laid out from the level, unless a game is loaded.
  if (lpTheAnthills && !IsNetworkGame() && !IsLoadingSavedGame())
    for (int32_t camp = 0; camp < C_AH_THE_ANTHILLS::NB_CAMPS; ++camp)
      if (C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(camp)) anthill->CreateInitialAnthill();
  // Without an anthill (network games) there is no anthill camera.
  if (!IsNetworkGame() && !IsLoadingSavedGame() && playerAnthill) {
    InitPackCameraSarvekliere(CampJoueur);
    WriteLog("InitPackCameraSarvekliere : OK\n");
  }
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 1;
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
  // A mission left neither won nor lost is kept as the last game; after a victory the
  // next mission's start is.
  if (!(lpNiveaux && lpNiveaux->iTutorial) && !IsNetworkGame()) {
    if (IsMissionWon())
      bLastGamePending = 1;
    else if (!IsMissionLost())
      SaveLastGame();
  }
  ClosePackCameraSarvekliere();
  WriteLog("ClosePackCameraSarvekliere : OK\n");
  if (lpTerrain) lpTerrain->ClearTerrains();
  CloseKendroSituation();
  C_LIST_OF_OBJECTIVES_ClosePack();
  ClosePackcCrossing();
  ClosePackInterface();
  WriteLog("ClosePackInterface : OK\n");
  ClosePackIHM();
  WriteLog("ClosePackIHM : OK\n");
  ClosePackDeplacementGroupe();
  ClosePackTerrain();
  WriteLog("ClosePackTerrain : OK\n");
  ClosePackRiviere();
  WriteLog("ClosePackRiviere : OK\n");
  C_AH_THE_ANTHILLS_ClosePack();
  WriteLog("C_AH_THE_ANTHILLS_ClosePack : OK\n");
  ClosePackCamera();
  WriteLog("ClosePackCamera : OK\n");
  ClosePackInsecteTypes();
  WriteLog("ClosePackInsecteTypes : OK\n");
  ClosePackGlobals();
  // Every object of the world goes before its manager and the camps.
  if (monde) {
    monde->DeleteObjetsMonde();
    monde->DeleteScheduledObjects();
  }
  ClosePackMonde();
  WriteLog("ClosePackMonde : OK\n");
  C_THE_CAMPS_ClosePack();
  WriteLog("C_THE_CAMPS_ClosePack : OK\n");
  FreeUnitLists();
  ClosePackCodageNiveau();
  WriteLog("ClosePackCodageNiveau : OK\n");
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 0;
}

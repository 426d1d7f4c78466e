#include "app/Mission.h"

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "app/Globals.h"
#include "core/Erreur.h"
#include "core/GameState.h"
#include "core/MainWindow.h"
#include "insects/Crossing.h"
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
#include "world/Monde.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

// The mission's modules that exist so far, started in the mission's order; the
// loading picture and the rest of the modules come with the missions.
void MainGeneral() {
  iLastView = -1;
  CreateUnitLists();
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
  ClosePackDeplacementGroupe();
  ClosePackIHM();
  WriteLog("ClosePackIHM : OK\n");
  ClosePackTerrain();
  WriteLog("ClosePackTerrain : OK\n");
  ClosePackRiviere();
  WriteLog("ClosePackRiviere : OK\n");
  C_AH_THE_ANTHILLS_ClosePack();
  WriteLog("C_AH_THE_ANTHILLS_ClosePack : OK\n");
  ClosePackCamera();
  WriteLog("ClosePackCamera : OK\n");
  C_THE_CAMPS_ClosePack();
  WriteLog("C_THE_CAMPS_ClosePack : OK\n");
  ClosePackInsecteTypes();
  WriteLog("ClosePackInsecteTypes : OK\n");
  ClosePackGlobals();
  ClosePackMonde();
  WriteLog("ClosePackMonde : OK\n");
  FreeUnitLists();
  ClosePackCodageNiveau();
  WriteLog("ClosePackCodageNiveau : OK\n");
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 0;
}

#include "app/Mission.h"

#include "anthill/TheAnthills.h"
#include "app/Globals.h"
#include "core/Erreur.h"
#include "core/GameState.h"
#include "core/MainWindow.h"
#include "insects/Crossing.h"
#include "insects/InsecteTypes.h"
#include "net/Reseau.h"
#include "render/S3DEngine.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "ui/InterfaceJeu.h"
#include "world/GroupPaths.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

// The mission's modules that exist so far, started and closed in the mission's order;
// the loading picture, the level and the rest of the modules come with the missions.
void MainGeneral() {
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
  if (!IsNetworkGame()) {
    C_AH_THE_ANTHILLS_InitPack();
    WriteLog("C_AH_THE_ANTHILLS_InitPack : OK\n");
  }
  C_THE_CAMPS_InitPack();
  WriteLog("C_THE_CAMPS_InitPack : OK\n");
  if (lpTheAnthills && lpTerrain) lpTheAnthills->PlaceAnthillsFromMap(lpTerrain->GetCodageTerrain());
  InitPackDeplacementGroupe();
  InitPackInterface();
  WriteLog("InitPackInterface : OK\n");
  // The crossing module (its tunnels are models: it needs the engine) opens its passages
  // from the grid's records; what it left is freed.
  if (lpS3DEngine) {
    InitPackcCrossing();
    WriteLog("InitPackcCrossing : OK\n");
    if (lpCodageNiveau) lpCodageNiveau->ApplyCrossingRecords(*lpCrossing);
  }
  if (lpCodageNiveau) lpCodageNiveau->FreeCrossingRecords();
  // The software cursor follows the mouse from now on; the first in-game frame shows it.
  if (InterfaceJeu && InterfaceJeu->Curseur) {
    InterfaceJeu->Curseur->Show(0);
    InterfaceJeu->Curseur->ActiveCurseur(1);
  }
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 1;
}

// Whenever the mission state is on top, the view to play goes over it; when a view
// is popped the other one comes next.
void MainGeneral_Frame() { PushState(i_LocalOptionLancement == 0 ? STATE_ANTHILL : STATE_SURFACE); }

void CloseSarvekJeu() {
  ClosePackcCrossing();
  ClosePackInterface();
  ClosePackDeplacementGroupe();
  WriteLog("ClosePackInterface : OK\n");
  C_AH_THE_ANTHILLS_ClosePack();
  WriteLog("C_AH_THE_ANTHILLS_ClosePack : OK\n");
  C_THE_CAMPS_ClosePack();
  WriteLog("C_THE_CAMPS_ClosePack : OK\n");
  ClosePackInsecteTypes();
  WriteLog("ClosePackInsecteTypes : OK\n");
  ClosePackGlobals();
  ClosePackMonde();
  WriteLog("ClosePackMonde : OK\n");
  ClosePackCodageNiveau();
  WriteLog("ClosePackCodageNiveau : OK\n");
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 0;
}

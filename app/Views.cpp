#include "app/Views.h"

#include <algorithm>
#include <exception>

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "app/MainJeu.h"
#include "app/StartUp.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/MainWindow.h"
#include "frontend/MenuPreferences.h"
#include "insects/ElementGroupe.h"
#include "insects/Unit3D.h"
#include "net/Reseau.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/CameraServices.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "surface/PlanteMonde.h"
#include "surface/Terrain.h"
#include "surface/Vent.h"
#include "ui/Bouton.h"
#include "ui/Help.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "ui/ViewSwitch.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

void SetGameLoop() {
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 1;
}

// The scaled time of the previous frame.
int32_t FrameTime() { return lpGlobals ? lpGlobals->iElapsed : 0; }

bool IsHelpPictureFrozen() { return lpHelp && lpHelp->bFreeze; }

bool HasRecord(const float record[4]) {
  return !std::all_of(record, record + 4, [](float v) { return v == -1.0f; });
}

// A game loaded in the anthill view finds the surface as the saved game's last surface
// frame left it: the lights' manager made and at full power, and the ground streamed
// from the outdoor camera, so that the resource zones there show their items (and
// their falling items fall on) as in the saved game. The surface's lights leave the
// scene again, as when the surface view closes.
void StreamSurfaceOfLoadedGame() {
  if (!bMissionOnSave || IsNetworkGame() || !sol || !lpCameraSarvek || !lpCameraSarvek->lpCamera) return;
  if (!lpLumiereManager) CreateLumiereManager("LUMIERE.INI");
  V3e_Scene_Set_Active_Camera(EngineScene(), lpCameraSarvek->lpCamera);
  UpdateFogOfWarLight(0);
  sol->UpdateLoadTerrain();
  UpdateTerrain();
  ClosePackLumiere();
}

// The units on the surface of a game just loaded shown as the saved game showed them,
// whichever view opens on it (the anthill's streams the surface too); an insect inside
// an anthill is shown by the anthill's view with all of its anthill.
void ShowUnitsAsSaved() {
  if (!lpS3DEngine) return;
  for (int32_t i = 0; i <= lpS3DEngine->iHighestUnit; ++i) {
    Unit3D* unit = lpS3DEngine->GetUnit(i);
    if (!unit) continue;
    if (unit->iSituation < 1) {
      unit->RestoreSavedShown();
    } else {
      unit->iSavedShown = -1;
    }
  }
}

// The body of the anthill view's enter operation.
void EnterAnthill() {
  CameraSarvekliere* camera = lpCameraSarvekliere;
  const int32_t camp = iCurrentAnthillCamp;
  if (lpTheAnthills && lpTheAnthills->GetAnthill(camp)) camera->SetAnthill(camp);
  const int32_t viewed = camera->iAnthillId;
  C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(viewed) : nullptr;
  // A game just loaded shows the anthill from where the saved game's camera stood, over
  // the whole anthill when it looked at it so.
  const bool loaded = bMissionOnSave && !IsNetworkGame();
  const bool whole = camera->iMode == CameraSarvekliere::MODE_WHOLE_ANTHILL && viewed == CampJoueur;
  if (anthill) anthill->Load3DObjects();
  // ... and its anthill's insects as the saved game showed them: their height, tilt and
  // animation are those of their save.
  struct KeptPoses {
    explicit KeptPoses(bool keep) { Unit3D::bKeepLoadedPoses = keep ? 1 : 0; }
    ~KeptPoses() { Unit3D::bKeepLoadedPoses = 0; }
  } kept(loaded);
  if (whole) CenterAnthillCameraOnDefaultPlace();
  if (anthill) anthill->OrientPlaces();
  StreamSurfaceOfLoadedGame();
  camera->Activate();
  SetGameLoop();
  if (loaded) {
    CameraWorld->MarkVisiblePlaces(viewed);
    UpdateAnthillVisibility();
  } else if (viewed >= 0 && viewed < NB_AHPOS_CAMPS && HasRecord(AHPosFromCamp[viewed])) {
    camera->LookAtPosition(AHPosFromCamp[viewed]);
  } else if (float entrance[3]; CameraWorld->GetEntrancePosition(viewed, entrance)) {
    const float point[4] = {entrance[0], entrance[1], entrance[2], 0.0f};
    camera->LookAtPosition(point);
  }
  ShowAnthillInsects(viewed);
  if (loaded) ShowUnitsAsSaved();
  if (ihm) ihm->UseBoardOfView(STATE_ANTHILL);
  if (loaded && whole && anthill) {
    anthill->EnterMaxiMapView(bMiniatureRooms != 0);
    if (auto* button = ihm ? dynamic_cast<Bouton*>(ihm->FindByName("BoutonMaxiMap")) : nullptr) button->SetOn();
  }
}

void EnterSurface() {
  InitPackVent();
  SetGameLoop();
  if (ihm) ihm->UseBoardOfView(STATE_SURFACE);
  if (lpLumiereManager) {
    InitPackLumiere();
  } else {
    CreateLumiereManager("LUMIERE.INI");
  }
  if (sol) sol->UpdateLoadTerrain();
  UpdateTerrain();
  if (IsNetworkGame()) lpReseau->SetDelaysForGame();
  if (lpCameraSarvek) lpCameraSarvek->Activate();
  if (CameraWorld.IsInstalled()) CameraWorld->ApplyResumedTracking();
  // A game just loaded shows at once what the saved one showed: its ground at full
  // light, as after a jump of the camera, and the blocks, items and insects in the
  // outdoor camera's view before its first frame.
  const bool loaded = bMissionOnSave && !IsNetworkGame();
  if (loaded) {
    UpdateFogOfWarLight(0);
    UpdateTerrain();
  }
  Unit3D::bKeepLoadedPoses = loaded ? 1 : 0;
  UpdateObjectsVisibility();
  Unit3D::bKeepLoadedPoses = 0;
  if (loaded) ShowUnitsAsSaved();
}

}  // namespace

void MainAnthill_Init() {
  // Without an anthill camera (network games) there is no anthill to show.
  if (!lpCameraSarvekliere) return;
  try {
    EnterAnthill();
  } catch (const char* text) {
    EndOnThrownText(text);
  } catch (const std::exception& e) {
    EndOnThrownText(e.what());
  }
}

void MainAnthill_Frame() {
  if (!IsHelpPictureFrozen()) UpdateCameraSarvekliere(FrameTime());
  CallStateFrame(STATE_INGAME);
  if (lpCameraSarvekliere && lpCameraSarvekliere->iMode != CameraSarvekliere::MODE_WHOLE_ANTHILL)
    UpdateAnthillVisibility();
}

void MainAnthill_Close() {
  SetGameLoop();
  const int32_t camp = iCurrentAnthillCamp;
  if (!lpTheAnthills || !lpTheAnthills->GetAnthill(camp)) return;
  if (lpCameraSarvekliere && camp >= 0 && camp < NB_AHPOS_CAMPS) lpCameraSarvekliere->GetLookAt(AHPosFromCamp[camp]);
  HideAnthillInsects(camp);
  lpTheAnthills->GetAnthill(camp)->Release3DObjects();
}

void MainSurface_Init() {
  try {
    EnterSurface();
  } catch (const char* text) {
    EndOnThrownText(text);
  } catch (const std::exception& e) {
    EndOnThrownText(e.what());
  }
}

void MainSurface_Frame() {
  if (!IsHelpPictureFrozen()) {
    const bool network = IsNetworkGame();
    if (network && bAfterMenuNetwork == 1 && InterfaceJeu) {
      InterfaceJeu->KeyActionTable.SetActive(1);
      if (InterfaceJeu->Curseur) InterfaceJeu->Curseur->ActiveCurseur(1);
    }
    const int32_t dt = FrameTime();
    UpdateVent(dt);
    // The saved frame had moved the camera before its save: the first frame of the game
    // that save starts moves it no further, so that it goes on as the saved one did.
    if (!(bMissionOnSave && !IsNetworkGame())) UpdateCamera(dt);
    UpdateTerrain();
    UpdatePlantes(dt);
    if (network && bAfterMenuNetwork == 1) {
      bAfterMenuNetwork = 0;
      straightsynch1();
    }
  }
  CallStateFrame(STATE_INGAME);
}

void MainSurface_Close() {
  SetGameLoop();
  CullUnseenObjects();
  // Every insect's model leaves the scene with the surface.
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
    GroupeDravonel* group = GetGroupFromWorldId(id);
    if (!group) continue;
    for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot)
      if (ElementGroupe* member = group->Members.Get(slot)) member->RemoveFromScene();
  }
  if (IsNetworkGame()) lpReseau->ResetDelaysForGame();
  ClosePackLumiere();
  ClosePackVent();
}

namespace {

// Every member of the groups standing in the camp's anthill.
template <typename F>
void ForEachInsectInAnthill(int32_t camp, F f) {
  if (camp < 0) return;
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
    GroupeDravonel* group = GetGroupFromWorldId(id);
    if (!group || group->iSituation != camp + 1) continue;
    for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot)
      if (ElementGroupe* member = group->Members.Get(slot)) f(member);
  }
}

}  // namespace

void ShowAnthillInsects(int32_t camp) {
  ForEachInsectInAnthill(camp, [](ElementGroupe* insect) { insect->ShowInAnthill(); });
}
void HideAnthillInsects(int32_t camp) {
  ForEachInsectInAnthill(camp, [](ElementGroupe* insect) { insect->HideFromAnthill(); });
}

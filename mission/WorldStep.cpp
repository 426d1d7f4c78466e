#include "ai/ArmyManager.h"
#include "core/Chronos.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "insects/Projectile.h"
#include "mission/MissionNetwork.h"
#include "mission/MissionWorld.h"
#include "mission/StateCheck.h"
#include "mission/VodizoZcenario.h"
#include "mission/ZoneEffets.h"
#include "render/LookAt.h"
#include "render/Lumiere.h"
#include "render/S3DEngine.h"
#include "surface/AllResources.h"
#include "surface/Meteo.h"
#include "surface/Riviere.h"
#include "surface/Seasons.h"
#include "surface/ZRBlinkingMode.h"
#include "world/ArmeeManager.h"
#include "world/CampCivilized.h"
#include "world/Monde.h"
#include "world/NetworkedObject.h"
#include "world/Niveaux.h"
#include "world/PlayerMessages.h"
#include "world/PlayerView.h"

namespace {

const int STEP_MS = cChronos::MOTION_STEP_MS;

// A network game's messages of the step. False when a late message made this machine
// ask for a resynchronisation, or a menu is asked for: the stepping stops once this
// step is whole, so the world never stands between a step's motion time and its
// update.
bool TakeNetworkMessages() {
  bool go = true;
  MissionNetwork->TakeMessages();
  cNetworkedObject* root = GetNetworkedRoot();
  const bool onTime = root ? root->ProcessMessages() : true;
  if (!onTime && MissionNetwork->RequestResynchronisation()) {
    go = false;
    nbManage = 0;
  }
  if (Time.MotionStep % 10 == 0) MissionNetwork->WaitPlayers();
  if (MenuRequested()) go = false;
  return go;
}

}  // namespace

bool MenuRequested() { return bEndOfGame || bOpenMenusRequest; }

bool cMissionWorld::Step(const S_STEP_INPUT& input) {
  const bool moreToCome = input.bMoreToCome;
  Time.NextMotionStep();
  // Each machine's frames run on its own clock: in a network game what the step dates
  // and compares (orders, jobs, births, the AI's delays) reads the step's own time.
  if (MissionNetwork->IsGameStarted()) Time.AlignOnMotionTime();
  const bool go = MissionNetwork->IsGameStarted() ? TakeNetworkMessages() : true;
  if (!input.bSimulate) return go;
  const bool lastStep = !moreToCome || !go;
  const int step = Time.MotionStep;
  ++nbManage;
  Riviere::AnimateTexture(codage_riviere.get(), STEP_MS);
  UpdateMeteo(lpMeteo3D.get(), STEP_MS);
  UpdateRiviere(codage_riviere.get());
  if (lpProjectile) lpProjectile->CalculeTrajectoireTirs(!moreToCome);
  // Perception is spread over three steps out of four.
  if (monde && step % 4 != 0) monde->UpdateMonde(4 * STEP_MS);
  if (lpArmeeManager) lpArmeeManager->Update();
  bool flags[Monde::NB_PERIODIC_FLAGS] = {false, false, false, false};
  const bool anyFlag = monde ? monde->UpdateTimers(flags) : false;
  if (lpS3DEngine) lpS3DEngine->UpdateFallingObjects();
  if (lpVodizoZcenarioList) lpVodizoZcenarioList->Update(STEP_MS);
  if (The_Zone_Effets) The_Zone_Effets->Update(STEP_MS);
  if (monde) monde->UpdateGroups(lastStep, anyFlag, flags);
  if (MissionNetwork->IsGameStarted()) MissionNetwork->UpdateLevelSetup(STEP_MS);
  if (MissionNetwork->IsGameStarted()) C_ARMY_MANAGER__UpdateAll(STEP_MS);
  // The camps' heavy update runs on every eighth step.
  if (step % 8 == 0) UpdateCamps(8 * STEP_MS);
  if (lpS3DEngine) lpS3DEngine->UpdateCorpses();
  if (monde) monde->DeleteScheduledObjects();
  if (bTraceNetworkState) TraceNetworkStateHash(step);
  RunStateCheck(step);
  return go;
}

uint32_t dwStepAccumulator = 0;

void cMissionWorld::RunSteps(int dt, bool simulate) {
  dwStepAccumulator += static_cast<uint32_t>(dt);
  if (const int32_t waitedMs = MissionNetwork->TakeWaitedMs()) {
    // The accumulator is unsigned: a wait longer than what it holds empties it instead
    // of wrapping round.
    const uint32_t waited = static_cast<uint32_t>(waitedMs);
    dwStepAccumulator = waited < dwStepAccumulator ? dwStepAccumulator - waited : 0;
  }
  const uint32_t step = static_cast<uint32_t>(STEP_MS);
  for (bool go = true; go && dwStepAccumulator >= step;) {
    dwStepAccumulator -= step;
    go = Step({dwStepAccumulator >= step, simulate});
  }
}

namespace {
void Pause(WorldFramePause pause, int times = 1) {
  if (pause) pause(times);
}
}  // namespace

S_WORLD_FRAME StartMissionWorldFrame(cSeasons* seasons, int dt, WorldFramePause pause) {
  // In a network game the seasons, the resources and the civilized camps move only
  // with the steps, which every machine runs alike.
  const bool network = MissionNetwork->IsGameStarted();
  S_WORLD_FRAME frame;
  frame.lpSeasons = seasons;
  if (!network && seasons && seasons->bWinterPending) {
    StartWinter(*seasons, dt);
    frame.bWinterStarted = true;
  }
  Pause(pause, 2);

  if (!network) {
    if (!(lpNiveaux && lpNiveaux->iTutorial != 0)) {
      const int seasonFlags = UpdateSeasons(seasons, dt);
      PlayerView->AnimateMinimap(dt, seasonFlags);
      Pause(pause);
    }
    UpdateAllResources(dt, frame.bWinterStarted);
    Pause(pause);
    C_ZR_BLINKING_MODE_Update();
    Pause(pause);
  }

  UpdateLookAtList(cAcidFireList, dt);
  UpdateLookAtList(cRainListSplashOnGround, dt);
  UpdateLookAtList(cRainListSplashOnWater, dt);
  UpdateLookAtList(lpResourceSmoke, dt);
  Pause(pause, 2);

  if (GetCurrentState() == STATE_SURFACE) {
    if (lpLumiereManager) lpLumiereManager->Update(dt);
    Pause(pause, 2);
  }
  Pause(pause);

  PlayerMessages->AdvanceMessagesTime(dt);
  // The computer's army managers order groups and count their frames: in a network
  // game they move with the steps too.
  if (!network) C_ARMY_MANAGER__UpdateAll(dt);
  Pause(pause);

  if (!network) UpdateCivilizedCamps(dt);
  return frame;
}

void UpdateMissionWorldImpacts(int dt) { UpdateImpacts(dt); }

void EndMissionWorldFrame(const S_WORLD_FRAME& frame) {
  if (frame.bWinterStarted && frame.lpSeasons && frame.lpSeasons->iYearCount != 0) StopAmbientSounds();
}

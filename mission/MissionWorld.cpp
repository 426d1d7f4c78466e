/*
 * Starts and closes a mission's world by walking the one list from MissionModules(), forwards in
 * Start and backwards in Close. Start reads a chosen save's header first, marks the world open,
 * runs the modules, then does the work that needs them all standing. Close acts only on an open
 * world, and takes its checksum and last-game save before the modules go. bLastGamePending carries
 * a victory from one Close to the next successful Start. The destructor closes whatever is still
 * open, then clears the globals that still name this world's objects.
 */
#include "mission/MissionWorld.h"

#include <span>

#include "anthill/TheAnthills.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/MainWindow.h"
#include "insects/Crossing.h"
#include "insects/InsecteTypes.h"
#include "insects/Projectile.h"
#include "mission/MissionModules.h"
#include "mission/MissionNetwork.h"
#include "mission/Objectives.h"
#include "mission/VodizoZcenario.h"
#include "mission/WinLevel.h"
#include "mission/ZoneEffets.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "save/SaveLoad.h"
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
#include "world/ArmeeManager.h"
#include "world/GroupPaths.h"
#include "world/Monde.h"
#include "world/Niveaux.h"
#include "world/TheCamps.h"

cMissionWorld* lpMissionWorld = nullptr;

cServiceSlot<IMissionNetwork> MissionNetwork("mission network");

cMissionWorld::cMissionWorld(IMissionShell& around) : shell(around) { lpMissionWorld = this; }

cMissionWorld::~cMissionWorld() {
  // Past the bOpen check this does nothing for a world already closed; false also keeps a dropped
  // world from writing a checksum or a last game.
  Close(false);
  // Nothing of the world's own outlives it under a global's name (the chat's owner
  // clears its own as it goes).
  lpChat.reset();
  // The members are freed only after this body ends, so a global left set would dangle. Each test
  // compares addresses first, so a global that names an object made elsewhere is left alone.
  if (lpCameraSarvekliere && ::lpCameraSarvekliere == lpCameraSarvekliere.get()) ::lpCameraSarvekliere = nullptr;
  if (The_Zone_Effets && ::The_Zone_Effets == The_Zone_Effets.get()) DeleteZoneEffets();
  if (lpListOfObjectives && ::lpListOfObjectives == lpListOfObjectives.get()) C_LIST_OF_OBJECTIVES_ClosePack();
  if (lpCrossing && ::lpCrossing == lpCrossing.get()) ::lpCrossing = nullptr;
  for (size_t i = 0; i < lpHelix.size(); ++i)
    if (lpHelix[i] && ::lpHelix[i] == lpHelix[i].get()) ::lpHelix[i] = nullptr;
  if (lpAllResources && ::lpAllResources == lpAllResources.get()) ::lpAllResources = nullptr;
  if (lpVodizoZcenarioList && ::lpVodizoZcenarioList == lpVodizoZcenarioList.get()) ClosePackVodizoZcenario();
  if (lpSeasons && ::lpSeasons == lpSeasons.get()) ClosePackSeasons();
  if (lpMeteo3D && ::lpMeteo3D == lpMeteo3D.get()) ::lpMeteo3D = nullptr;
  if (lpPlanteMonde && ::lpPlanteMonde == lpPlanteMonde.get()) ClosePackPlante();
  if (lpDeplacementGroupe && ::lpDeplacementGroupe == lpDeplacementGroupe.get()) ClosePackDeplacementGroupe();
  if (sol && ::sol == sol.get()) ClosePackTerrain();
  if (codage_riviere && ::codage_riviere == codage_riviere.get()) ClosePackRiviere();
  if (lpProjectile && ::lpProjectile == lpProjectile.get()) ::lpProjectile = nullptr;
  if (lpArmeeManager && ::lpArmeeManager == lpArmeeManager.get()) ::lpArmeeManager = nullptr;
  if (lpTheCamps && ::lpTheCamps == lpTheCamps.get()) ::lpTheCamps = nullptr;
  if (lpTheAnthills && ::lpTheAnthills == lpTheAnthills.get()) ::lpTheAnthills = nullptr;
  if (lpZRBlinkingMode && ::lpZRBlinkingMode == lpZRBlinkingMode.get()) ::lpZRBlinkingMode = nullptr;
  if (lpZRList && ::lpZRList == lpZRList.get()) ::lpZRList = nullptr;
  if (lpCameraSarvek && ::lpCameraSarvek == lpCameraSarvek.get()) ::lpCameraSarvek = nullptr;
  if (lpInsecteTypes && ::lpInsecteTypes == lpInsecteTypes.get()) ::lpInsecteTypes = nullptr;
  if (lpGlobals && ::lpGlobals == lpGlobals.get()) ClosePackGlobals(*this);
  if (monde && ::monde == monde.get()) ::monde = nullptr;
  if (lpCodageNiveau && ::lpCodageNiveau == lpCodageNiveau.get()) ::lpCodageNiveau = nullptr;
  if (lpMissionWorld == this) lpMissionWorld = nullptr;
}

S_SAVED_PARTS cMissionWorld::SavedParts() const {
  // The pointers are borrowed: the world keeps ownership, and a part that does not stand is null.
  return {lpSeasons.get(), lpVodizoZcenarioList.get(), The_Zone_Effets.get(), codage_riviere.get()};
}

S_SAVED_PARTS SavedPartsOfTheWorld() { return lpMissionWorld ? lpMissionWorld->SavedParts() : S_SAVED_PARTS{}; }

S_WORLD_START cMissionWorld::Start() {
  S_WORLD_START start;
  MissionNetwork->StartSynchronisedLoading();
  // The save names the level: its header is read before anything of the level is.
  if (IsLoadingSavedGame() && !LoadSavedGame(*this, true, start)) return start;
  // Set before the first module starts, so that a start stopped halfway is still taken down by
  // Close. The early return above leaves it false, and Close then runs no module.
  bOpen = true;
  // The CD's loading music plays while the mission loads.
  if (lpSoundKernel) lpSoundKernel->CD_PlayTrack(4, 0);
  bFinMission = 0;
  for (const S_MODULE& module : MissionModules()) {
    if (module.bSoloOnly && MissionNetwork->IsGameStarted()) continue;
    if (!module.Start(*this, shell, start)) return start;
  }

  if (MissionNetwork->IsGameStarted()) StartNetworkLevel();
  // Read before the next statement clears the loading flag.
  start.bOnSave = IsLoadingSavedGame();
  if (lpSaveLoad) lpSaveLoad->bLoadingSavedGame = 0;
  // After a victory the game saved now is the start of the next mission.
  if (bLastGamePending) {
    // The flag was set by the Close of a won mission. A start that returns early never gets here,
    // so the flag stays set for the next start that completes.
    SaveLastGame(SavedParts());
    bLastGamePending = 0;
  }
  if (bSkirmish) MakeSkirmishAlliances();
  // A tutorial is played without music: the loading music ends with the loading.
  if (lpSoundKernel && lpNiveaux && lpNiveaux->iTutorial != 0) lpSoundKernel->StopCD();
  return start;
}

void cMissionWorld::Close(bool played) {
  bFinMission = 1;
  if (!bOpen) return;
  // Cleared before the closes run, so a second call, such as the destructor's after an explicit
  // Close, stops at the check above.
  bOpen = false;
  if (played) PrintChecksum();
  // A mission left neither won nor lost is kept as the last game; after a victory the
  // next mission's start is.
  if (played && MissionKeepsALastGame()) {
    // A win drops the last game and leaves the saving to the next Start; a loss neither saves nor
    // drops it; anything else saves it now, while the modules still stand.
    if (IsMissionWon()) {
      bLastGamePending = 1;
      DropLastGame();
    } else if (!IsMissionLost())
      SaveLastGame(SavedParts());
  }
  const std::span<const S_MODULE> modules = MissionModules();
  // The solo test mirrors the one in Start, so IsGameStarted must still answer as it did then, or
  // solo modules that were started would be skipped here.
  for (auto module = modules.rbegin(); module != modules.rend(); ++module)
    if (!(module->bSoloOnly && MissionNetwork->IsGameStarted())) module->Close(*this, shell);
}

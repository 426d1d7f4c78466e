#include "mission/MissionModules.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>

#include "ai/ArmyManager.h"
#include "ai/PreferencesManager.h"
#include "anthill/Anthill.h"
#include "anthill/RoomOfGourds.h"
#include "anthill/RoomOfStock.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkPreferences.h"
#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/GameSettings.h"
#include "core/IniFile.h"
#include "core/Random.h"
#include "insects/Crossing.h"
#include "insects/InsecteTypes.h"
#include "insects/Projectile.h"
#include "insects/Unit3D.h"
#include "mission/LoadMission.h"
#include "mission/MissionNetwork.h"
#include "mission/Objectives.h"
#include "mission/VodizoZcenario.h"
#include "mission/ZoneEffets.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/LookAt.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "save/SaveLoad.h"
#include "save/SaveLoadGame.h"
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
#include "world/CampCivilized.h"
#include "world/GroupPaths.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

// The table of the game's random numbers, made anew for each mission but a skirmish.
// SARVEK_SEED fixes it outside network games, so that two runs give the same world.
void CreateMissionRandomTable() {
  if (bSkirmish) return;
  const char* seed = std::getenv("SARVEK_SEED");
  if (seed && *seed && !MissionNetwork->IsGameStarted())
    CreateRandomTableFromSeed(static_cast<unsigned int>(std::strtoul(seed, nullptr, 10)));
  else
    CreateRandomTable(MissionNetwork->IsGameStarted());
}

}  // namespace

// The engine's debugging marks are not built: the step keeps its place in the order.
void InitPackDebugLookAtList() {}
void ClosePackDebugLookAtList() {}

// The saved game chosen in the menus: its header before the level (preview), or the
// whole game once every module stands, its anthill camera made in the world's. A save
// that cannot be read stops the start, its file and reason kept in `start`.
bool LoadSavedGame(cMissionWorld& world, bool preview, S_WORLD_START& start) {
  // The whole game must be the one its header's preview set the level up for.
  bHeaderMustMatchSetUp = preview ? 0 : 1;
  S_SAVED_PARTS parts = world.SavedParts();
  parts.lpCameraSarvekliere = &world.lpCameraSarvekliere;
  const S_SAVELOAD_OUTCOME outcome =
      preview ? lpSaveLoad->LoadParts(szSavedGamePath) : lpSaveLoad->Load(parts, szSavedGamePath);
  bHeaderMustMatchSetUp = 0;
  if (outcome.Done()) return true;
  lpSaveLoad->bLoadingSavedGame = 0;
  std::string reason = outcome.szReason;
  while (!reason.empty() && reason.back() == '\n') reason.pop_back();
  start.bRefused = true;
  start.bBeforeSetUp = preview;
  start.szCause = outcome.szCause;
  start.szPath = szSavedGamePath;
  start.szReason = reason;
  return false;
}

// The network game's own start, then the outdoor camera over the local player's
// start point.
void StartNetworkLevel() {
  MissionNetwork->StartLevel();
  const C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(CampJoueur) : nullptr;
  if (!camp || !lpCameraSarvek) return;
  const float x = static_cast<float>(camp->iMapX) * 100.0f, y = static_cast<float>(camp->iMapY) * 100.0f;
  lpCameraSarvek->Target = V3E_VECTOR{x, y, sol ? sol->GetHauteur(x, y) : 0.0f, 0.0f};
  V3e_Camera_Set_Target(lpCameraSarvek->lpCamera, &lpCameraSarvek->Target);
}

namespace {

using S_MODULE = cMissionWorld::S_MODULE;

void Nothing(cMissionWorld&, IMissionShell&) {}

// A module's object made for the world, which the module's global names while it
// stands. One left by a module started without a world goes first.
template <class T>
void Own(std::unique_ptr<T>& member, T*& global, std::unique_ptr<T> made) {
  delete global;
  member = std::move(made);
  global = member.get();
}
// The world's object of a module dropped and its global cleared, then whatever else of
// the module stands (one made without a world), through the module's own close.
template <class T>
void Drop(std::unique_ptr<T>& member, T*& global, void (*close)()) {
  const T* own = member.get();
  member.reset();
  if (own && global == own) global = nullptr;
  close();
}

void StartWorldManager(cMissionWorld& world) { Own(world.monde, ::monde, std::make_unique<Monde>()); }
void CloseWorldManager(cMissionWorld& world) { Drop(world.monde, ::monde, ClosePackMonde); }
void StartCamps(cMissionWorld& world) {
  Own(world.lpTheCamps, ::lpTheCamps, std::unique_ptr<C_THE_CAMPS>(new (std::nothrow) C_THE_CAMPS));
}
void CloseCamps(cMissionWorld& world) { Drop(world.lpTheCamps, ::lpTheCamps, C_THE_CAMPS_ClosePack); }
void StartArmies(cMissionWorld& world) {
  Own(world.lpArmeeManager, ::lpArmeeManager, std::make_unique<ArmeeManager>());
  WriteLog("InitPackArmee : OK\n");
}
void CloseArmies(cMissionWorld& world) { Drop(world.lpArmeeManager, ::lpArmeeManager, ClosePackArmee); }
void StartZRList(cMissionWorld& world) {
  ClosePackZRList();
  Own(world.lpZRList, ::lpZRList, std::make_unique<cZRList>());
  WriteLog("InitPackZRList : OK\n");
}
void CloseZRList(cMissionWorld& world) { Drop(world.lpZRList, ::lpZRList, ClosePackZRList); }
void StartBlinkingZones(cMissionWorld& world) {
  C_ZR_BLINKING_MODE_ClosePack();
  Own(world.lpZRBlinkingMode, ::lpZRBlinkingMode, std::make_unique<C_ZR_BLINKING_MODE>());
}
void CloseBlinkingZones(cMissionWorld& world) {
  Drop(world.lpZRBlinkingMode, ::lpZRBlinkingMode, C_ZR_BLINKING_MODE_ClosePack);
}
void StartResources(cMissionWorld& world) {
  ClosePackAllResources();
  Own(world.lpAllResources, ::lpAllResources, std::make_unique<cAllResources>());
  WriteLog("InitPackAllResources : OK\n");
}
void CloseResources(cMissionWorld& world) { Drop(world.lpAllResources, ::lpAllResources, ClosePackAllResources); }
void StartCrossings(cMissionWorld& world) {
  ClosePackcCrossing();
  Own(world.lpCrossing, ::lpCrossing, std::make_unique<cCrossing>());
}
void CloseCrossings(cMissionWorld& world) { Drop(world.lpCrossing, ::lpCrossing, ClosePackcCrossing); }
void StartAnthills(cMissionWorld& world) {
  C_AH_THE_ANTHILLS_ClosePack();
  // What the last game's rooms still owed of their meals is not the new game's.
  C_AH_ROOM_OF_STOCK::FoodValueResidueToDestroy = 0;
  C_AH_ROOM_OF_GOURDS::FoodValueResidueToDestroy = 0;
  Own(world.lpTheAnthills, ::lpTheAnthills, std::make_unique<C_AH_THE_ANTHILLS>());
  ::lpTheAnthills->BuildLattice();
}
void CloseAnthills(cMissionWorld& world) { Drop(world.lpTheAnthills, ::lpTheAnthills, C_AH_THE_ANTHILLS_ClosePack); }
// The insect types' constructor names them itself: the world takes what it made.
void StartInsectTypes(cMissionWorld& world) {
  ClosePackInsecteTypes();
  world.lpInsecteTypes.reset(new (std::nothrow) C_THE_INSECT_TYPES);
  ::lpInsecteTypes = world.lpInsecteTypes.get();
}
void CloseInsectTypes(cMissionWorld& world) { Drop(world.lpInsecteTypes, ::lpInsecteTypes, ClosePackInsecteTypes); }
void StartCameras(cMissionWorld& world) {
  ClosePackCamera();
  Own(world.lpCameraSarvek, ::lpCameraSarvek, std::make_unique<CameraSarvek>());
}
void CloseCameras(cMissionWorld& world) { Drop(world.lpCameraSarvek, ::lpCameraSarvek, ClosePackCamera); }
void StartWeather(cMissionWorld& world) {
  ClosePackMeteo3D();
  Own(world.lpMeteo3D, ::lpMeteo3D, std::unique_ptr<cMeteo3D>(new (std::nothrow) cMeteo3D));
}
void CloseWeather(cMissionWorld& world) { Drop(world.lpMeteo3D, ::lpMeteo3D, ClosePackMeteo3D); }
void StartProjectiles(cMissionWorld& world) { Own(world.lpProjectile, ::lpProjectile, MakeProjectiles()); }
void CloseProjectiles(cMissionWorld& world) { Drop(world.lpProjectile, ::lpProjectile, ClosePackProjectiles); }
// The anthill camera is made later in the start, by the saved game's load or after the
// anthills' layout, in the world's holder.
void StartAnthillCamera(cMissionWorld&) { ClosePackCameraSarvekliere(); }
void CloseAnthillCamera(cMissionWorld& world) {
  Drop(world.lpCameraSarvekliere, ::lpCameraSarvekliere, ClosePackCameraSarvekliere);
}
// The chat is the network library's: the network service makes the world's, which names
// it while the world holds it (one made without a world goes first).
void StartChat(cMissionWorld& world) { world.lpChat = MissionNetwork->StartChat(); }
void CloseChat(cMissionWorld& world) {
  world.lpChat.reset();
  MissionNetwork->CloseChat();
}

template <eShellStage stage, int steps>
bool StartShellStage(cMissionWorld&, IMissionShell& shell, S_WORLD_START&) {
  shell.Start(stage);
  for (int i = 0; i < steps; ++i) shell.Progress();
  return true;
}
template <eShellStage stage>
void CloseShellStage(cMissionWorld&, IMissionShell& shell) {
  shell.Close(stage);
}

// The modules in their start order; the close runs them backwards.
const S_MODULE MODULES[] = {
    {"loading", StartShellStage<eShellStage::LOADING, 0>, CloseShellStage<eShellStage::LOADING>},
    {"unit lists",
     [](cMissionWorld&, IMissionShell&, S_WORLD_START&) {
       CreateUnitLists();
       return true;
     },
     [](cMissionWorld&, IMissionShell&) { FreeUnitLists(); }},
    {"world ids",
     [](cMissionWorld&, IMissionShell&, S_WORLD_START&) {
       Objet_Monde__InitPack();
       return true;
     },
     Nothing},
    // The network manager closes with every mission, a one-player one too (the next
    // mission start makes it anew).
    {"network",
     [](cMissionWorld& world, IMissionShell&, S_WORLD_START&) {
       MissionNetwork->StartManager(world);
       return true;
     },
     [](cMissionWorld&, IMissionShell&) { MissionNetwork->CloseManager(); }},
    // The motion clock starts again from step 0 at the next mission.
    {"random table",
     [](cMissionWorld&, IMissionShell&, S_WORLD_START&) {
       CreateMissionRandomTable();
       return true;
     },
     [](cMissionWorld&, IMissionShell&) { Time.SetMotionStep(0); }},
    {"army managers",
     [](cMissionWorld&, IMissionShell&, S_WORLD_START&) {
       C_ARMY_MANAGER__InitPack();
       return true;
     },
     [](cMissionWorld&, IMissionShell&) { C_ARMY_MANAGER__ClosePack(); }},
    {"thunder receiver",
     [](cMissionWorld&, IMissionShell&, S_WORLD_START&) {
       InitPackSonVodizoz_SENDER();
       return true;
     },
     [](cMissionWorld&, IMissionShell&) { ClosePackSonVodizoz_SENDER(); }},
    {"players",
     [](cMissionWorld&, IMissionShell& shell, S_WORLD_START&) {
       CampJoueur = 0;
       MissionNetwork->NumberPlayers();
       shell.Progress();
       return true;
     },
     Nothing},
    {"engine objects",
     [](cMissionWorld&, IMissionShell& shell, S_WORLD_START&) {
       InitPackObjetSarvek3D();
       shell.Progress();
       return true;
     },
     Nothing},
    {"world table",
     [](cMissionWorld&, IMissionShell&, S_WORLD_START&) {
       InitPackObjetMonde();
       WriteLog("InitPackObjetMonde : OK\n");
       return true;
     },
     Nothing},
    {"level grid",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START&) {
       InitPackCodageNiveau(world.lpCodageNiveau);
       WriteLog("InitPackCodageNiveau : OK\n");
       shell.Progress();
       shell.Progress();
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) {
       ClosePackCodageNiveau();
       world.lpCodageNiveau.reset();
       WriteLog("ClosePackCodageNiveau : OK\n");
     }},
    {"world manager",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START&) {
       StartWorldManager(world);
       WriteLog("InitPackMonde : OK\n");
       shell.Progress();
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) {
       CloseWorldManager(world);
       WriteLog("ClosePackMonde : OK\n");
     }},
    {"quadtree roots",
     [](cMissionWorld&, IMissionShell&, S_WORLD_START&) {
       if (lpS3DEngine) ResetQuadtreeRoot(&lpS3DEngine->QspRoot);
       return true;
     },
     Nothing},
    {"globals",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START&) {
       InitPackGlobals(world);
       shell.Progress();
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) { ClosePackGlobals(world); }},
    {"insect types",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START&) {
       StartInsectTypes(world);
       WriteLog("InitPackInsecteTypes : OK\n");
       shell.Progress();
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) {
       CloseInsectTypes(world);
       WriteLog("ClosePackInsecteTypes : OK\n");
     }},
    {"cameras",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START&) {
       StartCameras(world);
       WriteLog("InitPackCamera : OK\n");
       shell.Progress();
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) {
       CloseCameras(world);
       WriteLog("ClosePackCamera : OK\n");
     }},
    {"resource zones",
     [](cMissionWorld& world, IMissionShell&, S_WORLD_START&) {
       StartZRList(world);
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) { CloseZRList(world); }, true},
    {"blinking zones",
     [](cMissionWorld& world, IMissionShell&, S_WORLD_START&) {
       StartBlinkingZones(world);
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) { CloseBlinkingZones(world); }, true},
    {"anthills",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START&) {
       StartAnthills(world);
       WriteLog("C_AH_THE_ANTHILLS_InitPack : OK\n");
       shell.Progress();
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) {
       CloseAnthills(world);
       WriteLog("C_AH_THE_ANTHILLS_ClosePack : OK\n");
     },
     true},
    {"work preferences",
     [](cMissionWorld&, IMissionShell& shell, S_WORLD_START&) {
       C_AH_THE_WORK_PREFERENCES_InitPack();
       shell.Progress();
       return true;
     },
     [](cMissionWorld&, IMissionShell&) { C_AH_THE_WORK_PREFERENCES_ClosePack(); }, true},
    {"AI receiver",
     [](cMissionWorld&, IMissionShell& shell, S_WORLD_START&) {
       C_AH_IA_RECEIVER__InitPack();
       shell.Progress();
       return true;
     },
     [](cMissionWorld&, IMissionShell&) { C_AH_IA_RECEIVER__ClosePack(); }},
    {"camps",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START&) {
       StartCamps(world);
       WriteLog("C_THE_CAMPS_InitPack : OK\n");
       shell.Progress();
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) {
       CloseCamps(world);
       WriteLog("C_THE_CAMPS_ClosePack : OK\n");
     }},
    // The surface light manager dies with the river: the next surface view reads its
    // lights anew.
    {"river",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START&) {
       world.codage_riviere = std::make_unique<Riviere>();
       InitPackRiviere(*world.codage_riviere);
       WriteLog("InitPackRiviere : OK\n");
       shell.Progress();
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) {
       ClosePackRiviere();
       world.codage_riviere.reset();
       WriteLog("ClosePackRiviere : OK\n");
       DeleteLumiereManager();
     }},
    {"terrain",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START&) {
       world.sol = std::make_unique<Terrain>();
       InitPackTerrain(*world.sol);
       WriteLog("InitPackTerrain : OK\n");
       shell.Progress();
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) {
       ClosePackTerrain();
       world.sol.reset();
       WriteLog("ClosePackTerrain : OK\n");
     }},
    // Every object of the world (the level's units, a saved game's, those born in play)
    // goes at this module's close: after the armies, which own theirs and let go of
    // their members, and before the camps and the world manager the objects belong to.
    {"group paths",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START&) {
       world.lpDeplacementGroupe = std::make_unique<DeplacementGroupe>();
       InitPackDeplacementGroupe(*world.lpDeplacementGroupe);
       shell.Progress();
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) {
       if (monde) {
         monde->DeleteObjetsMonde();
         WriteLog("monde->DeleteObjetsMonde : OK\n");
         monde->DeleteScheduledObjects();
       }
       ClosePackDeplacementGroupe();
       world.lpDeplacementGroupe.reset();
     }},
    {"armies",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START&) {
       StartArmies(world);
       shell.Progress();
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) { CloseArmies(world); }},
    {"panels", StartShellStage<eShellStage::PANELS, 1>, CloseShellStage<eShellStage::PANELS>},
    {"projectiles",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START&) {
       StartProjectiles(world);
       shell.Progress();
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) { CloseProjectiles(world); }},
    {"controller", StartShellStage<eShellStage::CONTROLLER, 1>, CloseShellStage<eShellStage::CONTROLLER>},
    {"plants",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START&) {
       InitPackPlante(world.lpPlanteMonde, world.lpPlantTypes);
       shell.Progress();
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) {
       ClosePackPlante();
       world.lpPlantTypes.reset();
       world.lpPlanteMonde.reset();
     }},
    {"effect rates",
     [](cMissionWorld&, IMissionShell& shell, S_WORLD_START&) {
       InitPackBaseLookAt();
       shell.Progress();
       return true;
     },
     Nothing},
    {"effect lists",
     [](cMissionWorld&, IMissionShell& shell, S_WORLD_START&) {
       InitPackLookAtList();
       shell.Progress();
       return true;
     },
     [](cMissionWorld&, IMissionShell&) { ClosePackLookAtList(); }},
    {"ground selection", StartShellStage<eShellStage::GROUND_SELECTION, 1>,
     CloseShellStage<eShellStage::GROUND_SELECTION>},
    {"weather",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START&) {
       StartWeather(world);
       shell.Progress();
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) { CloseWeather(world); }},
    {"seasons",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START&) {
       world.lpSeasons = std::make_unique<cSeasons>();
       InitPackSeasons(*world.lpSeasons);
       shell.Progress();
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) {
       ClosePackSeasons();
       world.lpSeasons.reset();
     }},
    {"flying icons", StartShellStage<eShellStage::FLYING_ICONS, 3>, CloseShellStage<eShellStage::FLYING_ICONS>},
    {"debugging marks",
     [](cMissionWorld&, IMissionShell& shell, S_WORLD_START&) {
       InitPackDebugLookAtList();
       shell.Progress();
       return true;
     },
     [](cMissionWorld&, IMissionShell&) { ClosePackDebugLookAtList(); }},
    {"script",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START&) {
       world.lpVodizoZcenarioList = std::make_unique<cVodizoZcenarioList>();
       InitPackVodizoZcenario(*world.lpVodizoZcenarioList);
       WriteLog("InitPackVodizoZcenario : OK\n");
       shell.Progress();
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) {
       ClosePackVodizoZcenario();
       world.lpVodizoZcenarioList.reset();
     }},
    {"group selection", StartShellStage<eShellStage::GROUP_SELECTION, 1>,
     CloseShellStage<eShellStage::GROUP_SELECTION>},
    {"text zones", StartShellStage<eShellStage::TEXTS, 1>, CloseShellStage<eShellStage::TEXTS>},
    {"resources",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START&) {
       StartResources(world);
       shell.Progress();
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) { CloseResources(world); }, true},
    // The zones' file fills the list the zones' module made, which frees it.
    {"zones file",
     [](cMissionWorld&, IMissionShell& shell, S_WORLD_START&) {
       InitPackZRList2();
       shell.Progress();
       return true;
     },
     Nothing, true},
    {"helix",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START&) {
       InitPackHelix(world.lpHelix);
       shell.Progress();
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) {
       ClosePackHelix();
       for (std::unique_ptr<cHelix>& path : world.lpHelix) path.reset();
     },
     true},
    // The crossing module (its tunnels are models: it needs the engine) opens its
    // passages from the grid's records.
    {"crossings",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START&) {
       if (lpS3DEngine) {
         StartCrossings(world);
         WriteLog("InitPackcCrossing : OK\n");
         if (lpCodageNiveau) lpCodageNiveau->ApplyCrossingRecords(*world.lpCrossing);
       }
       shell.Progress();
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) { CloseCrossings(world); }},
    {"objectives",
     [](cMissionWorld& world, IMissionShell&, S_WORLD_START&) {
       world.lpListOfObjectives = std::make_unique<C_LIST_OF_OBJECTIVES>();
       C_LIST_OF_OBJECTIVES_InitPack(*world.lpListOfObjectives);
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) {
       C_LIST_OF_OBJECTIVES_ClosePack();
       world.lpListOfObjectives.reset();
     }},
    // The grid's crossing records, which the crossings took, are freed after.
    {"zone effects",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START&) {
       world.The_Zone_Effets = std::make_unique<C_The_ZoneEffets>();
       CreateZoneEffets(*world.The_Zone_Effets);
       shell.Progress();
       if (lpCodageNiveau) lpCodageNiveau->FreeCrossingRecords();
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) {
       DeleteZoneEffets();
       world.The_Zone_Effets.reset();
     }},
    // The level's anthill sites, then its camps and start units on them.
    {"level units",
     [](cMissionWorld&, IMissionShell& shell, S_WORLD_START&) {
       if (!MissionNetwork->IsGameStarted() && lpTheAnthills && sol)
         lpTheAnthills->PlaceAnthillsFromMap(sol->GetCodageTerrain());
       shell.Progress();
       InitKendroSituation();
       shell.Progress();
       return true;
     },
     [](cMissionWorld&, IMissionShell&) { CloseKendroSituation(); }},
    // The cameras aim only at an anthill that exists. The anthill itself lies far off
    // the map, so the outdoor camera looks at its way in, on the surface.
    {"cameras' aim",
     [](cMissionWorld&, IMissionShell& shell, S_WORLD_START&) {
       const bool playerAnthill = lpTheAnthills && lpTheAnthills->GetAnthill(CampJoueur);
       const C_CAMP_CIVILIZED* playerCamp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(CampJoueur) : nullptr;
       if (!MissionNetwork->IsGameStarted() && playerAnthill && playerCamp && lpCameraSarvek)
         lpCameraSarvek->CenterOn(static_cast<float>(playerCamp->iMapX * 100 + 50),
                                  static_cast<float>(playerCamp->iMapY * 100 + 50));
       shell.Progress();
       shell.Progress();
       return true;
     },
     Nothing},
    {"cursor", StartShellStage<eShellStage::CURSOR, 1>, Nothing},
    // The anthill camera is made in the world's holder by the saved game or, on a new
    // game, after the anthills' layout: it closes whichever made it, a refused save's too.
    {"anthill camera",
     [](cMissionWorld& world, IMissionShell&, S_WORLD_START&) {
       StartAnthillCamera(world);
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) {
       CloseAnthillCamera(world);
       WriteLog("ClosePackCameraSarvekliere : OK\n");
     }},
    // A saved game is loaded over the set-up; otherwise each civilized camp's anthill
    // is laid out from the level. A refused save leaves the level as it was set up.
    {"saved game",
     [](cMissionWorld& world, IMissionShell& shell, S_WORLD_START& start) {
       const bool playerAnthill = lpTheAnthills && lpTheAnthills->GetAnthill(CampJoueur);
       if (!MissionNetwork->IsGameStarted()) {
         if (IsLoadingSavedGame()) {
           if (!LoadSavedGame(world, false, start)) return false;
         } else if (lpTheAnthills) {
           for (int32_t camp = 0; camp < C_AH_THE_ANTHILLS::NB_CAMPS; ++camp)
             if (C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(camp)) anthill->CreateInitialAnthill();
         }
       }
       // Without an anthill (network games) there is no anthill camera.
       if (!MissionNetwork->IsGameStarted() && !IsLoadingSavedGame() && playerAnthill) {
         InitPackCameraSarvekliere(world.lpCameraSarvekliere, CampJoueur);
         WriteLog("InitPackCameraSarvekliere : OK\n");
       }
       shell.Progress();
       return true;
     },
     Nothing},
    {"chat",
     [](cMissionWorld& world, IMissionShell&, S_WORLD_START&) {
       StartChat(world);
       return true;
     },
     [](cMissionWorld& world, IMissionShell&) { CloseChat(world); }},
    // The impacts and the bodies on the ground are made in play; they go first. The
    // bodies belong to this mission's world and quadtree: they go with it, before the
    // next mission resets the quadtree under them.
    {"impacts and bodies", [](cMissionWorld&, IMissionShell&, S_WORLD_START&) { return true; },
     [](cMissionWorld&, IMissionShell&) {
       CloseImpact();
       if (lpS3DEngine) lpS3DEngine->FreeCorpses();
     }},
};

}  // namespace

std::span<const cMissionWorld::S_MODULE> MissionModules() { return MODULES; }

// The world-object table has no close of its own here: DeleteObjetsMonde empties it,
// and Objet_Monde__InitPack starts its ids again.
void cMissionWorld::RemakeForNetworkState() {
  CloseImpact();
  if (lpS3DEngine) lpS3DEngine->UpdateCorpses();
  if (monde) monde->DeleteScheduledObjects();
  CloseProjectiles(*this);
  CloseArmies(*this);
  if (monde) monde->DeleteObjetsMonde();
  CloseWorldManager(*this);
  CloseCamps(*this);
  StartWorldManager(*this);
  StartCamps(*this);
  Objet_Monde__InitPack();
  InitPackObjetSarvek3D();
  StartArmies(*this);
  StartProjectiles(*this);
}

#include "mission/MissionWorld.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ai/ArmyManager.h"
#include "ai/PreferencesManager.h"
#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkPreferences.h"
#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/MainWindow.h"
#include "core/Random.h"
#include "insects/Crossing.h"
#include "insects/ElementGroupe.h"
#include "insects/InsecteTypes.h"
#include "insects/Projectile.h"
#include "insects/Unit3D.h"
#include "mission/LoadMission.h"
#include "mission/NetworkStateDump.h"
#include "mission/Objectives.h"
#include "mission/StateCheck.h"
#include "mission/VodizoZcenario.h"
#include "mission/WinLevel.h"
#include "mission/ZoneEffets.h"
#include "net/Chat.h"
#include "net/LevelSetup.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "platform/win/CrtRandom.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/LookAt.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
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
#include "world/ArmeeManager.h"
#include "world/CampCivilized.h"
#include "world/GroupPaths.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/NetworkedObject.h"
#include "world/Niveaux.h"
#include "world/ObjetMonde.h"
#include "world/PlayerMessages.h"
#include "world/PlayerView.h"
#include "world/TheCamps.h"

bool bNetworkStateHash = false;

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
uint32_t cMissionWorld::Checksum(int32_t* groups) const {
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

void cMissionWorld::PrintChecksum() const {
  const char* wanted = std::getenv("SARVEK_WORLD_CHECKSUM");
  if (!wanted || std::strcmp(wanted, "1") != 0 || !monde) return;
  int32_t groups = 0;
  const uint32_t crc = Checksum(&groups);
  char line[96];
  std::snprintf(line, sizeof line, "World checksum : %08lX (%d groups)\n", static_cast<unsigned long>(crc), groups);
  WriteLog(line);
}

bool NetworkStateHash(uint32_t* crc) {
  if (!lpSaveLoad) return false;
  // The digest leaves out, record by record, what the machines do not share: what only
  // drawing advances, and the clock's time this machine has run the game.
  lpSaveLoad->bDigest = 1;
  const int size = lpSaveLoad->SizeNetworkState();
  std::vector<uint8_t> state(static_cast<size_t>(std::max(size, 0)), 0);
  const bool written = size > 0 && lpSaveLoad->SaveNetworkState(state.data(), static_cast<DWORD>(state.size()));
  lpSaveLoad->bDigest = 0;
  // A state not written whole has no hash to compare.
  if (!written) return false;
  *crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), state.data(), static_cast<uInt>(state.size())));
  return true;
}

void TraceNetworkStateHash(int32_t step) {
  uint32_t crc = 0;
  if (!bNetworkStateHash || !NetworkStateHash(&crc)) return;
  char line[64];
  std::snprintf(line, sizeof line, "Network state %d : %08lX\n", step, static_cast<unsigned long>(crc));
  WriteLog(line);
  DumpNetworkStateIfAsked(step);
}

void InitPackGlobals() {
  WriteLog("InitPackGlobals : Début\n");
  if (!lpGlobals) {
    lpGlobals = new cGlobals;
    // The shadow models every insect copies; they need the engine, which the
    // program start made.
    if (lpS3DEngine) {
      lpGlobals->lpOmbre = new (std::nothrow) ObjetSarvek3D(".\\O3D\\OMBRE.O3D");
      lpGlobals->lpOmbre2 = new (std::nothrow) ObjetSarvek3D(".\\O3D\\OMBRE2.O3D");
    }
    lpGroupMembers = new (std::nothrow) void*[NB_GROUP_MEMBERS_SCRATCH]();
  }
  WriteLog("LoadClassINI()\n");
  LoadClassINI();
  WriteLog("InitPackGlobals : Fin\n");
}

void ClosePackGlobals() {
  if (!lpGlobals) return;
  WriteLog("ClosePackGlobals : Début\n");
  delete lpGlobals->lpOmbre;
  delete lpGlobals->lpOmbre2;
  delete[] lpGroupMembers;
  lpGroupMembers = nullptr;
  delete lpGlobals;
  lpGlobals = nullptr;
  WriteLog("ClosePackGlobals : Fin\n");
}

// The engine's debugging marks are not built: the step keeps its place in the order.
void InitPackDebugLookAtList() {}
void ClosePackDebugLookAtList() {}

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

namespace {

const int STEP_MS = cChronos::MOTION_STEP_MS;

// The saved game chosen in the menus: its header before the level (preview), or the
// whole game once every module stands. A save that cannot be read stops the start,
// its file and reason kept in `start`.
bool LoadSavedGame(bool preview, S_WORLD_START& start) {
  // The whole game must be the one its header's preview set the level up for.
  bHeaderMustMatchSetUp = preview ? 0 : 1;
  const S_SAVELOAD_OUTCOME outcome =
      preview ? lpSaveLoad->LoadParts(szSavedGamePath) : lpSaveLoad->Load(szSavedGamePath);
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
  lpCameraSarvek->Target = V3E_VECTOR{x, y, sol ? sol->GetHauteur(x, y) : 0.0f, 0.0f};
  V3e_Camera_Set_Target(lpCameraSarvek->lpCamera, &lpCameraSarvek->Target);
}

// A network game's messages of the step. False when a late message made this machine
// ask for a resynchronisation, or a menu is asked for: the stepping stops once this
// step is whole, so the world never stands between a step's motion time and its
// update.
bool TakeNetworkMessages() {
  bool go = true;
  lpReseau->ProcessIncoming();
  TheResynchro.DispatchLocal();
  cNetworkedObject* root = GetNetworkedRoot();
  const bool onTime = root ? root->ProcessMessages() : true;
  if (!onTime && !TheResynchro.bRequested) {
    TheResynchro.bRequested = 1;
    RequestResynchro();
    go = false;
    nbManage = 0;
    TheResynchro.ResetWaitStates();
  }
  if (Time.MotionStep % 10 == 0) TheResynchro.WaitPlayers();
  if (MenuRequested()) go = false;
  return go;
}

}  // namespace

// One module of the world: what its start does (with the loading bar's steps that
// follow it) and what its close does, which takes down whatever of the module exists.
// A start that returns false stops the world's start there (a refused saved game).
struct cMissionWorld::S_MODULE {
  const char* szName;
  bool (*Start)(IMissionShell& shell, S_WORLD_START& start);
  void (*Close)(IMissionShell& shell);
  // Started only outside a network game.
  bool bSoloOnly = false;
};

namespace {

using S_MODULE = cMissionWorld::S_MODULE;

void Nothing(IMissionShell&) {}

template <eShellStage stage, int steps>
bool StartShellStage(IMissionShell& shell, S_WORLD_START&) {
  shell.Start(stage);
  for (int i = 0; i < steps; ++i) shell.Progress();
  return true;
}
template <eShellStage stage>
void CloseShellStage(IMissionShell& shell) {
  shell.Close(stage);
}

// The modules in their start order; the close runs them backwards.
const S_MODULE MODULES[] = {
    {"loading", StartShellStage<eShellStage::LOADING, 0>, CloseShellStage<eShellStage::LOADING>},
    {"unit lists",
     [](IMissionShell&, S_WORLD_START&) {
       CreateUnitLists();
       return true;
     },
     [](IMissionShell&) { FreeUnitLists(); }},
    {"world ids",
     [](IMissionShell&, S_WORLD_START&) {
       Objet_Monde__InitPack();
       return true;
     },
     Nothing},
    // The network manager closes with every mission, a one-player one too (the next
    // mission start makes it anew): a session ends with its mission however it ended,
    // and the next mission started from the menus is a one-player game.
    {"network",
     [](IMissionShell&, S_WORLD_START&) {
       if (!lpReseau) InitPackReseau();
       if (!IsNetworkGame()) lpReseau->StopThreads();
       return true;
     },
     [](IMissionShell&) { ClosePackReseau(); }},
    // The motion clock starts again from step 0 at the next mission.
    {"random table",
     [](IMissionShell&, S_WORLD_START&) {
       CreateMissionRandomTable();
       return true;
     },
     [](IMissionShell&) { Time.SetMotionStep(0); }},
    {"army managers",
     [](IMissionShell&, S_WORLD_START&) {
       C_ARMY_MANAGER__InitPack();
       return true;
     },
     [](IMissionShell&) { C_ARMY_MANAGER__ClosePack(); }},
    {"thunder receiver",
     [](IMissionShell&, S_WORLD_START&) {
       InitPackSonVodizoz_SENDER();
       return true;
     },
     [](IMissionShell&) { ClosePackSonVodizoz_SENDER(); }},
    {"players",
     [](IMissionShell& shell, S_WORLD_START&) {
       CampJoueur = 0;
       StartNetworkGame();
       shell.Progress();
       return true;
     },
     Nothing},
    {"engine objects",
     [](IMissionShell& shell, S_WORLD_START&) {
       InitPackObjetSarvek3D();
       shell.Progress();
       return true;
     },
     Nothing},
    {"world table",
     [](IMissionShell&, S_WORLD_START&) {
       InitPackObjetMonde();
       WriteLog("InitPackObjetMonde : OK\n");
       return true;
     },
     Nothing},
    {"level grid",
     [](IMissionShell& shell, S_WORLD_START&) {
       InitPackCodageNiveau();
       WriteLog("InitPackCodageNiveau : OK\n");
       shell.Progress();
       shell.Progress();
       return true;
     },
     [](IMissionShell&) {
       ClosePackCodageNiveau();
       WriteLog("ClosePackCodageNiveau : OK\n");
     }},
    {"world manager",
     [](IMissionShell& shell, S_WORLD_START&) {
       InitPackMonde();
       WriteLog("InitPackMonde : OK\n");
       shell.Progress();
       return true;
     },
     [](IMissionShell&) {
       ClosePackMonde();
       WriteLog("ClosePackMonde : OK\n");
     }},
    {"quadtree roots",
     [](IMissionShell&, S_WORLD_START&) {
       if (lpS3DEngine) ResetQuadtreeRoot(&lpS3DEngine->QspRoot);
       return true;
     },
     Nothing},
    {"globals",
     [](IMissionShell& shell, S_WORLD_START&) {
       InitPackGlobals();
       shell.Progress();
       return true;
     },
     [](IMissionShell&) { ClosePackGlobals(); }},
    {"insect types",
     [](IMissionShell& shell, S_WORLD_START&) {
       InitPackInsecteTypes();
       WriteLog("InitPackInsecteTypes : OK\n");
       shell.Progress();
       return true;
     },
     [](IMissionShell&) {
       ClosePackInsecteTypes();
       WriteLog("ClosePackInsecteTypes : OK\n");
     }},
    {"cameras",
     [](IMissionShell& shell, S_WORLD_START&) {
       InitPackCamera();
       WriteLog("InitPackCamera : OK\n");
       shell.Progress();
       return true;
     },
     [](IMissionShell&) {
       ClosePackCamera();
       WriteLog("ClosePackCamera : OK\n");
     }},
    {"resource zones",
     [](IMissionShell&, S_WORLD_START&) {
       InitPackZRList();
       return true;
     },
     [](IMissionShell&) { ClosePackZRList(); }, true},
    {"blinking zones",
     [](IMissionShell&, S_WORLD_START&) {
       C_ZR_BLINKING_MODE_InitPack();
       return true;
     },
     [](IMissionShell&) { C_ZR_BLINKING_MODE_ClosePack(); }, true},
    {"anthills",
     [](IMissionShell& shell, S_WORLD_START&) {
       C_AH_THE_ANTHILLS_InitPack();
       WriteLog("C_AH_THE_ANTHILLS_InitPack : OK\n");
       shell.Progress();
       return true;
     },
     [](IMissionShell&) {
       C_AH_THE_ANTHILLS_ClosePack();
       WriteLog("C_AH_THE_ANTHILLS_ClosePack : OK\n");
     },
     true},
    {"work preferences",
     [](IMissionShell& shell, S_WORLD_START&) {
       C_AH_THE_WORK_PREFERENCES_InitPack();
       shell.Progress();
       return true;
     },
     [](IMissionShell&) { C_AH_THE_WORK_PREFERENCES_ClosePack(); }, true},
    {"AI receiver",
     [](IMissionShell& shell, S_WORLD_START&) {
       C_AH_IA_RECEIVER__InitPack();
       shell.Progress();
       return true;
     },
     [](IMissionShell&) { C_AH_IA_RECEIVER__ClosePack(); }},
    {"camps",
     [](IMissionShell& shell, S_WORLD_START&) {
       C_THE_CAMPS_InitPack();
       WriteLog("C_THE_CAMPS_InitPack : OK\n");
       shell.Progress();
       return true;
     },
     [](IMissionShell&) {
       C_THE_CAMPS_ClosePack();
       WriteLog("C_THE_CAMPS_ClosePack : OK\n");
     }},
    // The surface light manager dies with the river: the next surface view reads its
    // lights anew.
    {"river",
     [](IMissionShell& shell, S_WORLD_START&) {
       InitPackRiviere();
       WriteLog("InitPackRiviere : OK\n");
       shell.Progress();
       return true;
     },
     [](IMissionShell&) {
       ClosePackRiviere();
       WriteLog("ClosePackRiviere : OK\n");
       DeleteLumiereManager();
     }},
    {"terrain",
     [](IMissionShell& shell, S_WORLD_START&) {
       InitPackTerrain();
       WriteLog("InitPackTerrain : OK\n");
       shell.Progress();
       return true;
     },
     [](IMissionShell&) {
       if (sol) sol->ClearTerrains();
       ClosePackTerrain();
       WriteLog("ClosePackTerrain : OK\n");
     }},
    // Every object of the world (the level's units, a saved game's, those born in play)
    // goes at this module's close: after the armies, which own theirs and let go of
    // their members, and before the camps and the world manager the objects belong to.
    {"group paths",
     [](IMissionShell& shell, S_WORLD_START&) {
       InitPackDeplacementGroupe();
       shell.Progress();
       return true;
     },
     [](IMissionShell&) {
       if (monde) {
         monde->DeleteObjetsMonde();
         WriteLog("monde->DeleteObjetsMonde : OK\n");
         monde->DeleteScheduledObjects();
       }
       ClosePackDeplacementGroupe();
     }},
    {"armies",
     [](IMissionShell& shell, S_WORLD_START&) {
       InitPackArmee();
       shell.Progress();
       return true;
     },
     [](IMissionShell&) { ClosePackArmee(); }},
    {"panels", StartShellStage<eShellStage::PANELS, 1>, CloseShellStage<eShellStage::PANELS>},
    {"projectiles",
     [](IMissionShell& shell, S_WORLD_START&) {
       InitPackProjectiles();
       shell.Progress();
       return true;
     },
     [](IMissionShell&) { ClosePackProjectiles(); }},
    {"controller", StartShellStage<eShellStage::CONTROLLER, 1>, CloseShellStage<eShellStage::CONTROLLER>},
    {"plants",
     [](IMissionShell& shell, S_WORLD_START&) {
       InitPackPlante();
       shell.Progress();
       return true;
     },
     [](IMissionShell&) { ClosePackPlante(); }},
    {"effect rates",
     [](IMissionShell& shell, S_WORLD_START&) {
       InitPackBaseLookAt();
       shell.Progress();
       return true;
     },
     Nothing},
    {"effect lists",
     [](IMissionShell& shell, S_WORLD_START&) {
       InitPackLookAtList();
       shell.Progress();
       return true;
     },
     [](IMissionShell&) { ClosePackLookAtList(); }},
    {"ground selection", StartShellStage<eShellStage::GROUND_SELECTION, 1>,
     CloseShellStage<eShellStage::GROUND_SELECTION>},
    {"weather",
     [](IMissionShell& shell, S_WORLD_START&) {
       InitPackMeteo3D();
       shell.Progress();
       return true;
     },
     [](IMissionShell&) { ClosePackMeteo3D(); }},
    {"seasons",
     [](IMissionShell& shell, S_WORLD_START&) {
       lpMissionWorld->lpSeasons = std::make_unique<cSeasons>();
       InitPackSeasons(*lpMissionWorld->lpSeasons);
       shell.Progress();
       return true;
     },
     [](IMissionShell&) {
       ClosePackSeasons();
       lpMissionWorld->lpSeasons.reset();
     }},
    {"flying icons", StartShellStage<eShellStage::FLYING_ICONS, 3>, CloseShellStage<eShellStage::FLYING_ICONS>},
    {"debugging marks",
     [](IMissionShell& shell, S_WORLD_START&) {
       InitPackDebugLookAtList();
       shell.Progress();
       return true;
     },
     [](IMissionShell&) { ClosePackDebugLookAtList(); }},
    {"script",
     [](IMissionShell& shell, S_WORLD_START&) {
       InitPackVodizoZcenario();
       WriteLog("InitPackVodizoZcenario : OK\n");
       shell.Progress();
       return true;
     },
     [](IMissionShell&) { ClosePackVodizoZcenario(); }},
    {"group selection", StartShellStage<eShellStage::GROUP_SELECTION, 1>,
     CloseShellStage<eShellStage::GROUP_SELECTION>},
    {"text zones", StartShellStage<eShellStage::TEXTS, 1>, CloseShellStage<eShellStage::TEXTS>},
    {"resources",
     [](IMissionShell& shell, S_WORLD_START&) {
       InitPackAllResources();
       shell.Progress();
       return true;
     },
     [](IMissionShell&) { ClosePackAllResources(); }, true},
    // The zones' file fills the list the zones' module made, which frees it.
    {"zones file",
     [](IMissionShell& shell, S_WORLD_START&) {
       InitPackZRList2();
       shell.Progress();
       return true;
     },
     Nothing, true},
    {"helix",
     [](IMissionShell& shell, S_WORLD_START&) {
       InitPackHelix();
       shell.Progress();
       return true;
     },
     [](IMissionShell&) { ClosePackHelix(); }, true},
    // The crossing module (its tunnels are models: it needs the engine) opens its
    // passages from the grid's records.
    {"crossings",
     [](IMissionShell& shell, S_WORLD_START&) {
       if (lpS3DEngine) {
         InitPackcCrossing();
         WriteLog("InitPackcCrossing : OK\n");
         if (lpCodageNiveau) lpCodageNiveau->ApplyCrossingRecords(*lpCrossing);
       }
       shell.Progress();
       return true;
     },
     [](IMissionShell&) { ClosePackcCrossing(); }},
    {"objectives",
     [](IMissionShell&, S_WORLD_START&) {
       C_LIST_OF_OBJECTIVES_InitPack();
       return true;
     },
     [](IMissionShell&) { C_LIST_OF_OBJECTIVES_ClosePack(); }},
    // The grid's crossing records, which the crossings took, are freed after.
    {"zone effects",
     [](IMissionShell& shell, S_WORLD_START&) {
       CreateZoneEffets();
       shell.Progress();
       if (lpCodageNiveau) lpCodageNiveau->FreeCrossingRecords();
       return true;
     },
     [](IMissionShell&) { DeleteZoneEffets(); }},
    // The level's anthill sites, then its camps and start units on them.
    {"level units",
     [](IMissionShell& shell, S_WORLD_START&) {
       if (!IsNetworkGame() && lpTheAnthills && sol) lpTheAnthills->PlaceAnthillsFromMap(sol->GetCodageTerrain());
       shell.Progress();
       InitKendroSituation();
       shell.Progress();
       return true;
     },
     [](IMissionShell&) { CloseKendroSituation(); }},
    // The cameras aim only at an anthill that exists. The anthill itself lies far off
    // the map, so the outdoor camera looks at its way in, on the surface.
    {"cameras' aim",
     [](IMissionShell& shell, S_WORLD_START&) {
       const bool playerAnthill = lpTheAnthills && lpTheAnthills->GetAnthill(CampJoueur);
       const C_CAMP_CIVILIZED* playerCamp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(CampJoueur) : nullptr;
       if (!IsNetworkGame() && playerAnthill && playerCamp && lpCameraSarvek)
         lpCameraSarvek->CenterOn(static_cast<float>(playerCamp->iMapX * 100 + 50),
                                  static_cast<float>(playerCamp->iMapY * 100 + 50));
       shell.Progress();
       shell.Progress();
       return true;
     },
     Nothing},
    {"cursor", StartShellStage<eShellStage::CURSOR, 1>, Nothing},
    // The anthill camera is made by the saved game or, on a new game, after the
    // anthills' layout: it closes whichever made it, a refused save's too.
    {"anthill camera", [](IMissionShell&, S_WORLD_START&) { return true; },
     [](IMissionShell&) {
       ClosePackCameraSarvekliere();
       WriteLog("ClosePackCameraSarvekliere : OK\n");
     }},
    // A saved game is loaded over the set-up; otherwise each civilized camp's anthill
    // is laid out from the level. A refused save leaves the level as it was set up.
    {"saved game",
     [](IMissionShell& shell, S_WORLD_START& start) {
       const bool playerAnthill = lpTheAnthills && lpTheAnthills->GetAnthill(CampJoueur);
       if (!IsNetworkGame()) {
         if (IsLoadingSavedGame()) {
           if (!LoadSavedGame(false, start)) return false;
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
       shell.Progress();
       return true;
     },
     Nothing},
    {"chat",
     [](IMissionShell&, S_WORLD_START&) {
       CreateChat();
       return true;
     },
     [](IMissionShell&) { DeleteChat(); }},
    // The impacts and the bodies on the ground are made in play; they go first. The
    // bodies belong to this mission's world and quadtree: they go with it, before the
    // next mission resets the quadtree under them.
    {"impacts and bodies", [](IMissionShell&, S_WORLD_START&) { return true; },
     [](IMissionShell&) {
       CloseImpact();
       if (lpS3DEngine) lpS3DEngine->FreeCorpses();
     }},
};

}  // namespace

cMissionWorld* lpMissionWorld = nullptr;

cMissionWorld::cMissionWorld(IMissionShell& around) : shell(around) { lpMissionWorld = this; }

cMissionWorld::~cMissionWorld() {
  Close(false);
  // Nothing of the world's own outlives it under a global's name.
  if (lpSeasons && ::lpSeasons == lpSeasons.get()) ClosePackSeasons();
  if (lpMissionWorld == this) lpMissionWorld = nullptr;
}

S_WORLD_START cMissionWorld::Start() {
  S_WORLD_START start;
  bChargementSynchronise = 1;
  // The save names the level: its header is read before anything of the level is.
  if (IsLoadingSavedGame() && !LoadSavedGame(true, start)) {
    bOpen = false;
    return start;
  }
  // The CD's loading music plays while the mission loads.
  if (lpSoundKernel) lpSoundKernel->CD_PlayTrack(4, 0);
  bFinMission = 0;
  for (const S_MODULE& module : MODULES) {
    if (module.bSoloOnly && IsNetworkGame()) continue;
    if (!module.Start(shell, start)) return start;
  }

  if (IsNetworkGame()) StartNetworkLevel();
  start.bOnSave = IsLoadingSavedGame();
  if (lpSaveLoad) lpSaveLoad->bLoadingSavedGame = 0;
  // After a victory the game saved now is the start of the next mission.
  if (bLastGamePending) {
    SaveLastGame();
    bLastGamePending = 0;
  }
  if (bSkirmish) MakeSkirmishAlliances();
  // A tutorial is played without music: the loading music ends with the loading.
  if (lpSoundKernel && lpNiveaux && lpNiveaux->iTutorial != 0) lpSoundKernel->StopCD();
  return start;
}

bool MenuRequested() { return bEndOfGame || bOpenMenusRequest; }

bool cMissionWorld::Step(const S_STEP_INPUT& input) {
  const bool moreToCome = input.bMoreToCome;
  Time.NextMotionStep();
  // Each machine's frames run on its own clock: in a network game what the step dates
  // and compares (orders, jobs, births, the AI's delays) reads the step's own time.
  if (IsNetworkGame()) Time.AlignOnMotionTime();
  const bool go = IsNetworkGame() ? TakeNetworkMessages() : true;
  if (!input.bSimulate) return go;
  const bool lastStep = !moreToCome || !go;
  const int step = Time.MotionStep;
  ++nbManage;
  Riviere::AnimateTexture(codage_riviere, STEP_MS);
  UpdateMeteo(STEP_MS);
  UpdateRiviere(codage_riviere);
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
  if (IsNetworkGame() && lpLevelSetup) lpLevelSetup->Update(STEP_MS);
  if (IsNetworkGame()) C_ARMY_MANAGER__UpdateAll(STEP_MS);
  // The camps' heavy update runs on every eighth step.
  if (step % 8 == 0) UpdateCamps(8 * STEP_MS);
  if (lpS3DEngine) lpS3DEngine->UpdateCorpses();
  if (monde) monde->DeleteScheduledObjects();
  if (bNetworkStateHash) TraceNetworkStateHash(step);
  RunStateCheck(step);
  return go;
}

uint32_t dwStepAccumulator = 0;

void cMissionWorld::RunSteps(int dt, bool simulate) {
  dwStepAccumulator += static_cast<uint32_t>(dt);
  if (TheResynchro.iWaitedMs) {
    // The accumulator is unsigned: a wait longer than what it holds empties it instead
    // of wrapping round.
    uint32_t waited = static_cast<uint32_t>(TheResynchro.iWaitedMs);
    dwStepAccumulator = waited < dwStepAccumulator ? dwStepAccumulator - waited : 0;
    TheResynchro.iWaitedMs = 0;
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

S_WORLD_FRAME StartMissionWorldFrame(int dt, WorldFramePause pause) {
  // In a network game the seasons, the resources and the civilized camps move only
  // with the steps, which every machine runs alike.
  const bool network = IsNetworkGame();
  S_WORLD_FRAME frame;
  if (!network && lpSeasons && lpSeasons->bWinterPending) {
    StartWinter(dt);
    frame.bWinterStarted = true;
  }
  Pause(pause, 2);

  if (!network) {
    if (!(lpNiveaux && lpNiveaux->iTutorial != 0)) {
      const int seasonFlags = UpdateSeasons(dt);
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
  if (frame.bWinterStarted && lpSeasons && lpSeasons->iYearCount != 0) StopAmbientSounds();
}

void cMissionWorld::Close(bool played) {
  bFinMission = 1;
  if (!bOpen) return;
  bOpen = false;
  if (played) PrintChecksum();
  // A mission left neither won nor lost is kept as the last game; after a victory the
  // next mission's start is.
  if (played && MissionKeepsALastGame()) {
    if (IsMissionWon()) {
      bLastGamePending = 1;
      DropLastGame();
    } else if (!IsMissionLost())
      SaveLastGame();
  }
  for (auto module = std::rbegin(MODULES); module != std::rend(MODULES); ++module)
    if (!(module->bSoloOnly && IsNetworkGame())) module->Close(shell);
}

// A computer camp's proposals over a full world: the beast lure (kind 7), the help to
// an ally (kind 8) and the defence of the territory (kind 9) each walk every world
// index, and the power of a zone adds up the groups filed in its cells. The world holds
// as many fighter groups as there are world indices: the player's, its ally's raiders
// inside the computer camp's territory, and beasts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ai/ArmyManager.h"
#include "ai/GeneraleIA.h"
#include "ai/Initiative.h"
#include "ai/ObjectiveKinds.h"
#include "ai/ResourceZones.h"
#include "ai/Territoire.h"
#include "anthill/ResourceTypeValues.h"
#include "anthill/TheAnthills.h"
#include "core/Random.h"
#include "core/Sender.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "render/QspSquare.h"
#include "render/S3DEngine.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/anthill/AnthillsIni.h"
#include "tests/anthill/GroundFile.h"
#include "world/ArmeeManager.h"
#include "world/CampCivilized.h"
#include "world/GroupCreation.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/Monde.h"
#include "world/Niveaux.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

namespace fs = std::filesystem;

// Builds a computer camp in a world filled with one-insect groups, then times its initiative
// manager there. FullWorld's constructor writes small INI and DTA files to a temporary folder,
// makes that the working directory, sets up the program's global pointers and packs, and creates
// groups until one gets no world index. Each benchmark function builds its own FullWorld before
// the timed loop, so the set-up is not measured. The proposal benchmarks share one loop that
// deletes the objectives after each pass, while the zone benchmark sums the power of every zone.
// Since this state is global, only one FullWorld may exist at a time.
enum { HUMAN = 0, COMPUTER = 8, ALLY = 9, SIZE = 128, CLASS = 1, BEAST_CLASS = 2, BEAST_CASTE = 9 };
constexpr float MAP_END = static_cast<float>(SIZE) * 100.0f;

// Square zones of 600 units, one every 1600 units over the map.
class Zones : public IResourceZonesForAI {
 public:
  // Centres run from 800 to 12000 on each axis, eight values below MAP_END (12800), which gives 64
  // zones; the first spans 500 to 1100.
  Zones() {
    for (float x = 800.0f; x < MAP_END; x += 1600.0f)
      for (float y = 800.0f; y < MAP_END; y += 1600.0f) {
        S_AI_RESOURCE_ZONE z;
        z.type = AI_ZONE_FOOD;
        z.centreX = x, z.centreY = y;
        z.fXMin = x - 300.0f, z.fXMax = x + 300.0f;
        z.fYMin = y - 300.0f, z.fYMax = y + 300.0f;
        z.richness = 100, z.baseQuantity = 100;
        // Taken before the push, so a zone's index equals its position in List, which GetZone
        // relies on.
        z.index = static_cast<int32_t>(List.size());
        List.push_back(z);
      }
  }
  int32_t GetNbSlots() const override { return static_cast<int32_t>(List.size()); }
  // Copies the zone out; an index outside 0 to GetNbSlots() - 1 returns false and leaves *zone
  // untouched.
  bool GetZone(int32_t index, S_AI_RESOURCE_ZONE* zone) const override {
    if (index < 0 || index >= GetNbSlots()) return false;
    *zone = List[static_cast<size_t>(index)];
    return true;
  }
  // Does nothing, so the zones stay the same from one iteration to the next.
  void UpdateExploitation(int32_t, int32_t) override {}
  std::vector<S_AI_RESOURCE_ZONE> List;
};

class FullWorld {
 public:
  // The process id in the folder's name keeps two runs at the same time from sharing, and
  // deleting, each other's files.
  FullWorld() : folder(fs::temp_directory_path() / ("sarvek_proposals_bench_" + std::to_string(::getpid()))) {
    fs::create_directories(folder / "INI");
    fs::create_directories(folder / "DTA");
    std::ofstream(folder / "INI" / "THE_ANTHILLS.INI") << kWorkingAnthillsIni;
    std::ofstream(folder / "INI" / "ROUSSES_ROOM_TYPES.INI") << "[ENT1]\nHeapnumber=100\nMinLevel=1\nMaxLevel=2\n";
    std::ofstream(folder / "INI" / "army.ini") << "[INITIATIVE]\nDtToProposeObjectives=500\n";
    std::ofstream(folder / "DTA" / "ANTHILL_ROUSSES.DTA", std::ios::binary) << GroundFile(std::vector<GroundEntry>(13));
    // Kept so that the destructor can leave the folder before deleting it.
    previous = fs::current_path();
    fs::current_path(folder);
    std::snprintf(szMissionName, sizeof szMissionName, "%s", "TEST");
    InitPackObjetMonde();
    Objet_Monde__InitPack();
    ResetResourceTypeValues();
    C_AH_THE_ANTHILLS_InitPack();
    sol = new Terrain;
    sol->lpNiveau = new Niveau;
    sol->lpNiveau->SetSize(SIZE);
    sol->iSide = SIZE;
    iTailleNiveau = SIZE;
    lpSender = &sender;
    // A fixed seed gives every run the same random table.
    CreateRandomTableFromSeed(1);
    ResetTerritoireIni();
    C_ARMY_MANAGER__InitPack();
    // The global points at a member of this object, so the destructor must null it, as it does
    // lpSender.
    lpResourceZonesForAI = &zones;
    CampJoueur = HUMAN;
    InitPackMonde();
    InitPackInsecteTypes();
    InitPackArmee();
    C_THE_CAMPS_InitPack();
    lpTheCamps->AddCamp(CAMP_HUMAN, 5, 20, 20, -1, 0);
    lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 64, 64, -1, 0);
    lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 100, 100, -1, 0);
    camp = lpTheCamps->GetCivilizedCamp(COMPUTER);
    // The alliance is declared from both sides, one call for each camp.
    camp->SetAllied(ALLY);
    lpTheCamps->GetCivilizedCamp(ALLY)->SetAllied(COMPUTER);
    // The camp's defence takes no part in the proposals; it comes back for the close.
    defence = camp->IA_General_AH;
    camp->IA_General_AH = nullptr;
    initiative = camp->IA_Manager->lp_manager_initiative.get();
    initiative->iTargetCamp = HUMAN;
    // A beast's class has 1000 times the generic power of a soldier's.
    lpInsecteTypes->lpFeatures[CLASS]->GenericPower = 1;
    lpInsecteTypes->lpFeatures[BEAST_CLASS]->GenericPower = 1000;
    // Every free world index a group of one insect of the player's: a third of them
    // beasts, the others soldiers around the map and raiders round the camp's anthill.
    for (int32_t n = 0;; ++n) {
      const bool beast = n % 3 == 0;
      const int32_t classIndex = beast ? BEAST_CLASS : CLASS;
      // One model serves all the groups, so its class is rewritten before each creation to match
      // classIndex.
      model.iClasse = static_cast<int16_t>(classIndex);
      S_GROUP_CREATION record;
      record.camp = HUMAN;
      // The remainder of n by 3 picks the role: 0 a beast, 1 a soldier, 2 a raider. Raiders fall
      // between 5000 and 8000, about the camp's cell 64; the rest spread from 300 to 12200, inside
      // the map. For n = 4, x is 300 + 28 * 100 = 3100 and y is 300 + 4 * 100 = 700; for n = 5,
      // both are 5500.
      const bool near = n % 3 == 2;
      record.x =
          near ? 5000.0f + static_cast<float>(n % 31) * 100.0f : 300.0f + static_cast<float>((n * 37) % 120) * 100.0f;
      record.y =
          near ? 5000.0f + static_cast<float>(n % 29) * 100.0f : 300.0f + static_cast<float>((n * 91) % 120) * 100.0f;
      record.count = 1;
      record.lpModel = &model;
      GroupeDravonel* g = CreateGroup(GROUP_FIGHTERS, classIndex, &record);
      // The loop's only way out: the first group that is missing or has no world index is deleted,
      // uncounted, and the world is full.
      if (!g || !g->HasWorldId()) {
        delete g;
        break;
      }
      g->iSituation = 0;
      g->SetPosition(record.x, record.y);
      g->vCurrentPos[0] = record.x, g->vCurrentPos[1] = record.y;
      g->iHealth = 50;
      if (beast) g->iCaste = BEAST_CASTE;
      // Filed by hand only if it has no square yet, so that no group is inserted twice.
      if (!g->lpQspSquare) QspSquare::Insert(&monde->QspRoot, g);
      ++groups;
    }
    // The camp's territory round its anthill, where the raiders stand.
    if (camp->lpTerritoire) camp->lpTerritoire->Recompute();
  }
  ~FullWorld() {
    // Must come before the camps are closed, while camp is still valid.
    camp->IA_General_AH = defence;
    ClosePackArmee();
    // The world's objects go before the camps, the world and the insect types are closed.
    monde->DeleteScheduledObjects();
    monde->DeleteObjetsMonde();
    C_THE_CAMPS_ClosePack();
    ClosePackMonde();
    ClosePackInsecteTypes();
    C_AH_THE_ANTHILLS_ClosePack();
    delete sol->lpNiveau;
    delete sol;
    sol = nullptr;
    iTailleNiveau = 0;
    lpSender = nullptr;
    lpResourceZonesForAI = nullptr;
    FreeRandomTable();
    ResetTerritoireIni();
    // With an error code these calls report a failure instead of throwing, which in a destructor
    // would end the program.
    std::error_code ignored;
    fs::current_path(previous, ignored);
    fs::remove_all(folder, ignored);
  }

  // Every objective of the kind goes, so that the next pass proposes again.
  void Forget(int32_t kind) {
    for (int32_t slot = 0; slot < C_ARMY_MANAGER_INITIATIVE::LIST_CAPACITY; ++slot)
      if (initiative->GetObjective(kind, slot)) initiative->DeleteObjective(kind, slot);
  }

  fs::path folder;
  fs::path previous;
  Sender sender;
  Zones zones;
  DefObjet3D model{};
  C_CAMP_CIVILIZED* camp = nullptr;
  // Holds the pointer taken off the camp from the constructor until the destructor.
  C_AH_IA_GENERALE* defence = nullptr;
  C_ARMY_MANAGER_INITIATIVE* initiative = nullptr;
  int32_t groups = 0;
};

// Times only ProposeObjectivesOfKind. Counting and deleting the objectives happen while the clock
// is paused, and the count must come first because Forget empties the slots.
void Propose(benchmark::State& state, int32_t kind) {
  FullWorld world;
  int32_t proposed = 0;
  for (auto _ : state) {
    ProposeObjectivesOfKind(world.initiative, kind);
    state.PauseTiming();
    // Reset at each pass, so the counter reports the last pass and not a sum that grows with the
    // iterations.
    proposed = 0;
    for (int32_t slot = 0; slot < C_ARMY_MANAGER_INITIATIVE::LIST_CAPACITY; ++slot)
      proposed += world.initiative->GetObjective(kind, slot) != nullptr;
    world.Forget(kind);
    state.ResumeTiming();
  }
  state.counters["groups"] = world.groups;
  state.counters["proposed"] = proposed;
}

void BM_ProposeLure(benchmark::State& state) { Propose(state, 7); }
void BM_ProposeHelpToAlly(benchmark::State& state) { Propose(state, 8); }
void BM_ProposeTerritoryDefence(benchmark::State& state) { Propose(state, 9); }
BENCHMARK(BM_ProposeLure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProposeHelpToAlly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProposeTerritoryDefence)->Unit(benchmark::kMillisecond);

void BM_ZonePowerOfEveryZone(benchmark::State& state) {
  FullWorld world;
  int64_t total = 0;
  for (auto _ : state) {
    total = 0;
    for (int32_t zone = 0; zone < world.zones.GetNbSlots(); ++zone) total += world.initiative->ZonePower(zone);
    // Keeps the compiler from dropping the sum, which nothing else reads.
    benchmark::DoNotOptimize(total);
  }
  state.counters["groups"] = world.groups;
  state.counters["zones"] = world.zones.GetNbSlots();
}
BENCHMARK(BM_ZonePowerOfEveryZone)->Unit(benchmark::kMillisecond);

}  // namespace

// The brood and the work of the anthills of a mission's eight civilized camps (the
// most a mission takes: six players and two computer players) in the sample data,
// with 300 worker groups:
// the rooms' update (the queens lay, eggs ripen), the work preferences' passes that
// give the free groups their jobs, and the steps of the carrying jobs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Jobs.h"
#include "anthill/RoomKinds.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkPreferences.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "insects/InsecteTypes.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "world/CodedAction.h"
#include "world/GroupCreation.h"
#include "world/GroupOfWorkers.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

namespace fs = std::filesystem;

// NB_GROUPS sets both the number of groups built and the item count of the carrying benchmark, so
// the two stay in step when it changes.
enum { NB_ANTHILLS = 8, NB_GROUPS = 300, OEU1 = 0, REI1 = 2, ECL1 = 3, ENT1 = 6, MATERIAL = 2, HONEYDEW = 79 };
// The rooms of each anthill: queen, two eggs rooms, two hatching rooms, a stock room
// and worn eggs rooms to repair.
const int32_t ROOMS[][2] = {{0, REI1}, {1, OEU1}, {2, OEU1}, {3, ECL1}, {4, ECL1}, {5, ENT1}, {6, OEU1}, {7, OEU1}};

// The constructor fills process-wide globals and the destructor empties them, so only one instance
// may live at a time. Each benchmark builds its own before its timed loop.
class Anthills {
 public:
  Anthills() {
    // The working folder belongs to the whole process, so it is kept here for the destructor to
    // restore.
    previous = fs::current_path();
    fs::current_path(SARVEK_DATA_DIR);
    InitPackObjetMonde();
    Objet_Monde__InitPack();
    // A fixed seed starts each run from the same random sequence, which keeps timings comparable.
    CreateRandomTableFromSeed(3);
    lpGlobals = new cGlobals;
    LoadClassINI();
    InitPackInsecteTypes();
    C_AH_THE_ANTHILLS_InitPack();
    C_AH_THE_WORK_PREFERENCES_InitPack();
    sol = new Terrain;
    sol->lpNiveau = new Niveau;
    sol->lpNiveau->SetSize(64);
    C_THE_CAMPS_InitPack();
    CampJoueur = 0;
    for (int32_t camp = 0; camp < NB_ANTHILLS; ++camp) {
      // Camps 0 to 5 are human, 6 and 7 computer. An id of -1 is caught before the lookup, and a
      // camp without an anthill is reported and left out of the list.
      const int32_t id = lpTheCamps->AddCamp(camp < 6 ? CAMP_HUMAN : CAMP_COMPUTER, 5, camp * 3, camp * 3, -1, 0);
      C_AH_ANTHILL* anthill = id == -1 ? nullptr : lpTheAnthills->GetAnthill(id);
      if (!anthill) {
        std::fprintf(stderr, "camp %d: no anthill\n", static_cast<int>(camp));
        continue;
      }
      for (const auto& room : ROOMS)
        if (!anthill->CreateBuiltPlace(room[0], room[1], id, 1, -1.0f))
          std::fprintf(stderr, "camp %d: no room %d\n", static_cast<int>(camp), room[0]);
      // Room codes are not compared here: the cast picks out the queen's room by its class and
      // gives null for the others.
      for (const auto& room : ROOMS)
        if (auto* queen = dynamic_cast<C_AH_ROOM_OF_QUEEN*>(anthill->GetBuiltPlace(room[0])))
          queen->QueenArrives(nullptr);
      if (auto* stock = dynamic_cast<C_AH_ROOM_OF_STOCK*>(anthill->GetBuiltPlace(5))) {
        stock->Store(MATERIAL, 0, 40, nullptr);
        stock->Store(HONEYDEW, 0, 40, nullptr);
      }
      anthill->GetBuiltRoom(6)->ChangeHealth(1.0f, anthill);
      anthill->GetBuiltRoom(7)->ChangeHealth(1.0f, anthill);
      anthills.push_back(anthill);
    }
    for (int32_t i = 0; i < NB_GROUPS; ++i) {
      S_GROUP_CREATION record;
      // Groups are dealt round the anthills in turn. With all eight present, 300 groups give the
      // first four 38 each and the others 37.
      record.camp = anthills[static_cast<size_t>(i) % anthills.size()]->iCamp;
      groups.push_back(std::make_unique<GroupOfWorkers>(&record));
      // The argument runs from 5 to 8. As 4 divides 8, all groups of one camp get the same value:
      // groups 5, 13 and 21, of the sixth camp, all get 6.
      groups.back()->iClassIndex = C_THE_INSECT_TYPES::GetWorkerType(5 + i % 4);
    }
  }
  ~Anthills() {
    // The groups go first, while the camps and anthills they were made for still exist.
    groups.clear();
    C_THE_CAMPS_ClosePack();
    C_AH_THE_ANTHILLS_ClosePack();
    delete sol->lpNiveau;
    delete sol;
    sol = nullptr;
    ClosePackInsecteTypes();
    delete lpGlobals;
    lpGlobals = nullptr;
    FreeRandomTable();
    // The error code overload does not throw on a failed folder change; an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    fs::current_path(previous, ignored);
  }
  // Every group free again, without orders.
  void FreeAll() {
    for (auto& group : groups) {
      group->ClearAllCodedActions();
      group->Job.Clear();
      group->RegisterFree();
    }
  }

  fs::path previous;
  std::vector<C_AH_ANTHILL*> anthills;
  std::vector<std::unique_ptr<GroupOfWorkers>> groups;
};

void BM_BroodRooms(benchmark::State& state) {
  Anthills world;
  for (auto _ : state)
    for (C_AH_ANTHILL* anthill : world.anthills) anthill->UpdateBuiltPlaces(50);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(world.anthills.size()));
}
BENCHMARK(BM_BroodRooms);

void BM_WorkPreferencePasses(benchmark::State& state) {
  Anthills world;
  // The loop variable is a reference, so the zeros land in the global table itself.
  for (int32_t& delay : WorkPreferenceDelays) delay = 0;
  for (auto _ : state) {
    // Freeing the groups is kept out of the timing. Without it, later passes would find groups
    // still holding the jobs of the pass before.
    state.PauseTiming();
    world.FreeAll();
    state.ResumeTiming();
    for (C_AH_ANTHILL* anthill : world.anthills) anthill->UpdateWorkAndFoodNeeds(400);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(world.anthills.size()));
}
BENCHMARK(BM_WorkPreferencePasses);

void BM_CarryingJobSteps(benchmark::State& state) {
  Anthills world;
  for (auto _ : state) {
    for (auto& group : world.groups) {
      // Only a group with an empty colony level gets an order, so a job under way carries on from
      // one iteration to the next.
      if (group->Actions[LEVEL_COLONY].IsEmpty()) {
        // Even ids get order 16 with 5 and 6, the numbers of the stock room and a worn eggs room;
        // odd ids get order 19 with 5 and 0.
        const bool repair = group->Id % 2 == 0;
        group->GiveOrder(repair ? 16 : 19, LEVEL_COLONY, 5.0f, repair ? 6.0f : 0.0f, 0);
      }
      // Nothing in this loop moves the groups, so the walk's level is emptied by hand before the
      // job's next step.
      group->ClearLevel(LEVEL_WORKER_ROOM);  // it has arrived
      RunWorkerJob(group.get(), &group->Actions[LEVEL_COLONY]);
    }
  }
  state.SetItemsProcessed(state.iterations() * NB_GROUPS);
}
BENCHMARK(BM_CarryingJobSteps);

}  // namespace

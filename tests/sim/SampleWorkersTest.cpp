// The workers of the running sample mission: both camps start with worker bands,
// and the work preferences put them to work within the first game seconds.
#include <gtest/gtest.h>

#include <set>

#include "core/Chronos.h"
#include "tests/sim/SampleWorld.h"
#include "world/CampCivilized.h"
#include "world/GroupOfWorkers.h"
#include "world/TheCamps.h"

namespace {

enum { WORKERS_PLAYER_CAMP = 0, WORKERS_COMPUTER_CAMP = 8, JOB_GATHER = 13, JOB_FEED_QUEEN = 19 };

class SampleWorkersTest : public SampleWorldFixture {
 protected:
  // What the camp's worker groups are doing now.
  struct S_SEEN {
    int groups = 0;
    std::set<int32_t> jobs;
    bool gathererAtItem = false;  // a gathering group found an item of its zone
  };
  static void Look(int32_t campId, S_SEEN* seen) {
    C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(campId) : nullptr;
    seen->groups = 0;
    for (GroupOfWorkers* g = camp ? camp->GetFirstWorkerGroup() : nullptr; g; g = g->GetNextWorkerGroup()) {
      ++seen->groups;
      if (g->Job.iJobCode != 0) seen->jobs.insert(g->Job.iJobCode);
      if (g->Job.iJobCode == JOB_GATHER && g->Job.iResourceItem != -1) seen->gathererAtItem = true;
    }
  }
};

TEST_F(SampleWorkersTest, BothCampsWorkersTakeWorkAndTheComputersGatherersReachTheirZone) {
  ASSERT_FALSE(Start().bRefused);
  S_SEEN player, computer;
  Look(WORKERS_PLAYER_CAMP, &player);
  Look(WORKERS_COMPUTER_CAMP, &computer);
  EXPECT_EQ(player.groups, 2);
  EXPECT_EQ(computer.groups, 4);
  // At most a game minute, one second at a time.
  for (int second = 0; second < 60; ++second) {
    Frame(20);
    Look(WORKERS_PLAYER_CAMP, &player);
    Look(WORKERS_COMPUTER_CAMP, &computer);
    if (player.jobs.count(JOB_FEED_QUEEN) && computer.gathererAtItem) break;
  }
  // The player's camp marks no zone to harvest at the start: its workers feed the
  // queen from the stock room. The computer's camp sends its workers to its best
  // zones, where they find something to gather.
  EXPECT_TRUE(player.jobs.count(JOB_FEED_QUEEN));
  EXPECT_TRUE(computer.jobs.count(JOB_GATHER));
  EXPECT_TRUE(computer.gathererAtItem);
}

}  // namespace

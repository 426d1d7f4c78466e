// Spawn points sending out the sample game's wild animals: the camp of the class, the
// group at the point, its insects in the unit tree; and what spawns nothing.
#include <gtest/gtest.h>

#include <vector>

#include "core/Random.h"
#include "insects/ElementGroupe.h"
#include "insects/InsecteTypes.h"
#include "surface/SpawnPoints.h"
#include "tests/insects/InsectFixture.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

class SpawnWorldTest : public ShippedPacksTest {
 protected:
  void SetUp() override {
    ShippedPacksTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(C_THE_CAMPS_InitPack(), nullptr);
    testing::internal::CaptureStdout();
    InitPackInsecteTypes();
    testing::internal::GetCapturedStdout();
    folder.Write("INI/spawn.ini",
                 "[PETIT_PROIE]\n1=mPuceronSauvage\n[MOYEN_PROIE]\n1=mNoSuchModel\n"
                 "[GRAND_PREDATEUR]\n1=mAraigneeLoup\n");
  }
  void TearDown() override {
    if (monde) {
      monde->DeleteScheduledObjects();
      monde->DeleteObjetsMonde();
    }
    ClosePackInsecteTypes();
    C_THE_CAMPS_ClosePack();
    ShippedPacksTest::TearDown();
  }
  // The groups of the world, with their camps.
  static std::vector<GroupeDravonel*> Groups() {
    std::vector<GroupeDravonel*> found;
    for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
      if (GroupeDravonel* g = GetGroupFromWorldId(id)) found.push_back(g);
    return found;
  }
  C_SELFRANDOM random;
};

}  // namespace

TEST_F(SpawnWorldTest, APointSendsOutAGroupOfItsClassInTheClasssCamp) {
  // With every prey camp id taken there is no camp for the class: nothing spawns.
  lpTheCamps->LastPrey = 255;
  {
    C_SPAWN_POINTS_PREY full(2, random);
    full.LoadIniFile("spawn.ini");
    full.AddPoint(10, 12, 0);
    full.Update(50);
    EXPECT_EQ(full.GetSpawnedCount(), 1);
    EXPECT_TRUE(Groups().empty());
  }
  lpTheCamps->LastPrey = 48;

  C_SPAWN_POINTS_PREY prey(2, random);
  C_SPAWN_POINTS_PREDATOR predators(2, 0, random);
  prey.LoadIniFile("spawn.ini");
  predators.LoadIniFile("spawn.ini");
  prey.AddPoint(10, 12, 0);
  prey.AddPoint(20, 20, 1);  // a class whose model does not exist
  prey.AddPoint(30, 30, 2);  // a class without names
  predators.AddPoint(40, 8, 2);
  prey.Update(50);
  predators.Update(50);
  EXPECT_EQ(prey.GetSpawnedCount(), 3);

  const std::vector<GroupeDravonel*> groups = Groups();
  ASSERT_EQ(groups.size(), 2u);
  const struct {
    int32_t kind, classIndex;
    float x, y;
  } expected[] = {{CAMP_PREY, 53, 1000.0f, 1200.0f}, {CAMP_PREDATORS, 54, 4000.0f, 800.0f}};
  for (size_t i = 0; i < 2; ++i) {
    const GroupeDravonel* g = groups[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(g->iClassIndex, expected[i].classIndex);
    const C_CAMP* camp = lpTheCamps->GetCamp(g->Camp);
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(camp->iCampType, expected[i].kind);
    EXPECT_EQ(camp->iRace, expected[i].classIndex);
    ASSERT_GT(g->GetMemberCount(), 0);
    for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot)
      if (const ElementGroupe* m = g->Members.Get(slot)) {
        EXPECT_NEAR(m->x, expected[i].x, 20.0f);
        EXPECT_NEAR(m->y, expected[i].y, 20.0f);
        EXPECT_NE(m->lpQspSquare, nullptr) << "in the unit tree";
      }
  }
}

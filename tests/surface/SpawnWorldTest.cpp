// Spawn points and wild zones sending out the sample game's wild animals: the camp of
// the class, the group at the point, its insects in the unit tree; and what spawns
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Random.h"
#include "insects/ElementGroupe.h"
#include "insects/InsecteTypes.h"
#include "net/LevelSetup.h"
#include "surface/SpawnPoints.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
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

// A wild zone whose group no camp takes counts no animal: the count would stay raised
// for ever and, one refusal after another, hold the zones' spawns at their cap.
TEST_F(SpawnWorldTest, AWildZoneWhoseGroupNoCampTakesCountsNoAnimal) {
  const uint8_t savedSwitch = bPreysAndPredators;
  bPreysAndPredators = 1;
  lpZRList = new cZRList(std::vector<S_RESOURCE_RECORD>(NB_RESOURCE_TYPES));
  cZRPrey prey(10);
  const int32_t lastPrey = lpTheCamps->LastPrey;
  lpTheCamps->LastPrey = 255;  // every prey camp id taken
  prey.SpawnGroup(500.0f, 700.0f, 53, 0);
  lpTheCamps->LastPrey = lastPrey;
  const auto living = [] {
    size_t n = 0;
    for (const GroupeDravonel* g : Groups()) n += g->mort ? 0 : 1;
    return n;
  };
  EXPECT_EQ(living(), 0u);
  EXPECT_EQ(lpZRList->iLivePreys, 0);
  // A camp found again: the animal counts.
  prey.SpawnGroup(500.0f, 700.0f, 53, 0);
  EXPECT_EQ(living(), 1u);
  EXPECT_EQ(lpZRList->iLivePreys, 1);
  monde->DeleteObjetsMonde();
  ClosePackZRList();
  bPreysAndPredators = savedSwitch;
}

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

TEST_F(SpawnWorldTest, AWildZoneSpawnsTheClassItsModelsPackGives) {
  const uint8_t savedSwitch = bPreysAndPredators;
  bPreysAndPredators = 1;
  lpZRList = new cZRList(std::vector<S_RESOURCE_RECORD>(NB_RESOURCE_TYPES));
  cZRPrey prey(10);
  cZRPredator predator(10);
  // The sample's packs give the wild aphid class 53 (race 8, caste 0) and the wolf
  // spider class 54 (race 9, caste 0): a class is not its race and caste.
  const struct {
    const char* what;
    cZRPreyPredator* zone;
    int32_t type;
    int32_t packClass;      // what the model's pack is made to give; -2 as shipped
    int32_t expectedClass;  // -1: nothing spawns
    int32_t expectedKind;
  } cases[] = {
      {"a prey as shipped", &prey, 53, -2, 53, CAMP_PREY},
      {"a predator as shipped", &predator, 54, -2, 54, CAMP_PREDATORS},
      {"the pack's class, not the type's", &predator, 54, 53, 53, CAMP_PREY},
      {"a class beyond the table", &predator, 54, NB_INSECT_CLASSES, -1, 0},
      {"a negative class", &predator, 54, -1, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = lpGlobals->ClassTable.Names[c.type][S_CLASS_TABLE::MODEL];
    DefObjet3D* model = nullptr;
    ASSERT_TRUE(lpS3DEngine->FindDefObjet3D(name.c_str(), &model));
    const int16_t shipped = model->iClasse;
    if (c.packClass != -2) model->iClasse = static_cast<int16_t>(c.packClass);
    const int32_t lives = lpZRList->iLivePreys + lpZRList->iLivePredators;
    testing::internal::CaptureStdout();
    c.zone->SpawnGroup(500.0f, 700.0f, c.type, 0);
    const std::string log = testing::internal::GetCapturedStdout();
    model->iClasse = shipped;

    const std::vector<GroupeDravonel*> groups = Groups();
    if (c.expectedClass == -1) {
      EXPECT_TRUE(groups.empty());
      EXPECT_EQ(lpZRList->iLivePreys + lpZRList->iLivePredators, lives) << "no animal counted";
      EXPECT_NE(log.find("cZRPreyPredator::SpawnGroup : " + name + " : class " + std::to_string(c.packClass) +
                         " is not in the class table"),
                std::string::npos)
          << log;
      continue;
    }
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->iClassIndex, c.expectedClass);
    const C_CAMP* camp = lpTheCamps->GetCamp(groups[0]->Camp);
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(camp->iCampType, c.expectedKind);
    EXPECT_EQ(lpZRList->iLivePreys + lpZRList->iLivePredators, lives + 1);
    monde->DeleteObjetsMonde();
  }
  ClosePackZRList();
  bPreysAndPredators = savedSwitch;
}

// A network start unit takes the class its model's pack gives, as a spawned animal
// does: class 0 written on the wild aphid's model (race 8) makes a class-0 group,
// although race 8 with caste 0 is the aphid's own class.
TEST_F(SpawnWorldTest, AStartUnitTakesTheClassItsModelsPackGives) {
  ASSERT_GE(lpTheCamps->AddCamp(CAMP_HUMAN, 5, 0, 0, -1, 0), 0);
  const std::string name = lpGlobals->ClassTable.Names[53][S_CLASS_TABLE::MODEL];
  DefObjet3D* model = nullptr;
  ASSERT_TRUE(lpS3DEngine->FindDefObjet3D(name.c_str(), &model));
  ASSERT_EQ(FindClassIndex(model->iRace, 0), 53);
  const int16_t shipped = model->iClasse;
  C_LEVEL_SETUP setup(0, 1, 0, 0, 0, nullptr);
  const struct {
    int16_t packClass;
    int32_t expectedClass;  // -1: no unit
  } cases[] = {{shipped, 53}, {0, 0}, {NB_INSECT_CLASSES, -1}, {-1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.packClass);
    model->iClasse = c.packClass;
    testing::internal::CaptureStdout();
    const int32_t index = setup.CreateStartUnit(name.c_str(), 0, 500, 700);
    testing::internal::GetCapturedStdout();
    const std::vector<GroupeDravonel*> groups = Groups();
    if (c.expectedClass == -1) {
      EXPECT_EQ(index, -1);
      EXPECT_TRUE(groups.empty());
      continue;
    }
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->GetId(), index);
    EXPECT_EQ(groups[0]->iClassIndex, c.expectedClass);
    monde->DeleteObjetsMonde();
  }
  model->iClasse = shipped;
}

// The icons' fog rules: in the anthill view they bring a hidden icon back where the player
// can see it, except a princess group on its way to become a queen; the rules know a
// resource zone's icon from the object it stands for at the time; on the surface an
// enemy army's icon goes by where its groups' leaders stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/GameSettings.h"
#include "core/GameState.h"
#include "insects/ElementGroupe.h"
#include "surface/Niveau.h"
#include "surface/ZoneRessource.h"
#include "tests/ui/IhmFixture.h"
#include "ui/IconeVolante.h"
#include "ui/InterfaceJeu.h"
#include "ui/Minimap.h"
#include "world/ArmeeDravonel.h"
#include "world/GroupCreation.h"
#include "world/GroupOfPrincess.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

const char* kIcons = R"([ressources]
nb=2
[0]
type=9
[1]
type=10
[ihm]
controles=zone
[zone]
ressource=0
)";

class PrincessFogTest : public IhmTest {
 protected:
  void SetUp() override {
    IhmTest::SetUp();
    InitPackObjetMonde();
    Objet_Monde__InitPack();
    ASSERT_NE(C_THE_CAMPS_InitPack(), nullptr);
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, 0, 0, -1, 0), 0);
    CampJoueur = 0;
    savedFog = FogOfWarOption;
    FogOfWarOption = 1;
    Build(kIcons);
    zone = dynamic_cast<ZoneIcones*>(ihm->FindChildByType(CONTROLE_ZONE_ICONES));
    ASSERT_NE(zone, nullptr);
    ResetStateMachine();
    PushState(STATE_ANTHILL);
  }
  void TearDown() override {
    ResetStateMachine();
    princess.reset();
    FogOfWarOption = savedFog;
    C_THE_CAMPS_ClosePack();
    IhmTest::TearDown();
  }

  std::unique_ptr<GroupOfPrincess> princess;
  ZoneIcones* zone = nullptr;
  uint8_t savedFog = 1;
};

TEST_F(PrincessFogTest, AMutatingPrincessStaysInTheFogOfTheAnthillView) {
  S_GROUP_CREATION record;
  record.camp = 0;
  princess = std::make_unique<GroupOfPrincess>(&record);
  princess->IconType = 0;
  princess->iSituation = 1;  // inside an anthill
  // The group makes its icon in the zone.
  IconeVolante* icon = princess->lpIcon;
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(princess->GetLayer(), 0);
  for (const uint8_t mutating : {1, 0}) {
    SCOPED_TRACE(static_cast<int>(mutating));
    princess->bMutating = mutating;
    icon->HideInFog();
    ASSERT_TRUE(icon->IsHiddenInFog());
    zone->UpdateFogVisibility();
    EXPECT_EQ(icon->IsHiddenInFog(), mutating == 1);
  }
}

TEST_F(PrincessFogTest, AnIconIsAZonesWhileItStandsForAZone) {
  S_GROUP_CREATION record;
  record.camp = 0;
  princess = std::make_unique<GroupOfPrincess>(&record);
  princess->IconType = 0;
  IconeVolante* icon = princess->lpIcon;
  ASSERT_NE(icon, nullptr);
  cZoneRessource field, wood;
  struct Step {
    C_ICONIZED_OBJECT* object;
    const cZoneRessource* zone;
  } steps[] = {
      {princess.get(), nullptr}, {&field, &field}, {&wood, &wood}, {princess.get(), nullptr}, {nullptr, nullptr}};
  for (const Step& step : steps) {
    icon->lpObject = step.object;
    EXPECT_EQ(icon->GetResourceZone(), step.zone);
  }
  icon->lpObject = princess.get();
}

}  // namespace

// On the surface an enemy army's icon follows where its groups' leaders stand, not the
// groups' own points, which may lag behind their members.
class ArmyFogTest : public PrincessFogTest {
 protected:
  void SetUp() override {
    PrincessFogTest::SetUp();
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 10, 10, -1, 0), kEnemy);
    ResetStateMachine();
    PushState(STATE_SURFACE);
    grid.SetSize(32);
    lpCodageNiveau = &grid;
    controller = std::make_unique<cInterfaceJeu>();
    InterfaceJeu = controller.get();
    ASSERT_FALSE(InterfaceJeu->MiniMap.IsDiscovered.empty());
  }
  void TearDown() override {
    army.reset();
    group.reset();
    InterfaceJeu = nullptr;
    controller.reset();
    lpCodageNiveau = nullptr;
    PrincessFogTest::TearDown();
  }
  // Explored ground: the left half of the map; the right half is unexplored.
  void ExploreLeftHalf() {
    Minimap& map = InterfaceJeu->MiniMap;
    std::fill(map.IsDiscovered.begin(), map.IsDiscovered.end(), 0);
    for (float x = 0.0f; x < 1500.0f; x += 10.0f)
      for (float y = 0.0f; y < 3150.0f; y += 20.0f)
        if (const int32_t i = map.FogIndex(x, y); i >= 0) map.IsDiscovered[static_cast<size_t>(i)] = 1;
  }

  static constexpr int32_t kEnemy = 8;
  Niveau grid;
  std::unique_ptr<cInterfaceJeu> controller;
  std::unique_ptr<GroupeDravonel> group;
  std::unique_ptr<ArmeeDravonel> army;
};

TEST_F(ArmyFogTest, AnEnemyArmyHidesAndComesBackByItsLeadersPlace) {
  ExploreLeftHalf();
  ASSERT_FALSE(IsUnexplored(500.0f, 500.0f));
  ASSERT_TRUE(IsUnexplored(2500.0f, 500.0f));
  S_GROUP_CREATION record;
  record.camp = kEnemy;
  group = std::make_unique<GroupeDravonel>(&record);
  auto* leader = new ElementGroupe("", group.get(), nullptr);
  ASSERT_NE(group->AddMember(leader), GroupMemberList::NO_SLOT);
  army = std::make_unique<ArmeeDravonel>(&record);
  army->Camp = kEnemy;
  army->AddGroup(group.get());
  IconeVolante* icon = army->CreateIcon(3);
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(army->GetLayer(), 1);

  // The group's point and its leader's place on opposite sides of the explored edge.
  struct Case {
    float groupX, leaderX;
    bool hidden;
  } cases[] = {{500.0f, 2500.0f, true}, {2500.0f, 500.0f, false}, {500.0f, 2600.0f, true}, {2600.0f, 600.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.groupX);
    group->vCurrentPos[0] = c.groupX, group->vCurrentPos[1] = 500.0f;
    leader->x = c.leaderX, leader->y = 500.0f;
    zone->UpdateFogVisibility();
    EXPECT_EQ(icon->IsHiddenInFog(), c.hidden);
  }
}

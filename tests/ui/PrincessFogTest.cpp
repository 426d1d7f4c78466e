// The icons' fog rules in the anthill view bring a hidden icon back where the player
// can see it, except a princess group on its way to become a queen; the rules know a
// resource zone's icon from the object it stands for at the time.
#include <gtest/gtest.h>

#include <memory>

#include "core/GameSettings.h"
#include "core/GameState.h"
#include "surface/ZoneRessource.h"
#include "tests/ui/IhmFixture.h"
#include "ui/IconeVolante.h"
#include "ui/Minimap.h"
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

// The colonies' food in the running sample: hungry groups eat from their anthill's
// stocks and a hunter's prey fills them.
#include <gtest/gtest.h>

#include <cmath>

#include "anthill/Anthill.h"
#include "anthill/RoomOfGourds.h"
#include "anthill/RoomOfStock.h"
#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "tests/sim/SampleFood.h"
#include "tests/sim/SampleWorld.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"

namespace {

using namespace sample_food;

// The sample's hunger runs on the game's own periods.
class SampleFoodTest : public PlayedSampleWorldFixture {};

TEST_F(SampleFoodTest, AHungryBandEatsItsNeedFromTheStocksAndStarvesWhenTheyAreEmpty) {
  ASSERT_FALSE(Start().bRefused);
  ASSERT_NE(lpTheAnthills, nullptr);
  {
    const int32_t camp = PLAYER_CAMP;
    GroupeDravonel* g = Eater(camp);
    ASSERT_NE(g, nullptr);
    C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(camp);
    ASSERT_NE(anthill, nullptr);
    const int32_t n = g->GetMemberCount();
    auto hungry = [g] {
      for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot)
        if (ElementGroupe* m = g->Members.Get(slot)) m->fHunger = 50.0f;
      g->fHunger = 50.0f;
    };
    hungry();
    const int32_t need = static_cast<int32_t>(static_cast<float>(50 * n) * lpTheAnthills->FoodPointsPerHungerPoint);
    ASSERT_GT(need, 0);
    const int32_t before = Food(camp);
    ASSERT_GT(before, need);
    const int32_t residue = C_AH_ROOM_OF_STOCK::FoodValueResidueToDestroy;
    g->dwStarvingTime = 700;
    g->UpdateHungerState();
    // What whole samples could not pay is owed by the stock rooms.
    EXPECT_EQ(before - Food(camp) + (C_AH_ROOM_OF_STOCK::FoodValueResidueToDestroy - residue), need);
    EXPECT_LT(g->fHunger, 50.0f);
    EXPECT_EQ(g->dwStarvingTime, 0u);

    // Emptied stocks feed nobody: the band grows hungrier and starts starving.
    for (int32_t room : anthill->StockRooms)
      if (auto* stock = dynamic_cast<C_AH_ROOM_OF_STOCK*>(anthill->GetBuiltRoom(room)))
        while (C_AH_ROOM_OF_STOCK::TakeFromStockRoom(stock, 1000) > 0) {
        }
    for (int32_t room : anthill->GourdRooms)
      if (auto* gourds = dynamic_cast<C_AH_ROOM_OF_GOURDS*>(anthill->GetBuiltRoom(room)))
        while (gourds->TakeFood(1000) > 0) {
        }
    ASSERT_EQ(Food(camp), 0);
    hungry();
    g->dwLastHungerTime = static_cast<uint32_t>(Time.MotionTime);
    Frame(40);  // two seconds: the band may have had its own hunger update
    g->dwLastHungerTime = static_cast<uint32_t>(Time.MotionTime) - 2000;
    const uint32_t starving = g->dwStarvingTime;
    g->UpdateHungerState();
    EXPECT_GE(g->fHunger, 50.0f);
    EXPECT_EQ(g->dwStarvingTime, starving + 2000);
  }
}

TEST_F(SampleFoodTest, AHunterBringsItsPreyToTheLeastFilledStockRoomAsMeat) {
  ASSERT_FALSE(Start().bRefused);
  ASSERT_NE(lpTheAnthills, nullptr);
  // The level's zone list says what a sample of meat is worth.
  ASSERT_GT(iHuntedFoodDivisor, 0);
  const float perPoint = lpTheAnthills->FoodPointsByHuntedGenericPowerPoint;
  ASSERT_GT(perPoint, 0.0f);
  {
    GroupeDravonel* g = Eater(PLAYER_CAMP);
    ASSERT_NE(g, nullptr);
    ElementGroupe* hunter = g->LeaderInsect();
    ASSERT_NE(hunter, nullptr);
    // One of the sample's prey animals, at its last breath.
    ElementGroupe* prey = nullptr;
    for (int32_t id = 0; id < NB_WORLD_IDS && !prey; ++id)
      if (GroupeDravonel* p = GetGroupFromWorldId(id); p && (p->iRace == RACE_PREY || p->iRace == RACE_PREDATORS))
        prey = p->LeaderInsect();
    ASSERT_NE(prey, nullptr);
    const C_INSECT_FEATURES* f = prey->GetFeatures();
    ASSERT_NE(f, nullptr);
    const int32_t preyFood = f->GenericPowerFaim == -1 ? f->GenericPower : f->GenericPowerFaim;
    const int32_t samples = static_cast<int32_t>(std::lround(preyFood * perPoint / iHuntedFoodDivisor));
    ASSERT_GT(samples, 0);
    const int32_t before = Food(PLAYER_CAMP);
    prey->iLife = 1;
    hunter->Attack(0, prey, prey->lpGroup->Camp);
    EXPECT_EQ(prey->iLife, 0);
    // The kill is stored whole as meat.
    EXPECT_EQ(Food(PLAYER_CAMP) - before, samples * iHuntedFoodDivisor);
  }
}

}  // namespace

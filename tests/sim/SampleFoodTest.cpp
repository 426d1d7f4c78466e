// The colonies' food in the running sample: hungry groups eat from their anthill's
// stocks, a hunter's prey fills them, and the workers' harvest and the meals keep a
// colony left alone alive.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "anthill/Anthill.h"
#include "anthill/RoomOfGourds.h"
#include "anthill/RoomOfStock.h"
#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "tests/sim/SampleWorld.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"

namespace {

enum { PLAYER_CAMP = 0, COMPUTER_CAMP = 8, CLASS_BEETLES = 108, CLASS_GNATS = 109, RACE_PREY = 8, RACE_PREDATORS = 9 };

int32_t Food(int32_t camp) {
  const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(camp) : nullptr;
  return anthill ? anthill->TotalFoodStock + anthill->TotalMiellatStock : -1;
}
// A band of fighters of the camp that eats from the anthill.
GroupeDravonel* Eater(int32_t camp) {
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
    GroupeDravonel* g = GetGroupFromWorldId(id);
    if (g && g->Camp == camp && !g->IsWorkerGroup() && !g->HasKindFlag(KIND_QUEEN) && g->iClassIndex != CLASS_BEETLES &&
        g->iClassIndex != CLASS_GNATS && g->GetMemberCount() > 0)
      return g;
  }
  return nullptr;
}
int32_t Members(int32_t camp) {
  int32_t n = 0;
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
    if (GroupeDravonel* g = GetGroupFromWorldId(id); g && g->Camp == camp) n += g->GetMemberCount();
  return n;
}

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

// The price of a hunger point comes from THE_ANTHILLS.INI: a wild one asks for what an
// int holds, and the band takes what the stocks have.
TEST_F(SampleFoodTest, AWildPriceOfHungerAsksAtMostWhatAnIntHolds) {
  ASSERT_FALSE(Start().bRefused);
  ASSERT_NE(lpTheAnthills, nullptr);
  GroupeDravonel* g = Eater(PLAYER_CAMP);
  ASSERT_NE(g, nullptr);
  for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot)
    if (ElementGroupe* m = g->Members.Get(slot)) m->fHunger = 50.0f;
  g->fHunger = 50.0f;
  const int32_t before = Food(PLAYER_CAMP);
  ASSERT_GT(before, 0);
  lpTheAnthills->FoodPointsPerHungerPoint = 2147483648.0f;
  g->UpdateHungerState();
  EXPECT_LT(Food(PLAYER_CAMP), before);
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

// The sample played as the program plays the world, in whole frames of 400 ms.
class SampleFoodRunTest : public PlayedSampleWorldFixture {};

// The numbers of both colonies over a quarter of an hour of game time, printed by the
// minute: their food falls with their bands' hunger; the computer camp's workers
// harvest, each harvest they store makes it rise, and the camp grows; the player's
// colony, left alone, ends with food in store and all its members alive.
TEST_F(SampleFoodRunTest, AColonyLeftAloneEatsAndHarvestsAndLives) {
  ASSERT_FALSE(Start().bRefused);
  ASSERT_NE(lpTheAnthills, nullptr);
  const int32_t camps[] = {PLAYER_CAMP, COMPUTER_CAMP};
  int32_t rises[2] = {0, 0}, falls[2] = {0, 0};
  int32_t previous[2] = {Food(PLAYER_CAMP), Food(COMPUTER_CAMP)};
  const int32_t playerMembers = Members(PLAYER_CAMP);
  const int32_t computerMembers = Members(COMPUTER_CAMP);
  const int32_t fifteenMinutes = 15 * 60 * 1000 / cChronos::MOTION_STEP_MS;
  int32_t minute = 0;
  for (int32_t f = 0; Time.MotionStep < fifteenMinutes && f < 4 * fifteenMinutes; ++f) {
    Frame();
    for (int i = 0; i < 2; ++i) {
      const int32_t food = Food(camps[i]);
      if (food > previous[i]) ++rises[i];
      if (food < previous[i]) ++falls[i];
      previous[i] = food;
    }
    if (Time.MotionStep * cChronos::MOTION_STEP_MS / 60000 > minute) {
      minute = Time.MotionStep * cChronos::MOTION_STEP_MS / 60000;
      std::printf("minute %2d: food player %5d computer %5d, members player %3d computer %3d\n", minute, previous[0],
                  previous[1], Members(PLAYER_CAMP), Members(COMPUTER_CAMP));
    }
  }
  ASSERT_GE(Time.MotionStep, fifteenMinutes);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(camps[i]);
    EXPECT_GT(falls[i], 0) << "the bands eat";
    EXPECT_GT(previous[i], 0) << "food is left";
  }
  EXPECT_GT(rises[1], 0) << "the computer camp's harvest";
  // What the computer camp harvests feeds the bands its queen lays.
  EXPECT_GT(Members(COMPUTER_CAMP), computerMembers);
  // The player's colony, whose bands nobody attacks, loses no one to hunger.
  EXPECT_GE(Members(PLAYER_CAMP), playerMembers);
}

}  // namespace

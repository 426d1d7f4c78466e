// Mycelium: the value a mushroom room spreads through the built junctions, weaker at
// each step; the mushrooms that follow the value; the peaks; the harvest; the heaps of
// samples; and the random floor points that never end up off the floor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anthill/Mycelium.h"
#include "anthill/RoomFeatures.h"
#include "core/Sender.h"
#include "tests/anthill/ColonyRoomsFixture.h"

namespace {

class MyceliumTest : public ColonyRoomsFixture {
 protected:
  // Room 0 grows mushrooms; corridor 136 leads to the eggs room 1.
  void BuildChain() {
    mushrooms = Built<C_AH_ROOM_OF_MYCELIUM>(UPPER_ROOM, MUSHROOMS);
    ASSERT_NE(mushrooms, nullptr);
    corridor = anthill->CreateBuiltPlace(LINK, CORRIDOR, CAMP, 1, -1.0f);
    ASSERT_NE(corridor, nullptr);
    lower = Built(LOWER_ROOM, EGGS);
    ASSERT_NE(lower, nullptr);
  }
  float TotalScale(const C_AH_PLACE* place) const {
    float total = 0.0f;
    const auto& list = place->lpManageObjectMush->lpSlotlist;
    for (int32_t s = list.GetFirstSlot(); s != -1; s = list.GetNextSlot(s)) total += place->GetMushroom(s)->fScale;
    return total;
  }

  C_AH_ROOM_OF_MYCELIUM* mushrooms = nullptr;
  C_AH_PLACE* corridor = nullptr;
  C_AH_PLACE* lower = nullptr;
};

TEST_F(MyceliumTest, TheValueIsClampedToTheHighestTheContainerAllows) {
  ASSERT_EQ(lpTheAnthills->MaxGraphicalSteps, 600);
  BuildChain();
  const struct {
    float set, kept;
  } cases[] = {{-3.0f, 0.0f}, {0.0f, 0.0f}, {250.5f, 250.5f}, {600.0f, 600.0f}, {601.0f, 600.0f}, {1e9f, 600.0f}};
  for (const auto& c : cases) {
    corridor->SetMyceliumValue(c.set);
    EXPECT_EQ(corridor->fMyceliumValue, c.kept) << c.set;
  }
}

TEST_F(MyceliumTest, AMushroomRoomAtOneHundredGivesFiftyToItsCorridorAndTwentyFiveBeyond) {
  BuildChain();
  mushrooms->SetMyceliumValue(100.0f);
  mushrooms->UpdateMycelium(anthill);
  EXPECT_EQ(mushrooms->fMyceliumValue, 100.0f);
  EXPECT_EQ(corridor->fMyceliumValue, 50.0f);
  EXPECT_EQ(lower->fMyceliumValue, 25.0f);
  // Each place grew mushrooms for what it gained, one unit each.
  for (const C_AH_PLACE* place : {static_cast<C_AH_PLACE*>(mushrooms), corridor, lower}) {
    EXPECT_GT(place->CountMushrooms(), 0) << place->INT_ID;
    EXPECT_FLOAT_EQ(place->fMycValueWhenLastGraphicalUpdate, place->fMyceliumValue) << place->INT_ID;
  }

  // The next pass finds the same values: the visit marks keep each place to one visit.
  mushrooms->UpdateMycelium(anthill);
  EXPECT_EQ(corridor->fMyceliumValue, 50.0f);
  EXPECT_EQ(lower->fMyceliumValue, 25.0f);
}

TEST_F(MyceliumTest, AJunctionNotYetBuiltCarriesNoMycelium) {
  mushrooms = Built<C_AH_ROOM_OF_MYCELIUM>(UPPER_ROOM, MUSHROOMS);
  corridor = anthill->CreateBuildingPlace(LINK, CORRIDOR, CAMP, 1);
  ASSERT_NE(corridor, nullptr);
  mushrooms->SetMyceliumValue(100.0f);
  mushrooms->UpdateMycelium(anthill);
  EXPECT_EQ(corridor->fMyceliumValue, 0.0f);
  EXPECT_EQ(corridor->CountMushrooms(), 0);
}

TEST_F(MyceliumTest, APlaceFallingBelowFiveStepsDropsToZeroWithAllItsMushrooms) {
  BuildChain();
  mushrooms->SetMyceliumValue(40.0f);
  mushrooms->UpdateMycelium(anthill);
  ASSERT_EQ(corridor->fMyceliumValue, 20.0f);
  ASSERT_GT(corridor->CountMushrooms(), 0);
  const int32_t lowerMushrooms = lower->CountMushrooms();

  // The room keeps no more mushrooms than its value (see below): its own are cut.
  while (mushrooms->CountMushrooms() > 0)
    mushrooms->RemoveMushroom(mushrooms->lpManageObjectMush->lpSlotlist.GetFirstSlot());
  mushrooms->SetMyceliumValue(8.0f);  // the corridor would get 4, below 5 x 1
  mushrooms->UpdateMycelium(anthill);
  EXPECT_EQ(corridor->fMyceliumValue, 0.0f);
  EXPECT_EQ(corridor->CountMushrooms(), 0);
  EXPECT_EQ(corridor->fMycValueWhenLastGraphicalUpdate, 0.0f);
  // The walk stopped at the corridor: the room beyond kept what it had.
  EXPECT_EQ(lower->fMyceliumValue, 10.0f);
  EXPECT_EQ(lower->CountMushrooms(), lowerMushrooms);
}

TEST_F(MyceliumTest, AMushroomRoomShowingMoreMushroomsThanItsValueStartsAgainFromZero) {
  BuildChain();
  mushrooms->SetMyceliumValue(40.0f);
  mushrooms->UpdateMycelium(anthill);
  ASSERT_GT(mushrooms->CountMushrooms(), 8);
  mushrooms->SetMyceliumValue(8.0f);
  mushrooms->UpdateMycelium(anthill);
  EXPECT_EQ(mushrooms->fMyceliumValue, 0.0f);
  EXPECT_EQ(mushrooms->CountMushrooms(), 0);
  // With nothing left to spread, the walk went no further.
  EXPECT_EQ(corridor->fMyceliumValue, 20.0f);
}

class FewMushroomsTest : public MyceliumTest {
 protected:
  std::string AnthillsIni() const override {
    return "[Mycelium]\r\nPourcentPropagMyc=50\r\nNbMaxGraphicalMushrooms=4\r\nStepValMycUpdate=1\r\n"
           "StepValMycGraphicalUpdate=1\r\nReducSize=0.25\r\nGrowthValue=0.25\r\nMaxGrowth=1\r\n"
           "[Anthill Data]\r\nTminAH=5\r\nTmaxAH=25\r\n";
  }
};

TEST_F(FewMushroomsTest, APlaceAtTheLimitOnlyGrowsItsMushroomsAndKeepsWhatItCannotShow) {
  BuildChain();
  // Four mushrooms of 0.25 to 1.0 hold 4 x 3 + 4 = 16 units.
  EXPECT_EQ(lower->ApplyMyceliumChange(10.0f), 0.0f);
  EXPECT_LE(lower->CountMushrooms(), 4);
  EXPECT_FLOAT_EQ(TotalScale(lower), 2.5f);
  EXPECT_EQ(lower->ApplyMyceliumChange(20.0f), 14.0f);
  EXPECT_EQ(lower->CountMushrooms(), 4);
  EXPECT_FLOAT_EQ(TotalScale(lower), 4.0f);

  // Shrinking takes them back down, the smallest ones out of the list.
  EXPECT_EQ(lower->ApplyMyceliumChange(-30.0f), -14.0f);
  EXPECT_EQ(lower->CountMushrooms(), 0);
}

TEST_F(MyceliumTest, HarvestingRemovesASmallMushroomAndShrinksABigOne) {
  BuildChain();
  mushrooms->SetMyceliumValue(10.0f);
  const int32_t small = mushrooms->AddMushroom();
  const int32_t big = mushrooms->AddMushroom();
  ASSERT_NE(small, -1);
  ASSERT_NE(big, -1);
  mushrooms->GetMushroom(big)->fScale = 1.0f;
  // Each heap holds 600 / 2 + 10 samples, and a sample is worth a step of scale.
  ASSERT_EQ(mushrooms->iNbMaxOfSamplesInAHeap, 310);
  const float step = 0.75f / 310.0f;
  EXPECT_FLOAT_EQ(mushrooms->fStepOfScaleGrowth, step);

  V3E_VECTOR point{};
  const int32_t first = mushrooms->ReserveMushroom(&point, 41);
  const int32_t second = mushrooms->ReserveMushroom(&point, 42);
  EXPECT_EQ(mushrooms->ReserveMushroom(&point, 43), -1);
  const int32_t bigOwner = first == big ? 41 : 42;
  ASSERT_EQ(mushrooms->GetMushroom(big)->WorkerID, bigOwner);
  (void)second;

  mushrooms->HarvestMushroom(small);
  EXPECT_EQ(mushrooms->GetMushroom(small), nullptr);
  EXPECT_EQ(mushrooms->fMyceliumValue, 9.0f);
  EXPECT_EQ(mushrooms->fMycValueWhenLastGraphicalUpdate, 9.0f);

  mushrooms->HarvestMushroom(big);
  ASSERT_NE(mushrooms->GetMushroom(big), nullptr);
  EXPECT_FLOAT_EQ(mushrooms->GetMushroom(big)->fScale, 1.0f - step);
  EXPECT_EQ(mushrooms->GetMushroom(big)->WorkerID, -1);  // free for another worker
  EXPECT_EQ(mushrooms->fMyceliumValue, 8.0f);
  EXPECT_EQ(mushrooms->ReserveMushroom(&point, 44), big);
}

TEST_F(MyceliumTest, EveryActionTimeTheRoomGainsOneOrAPeakThatIsAnnounced) {
  InitSender();
  static std::vector<S_EVENEMENTSENT> received;
  received.clear();
  S_RECEIVER receiver = {[](S_EVENEMENTSENT* e, S_RECEIVER*) { received.push_back(*e); }, nullptr, nullptr, nullptr};
  lpSender->Subscribe(lpSender->AddReceiver(receiver), EVENT_MYCELIUM_PEAK);
  mushrooms = Built<C_AH_ROOM_OF_MYCELIUM>(UPPER_ROOM, MUSHROOMS);
  ASSERT_EQ(mushrooms->ActionTime, 1000);

  int32_t peaks = 0;
  for (int32_t step = 0; step < 40; ++step) {
    const float before = mushrooms->fMyceliumValue;
    mushrooms->Update(999, anthill);
    EXPECT_EQ(mushrooms->fMyceliumValue, before) << "before the action time, step " << step;
    mushrooms->Update(1, anthill);
    const float gained = mushrooms->fMyceliumValue - before;
    ASSERT_TRUE(gained == 1.0f || gained == 7.0f) << gained;
    if (gained == 7.0f) ++peaks;
  }
  // One chance in four: seeded, some of each.
  EXPECT_GT(peaks, 0);
  EXPECT_LT(peaks, 40);
  ASSERT_EQ(static_cast<int32_t>(received.size()), peaks);
  for (const S_EVENEMENTSENT& e : received) EXPECT_EQ(e.a, CAMP);
  CloseSender();
}

TEST_F(MyceliumTest, SampleHeapsFillUpToTheirCapacityAndAnEmptiedHeapGoes) {
  BuildChain();
  V3E_VECTOR point{};
  EXPECT_EQ(mushrooms->GetHeapToFill(&point, true), -1);
  ASSERT_TRUE(mushrooms->RandomPointInRoom(&point));
  const int32_t a = mushrooms->AddSampleHeap(point);
  const int32_t b = mushrooms->AddSampleHeap(point);
  ASSERT_NE(a, -1);
  ASSERT_NE(b, -1);
  EXPECT_EQ(mushrooms->AddSampleHeap(point), -1);  // two heaps in this room

  for (int32_t i = 0; i < 400; ++i) mushrooms->AddSampleToHeap(a);
  EXPECT_EQ(mushrooms->GetHeap(a)->GetCount(), 310);
  EXPECT_NEAR(mushrooms->GetHeap(a)->fScale, 1.0f, 1e-4f);
  // The draw starts at a random heap and looks only further down the list (b, then
  // a): it finds b or nothing.
  for (int32_t i = 0; i < 20; ++i) {
    const int32_t chosen = mushrooms->GetHeapToFill(&point, true);
    EXPECT_TRUE(chosen == b || chosen == -1) << chosen;
  }
  mushrooms->AddSampleToHeap(b);
  mushrooms->TakeSampleFromHeap(b);
  EXPECT_EQ(mushrooms->GetHeap(b), nullptr);
  mushrooms->TakeSampleFromHeap(a);
  EXPECT_EQ(mushrooms->GetHeap(a)->GetCount(), 309);
}

TEST_F(MyceliumTest, FloorPointsAreTakenOnlyWhereTheFloorIsDeepEnough) {
  BuildChain();
  V3E_VECTOR point{};
  for (int32_t i = 0; i < 50; ++i) {
    ASSERT_TRUE(mushrooms->RandomMushroomPoint(&point));
    const float dx = point.x - anthill->OrigineAH[0] - mushrooms->x,
                dy = point.y - anthill->OrigineAH[1] - mushrooms->y;
    EXPECT_LE(dx * dx + dy * dy, 49.0f * 49.0f);
    EXPECT_FLOAT_EQ(point.z, anthill->OrigineAH[2] + mushrooms->z - 10.0f);
  }
  // A flat floor has no hollow and a floor grid of nothing has no floor (-99.98):
  // the draws give up, and the place shows no mushroom.
  std::vector<float> heights(C_AH_ROOM_FEATURES::GRID * C_AH_ROOM_FEATURES::GRID, 0.0f);
  for (float level : {0.0f, AH_NO_FLOOR}) {
    std::fill(heights.begin(), heights.end(), level);
    ASSERT_TRUE(mushrooms->Features->SetGrid(-64.0f, -64.0f, 128, 128, 128, 128, heights.data()));
    EXPECT_FALSE(mushrooms->RandomMushroomPoint(&point)) << level;
    EXPECT_FALSE(mushrooms->RandomPointInRoom(&point)) << level;
    EXPECT_EQ(mushrooms->AddMushroom(), -1) << level;
    EXPECT_EQ(mushrooms->ApplyMyceliumChange(5.0f), 5.0f) << level;
  }
}

TEST(MushroomRoomTypes, AMushroomRoomWithoutHeapsIsRefusedAtLoad) {
  TempDataFolder folder;
  folder.Write("INI/THE_ANTHILLS.INI", kColonyAnthillsIni);
  folder.Write("INI/ROUSSES_ROOM_TYPES.INI", "[MYC1]\nHeapnumber=0\njunc0_y=-60\n");
  std::string error;
  try {
    C_AH_THE_ANTHILLS anthills;
  } catch (const char* text) {
    error = text;
  }
  EXPECT_NE(error.find("ROUSSES_ROOM_TYPES.INI"), std::string::npos) << error;
  EXPECT_NE(error.find("Heapnumber"), std::string::npos) << error;
}

}  // namespace

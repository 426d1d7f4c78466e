// Places of an anthill: landslides, corridors that follow their rooms, junctions,
// the registers of what stands in a place, lights under the fog, construction.
#include <cmath>
#include <memory>

#include "anthill/Jobs.h"
#include "core/GameSettings.h"
#include "core/MultiClassList.h"
#include "core/Random.h"
#include "insects/ElementGroupe.h"
#include "platform/win/MessageBox.h"
#include "render/Animation.h"
#include "render/Lumiere.h"
#include "tests/anthill/PlaceFixture.h"
#include "world/GroupCreation.h"
#include "world/GroupeDravonel.h"
#include "world/LocatedObject.h"
#include "world/TheCamps.h"

namespace {

using PlaceTest = PlaceFixture;

// The expected periods fit 10000 / (level + 1)^2 cut to an int: level 1 gives 10000 / 4 = 2500,
// level 2 gives 10000 / 9 = 1111, level 3 gives 10000 / 16 = 625. A level of -1 counts as 0, both
// for the period and for iDegradationStep.
TEST_F(PlaceTest, TheLandslidePeriodShrinksWithTheSquareOfTheWear) {
  const std::pair<int32_t, int32_t> periods[] = {{-1, 10000}, {0, 10000}, {1, 2500}, {2, 1111}, {3, 625}};
  for (const auto& [level, period] : periods) {
    WornRoom* room = Room(10, level);
    ASSERT_NE(room, nullptr);
    room->UpdateDegradation();
    EXPECT_EQ(room->TimeBetweenTwoLandslides, period) << level;
    EXPECT_EQ(room->iDegradationStep, std::max(level, 0));
    // Frees index 10 so that the next level gets a newly made room there; the room pointer of this
    // turn is dead from here on.
    anthill->m_lpmclPlacesBuilt.Delete(10);
  }
}

// An exponent at the int's bound gives the period at once: the best health's period
// at level 0, none past it.
TEST_F(PlaceTest, AHugeDiminutionExponentEndsAtOnce) {
  // The exponent belongs to the shared anthills object, not to one room, so it is saved here and
  // put back after the loop.
  const int32_t saved = lpTheAnthills->DtDiminution;
  lpTheAnthills->DtDiminution = INT32_MAX;
  // At level 0 the base is 1, and 1 to any power stays 1, so the full 10000 remains. From level 1
  // on the base is at least 2, the divisor outgrows 10000 and the period comes down to 0.
  const std::pair<int32_t, int32_t> periods[] = {{0, 10000}, {1, 0}, {3, 0}};
  for (const auto& [level, period] : periods) {
    WornRoom* room = Room(10, level);
    ASSERT_NE(room, nullptr);
    room->UpdateDegradation();
    EXPECT_EQ(room->TimeBetweenTwoLandslides, period) << level;
    anthill->m_lpmclPlacesBuilt.Delete(10);
  }
  lpTheAnthills->DtDiminution = saved;
}

TEST_F(PlaceTest, AWornRoomGetsALandslideEvery625Ms) {
  WornRoom* room = Room(10, 3);
  room->UpdateDegradation();
  // Each row adds its time to what the calls before left on the timer. 624 is one short of the
  // period, 1 more makes 625 and drops the first landslide, and the timer starts again from 0: 624
  // + 1 gives the second, 600 + 25 the third.
  const struct {
    int32_t ms;
    size_t landslides;
  } steps[] = {{624, 0}, {1, 1}, {624, 1}, {1, 2}, {600, 2}, {25, 3}};
  for (const auto& s : steps) {
    room->UpdateLandslides(s.ms);
    EXPECT_EQ(room->Landslides.size(), s.landslides) << s.ms;
  }
  // The anthill's pass runs every built place.
  anthill->UpdateLandslides(625);
  // One full period through the anthill's pass adds a fourth landslide to the three above, which
  // shows that the pass reaches this room and uses the same timer.
  EXPECT_EQ(room->Landslides.size(), 4u);
}

// The limit is 100 but 101 play: a new one is still let in while exactly 100 are there, and
// refused from 101 on.
TEST_F(PlaceTest, AtMost101LandslidesPlayAndTheTimerRunsOnAtTheLimit) {
  ASSERT_EQ(lpTheAnthills->MaxNbLandslidesInAPlace, 100);
  WornRoom* room = Room(10, 3);
  room->UpdateDegradation();
  for (int i = 0; i < 101; ++i) {
    // Setting the timer to the full period and passing 0 ms makes one landslide due on each turn
    // without letting time run for those already playing, so none ends while the place fills up.
    room->TimeSinceLastLandslide = 625;
    room->UpdateLandslides(0);
  }
  EXPECT_EQ(room->Landslides.size(), 101u);
  room->TimeSinceLastLandslide = 625;
  room->UpdateLandslides(5);
  EXPECT_EQ(room->Landslides.size(), 101u);
  // A refused landslide does not reset the timer: 625 + 5 stays as 630, still past the period.
  EXPECT_EQ(room->TimeSinceLastLandslide, 630);
}

TEST_F(PlaceTest, LandslidesFallInsideThePlaceAndGoWhenTheyEnd) {
  C_AH_ROOM_FEATURES features;  // radius 54
  WornRoom* room = Room(10, 3);
  room->Features = &features;
  room->UpdateDegradation();
  for (int i = 0; i < 20; ++i) {
    room->TimeSinceLastLandslide = 625;
    room->UpdateLandslides(0);
  }
  ASSERT_EQ(room->Landslides.size(), 20u);
  for (const C_ANIMATION* landslide : room->Landslides) {
    // A landslide's position is in world coordinates while the room's x and y are relative to the
    // anthill's origin, so OX and OY are added before the two are compared.
    const float dx = landslide->Position[0] - (OX + room->x), dy = landslide->Position[1] - (OY + room->y);
    // Landslides keep to nine tenths of the radius: 0.9 x 54 = 48.6 from the middle. The extra
    // 0.01 only absorbs float rounding.
    EXPECT_LE(std::hypot(dx, dy), 0.9f * 54.0f + 0.01f);
    EXPECT_FLOAT_EQ(landslide->lpModel->fScale, 2.0f);  // rooms show them larger
  }
  // No new one for a long while: the playing ones end and leave.
  room->TimeBetweenTwoLandslides = 1000000;
  // 60 steps of 33 ms make 1980 ms, long enough for the small model's animation to end and far
  // below the new period of 1000000, so nothing is added while the list empties.
  for (int i = 0; i < 60; ++i) room->UpdateLandslides(33);
  EXPECT_TRUE(room->Landslides.empty());
}

TEST_F(PlaceTest, AQueenRoomWithoutRoomAwayFromItsMiddleTakesTheMiddle) {
  C_AH_ROOM_FEATURES features;
  features.Radius = 1.0f;  // every draw lands on the middle, 18 is never reached
  C_AH_PLACE* queen = Plain(10, 2);
  queen->Features = &features;
  // With a period of 0 a landslide is due even on an update of 0 ms. Just one is expected from the
  // call, and the search for a spot has to give up and fall back to the middle instead of drawing
  // forever.
  queen->TimeBetweenTwoLandslides = 0;
  queen->UpdateLandslides(0);
  ASSERT_EQ(queen->Landslides.size(), 1u);
  EXPECT_FLOAT_EQ(queen->Landslides.front()->Position[0], OX + queen->x);
  EXPECT_FLOAT_EQ(queen->Landslides.front()->Position[1], OY + queen->y);
}

// Corridor 136 joins room 0 above and room 1 below. It has the mean of their health and wear while
// both are built, the values of the one that is left when the other goes, and with neither it
// keeps its own health and counts as unworn.
TEST_F(PlaceTest, ACorridorFollowsTheHealthAndWearOfItsBuiltRooms) {
  WornRoom* upper = Room(0, 3);
  WornRoom* lower = Room(1, 0);
  C_AH_PLACE* place = Plain(136, 15);
  C_AH_CORRIDOR* corridor = dynamic_cast<C_AH_CORRIDOR*>(place);
  ASSERT_NE(corridor, nullptr);
  EXPECT_EQ(anthill->m_lpmclPlacesBuilt.GetObjectAsCorridor(136), corridor);
  EXPECT_EQ(anthill->m_lpmclPlacesBuilt.GetType(136), MULTICLASS_CORRIDOR);
  upper->SetHealth(40.0f);
  lower->SetHealth(70.0f);
  lower->iLevel = 2;

  corridor->UpdateHealth(anthill);
  // The mean of the two rooms: (40 + 70) / 2 = 55.
  EXPECT_FLOAT_EQ(corridor->fHealth, 55.0f);
  EXPECT_EQ(corridor->GetDegradationLevel(), 2);  // (3 + 2) / 2
  // UpdateHealth also renews the landslide period from the new wear: level 2 gives 10000 / 9 =
  // 1111.
  EXPECT_EQ(corridor->TimeBetweenTwoLandslides, 1111);

  // With the lower room gone, the upper one alone decides: health 40 and wear 3, not a mean with
  // an empty place.
  anthill->m_lpmclPlacesBuilt.Delete(1);
  corridor->UpdateHealth(anthill);
  EXPECT_FLOAT_EQ(corridor->fHealth, 40.0f);
  EXPECT_EQ(corridor->GetDegradationLevel(), 3);

  anthill->m_lpmclPlacesBuilt.Delete(0);
  // A value that neither room ever had, so that finding it unchanged after the update proves the
  // corridor kept it.
  corridor->fHealth = 12.0f;
  corridor->UpdateHealth(anthill);
  EXPECT_FLOAT_EQ(corridor->fHealth, 12.0f);
  EXPECT_EQ(corridor->GetDegradationLevel(), 0);
}

TEST_F(PlaceTest, TheNearestJunctionCountsOnlyWhenBuilt) {
  C_AH_PLACE* room = Plain(0, 0);
  ASSERT_EQ(room->GetNbJunctions(), 3);  // to rooms 1, 2 and 3
  const V3E_VECTOR nearRoom2{-200.0f, -110.0f, 0.0f, 0.0f};
  room->GetJunction(0)->StateTemp = C_AH_JUNCTION::STATE_BUILT;
  room->GetJunction(1)->StateTemp = C_AH_JUNCTION::STATE_BUILDING;
  room->GetJunction(2)->StateTemp = C_AH_JUNCTION::STATE_BUILT;
  // The nearest junction is picked first and its state is looked at afterwards. Junctions 0 and 2
  // are built, yet the answer is -1 because the nearest one, 1, is still being built: there is no
  // falling back to a farther open one.
  EXPECT_EQ(room->GetNearestOpenJunction(nearRoom2), -1);
  room->GetJunction(1)->StateTemp = C_AH_JUNCTION::STATE_BUILT;
  EXPECT_EQ(room->GetNearestOpenJunction(nearRoom2), 1);
  EXPECT_EQ(room->GetNearestOpenJunction(V3E_VECTOR{0.0f, 300.0f, 0.0f, 0.0f}), 0);
}

TEST_F(PlaceTest, TheObjectRegisterHolds1024AndForgetsWhatLeaves) {
  C_AH_PLACE* room = Plain(10, 0);
  // One object more than the register has slots. The vector gets its full size at once because the
  // register keeps the objects' addresses, which a later growth would make invalid.
  std::vector<C_LOCATED_OBJECT> objects(C_AH_PLACE::REGISTER_SLOTS + 1);
  for (C_LOCATED_OBJECT& o : objects) room->AddLocatedObject(&o);
  for (int32_t i = 0; i < C_AH_PLACE::REGISTER_SLOTS; ++i) {
    EXPECT_EQ(objects[i].iSituation_Index, 10);
    EXPECT_NE(objects[i].iSlotInPlaceList, -1);
  }
  C_LOCATED_OBJECT& refused = objects.back();
  // An object that finds the register full is left as it was: no slot, and no place index either,
  // so it does not claim to stand in a room that does not list it.
  EXPECT_EQ(refused.iSlotInPlaceList, -1);
  EXPECT_EQ(refused.iSituation_Index, -1);

  room->RemoveLocatedObject(&objects[5]);
  EXPECT_EQ(objects[5].iSlotInPlaceList, -1);
  EXPECT_EQ(objects[5].iSituation_Index, -1);
  // The slot freed by objects[5] lets in the object that was refused before.
  room->AddLocatedObject(&refused);
  EXPECT_NE(refused.iSlotInPlaceList, -1);
  EXPECT_EQ(*room->lpObjectRegister->C_SLOTLIST_GetPointeurOnSlot(refused.iSlotInPlaceList), &refused);
}

TEST_F(PlaceTest, AnInsectIsRegisteredOnceWhateverTheCalls) {
  C_AH_PLACE* room = Plain(10, 0);
  S_GROUP_CREATION record;
  auto insect = std::make_unique<GroupeDravonel>(&record);
  room->AddInsect(insect.get());
  // The second call must find the insect already listed. A double entry would leave one behind
  // after the single RemoveInsect below, and the count would not come back to 0.
  room->AddInsect(insect.get());
  EXPECT_EQ(room->lpInsectRegister->iNb_Slot_Inserted, 1);
  EXPECT_EQ(insect->iSituation_Index, 10);
  room->RemoveInsect(insect.get());
  EXPECT_EQ(room->lpInsectRegister->iNb_Slot_Inserted, 0);
  EXPECT_EQ(insect->iSlotInPlaceGroupList, -1);
  EXPECT_EQ(insect->iSituation_Index, -1);
}

// A deleted insect leaves the list of the place it is listed in, as a deleted group
// leaves its place's group list: the anthills outlive a world torn down and made anew.
// An insect whose slot names another's entry leaves that entry alone.
TEST_F(PlaceTest, ADeletedInsectLeavesItsPlacesRegister) {
  C_AH_PLACE* room = Plain(10, 0);
  S_GROUP_CREATION record;
  auto group = std::make_unique<GroupeDravonel>(&record);
  C_LOCATED_OBJECT other;
  room->AddLocatedObject(&other);
  auto* listed = new ElementGroupe("", group.get(), nullptr);
  room->AddLocatedObject(listed);
  // Adding to the register sets the place index and the slot, but the anthill is named by
  // iSituation, as camp + 1. The destructor needs both to find the list the insect has to leave.
  listed->iSituation = CAMP + 1;
  ASSERT_EQ(room->lpObjectRegister->iNb_Slot_Inserted, 2);
  delete listed;
  EXPECT_EQ(room->lpObjectRegister->iNb_Slot_Inserted, 1);
  ASSERT_NE(other.iSlotInPlaceList, -1);
  EXPECT_EQ(*room->lpObjectRegister->C_SLOTLIST_GetPointeurOnSlot(other.iSlotInPlaceList), &other);

  auto* stranger = new ElementGroupe("", group.get(), nullptr);
  stranger->iSituation = CAMP + 1;
  stranger->iSituation_Index = 10;
  // The stranger was never added, but its fields point at the entry of the other object. Its
  // destructor may free a slot only if the entry there is the insect itself; otherwise the other
  // object would drop out of the list.
  stranger->iSlotInPlaceList = other.iSlotInPlaceList;
  delete stranger;
  EXPECT_EQ(room->lpObjectRegister->iNb_Slot_Inserted, 1);
  EXPECT_EQ(*room->lpObjectRegister->C_SLOTLIST_GetPointeurOnSlot(other.iSlotInPlaceList), &other);
}

TEST_F(PlaceTest, AnotherCampsPlacesStayDarkUnderTheFog) {
  const struct {
    uint8_t fog;
    int32_t player;
    float multiplier;
  } cases[] = {{1, 0, 0.0f}, {1, CAMP, 1.0f}, {0, 0, 1.0f}};
  // Only the first case is dark: fog on and a player whose camp is not the place's camp 3. The
  // player's own places, and every place with the fog off, keep the full multiplier of 1.
  for (const auto& c : cases) {
    FogOfWarOption = c.fog;
    CampJoueur = c.player;
    C_AH_PLACE* room = Plain(10, 0);
    room->CreateLight();
    ASSERT_NE(room->GetFirstLight(), nullptr);
    EXPECT_FLOAT_EQ(room->GetFirstLight()->GetMultiplier(), c.multiplier) << int(c.fog) << " " << c.player;
    room->AddLight(1.5f, anthill);
    anthill->m_lpmclPlacesBuilt.Delete(10);
  }
  // Both settings are globals that outlive the fixture, so they are set again for the tests that
  // follow.
  FogOfWarOption = 1;
  CampJoueur = 0;
}

TEST_F(PlaceTest, APointIsInsideARoomWithinItsFloorAndInsideACorridorOnItsGround) {
  FlatFloor features;  // radius 54: 45.9 from the middle, less the insect's size
  C_AH_PLACE* room = Plain(0, 0);
  room->Features = &features;
  // The insect's size counts against the limit: 40.8 + 5 = 45.8 is within 45.9, while 41 + 5 = 46
  // is not.
  EXPECT_TRUE(room->IsPointInside(OX + 40.8f, OY, 5.0f));
  EXPECT_FALSE(room->IsPointInside(OX + 41.0f, OY, 5.0f));
  C_AH_PLACE* corridor = Plain(136, 15);
  EXPECT_FALSE(corridor->IsPointInside(OX, OY + 123.5f, 5.0f));  // no floor without features
  corridor->Features = &features;
  EXPECT_TRUE(corridor->IsPointInside(OX, OY + 123.5f, 5.0f));
  // From the room, its corridor counts as a neighbour.
  EXPECT_TRUE(room->IsPointInsideOrNeighbour(OX, OY + 123.5f, 5.0f));
}

// Construction: the corridor's animation goes up from its lower room and down from
// its upper one; the links to other places close while it is built.
class ConstructionTest : public PlaceFixture {
 protected:
  void SetUp() override {
    PlaceFixture::SetUp();
    folder.Write("O3D/AH/R/ROUSS/COU_MONT.o3d", render3d_test::ModelFile(render3d_test::kInsect));
    folder.Write("O3D/AH/R/ROUSS/COU_MONT.a3d", render3d_test::AnimationFile(render3d_test::kInsect));
    // This model walks 5 frames where the climbing one has 10, so the frame count alone tells
    // which of the two animations a corridor loaded.
    const std::string shortWalk =
        "material shell 120 60 30\nnode root - 0 0 0\ninsect body root shell shell 0 0 0 12 6\nwalk 5 25\n";
    folder.Write("O3D/AH/R/ROUSS/COU_DESC.o3d", render3d_test::ModelFile(shortWalk));
    folder.Write("O3D/AH/R/ROUSS/COU_DESC.a3d", render3d_test::AnimationFile(shortWalk));
  }
  // Makes a worker that stands in a place, with the place it came from if given. Only the index
  // fields are set; it is added to no register. Each call destroys the worker before it, so a
  // returned pointer holds until the next call.
  GroupeDravonel* WorkerIn(int32_t place, int32_t before = -1) {
    worker = std::make_unique<GroupeDravonel>(&record);
    worker->iSituation_Index = place;
    worker->Old_iSituation_Index = before;
    return worker.get();
  }
  S_GROUP_CREATION record;
  std::unique_ptr<GroupeDravonel> worker;
};

TEST_F(ConstructionTest, ACorridorClimbsFromItsLowerRoomAndGoesDownFromItsUpperOne) {
  // Room 1 lies a level below corridor 136. A worker that walked onto the site itself
  // entered it from the room it stood in before.
  const struct {
    int32_t in, before, entry;
    int32_t frames;
  } cases[] = {{1, -1, 1, 10}, {0, -1, 0, 5}, {136, 1, 1, 10}, {136, 0, 0, 5}};
  for (const auto& c : cases) {
    C_AH_PLACE* corridor = anthill->CreateBuildingPlace(136, 15, CAMP, 1);
    ASSERT_NE(corridor, nullptr);
    EXPECT_EQ(corridor->ConstructionStep(WorkerIn(c.in, c.before)), 0);
    ASSERT_NE(corridor->AnimationPlaceBuilding, nullptr);
    EXPECT_EQ(corridor->AnimationPlaceBuilding->iNbFrames, c.frames) << c.entry;
    EXPECT_EQ(corridor->ConstructionEntryPlace, c.entry);
    // Drops the site, so that the next case starts with neither an animation nor an entry place
    // from this one.
    anthill->m_lpmclPlacesBuilding.Delete(136);
  }
}

TEST_F(ConstructionTest, TheOtherLinksCloseAndTheStepsEndWithTheAnimation) {
  C_AH_PLACE* upper = Plain(0, 0);
  C_AH_PLACE* corridor = anthill->CreateBuildingPlace(136, 15, CAMP, 1);
  // The junctions start in states that differ from what the first step should leave, so that a
  // closed link and an untouched one can be told apart below.
  for (int32_t j = 0; j < NB_JUNCTIONS; ++j)
    if (upper->GetJunction(j)) upper->GetJunction(j)->StateTemp = C_AH_JUNCTION::STATE_BUILDING;
  corridor->GetJunction(0)->StateTemp = corridor->GetJunction(1)->StateTemp = C_AH_JUNCTION::STATE_BUILT;

  // Starts at 1 for the first call just below. The loop then counts each further call that returns
  // 0, but not the one that ends the work; the bound of 100 stops a construction that never ends.
  int32_t steps = 1;
  EXPECT_EQ(corridor->ConstructionStep(WorkerIn(1)), 0);
  EXPECT_EQ(corridor->GetJunction(0)->StateTemp, C_AH_JUNCTION::STATE_NOTHING);  // towards room 0
  EXPECT_EQ(corridor->GetJunction(1)->StateTemp, C_AH_JUNCTION::STATE_BUILT);    // the way it came in
  EXPECT_EQ(upper->GetJunction(0)->StateTemp, C_AH_JUNCTION::STATE_NOTHING);     // room 0's link back
  // Only the link back to the site closes; room 0's other links keep their state.
  EXPECT_EQ(upper->GetJunction(1)->StateTemp, C_AH_JUNCTION::STATE_BUILDING);
  while (corridor->ConstructionStep(worker.get()) == 0 && steps < 100) ++steps;
  // Frame 0, frames 1 to 10 one a step, then the end.
  EXPECT_EQ(steps, 11);
  EXPECT_EQ(corridor->AnimationPlaceBuilding, nullptr);
  // The count agrees with the calls made, 11 that returned 0 and the one that ended the work. The
  // global holds the count one step behind.
  EXPECT_EQ(corridor->NbMaterialForConstruction, 12);
  EXPECT_EQ(iLastNbMaterialForConstruction, 11);
}

}  // namespace

namespace {

// A floor sloping up along x, with a hole beyond local x 40.
class Slope : public C_AH_ROOM_FEATURES {
 public:
  float GetGroundHeight(float lx, float) override { return lx > 40.0f ? AH_NO_FLOOR : lx * 0.5f; }
};

TEST_F(PlaceTest, TheGroundTiltLaysThingsFlatOnTheFloor) {
  Slope slope;
  slope.sx = 4.0f;
  slope.sy = 2.0f;
  C_AH_PLACE* room = Plain(0, 0);
  room->Features = &slope;
  float tilt[3];
  room->GetGroundTilt(OX + 20.0f, OY, tilt);
  // The samples lie 4 to each side of the middle: heights 12 at local x 24 and 8 at local x 16
  // differ by 4.
  EXPECT_FLOAT_EQ(tilt[0], std::atan(4.0f * 4.0f * 0.5f));  // the right sample is 4 higher
  EXPECT_FLOAT_EQ(tilt[1], 0.0f);
  // The third value is a height, not an angle: the floor at the middle, 20 x 0.5 = 10, raised by
  // the anthill's origin.
  EXPECT_FLOAT_EQ(tilt[2], 10.0f + C_AH_ANTHILL::ORIGIN_Z);
  // At the edge of the hole the missing sample takes the middle's height.
  room->GetGroundTilt(OX + 38.0f, OY, tilt);
  // The right sample at 42 falls in the hole and takes the middle's 19; the left one at 34 gives
  // 17. The tilt comes out smaller instead of being thrown off by the no-floor value.
  EXPECT_FLOAT_EQ(tilt[0], std::atan((19.0f - 17.0f) * 4.0f * 0.5f));
}

// The draws of a random floor point, in their order.
std::vector<int32_t> draws;
std::vector<int32_t> asked;
// Stands in for the random source: it notes the bound of every draw and hands out the prepared
// values in turn, then 0 once they run out.
int32_t Scripted(int32_t n) {
  asked.push_back(n);
  if (draws.empty()) return 0;
  const int32_t v = draws.front();
  draws.erase(draws.begin());
  return v;
}

TEST_F(PlaceTest, ARandomFloorPointOfACorridorDrawsSignsThenDistances) {
  FlatFloor flat;
  C_AH_PLACE* corridor = Plain(136, 15);
  corridor->Features = &flat;
  draws = {0, 1, 3, 60};
  asked.clear();
  V3E_VECTOR p;
  float h;
  ASSERT_TRUE(anthill->GetRandomAHPos(136, &p, 0.0f, 0.0f, 0.9f, &h, Scripted));
  // Two draws of 2 choose the signs, 0 for minus and 1 for plus; then come the distances, 0 to 3
  // along x and 0 to 64 along y. The draws 0, 1, 3, 60 therefore give x - 3 and y + 60.
  EXPECT_EQ(asked, (std::vector<int32_t>{2, 2, 4, 65}));
  EXPECT_FLOAT_EQ(p.x, corridor->x - 3.0f);
  EXPECT_FLOAT_EQ(p.y, corridor->y + 60.0f);
  EXPECT_FLOAT_EQ(p.z, corridor->z);

  ClearMessageBoxRecords();
  EXPECT_FALSE(anthill->GetRandomAHPos(137, &p, 0.0f, 0.0f, 0.9f, &h, Scripted));
  ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
  EXPECT_EQ(GetMessageBoxRecords()[0].text, "FT : Erreur dans C_AH_ANTHILL::GetRandomAHPos");
  EXPECT_FALSE(anthill->GetRandomAHPos(319, &p, 0.0f, 0.0f, 0.9f, &h, Scripted));
  // Still the one message from index 137: index 319 fails without showing another.
  EXPECT_EQ(GetMessageBoxRecords().size(), 1u);
}

// Workers of a construction site walk to nodes of its model: a corridor's first
// great-grandchild, any other site's first grandchild or one of the two siblings after it.
TEST_F(ConstructionTest, WorkersGoToTheNodesOfTheSitesModel) {
  // Under root, a has the children a1 to a4, and a1 has a1x. So a1x is the first great-grandchild,
  // a1 to a3 are the nodes a room may pick, and a4 is there to catch a pick that goes one sibling
  // too far.
  const std::string nodes =
      "material shell 120 60 30\nnode root - 0 0 0\nnode a root 1 0 0\nbox a1 a shell 0 2 0 1 1 1\n"
      "box a1x a1 shell 0 0 3 1 1 1\nbox a2 a shell 0 4 0 1 1 1\nbox a3 a shell 0 6 0 1 1 1\n"
      "box a4 a shell 0 8 0 1 1 1\nwalk 2 10\n";
  for (const char* base : {"COU_MONT", "COU_DESC", "S2_CONST"}) {
    folder.Write(std::string("O3D/AH/R/ROUSS/") + base + ".o3d", render3d_test::ModelFile(nodes));
    folder.Write(std::string("O3D/AH/R/ROUSS/") + base + ".a3d", render3d_test::AnimationFile(nodes));
  }
  // A fixed seed makes the picks, and so the counts at the end, the same on every run.
  CreateRandomTableFromSeed(3);
  const auto at = [](const C_AH_PLACE* site, const char* name) {
    V3E_VECTOR p{};
    V3E_OBJECT* node = site->AnimationPlaceBuilding->lpModel->FindNode(name);
    EXPECT_NE(node, nullptr) << name;
    if (node) V3e_Object_Get_Global_Position(node, &p);
    return p;
  };
  const auto same = [](const V3E_VECTOR& a, const V3E_VECTOR& b) {
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f && std::fabs(a.z - b.z) < 1e-3f;
  };
  V3E_VECTOR point{};
  C_AH_PLACE* corridor = anthill->CreateBuildingPlace(136, 15, CAMP, 1);
  ASSERT_NE(corridor, nullptr);
  EXPECT_EQ(JobPointOnModel(*anthill, 136, &point), -1) << "no model before the work starts";
  corridor->ConstructionStep(WorkerIn(1));
  ASSERT_NE(corridor->AnimationPlaceBuilding, nullptr);
  // Asked several times because a corridor has a single node to offer: the answer must not vary as
  // it does for a room.
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(JobPointOnModel(*anthill, 136, &point), 0);
    EXPECT_TRUE(same(point, at(corridor, "a1x")));
  }

  C_AH_PLACE* room = anthill->CreateBuildingPlace(0, 0, CAMP, 1);
  ASSERT_NE(room, nullptr);
  room->ConstructionStep(WorkerIn(0));
  ASSERT_NE(room->AnimationPlaceBuilding, nullptr);
  int seen[3] = {0, 0, 0};
  for (int i = 0; i < 60; ++i) {
    ASSERT_EQ(JobPointOnModel(*anthill, 0, &point), 0);
    const char* names[3] = {"a1", "a2", "a3"};
    int found = -1;
    for (int n = 0; n < 3; ++n)
      if (same(point, at(room, names[n]))) found = n;
    // A point on a4, or on any node but the three, matches no name and stops the test here.
    ASSERT_NE(found, -1) << "a point off the three nodes: " << point.x << " " << point.y << " " << point.z;
    ++seen[found];
  }
  // 60 picks over three nodes make about 20 each; more than 5 shows that every node is really in
  // use without asking for an even spread.
  for (int n = 0; n < 3; ++n) EXPECT_GT(seen[n], 5) << n;
}

}  // namespace

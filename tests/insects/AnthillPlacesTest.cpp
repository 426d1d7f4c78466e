// Groups in an anthill's places: the place a group is filed in as its members walk,
// the group leaving it, the point a member picks in its place, what a group sees
// across the anthill's entrance, and how it chooses to close in on its target.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Junction.h"
#include "anthill/Place.h"
#include "anthill/RoomFeatures.h"
#include "anthill/TheAnthills.h"
#include "core/IniVariables.h"
#include "core/Random.h"
#include "insects/ElementGroupe.h"
#include "render/S3DEngine.h"
#include "tests/world/GroupsFixture.h"
#include "world/GroupPaths.h"

namespace {

// Builds a small anthill of two rooms joined by a corridor and checks how groups behave in it: the
// place they are filed in, the points their members walk to, whom they see through the entrance
// and how they close in on a target. The fixture makes the places and hands out fighter groups at
// world points; a group made at a place's coordinates is filed there, and Holds looks it up in the
// place's own register. Tests set fields by hand instead of running the game, then make one call
// and read the result. Each test deletes its groups or takes them out of the world itself.
bool Holds(const C_AH_PLACE* place, const ObjetMonde* group) {
  const C_SLOTLIST<ObjetMonde*>* list = place->lpInsectRegister;
  for (int32_t slot = list->GetFirstSlot(); slot != -1; slot = list->GetNextSlot(slot))
    if (*list->C_SLOTLIST_GetPointeurOnSlot(slot) == group) return true;
  return false;
}

// Camp 0's anthill far off the map, its entrance room 0, the corridor leaving room 0
// by its first link and the room at the corridor's far end; every room 40 units wide.
class AnthillPlacesTest : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    CreateRandomTableFromSeed(1);  // the same draws at every run
    C_INSECT_FEATURES* f = lpInsecteTypes->lpFeatures[CLASS];
    f->MaxUnit = 20;
    f->vie = 30;
    // The sight tests put their targets at 250 and 350, on either side of this range.
    f->VisibilityRange = 300;
    model.iClasse = CLASS;
    // Indoor is a global tuning value that scales the radius members pick their points in; the old
    // value is kept for TearDown.
    indoor = IniVariables.Indoor;
    IniVariables.Indoor = 1.0f;
    // The tests look the anthill up as number 0 and count it as camp 0's, so any other number
    // stops the set-up here.
    ASSERT_EQ(lpTheAnthills->CreateAnthill(5, 5, ORIGIN, ORIGIN, 0), 0);
    anthill = lpTheAnthills->GetAnthill(0);
    anthill->iMapX = anthill->iMapY = 5;
    anthill->OrigineAH[0] = anthill->OrigineAH[1] = ORIGIN;
    // Lattice place 0 is the way in and out, which makes the first room built below the entrance
    // room.
    anthill->InAndOutPlaceID = 0;
    const C_AH_JUNCTION* link = nullptr;
    // Not every link of a lattice place need exist, so the first one that does is taken. It names
    // both places still to build: Adjacent is the corridor, OtherSide the room beyond it.
    for (int32_t i = 0; i < NB_JUNCTIONS && !link; ++i) link = lpTheAnthills->GetLatticePlace(0)->GetJunction(i);
    ASSERT_NE(link, nullptr);
    features.Radius = 40.0f;
    room = Build(0, 0);
    far = Build(link->OtherSide, 0);
    corridor = Build(link->Adjacent, ROOM_CODE_CORRIDOR);
    ASSERT_TRUE(room && far && corridor);
    ASSERT_TRUE(corridor->IsCorridor());
  }
  void TearDown() override {
    IniVariables.Indoor = indoor;
    FreeRandomTable();
    GroupsFixture::TearDown();
  }
  // Only rooms get the shared features; a corridor has no use for the radius here, as its points
  // lie along the line between its doors. A place that could not be made comes back null and is
  // caught by the check in SetUp.
  C_AH_PLACE* Build(int32_t index, int32_t code) {
    C_AH_PLACE* place = anthill->CreateBuiltPlace(index, code, 0, 1, -1.0f);
    if (place && place->IsRoom()) place->Features = &features;
    return place;
  }
  // A fighter group made by the factory at a world point.
  GroupeDravonel* Fighters(int32_t count, float x, float y, int32_t camp = 0) {
    // The group keeps using the fixture's model through a pointer, so it must be gone before the
    // fixture is.
    S_GROUP_CREATION record;
    record.camp = camp;
    record.x = x;
    record.y = y;
    record.count = count;
    record.lpModel = &model;
    GroupeDravonel* g = CreateGroup(GROUP_FIGHTERS, CLASS, &record);
    g->iRace = 5;
    return g;
  }
  GroupeDravonel* FightersIn(const C_AH_PLACE* place, int32_t count, int32_t camp = 0) {
    // A place's x and y are relative to the anthill's origin, so the origin is added to get a
    // world point.
    return Fighters(count, ORIGIN + place->x, ORIGIN + place->y, camp);
  }
  // Setting the position alone would not refile anything: UpdatePlace is the step that finds the
  // member's new place and moves its group along.
  static void WalkInto(ElementGroupe* m, float x, float y) {
    m->x = x;
    m->y = y;
    m->UpdatePlace(x, y);
  }

  // Far from the surface points used below (500 to 1550), so no surface group can stand in a room
  // by accident. At this size neighbouring floats are about 0.004 apart, which is why the distance
  // checks allow small tolerances.
  static constexpr float ORIGIN = 60000.0f;
  DefObjet3D model{};
  // The rooms point at this one record, so changing its radius would change it for both of them.
  C_AH_ROOM_FEATURES features;
  float indoor = 1.0f;
  C_AH_ANTHILL* anthill = nullptr;
  C_AH_PLACE* room = nullptr;
  C_AH_PLACE* far = nullptr;
  C_AH_PLACE* corridor = nullptr;
};

// ---------------------------------------------------------------------------------
// The place of a group

TEST_F(AnthillPlacesTest, AGroupIsFiledInThePlaceItsMembersLastWalkedInto) {
  GroupeDravonel* g = FightersIn(room, 2);
  std::vector<ElementGroupe*> members = MembersOf(g);
  // iSituation is 1 inside an anthill, 0 on the surface and -2 once the group has been taken out
  // of its location to board a carrier.
  ASSERT_EQ(g->iSituation, 1);
  EXPECT_EQ(members[0]->iSituation_Index, room->INT_ID);
  EXPECT_EQ(g->iSituation_Index, room->INT_ID);
  EXPECT_TRUE(Holds(room, g));

  // One member walks into the far room: the group follows it there.
  WalkInto(members[1], ORIGIN + far->x, ORIGIN + far->y);
  EXPECT_EQ(members[1]->iSituation_Index, far->INT_ID);
  EXPECT_EQ(g->iSituation_Index, far->INT_ID);
  EXPECT_EQ(g->Old_iSituation_Index, room->INT_ID);
  EXPECT_TRUE(Holds(far, g));
  EXPECT_FALSE(Holds(room, g));
  // Walking about inside its own room changes nothing.
  WalkInto(members[0], ORIGIN + room->x + 3.0f, ORIGIN + room->y);
  EXPECT_EQ(g->iSituation_Index, far->INT_ID);

  // Out of the anthill the group is in no place; a group that dies out leaves its place.
  g->LeaveAnthill(0);
  EXPECT_EQ(g->iSituation, 0);
  EXPECT_EQ(g->iSituation_Index, -1);
  EXPECT_FALSE(Holds(far, g));
  GroupeDravonel* other = FightersIn(corridor, 1);
  ASSERT_TRUE(Holds(corridor, other));
  other->RemoveFromWorld();
  EXPECT_FALSE(Holds(corridor, other));
  EXPECT_EQ(other->iSituation_Index, -1);
  // Boarding a carrier takes it out of its place too.
  GroupeDravonel* rider = FightersIn(room, 1);
  // Unlike leaving the anthill, this must not file the group as standing on the surface.
  rider->RemoveFromLocation();
  EXPECT_FALSE(Holds(room, rider));
  EXPECT_EQ(rider->iSituation, -2);
  delete rider;
  delete g;
}

// ---------------------------------------------------------------------------------
// A point in the member's place

TEST_F(AnthillPlacesTest, AMemberPicksAPointOfItsRoomWithinTheRoomsRadius) {
  GroupeDravonel* g = FightersIn(room, 3);
  ElementGroupe* m = MembersOf(g)[0];
  ASSERT_EQ(m->iSituation_Index, room->INT_ID);
  const float cx = ORIGIN + room->x, cy = ORIGIN + room->y;
  struct Case {
    const char* what;
    // The radius used is the smaller of the room's radius and a little under the group's spread,
    // scaled by Indoor: 40 x 1 in the first case, 9.9 x 2 = 19.8 in the second.
    float spread, indoor, radius;
  } cases[] = {
      {"the room's own radius", 100.0f, 1.0f, 40.0f},
      {"a group spread less than the room", 10.0f, 2.0f, 2.0f * 9.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g->fSpreadRadius = c.spread;
    IniVariables.Indoor = c.indoor;
    std::set<int> rings;
    for (int i = 0; i < 64; ++i) {
      // State, pause and saved state are spoiled before every draw, so each pass proves that the
      // call itself sets the member moving, ends its pause and forgets the melee it was to return
      // to.
      m->status = STATE_IDLE;
      m->iPauseTimer = 5;
      m->iSavedState = STATE_MELEE;
      m->ChooseTargetInPlace();
      EXPECT_EQ(m->status, STATE_MOVING);
      EXPECT_EQ(m->iPauseTimer, 0);
      EXPECT_EQ(m->iSavedState, STATE_IDLE);
      EXPECT_EQ(m->SteerTarget[0], m->Destination[0]);
      EXPECT_EQ(m->SavedTarget[1], m->Destination[1]);
      const float d = std::hypot(m->Destination[0] - cx, m->Destination[1] - cy);
      ASSERT_LE(d, c.radius + 0.01f);
      // Sixteen rings of a fifteenth of the radius.
      const float ring = d * 15.0f / c.radius;
      EXPECT_NEAR(ring, std::round(ring), 0.02f);
      rings.insert(static_cast<int>(std::round(ring)));
    }
    // The random table is made from a fixed seed, so this count is the same at every run and
    // cannot fail by bad luck.
    EXPECT_GT(rings.size(), 4u) << "the points spread over the room";
  }

  // A lone member only stands still.
  GroupeDravonel* lone = FightersIn(room, 1);
  ElementGroupe* one = MembersOf(lone)[0];
  one->status = STATE_MOVING;
  one->Destination[0] = 12.0f;
  one->ChooseTargetInPlace();
  EXPECT_EQ(one->status, STATE_IDLE);
  EXPECT_EQ(one->Destination[0], 12.0f);
  delete lone;
  delete g;
}

TEST_F(AnthillPlacesTest, AMemberInACorridorPicksAPointAlongItsMiddle) {
  GroupeDravonel* g = FightersIn(corridor, 2);
  ElementGroupe* m = MembersOf(g)[0];
  ASSERT_EQ(m->iSituation_Index, corridor->INT_ID);
  const C_AH_JUNCTION* a = corridor->GetJunction(0);
  const C_AH_JUNCTION* b = corridor->GetJunction(1);
  const float ax = ORIGIN + a->DoorX, ay = ORIGIN + a->DoorY;
  const float vx = b->DoorX - a->DoorX, vy = b->DoorY - a->DoorY;
  ASSERT_GT(std::hypot(vx, vy), 10.0f);
  // The fraction t is worked out on the axis where the doors lie further apart, because on the
  // other one the difference may be zero and the division would fail.
  const bool alongX = std::fabs(vx) > std::fabs(vy);
  std::set<int> steps;
  for (int i = 0; i < 64; ++i) {
    m->ChooseTargetInPlace();
    const float t = alongX ? (m->Destination[0] - ax) / vx : (m->Destination[1] - ay) / vy;
    // On the line between the two ends, from 0.4 of the way in steps of 1/103.
    EXPECT_NEAR(m->Destination[0], ax + t * vx, 0.05f);
    EXPECT_NEAR(m->Destination[1], ay + t * vy, 0.05f);
    // Steps 0 to 31 put t between 0.4 and 0.4 + 31/103, about 0.70, so members keep to the middle
    // stretch and away from both doors.
    const float step = (t - 0.4f) * 103.0f;
    EXPECT_NEAR(step, std::round(step), 0.05f);
    EXPECT_GE(std::round(step), 0.0f);
    EXPECT_LE(std::round(step), 31.0f);
    steps.insert(static_cast<int>(std::round(step)));
  }
  EXPECT_GT(steps.size(), 4u);
  delete g;
}

TEST_F(AnthillPlacesTest, PastTheLastWaypointAMemberTakesAPointInItsRoomUnlessItAttacks) {
  for (const bool attacking : {false, true}) {
    SCOPED_TRACE(attacking ? "attacking" : "moving");
    GroupeDravonel* g = FightersIn(room, 2);
    // Wider than the room, so the room's radius of 40 is the limit that counts.
    g->fSpreadRadius = 100.0f;
    GroupeDravonel* enemy = FightersIn(room, 1, 9);
    // The order takes its target as a float, hence the cast of the enemy's number.
    if (attacking) g->SetCodedAction(ORDER_ATTACK, LEVEL_PLAYER, static_cast<float>(enemy->Id), 0, 0);
    g->iCurrentAction = attacking ? LEVEL_PLAYER : 0;
    const float px = ORIGIN + room->x, py = ORIGIN + room->y;
    // The single waypoint is the room's centre, where the members already stand. StepWaypoints
    // thus finds it reached with nothing after it, which is the moment under test.
    g->WayPoint.AddPlacePoint(px, py, 0, room->INT_ID, -1);
    for (ElementGroupe* m : MembersOf(g)) {
      m->x = px, m->y = py;
      m->bNewMove = 1;
      m->iWayPointIndex = -1;
      m->Destination[0] = px, m->Destination[1] = py;
    }
    g->StepWaypoints();
    int moved = 0;
    for (ElementGroupe* m : MembersOf(g)) {
      EXPECT_EQ(m->iWayPointIndex, -1);
      const float d = std::hypot(m->Destination[0] - px, m->Destination[1] - py);
      EXPECT_LE(d, 40.01f);
      // A member may draw ring 0, the centre itself, and so have no distance to go. That is why
      // the test asks for at least one mover and not for both.
      moved += m->status == STATE_MOVING && d > 0.0f;
    }
    if (attacking) {
      EXPECT_EQ(moved, 0) << "the attackers stay on their target's trail";
    } else {
      EXPECT_GT(moved, 0);
    }
    delete enemy;
    delete g;
  }
}

// ---------------------------------------------------------------------------------
// Seeing across the entrance

TEST_F(AnthillPlacesTest, AcrossTheEntranceOnlyTheJoinedPlacesAndTheWayOutAreSeen) {
  // Camp 0 owns the anthill and the targets, camp 1 the watchers. Both numbers are checked because
  // the groups below are made with them.
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 1);
  // The way out of camp 0's anthill is its entrance cell (5, 5) on the map.
  const float outX = 500.0f, outY = 500.0f;
  enum { SURFACE = -1 };
  struct Case {
    const char* what;
    // The watcher and its target are on opposite sides of the entrance in every case; targetX is
    // read only when the target is on the surface.
    int32_t watcherPlace;  // SURFACE, or a place of the anthill
    int32_t targetPlace;
    float targetX;  // a surface target's distance east of the way out
    bool wildWatcher, wildTarget, computerWatcher;
    bool seen;
  };
  const int32_t R = room->INT_ID, C = corridor->INT_ID, F = far->INT_ID;
  // Looking in, only the corridor joined to the entrance room is seen, not that room nor the one
  // beyond. Range plays no part there: the watcher at (1200, 1200) is about 990 from the way out,
  // with a sight of 300. Looking out, the distance from the way out counts, so 250 is seen and 350
  // is not. Wild groups and computer camps get no sight across at all.
  const Case cases[] = {
      {"a target in a place joined to the entrance", SURFACE, C, 0, false, false, false, true},
      {"a target in the entrance place itself", SURFACE, R, 0, false, false, false, false},
      {"a target deeper in", SURFACE, F, 0, false, false, false, false},
      {"a wild watcher", SURFACE, C, 0, true, false, false, false},
      {"a wild target", SURFACE, C, 0, false, true, false, false},
      {"a computer camp's watcher", SURFACE, C, 0, false, false, true, false},
      {"from inside, a target near the way out", F, SURFACE, 250, false, false, false, true},
      {"from inside, a target out of range", F, SURFACE, 350, false, false, false, false},
      {"from inside, a computer camp's watcher", R, SURFACE, 100, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GroupeDravonel* watcher =
        c.watcherPlace == SURFACE ? Fighters(1, 1200, 1200, 1) : FightersIn(anthill->GetPlace(c.watcherPlace), 1, 1);
    GroupeDravonel* target = c.targetPlace == SURFACE ? Fighters(1, outX + c.targetX, outY, 0)
                                                      : FightersIn(anthill->GetPlace(c.targetPlace), 1, 0);
    // If both groups ended up on the same side, the ordinary sight rules would answer and the case
    // would prove nothing about the entrance.
    ASSERT_EQ(target->iSituation, c.targetPlace == SURFACE ? 0 : 1);
    ASSERT_NE(watcher->iSituation, target->iSituation);
    // No game step runs here to work out the target's centre, so it is set to the group's position
    // by hand.
    target->Barycentre[0] = target->Position[0];
    target->Barycentre[1] = target->Position[1];
    if (c.wildWatcher) watcher->SetKindFlag(KIND_PREY_PREDATOR);
    if (c.wildTarget) target->SetKindFlag(KIND_PREY_PREDATOR);
    // The camp outlives the case, so its type is written every time and not only for the computer
    // camp's cases.
    lpTheCamps->GetCivilizedCamp(1)->iCampType = c.computerWatcher ? CAMP_COMPUTER : CAMP_HUMAN;
    EXPECT_EQ(watcher->CanSeeTarget(target->Id), c.seen);
    target->RemoveFromWorld();
    watcher->RemoveFromWorld();
  }
  lpTheCamps->GetCivilizedCamp(1)->iCampType = CAMP_HUMAN;
  // Camp 0 sees into its own anthill wherever it stands.
  GroupeDravonel* owner = Fighters(1, 1200, 1200, 0);
  // The same far room that hid its group from camp 1's watcher above; only the owner of the
  // anthill sees this deep.
  GroupeDravonel* deep = FightersIn(far, 1, 1);
  EXPECT_TRUE(owner->CanSeeTarget(deep->Id));
  delete deep;
  delete owner;
}

// ---------------------------------------------------------------------------------
// The approach

TEST_F(AnthillPlacesTest, TheApproachFollowsTheExpectedDamagesTheDistanceAndTheGround) {
  // Names for the numbers ChooseApproach returns.
  enum { WALK = 0, CHARGE = 1, FIRE = 2 };
  const int32_t savedDistance = IniVariables.MINIMAL_FIRE_DISTANCE;
  // The distances below are chosen around this limit: 100 is far enough to fire or charge, 40 and
  // 10 are too near.
  IniVariables.MINIMAL_FIRE_DISTANCE = 50;
  struct Case {
    const char* what;
    int32_t melee, charge, fire;
    bool canFire;
    float distance, below;  // this group's height under the target's
    bool flyingTarget, network;
    int expected;
  };
  // The strongest attack is tried, and if it is ruled out the group walks; it does not fall back
  // on the second best. A class that cannot fire thus walks even though its charge (20) beats its
  // melee (10). A tie between charge and melee goes to the charge. A flying target is shot at even
  // from 10 away with fire the weakest. Standing 20 below the target stops a charge, except in a
  // network game.
  const Case cases[] = {
      {"fire best, far off", 10, 20, 30, true, 100, 0, false, false, FIRE},
      {"fire best but too near", 10, 20, 30, true, 40, 0, false, false, WALK},
      {"fire best for a class that cannot fire", 10, 20, 30, false, 100, 0, false, false, WALK},
      {"a flying target is shot at", 30, 20, 10, true, 10, 0, true, false, FIRE},
      {"charge best, far off", 10, 30, 20, true, 100, 0, false, false, CHARGE},
      {"charge as good as melee", 30, 30, 20, true, 100, 0, false, false, CHARGE},
      {"charge best, too near", 10, 30, 20, true, 40, 0, false, false, WALK},
      {"charge best, far below the target", 10, 30, 20, true, 100, 20, false, false, WALK},
      {"charge best, far below, network game", 10, 30, 20, true, 100, 20, false, true, CHARGE},
      {"melee best", 30, 20, 10, true, 100, 0, false, false, WALK},
  };
  C_INSECT_FEATURES* f = lpInsecteTypes->lpFeatures[CLASS];
  // Impact and shield are the same for all three attacks, so the expected damages rank exactly as
  // the powers given in each case.
  f->corps_a_corps_impact = f->charge_impact = f->tir_impact = 100;
  f->corps_a_corps_bouclier = f->charge_bouclier = f->tir_bouclier = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The network game is opened before the groups are made and closed after they are deleted, so
    // the next case starts as a local game again.
    if (c.network) StartNetworkGame(0, 2);
    f->corps_a_corps_puissance = c.melee;
    f->charge_puissance = c.charge;
    f->tir_puissance = c.fire;
    f->competence_tirer = c.canFire ? 1 : 0;
    GroupeDravonel* g = Fighters(1, 1000, 1000, 0);
    GroupeDravonel* target = Fighters(1, 1000 + c.distance, 1000, 9);
    g->Position[0] = 1000, g->Position[1] = 1000, g->Position[2] = 0;
    // The third coordinate is the height: this group is at 0, so the target's height is how far
    // below it the group stands.
    target->Position[0] = 1000 + c.distance, target->Position[1] = 1000, target->Position[2] = c.below;
    MembersOf(target)[0]->bFlying = c.flyingTarget ? 1 : 0;
    g->iTargetID = target->Id;
    EXPECT_EQ(g->ChooseApproach(), c.expected);
    delete target;
    delete g;
    if (c.network) ClosePackReseau();
  }
  IniVariables.MINIMAL_FIRE_DISTANCE = savedDistance;
}

}  // namespace

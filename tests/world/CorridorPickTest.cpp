// Pointing at a door for a guarding group: the engine's pick under the screen point
// names the anthill, the place and its nearest open door; a corridor is held from the
// room at its far end.
#include <gtest/gtest.h>

#include <memory>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/anthill/PlaceFixture.h"
#include "world/CorridorBlocking.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"

namespace {

// Camp 3's anthill with room R, the corridor C of its first door and the room B at
// the corridor's far end, every door of the link open; an engine camera looking
// straight down and a crate under it for the pick to hit; a group of camp 3.
class CorridorPickTest : public PlaceFixture {
 protected:
  void SetUp() override {
    PlaceFixture::SetUp();
    if (HasFatalFailure()) return;
    level.iSize = 64;
    terrain.lpNiveau = &level;
    sol = &terrain;
    Objet_Monde__InitPack();
    InitPackObjetMonde();
    InitPackMonde();
    folder.Write("box.o3d", render3d_test::ModelFile("material m 1 2 3\nbox crate - m 0 0 0 10 10 10\n"));
    engineCamera = V3e_Scene_Create_Camera(Scene());
    V3e_Camera_Set_Fov(engineCamera, 60.0f);
    V3e_Scene_Set_Active_Camera(Scene(), engineCamera);

    const C_AH_PATTERN_OF_PLACE* r = lpTheAnthills->GetLatticePlace(R);
    for (int32_t j = 0; j < NB_JUNCTIONS && C < 0; ++j)
      if (const C_AH_JUNCTION* link = r->GetJunction(j); link && link->Adjacent >= 0 && link->OtherSide >= 0) {
        C = link->Adjacent;
        B = link->OtherSide;
        doorR = j;
      }
    ASSERT_GE(C, 0);
    for (int32_t index : {R, B}) ASSERT_NE(anthill->CreateBuiltPlace(index, 1, CAMP, 1, 100.0f), nullptr);
    ASSERT_NE(anthill->CreateBuiltPlace(C, ROOM_CODE_CORRIDOR, CAMP, 1, 100.0f), nullptr);
    for (int32_t index : {R, B, C})
      for (int32_t j = 0; j < NB_JUNCTIONS; ++j)
        if (C_AH_JUNCTION* link = anthill->GetBuiltPlace(index)->GetJunction(j))
          if (link->Adjacent == R || link->Adjacent == B || link->Adjacent == C) {
            link->StateTemp = C_AH_JUNCTION::STATE_BUILT;
            if (index == B && link->Adjacent == C) doorB = j;
          }
    ASSERT_GE(doorB, 0);

    S_GROUP_CREATION record;
    record.camp = CAMP;
    group = new GroupeDravonel(&record);
    blocking.SetGroup(group);
  }
  void TearDown() override {
    crate.reset();
    if (monde) {
      monde->DeleteScheduledObjects();
      monde->DeleteObjetsMonde();
      ClosePackMonde();
    }
    sol = nullptr;
    PlaceFixture::TearDown();
  }
  // The camera above a world point, the crate on it; the pick at the view's centre.
  int32_t PickAt(float x, float y) {
    V3E_VECTOR eye{x, y - 1.0f, 600.0f, 0.0f}, target{x, y, 0.0f, 0.0f};
    V3e_Camera_Set_Position(engineCamera, &eye);
    V3e_Camera_Set_Target(engineCamera, &target);
    V3e_Camera_Make_Matrix(engineCamera);
    crate = std::make_unique<ObjetSarvek3D>("box.o3d");
    crate->SetPosition(x, y, 100.0f);
    crate->Unhide(1);
    return blocking.PickDoor(static_cast<int32_t>(Scene()->viewX + Scene()->viewWidth / 2),
                             static_cast<int32_t>(Scene()->viewY + Scene()->viewHeight / 2));
  }
  // An anthill-local point a few units from place `from` toward place `to`, in world units.
  void Toward(int32_t from, int32_t to, float* x, float* y) const {
    const C_AH_PATTERN_OF_PLACE* a = lpTheAnthills->GetLatticePlace(from);
    const C_AH_PATTERN_OF_PLACE* b = lpTheAnthills->GetLatticePlace(to);
    *x = OX + a->x + 0.05f * (b->x - a->x);
    *y = OY + a->y + 0.05f * (b->y - a->y);
  }

  static constexpr int32_t R = 10;
  int32_t C = -1, B = -1, doorR = -1, doorB = -1;
  Niveau level;
  Terrain terrain;
  V3E_CAMERA* engineCamera = nullptr;
  std::unique_ptr<ObjetSarvek3D> crate;
  GroupeDravonel* group = nullptr;
  C_CORRIDOR_BLOCKING_MODE blocking;
};

TEST_F(CorridorPickTest, ARoomGivesItsNearestOpenDoorAndACorridorTheFarRoomsDoor) {
  float x = 0.0f, y = 0.0f;
  Toward(R, B, &x, &y);
  ASSERT_EQ(anthill->GetBuiltPlaceAt(x - OX, y - OY), R);
  ASSERT_EQ(PickAt(x, y), 1);
  EXPECT_EQ(blocking.GetAnthillIndex(), CAMP);
  EXPECT_EQ(blocking.GetPlaceIndex(), R);
  EXPECT_EQ(blocking.GetDoorIndex(), doorR);

  // In the corridor, toward B: the door is B's, toward the corridor.
  Toward(C, B, &x, &y);
  ASSERT_EQ(anthill->GetBuiltPlaceAt(x - OX, y - OY), C);
  ASSERT_EQ(PickAt(x, y), 1);
  EXPECT_EQ(blocking.GetPlaceIndex(), B);
  EXPECT_EQ(blocking.GetDoorIndex(), doorB);
}

TEST_F(CorridorPickTest, AnotherCampsAnthillAClosedDoorOrNoAnthillNearChooseNothing) {
  float x = 0.0f, y = 0.0f;
  Toward(R, B, &x, &y);
  ASSERT_EQ(PickAt(x, y), 1);
  // Another camp's group: refused, and the record keeps its door.
  group->Camp = CAMP + 1;
  EXPECT_EQ(PickAt(x, y), 0);
  group->Camp = CAMP;
  EXPECT_EQ(blocking.GetPlaceIndex(), R);
  // 2700 units and more from the anthill's origin: no anthill.
  EXPECT_EQ(PickAt(OX + 2700.0f, OY), 0);
  EXPECT_EQ(PickAt(OX + 2690.0f, OY), 0);  // an anthill, but no place there
  // The door closed: nothing.
  anthill->GetBuiltPlace(R)->GetJunction(doorR)->StateTemp = C_AH_JUNCTION::STATE_BUILDING;
  EXPECT_EQ(PickAt(x, y), 0);
  EXPECT_EQ(blocking.GetDoorIndex(), doorR);
}

}  // namespace

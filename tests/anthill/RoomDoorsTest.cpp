// A room's doors: the parts of its model that cover or open each of its openings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "anthill/Room.h"
#include "render/ObjetSarvek3D.h"
#include "tests/anthill/PlaceFixture.h"

namespace {

class RoomDoorsTest : public PlaceFixture {
 protected:
  // Whether the part of the room's model of that name shows.
  bool Shown(const C_AH_ROOM* room, const char* name) const {
    V3E_OBJECT* part = room->Model->FindNode(name);
    EXPECT_NE(part, nullptr) << name;
    return part && !V3e_Object_Is_Hidden(part);
  }
};

TEST_F(RoomDoorsTest, AnOpeningShowsItsCoverWhenClosedAndItsPassageWhenOpen) {
  std::string model = "material earth 120 90 60\nnode room - 0 0 0\n";
  for (const char* part : {"rca1", "rco1", "rso1", "rca2", "rco2", "rso2"})
    model += std::string("box ") + part + " room earth 0 0 0 2 2 2\n";
  folder.Write("O3D/door.o3d", render3d_test::ModelFile(model));
  C_AH_ROOM* room = dynamic_cast<C_AH_ROOM*>(anthill->CreateBuiltPlace(5, 6, CAMP, 1, -1.0f));
  ASSERT_NE(room, nullptr);
  room->Model = new ObjetSarvek3D(".\\O3D\\door.o3d");
  const float doors[3][2] = {{0.0f, -60.0f}, {52.0f, 30.0f}, {-52.0f, 30.0f}};
  std::memcpy(room->DoorPoints, doors, sizeof doors);

  room->ResetDoorParts();
  for (const char* cover : {"rca1", "rca2"}) EXPECT_TRUE(Shown(room, cover));
  for (const char* passage : {"rco1", "rso1", "rco2", "rso2"}) EXPECT_FALSE(Shown(room, passage));

  room->SetDoor(0, 1.0f, -55.0f);  // opening 0 has no parts
  EXPECT_TRUE(Shown(room, "rca1"));
  EXPECT_TRUE(Shown(room, "rca2"));
  room->SetDoor(0, 50.0f, 28.0f);  // opening 1 opens
  EXPECT_FALSE(Shown(room, "rca1"));
  EXPECT_TRUE(Shown(room, "rco1"));
  EXPECT_TRUE(Shown(room, "rso1"));
  EXPECT_TRUE(Shown(room, "rca2"));
  EXPECT_FALSE(Shown(room, "rco2"));
  room->SetDoor(1, 50.0f, 28.0f);  // and closes
  EXPECT_TRUE(Shown(room, "rca1"));
  EXPECT_FALSE(Shown(room, "rco1"));
  EXPECT_FALSE(Shown(room, "rso1"));
}

}  // namespace

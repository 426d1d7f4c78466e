// Lights: their fields and which objects each one lights.
#include <random>
#include <set>
#include <vector>

#include "tests/platform/engine3d_fixture.h"

namespace engine3d_test {
namespace {

TEST_F(Engine3d, LightFieldsAreKept) {
  V3E_LIGHT* light = V3e_Scene_Create_Light(scene);
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->type, V3E_LIGHT_POINT);
  EXPECT_EQ(light->hidden, 1);
  V3e_Light_Create_Spot(light);
  V3e_Light_Set_Color(light, 10, 20, 30);
  V3e_Light_Set_Multiplier(light, 1.5f);
  V3e_Light_Set_Range(light, 5.0f, 50.0f);
  V3e_Light_Set_Attenuation(light, 1);
  V3e_Light_Set_Hotspot(light, 20.0f);
  V3e_Light_Set_Falloff(light, 40.0f);
  V3e_Light_Set_Global_Position(light, 1, 2, 3);
  V3e_Light_Unhide(light);
  EXPECT_EQ(light->type, V3E_LIGHT_SPOT);
  EXPECT_EQ(light->hidden, 0);
  EXPECT_EQ(light->g, 20);
  EXPECT_FLOAT_EQ(V3e_Light_Get_Multiplier(light), 1.5f);
  EXPECT_FLOAT_EQ(light->outerRange, 50.0f);
  EXPECT_EQ(light->attenuation, 1);
  EXPECT_FLOAT_EQ(light->falloff, 40.0f);
  V3E_VECTOR p;
  V3e_Light_Get_Global_Position(light, &p);
  EXPECT_FLOAT_EQ(p.z, 3.0f);
  V3e_Light_Set_Local_Position(light, 4, 5, 6);
  V3e_Light_Get_Global_Position(light, &p);
  EXPECT_FLOAT_EQ(p.x, 4.0f);
  V3e_Scene_Set_Ambient_Light(scene, 255, 128, 0);
  EXPECT_EQ(scene->ambientG, 128);
  V3e_Light_Release(light);
  EXPECT_EQ(scene->lights, nullptr);
}

TEST_F(Engine3d, IncludeAndExcludeOneObjectOrAll) {
  V3E_OBJECT* worker = V3e_Load_Sdk_o3d(scene, "worker.o3d");
  V3E_OBJECT* room = V3e_Load_Sdk_o3d(scene, "room.o3d");
  V3E_OBJECT* thorax = V3e_Object_Find_Node(worker, "body_thorax");
  V3E_OBJECT* leg = V3e_Object_Find_Node(worker, "body_leg1");
  V3E_LIGHT* a = V3e_Scene_Create_Light(scene);
  V3E_LIGHT* b = V3e_Scene_Create_Light(scene);

  // A new light lights nothing.
  EXPECT_FALSE(V3e_Light_Is_Object_Included(a, worker));

  V3e_Light_Include_Object(a, worker, 0);
  EXPECT_TRUE(V3e_Light_Is_Object_Included(a, worker));
  EXPECT_FALSE(V3e_Light_Is_Object_Included(a, thorax));

  V3e_Light_Include_Object(a, worker, 1);
  V3e_Light_Include_Object(a, worker, 1);  // twice is once
  EXPECT_TRUE(V3e_Light_Is_Object_Included(a, leg));
  EXPECT_EQ(a->includedCount, 11);
  V3e_Light_Exclude_Object(a, thorax, 1);
  EXPECT_FALSE(V3e_Light_Is_Object_Included(a, thorax));
  EXPECT_FALSE(V3e_Light_Is_Object_Included(a, leg));
  EXPECT_TRUE(V3e_Light_Is_Object_Included(a, V3e_Object_Find_Node(worker, "body_abdomen")));
  EXPECT_FALSE(V3e_Light_Is_Object_Included(b, worker));

  // Everything but the excluded ones, including objects loaded later.
  V3e_Light_Include_Scene_All_Object(b);
  V3e_Light_Exclude_Object(b, room, 1);
  V3E_OBJECT* later = V3e_Load_Sdk_o3d(scene, "room.o3d");
  EXPECT_TRUE(V3e_Light_Is_Object_Included(b, leg));
  EXPECT_TRUE(V3e_Light_Is_Object_Included(b, later->child));
  EXPECT_FALSE(V3e_Light_Is_Object_Included(b, V3e_Object_Find_Node(room, "cargo")));
  V3e_Light_Include_Object(b, room, 0);
  EXPECT_TRUE(V3e_Light_Is_Object_Included(b, room));
  V3e_Light_Exclude_Scene_All_Object(b);
  EXPECT_FALSE(V3e_Light_Is_Object_Included(b, leg));
  EXPECT_EQ(b->includedCount, 0);

  // Every light of the scene at once.
  V3e_Scene_All_Light_Include_Object(scene, room);
  EXPECT_TRUE(V3e_Light_Is_Object_Included(a, V3e_Object_Find_Node(room, "cargo")));
  EXPECT_TRUE(V3e_Light_Is_Object_Included(b, V3e_Object_Find_Node(room, "cargo")));
  V3e_Scene_All_Light_Exclude_Object(scene, room);
  EXPECT_FALSE(V3e_Light_Is_Object_Included(a, room));
  EXPECT_FALSE(V3e_Light_Is_Object_Included(b, V3e_Object_Find_Node(room, "cargo")));

  // A released object leaves every light: nothing dangles.
  int before = a->includedCount;
  V3e_Object_Release(worker);
  EXPECT_EQ(a->includedCount, before - 4);  // worker, body, head, abdomen: the rest was excluded
  for (int i = 0; i < a->includedCount; ++i) EXPECT_NE(a->included[i]->scene, nullptr);
  // Null objects are ignored.
  V3e_Light_Include_Object(a, nullptr, 1);
  V3e_Light_Exclude_Object(a, nullptr, 1);
}

// Thousands of nodes in and out of a light's list in a random order: the list holds
// each node once, exactly those lit, whatever came and went before.
TEST_F(Engine3d, ALongListOfLitNodesFollowsEveryIncludeAndExclude) {
  std::vector<V3E_OBJECT> nodes(3000);  // no children: each node alone
  V3E_LIGHT* light = V3e_Scene_Create_Light(scene);
  std::set<const V3E_OBJECT*> lit;
  std::mt19937 random(98);
  auto check = [&](int step) {
    ASSERT_EQ(light->includedCount, int(lit.size())) << "step " << step;
    for (int k = 0; k < 8; ++k) {
      const V3E_OBJECT* node = &nodes[random() % nodes.size()];
      ASSERT_EQ(V3e_Light_Is_Object_Included(light, node) != 0, lit.count(node) != 0) << "step " << step;
    }
  };
  for (int step = 0; step < 40000; ++step) {
    // Mostly the first nodes, so that the list both grows long and keeps changing.
    V3E_OBJECT* node = &nodes[random() % (step < 20000 ? nodes.size() : 400)];
    if (random() % 3) {
      V3e_Light_Include_Object(light, node, 0);
      lit.insert(node);
    } else {
      V3e_Light_Exclude_Object(light, node, 0);
      lit.erase(node);
    }
    if (step % 97 == 0) check(step);
    if (step == 30000) {
      V3e_Light_Exclude_Scene_All_Object(light);  // lights nothing again
      lit.clear();
    }
  }
  check(-1);
  EXPECT_EQ(std::set<const V3E_OBJECT*>(light->included, light->included + light->includedCount), lit);
  V3e_Light_Release(light);
}

TEST_F(Engine3d, PrintDrawsTextInsideTheBuffer) {
  const int pitch = 64, rows = 24;
  std::vector<uint16_t> buffer(size_t(pitch * rows), 0);
  V3e_Print("Hi 7", 2, 3, pitch, 0xFFFF, buffer.data());
  int lit = 0, minX = pitch, minY = rows;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < pitch; ++x)
      if (buffer[size_t(y * pitch + x)]) {
        EXPECT_EQ(buffer[size_t(y * pitch + x)], 0xFFFF);
        ++lit;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
      }
  EXPECT_GT(lit, 20);
  EXPECT_GE(minX, 2);
  EXPECT_GE(minY, 3);
  // Text running off the left, the top or the right of the rows is cut there.
  std::vector<uint16_t> small(size_t(8 * 12), 0);
  V3e_Print("WWWWWWWW", -3, -2, 8, 0x1234, small.data());
  EXPECT_NE(std::count(small.begin(), small.end(), 0x1234), 0);
  // A tab or a byte past ASCII has no glyph: it is drawn as a blank.
  std::vector<uint16_t> tab(size_t(pitch * rows), 0), blank(size_t(pitch * rows), 0);
  V3e_Print(
      "A\tB\xE9"
      "C",
      2, 3, pitch, 0xFFFF, tab.data());
  V3e_Print("A B C", 2, 3, pitch, 0xFFFF, blank.data());
  EXPECT_EQ(tab, blank);
}

}  // namespace
}  // namespace engine3d_test

// Animations made by the model writer: frame counts and spline frames moving nodes.
#include <cmath>

#include "tests/platform/engine3d_fixture.h"

namespace engine3d_test {
namespace {

constexpr float kPi = 3.14159265358979f;

// Angle of a node's local x axis about z.
float Heading(const V3E_OBJECT* node) { return std::atan2(node->matrix.m[0][1], node->matrix.m[0][0]); }

TEST_F(Engine3d, WalkAnimationHasItsFrameCountAndSwingsTheLegs) {
  V3E_OBJECT* worker = V3e_Load_Sdk_o3d(scene, "worker.o3d");
  V3E_ANIMATION* walk = V3e_Load_Sdk_a3d(scene, "worker.a3d");
  ASSERT_NE(worker, nullptr);
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(V3e_Animation_Get_Frame_Count(walk), 24);  // "walk 24 25"

  // The animation's tree mirrors the model's.
  V3E_ANIM_NODE* root = V3e_Animation_Get_Root(walk);
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->name, "worker");
  EXPECT_STREQ(root->child->name, "body");
  EXPECT_STREQ(root->child->child->sibling->name, "body_thorax");
  EXPECT_EQ(root->child->child->keyCount, 25);

  V3E_OBJECT* leg1 = V3e_Object_Find_Node(worker, "body_leg1");
  V3E_OBJECT* leg2 = V3e_Object_Find_Node(worker, "body_leg2");
  V3E_ANIM_NODE* track1 = root->child->child->sibling->child;
  ASSERT_STREQ(track1->name, "body_leg1");
  V3E_VECTOR rest = leg1->position;

  // One stride over 24 frames: a quarter in, leg 1 is at +25 degrees, leg 2 at -25.
  struct Case {
    float frame, leg1;
  };
  const float swing = 25.0f * kPi / 180.0f;
  for (const Case& c : {Case{0, 0}, Case{6, swing}, Case{12, 0}, Case{18, -swing}, Case{3, swing * std::sin(kPi / 4)},
                        Case{-5, 0}, Case{500, 0}}) {
    SCOPED_TRACE(c.frame);
    V3e_Spline_Set_Frame(leg1, track1, c.frame, 1, 1);
    EXPECT_NEAR(Heading(leg1), c.leg1, 1e-3f);
    // The position keys hold the rest position of a leg that only turns.
    EXPECT_NEAR(leg1->position.x, rest.x, 1e-5f);
    EXPECT_NEAR(leg1->position.y, rest.y, 1e-5f);
  }
  // Between frames the rotation follows the arc: frame 1.5 lies between 1 and 2.
  V3e_Spline_Set_Frame(leg1, track1, 1.0f, 1, 1);
  float at1 = Heading(leg1);
  V3e_Spline_Set_Frame(leg1, track1, 2.0f, 1, 1);
  float at2 = Heading(leg1);
  V3e_Spline_Set_Frame(leg1, track1, 1.5f, 1, 1);
  EXPECT_GT(Heading(leg1), at1);
  EXPECT_LT(Heading(leg1), at2);

  // The flags choose what is set.
  V3e_Object_Set_Local_Position(leg1, 9, 9, 9);
  V3e_Spline_Set_Frame(leg1, track1, 6, 0, 1);
  EXPECT_FLOAT_EQ(leg1->position.x, 9.0f);
  V3e_Spline_Set_Frame(leg1, track1, 18, 1, 0);
  EXPECT_NEAR(Heading(leg1), swing, 1e-3f);
  EXPECT_NEAR(leg1->position.x, rest.x, 1e-5f);

  // On the whole object every leg takes the frame; the object node keeps its place.
  V3e_Object_Set_Local_Position(worker, 300, 400, 5);
  V3e_Object_Set_Frame(worker, walk, 6);
  EXPECT_NEAR(Heading(leg1), swing, 1e-3f);
  EXPECT_NEAR(Heading(leg2), -swing, 1e-3f);
  EXPECT_FLOAT_EQ(worker->position.x, 300.0f);
  // The leg's foot moves with it in the world.
  V3E_VECTOR before, after;
  V3E_MATRIX m;
  V3e_Object_Get_Global_Matrix(leg1, &m);
  V3e_Matrix_Transform(&m, &leg1->vertices[0], &after);
  V3e_Object_Set_Frame(worker, walk, 0);
  V3e_Object_Get_Global_Matrix(leg1, &m);
  V3e_Matrix_Transform(&m, &leg1->vertices[0], &before);
  EXPECT_GT(std::fabs(after.x - before.x) + std::fabs(after.y - before.y), 0.01f);

  V3e_Animation_Release(walk);
}

TEST_F(Engine3d, AnimationKeysAreCheckedBeforeUse) {
  // A model without animation reads as an animation of no frames.
  V3E_ANIMATION* still = V3e_Load_Sdk_a3d(scene, "room.o3d");
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(V3e_Animation_Get_Frame_Count(still), 0);
  V3e_Animation_Release(still);

  std::vector<uint8_t> good = ReadBytes("worker.a3d");
  std::string text(good.begin(), good.end());
  struct Case {
    const char* what;
    std::string from, to;
  };
  const Case cases[] = {
      {"sampler out of range", "\"sampler\":0,", "\"sampler\":9,"},
      {"target node out of range", "\"node\":5,", "\"node\":99"},
      {"more keys than values", "\"count\":25,\"max\"", "\"count\":95,\"max\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.from.size(), c.to.size());
    std::string s = text;
    size_t at = s.find(c.from);
    ASSERT_NE(at, std::string::npos);
    s.replace(at, c.from.size(), c.to);
    WriteBytes("broken.a3d", std::vector<uint8_t>(s.begin(), s.end()));
    EXPECT_EQ(V3e_Load_Sdk_a3d(scene, "broken.a3d"), nullptr);
  }

  // Every node keeps a key a frame: a small file may not ask for a million of them.
  struct Size {
    int nodes, frames;
    bool loads;
  };
  for (const Size& c : {Size{190, 5000, true}, Size{210, 5000, false}}) {
    SCOPED_TRACE(c.nodes);
    ModelDescription many = Describe("material m 1 1 1\nnode root - 0 0 0\ninsect ant root m m 0 0 0 4 2\n");
    while (int(many.nodes.size()) < c.nodes)
      AddModelNode(many, std::string("n").append(std::to_string(many.nodes.size())), 0, 0, 0, 0);
    many.walkFrames = c.frames;
    many.walkSwingDegrees = 10.0f;
    WriteBytes("many.a3d", WriteAnimationFile(many));
    V3E_ANIMATION* animation = V3e_Load_Sdk_a3d(scene, "many.a3d");
    EXPECT_EQ(animation != nullptr, c.loads);
    V3e_Animation_Release(animation);
  }
}

}  // namespace
}  // namespace engine3d_test

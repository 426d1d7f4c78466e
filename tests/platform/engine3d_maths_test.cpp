// Rotation matrices, cameras, the frustum, projection to the screen and back, picking.
#include <cmath>

#include "tests/platform/engine3d_fixture.h"

namespace engine3d_test {
namespace {

constexpr float kPi = 3.14159265358979f;

V3E_VECTOR Point(float x, float y, float z) { return V3E_VECTOR{x, y, z, 1.0f}; }

void ExpectNear(const V3E_VECTOR& a, const V3E_VECTOR& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Engine3dMatrix, RotationsTurnTheAxesCounterClockwiseAndMultiplyInOrder) {
  struct Case {
    const char* axis;
    void (*rotate)(V3E_MATRIX*, float);
    V3E_VECTOR in, out;  // a quarter turn
  };
  const Case cases[] = {
      {"x", V3e_Matrix_Rotate_X, Point(0, 1, 0), Point(0, 0, 1)},
      {"y", V3e_Matrix_Rotate_Y, Point(0, 0, 1), Point(1, 0, 0)},
      {"z", V3e_Matrix_Rotate_Z, Point(1, 0, 0), Point(0, 1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    V3E_MATRIX m;
    c.rotate(&m, kPi / 2);
    V3E_VECTOR out;
    V3e_Matrix_Transform(&m, &c.in, &out);
    ExpectNear(out, c.out, 1e-6f);
    c.rotate(&m, kPi / 6);  // 30 degrees keeps the length and turns by cos 30
    V3e_Matrix_Transform(&m, &c.in, &out);
    EXPECT_NEAR(out.x * c.in.x + out.y * c.in.y + out.z * c.in.z, std::sqrt(3.0f) / 2, 1e-6f);
  }
  // (Rx × Ry) × Rz applies x first: (0, 1, 0) -> x: (0, 0, 1) -> y: (1, 0, 0) -> z: (0, 1, 0).
  V3E_MATRIX rx, ry, rz, m;
  V3e_Matrix_Rotate_X(&rx, kPi / 2);
  V3e_Matrix_Rotate_Y(&ry, kPi / 2);
  V3e_Matrix_Rotate_Z(&rz, kPi / 2);
  V3e_Matrix_Mul(&m, &rx, &ry);
  V3e_Matrix_Mul(&m, &m, &rz);
  V3E_VECTOR in = Point(0, 1, 0), out;
  V3e_Matrix_Transform(&m, &in, &out);
  ExpectNear(out, Point(0, 1, 0), 1e-6f);
  in = Point(1, 0, 0);  // x: stays -> y: (0, 0, -1) -> z: stays
  V3e_Matrix_Transform(&m, &in, &out);
  ExpectNear(out, Point(0, 0, -1), 1e-6f);
  // The other order gives another matrix.
  V3E_MATRIX other;
  V3e_Matrix_Mul(&other, &rz, &ry);
  V3e_Matrix_Mul(&other, &other, &rx);
  V3e_Matrix_Transform(&other, &in, &out);
  ExpectNear(out, Point(0, 0, 1), 1e-6f);
}

class Engine3dCamera : public Engine3d {
 protected:
  void SetUp() override {
    Engine3d::SetUp();
    camera = V3e_Scene_Create_Camera(scene);
    V3e_Camera_Set_Fov(camera, 90.0f);  // focal length 320 pixels on 640
    V3e_Camera_Set_Type(camera, V3E_CAMERA_OUTDOOR);
    V3e_Scene_Set_Active_Camera(scene, camera);
  }

  void Look(V3E_VECTOR eye, V3E_VECTOR target) {
    V3e_Camera_Set_Position(camera, &eye);
    V3e_Camera_Set_Target(camera, &target);
    V3e_Camera_Make_Matrix(camera);
  }

  // World point to screen as the program does: times the matrix, then to the screen.
  bool Project(const V3E_VECTOR& world, float& x, float& y) {
    V3E_MATRIX m;
    V3e_Camera_Get_Matrix(camera, &m);
    V3E_VECTOR c;
    V3e_Matrix_Transform(&m, &world, &c);
    return V3e_Scene_Convert_Camera_To_2d(scene, &c, &x, &y) == 1;
  }

  V3E_CAMERA* camera = nullptr;
};

TEST_F(Engine3dCamera, MatrixTakesWorldPointsIntoCameraSpace) {
  Look(Point(0, -100, 0), Point(0, 0, 0));
  V3E_MATRIX m;
  V3e_Camera_Get_Matrix(camera, &m);
  V3E_VECTOR c, p = Point(10, 0, 5);
  V3e_Matrix_Transform(&m, &p, &c);
  ExpectNear(c, Point(10, 5, 100), 1e-4f);  // right, up, depth
  // The third column is the view axis.
  ExpectNear(Point(m.m[0][2], m.m[1][2], m.m[2][2]), Point(0, 1, 0), 1e-6f);
}

TEST_F(Engine3dCamera, KnownPointsProjectToKnownPixelsAndBack) {
  Look(Point(0, -100, 0), Point(0, 0, 0));
  struct Case {
    V3E_VECTOR world;
    float x, y;
  };
  const Case cases[] = {
      {Point(0, 0, 0), 320, 240},
      {Point(10, 0, 5), 352, 224},
      {Point(-50, 100, -25), 240, 280},  // twice as deep
      {Point(100, 0, 75), 640, 0},       // the corner of the view
  };
  for (const Case& c : cases) {
    float x, y;
    ASSERT_TRUE(Project(c.world, x, y));
    EXPECT_NEAR(x, c.x, 1e-3f);
    EXPECT_NEAR(y, c.y, 1e-3f);
    V3E_VECTOR back;
    if (c.world.z == 0.0f) {
      // Level with the eye: the line of sight never meets that height elsewhere.
      EXPECT_EQ(V3e_Scene_Convert_2d_To_3d_z(scene, x, y, c.world.z, &back), 0);
    } else {
      ASSERT_EQ(V3e_Scene_Convert_2d_To_3d_z(scene, x, y, c.world.z, &back), 1);
      ExpectNear(back, c.world, 1e-3f);
    }
    float depth = c.world.y + 100;
    ASSERT_EQ(V3e_Scene_Convert_2d_To_3d_z_Camera(scene, x, y, depth, &back), 1);
    ExpectNear(back, c.world, 1e-3f);
  }
  // A point behind the camera has no pixel; a line of sight level with the eye never
  // meets another height.
  V3E_VECTOR behind = Point(0, 0, -5);
  float x, y;
  EXPECT_EQ(V3e_Scene_Convert_Camera_To_2d(scene, &behind, &x, &y), 0);
  V3E_VECTOR out;
  EXPECT_EQ(V3e_Scene_Convert_2d_To_3d_z(scene, 100, 240, 10, &out), 0);
}

TEST_F(Engine3dCamera, ScreenPointAtAHeightRoundTripsFromAnOutdoorView) {
  // Behind and above the target, as the outdoor camera stands.
  Look(Point(1000, 800, 400), Point(1000, 1200, 20));
  for (float h : {0.0f, 20.0f, 55.5f}) {
    for (float sx : {0.0f, 123.0f, 320.0f, 639.0f}) {
      for (float sy : {200.0f, 300.0f, 479.0f}) {
        V3E_VECTOR world;
        ASSERT_EQ(V3e_Scene_Convert_2d_To_3d_z(scene, sx, sy, h, &world), 1);
        EXPECT_FLOAT_EQ(world.z, h);
        float x, y;
        ASSERT_TRUE(Project(world, x, y));
        EXPECT_NEAR(x, sx, 0.01f);
        EXPECT_NEAR(y, sy, 0.01f);
      }
    }
  }
}

TEST_F(Engine3dCamera, FrustumPlanesKeepWhatTheScreenShows) {
  Look(Point(0, -100, 0), Point(0, 0, 0));
  V3E_PLANE planes[6];
  V3e_Camera_Create_Frustum(camera, planes);
  auto inside = [&](const V3E_VECTOR& p, int plane) {
    const V3E_PLANE& q = planes[plane];
    return q.a * p.x + q.b * p.y + q.c * p.z >= q.d;
  };
  auto inAll = [&](const V3E_VECTOR& p) {
    for (int i = 0; i < 6; ++i)
      if (!inside(p, i)) return false;
    return true;
  };
  EXPECT_TRUE(inAll(Point(0, 0, 0)));
  EXPECT_TRUE(inAll(Point(99, 0, 74)));  // just inside the corner pixel's line
  // Just outside each side: left, right, top, bottom; then behind and beyond far.
  const struct {
    V3E_VECTOR p;
    int plane;
  } outside[] = {{Point(-101, 0, 0), 1}, {Point(101, 0, 0), 2},     {Point(0, 0, 76), 3},
                 {Point(0, 0, -76), 4},  {Point(0, -100.5f, 0), 0}, {Point(0, 1000001, 0), 5}};
  for (const auto& o : outside) {
    EXPECT_FALSE(inside(o.p, o.plane)) << o.plane;
    EXPECT_FALSE(inAll(o.p));
  }
  // The side planes' normals are unit long and lean inward.
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(planes[i].a * planes[i].a + planes[i].b * planes[i].b + planes[i].c * planes[i].c, 1.0f, 1e-5f);
    EXPECT_GT(planes[i].b, 0.0f);
  }
}

TEST_F(Engine3dCamera, PolarCameraLooksAlongItsAngles) {
  V3e_Camera_Set_Type(camera, V3E_CAMERA_ANTHILL);
  // From (r cos t, r sin t, h), a yaw of -t - pi looks back at the vertical axis, and
  // phi measured from the downward vertical reaches the origin.
  float t = 0.7f, r = 200.0f;
  V3E_VECTOR eye = Point(r * std::cos(t), r * std::sin(t), 100);
  V3e_Camera_Set_Position(camera, &eye);
  V3e_Camera_Set_Polar(camera, -t - kPi, std::atan2(r, 100.0f));
  V3e_Camera_Make_Matrix(camera);
  float x, y;
  ASSERT_TRUE(Project(Point(0, 0, 0), x, y));
  EXPECT_NEAR(x, 320.0f, 1e-3f);
  EXPECT_NEAR(y, 240.0f, 1e-3f);
  // Phi 0 looks straight down with the heading up the screen: yaw 3 pi / 2 heads
  // along +y, so +y is up and +x to the right.
  V3e_Camera_Set_Polar(camera, 4.712389f, 0.0f);
  V3e_Camera_Make_Matrix(camera);
  ASSERT_TRUE(Project(Point(eye.x, eye.y, 0), x, y));
  EXPECT_NEAR(x, 320.0f, 1e-3f);
  EXPECT_NEAR(y, 240.0f, 1e-3f);
  ASSERT_TRUE(Project(Point(eye.x + 10, eye.y + 20, 0), x, y));
  EXPECT_NEAR(x, 320.0f + 32.0f, 1e-3f);  // depth 100, focal 320
  EXPECT_NEAR(y, 240.0f - 64.0f, 1e-3f);
}

TEST_F(Engine3dCamera, PickingFindsTheNearestVisibleObjectAndItsDepth) {
  WriteModel("crate.o3d", Describe("material m 200 200 200\nbox crate - m 0 0 0 10 10 10\n"));
  V3E_OBJECT* near = V3e_Load_Sdk_o3d(scene, "crate.o3d");
  V3E_OBJECT* far = V3e_Object_Copy(scene, near);
  V3E_OBJECT* aside = V3e_Object_Copy(scene, near);
  V3e_Object_Set_Local_Position(near, 0, 0, 0);
  V3e_Object_Set_Local_Position(far, 0, 50, 0);
  V3e_Object_Set_Local_Position(aside, 60, 0, 0);
  Look(Point(0, -100, 0), Point(0, 0, 0));

  float depth = -1.0f;
  EXPECT_EQ(V3e_Scene_Pick_Object(scene, 320, 240, &depth), near);
  EXPECT_NEAR(depth, 95.0f, 1e-3f);  // the near face of the near crate
  // The world point under the pixel at the picked depth lies on that face.
  V3E_VECTOR hit;
  ASSERT_EQ(V3e_Scene_Convert_2d_To_3d_z_Camera(scene, 320, 240, depth, &hit), 1);
  ExpectNear(hit, Point(0, -5, 0), 1e-3f);

  // Hidden, it lets the farther one through; a pixel off both hits the third or nothing.
  V3e_Object_Hide(near, 1);
  EXPECT_EQ(V3e_Scene_Pick_Object(scene, 320, 240, &depth), far);
  EXPECT_NEAR(depth, 145.0f, 1e-3f);
  float x, y;
  ASSERT_TRUE(Project(Point(60, -5, 0), x, y));
  EXPECT_EQ(V3e_Scene_Pick_Object(scene, x, y, &depth), aside);
  EXPECT_EQ(V3e_Scene_Pick_Object(scene, 320, 20, &depth), nullptr);
  // Without an active camera nothing can be picked.
  V3e_Scene_Set_Active_Camera(scene, nullptr);
  EXPECT_EQ(V3e_Scene_Pick_Object(scene, 320, 240, &depth), nullptr);
}

TEST_F(Engine3dCamera, ReleasingTheActiveCameraLeavesTheSceneWithout) {
  V3e_Camera_Release(scene, camera);
  EXPECT_EQ(scene->active, nullptr);
  EXPECT_EQ(scene->cameras, nullptr);
  V3E_VECTOR out;
  EXPECT_EQ(V3e_Scene_Convert_2d_To_3d_z(scene, 1, 1, 0, &out), 0);
}

}  // namespace
}  // namespace engine3d_test

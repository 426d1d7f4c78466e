// Cameras, the frustum, picking and the conversions between screen and world.
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/engine3d/Internal.h"

using namespace v3e;

namespace {

// The camera's axes in world space: right, up, forward.
struct Axes {
  V3E_VECTOR right, up, forward;
};

// Reads the columns of the upper 3 × 3 part, the layout V3e_Camera_Make_Matrix writes; the axes
// are therefore those of the last build, not of a target or angle set since.
Axes AxesOf(const V3E_CAMERA* camera) {
  const V3E_MATRIX& m = camera->matrix;
  return Axes{Vec(m.m[0][0], m.m[1][0], m.m[2][0]), Vec(m.m[0][1], m.m[1][1], m.m[2][1]),
              Vec(m.m[0][2], m.m[1][2], m.m[2][2])};
}

// The tangent of half the field of view last asked for: the flying icons' projections
// ask for the same one thousands of times a frame.
float HalfFovTangent(float fov) {
  thread_local uint32_t lastFov = std::bit_cast<uint32_t>(0.0f);
  thread_local float lastTangent = 0.0f;
  // Comparing bits rather than values lets a NaN match itself. The starting pair needs no special
  // case, as the tangent of 0 is 0.
  if (std::bit_cast<uint32_t>(fov) != lastFov) {
    lastFov = std::bit_cast<uint32_t>(fov);
    // Degrees of the full angle to radians of its half: 90 becomes π / 4, whose tangent is 1.
    lastTangent = std::tan(fov * kPi / 360.0f);
  }
  return lastTangent;
}

// Focal length in pixels: a view 640 wide at 90 degrees gives 320. Heights are divided by it too,
// so fov is the horizontal angle and pixels are square.
float Focal(const V3E_SCENE* scene, const V3E_CAMERA* camera) {
  return scene->viewWidth * 0.5f / HalfFovTangent(camera->fov);
}

// Direction through a screen point, with a camera-space depth of 1 per unit.
bool Ray(const V3E_SCENE* scene, float x, float y, V3E_VECTOR& eye, V3E_VECTOR& direction) {
  const V3E_CAMERA* camera = scene->active;
  if (!camera) return false;
  float f = Focal(scene, camera);
  float cx = (x - scene->viewX - scene->viewWidth * 0.5f) / f;
  // Screen y grows downwards and camera y upwards, hence the sign.
  float cy = -(y - scene->viewY - scene->viewHeight * 0.5f) / f;
  Axes axes = AxesOf(camera);
  // Left unnormalised: forward keeps a weight of 1, so a multiple t of this vector lies at camera
  // depth t. Callers rely on that to read t as a depth.
  direction = Add(Add(Mul(axes.right, cx), Mul(axes.up, cy)), axes.forward);
  eye = camera->position;
  return true;
}

// Nearest hit (along a ray whose parameter is the camera depth) of the faces of a
// node and of the nodes below it; hidden nodes are passed over, not their children.
void HitNodes(const V3E_OBJECT* node, const V3E_VECTOR& eye, const V3E_VECTOR& d, float& best, bool& hit) {
  if (!(node->flags & V3E_HIDDEN) && node->faceCount > 0) {
    V3E_MATRIX m;
    V3e_Object_Get_Global_Matrix(node, &m);
    for (int i = 0; i < node->faceCount; ++i) {
      const V3E_FACE& face = node->faces[i];
      V3E_VECTOR p[3] = {};
      bool valid = true;
      for (int k = 0; k < 3; ++k) {
        if (face.vertex[k] < 0 || face.vertex[k] >= node->vertexCount)
          valid = false;
        else
          p[k] = TransformPoint(m, node->vertices[face.vertex[k]]);
      }
      if (!valid) continue;
      // Both sides of a face count.
      V3E_VECTOR e1 = Sub(p[1], p[0]), e2 = Sub(p[2], p[0]);
      V3E_VECTOR h = Cross(d, e2);
      float a = Dot(e1, h);
      // The ray runs parallel to the face, or the face has no area. The test takes the magnitude
      // because the sign only tells which side is seen.
      if (std::fabs(a) < 1e-12f) continue;
      float inv = 1.0f / a;
      V3E_VECTOR s = Sub(eye, p[0]);
      float u = Dot(s, h) * inv;
      if (u < 0.0f || u > 1.0f) continue;
      V3E_VECTOR q = Cross(s, e1);
      float v = Dot(d, q) * inv;
      // u and v weigh the second and third corners; the first has 1 - u - v, so a negative weight
      // means the point is outside the triangle.
      if (v < 0.0f || u + v > 1.0f) continue;
      float t = Dot(e2, q) * inv;
      // best is shared by the whole walk, so a later face must be strictly nearer; at equal depth
      // the first one found stays.
      if (t > 0.0f && t < best) {
        best = t;
        hit = true;
      }
    }
  }
  for (const V3E_OBJECT* c = node->child; c; c = c->sibling) HitNodes(c, eye, d, best, hit);
}

}  // namespace

V3E_CAMERA* V3e_Scene_Create_Camera(V3E_SCENE* scene) {
  if (!scene) return nullptr;
  V3E_CAMERA* camera = AllocRecord<V3E_CAMERA>();
  camera->scene = scene;
  camera->fov = 60.0f;
  camera->type = V3E_CAMERA_OUTDOOR;
  camera->position = Vec(0, 0, 0);
  camera->target = Vec(0, 1, 0);
  // The matrix does not yet reflect the default target: V3e_Camera_Make_Matrix has to run before
  // the axes look along +y.
  V3e_Matrix_Identity(&camera->matrix);
  camera->next = scene->cameras;
  scene->cameras = camera;
  return camera;
}

void V3e_Camera_Release(V3E_SCENE* scene, V3E_CAMERA* camera) {
  if (!scene || !camera) return;
  V3E_CAMERA** link = &scene->cameras;
  while (*link && *link != camera) link = &(*link)->next;
  if (*link) *link = camera->next;
  // Ray and V3e_Camera_Create_2d-style conversions test this pointer, so it must not outlive the
  // camera.
  if (scene->active == camera) scene->active = nullptr;
  Free(camera);
}

void V3e_Camera_Set_Fov(V3E_CAMERA* camera, float degrees) { camera->fov = degrees; }
void V3e_Camera_Set_Type(V3E_CAMERA* camera, int type) { camera->type = type; }
// Ray takes the eye straight from here while the axes come from the matrix, so rebuild the matrix
// after a move to keep the two in step.
void V3e_Camera_Set_Position(V3E_CAMERA* camera, const V3E_VECTOR* position) { camera->position = *position; }
void V3e_Camera_Set_Target(V3E_CAMERA* camera, const V3E_VECTOR* target) { camera->target = *target; }

void V3e_Camera_Set_Polar(V3E_CAMERA* camera, float yaw, float phi) {
  camera->yaw = yaw;
  camera->phi = phi;
}

void V3e_Camera_Make_Matrix(V3E_CAMERA* camera) {
  V3E_VECTOR forward, right;
  if (camera->type == V3E_CAMERA_ANTHILL) {
    // The heading gives the right-hand side even when the view looks straight down.
    V3E_VECTOR heading = Vec(std::cos(camera->yaw), -std::sin(camera->yaw), 0);
    // phi is measured from straight down: 0 looks along -z, π / 2 looks along the heading.
    forward = Normalize(Add(Mul(heading, std::sin(camera->phi)), Vec(0, 0, -std::cos(camera->phi))));
    right = Cross(heading, Vec(0, 0, 1));
  } else {
    forward = Normalize(Sub(camera->target, camera->position));
    // A target equal to the position gives no direction; +y stands in.
    if (Dot(forward, forward) == 0.0f) forward = Vec(0, 1, 0);
    // The view keeps world z up; looking straight up or down, world y takes its place.
    right = Cross(forward, Vec(0, 0, 1));
    // Looking along -z, this gives right = +x and so up = +y.
    if (Dot(right, right) < 1e-12f) right = Cross(forward, Vec(0, 1, 0));
  }
  right = Normalize(right);
  V3E_VECTOR up = Cross(right, forward);
  V3E_MATRIX& m = camera->matrix;
  V3e_Matrix_Identity(&m);
  const V3E_VECTOR axes[3] = {right, up, forward};
  for (int c = 0; c < 3; ++c) {
    m.m[0][c] = axes[c].x;
    m.m[1][c] = axes[c].y;
    m.m[2][c] = axes[c].z;
    // Points are row vectors, so the last row moves the eye to the origin. With the eye at (0,
    // -10, 0) looking along +y, the depth entry is 10: the world's origin lies 10 in front.
    m.m[3][c] = -Dot(camera->position, axes[c]);
  }
}

void V3e_Camera_Get_Matrix(const V3E_CAMERA* camera, V3E_MATRIX* out) { *out = camera->matrix; }

void V3e_Camera_Create_Frustum(const V3E_CAMERA* camera, V3E_PLANE planes[6]) {
  const V3E_SCENE* scene = camera->scene;
  Axes axes = AxesOf(camera);
  float f = Focal(scene, camera);
  float halfW = scene->viewWidth * 0.5f / f;
  float halfH = scene->viewHeight * 0.5f / f;
  const V3E_VECTOR& eye = camera->position;
  auto plane = [&](V3E_VECTOR normal, const V3E_VECTOR& through) {
    normal = Normalize(normal);
    // The last value is the normal's product with a point on the plane; a point p is inside when
    // Dot(normal, p) is at least that.
    return V3E_PLANE{normal.x, normal.y, normal.z, 0.0f, Dot(normal, through)};
  };
  // Inward normals of the side planes: forward tilted against each edge direction.
  planes[0] = plane(axes.forward, Add(eye, Mul(axes.forward, kNearDepth)));
  // Left side: a point at depth 1 and x = -halfW gives -halfW + halfW = 0, exactly on the plane.
  // The other three sides follow the same pattern, all passing through the eye.
  planes[1] = plane(Add(axes.right, Mul(axes.forward, halfW)), eye);
  planes[2] = plane(Sub(Mul(axes.forward, halfW), axes.right), eye);
  planes[3] = plane(Sub(Mul(axes.forward, halfH), axes.up), eye);
  planes[4] = plane(Add(axes.up, Mul(axes.forward, halfH)), eye);
  planes[5] = plane(Mul(axes.forward, -1.0f), Add(eye, Mul(axes.forward, scene->farDepth)));
}

V3E_OBJECT* V3e_Scene_Pick_Object(V3E_SCENE* scene, float x, float y, float* depth) {
  V3E_VECTOR eye, d;
  if (!scene || !Ray(scene, x, y, eye, d)) return nullptr;
  V3E_OBJECT* picked = nullptr;
  // Starting at the far depth leaves out whatever lies beyond it.
  float best = scene->farDepth;
  for (V3E_OBJECT* object = scene->first; object; object = object->next) {
    bool hit = false;
    HitNodes(object, eye, d, best, hit);
    // The top-level object is returned even when the face hit belongs to a node below it. A later
    // object sets hit only by beating the nearest depth so far.
    if (hit) picked = object;
  }
  if (picked && depth) *depth = best;
  return picked;
}

int V3e_Scene_Convert_2d_To_3d_z_Camera(V3E_SCENE* scene, float x, float y, float depth, V3E_VECTOR* out) {
  V3E_VECTOR eye, d;
  if (!scene || !Ray(scene, x, y, eye, d)) return 0;
  *out = Add(eye, Mul(d, depth));
  return 1;
}

int V3e_Scene_Convert_2d_To_3d_z(V3E_SCENE* scene, float x, float y, float z, V3E_VECTOR* out) {
  V3E_VECTOR eye, d;
  // A ray level with the plane never meets it.
  if (!scene || !Ray(scene, x, y, eye, d) || d.z == 0.0f) return 0;
  *out = Add(eye, Mul(d, (z - eye.z) / d.z));
  // Set exactly, as the sum above may round.
  out->z = z;
  return 1;
}

int V3e_Scene_Convert_Camera_To_2d(V3E_SCENE* scene, const V3E_VECTOR* point, float* x, float* y) {
  // The point is in camera space; at or behind the eye it has no projection, and x and y stay
  // untouched.
  if (!scene || !scene->active || point->z <= 0.0f) return 0;
  // The inverse of Ray: in a 640-wide view at 90 degrees with viewX 0, the point (1, 0, 2) lands
  // at x = 320 + 320 / 2 = 480, and Ray turns 480 back into 0.5 per unit of depth.
  float f = Focal(scene, scene->active);
  *x = scene->viewX + scene->viewWidth * 0.5f + point->x * f / point->z;
  *y = scene->viewY + scene->viewHeight * 0.5f - point->y * f / point->z;
  return 1;
}

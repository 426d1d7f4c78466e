// Matrices on row vectors: p' = p × M, translation in row 3.
#include <cmath>

#include "platform/engine3d/Internal.h"

void V3e_Matrix_Identity(V3E_MATRIX* out) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out->m[r][c] = r == c ? 1.0f : 0.0f;
}

// Each rotation turns counter-clockwise when seen from the positive end of its axis:
// about Z, (1, 0, 0) goes to (cos a, sin a, 0).
void V3e_Matrix_Rotate_X(V3E_MATRIX* out, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  V3e_Matrix_Identity(out);
  out->m[1][1] = c;
  out->m[1][2] = s;
  out->m[2][1] = -s;
  out->m[2][2] = c;
}

void V3e_Matrix_Rotate_Y(V3E_MATRIX* out, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  V3e_Matrix_Identity(out);
  out->m[0][0] = c;
  out->m[0][2] = -s;
  out->m[2][0] = s;
  out->m[2][2] = c;
}

void V3e_Matrix_Rotate_Z(V3E_MATRIX* out, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  V3e_Matrix_Identity(out);
  out->m[0][0] = c;
  out->m[0][1] = s;
  out->m[1][0] = -s;
  out->m[1][1] = c;
}

void V3e_Matrix_Mul(V3E_MATRIX* out, const V3E_MATRIX* a, const V3E_MATRIX* b) {
  V3E_MATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a->m[i][k] * b->m[k][j];
      r.m[i][j] = sum;
    }
  *out = r;  // out may be a or b
}

void V3e_Matrix_Transform(const V3E_MATRIX* matrix, const V3E_VECTOR* in, V3E_VECTOR* out) {
  *out = v3e::TransformPoint(*matrix, *in);
}

namespace v3e {

V3E_VECTOR Normalize(const V3E_VECTOR& a) {
  float length = std::sqrt(Dot(a, a));
  if (length == 0.0f) return Vec(0, 0, 0);
  return Mul(a, 1.0f / length);
}

V3E_VECTOR TransformPoint(const V3E_MATRIX& m, const V3E_VECTOR& p) {
  return Vec(p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
             p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
             p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]);
}

}  // namespace v3e

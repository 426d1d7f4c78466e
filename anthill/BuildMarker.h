// The construction-site marker over a place that waits for its first material.
// Least body: the marker is not built yet; it only keeps its model's rotation.
#pragma once
#include <cstdint>

class C_AH_BUILD_MARKER {
 public:
  // Least body.
  void Update(int32_t ms);
  // The rotation of the marker's model about z.
  float GetRotation() const { return fRotation; }
  // Least body.
  void Release();

  float fRotation = 0.0f;
};

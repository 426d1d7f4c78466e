// The engine side of the selection lights: two sets of two coloured point lights that
// follow the camera and light only the models included in them, and a hidden branch
// object kept above the lights.
#pragma once
#include <cstdint>

#include "platform/engine3d/V3e.h"

class ObjetSarvek3D;

enum { SELECTION_LIGHT_SETS = 2, LIGHTS_PER_SELECTION_SET = 2 };

class SelectionLightSets {
 public:
  // The four lights stand at (s x 50 - 2, s x 50, 1000), s being the terrain blocks on
  // a side of the level; set 0 is blue (64, 64, 200), set 1 red (255, 0, 0), each light
  // three times as strong. The branch is loaded from `branchPath` and hidden; a model
  // that cannot be loaded throws as ObjetSarvek3D does, and no light is left behind.
  SelectionLightSets(V3E_SCENE* scene, int32_t blocksPerSide, const char* branchPath);
  ~SelectionLightSets();
  SelectionLightSets(const SelectionLightSets&) = delete;
  SelectionLightSets& operator=(const SelectionLightSets&) = delete;

  // Both lights of the set light the model, or stop lighting it; a set out of 0..1 or
  // a model without engine object does nothing.
  void Include(int32_t set, const ObjetSarvek3D* model);
  void Exclude(int32_t set, const ObjetSarvek3D* model);
  // The lights go to the point, the branch 250 above it.
  void MoveTo(float x, float y, float z);

  V3E_LIGHT* Lights[SELECTION_LIGHT_SETS][LIGHTS_PER_SELECTION_SET] = {};
  ObjetSarvek3D* lpBranch = nullptr;
};

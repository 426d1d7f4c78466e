/*
 * Creates the selection lights in the engine scene and the branch object above them, holds them
 * for the life of the object and moves them together. Models are attached to or detached from one
 * set at a time, while a move goes to both sets and the branch. A light the engine did not give
 * stays null in the table, and the other methods pass over it.
 */
#include "render/SelectionLightSets.h"

#include <memory>

#include "render/ObjetSarvek3D.h"

namespace {

const int kSetColours[SELECTION_LIGHT_SETS][3] = {{64, 64, 200}, {255, 0, 0}};
const float kMultiplier = 3.0f;
const float kBranchRaise = 250.0f;

}  // namespace

SelectionLightSets::SelectionLightSets(V3E_SCENE* scene, int32_t blocksPerSide, const char* branchPath) {
  // Loading the branch before the first light is created means that a throw here finds no engine
  // light to release; the smart pointer then holds the branch until the lights are set up.
  std::unique_ptr<ObjetSarvek3D> branch(new ObjetSarvek3D(branchPath));
  branch->Hide(1);
  // With 12 blocks on a side, x is 12 * 50 - 2 = 598 and y is 600.
  const float x = static_cast<float>(blocksPerSide * 50 - 2), y = static_cast<float>(blocksPerSide * 50);
  for (int set = 0; set < SELECTION_LIGHT_SETS; ++set)
    for (V3E_LIGHT*& light : Lights[set]) {
      light = V3e_Scene_Create_Light(scene);
      if (!light) continue;
      V3e_Light_Set_Global_Position(light, x, y, 1000.0f);
      V3e_Light_Set_Color(light, kSetColours[set][0], kSetColours[set][1], kSetColours[set][2]);
      V3e_Light_Set_Multiplier(light, kMultiplier);
      // A light lights only the models included in it; it shines from the start.
      V3e_Light_Unhide(light);
    }
  lpBranch = branch.release();
}

SelectionLightSets::~SelectionLightSets() {
  for (auto& set : Lights)
    for (V3E_LIGHT*& light : set) {
      if (light) V3e_Light_Release(light);
      light = nullptr;
    }
  delete lpBranch;
  lpBranch = nullptr;
}

void SelectionLightSets::Include(int32_t set, const ObjetSarvek3D* model) {
  if (set < 0 || set >= SELECTION_LIGHT_SETS || !model || !model->lpObject) return;
  for (V3E_LIGHT* light : Lights[set])
    if (light) V3e_Light_Include_Object(light, model->lpObject, 1);
}

void SelectionLightSets::Exclude(int32_t set, const ObjetSarvek3D* model) {
  if (set < 0 || set >= SELECTION_LIGHT_SETS || !model || !model->lpObject) return;
  for (V3E_LIGHT* light : Lights[set])
    if (light) V3e_Light_Exclude_Object(light, model->lpObject, 1);
}

void SelectionLightSets::MoveTo(float x, float y, float z) {
  for (auto& set : Lights)
    for (V3E_LIGHT* light : set)
      if (light) V3e_Light_Set_Global_Position(light, x, y, z);
  if (lpBranch) lpBranch->SetPosition(x, y, z + kBranchRaise);
}

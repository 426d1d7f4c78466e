// The coloured flash on the insects of a group that the player selects (set 0) or
// designates as a target (set 1); the group update puts it out after a second.
//
// The interface root owns the one instance, whose engine lights follow the camera. The
// insects' marks are kept even without it (the lights only show once it exists).
#pragma once
#include <cstdint>
#include <memory>

#include "render/SelectionLightSets.h"

class GroupeDravonel;
class ElementGroupe;
class ObjetMonde;

enum { SELECTION_LIGHTS_SELECTED = 0, SELECTION_LIGHTS_TARGET = 1 };

class C_SELECTION_LIGHTS {
 public:
  // The four lights in the engine's scene and the branch ".\O3D\Branche.O3d"; with no
  // scene (no 3D engine) there are no lights. A branch that cannot be read throws.
  C_SELECTION_LIGHTS();
  ~C_SELECTION_LIGHTS();
  C_SELECTION_LIGHTS(const C_SELECTION_LIGHTS&) = delete;
  C_SELECTION_LIGHTS& operator=(const C_SELECTION_LIGHTS&) = delete;

  // A group is lit now, each member with the set; an army lights its groups, last first.
  static void IncludeWorldObject(int32_t set, ObjetMonde* object);
  // The insect is marked lit by the set; a shown model joins both lights of the set.
  static void IncludeObject(int32_t set, ElementGroupe* insect);
  // The group's light goes out, and its members' lights.
  static void ExcludeGroup(GroupeDravonel* group);
  // The insect's light goes out: a shown model leaves its set's lights and is lit again
  // as the other insects of its view are.
  static void ExcludeObject(ElementGroupe* insect);
  // The lights follow the active camera: the outdoor one on the surface, the anthill
  // one otherwise.
  void Update(int elapsed);

  std::unique_ptr<SelectionLightSets> Engine;
};

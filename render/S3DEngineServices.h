// What the 3D layer asks of the layers above it: the insect bodies (`Unit3D`), the
// unit quadtree's visibility pass, the game state, the outdoor camera, the terrain,
// the wind, the anthill places and the menu preferences.
//
// The render library cannot see those layers, so each service is a hook that its
// owner installs when it starts. A hook left null gives the stated neutral answer,
// which is what a program without that part (a tool, a test) needs.
#pragma once
#include <cstdint>

#include "platform/engine3d/V3e.h"

class Unit3D;
class ObjetSarvek3D;
class C_AH_PLACE;
class C_AH_LIGHT;
struct DefObjet3D;

// The insect bodies kept in the engine's unit table.
struct S_UNIT3D_SERVICES {
  // The table gives the unit its slot (index and table) and its registered flag;
  // RemoveUnit takes the flag away again (index -1, table null).
  void (*SetEngineSlot)(Unit3D* unit, int32_t index, void* table, bool registered);
  // Whether the unit holds the registered flag, and its slot.
  bool (*IsRegistered)(const Unit3D* unit);
  int32_t (*GetEngineIndex)(const Unit3D* unit);
  // After a mission is loaded: the unit takes its ground height.
  void (*Pose)(Unit3D* unit);
  // The per-frame animation of a shown unit: rotation, animation or last frame,
  // growth scale.
  void (*Animate)(Unit3D* unit, int32_t ms);
  // Mesh variants of the unit's body: whether it has any, and merging them back
  // under the model around an engine copy.
  bool (*HasMeshVariants)(const Unit3D* unit);
  void (*MergeMeshVariants)(Unit3D* unit);
  void (*SplitMeshVariants)(Unit3D* unit);
};
extern S_UNIT3D_SERVICES Unit3DServices;

// Builds a model definition's animated-texture data from its model, once, as the
// pack is loaded.
extern void (*lpfnBuildAnimatedVertexTable)(DefObjet3D* definition, ObjetSarvek3D* model);


// Game state of the state machine: 0 anthill view, 1 surface view; -1 without one.
extern int (*lpfnGetGameState)();
inline int GetViewState() { return lpfnGetGameState ? lpfnGetGameState() : -1; }

// The outdoor camera's eye; (0, 0, 0) without a camera.
extern void (*lpfnGetOutdoorCameraEye)(V3E_VECTOR* eye);

// The terrain block under an object: 1 visible, 0 hidden; null hook: visible.
extern int (*lpfnIsObjectInVisibleBlock)(const ObjetSarvek3D* object);

// The wind's current change period in ms; null hook or 0: plants do not sway.
extern float (*lpfnGetWindPeriod)();

// The menus' NIGHTEFFECTS preference; null hook: 0.
extern int (*lpfnGetNightEffectsPreference)();

// The anthill places that animated objects stand in.
struct S_PLACE_SERVICES {
  // The place's first light, or null.
  C_AH_LIGHT* (*GetFirstLight)(C_AH_PLACE* place);
  // Whether the anthill view shows the place's anthill (or the anthill holding a point).
  bool (*IsPlaceShown)(C_AH_PLACE* place);
  bool (*IsPointShown)(const V3E_VECTOR* point);
  // The place's position with its anthill's origin added.
  void (*GetPosition)(C_AH_PLACE* place, V3E_VECTOR* out);
  // A random ground point of the place drawn with the radius factor (without the
  // anthill's origin).
  void (*GetRandomPos)(C_AH_PLACE* place, float radiusFactor, V3E_VECTOR* point);
  // The origin of the place's anthill.
  void (*GetOrigin)(C_AH_PLACE* place, V3E_VECTOR* origin);
  // The place's centre (without the anthill's origin).
  void (*GetCentre)(C_AH_PLACE* place, V3E_VECTOR* centre);
};
extern S_PLACE_SERVICES PlaceServices;

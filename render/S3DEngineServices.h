// What the 3D layer asks of the layers above it: the insect bodies (`Unit3D`), the
// terrain's visible blocks, the wind, the menu preferences and the anthill places.
// Each is a service (core/Service.h) that the program's start-up installs; the game
// state comes from the state machine and the eye from the outdoor camera directly.
#pragma once
#include <cstdint>

#include "core/Service.h"
#include "platform/engine3d/V3e.h"

class Unit3D;
class ObjetSarvek3D;
class C_AH_PLACE;
class C_AH_LIGHT;
struct DefObjet3D;

// The insect bodies kept in the engine's unit table, and what the insects build of a
// model definition.
class IUnit3DServices {
 public:
  virtual ~IUnit3DServices() = default;
  // The table gives the unit its slot (index and table) and its registered flag;
  // RemoveUnit takes the flag away again (index -1, table null).
  virtual void SetEngineSlot(Unit3D* unit, int32_t index, void* table, bool registered) = 0;
  // Whether the unit holds the registered flag, and its slot.
  virtual bool IsRegistered(const Unit3D* unit) = 0;
  virtual int32_t GetEngineIndex(const Unit3D* unit) = 0;
  // After a mission is loaded: the unit takes its ground height.
  virtual void Pose(Unit3D* unit) = 0;
  // The per-frame animation of a shown unit: rotation, animation or last frame,
  // growth scale.
  virtual void Animate(Unit3D* unit, int32_t ms) = 0;
  // Mesh variants of the unit's body: whether it has any, and merging them back
  // under the model around an engine copy.
  virtual bool HasMeshVariants(const Unit3D* unit) = 0;
  virtual void MergeMeshVariants(Unit3D* unit) = 0;
  virtual void SplitMeshVariants(Unit3D* unit) = 0;
  // Builds a model definition's animated-texture data from its model, once, as the
  // pack is loaded.
  virtual void BuildAnimatedVertexTable(DefObjet3D* definition, ObjetSarvek3D* model) = 0;
  // The dead bodies: the mark of a body the engine frees, its time on the ground,
  // where it lies, and its deletion.
  virtual bool IsMarkedForFreeing(const Unit3D* unit) = 0;
  virtual void MarkForFreeing(Unit3D* unit) = 0;
  virtual int32_t GetTimeSinceDeath(const Unit3D* unit) = 0;
  virtual void SetTimeSinceDeath(Unit3D* unit, int32_t ms) = 0;
  virtual void GetGroundPosition(const Unit3D* unit, float* x, float* y) = 0;
  virtual void DeleteBody(Unit3D* unit) = 0;
};
extern cServiceSlot<IUnit3DServices> Unit3DServices;

// The terrain's blocks seen this frame.
class ITerrainVisibility {
 public:
  virtual ~ITerrainVisibility() = default;
  // Whether the terrain block under the object is seen.
  virtual bool IsObjectInVisibleBlock(const ObjetSarvek3D* object) = 0;
  // Whether the terrain block under a map point is seen.
  virtual bool IsBlockVisible(float x, float y) = 0;
};
extern cServiceSlot<ITerrainVisibility> TerrainVisibility;

// The wind's current change period in ms; at 0 the plants do not sway.
class IWindState {
 public:
  virtual ~IWindState() = default;
  virtual float GetWindPeriod() = 0;
};
extern cServiceSlot<IWindState> WindState;

// The menus' preferences that drawing follows.
class IDrawingPreferences {
 public:
  virtual ~IDrawingPreferences() = default;
  // The NIGHTEFFECTS preference: 1 turns the night effects of the surface lights on.
  virtual int GetNightEffects() = 0;
};
extern cServiceSlot<IDrawingPreferences> DrawingPreferences;

// The anthill places that animated objects stand in.
class IPlaceServices {
 public:
  virtual ~IPlaceServices() = default;
  // The place's first light, or null.
  virtual C_AH_LIGHT* GetFirstLight(C_AH_PLACE* place) = 0;
  // Whether the anthill view shows the place's anthill (or the anthill holding a point).
  virtual bool IsPlaceShown(C_AH_PLACE* place) = 0;
  virtual bool IsPointShown(const V3E_VECTOR* point) = 0;
  // The place's position with its anthill's origin added.
  virtual void GetPosition(C_AH_PLACE* place, V3E_VECTOR* out) = 0;
  // A random ground point of the place drawn with the radius factor (without the
  // anthill's origin).
  virtual void GetRandomPos(C_AH_PLACE* place, float radiusFactor, V3E_VECTOR* point) = 0;
  // The origin of the place's anthill.
  virtual void GetOrigin(C_AH_PLACE* place, V3E_VECTOR* origin) = 0;
  // The place's centre (without the anthill's origin).
  virtual void GetCentre(C_AH_PLACE* place, V3E_VECTOR* centre) = 0;
};
extern cServiceSlot<IPlaceServices> PlaceServices;

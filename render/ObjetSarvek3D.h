// One model placed in the engine scene (an insect body, a room, a plant, an effect),
// and the list of every such object that the per-frame visibility pass and the
// render sequence walk.
#pragma once
#include <cstdint>

#include "core/MaillonObjet3D.h"
#include "platform/engine3d/V3e.h"

class Unit3D;

class ObjetSarvek3D {
 public:
  // Loads the model file; an empty name loads from the pack or memory block that the
  // caller has opened. Throws "ObjetSarvek3D : V3e_Load_Sdk_o3d (<name>)" on failure.
  explicit ObjetSarvek3D(const char* name);
  // An engine copy of the other's model, with its box, radius, flags and scale.
  explicit ObjetSarvek3D(const ObjetSarvek3D& other);
  ObjetSarvek3D& operator=(const ObjetSarvek3D&) = delete;
  virtual ~ObjetSarvek3D();

  void SetPosition(float x, float y, float z);
  void GetPosition(V3E_VECTOR* out) const;
  void Hide(int flag);
  void Unhide(int flag);
  void UnhideNodes(int flag);
  void SetScale(float s);
  void ApplyScale();
  void SetRotation(float ax, float ay, float az);
  void SetRotationZ(float angle);
  void GetMatrix(V3E_MATRIX* out) const;
  void SetMatrix(const V3E_MATRIX* matrix);
  V3E_OBJECT* FindNode(const char* name) const;
  // The pixels of the texture map of the model's first material (and the map), or null.
  uint16_t* GetTexturePixels(V3E_MAP** map) const;
  void UpdateTexture();

  float fPosX, fPosY, fPosZ;
  ObjetSarvek3D* lpPrev;
  ObjetSarvek3D* lpNext;
  float fAngleZ;
  float fRayonCarre;
  float fScale;
  float fBaseScale;
  float fCentreX, fCentreY, fCentreZ;
  float fMinX, fMinY, fMinZ, fMaxX, fMaxY, fMaxZ;
  uint8_t bHidden;
  V3E_OBJECT* lpObject;
  float fRayon;
  uint8_t bNeverCulled;
  float fHauteurLocale;
  MaillonObjet3D* lpMaillon;
  Unit3D* lpUnit;
  // Its place in the array of the listed objects that the visibility pass walks; -1
  // while it is not in the list.
  int32_t iListIndex = -1;
  // When it joined the list, counted over every object: the list runs from the highest.
  uint64_t iListSequence = 0;

 private:
  void ComputeBounds();
  void LinkAtHead();
};

// A plant that sways in the wind.
class ObjetSarvek3DPlante : public ObjetSarvek3D {
 public:
  // From the open plant pack (an empty name) or a model file.
  explicit ObjetSarvek3DPlante(const char* name);
  explicit ObjetSarvek3DPlante(const ObjetSarvek3DPlante& other);
  ~ObjetSarvek3DPlante() override;

  void CopyRestVertices();
  void Sway(int32_t ms);

  V3E_VECTOR* lpRestVertices;  // null until CopyRestVertices
  int32_t iNbRestVertices;
  int32_t iSwayTime;
  int32_t iCompteur;

 private:
  V3E_OBJECT* MeshNode() const;
};

// Head of the list of every object, newest first.
extern ObjetSarvek3D* lpFirstObjetSarvek3D;
// Empties the list (mission start, world teardown); the objects stay alive.
void InitPackObjetSarvek3D();

// The per-frame visibility of the objects (surface view only).
void UpdateObjectsVisibility();
// Nobody looking, the culling of the objects that are not insects' models, which the
// frames leave out: done as the surface is left, before the anthill's view reads its
// places' models.
void CullUnseenObjects();
// Around the frame's engine render: hidden objects leave the scene's chain and come
// back at its head afterwards.
void DetachHiddenObjects();
void AttachHiddenObjects();

// The engine wrapper: the one scene, every model definition of the model packs
// ("MKP " files of ".\mpk\"), the animations of those packs, the table of registered
// units, the lists of shown units, and the per-frame unit pass and render sequence.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/ListSarvek.h"
#include "core/MaillonObjet3D.h"
#include "core/SlotList.h"
#include "platform/engine3d/V3e.h"
#include "render/QspSquare.h"

class Screen;
class Unit3D;
class ObjetSarvek3D;
class QspSquare;

// One animation of a model pack.
struct S_ANIM3D {
  V3E_ANIMATION* lpAnimation;  // null when the record had no data
  int32_t iWord4;
  int32_t iWord12;
  int32_t iNbFrames;  // 0 without data
  int32_t iFlags;
  int32_t iWord16;
  float fMotion[4];
};

// One model of a pack.
struct DefObjet3D {
  enum { PATH_SIZE = 68, NAME_SIZE = 16 };
  // Animated-texture data, built once from the model (blocks allocated with new[]).
  uint8_t bAnimatedTextureBuilt;
  int32_t iNbMeshes;
  uint8_t* lpMeshMarks;
  int32_t iNbAnimatedUV;
  int32_t iStripFrames;
  MaillonObjet3D* lpInstances;  // newest first
  char Path[PATH_SIZE];         // up to 67 characters, terminated
  int32_t iNbAnimations;
  int32_t* lpAnimationIndex;  // per animation number, -1 when absent
  int32_t iCarried12;
  uint8_t Carried40[16];
  char Name[NAME_SIZE];  // not terminated when all 16 are used
  V3E_MATRIX Matrix;
  float fScale;
  int16_t iRace;
  int16_t iClasse;
  int16_t iCamp;
  uint8_t bFourmi;
  uint8_t bVolant;
  uint32_t dwModelOffset;  // where the model's entry starts in its pack
};

// A slot of the lists of shown units and flyers.
struct S_UNIT_SLOT {
  int32_t next;
  int32_t prev;
  Unit3D* lpUnit;
};

class S3DEngine {
 public:
  enum { NB_BUCKETS = 32, DEF_BLOCK = 16, UNIT_BLOCK = 64 };
  enum { MKP_HEADER = 16, MKP_ENTRY = 56, MKP_ANIMATION = 72 };

  // A null screen gives a scene without render target (the wrapper's tests).
  explicit S3DEngine(Screen* screen = nullptr);
  ~S3DEngine();
  S3DEngine(const S3DEngine&) = delete;
  S3DEngine& operator=(const S3DEngine&) = delete;

  // Both passes over ".\mpk\*.mpk".
  void LoadPacks();
  void LoadData3D(const char* path);
  void UnloadData3D();
  bool FindDefObjet3D(const char* name, DefObjet3D** out);
  static int Bucket(const char name[16]);

  void AddUnit(Unit3D* unit);
  void RemoveUnit(Unit3D* unit);
  void PoseUnits();
  Unit3D* GetUnit(int32_t index) const;
  void AnimateUnits(int32_t ms);

  // The flying insects killed in the air (render/FallingBodies.cpp): a body joins the
  // falling list, or lands at once when 64 are falling; each 50 ms step they fall
  // one step, and leave the list on the ground.
  void AddFallingObject(Unit3D* unit);
  void UpdateFallingObjects();
  // Takes a body out of the falling list (when it is there) before it is deleted.
  void RemoveFallingObject(const Unit3D* unit);
  // The dead bodies (render/Corpses.cpp): a body joins the table once; each 50 ms
  // step ages them, and deletes those that lay long enough and are off view (every
  // one at the mission's end). With the table full the oldest body makes room.
  void AddCorpse(Unit3D* unit);
  void UpdateCorpses();
  // Deletes every body and the table.
  void FreeCorpses();
  // The bodies lying, the newest first.
  std::vector<Unit3D*> Corpses() const;

  // The visibility pass of the unit tree, once a frame in the surface view.
  void UpdateVisibility();

  // Root of the quadtree of units.
  QspSquare QspRoot;
  // What the pass needs from above the engine: the area the outdoor camera sees and
  // the terrain's block test, handed over by the terrain before the render, and the
  // network-game flag.
  S_QSP_VIEW View = {0.0f, 0.0f, 0.0f, 0.0f, false};

  V3E_SCENE* lpScene;
  S_ANIM3D* lpAnimations;
  int32_t iNbAnimations;   // filled so far
  int32_t iMaxAnimations;  // entries allocated
  ListSarvek<DefObjet3D*> Buckets[NB_BUCKETS];
  float VisibleRect[4];
  std::vector<DefObjet3D*> DefBlocks;
  int32_t iNbDefBlocks;
  int32_t iNbDefs;
  std::vector<Unit3D**> UnitBlocks;
  std::vector<uint8_t*> UnitUsedBlocks;
  int32_t iFirstFreeUnit;
  int32_t iHighestUnit;
  int32_t iUnitIterator;
  int32_t iNbUnits;
  T_SLOTLIST* lpDeadBodies;   // 1024 slots, made at the first body
  T_SLOTLIST* lpFlyerList;    // 512 slots
  T_SLOTLIST* lpUnitList;     // 8192 slots
  T_SLOTLIST* lpFallingList;  // 64 slots

 private:
  DefObjet3D* NewDef();
  bool UnitUsed(int32_t index) const;
};

extern S3DEngine* lpS3DEngine;
// The engine's scene, null before the engine or its scene exist.
inline V3E_SCENE* EngineScene() { return lpS3DEngine ? lpS3DEngine->lpScene : nullptr; }

// Instances of a model for a unit's body: a copy of the newest live instance, or the
// model read from its pack.
ObjetSarvek3D* CreateObjet3DFromDef(DefObjet3D* definition, Unit3D* owner);
void ReleaseObjet3DFromDef(DefObjet3D* definition, ObjetSarvek3D*& instance);
// A slot of a definition's cache of instances: cleared, or its object deleted.
void InitCachedModelSlot(MaillonObjet3D* slot);
void ReleaseCachedModel(MaillonObjet3D* slot);

// The per-frame unit animation pass.
void UpdateS3DEngine(int ms);
// Renders the scene into the screen, after the screen buffers were swapped.
void RenderS3DEngine(Screen* target, int flag);

void InitPackS3DEngine();
void ClosePackS3DEngine();
// Frees the model data (dead bodies, index tables, animations) before the texture
// cache closes.
void S3DEngine_UnloadData3D();

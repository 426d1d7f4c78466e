// The body of every insect: its position, its leaf of the engine's unit quadtree,
// the 3D object that shows it, its orientation on the ground, its animation
// counters, its mesh variants and its neighbours of the current step.
#pragma once
#include <cstdint>

#include "core/Memoire.h"
#include "core/Point3D.h"
#include "platform/engine3d/V3e.h"
#include "render/QspSquare.h"
#include "world/BagIndex.h"

struct DefObjet3D;
class ObjetSarvek3D;
class Insecte;
class InsecteVolant;

// Flag bits of a body.
enum { UNIT_REGISTERED = 2, UNIT_SHOWN = 4, UNIT_HIDDEN_BY_TUNNEL = 8 };
// The insect states.
enum { STATE_IDLE = 0, STATE_MOVING = 1, STATE_MELEE = 2, STATE_DEAD = 4, STATE_SHOOTING = 6, STATE_CHARGING = 7 };

class Unit3D : public Point3D, public BagIndex<Unit3D*>, public QspUnit {
 public:
  enum { MAX_NEIGHBOURS = 128 };

  // At the map's centre, 3 above the ground, not shown, not filed.
  explicit Unit3D(DefObjet3D* definition);
  ~Unit3D() override;
  Unit3D(const Unit3D&) = delete;
  Unit3D& operator=(const Unit3D&) = delete;
  // Made and deleted by the thousand: from the pooled storage, each size on its own
  // free list.
  static void* operator new(size_t size) { return AllocPooledBlock(size); }
  static void operator delete(void* block, size_t size) { FreePooledBlock(block, size); }

  void Init(DefObjet3D* definition);

  // Creates and shows the model when it does not exist yet; a lit unit still alive
  // joins its set of the selection lights again.
  virtual void UpdateModel() override;
  // Set while a loaded game first shows its units: those in view keep the height and
  // tilt their save gave them, as the saved game's units, shown long before, did.
  static inline uint8_t bKeepLoadedPoses = 0;
  void AddToRenderLists() override;
  void RemoveFromScene() override;
  void RemoveFromRenderLists() override;

  float GetQspX() const override { return x; }
  float GetQspY() const override { return y; }
  bool IsQspDead() const override { return status == STATE_DEAD; }

  // Moves the body and refiles it in the unit quadtree, pruning emptied cells.
  void SetPosition(float px, float py, float pz, float pw);
  void UpdateQuadtree();
  // Heading x local matrix x roll x pitch.
  void BuildRotationMatrix();
  void UpdateGroundHeight();
  // Appends a neighbour; a full list ignores the call.
  void AddNeighbour(Unit3D* unit);
  int32_t GetRace() const;
  bool IsShown() const { return (dwFlags & UNIT_SHOWN) != 0; }
  // Whether the saved game had shown the unit (-1: its save does not say). A unit that
  // comes into view is set on the ground and turned to its heading when its model is
  // made, so a loaded game shows the units the saved one showed, with the poses they
  // were saved in, and no other: the next pass then shows and hides them as it did.
  int8_t iSavedShown = -1;
  // Shows or hides the unit as its save said, once; a unit whose save said nothing is
  // left as the view showed it.
  void RestoreSavedShown();

  // Texture strip: every animated u advances by k frames of the strip, wrapping at 1.
  void AnimateTextureStrip(int32_t k);
  // Points the animated-texture table at the u coordinates of the marked meshes.
  void CountAnimatedVertices();

  // Mesh variants (separate meshes per animation, wing positions).
  void InitMeshLevels();
  bool HasMeshLevels() const { return bHasMeshLevels != 0; }
  void DetachMeshLevels();
  void ShowMeshLevel();
  void SetMeshLevelForAnimation(int32_t n);
  void MergeMeshLevels();
  void SplitMeshLevels();
  void RestoreMeshLevels();
  void ReleaseMeshLevels();

  // Every new body takes the next id.
  static int32_t iUniqueIdCounter;

  int32_t iEngineIndex = -1;
  void* lpEngineTable = nullptr;
  int32_t iUnitSlot = -1;
  int32_t m_dwUniqueID = 0;
  int32_t* lpAnimationTable = nullptr;
  float FrameCouranteMap = 0.0f;
  float orientation[3] = {0.0f, 0.0f, 0.0f};
  float** lpAnimatedUV = nullptr;
  int32_t iNbAnimatedUV = 0;
  uint8_t bMoved = 0;
  uint8_t bLit = 0;
  int32_t iLightSet = -1;
  ObjetSarvek3D* lpModel = nullptr;
  V3E_MATRIX ModelMatrix{};
  // The neighbours of the current step, the first UnitVusCourant of them valid: a
  // table of MAX_NEIGHBOURS made at the first neighbour (most units never have one),
  // apart from the fields a step reads, and not cleared, since no reader goes past
  // the count.
  Unit3D** Neighbours = nullptr;
  int32_t UnitVusCourant = 0;
  InsecteVolant* lpFlyingPart = nullptr;
  float FrameCourante = 1.0f;
  int32_t TimeSinceDeath = 0;
  DefObjet3D* lpDef = nullptr;
  C_LOCATED_OBJECT* lpGroupLocation = nullptr;
  int32_t dwFlags = 0;
  uint8_t bMustBeFreed = 0;
  float Vitesse = 0.0f;
  uint8_t bGestionComplete = 0;
  uint8_t bInTunnel = 0;

  // Mesh variants: the variant nodes, the model's root mesh, their count, the one
  // shown (-1 none), whether the model has them, and the wing beat.
  V3E_OBJECT** lpMeshLevels = nullptr;
  V3E_OBJECT* lpMeshRoot = nullptr;
  int32_t iNbMeshLevels = 0;
  int32_t iCurrentMeshLevel = -1;
  int32_t bHasMeshLevels = 0;
  int32_t iWingToggle = 0;
  int32_t iWingTimer = 0;
  // Last, beside the fields an insect reads with them at every step: what the
  // smoothing and the turn read of every member, and what a contact reads of a
  // neighbour.
  Insecte* lpOwner = nullptr;
  float fSize = 0.0f;
  int32_t iFlyerSlot = -1;
  uint8_t bUnitViewable = 0;
  float Angle[4] = {0.0f, 0.0f, 0.0f, 0.0f};         // target pitch, roll, heading
  float AngleCourant[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // current pitch, roll, heading
  int32_t status = STATE_IDLE;

 protected:
  // Whether a flying part carries this body.
  bool IsFlyer() const { return lpFlyingPart != nullptr; }
};

// The engine's per-mission lists of shown units (8192 slots), shown flyers (512) and
// falling bodies (64), made at mission start and freed at its close. A unit still
// listed at the close belongs to its group: it only loses its slots.
void CreateUnitLists();
void FreeUnitLists();

// The mesh variant of each animation number 0 to 8.
extern const int32_t MeshLevelOfAnimation[9];

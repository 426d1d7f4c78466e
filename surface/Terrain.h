// The streamed terrain of the surface view: every cell of the level grid is a
// 100 x 100-unit block whose model and 128 x 128 height map come from the terrain
// model pack (".\DTA\OBJECTS.DTA", entry k for block kind k). Only the blocks the
// outdoor camera sees are in the scene: each surface frame floods the grid from the
// camera's block, loads the visible blocks that are missing and unloads the loaded
// ones that went out of view (in a network game in slices of about 5 ms). The ground
// heights, tilts and placement tests of everything on the surface are asked here.
//
// A block that loads shows its plants, the resource zones' items (outside network
// games) and the crossings' passage models, and hides them again as it unloads; the fog
// test (IsUnexploredPoint) asks the minimap's explored grid.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/ListSarvek.h"
#include "core/MaillonObjet3D.h"
#include "platform/engine3d/V3e.h"
#include "platform/win/Win.h"
#include "render/S3DEngineServices.h"
#include "surface/Niveau.h"
#include "surface/Spots.h"

class FichierTerrain;
class ObjetSarvek3D;
class Plante;

// A loaded block: its model, the height map of its kind (read in place in the pack)
// and the cell as it stood when the block was loaded. Blocks of one kind are linked.
struct BlockTerrain {
  BlockTerrain* lpPrev = nullptr;
  BlockTerrain* lpNext = nullptr;
  ObjetSarvek3D* lpObjet = nullptr;
  const int8_t* lpHauteurs = nullptr;
  NiveauCell Cell;
};

// One of the 255 places for a loaded block; free while its block is null.
struct TerrainSlot {
  BlockTerrain* lpBlock = nullptr;
  int32_t iColumn = 0;
  int32_t iRow = 0;
  int32_t iBase = 0;                 // level x 30
  MaillonObjet3D* lpTile = nullptr;  // the river tile of a water block
  ListSarvek<Plante*> Plants;        // the plants shown on the block
};

// Per cell: the streaming's flags and the block's centre.
struct BlockRecord {
  uint8_t bTested = 0;  // the visibility test ran on it in the current computation
  uint8_t bVisible = 0;
  uint8_t bLoaded = 0;
  float fX = 0.0f;
  float fY = 0.0f;
};

// What the streaming reads of the outdoor camera.
class ITerrainCamera {
 public:
  virtual ~ITerrainCamera() = default;
  // The six planes of the view (0 near, 1 to 4 the sides, 5 far); false when no
  // camera looks at the surface.
  virtual bool GetFrustum(V3E_PLANE planes[6]) = 0;
  virtual void GetEye(V3E_VECTOR* eye) = 0;
  // The ground point the camera looks at.
  virtual void GetTarget(V3E_VECTOR* target) = 0;
  virtual void CenterOn(float x, float y) = 0;
};

// The outdoor camera as the scene's active camera shows it.
class cSceneTerrainCamera : public ITerrainCamera {
 public:
  bool GetFrustum(V3E_PLANE planes[6]) override;
  void GetEye(V3E_VECTOR* eye) override;
  void GetTarget(V3E_VECTOR* target) override;
  // Centres the outdoor camera on the ground point; nothing without one.
  void CenterOn(float x, float y) override;
};

class Terrain {
 public:
  enum { NB_SLOTS = 255, NO_SLOT = 255, NB_KINDS = 256, MAP_SIDE = 128, STEP_BUDGET_MS = 5 };

  Terrain() = default;
  // Unloads every block.
  ~Terrain();
  Terrain(const Terrain&) = delete;
  Terrain& operator=(const Terrain&) = delete;

  // Lays the terrain on a grid and a pack (which may be null: every kind is then flat
  // and no block can load): all slots free, every block unloaded, rectangles empty,
  // the spots built, the neighbour offsets and the slope table filled.
  void Create(Niveau* grid, FichierTerrain* pack);

  // The level grid the terrain is laid on; null before a level is loaded.
  Niveau* GetCodageTerrain() const { return lpNiveau; }

  // --- Blocks and streaming

  // False for a cell off the grid, or when no slot is free (the block then loads in
  // a later step). True when the block is loaded, was already, or the screen is faded
  // out. Throws "Terrain::LoadBlockTerrain : LectureTerrain" when the pack has no
  // model for the cell's kind.
  bool LoadBlockTerrain(int32_t column, int32_t row);
  void UnloadBlockTerrain(int32_t cell);
  void UnloadBlockTerrainXY(int32_t column, int32_t row);
  // Unloads every block.
  void ClearTerrains();
  // On entering the surface view: unloads the blocks and restarts the streaming.
  void UpdateLoadTerrain();
  // One streaming step.
  void Update();

  void ComputeVisibleBlocks();
  bool IsBlockInFrustum(int32_t cell, const V3E_PLANE planes[6]);
  // The visible flag of the block holding the world point; false off the grid.
  bool IsVisible(float x, float y) const;

  // The used slots 0..255 in order (a cursor kept here).
  bool GetFirstLoadedBlock(TerrainSlot** slot);
  bool GetNextLoadedBlock(TerrainSlot** slot);
  // The used slots 0..254 with a second cursor; null at the end.
  TerrainSlot* GetFirstSlot();
  TerrainSlot* GetNextSlot();
  // The model of a loaded block of that kind, null when none is loaded.
  const ObjetSarvek3D* GetLoadedBlockModel(int32_t kind) const;

  // --- Heights and tests

  // The ground height from the kind's height map, loaded or not.
  float GetHauteur(float x, float y) const;
  // The same where the block is loaded or in a network game; the flat level x 30 of
  // the cell otherwise. Only what is drawn reads it: the world stands on GetHauteur.
  float GetHauteurVisible(float x, float y) const;
  // The ground, or the water surface when that is higher.
  float GetHauteurSolEau(float x, float y) const;
  // The height at a point of a cell (the point within the cell's block).
  float GetHauteurBloc(const NiveauCell& cell, float x, float y, int32_t column, int32_t row) const;
  // out: the tilt about one axis, the tilt about the other, the height, from the
  // kind's height map, loaded or not.
  void GetInclinaison(float x, float y, float out[3]) const;
  // Moves the point to the centre of the highest texels within the radius in its
  // block, loaded or not; false when there are none.
  bool FindHighestPoint(float* x, float* y, float radius) const;
  bool IsInsideMap(float x, float y) const;
  void ClampToMap(V3E_VECTOR* point) const;
  void ClampToPlayableArea(V3E_VECTOR* point) const;
  // Inside the playable square and not inside a special spot; any x past 40000 counts.
  bool IsFreeGround(float x, float y) const;
  // The ground point under a screen pixel; *x and *y are left alone when the pixel's
  // line of sight gives none.
  void PickGroundPoint(int32_t screenX, int32_t screenY, float* x, float* y) const;
  // The downstream cell of a flowing-water cell; false for any other cell.
  bool GetFlowNeighbour(int32_t column, int32_t row, int32_t* outColumn, int32_t* outRow) const;

  // The plant mask: one bit per 4 x 4-unit cell of the map.
  void BuildPlantMask();
  void FreePlantMask();
  void SetPlantMaskBit(float x, float y);
  bool IsPlantAt(float x, float y) const;

  // --- The special spots of the grid

  void ResetSpots() {
    if (lpNiveau) Spots.ResetSpots(*lpNiveau);
  }
  void ShowSpot(int32_t column, int32_t row) {
    if (lpNiveau) Spots.ShowSpot(*lpNiveau, column, row);
  }
  void HideSpot(int32_t column, int32_t row) {
    if (lpNiveau) Spots.HideSpot(*lpNiveau, column, row);
  }
  bool IsInsideSpot(float x, float y) const { return lpNiveau && Spots.IsInsideSpot(*lpNiveau, x, y); }

  // --- State

  Niveau* lpNiveau = nullptr;
  // The terrain model pack: entry k is block kind k. Not owned.
  FichierTerrain* lpFichierTerrain = nullptr;
  TerrainSpots Spots;
  int32_t iSide = 0;       // N
  int32_t iWorldSize = 0;  // N x 100
  // The height map of each kind, null for a kind the pack lacks (flat ground).
  const int8_t* HeightMaps[NB_KINDS] = {};
  TerrainSlot Slots[NB_KINDS];
  std::vector<uint8_t> SlotTable;  // per cell: its block's slot, NO_SLOT when not loaded
  std::vector<BlockRecord> Blocks;
  BlockTerrain* KindLists[NB_KINDS] = {};  // the loaded blocks of each kind, newest first
  ListSarvek<int32_t> LoadedCells;         // newest first
  // Visible rectangles in blocks {min column, min row, max column, max row}; empty is
  // {N, N, -1, -1}.
  int32_t Rect[4] = {0, 0, -1, -1};
  int32_t PrevRect[4] = {0, 0, -1, -1};
  // The area the outdoor camera sees, refreshed each frame before the render.
  float fVisibleXMin = 0.0f;
  float fVisibleXMax = 0.0f;
  float fVisibleYMax = 0.0f;
  float fVisibleYMin = 0.0f;
  int32_t iCameraColumn = 0;
  int32_t iCameraRow = 0;
  int32_t Neighbours[8][2] = {};
  float Slopes[512] = {};
  std::vector<uint8_t> PlantMask;  // empty until built

  // 1 when the last loading pass finished; in a network game a pass stops after 5 ms
  // and goes on in the next frame.
  int32_t bStreamingComplete = 1;
  // The restart pass (entering the surface view) and where it stands.
  int32_t bRestartOpen = 0;
  int32_t iRestartRow = 0;
  int32_t iRestartColumn = 0;
  // Where a cut loading or unloading pass goes on; -1 when it starts afresh.
  int32_t iLoadRow = -1, iLoadColumn = 0;
  int32_t iUnloadRow = -1, iUnloadColumn = 0;

  // The fade of the surface light back to full, and whether the camera looks over
  // unexplored ground.
  int32_t iFogTarget = -1;
  DWORD dwFogChange = 0;
  uint8_t bOverUnexplored = 0;
  // A box (x0, y0, x1, y1) a mission script keeps free of fog while the flag is set.
  float NoFogBox[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  uint8_t bNoFog = 0;

  // The outdoor camera; the scene's active camera unless a test gives its own.
  ITerrainCamera* lpCamera = &SceneCamera;
  // The milliseconds the network budget is measured in.
  std::function<DWORD()> Clock;

  // Draws each loaded block darker by the share of its ground never explored.
  void ShadeUnexploredBlocks();

 private:
  friend void UpdateFogOfWarLight(int step);

  bool HasCells() const {
    return lpNiveau && iSide > 0 && Blocks.size() == static_cast<size_t>(iSide) * static_cast<size_t>(iSide) &&
           lpNiveau->Cells.size() == Blocks.size();
  }
  // The cell of a point clamped for a height query, and the point itself clamped.
  const NiveauCell* QueryCell(float* x, float* y, int32_t* column, int32_t* row) const;
  int Sample(const int8_t* map, int orientation, int a, int b) const;
  bool IsLoadedCell(int32_t cell) const {
    return cell >= 0 && static_cast<size_t>(cell) < SlotTable.size() && SlotTable[static_cast<size_t>(cell)] != NO_SLOT;
  }
  // The side planes of a view and their slopes across the ground, measured once for
  // every block the flood tests.
  struct ViewSides {
    V3E_PLANE planes[4];
    float across[4];
    explicit ViewSides(const V3E_PLANE planes[6]);
  };
  bool IsBlockInView(int32_t cell, const ViewSides& view);
  bool StartFloodVisible(int32_t cell, const ViewSides& view);
  void FloodVisible(int32_t cell, const ViewSides& view);
  // The search's path (cell, next direction) and the flood's waiting cells, kept from
  // frame to frame so that the flood run every frame takes no memory.
  std::vector<std::pair<int32_t, int>> FloodPath;
  std::vector<int32_t> FloodPending;
  // What the last flood was computed from: a camera that stood still since floods the
  // same blocks again (the grid's levels are fixed once the terrain is laid), so the
  // flood is skipped. Forgotten when the terrain is laid anew.
  struct FloodView {
    bool bKnown = false;
    bool bSeen = false;
    int32_t iStart = 0;
    V3E_PLANE Sides[4] = {};
  };
  FloodView LastFlood;
  bool SameFloodView(bool seen, int32_t start, const V3E_PLANE planes[6]) const;
  void Widen(int32_t cell);
  DWORD Now() const;
  bool OverBudget(DWORD start) const;
  // The passes; false when the budget cut them.
  bool LoadVisibleBlocks();
  bool UnloadHiddenBlocks();
  bool RunRestartPass(bool budget);

  cSceneTerrainCamera SceneCamera;
  int32_t iLoadedCursor = 0;
  int32_t iSlotCursor = 0;
};

// The mission's terrain while it stands: the world's own, or a test's.
extern Terrain* sol;

// Opens the objects' pack and lays `terrain` (the world's) on the loaded level with it;
// `sol` names the terrain until ClosePackTerrain, which unloads its blocks, frees the
// pack and clears the name. The terrain itself stays its owner's.
void InitPackTerrain(Terrain& terrain);
void ClosePackTerrain();
// One streaming step of the surface view.
void UpdateTerrain();
// The fade of the surface light: at the end of each complete loading pass (step 1),
// at once when the camera jumps (step 0).
void UpdateFogOfWarLight(int step);

// Whether the fog of war still hides a point: the player's map has not seen it.
bool IsUnexploredPoint(float x, float y);
// The side in blocks of the terrain's level; 0 before the terrain exists.
int32_t TerrainSide();

// The free ground nearest to the target on rings around a point; `onGround` is the
// test a point must pass (the ground test units stand by, IsPointOnGround, unless the
// caller gives its own). With the target on the point itself, the point is kept.
bool FindFreeGroundPos(float x, float y, float fromX, float fromY, float* outX, float* outY,
                       bool (*onGround)(float x, float y) = nullptr);

// The engine's question of which terrain blocks are seen this frame. Without a
// terrain (no level loaded) no block hides anything.
class cTerrainVisibility : public ITerrainVisibility {
 public:
  bool IsObjectInVisibleBlock(const ObjetSarvek3D* object) override;
  bool IsBlockVisible(float x, float y) override;
};

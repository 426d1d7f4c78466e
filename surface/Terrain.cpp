/*
 * Keeps the part of the surface map that the camera sees loaded as 3D blocks, and answers
 * questions about the ground: heights, slopes, the point under the mouse, plants and free places.
 * InitPackTerrain opens the model pack and Create ties it to the level's grid. From then on
 * Terrain::Update floods the visible blocks outward from the camera's block, loads those that are
 * missing and drops those that went out of sight. In a network game this work is cut into timed
 * steps, and the visible set stays frozen until both passes have finished. The height queries read
 * the pack's height maps directly, so they need no loaded block, but the pack must outlive the
 * terrain.
 */
#include "surface/Terrain.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/Trace.h"
#include "insects/Crossing.h"
#include "net/Reseau.h"
#include "platform/display/V3a.h"
#include "platform/win/Time.h"
#include "render/CameraSarvek.h"
#include "render/FichierTerrain.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "surface/Ground.h"
#include "surface/PlanteMonde.h"
#include "surface/Riviere.h"
#include "surface/ZRList.h"
#include "world/PlayerView.h"

Terrain* sol = nullptr;

namespace {

const char* const kLoadError = "Terrain::LoadBlockTerrain : LectureTerrain";
// A height map has 128 texels across a block of 100 units: 128 / 100 = 1.28, and the inverse below
// is 100 / 128 = 0.78125.
const float kTexelsPerUnit = 1.28f;
const float kUnitsPerTexel = 0.78125f;
// Half a block's diagonal: a block whose centre lies this far outside a side plane
// may still show a corner.
const float kFrustumMargin = -70.71f;
// How dark a block of wholly unexplored ground is drawn (1 would be black).
const float kUnexploredDarkening = 0.8f;

// The pack the mission's terrain opened, freed with it.
std::unique_ptr<FichierTerrain> openPack;

V3E_CAMERA* ActiveCamera() {
  V3E_SCENE* scene = lpS3DEngine ? lpS3DEngine->lpScene : nullptr;
  return scene ? scene->active : nullptr;
}

// Without a light manager the power counts as 0, and LoadBlockTerrain then loads nothing.
int32_t LightPower() { return lpLumiereManager ? lpLumiereManager->Puissance : 0; }

// What stands on a block besides its spot and its river tile: its plants (unless the
// player turned them off), the resource zones' items and the crossings' passages.
void ShowCellPlants(int32_t, TerrainSlot& s) {
  if (lpPlanteMonde && !lpPlanteMonde->bDeactivatePlants) lpPlanteMonde->ShowCellPlants(s.iColumn, s.iRow, s.Plants);
}
void HideSlotPlants(TerrainSlot& s) {
  if (lpPlanteMonde) lpPlanteMonde->HideCellPlants(s.Plants);
}
void ShowZoneItems(int32_t cell) {
  if (lpZRList) lpZRList->ShowCellItems(cell);
}
void HideZoneItems(int32_t cell) {
  if (lpZRList) lpZRList->HideCellItems(cell);
}
void ShowPassageModel(int32_t cell) {
  if (lpCrossing) lpCrossing->ShowPassageModel(cell);
}
void HidePassageModel(int32_t cell) {
  if (lpCrossing) lpCrossing->HidePassageModel(cell);
}

bool IsRiverKind(int kind) { return IsWaterKind(kind) || IsFlowingWaterKind(kind); }

}  // namespace

// ---------------------------------------------------------------------------------
// The outdoor camera as the scene shows it

bool cSceneTerrainCamera::GetFrustum(V3E_PLANE planes[6]) {
  V3E_CAMERA* camera = ActiveCamera();
  if (!camera) return false;
  V3e_Camera_Create_Frustum(camera, planes);
  return true;
}

void cSceneTerrainCamera::GetEye(V3E_VECTOR* eye) {
  V3E_CAMERA* camera = ActiveCamera();
  *eye = camera ? camera->position : V3E_VECTOR{0.0f, 0.0f, 0.0f, 0.0f};
}

void cSceneTerrainCamera::GetTarget(V3E_VECTOR* target) {
  V3E_CAMERA* camera = ActiveCamera();
  *target = camera ? camera->target : V3E_VECTOR{0.0f, 0.0f, 0.0f, 0.0f};
}

void cSceneTerrainCamera::CenterOn(float x, float y) {
  if (lpCameraSarvek) lpCameraSarvek->CenterOn(x, y);
}

int32_t TerrainSide() {
  const Niveau* level = sol ? sol->GetCodageTerrain() : nullptr;
  return level ? level->iSize : 0;
}

bool IsUnexploredPoint(float x, float y) { return PlayerView->IsUnexplored(x, y); }

// ---------------------------------------------------------------------------------
// Start and end

Terrain::~Terrain() { ClearTerrains(); }

// Binds the terrain to a grid and a pack it does not own. A grid whose cell count is not its side
// squared is treated as a side of 0, which leaves the tables empty.
void Terrain::Create(Niveau* grid, FichierTerrain* pack) {
  // The old blocks go first, while the slot table that finds them still has its old size.
  ClearTerrains();
  lpNiveau = grid;
  lpFichierTerrain = pack;
  iSide = grid ? grid->iSize : 0;
  if (!grid || grid->Cells.size() != static_cast<size_t>(iSide) * static_cast<size_t>(iSide)) iSide = 0;
  iWorldSize = iSide * 100;
  const size_t cells = static_cast<size_t>(iSide) * static_cast<size_t>(iSide);
  SlotTable.assign(cells, NO_SLOT);
  Blocks.assign(cells, BlockRecord());
  // The remembered view belongs to the old grid; forgetting it forces a new flood even if the
  // camera has not moved.
  LastFlood = FloodView();
  for (int32_t row = 0; row < iSide; ++row)
    for (int32_t column = 0; column < iSide; ++column) {
      BlockRecord& b = Blocks[static_cast<size_t>(row) * static_cast<size_t>(iSide) + static_cast<size_t>(column)];
      // Blocks are centred on multiples of 100, so block (2, 1) has its centre at (200, 100) and
      // covers x from 150 to 250.
      b.fX = static_cast<float>(column * 100);
      b.fY = static_cast<float>(row * 100);
    }
  for (int k = 0; k < NB_KINDS; ++k) {
    BYTE* data = pack ? pack->GetModelData(static_cast<uint32_t>(k)) : nullptr;
    // These pointers go into the pack's own data, so the maps are readable only while the pack is
    // open.
    HeightMaps[k] = reinterpret_cast<const int8_t*>(data);
  }
  // An empty rectangle has its minimum at iSide and its maximum at -1: the loops over it run zero
  // times, and the first Widen sets all four sides.
  Rect[0] = Rect[1] = PrevRect[0] = PrevRect[1] = iSide;
  Rect[2] = Rect[3] = PrevRect[2] = PrevRect[3] = -1;
  bStreamingComplete = 1;
  bRestartOpen = 0;
  iLoadRow = iUnloadRow = -1;
  if (grid) {
    grid->ClearSpotIndexes();
    Spots.ResetSpots(*grid);
  }
  static const int32_t offsets[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
  for (int i = 0; i < 8; ++i) Neighbours[i][0] = offsets[i][0], Neighbours[i][1] = offsets[i][1];
  // Slopes by the height difference of two neighbouring texels, offset by 256. A height step is a
  // quarter unit and a texel 0.78125 units, so one step rises 0.25 / 0.78125 = 0.32. Two signed
  // bytes differ by at most 255, so indexes 1 to 511 cover every case.
  for (int i = 0; i < 512; ++i) Slopes[i] = std::atan(static_cast<float>(i - 256) * 0.32f);
}

void InitPackTerrain(Terrain& terrain) {
  Niveau* grid = lpCodageNiveau;
  const char* const path = ".\\DTA\\OBJECTS.DTA";
  try {
    openPack = std::make_unique<FichierTerrain>(path);
  } catch (const char* text) {
    // A file too short for the pack's header fails in the file layer, which does not
    // know which file it read.
    LogException((std::string(text) + " : " + path).c_str());
    throw;
  }
  sol = &terrain;
  terrain.Create(grid, openPack.get());
  const int32_t half = terrain.iWorldSize / 2;
  terrain.lpCamera->CenterOn(static_cast<float>(half - 2), static_cast<float>(half));
}

void ClosePackTerrain() {
  // The blocks' models came from the pack: they go before it.
  if (sol) sol->ClearTerrains();
  sol = nullptr;
  openPack.reset();
}

// ---------------------------------------------------------------------------------
// Blocks

bool Terrain::LoadBlockTerrain(int32_t column, int32_t row) {
  // A cell off the map is refused here, so callers may pass coordinates they have not checked.
  if (column < 0 || row < 0 || column >= iSide || row >= iSide || !HasCells()) return false;
  const int32_t cell = row * iSide + column;
  // True also when nothing was loaded because the light is out. bLoaded stays 0 in that case, so
  // the streaming tries the block again on a later pass.
  if (LightPower() <= 0 || SlotTable[static_cast<size_t>(cell)] != NO_SLOT) return true;
  int32_t slot = 0;
  while (slot < NB_SLOTS && Slots[slot].lpBlock) ++slot;
  // No free slot: the block is not loaded, and the caller is told so rather than told it
  // is; the streaming loads it in a later step while it stays visible.
  if (slot == NB_SLOTS) return false;

  const NiveauCell& source = lpNiveau->Cells[static_cast<size_t>(cell)];
  const int kind = source.kind;
  ObjetSarvek3D* model;
  const int8_t* heights;
  // A kind that is already on the map is copied from the head of its list and shares that block's
  // height pointer. The pack is asked for a model only for the first block of a kind.
  if (KindLists[kind]) {
    model = new ObjetSarvek3D(*KindLists[kind]->lpObjet);
    heights = KindLists[kind]->lpHauteurs;
  } else {
    BYTE* data = nullptr;
    model = lpFichierTerrain ? lpFichierTerrain->CreateObjet(&data, 0, static_cast<uint32_t>(kind)) : nullptr;
    // The throw comes before any table or list is touched, so a failed load leaves the terrain as
    // it was.
    if (!model) throw ThrowText(kLoadError);
    heights = reinterpret_cast<const int8_t*>(data);
  }
  BlockTerrain* block = new BlockTerrain;
  block->lpObjet = model;
  block->lpHauteurs = heights;
  // The block keeps its own copy of the cell, because unloading must find the list the block was
  // put in even if the grid's kind has changed since.
  block->Cell = source;
  block->lpNext = KindLists[kind];
  if (block->lpNext) block->lpNext->lpPrev = block;
  KindLists[kind] = block;
  SlotTable[static_cast<size_t>(cell)] = static_cast<uint8_t>(slot);
  TerrainSlot& s = Slots[slot];
  s.lpBlock = block;
  s.iColumn = column;
  s.iRow = row;
  // One level of the grid is 30 units high: level 3 has its base at 90.
  s.iBase = source.level * 30;
  s.lpTile = nullptr;

  model->SetPosition(static_cast<float>(column * 100), static_cast<float>(row * 100),
                     static_cast<float>(source.level * 30) + model->fHauteurLocale);
  // Each orientation step is a quarter turn, negative about z: orientation 1 gives -90 degrees.
  // Sample applies the matching turn to the height map, so the two must change together.
  model->SetRotationZ(-static_cast<float>(source.orientation) * 1.5707963f);

  ShowCellPlants(cell, s);
  ShowSpot(column, row);
  if (codage_riviere && IsRiverKind(kind)) s.lpTile = codage_riviere->AddTile(column, row);
  // Zone items follow the blocks outside network games only. UnloadBlockTerrain makes the same
  // test, and the two must stay paired.
  if (!IsNetworkGame()) ShowZoneItems(cell);
  ShowPassageModel(cell);
  Blocks[static_cast<size_t>(cell)].bLoaded = 1;
  LoadedCells.Add(cell);
  return true;
}

// Undoes LoadBlockTerrain for one cell and does nothing more for a cell that is not loaded, which
// lets the restart pass call it on every cell of the grid.
void Terrain::UnloadBlockTerrain(int32_t cell) {
  LoadedCells.Remove(cell);
  if (!IsLoadedCell(cell)) return;
  const int32_t slot = SlotTable[static_cast<size_t>(cell)];
  TerrainSlot& s = Slots[slot];
  BlockTerrain* block = s.lpBlock;
  // The tile, the plants and the spot are taken away while the slot still holds their handles and
  // its column and row.
  if (codage_riviere && s.lpTile) codage_riviere->RemoveTile(s.lpTile);
  s.lpTile = nullptr;
  HideSlotPlants(s);
  if (IsSpotKind(block->Cell.kind)) HideSpot(s.iColumn, s.iRow);
  // A block with no predecessor is the head of its kind's list, so the head moves on to the next
  // block, or to null when this was the last of its kind.
  if (block->lpPrev)
    block->lpPrev->lpNext = block->lpNext;
  else
    KindLists[block->Cell.kind] = block->lpNext;
  if (block->lpNext) block->lpNext->lpPrev = block->lpPrev;
  delete block->lpObjet;
  delete block;
  s.lpBlock = nullptr;
  // From here the cell counts as unloaded and its slot can be taken by the next load.
  SlotTable[static_cast<size_t>(cell)] = NO_SLOT;
  if (!IsNetworkGame()) HideZoneItems(cell);
  HidePassageModel(cell);
  Blocks[static_cast<size_t>(cell)].bLoaded = 0;
}

void Terrain::UnloadBlockTerrainXY(int32_t column, int32_t row) {
  if (column < 0 || row < 0 || column >= iSide || row >= iSide) return;
  UnloadBlockTerrain(row * iSide + column);
}

// Unloads every block that has a slot, then empties the list of loaded cells of whatever is left
// in it.
void Terrain::ClearTerrains() {
  for (int32_t cell = 0; static_cast<size_t>(cell) < SlotTable.size(); ++cell)
    if (SlotTable[static_cast<size_t>(cell)] != NO_SLOT) UnloadBlockTerrain(cell);
  int32_t cell;
  while (LoadedCells.GetFirst(cell)) LoadedCells.RemoveCurrent();
}

bool Terrain::GetFirstLoadedBlock(TerrainSlot** slot) {
  iLoadedCursor = 0;
  return GetNextLoadedBlock(slot);
}

bool Terrain::GetNextLoadedBlock(TerrainSlot** slot) {
  while (iLoadedCursor < NB_KINDS) {
    TerrainSlot& s = Slots[iLoadedCursor++];
    if (s.lpBlock) {
      *slot = &s;
      return true;
    }
  }
  return false;
}

// The cursor is a member, so one walk can run at a time: starting a second one resets the first.
TerrainSlot* Terrain::GetFirstSlot() {
  iSlotCursor = 0;
  return GetNextSlot();
}

TerrainSlot* Terrain::GetNextSlot() {
  while (iSlotCursor < NB_SLOTS) {
    TerrainSlot& s = Slots[iSlotCursor++];
    if (s.lpBlock) return &s;
  }
  return nullptr;
}

// Returns the most recently loaded model of the kind. The terrain owns it, and the pointer dies
// when that block is unloaded.
const ObjetSarvek3D* Terrain::GetLoadedBlockModel(int32_t kind) const {
  if (kind < 0 || kind >= NB_KINDS || !KindLists[kind]) return nullptr;
  return KindLists[kind]->lpObjet;
}

// ---------------------------------------------------------------------------------
// Visibility

bool Terrain::IsVisible(float x, float y) const {
  if (!HasCells() || !IsInsideMap(x, y)) return false;
  // Adding half a block turns centres into cells: x = 149 gives 199 / 100 = 1, and x = 150 gives
  // 2. IsInsideMap has already ruled out values whose truncation would go the wrong way.
  const int32_t column = static_cast<int32_t>((x + 50.0f) / 100.0f);
  const int32_t row = static_cast<int32_t>((y + 50.0f) / 100.0f);
  // Just inside the far edge, the float sum can round up to a whole block too many.
  if (column >= iSide || row >= iSide) return false;
  return Blocks[static_cast<size_t>(row * iSide + column)].bVisible != 0;
}

// Takes planes 1 to 4 and leaves out 0 and 5. The horizontal length of each normal is worked out
// once per view, which saves a square root for every plane of every block.
Terrain::ViewSides::ViewSides(const V3E_PLANE all[6]) {
  for (int p = 0; p < 4; ++p) {
    const V3E_PLANE& q = all[p + 1];
    planes[p] = q;
    across[p] = std::sqrt(q.a * q.a + q.b * q.b);
  }
}

bool Terrain::IsBlockInFrustum(int32_t cell, const V3E_PLANE planes[6]) {
  return IsBlockInView(cell, ViewSides(planes));
}

bool Terrain::IsBlockInView(int32_t cell, const ViewSides& view) {
  BlockRecord& b = Blocks[static_cast<size_t>(cell)];
  // The mark is set whether the block passes or fails: it is what keeps the search and the flood
  // from visiting a block twice.
  b.bTested = 1;
  const float base = static_cast<float>(lpNiveau->Cells[static_cast<size_t>(cell)].level * 30);
  auto inside = [&](float z) {
    for (int p = 0; p < 4; ++p) {
      const V3E_PLANE& q = view.planes[p];
      // Divided by the normal's horizontal length, this becomes a distance along the ground. With
      // a length of 0.5, a value of -30 is 60 units outside and is kept, while -40 is 80 units
      // outside and is dropped.
      const float distance = q.a * b.fX + q.b * b.fY + q.c * z - q.d;
      const float across = view.across[p];
      // A side plane lying flat measures nothing across the ground: its sign decides.
      if (across == 0.0f ? distance < 0.0f : distance / across < kFrustumMargin) return false;
    }
    return true;
  };
  // The block counts if its centre passes all the side planes at its base height or one level
  // lower.
  return inside(base) || inside(base - 30.0f);
}

// Rect holds the smallest column, smallest row, largest column and largest row of the visible
// blocks.
void Terrain::Widen(int32_t cell) {
  const int32_t column = cell % iSide, row = cell / iSide;
  Rect[0] = std::min(Rect[0], column);
  Rect[1] = std::min(Rect[1], row);
  Rect[2] = std::max(Rect[2], column);
  Rect[3] = std::max(Rect[3], row);
}

// The search walks away from the camera's block, depth first (left, up, right,
// down), until it meets a block in view, and floods from there. Its path is kept on
// a stack of its own: a grid of a million cells would overflow the machine's.
bool Terrain::StartFloodVisible(int32_t start, const ViewSides& view) {
  if (Blocks[static_cast<size_t>(start)].bTested) return false;
  auto& path = FloodPath;
  path.clear();
  // Tests one block. A visible one starts the flood in its four neighbours and ends the search; a
  // hidden one goes on the path so that its neighbours get their turn.
  auto enter = [&](int32_t cell) {
    if (IsBlockInView(cell, view)) {
      Blocks[static_cast<size_t>(cell)].bVisible = 1;
      Widen(cell);
      const int32_t column = cell % iSide, row = cell / iSide;
      if (column > 0) FloodVisible(cell - 1, view);
      if (row > 0) FloodVisible(cell - iSide, view);
      if (column < iSide - 1) FloodVisible(cell + 1, view);
      if (row < iSide - 1) FloodVisible(cell + iSide, view);
      return true;
    }
    path.push_back({cell, 0});
    return false;
  };
  if (enter(start)) return true;
  while (!path.empty()) {
    auto& [cell, direction] = path.back();
    if (direction == 4) {
      path.pop_back();
      continue;
    }
    const int32_t column = cell % iSide, row = cell / iSide;
    int32_t next = -1;
    // The direction is advanced before the next block is entered, since entering can push on the
    // path and move its storage, after which the references to the top entry are no longer valid.
    switch (direction++) {
      case 0: next = column > 0 ? cell - 1 : -1; break;
      case 1: next = row > 0 ? cell - iSide : -1; break;
      case 2: next = column < iSide - 1 ? cell + 1 : -1; break;
      default: next = row < iSide - 1 ? cell + iSide : -1; break;
    }
    // Blocks already tested are skipped, so each is entered at most once and the search ends even
    // when nothing is in view.
    if (next < 0 || Blocks[static_cast<size_t>(next)].bTested) continue;
    if (enter(next)) return true;
  }
  return false;
}

// Every block joined to a visible one through visible blocks; the columns below a
// block are walked in a loop, its left, upper and right neighbours wait on a stack.
void Terrain::FloodVisible(int32_t first, const ViewSides& view) {
  auto& pending = FloodPending;
  // The stack is a member, so its memory is used again from one flood to the next.
  pending.assign(1, first);
  while (!pending.empty()) {
    int32_t cell = pending.back();
    pending.pop_back();
    // A block may wait on the stack several times; the copies met after its first test fall
    // through here.
    while (!Blocks[static_cast<size_t>(cell)].bTested) {
      if (!IsBlockInView(cell, view)) break;
      Blocks[static_cast<size_t>(cell)].bVisible = 1;
      Widen(cell);
      const int32_t column = cell % iSide, row = cell / iSide;
      if (column > 0) pending.push_back(cell - 1);
      if (row > 0) pending.push_back(cell - iSide);
      if (column < iSide - 1) pending.push_back(cell + 1);
      if (row >= iSide - 1) break;
      cell += iSide;
    }
  }
}

// Tells whether the last flood still holds: same starting block and exactly equal side planes. A
// NaN in a plane compares unequal and so leads to a new flood.
bool Terrain::SameFloodView(bool seen, int32_t start, const V3E_PLANE planes[6]) const {
  if (!LastFlood.bKnown || LastFlood.bSeen != seen || LastFlood.iStart != start) return false;
  // Without a camera the planes were never filled in, so they must not be read.
  if (!seen) return true;
  // Only the side planes enter the block test.
  for (int p = 0; p < 4; ++p) {
    const V3E_PLANE& a = planes[p + 1];
    const V3E_PLANE& b = LastFlood.Sides[p];
    if (!(a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d)) return false;
  }
  return true;
}

void Terrain::ComputeVisibleBlocks() {
  if (!HasCells()) return;
  V3E_PLANE planes[6];
  const bool seen = lpCamera && lpCamera->GetFrustum(planes);
  V3E_VECTOR eye = {0.0f, 0.0f, 0.0f, 0.0f};
  if (lpCamera) lpCamera->GetEye(&eye);
  // An eye off the map looks from the nearest block of it.
  // (An eye far off, from the cameras' file, is held to a million units first.)
  const auto held = [](float v) { return static_cast<int32_t>(v == v ? std::clamp(v, -1.0e6f, 1.0e6f) : 0.0f); };
  iCameraColumn = std::clamp((held(eye.x) + 50) / 100, 0, iSide - 1);
  iCameraRow = std::clamp((held(eye.y) + 50) / 100, 0, iSide - 1);
  const int32_t start = iCameraRow * iSide + iCameraColumn;
  // The previous rectangle is kept because UnloadHiddenBlocks looks there for blocks that have
  // dropped out of sight. When the view is unchanged the two rectangles are equal.
  std::copy(Rect, Rect + 4, PrevRect);
  if (!SameFloodView(seen, start, planes)) {
    for (BlockRecord& b : Blocks) b.bTested = b.bVisible = 0;
    Rect[0] = Rect[1] = iSide;
    Rect[2] = Rect[3] = -1;
    if (seen) StartFloodVisible(start, ViewSides(planes));
    LastFlood.bKnown = true;
    LastFlood.bSeen = seen;
    LastFlood.iStart = start;
    if (seen) std::copy(planes + 1, planes + 5, LastFlood.Sides);
  }
  // The edges lie half a block outside the outermost centres: columns 3 to 5 span 250 to 550. With
  // nothing visible the minimum exceeds the maximum; on a side of 10 they are 950 and -50.
  fVisibleXMin = static_cast<float>(Rect[0] * 100 - 50);
  fVisibleXMax = static_cast<float>(Rect[2] * 100 + 50);
  fVisibleYMin = static_cast<float>(Rect[1] * 100 - 50);
  fVisibleYMax = static_cast<float>(Rect[3] * 100 + 50);
  if (lpS3DEngine) lpS3DEngine->View = {fVisibleXMin, fVisibleXMax, fVisibleYMax, fVisibleYMin, IsNetworkGame()};
}

// ---------------------------------------------------------------------------------
// Streaming

DWORD Terrain::Now() const { return Clock ? Clock() : GetTimeMs(); }

bool Terrain::OverBudget(DWORD start) const {
  // Outside a network game a step has no time limit. The unsigned subtraction stays right when the
  // millisecond counter wraps round.
  return IsNetworkGame() && Now() - start > static_cast<DWORD>(STEP_BUDGET_MS);
}

// Loads the visible blocks that are missing, row by row. It returns false when the budget runs
// out; iLoadRow and iLoadColumn then hold where to go on, and an iLoadRow of -1 means start at the
// corner of Rect.
bool Terrain::LoadVisibleBlocks() {
  const DWORD start = Now();
  int32_t row = iLoadRow >= 0 ? iLoadRow : Rect[1];
  int32_t column = iLoadRow >= 0 ? iLoadColumn : Rect[0];
  iLoadRow = -1;
  for (; row <= Rect[3]; ++row, column = Rect[0]) {
    for (; column <= Rect[2]; ++column) {
      const int32_t cell = row * iSide + column;
      const BlockRecord& b = Blocks[static_cast<size_t>(cell)];
      if (!b.bVisible || b.bLoaded) continue;
      // The result is not needed: a block that could not be loaded keeps bLoaded at 0 and is met
      // again on the next pass.
      LoadBlockTerrain(column, row);
      // After the last block there is nothing to come back to, so a late finish still counts as
      // complete.
      const bool last = row == Rect[3] && column == Rect[2];
      if (!last && OverBudget(start)) {
        // The next step goes on with the next block.
        iLoadRow = column == Rect[2] ? row + 1 : row;
        iLoadColumn = column == Rect[2] ? Rect[0] : column + 1;
        return false;
      }
    }
  }
  return true;
}

// Works as LoadVisibleBlocks does, with its own cursor, over PrevRect: blocks loaded for the
// earlier view and no longer visible are there.
bool Terrain::UnloadHiddenBlocks() {
  const DWORD start = Now();
  int32_t row = iUnloadRow >= 0 ? iUnloadRow : PrevRect[1];
  int32_t column = iUnloadRow >= 0 ? iUnloadColumn : PrevRect[0];
  iUnloadRow = -1;
  for (; row <= PrevRect[3]; ++row, column = PrevRect[0]) {
    for (; column <= PrevRect[2]; ++column) {
      const int32_t cell = row * iSide + column;
      const BlockRecord& b = Blocks[static_cast<size_t>(cell)];
      if (!b.bLoaded || b.bVisible) continue;
      UnloadBlockTerrain(cell);
      const bool last = row == PrevRect[3] && column == PrevRect[2];
      if (!last && OverBudget(start)) {
        // Stopping at the end of a row goes on at the start of the next: with columns 3 to 7, a
        // stop at (7, 2) resumes at (3, 3).
        iUnloadRow = column == PrevRect[2] ? row + 1 : row;
        iUnloadColumn = column == PrevRect[2] ? PrevRect[0] : column + 1;
        return false;
      }
    }
  }
  return true;
}

bool Terrain::RunRestartPass(bool budget) {
  const DWORD start = Now();
  for (; iRestartRow < iSide; ++iRestartRow, iRestartColumn = 0) {
    for (; iRestartColumn < iSide; ++iRestartColumn) {
      UnloadBlockTerrain(iRestartRow * iSide + iRestartColumn);
      if (budget && Now() - start > static_cast<DWORD>(STEP_BUDGET_MS)) {
        // This cell is already done. If the column now equals iSide, the next call leaves the
        // inner loop at once and moves to the next row.
        ++iRestartColumn;
        return false;
      }
    }
  }
  bRestartOpen = 0;
  return true;
}

// Drops every block so that Update loads the visible ones afresh. Outside a network game this
// happens at once; in one, the pass is spread over later updates, and a call while it is still
// open continues it rather than starting it over.
void Terrain::UpdateLoadTerrain() {
  if (!HasCells()) return;
  if (!IsNetworkGame()) ClearTerrains();
  if (!bRestartOpen) {
    bRestartOpen = 1;
    iRestartRow = iRestartColumn = 0;
  }
  RunRestartPass(IsNetworkGame());
}

void Terrain::Update() {
  if (!HasCells()) return;
  if (bRestartOpen && IsNetworkGame()) RunRestartPass(true);
  // The visible set is recomputed only once the last one has been fully handled. Doing it earlier
  // would overwrite PrevRect and move Rect under the saved cursors.
  if (bStreamingComplete) ComputeVisibleBlocks();
  bool complete = LoadVisibleBlocks();
  if (complete) {
    bStreamingComplete = 1;
    UpdateFogOfWarLight(1);
  }
  // Unloading comes after loading, so a new block can copy the model of one about to go. The slots
  // freed here serve the next update.
  if (!UnloadHiddenBlocks()) complete = false;
  // Overrides the 1 set above when hidden blocks are still waiting to be unloaded.
  if (!complete) bStreamingComplete = 0;
}

void UpdateTerrain() {
  NoteTrace("UpdateTerrain");
  if (sol) sol->Update();
}

void Terrain::ShadeUnexploredBlocks() {
  // A block is as dark as the share of its fog cells (8 across, 4 down) that were
  // never explored: ground the player has seen keeps its light, and the edge of the
  // explored land fades block by block. Only the picture reads the darkening.
  if (IsDisplayUnwatched()) return;
  for (TerrainSlot& slot : Slots) {
    if (!slot.lpBlock || !slot.lpBlock->lpObjet || !slot.lpBlock->lpObjet->lpObject) continue;
    const int32_t unexplored = PlayerView->CountUnexploredInBlock(slot.iColumn, slot.iRow);
    // With 16 of the 32 fog cells unexplored the darkening is 0.8 * 16 / 32 = 0.4; a block with
    // none gets 0.
    V3e_Object_Set_Darkening(slot.lpBlock->lpObjet->lpObject,
                             kUnexploredDarkening * static_cast<float>(unexplored) / 32.0f);
  }
}

void UpdateFogOfWarLight(int step) {
  if (!sol || !lpLumiereManager) return;
  Terrain& t = *sol;
  V3E_VECTOR target = {0.0f, 0.0f, 0.0f, 0.0f};
  if (t.lpCamera) t.lpCamera->GetTarget(&target);
  t.bOverUnexplored = IsUnexploredPoint(target.x, target.y) ? 1 : 0;
  // Unexplored ground is darkened block by block; the light itself stays up, so that
  // the player's own bands and the land already seen are never lost in the dark when
  // the camera looks over unexplored ground.
  t.ShadeUnexploredBlocks();
  const int32_t wanted = 256;
  if (wanted != t.iFogTarget) {
    t.iFogTarget = wanted;
    t.dwFogChange = GetTickCount();
  }
  int32_t& power = lpLumiereManager->Puissance;
  // Step 0 sets the full light at once; any other value lets it approach the target gradually.
  if (step == 0 || power == wanted) {
    power = wanted;
    return;
  }
  const DWORD now = GetTickCount();
  if (now - t.dwFogChange <= 100) return;
  t.dwFogChange = now;
  // The power moves by at most 64 each time and never passes the target: from 0 it goes 64, 128,
  // 192, 256, with more than 100 ms between changes, and 200 goes straight to 256.
  power = power < wanted ? std::min(power + 64, wanted) : std::max(power - 64, wanted);
}

// ---------------------------------------------------------------------------------
// Heights

bool Terrain::IsInsideMap(float x, float y) const {
  // The map ends half a block beyond its outer centres: a side of 10 runs from -50 to 950, both
  // excluded. NaN fails every comparison and is outside.
  const float end = static_cast<float>(iSide * 100 - 50);
  return x > -50.0f && x < end && y > -50.0f && y < end;
}

void Terrain::ClampToMap(V3E_VECTOR* p) const {
  const float end = static_cast<float>(iSide * 100 - 50);
  for (float* c : {&p->x, &p->y}) {
    if (*c < 0.0f) *c = 0.0f;
    if (*c >= end) *c = end - 1.0f;
  }
}

void Terrain::ClampToPlayableArea(V3E_VECTOR* p) const {
  // The playable area leaves out three blocks on each edge: on a side of 10 it runs from 250 to
  // 650. A point outside is put one unit within, so 240 becomes 251 and 700 becomes 649.
  const float end = static_cast<float>(iSide * 100 - 350);
  for (float* c : {&p->x, &p->y}) {
    if (*c < 250.0f) *c = 251.0f;
    if (*c >= end) *c = end - 1.0f;
  }
}

bool Terrain::IsFreeGround(float x, float y) const {
  // A point beyond 40000 on x is accepted without the map and spot tests.
  if (x > 40000.0f) return true;
  const float end = static_cast<float>(iSide * 100 - 350);
  return x >= 250.0f && x < end && y >= 250.0f && y < end && !IsInsideSpot(x, y);
}

// Finds the cell under a point and pulls the caller's x and y onto the map as it does so. Callers
// go on with the changed values, which keeps the position inside the block that was found.
const NiveauCell* Terrain::QueryCell(float* x, float* y, int32_t* column, int32_t* row) const {
  if (!lpNiveau || lpNiveau->iSize <= 0) return nullptr;
  const int32_t side = lpNiveau->iSize;
  const float end = static_cast<float>(side * 100 - 50);
  for (float* c : {x, y}) {
    if (!(*c >= -50.0f)) *c = -50.0f;  // NaN too
    // The far edge is excluded: on a side of 10, 950 becomes 949.9, which falls in column 9 rather
    // than 10.
    if (*c >= end) *c = end - 0.1f;
  }
  *column = (static_cast<int32_t>(*x) + 50) / 100;
  *row = (static_cast<int32_t>(*y) + 50) / 100;
  return lpNiveau->GetCell(*column, *row);
}

// Reads the height at texel (a, b) of a block as it lies in the world by turning the position back
// into the unrotated map. With orientation 1, (10, 3) is read at column 125, row 10.
int Terrain::Sample(const int8_t* map, int orientation, int a, int b) const {
  int column, row;
  switch (orientation & 3) {
    case 0: column = a, row = b; break;
    case 1: column = 128 - b, row = a; break;
    case 2: column = 128 - a, row = 128 - b; break;
    default: column = b, row = 128 - a; break;
  }
  // Callers ask for one texel past the last, and the turn can give 128; both repeat the border
  // sample instead of reading outside the row.
  column = std::clamp(column, 0, 127);
  row = std::clamp(row, 0, 127);
  return map[row * MAP_SIDE + column];
}

float Terrain::GetHauteurBloc(const NiveauCell& cell, float x, float y, int32_t column, int32_t row) const {
  const float base = static_cast<float>(cell.level * 30);
  const int8_t* map = HeightMaps[cell.kind];
  if (!map) return base;
  const float lx = x + 50.0f - static_cast<float>(column * 100);
  const float ly = y + 50.0f - static_cast<float>(row * 100);
  const int iu = std::clamp(static_cast<int>(lx * kTexelsPerUnit), 0, 127);
  const int iv = std::clamp(static_cast<int>(ly * kTexelsPerUnit), 0, 127);
  const float fx = lx - static_cast<float>(iu) * kUnitsPerTexel;
  const float fy = ly - static_cast<float>(iv) * kUnitsPerTexel;
  const int o = cell.orientation;
  const float h00 = static_cast<float>(Sample(map, o, iu, iv));
  const float h10 = static_cast<float>(Sample(map, o, iu + 1, iv));
  const float h01 = static_cast<float>(Sample(map, o, iu, iv + 1));
  const float h11 = static_cast<float>(Sample(map, o, iu + 1, iv + 1));
  const float tu = fx * kTexelsPerUnit, tv = fy * kTexelsPerUnit;
  // The texel square is split along its diagonal, and the height is interpolated on the triangle
  // that holds the point. With corners h00 = 0, h10 = 4, h11 = 8 and tu = 0.5, tv = 0.25, the
  // value is 4 * 0.25 + 8 * 0.25 = 3.
  const float value =
      fy < fx ? h00 + (h10 - h00) * (tu - tv) + (h11 - h00) * tv : h00 + (h01 - h00) * (tv - tu) + (h11 - h00) * tu;
  // Map heights are in quarter units, so a value of 3 adds 0.75 to the base.
  return value * 0.25f + base;
}

float Terrain::GetHauteur(float x, float y) const {
  int32_t column, row;
  const NiveauCell* cell = QueryCell(&x, &y, &column, &row);
  return cell ? GetHauteurBloc(*cell, x, y, column, row) : 0.0f;
}

float Terrain::GetHauteurVisible(float x, float y) const {
  int32_t column, row;
  const NiveauCell* cell = QueryCell(&x, &y, &column, &row);
  if (!cell) return 0.0f;
  // Outside a network game a block that is not loaded counts as flat at its base level. In a
  // network game the real height is always used, so the answer does not depend on what this camera
  // has loaded.
  if (IsNetworkGame() || IsLoadedCell(row * lpNiveau->iSize + column)) return GetHauteurBloc(*cell, x, y, column, row);
  return static_cast<float>(cell->level * 30);
}

float Terrain::GetHauteurSolEau(float x, float y) const {
  int32_t column, row;
  // QueryCell changes what it is given, so it gets copies here.
  float qx = x, qy = y;
  const NiveauCell* cell = QueryCell(&qx, &qy, &column, &row);
  const float ground = GetHauteur(x, y);
  if (!cell) return ground;
  const float water =
      codage_riviere ? codage_riviere->TileHeight(cell->level) : static_cast<float>(cell->level * 30 - 30);
  return std::max(ground, water);
}

// Gives the slope angle along x, the negated angle along y, and a height. A kind without a height
// map is flat at its base.
void Terrain::GetInclinaison(float x, float y, float out[3]) const {
  int32_t column, row;
  const NiveauCell* cell = QueryCell(&x, &y, &column, &row);
  out[0] = out[1] = out[2] = 0.0f;
  if (!cell) return;
  const float base = static_cast<float>(cell->level * 30);
  const int8_t* map = HeightMaps[cell->kind];
  if (!map) {
    out[2] = base;
    return;
  }
  const float lx = x + 50.0f - static_cast<float>(column * 100);
  const float ly = y + 50.0f - static_cast<float>(row * 100);
  const int iu = std::clamp(static_cast<int>(lx * kTexelsPerUnit), 0, 127);
  const int iv = std::clamp(static_cast<int>(ly * kTexelsPerUnit), 0, 127);
  const float fx = lx - static_cast<float>(iu) * kUnitsPerTexel;
  const float fy = ly - static_cast<float>(iv) * kUnitsPerTexel;
  const int o = cell->orientation;
  const int h00 = Sample(map, o, iu, iv), h10 = Sample(map, o, iu + 1, iv);
  const int h01 = Sample(map, o, iu, iv + 1), h11 = Sample(map, o, iu + 1, iv + 1);
  out[0] = Slopes[h10 - h00 + 256];
  out[1] = -Slopes[h01 - h00 + 256];
  const int third = fy < fx ? h10 : h01;
  // The height is the mean of the triangle's three corners, not the interpolated height that
  // GetHauteur gives for the same point.
  out[2] = base + 0.25f * (static_cast<float>(h00 + third + h11) / 3.0f);
}

// Moves the point to the highest texel within the radius, without leaving its own block. On
// failure x and y keep their values.
bool Terrain::FindHighestPoint(float* x, float* y, float radius) const {
  if (!lpNiveau || !IsInsideMap(*x, *y)) return false;
  const int32_t column = (static_cast<int32_t>(*x) + 50) / 100;
  const int32_t row = (static_cast<int32_t>(*y) + 50) / 100;
  const NiveauCell* cell = lpNiveau->GetCell(column, row);
  if (!cell) return false;
  const uint8_t* map = reinterpret_cast<const uint8_t*>(HeightMaps[cell->kind]);
  if (!map) return false;
  const float lx = *x + 50.0f - static_cast<float>(column * 100);
  const float ly = *y + 50.0f - static_cast<float>(row * 100);
  const int u = static_cast<int>(lx * kTexelsPerUnit), v = static_cast<int>(ly * kTexelsPerUnit);
  const int r = static_cast<int>(radius * kTexelsPerUnit);
  const int a0 = std::clamp(u - r, 0, 127), b0 = std::clamp(v - r, 0, 127);
  const int a1 = std::clamp(u + r, 0, 127), b1 = std::clamp(v + r, 0, 127);
  // The same turn as in Sample, without the clamp, so that the search can run over the map's own
  // rows and columns.
  auto turn = [&](int a, int b, int* mc, int* mr) {
    switch (cell->orientation & 3) {
      case 0: *mc = a, *mr = b; break;
      case 1: *mc = 128 - b, *mr = a; break;
      case 2: *mc = 128 - a, *mr = 128 - b; break;
      default: *mc = b, *mr = 128 - a; break;
    }
  };
  int c0, r0, c1, r1;
  turn(a0, b0, &c0, &r0);
  turn(a1, b1, &c1, &r1);
  // A turn can swap the two corners, so they are put back in order before the loops. The upper
  // ends are excluded.
  if (c1 < c0) std::swap(c0, c1);
  if (r1 < r0) std::swap(r0, r1);
  c1 = std::min(c1, 128), r1 = std::min(r1, 128);
  // Starting from 0 with equality counted lets ground that is 0 throughout give the middle of the
  // area. Equal peaks are averaged, so the result may lie between them.
  int best = 0;
  long sumColumn = 0, sumRow = 0, count = 0;
  for (int mr = r0; mr < r1; ++mr)
    for (int mc = c0; mc < c1; ++mc) {
      const int value = map[mr * MAP_SIDE + mc];
      if (value > best) {
        best = value;
        sumColumn = mc, sumRow = mr, count = 1;
      } else if (value == best) {
        sumColumn += mc, sumRow += mr, ++count;
      }
    }
  // Nothing was scanned: this happens with a radius under one texel, where both corners coincide.
  if (count == 0) return false;
  float mc = static_cast<float>(sumColumn) / static_cast<float>(count);
  const float mr = static_cast<float>(sumRow) / static_cast<float>(count);
  float la, lb;
  // Turns the found texel back to world directions, the inverse of the turn above: for orientation
  // 1 the map column was 128 - b, so b is 128 minus the column.
  switch (cell->orientation & 3) {
    case 0: la = mc, lb = mr; break;
    case 1: mc = std::trunc(mc), la = mr, lb = 128.0f - mc; break;
    case 2: la = 128.0f - mc, lb = 128.0f - mr; break;
    default: mc = std::trunc(mc), la = 128.0f - mr, lb = mc; break;
  }
  *x = la * kUnitsPerTexel + static_cast<float>(column * 100 - 50);
  *y = lb * kUnitsPerTexel + static_cast<float>(row * 100 - 50);
  return true;
}

bool Terrain::GetFlowNeighbour(int32_t column, int32_t row, int32_t* outColumn, int32_t* outRow) const {
  const NiveauCell* cell = lpNiveau ? lpNiveau->GetCell(column, row) : nullptr;
  if (!cell || !IsFlowingWaterKind(cell->kind)) return false;
  // Column and row steps by orientation: 0 flows to the next row, 1 to the next column, 2 and 3
  // the opposite ways. The result is not checked against the map: cell (0, 0) with orientation 2
  // gives row -1.
  static const int32_t downstream[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  *outColumn = column + downstream[cell->orientation & 3][0];
  *outRow = row + downstream[cell->orientation & 3][1];
  return true;
}

// The ray marches down the line of sight one texel at a time until it meets the
// ground. A line of sight that never runs across the ground, or one that leaves the
// map, stops after a bounded march: as many steps as cross the map twice.
void Terrain::PickGroundPoint(int32_t screenX, int32_t screenY, float* x, float* y) const {
  V3E_SCENE* scene = lpS3DEngine ? lpS3DEngine->lpScene : nullptr;
  if (!scene || !lpCamera) return;
  V3E_VECTOR eye;
  lpCamera->GetEye(&eye);
  V3E_VECTOR p;
  // The screen point is projected onto a plane 10 units below the eye, which gives the direction
  // of the line of sight. If that fails, x and y are left untouched.
  if (!V3e_Scene_Convert_2d_To_3d_z(scene, static_cast<float>(screenX), static_cast<float>(screenY), eye.z - 10.0f, &p))
    return;
  const float dx = p.x - eye.x, dy = p.y - eye.y;
  const float h = std::sqrt(dx * dx + dy * dy);
  // Looking straight down, there is no horizontal direction to march in, so the projected point is
  // the answer.
  if (!(h > 0.0f)) {
    *x = p.x, *y = p.y;
    return;
  }
  const float ux = dx / h, uy = dy / h;
  float sx, sy;
  // The longer axis advances exactly one texel per step and the other in proportion, so the
  // division is never by 0.
  if (std::fabs(ux) > std::fabs(uy)) {
    sx = ux > 0.0f ? kUnitsPerTexel : -kUnitsPerTexel;
    sy = uy / std::fabs(ux) * kUnitsPerTexel;
  } else {
    sy = uy > 0.0f ? kUnitsPerTexel : -kUnitsPerTexel;
    sx = ux / std::fabs(uy) * kUnitsPerTexel;
  }
  // The line drops 10 units over the horizontal distance h, so each step drops in proportion: with
  // h = 20, a step of 0.78125 along x lowers the ray by about 0.39.
  const float sz = -std::sqrt(sx * sx + sy * sy) * 10.0f / h;
  const long steps = 2L * (std::max(iSide, 1) + 1) * MAP_SIDE * 2L;
  for (long i = 0; i < steps; ++i) {
    p.x += sx, p.y += sy, p.z += sz;
    // The ground of the height maps: the same whether the camera streamed the block in
    // yet or not (where it did, the ground drawn).
    if (GetHauteur(p.x, p.y) >= p.z) break;
  }
  *x = p.x, *y = p.y;
}

// ---------------------------------------------------------------------------------
// The plant mask

void Terrain::BuildPlantMask() {
  // Each block has 25 bits across, one for every 4 units. A side of 10 takes 250 * 250 = 62500
  // bits, rounded up to 7813 bytes.
  const size_t side = static_cast<size_t>(iSide) * 25;
  // An existing mask is kept and added to; FreePlantMask has to come first for a fresh one.
  if (PlantMask.empty()) PlantMask.assign((side * side + 7) / 8, 0);
  if (!lpPlanteMonde) return;
  for (int32_t row = 0; row < iSide; ++row)
    for (int32_t column = 0; column < iSide; ++column) {
      V3E_VECTOR p;
      for (bool more = lpPlanteMonde->GetFirstPlantOfCell(column, row, &p); more;
           more = lpPlanteMonde->GetNextPlantOfCell(&p))
        SetPlantMaskBit(p.x, p.y);
    }
}

void Terrain::FreePlantMask() {
  PlantMask.clear();
  PlantMask.shrink_to_fit();
}

void Terrain::SetPlantMaskBit(float x, float y) {
  if (PlantMask.empty() || !IsInsideMap(x, y)) return;
  const size_t side = static_cast<size_t>(iSide) * 25;
  // x = 0 gives 50 * 25 / 100 = bit 12, the same as floor(50 / 4) in IsPlantAt. Both formulas must
  // keep giving the same bit.
  const size_t bx = static_cast<size_t>(static_cast<int32_t>(x + 50.0f) * 25 / 100);
  const size_t by = static_cast<size_t>(static_cast<int32_t>(y + 50.0f) * 25 / 100);
  const size_t bit = by * side + bx;
  PlantMask[bit / 8] = static_cast<uint8_t>(PlantMask[bit / 8] | (1u << (bit % 8)));
}

bool Terrain::IsPlantAt(float x, float y) const {
  // Without a mask no plant is reported anywhere, so BuildPlantMask has to run before the answers
  // mean anything.
  if (PlantMask.empty() || !IsInsideMap(x, y)) return false;
  const size_t side = static_cast<size_t>(iSide) * 25;
  const size_t bit =
      static_cast<size_t>(std::floor((y + 50.0f) / 4.0f)) * side + static_cast<size_t>(std::floor((x + 50.0f) / 4.0f));
  return bit / 8 < PlantMask.size() && (PlantMask[bit / 8] >> (bit % 8)) & 1;
}

// ---------------------------------------------------------------------------------
// Free ground

bool FindFreeGroundPos(float x, float y, float tx, float ty, float* outX, float* outY, bool (*onGround)(float, float)) {
  if (!onGround) onGround = IsPointOnGround;
  V3E_VECTOR p = {x, y, 0.0f, 0.0f};
  // The search starts from the playable area, and the outputs already hold this clamped point if
  // nothing is found.
  if (sol) sol->ClampToPlayableArea(&p);
  *outX = p.x, *outY = p.y;
  const float dx = p.x - tx, dy = p.y - ty;
  const float length = std::sqrt(dx * dx + dy * dy);
  // With the target on the point there is no direction to turn the rings by.
  if (!(length > 0.0f)) return onGround(p.x, p.y);
  // Up to 20 rings of eight tries each, with a size growing from 12 to 240 units. The first ring
  // with free ground ends the search, and within it the try nearest the target wins.
  for (int k = 1; k <= 20; ++k) {
    const float r = 12.0f * static_cast<float>(k);
    // The offset points from the target to the start and is scaled to the ring, so the rings are
    // turned to face the target.
    const float ux = dx * r / length, uy = dy * r / length;
    const float sides[4][2] = {{uy, -ux}, {-ux, -uy}, {-uy, ux}, {ux, uy}};
    float px = p.x - uy, py = p.y + uy;
    bool found = false;
    float best = 0.0f, bestX = 0.0f, bestY = 0.0f;
    for (const auto& side : sides)
      for (int step = 0; step < 2; ++step) {
        if (onGround(px, py)) {
          const float d = (px - tx) * (px - tx) + (py - ty) * (py - ty);
          if (!found || d < best) found = true, best = d, bestX = px, bestY = py;
        }
        px += side[0], py += side[1];
      }
    if (found) {
      *outX = bestX, *outY = bestY;
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------
// The engine's block test

bool cTerrainVisibility::IsObjectInVisibleBlock(const ObjetSarvek3D* object) {
  return IsBlockVisible(object->fPosX, object->fPosY);
}

bool cTerrainVisibility::IsBlockVisible(float x, float y) {
  // With no terrain, or one without blocks, everything counts as visible, so this test hides no
  // object when there is no map.
  return !sol || sol->Blocks.empty() || sol->IsVisible(x, y);
}

/*
 * Keeps a group's list of waypoints and finds ways round water on the level's grid. A search walks
 * straight at the target until water stops it, follows the shore from there in two directions, and
 * tries the straight line again from each shore cell, going on through crossings by recursion when
 * asked. The cheaper direction wins, and the outermost level can write it into the group's list.
 * The visit marks in the grid, their generation number and the search state are shared by all
 * searches, so one must finish before another starts.
 */
#include "insects/WayPoint.h"

#include <climits>
#include <cmath>

#include "anthill/Anthill.h"
#include "anthill/Junction.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "insects/Crossing.h"
#include "insects/ElementGroupe.h"
#include "surface/Niveau.h"
#include "surface/Riviere.h"
#include "surface/Terrain.h"
#include "world/GroupeDravonel.h"

int32_t iPathGeneration = 0;

// ---------------------------------------------------------------------------------
// The list

WAYPOINT& CWayPoint::Append() {
  // The entries grow a block at a time.
  if (Entries.size() == Entries.capacity()) Entries.reserve(Entries.size() + BLOCK_ENTRIES);
  Entries.emplace_back();
  NbWayPoints = static_cast<int32_t>(Entries.size());
  // The reference holds until the next append or clear; growing the vector moves its entries.
  return Entries.back();
}

int32_t CWayPoint::AddPoint(float x, float y) {
  WAYPOINT& entry = Append();
  entry.x = x;
  entry.y = y;
  // Returns the next index as it was before the call: -1 tells the caller that the list was idle
  // and that its first point has just become the next one.
  const int32_t previous = NextWayPoint;
  if (NextWayPoint == -1) NextWayPoint = 0;
  return previous;
}

void CWayPoint::AddPlacePoint(float x, float y, int32_t anthill, int32_t place, int32_t junction) {
  AddPoint(x, y);
  WAYPOINT& entry = Entries.back();
  entry.AnthillNum = anthill;
  entry.PlaceNum = place;
  entry.JunctionNum = junction;
}

void CWayPoint::KeepLast() {
  if (NbWayPoints < 2) return;
  // Taken by value, because Clear empties the storage the entry lives in.
  const WAYPOINT last = Entries.back();
  Clear(false);
  Append() = last;
  NextWayPoint = 0;
}

bool CWayPoint::PopLast() {
  if (NbWayPoints <= 0) return false;
  // With 3 points and the next index at 2, the point to remove is the one being walked to, so
  // nothing is left to reach and the whole list is cleared. With the next index at 0, point 2
  // alone goes.
  if (NextWayPoint + 1 == NbWayPoints) {
    Clear(false);
    return true;
  }
  Entries.pop_back();
  NbWayPoints = static_cast<int32_t>(Entries.size());
  return true;
}

bool CWayPoint::Advance() {
  // Passing the last point clears the list, which sets the index back to -1. On an idle list the
  // index goes from -1 to 0, which is not below a count of 0, so the result is false there too.
  ++NextWayPoint;
  if (NextWayPoint < NbWayPoints) return true;
  Clear(false);
  return false;
}

bool CWayPoint::GetNextWayPoint(int32_t* index) const {
  *index = NextWayPoint;
  return NextWayPoint != -1;
}

bool CWayPoint::GetPoint(int32_t index, float* x, float* y) const {
  const WAYPOINT* entry = GetPointRecord(index);
  *x = entry ? entry->x : 0.0f;
  *y = entry ? entry->y : 0.0f;
  return entry != nullptr;
}

const WAYPOINT* CWayPoint::GetPointRecord(int32_t index) const {
  // The test also covers -1, so the next index of an idle list can be passed in and gives null.
  if (index < 0 || index >= NbWayPoints) return nullptr;
  return &Entries[static_cast<size_t>(index)];
}

bool CWayPoint::IsTunnelIO(int32_t index) const {
  const WAYPOINT* entry = GetPointRecord(index);
  return entry && entry->bIsTunnelIO;
}

void CWayPoint::SetLastTunnelIO() {
  if (!Entries.empty()) Entries.back().bIsTunnelIO = 1;
}

// ---------------------------------------------------------------------------------
// The grid path search

namespace {

// Neighbour offsets, in the grid's order: north, then clockwise.
const int32_t kNeighbours[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

enum { OUTSIDE = 0, LAND = 1, WATER = 3, MARKED_WATER = 7 };

Niveau* Grid() { return lpCodageNiveau; }

// Water bars the way unless the ground there stands at least 2 above its surface.
bool IsBarred(const NiveauCell& cell, float x, float y) {
  if (!IsWaterKind(cell.kind)) return false;
  const float ground = sol ? sol->GetHauteur(x - 2.0f, y - 2.0f) : 0.0f;
  const float river = codage_riviere ? codage_riviere->GetWaterLevel() : 0.0f;
  // Each level above 1 raises the surface by 30. With the river at 40 and a cell of level 2 the
  // surface is 70: ground at 71 bars the way (69 < 70), ground at 72 does not. Both heights lose
  // their fraction before the comparison.
  return static_cast<int32_t>(ground) - 2 < static_cast<int32_t>(river) + 30 * cell.level - 30;
}

// Takes a new generation of visit marks; the marks are cleared at the first one and
// again before the counter would overflow.
void NewGeneration(Niveau& grid) {
  if (iPathGeneration <= 0 || iPathGeneration == INT32_MAX) {
    grid.ClearCellValues();
    iPathGeneration = 0;
  }
  ++iPathGeneration;
}

int32_t Classify(const Niveau& grid, int32_t column, int32_t row) {
  const NiveauCell* cell = grid.GetCell(column, row);
  if (!cell) return OUTSIDE;
  if (!IsWaterKind(cell->kind)) return LAND;
  // A mark counts only when it equals the current generation, so older marks lapse without the
  // grid being cleared.
  return cell->value == iPathGeneration ? MARKED_WATER : WATER;
}

// Walks from water cell to water cell beside the land, marking each cell so that it is not entered
// again, until the limit is reached or no move fits. The start cell is taken whatever its kind.
// Moves are tried north, south, west, then east, and the first that fits is used.
void Probe(Niveau& grid, GridCell cell, int32_t limit, std::vector<GridCell>& probe) {
  // A move along a direction needs one of the listed neighbours to be land.
  static const struct {
    // For a move north (0) the land may lie at 7, 6, 1 or 2: on either side of the present cell or
    // of the cell ahead. This keeps the walk along the bank and out of open water.
    int32_t direction;
    int32_t land[4];
  } kMoves[4] = {{0, {7, 6, 1, 2}}, {4, {6, 5, 2, 3}}, {6, {7, 0, 4, 5}}, {2, {1, 0, 4, 3}}};
  while (static_cast<int32_t>(probe.size()) < limit) {
    probe.push_back(cell);
    grid.SetCellValue(cell.column, cell.row, iPathGeneration);
    int32_t around[8];
    for (int k = 0; k < 8; ++k)
      around[k] = Classify(grid, cell.column + kNeighbours[k][0], cell.row + kNeighbours[k][1]);
    int32_t next = -1;
    for (const auto& move : kMoves) {
      if (around[move.direction] != WATER) continue;
      bool land = false;
      for (int32_t k : move.land) land = land || around[k] == LAND;
      if (land) {
        next = move.direction;
        break;
      }
    }
    if (next < 0) break;
    cell.column += kNeighbours[next][0];
    cell.row += kNeighbours[next][1];
  }
}

// The search's state across its levels through crossings.
struct SearchState {
  int32_t iDepth = 0;
  std::vector<GridCell> Visited;  // crossing cells taken on the way here
  int32_t iCrossingsTaken = 0;
};
SearchState search;

bool IsVisited(GridCell cell) {
  for (const GridCell& v : search.Visited)
    if (v == cell) return true;
  return false;
}

// A crossing the search can take: both ends are crossing cells with their passages.
bool HasCrossing(GridCell cell, GridCell* other) {
  if (!lpCrossing || !IsCrossingCell(cell.column, cell.row)) return false;
  if (CrossingNeighbourCell(cell.column, cell.row, &other->column, &other->row) < 0) return false;
  // Both passages are required because the path builder reads the position of each without testing
  // it.
  return lpCrossing->GetPassage(cell.column, cell.row) && lpCrossing->GetPassage(other->column, other->row);
}

void BuildPath(GroupeDravonel* group, const std::vector<GridCell>& probe, int32_t bestStep, bool usesCrossing);

// Gives the cost of the best way, or PATH_NONE. Without `build` it stops at the first way found
// and returns 0, which then means only that a way exists.
int32_t Search(GroupeDravonel* group, GridCell from, GridCell to, bool useCrossings, bool build) {
  Niveau* grid = Grid();
  if (!grid || !grid->IsInside(from.column, from.row) || !grid->IsInside(to.column, to.row)) return PATH_NONE;
  // The comparisons below need PATH_NONE to be greater than any real cost, or a first way would
  // never replace it.
  int32_t best[2] = {PATH_NONE, PATH_NONE};
  int32_t bestStep[2] = {-1, -1};
  bool usesCrossing[2] = {false, false};

  GridCell stop = from;
  // The returned length is not needed: what counts is the cell where the line ended, either the
  // target or the cell that barred it.
  StraightPathLength(&stop.column, &stop.row, to.column, to.row);
  std::vector<GridCell> probes[2];
  // Both probes are complete before any recursion, since a deeper level takes a new generation and
  // so voids the marks of this one.
  FollowShore(stop.column, stop.row, SHORE_PROBE_CELLS, probes);

  // A probe that went round and came back beside the start leaves the other with its
  // first cell only: the longer one is shared out between both directions.
  if ((probes[0].size() == 1 || probes[1].size() == 1) && !probes[0].empty() && !probes[1].empty() &&
      std::abs(probes[0].back().column - probes[1].back().column) <= 1 &&
      std::abs(probes[0].back().row - probes[1].back().row) <= 1) {
    const int longer = probes[0].size() > probes[1].size() ? 0 : 1;
    std::vector<GridCell>& whole = probes[longer];
    // With 9 cells, half is 4: the other probe receives cells 8 down to 4 and this one keeps 0 to
    // 3. The far end lies beside the start, so reading it backwards goes round the other way. The
    // copy must come before the resize.
    const size_t half = whole.size() / 2;
    probes[1 - longer].assign(whole.rbegin(), whole.rend() - static_cast<std::ptrdiff_t>(half));
    whole.resize(half);
  }

  for (int k = 0; k < 2; ++k) {
    for (size_t l = 0; l < probes[k].size(); ++l) {
      const GridCell cell = probes[k][l];
      const int32_t step = static_cast<int32_t>(l);
      // A copy, because StraightPathLength moves the cell it is given.
      GridCell reached = cell;
      const int32_t h = StraightPathLength(&reached.column, &reached.row, to.column, to.row);
      if (h != PATH_NONE) {
        if (!build) return 0;
        if (h + step + 1 < best[k]) {
          // The cost adds the shore cells walked: a straight line of 5 from the third cell (step
          // 2) costs 5 + 2 + 1 = 8.
          best[k] = h + step + 1;
          bestStep[k] = step;
          usesCrossing[k] = false;
        }
      }
      GridCell other{};
      if (!useCrossings || !HasCrossing(cell, &other)) continue;
      // A full list takes no further crossing: it is what bounds the depth.
      if (IsVisited(cell) || search.Visited.size() >= VISITED_CROSSING_CELLS) continue;
      if (search.iCrossingsTaken >= CROSSINGS_PER_SEARCH) continue;
      // Not lowered on return, unlike the depth: it limits the crossings of the whole search, over
      // all its branches.
      ++search.iCrossingsTaken;
      search.Visited.push_back(cell);
      if (!IsVisited(other) && search.Visited.size() < VISITED_CROSSING_CELLS) search.Visited.push_back(other);
      const size_t kept = search.Visited.size();
      ++search.iDepth;
      const int32_t c = Search(group, other, to, useCrossings, build);
      --search.iDepth;
      // Drops what deeper levels added but keeps this crossing's own cells, so later shore cells
      // of this level do not take it again.
      search.Visited.resize(kept);
      if (c == PATH_NONE) continue;
      if (!build) return 0;
      if (c + step + 1 < best[k]) {
        best[k] = c + step + 1;
        bestStep[k] = step;
        usesCrossing[k] = true;
      }
    }
  }

  const int d = best[1] < best[0] ? 1 : 0;
  // Only the outermost level writes the path, as its probe is the one that begins on the group's
  // side. A tie goes to the first probe.
  if (build && search.iDepth == 0 && bestStep[d] >= 0) BuildPath(group, probes[d], bestStep[d], usesCrossing[d]);
  return best[d];
}

}  // namespace

int32_t StraightPathLength(int32_t* column, int32_t* row, int32_t toColumn, int32_t toRow) {
  const Niveau* grid = Grid();
  if (!grid || !grid->IsInside(*column, *row) || !grid->IsInside(toColumn, toRow)) return PATH_NONE;
  float x = static_cast<float>(*column) * 100.0f;
  float y = static_cast<float>(*row) * 100.0f;
  const float dx = static_cast<float>(toColumn) * 100.0f - x;
  const float dy = static_cast<float>(toRow) * 100.0f - y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // When both cells are the same the length is 0; the steps then stay 0 and the target is found at
  // the first test.
  const float stepX = length > 0.0f ? dx / length * 10.0f : 0.0f;
  const float stepY = length > 0.0f ? dy / length * 10.0f : 0.0f;
  // The line ends in the target's cell; the bound only guards against rounding.
  const int32_t maxSteps = static_cast<int32_t>(length / 10.0f) + 20;
  for (int32_t steps = 0; steps <= maxSteps; ++steps) {
    const NiveauCell* cell = grid->GetCell(CellOf(x), CellOf(y));
    if (!cell) return PATH_NONE;
    *column = CellOf(x);
    *row = CellOf(y);
    // Steps are 10 units long and the result is in whole cells of 100: 27 steps give 270 / 100 =
    // 2. This test comes before the water test, so a target lying in water can still be reached.
    if (*column == toColumn && *row == toRow) return 10 * steps / 100;
    // The caller's cell has already been moved here, so on failure it holds the barring cell,
    // where the shore walk starts.
    if (IsBarred(*cell, x, y)) return PATH_NONE;
    x += stepX;
    y += stepY;
  }
  return PATH_NONE;
}

void WaterCellEdgePoint(int32_t column, int32_t row, float* x, float* y) {
  *x = static_cast<float>(column) * 100.0f;
  *y = static_cast<float>(row) * 100.0f;
  const NiveauCell* cell = Grid() ? Grid()->GetCell(column, row) : nullptr;
  if (!cell || cell->kind < 28 || cell->kind > 63) return;
  const int32_t o = cell->orientation;
  // Kinds go in fours, and the shapes repeat every three fours: kind 33 gives 33 / 4 - 7 = 1,
  // shape 1. Shape 0 shifts the point to the middle of a side, the other two to a corner.
  const int32_t shape = (cell->kind / 4 - 7) % 3;
  if (shape == 0) {
    switch (o) {
      case 0: *x -= 50.0f; break;
      case 1: *y += 49.9f; break;
      case 2: *x += 49.9f; break;
      case 3: *y -= 50.0f; break;
      default: break;
    }
    return;
  }
  if (o > 3) return;
  // Shape 1 reaches the same corners one orientation later than shape 2: orientation 2 becomes 6
  // and shares its corner with orientation 1 of shape 2.
  switch (shape == 1 ? o + 4 : o) {
    case 1:
    case 6: *x += 49.9f, *y += 49.9f; break;
    case 2:
    case 7: *x += 49.9f, *y -= 50.0f; break;
    case 3:
    case 4: *x -= 50.0f, *y -= 50.0f; break;
    default: *x -= 50.0f, *y += 49.9f; break;
  }
}

void FollowShore(int32_t column, int32_t row, int32_t limit, std::vector<GridCell> probes[2]) {
  probes[0].clear();
  probes[1].clear();
  Niveau* grid = Grid();
  if (!grid || !grid->IsInside(column, row)) return;
  NewGeneration(*grid);
  // Both probes start at the same cell within one generation. The cells marked by the first are
  // closed to the second, which must therefore leave by another way.
  for (int k = 0; k < 2; ++k) Probe(*grid, GridCell{column, row}, limit, probes[k]);
}

int32_t FindPathAroundObstacles(GroupeDravonel* group, int32_t fromColumn, int32_t fromRow, int32_t toColumn,
                                int32_t toRow, bool useCrossings, bool build) {
  // Reset here and not in Search, which calls itself and relies on this state lasting across its
  // levels.
  search.iDepth = 0;
  search.Visited.clear();
  search.iCrossingsTaken = 0;
  return Search(group, GridCell{fromColumn, fromRow}, GridCell{toColumn, toRow}, useCrossings, build);
}

// ---------------------------------------------------------------------------------
// The owner group's side

namespace {

template <class F>
void ForEachMemberOf(GroupeDravonel* group, F f) {
  for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot)
    if (ElementGroupe* member = group->Members.Get(slot)) f(member);
}

}  // namespace

// A list without a group is simply emptied. With `restore` the group also halts: its destination
// becomes its barycentre, and every member goes idle with all its targets at its own position, so
// none walks on to an old one.
void CWayPoint::Clear(bool restore) {
  Entries.clear();
  NbWayPoints = 0;
  NextWayPoint = -1;
  if (!lpGroup) return;
  lpGroup->bPathStarted = 0;
  if (restore) {
    lpGroup->Destination[0] = lpGroup->Barycentre[0];
    lpGroup->Destination[1] = lpGroup->Barycentre[1];
  }
  ForEachMemberOf(lpGroup, [restore](ElementGroupe* member) {
    member->iWayPointIndex = -1;
    if (!restore) return;
    member->status = STATE_IDLE;
    member->iSavedState = STATE_IDLE;
    member->SavedTarget[0] = member->SteerTarget[0] = member->Destination[0] = member->x;
    member->SavedTarget[1] = member->SteerTarget[1] = member->Destination[1] = member->y;
  });
}

void CWayPoint::SyncWithGroup() {
  if (NextWayPoint == -1 || !lpGroup) return;
  if (lpGroup->HigherWayPoint == -1) {
    Clear(false);
    return;
  }
  // Cuts the points after the group's highest one: with 5 points and a highest of 2, points 0 to 2
  // stay. The test keeps the resize from adding blank points when the index lies beyond the list.
  if (lpGroup->HigherWayPoint < NbWayPoints) {
    Entries.resize(static_cast<size_t>(lpGroup->HigherWayPoint) + 1);
    NbWayPoints = static_cast<int32_t>(Entries.size());
  }
}

bool CWayPoint::IsNextAtDoor() const {
  const WAYPOINT* next = GetPointRecord(NextWayPoint);
  // A negative anthill number marks a point that belongs to no place, so it cannot be at a door.
  if (!next || next->AnthillNum < 0 || !lpGroup || lpGroup->IsWorkerGroup()) return false;
  const ElementGroupe* leader = lpGroup->LeaderInsect();
  if (leader && leader->iClassIndex == 107) return false;
  const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(next->AnthillNum) : nullptr;
  const C_AH_PLACE* place = anthill ? anthill->GetPlace(next->PlaceNum) : nullptr;
  const C_AH_JUNCTION* junction = place ? place->GetJunction(next->JunctionNum) : nullptr;
  return junction && junction->Kind == JUNCTION_DOOR;
}

namespace {

void BuildPath(GroupeDravonel* group, const std::vector<GridCell>& probe, int32_t bestStep, bool usesCrossing) {
  if (!group) return;
  // Saved first, because Clear(true) overwrites the group's destination with its barycentre.
  const float destination[2] = {group->Destination[0], group->Destination[1]};
  CWayPoint& path = group->WayPoint;
  path.Clear(true);
  for (int32_t l = 0; l <= bestStep && l < static_cast<int32_t>(probe.size()); ++l) {
    float x = 0.0f, y = 0.0f;
    WaterCellEdgePoint(probe[static_cast<size_t>(l)].column, probe[static_cast<size_t>(l)].row, &x, &y);
    path.AddPoint(x, y);
  }
  const GridCell cell = probe[static_cast<size_t>(bestStep)];
  GridCell other{};
  if (usesCrossing && HasCrossing(cell, &other)) {
    // The near mouth comes first, then the far one. Each is flagged as a tunnel end right after it
    // is added, since the flag goes to the last entry.
    for (const GridCell& mouth : {cell, other}) {
      const cCrossingObject* passage = lpCrossing->GetPassage(mouth.column, mouth.row);
      path.AddPoint(passage->fPosX, passage->fPosY);
      path.SetLastTunnelIO();
    }
  }
  path.AddPoint(destination[0], destination[1]);
}

}  // namespace

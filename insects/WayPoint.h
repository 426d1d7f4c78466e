// The waypoints a group walks through, and the path search over the level grid that
// fills them on the surface: walk straight while the ground allows, follow the shore of
// the water in the way in both directions, and go through crossings where that helps.
#pragma once
#include <cstdint>
#include <vector>

class GroupeDravonel;

// One waypoint. The anthill, place and junction are -1 for a point on the surface.
struct WAYPOINT {
  float x = 0.0f;
  float y = 0.0f;
  uint8_t bIsTunnelIO = 0;  // the point is a mouth of a crossing
  int32_t AnthillNum = -1;
  int32_t PlaceNum = -1;
  int32_t JunctionNum = -1;
};

class CWayPoint {
 public:
  // The entries grow by this many at a time.
  enum { BLOCK_ENTRIES = 16 };

  CWayPoint() = default;
  explicit CWayPoint(GroupeDravonel* owner) : lpGroup(owner) {}
  virtual ~CWayPoint() = default;
  CWayPoint(const CWayPoint&) = delete;
  CWayPoint& operator=(const CWayPoint&) = delete;

  // Empties the list and tells the owner group its path is gone; with `restore` the
  // group's destination becomes where it stands and every member stops there.
  void Clear(bool restore);
  // Appends a surface point. Returns the index walked to before the call (-1 when the
  // list was empty, the new entry becoming the one to walk to).
  int32_t AddPoint(float x, float y);
  // Appends a point of an anthill's place.
  void AddPlacePoint(float x, float y, int32_t anthill, int32_t place, int32_t junction);
  // With two entries or more, keeps only the last.
  void KeepLast();
  // Drops the last entry; the list empties when that entry is the one walked to.
  // False on an empty list.
  bool PopLast();
  // Cuts the list after the highest entry a member has reached; empties it when none has.
  void SyncWithGroup();
  // Moves on to the following entry; false, the list cleared, when there is none.
  bool Advance();
  bool GetNextWayPoint(int32_t* index) const;
  bool GetPoint(int32_t index, float* x, float* y) const;
  const WAYPOINT* GetPointRecord(int32_t index) const;
  bool IsTunnelIO(int32_t index) const;
  void SetLastTunnelIO();
  // The next entry is a door of an anthill that this group has to pass.
  bool IsNextAtDoor() const;

  int32_t NbWayPoints = 0;
  int32_t NextWayPoint = -1;
  std::vector<WAYPOINT> Entries;
  GroupeDravonel* lpGroup = nullptr;  // the owner

 private:
  WAYPOINT& Append();
};

// The junction kind of an anthill's door.
enum { JUNCTION_DOOR = 3 };

// The value that means "no path".
enum { PATH_NONE = 32000 };
// Cells one shore probe follows at most; crossing cells remembered on the way through
// crossings; crossings one search goes through in all, whatever order it tries them in
// (tunnels that lead back to banks with more tunnels would otherwise be tried in every
// order).
enum { SHORE_PROBE_CELLS = 512, VISITED_CROSSING_CELLS = 64, CROSSINGS_PER_SEARCH = 512 };

// The length in cells of the best path from one cell to another, PATH_NONE when there
// is none. With `build`, a path found replaces the group's waypoints; without it the
// search returns 0 as soon as it knows a path exists.
int32_t FindPathAroundObstacles(GroupeDravonel* group, int32_t fromColumn, int32_t fromRow, int32_t toColumn,
                                int32_t toRow, bool useCrossings, bool build);
// Walks the straight line from one cell's centre toward another's in 10-unit steps and
// leaves in `column`, `row` the last cell reached. The length in cells, or PATH_NONE
// when water bars the way.
int32_t StraightPathLength(int32_t* column, int32_t* row, int32_t toColumn, int32_t toRow);
// The point on the land edge of a shore cell, the centre of any other cell.
void WaterCellEdgePoint(int32_t column, int32_t row, float* x, float* y);

// The level-grid cell of a world coordinate (cells are 100 wide, centred on their
// multiples of 100).
inline int32_t CellOf(float coordinate) { return static_cast<int32_t>((coordinate + 50.0f) / 100.0f); }

// A cell of the level grid.
struct GridCell {
  int32_t column;
  int32_t row;
  bool operator==(const GridCell&) const = default;
};
// Follows the shore of the water from a cell in both directions, at most `limit` cells
// each way, marking the cells it passes with a new visit generation: the second probe
// does not enter the cells of the first, so it goes the other way.
void FollowShore(int32_t column, int32_t row, int32_t limit, std::vector<GridCell> probes[2]);

// The search's visit generation, 0 before the first search.
extern int32_t iPathGeneration;

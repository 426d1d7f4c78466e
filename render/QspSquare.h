// Quadtrees of the surface map: square cells split in four down to a fixed leaf
// depth, only the leaves holding their things. The engine keeps one of units (the
// insects' bodies) and the world manager one of world objects; both follow the same
// rules, so the tree only knows what it reads of the things it holds.
#pragma once
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Memoire.h"

class QspSquare;

// A thing that can be filed in a quadtree: its map position, whether it is dead (a
// dead thing is neither filed nor found), and the leaf it is filed in.
class QspItem {
 public:
  virtual ~QspItem() = default;
  virtual float GetQspX() const = 0;
  virtual float GetQspY() const = 0;
  virtual bool IsQspDead() const = 0;

  QspSquare* lpQspSquare = nullptr;  // the leaf, null while not filed
};

// A thing of the unit tree: the visibility pass places its model or takes it out of
// the scene, and puts it into the engine's unit lists or out of them.
class QspUnit : public QspItem {
 public:
  virtual void UpdateModel() = 0;
  virtual void AddToRenderLists() = 0;
  virtual void RemoveFromScene() = 0;
  virtual void RemoveFromRenderLists() = 0;
};

// The tree parameters, the same for both trees: the root's half extent H and the
// leaf depth D. A node of depth d covers [centre - H / 2^d, centre + H / 2^d).
extern float fQspHalfSize;
extern int32_t iQspMaxDepth;
// Sets them for a map of `n` by `n` cells of 100 units: H = n x 50, and D the number
// of halvings of n x 100 until it is at most `squareSize`.
void QspSetTreeSize(int32_t n, float squareSize);

// Units found within a radius of a point (at most `iCapacity` of them).
class qsp_recherche_point {
 public:
  qsp_recherche_point(float x, float y, float radius, int32_t capacity);
  virtual ~qsp_recherche_point();
  qsp_recherche_point(const qsp_recherche_point&) = delete;
  qsp_recherche_point& operator=(const qsp_recherche_point&) = delete;

  float fRadius;
  float fRadius2;
  float fCentreX;
  float fCentreY;
  QspUnit** lpResults;
  int32_t iCapacity;
  int32_t iCount = 0;
  int32_t iSpare = -1;
  float fBoxXMin;
  float fBoxYMin;
  float fBoxXMax;
  float fBoxYMax;
};

// A box query: the things of every leaf the box touches, but the asking one, are
// handed to `Visit`, which makes its own distance test.
class QspBoxQuery {
 public:
  QspBoxQuery(const QspItem* asking, float x, float y, float radius)
      : lpAsking(asking), fRadius(radius), fXMin(x - radius), fYMin(y - radius), fXMax(x + radius), fYMax(y + radius) {}
  virtual ~QspBoxQuery() = default;
  virtual void Visit(QspItem* other) = 0;

  // Which children of a cell centred on (cx, cy) the box reaches, by child index
  // (north-west, north-east, south-west, south-east); a side whose edge the box only
  // touches is not reached.
  std::array<bool, 4> ReachedQuadrants(float cx, float cy) const {
    const bool west = fXMin < cx;
    const bool east = fXMax > cx;
    const bool north = fYMax > cy;
    const bool south = fYMin < cy;
    return {west && north, east && north, west && south, east && south};
  }

  const QspItem* lpAsking;
  float fRadius;
  float fXMin, fYMin, fXMax, fYMax;
};

// A leaf's things side by side in memory, oldest first: the first few on the leaf's own
// line, beyond them an array of their own. A box walk on a large map mostly meets
// leaves of a few things: each is then one line to read rather than two.
class QspItemArray {
 public:
  QspItemArray() = default;
  ~QspItemArray() {
    if (lpData != Inline) delete[] lpData;
  }
  QspItemArray(const QspItemArray&) = delete;
  QspItemArray& operator=(const QspItemArray&) = delete;

  size_t size() const { return iSize; }
  bool empty() const { return iSize == 0; }
  QspItem* operator[](size_t i) const { return lpData[i]; }
  QspItem* const& back() const { return lpData[iSize - 1]; }
  QspItem* const* begin() const { return lpData; }
  QspItem* const* end() const { return lpData + iSize; }

  void push_back(QspItem* item) {
    if (iSize == iCapacity) Grow();
    lpData[iSize++] = item;
  }
  // Takes out the thing at `i`, the later ones keeping their order.
  void erase(size_t i) {
    for (size_t k = i + 1; k < iSize; ++k) lpData[k - 1] = lpData[k];
    --iSize;
  }
  void clear() { iSize = 0; }

 private:
  static const uint32_t INLINE = 5;
  void Grow();

  QspItem** lpData = Inline;
  uint32_t iSize = 0;
  uint32_t iCapacity = INLINE;
  QspItem* Inline[INLINE] = {};
};

// The leaves of a tree again, by their place on the map: a box walk finds them by their
// column and row without reading the cells above them, which a large world's walks
// would otherwise wait for in turn. A root keeps one while the leaf depth makes a grid
// of a few hundred kilobytes at most, for the tree parameters it was made with.
struct QspLeafGrid {
  // Up to 256 leaves a side.
  static const int32_t MAX_DEPTH = 8;
  int32_t iDepth;
  float fHalfSize;
  int32_t iSide;
  // Row by row from the north, each row from the west.
  std::vector<QspSquare*> Leaves;

  // Whether it was made with the parameters the tree now has.
  bool FitsTree() const { return iDepth == iQspMaxDepth && fHalfSize == fQspHalfSize; }
};

class QspSquare {
 public:
  QspSquare() = default;
  // Deletes the children (not the things they hold).
  ~QspSquare();
  QspSquare(const QspSquare&) = delete;
  QspSquare& operator=(const QspSquare&) = delete;

  // Makes this node an empty root at the map's centre for a map of `n` cells a side:
  // no parent, depth 0, no children, no things.
  void ResetRoot(int32_t n);

  float HalfExtent() const;
  // Lower bound included, upper bound excluded, on both axes.
  bool Contains(float x, float y) const;
  // Child index of a point: (y < centre y ? 2 : 0) + (x >= centre x ? 1 : 0).
  int32_t Quadrant(float x, float y) const;

  // Files a live thing below `node`, creating the cells on its way.
  static void Insert(QspSquare* node, QspItem* item);
  // The way down from the root to a leaf: at each level from the root's children, bit
  // `level` of the low byte is 1 for the half of greater x, of the high byte for the half
  // of lesser y. False for a cell that is not a leaf of a tree at most 8 levels deep.
  static bool PathOf(const QspSquare* leaf, uint16_t* path);
  // Files a live thing in the leaf at the end of such a way below `root`, wherever the
  // thing stands (a thing is refiled only when it moves, so it may be held by a leaf
  // that no longer covers it).
  static void InsertAlong(QspSquare* root, QspItem* item, uint16_t path);
  // Files a live thing below `node` as if it stood at (x, y).
  static void InsertAt(QspSquare* node, QspItem* item, float x, float y);
  static void InsertUnit(QspSquare* node, QspUnit* unit) { Insert(node, unit); }
  // Takes a thing out of its leaf and deletes the cells left empty, never the root.
  static void Remove(QspItem* item);
  // Refiles a thing that moved: nothing while it is inside its leaf or the point is
  // outside the root; else it is filed below the nearest ancestor holding the point,
  // then taken out of its old leaf.
  static void Move(QspItem* item);
  // Walks the leaves touched by the query's box.
  static void ForEachInBox(QspSquare* node, QspBoxQuery& query);
  // The same walk's leaves, in its order, each handed to `leaf`.
  template <class Leaf>
  static void ForEachLeafInBox(QspSquare* node, const QspBoxQuery& query, const Leaf& leaf);
  // The same walk over a root's grid, from the cell of that depth, centre, column and
  // row: the cells' centres are worked out as filing them worked them out.
  template <class Leaf>
  static void ForEachGridLeafInBox(const QspLeafGrid& grid, int32_t depth, float cx, float cy, int32_t column,
                                   int32_t row, const QspBoxQuery& query, const Leaf& leaf);
  static void ForEachUnitInBox(QspSquare* node, QspBoxQuery& query) { ForEachInBox(node, query); }
  // Live units strictly within the radius, in tree order, until the result array is
  // full. Visiting the root starts the count again.
  static void Recherche(QspSquare* cell, qsp_recherche_point* search);
  // Empties a leaf (its things keep their leaf pointer) and makes it no leaf.
  static void DeleteList(QspSquare* node);
  // Empties a tree without deleting its cells or what was filed: each square takes
  // its entries out from the front until none is left, then does the same in each of
  // its children. One operation per tree, for the world's objects and for the units.
  static void ClearObjetsMonde(QspSquare* node);
  static void ClearUnits(QspSquare* node) { ClearObjetsMonde(node); }

  // Whether the cell holds things: a cell made at the leaf depth, or a root that is
  // its own leaf once it was first given a thing.
  bool IsLeaf() const { return bLeaf != 0; }
  // The leaf's things, newest first, each handed to `visit`, which must not file or
  // unfile any. Every walk of a leaf goes this way: which of two equal things a search
  // finds first, and so the world's course, hangs on it.
  template <class Visit>
  void ForEachNewestFirst(const Visit& visit) const {
    for (size_t i = Items.size(); i-- > 0;) visit(Items[i]);
  }
  // A thing's place in that order, 1 for the newest; 0 when the leaf does not hold it.
  size_t PlaceFromNewest(const QspItem* item) const;

  // Cells come from the pooled storage, each on lines of its own: filing a thing then
  // reads one line a level on its way down, and unfiling it one a level on its way up
  // (the fields before the things lie on the first line).
  static void* operator new(size_t size) { return AllocPooledBlock(size); }
  static void operator delete(void* block, size_t size) { FreePooledBlock(block, size); }

  QspSquare* Children[4] = {nullptr, nullptr, nullptr, nullptr};
  float fCentreX = 0.0f;
  float fCentreY = 0.0f;
  uint8_t Depth = 0;
  uint8_t NbChildren = 0;
  uint8_t IndexInParent = 0;
  uint8_t bLeaf = 0;
  QspSquare* lpParent = nullptr;
  QspLeafGrid* lpLeafGrid = nullptr;  // roots only
  // A leaf's things, oldest first (leaves only); the walks go through them from the
  // newest. They start the cell's second line.
  QspItemArray Items;
};
// Two lines a cell, the things starting the second.
static_assert(offsetof(QspSquare, Items) == 64 && sizeof(QspSquare) <= 128);

template <class Leaf>
void QspSquare::ForEachLeafInBox(QspSquare* node, const QspBoxQuery& query, const Leaf& leaf) {
  if (!node) return;
  if (node->Depth >= iQspMaxDepth) {
    leaf(node);
    return;
  }
  if (const QspLeafGrid* grid = node->lpLeafGrid; grid && grid->FitsTree()) {
    ForEachGridLeafInBox(*grid, node->Depth, node->fCentreX, node->fCentreY, 0, 0, query, leaf);
    return;
  }
  const std::array<bool, 4> walk = query.ReachedQuadrants(node->fCentreX, node->fCentreY);
  // A cell just above the leaves hands its children on without reading them (a child
  // is one deeper than its parent): the handler reads them, and may ask for several
  // at once rather than wait for each in turn.
  const bool aboveLeaves = node->Depth + 1 >= iQspMaxDepth;
  for (int k = 0; k < 4; ++k) {
    if (!walk[k]) continue;
    if (!aboveLeaves)
      ForEachLeafInBox(node->Children[k], query, leaf);
    else if (node->Children[k])
      leaf(node->Children[k]);
  }
}

template <class Leaf>
void QspSquare::ForEachGridLeafInBox(const QspLeafGrid& grid, int32_t depth, float cx, float cy, int32_t column,
                                     int32_t row, const QspBoxQuery& query, const Leaf& leaf) {
  const std::array<bool, 4> walk = query.ReachedQuadrants(cx, cy);
  const int32_t childDepth = depth + 1;
  if (childDepth >= grid.iDepth) {
    for (int k = 0; k < 4; ++k) {
      if (!walk[k]) continue;
      const size_t at = static_cast<size_t>(2 * row + (k >> 1)) * static_cast<size_t>(grid.iSide) +
                        static_cast<size_t>(2 * column + (k & 1));
      if (QspSquare* child = grid.Leaves[at]) leaf(child);
    }
    return;
  }
  // As Insert places a child: east and south of the centre by the child's half extent.
  const float step = std::ldexp(fQspHalfSize, -childDepth);
  for (int k = 0; k < 4; ++k) {
    if (!walk[k]) continue;
    ForEachGridLeafInBox(grid, childDepth, (k & 1) ? cx + step : cx - step, (k & 2) ? cy - step : cy + step,
                         2 * column + (k & 1), 2 * row + (k >> 1), query, leaf);
  }
}

// What the visibility pass is given: the area the outdoor camera sees and whether a
// network game runs (the model work then keeps to 20 ms).
struct S_QSP_VIEW {
  float fXMin, fXMax, fYMax, fYMin;
  bool bNetworkGame;
};
// The per-frame pass over the unit tree: units in cells the camera sees, on terrain
// blocks seen this frame (TerrainVisibility), place their models and join the unit
// lists; the others leave the scene and the lists.
void QspUpdateVisibility(QspSquare* root, const S_QSP_VIEW& view);

/*
 * Files things by map position in a quadtree and runs the visibility pass over the units' tree.
 * QspSetTreeSize must come before ResetRoot, because the shared half size and leaf depth decide
 * the cells' extents and whether the root gets a leaf grid. Insertion creates cells on the way
 * down, Remove deletes those left empty, and Move joins the two; they keep each thing's
 * lpQspSquare and the grid in step with the leaves. Recherche and ForEachInBox search by area,
 * while QspUpdateVisibility visits the whole tree to show or hide its units.
 */
#include "render/QspSquare.h"

#include <cmath>

#include "core/Chronos.h"
#include "render/S3DEngine.h"
#include "render/S3DEngineServices.h"

namespace {

// The slot of a leaf in its root's grid, or null without a grid. A grid that no longer
// fits the tree is dropped here, where a leaf comes or goes, so that none is ever kept
// that misses a leaf or holds a deleted one.
QspSquare** GridSlot(QspSquare* leaf) {
  // Each step up from the leaf gives one bit of column and row, lowest first. A leaf with index 1
  // under a cell with index 2 under the root gets column 1 and row 2; with iSide 4 that is slot 2
  // * 4 + 1 = 9.
  size_t column = 0;
  size_t row = 0;
  int32_t level = 0;
  QspSquare* root = leaf;
  for (; root->lpParent; root = root->lpParent, ++level)
    if (level < QspLeafGrid::MAX_DEPTH) {
      column |= static_cast<size_t>(root->IndexInParent & 1) << level;
      row |= static_cast<size_t>(root->IndexInParent >> 1) << level;
    }
  QspLeafGrid* grid = root->lpLeafGrid;
  if (!grid) return nullptr;
  if (!grid->FitsTree() || level != grid->iDepth) {
    delete grid;
    root->lpLeafGrid = nullptr;
    return nullptr;
  }
  return &grid->Leaves[row * static_cast<size_t>(grid->iSide) + column];
}

}  // namespace

void QspItemArray::Grow() {
  const uint32_t capacity = iCapacity * 2;
  QspItem** data = new QspItem*[capacity];
  for (uint32_t i = 0; i < iSize; ++i) data[i] = lpData[i];
  if (lpData != Inline) delete[] lpData;
  lpData = data;
  iCapacity = capacity;
}

float fQspHalfSize = 0.0f;
int32_t iQspMaxDepth = 0;

void QspSetTreeSize(int32_t n, float squareSize) {
  fQspHalfSize = static_cast<float>(n) * 50.0f;
  float size = static_cast<float>(n) * 100.0f;
  int32_t depth = 0;
  // A size that is not positive would never stop the halving.
  if (squareSize > 0.0f) {
    // With n = 64 and squareSize 400, 6400 is halved four times to 400 and stops there, as equal
    // is not greater: depth 4, half size 3200.
    while (size > squareSize) {
      size *= 0.5f;
      ++depth;
    }
  }
  iQspMaxDepth = depth;
}

qsp_recherche_point::qsp_recherche_point(float x, float y, float radius, int32_t capacity)
    : fRadius(radius),
      fRadius2(radius * radius),
      fCentreX(x),
      fCentreY(y),
      lpResults(new QspUnit*[capacity > 0 ? capacity : 1]),
      iCapacity(capacity > 0 ? capacity : 0),
      fBoxXMin(x - radius),
      fBoxYMin(y - radius),
      fBoxXMax(x + radius),
      fBoxYMax(y + radius) {}

qsp_recherche_point::~qsp_recherche_point() { delete[] lpResults; }

QspSquare::~QspSquare() {
  for (QspSquare*& child : Children) {
    delete child;
    child = nullptr;
  }
  delete lpLeafGrid;
}

void QspSquare::ResetRoot(int32_t n) {
  for (QspSquare*& child : Children) {
    delete child;
    child = nullptr;
  }
  Items.clear();
  bLeaf = 0;
  lpParent = nullptr;
  Depth = 0;
  NbChildren = 0;
  IndexInParent = 0;
  // For n = 64 the centre is 3150, so with a half size of 3200 the root covers -50 up to 6350.
  fCentreX = fCentreY = static_cast<float>(n) * 50.0f - 50.0f;
  delete lpLeafGrid;
  lpLeafGrid = nullptr;
  // At depth 0 the root is its own leaf and needs no grid. The grid copies the current tree
  // parameters so that FitsTree can tell later whether they have changed.
  if (iQspMaxDepth >= 1 && iQspMaxDepth <= QspLeafGrid::MAX_DEPTH) {
    const int32_t side = 1 << iQspMaxDepth;
    lpLeafGrid = new QspLeafGrid{iQspMaxDepth, fQspHalfSize, side, {}};
    lpLeafGrid->Leaves.assign(static_cast<size_t>(side) * static_cast<size_t>(side), nullptr);
  }
}

// A tiny square size in qsp.ini makes a deep tree: no shift by the depth.
float QspSquare::HalfExtent() const { return std::ldexp(fQspHalfSize, -static_cast<int>(Depth)); }

// The half-open bounds give a point on a shared edge to one sibling only, the same one that
// Quadrant picks.
bool QspSquare::Contains(float x, float y) const {
  const float h = HalfExtent();
  return fCentreX - h <= x && x < fCentreX + h && fCentreY - h <= y && y < fCentreY + h;
}

int32_t QspSquare::Quadrant(float x, float y) const { return (y < fCentreY ? 2 : 0) + (x >= fCentreX ? 1 : 0); }

void QspSquare::Insert(QspSquare* node, QspItem* item) {
  if (node && item) InsertAt(node, item, item->GetQspX(), item->GetQspY());
}

bool QspSquare::PathOf(const QspSquare* leaf, uint16_t* path) {
  if (!leaf || !leaf->bLeaf || leaf->Depth != iQspMaxDepth || iQspMaxDepth < 1 || iQspMaxDepth > 8) return false;
  uint16_t way = 0;
  for (const QspSquare* cell = leaf; cell->lpParent; cell = cell->lpParent) {
    // For a leaf with index 2 at depth 2 under a cell with index 1, the leaf sets bit 9 and the
    // cell bit 0, so the way is 0x0201.
    const int level = cell->Depth - 1;
    way = static_cast<uint16_t>(way | (cell->IndexInParent & 1) << level | (cell->IndexInParent >> 1) << (8 + level));
  }
  *path = way;
  return true;
}

void QspSquare::InsertAlong(QspSquare* root, QspItem* item, uint16_t path) {
  if (!root || !item) return;
  // The centre of the leaf at the end of the way, which the filing follows down.
  float x = root->fCentreX, y = root->fCentreY;
  for (int level = 0; level < iQspMaxDepth && level < 8; ++level) {
    const float step = std::ldexp(fQspHalfSize, -(level + 1));
    x += (path >> level & 1) ? step : -step;
    y += (path >> (8 + level) & 1) ? -step : step;
  }
  InsertAt(root, item, x, y);
}

void QspSquare::InsertAt(QspSquare* node, QspItem* item, float x, float y) {
  if (item->IsQspDead()) return;
  bool newLeaf = false;
  while (node->Depth < iQspMaxDepth) {
    const int32_t q = node->Quadrant(x, y);
    QspSquare* child = node->Children[q];
    if (!child) {
      child = new QspSquare;
      child->lpParent = node;
      child->Depth = static_cast<uint8_t>(node->Depth + 1);
      child->IndexInParent = static_cast<uint8_t>(q);
      const float step = child->HalfExtent();
      child->fCentreX = x >= node->fCentreX ? node->fCentreX + step : node->fCentreX - step;
      child->fCentreY = y < node->fCentreY ? node->fCentreY - step : node->fCentreY + step;
      if (child->Depth >= iQspMaxDepth) {
        child->bLeaf = 1;
        newLeaf = true;
      }
      node->Children[q] = child;
      ++node->NbChildren;
    }
    node = child;
  }
  // The slot is looked up only after the new cells are linked, because GridSlot finds it by
  // following lpParent and IndexInParent up to the root.
  if (newLeaf)
    if (QspSquare** slot = GridSlot(node)) *slot = node;
  // A root that is its own leaf becomes one on the first insertion.
  node->bLeaf = 1;
  node->Items.push_back(item);
  item->lpQspSquare = node;
}

void QspSquare::Remove(QspItem* item) {
  if (!item || !item->lpQspSquare) return;
  QspSquare* leaf = item->lpQspSquare;
  item->lpQspSquare = nullptr;
  if (!leaf->bLeaf) return;
  // The newest of its entries goes, should it have been filed twice.
  if (const size_t place = leaf->PlaceFromNewest(item)) leaf->Items.erase(leaf->Items.size() - place);
  if (!leaf->Items.empty() || !leaf->lpParent) return;

  // Delete the emptied leaf and every ancestor left without another child.
  if (QspSquare** slot = GridSlot(leaf)) *slot = nullptr;
  QspSquare* gone = leaf;
  QspSquare* parent = leaf->lpParent;
  // Climbs past ancestors whose only child is the emptied branch, stopping below the root. If the
  // depth 2 cell has just this leaf and the depth 1 cell has two children, the depth 2 cell is
  // deleted and its destructor takes the leaf along.
  while (parent->lpParent && parent->NbChildren == 1) {
    gone = parent;
    parent = parent->lpParent;
  }
  parent->Children[gone->IndexInParent] = nullptr;
  --parent->NbChildren;
  delete gone;
}

void QspSquare::ClearObjetsMonde(QspSquare* node) {
  if (!node) return;
  node->ForEachNewestFirst([](QspItem* item) {
    if (item) item->lpQspSquare = nullptr;
  });
  node->Items.clear();
  for (QspSquare* child : node->Children)
    if (child) ClearObjetsMonde(child);
}

void QspSquare::Move(QspItem* item) {
  QspSquare* leaf = item ? item->lpQspSquare : nullptr;
  if (!leaf) return;
  const float x = item->GetQspX();
  const float y = item->GetQspY();
  if (leaf->Contains(x, y)) return;
  QspSquare* holder = leaf->lpParent;
  while (holder && !holder->Contains(x, y)) holder = holder->lpParent;
  if (!holder) return;
  // Filed anew first: the old branch then still keeps the common ancestor alive.
  item->lpQspSquare = nullptr;
  Insert(holder, item);
  // Insert does not file a dead thing, so newLeaf is then null and the thing ends up unfiled. The
  // pointer goes back to the old leaf for a moment because Remove finds the leaf through it.
  QspSquare* newLeaf = item->lpQspSquare;
  item->lpQspSquare = leaf;
  Remove(item);
  item->lpQspSquare = newLeaf;
}

size_t QspSquare::PlaceFromNewest(const QspItem* item) const {
  for (size_t i = Items.size(); i-- > 0;)
    if (Items[i] == item) return Items.size() - i;
  return 0;
}

void QspSquare::ForEachInBox(QspSquare* node, QspBoxQuery& query) {
  ForEachLeafInBox(node, query, [&](QspSquare* leaf) {
    leaf->ForEachNewestFirst([&](QspItem* other) {
      if (other != query.lpAsking && !other->IsQspDead()) query.Visit(other);
    });
  });
}

// For the unit tree only, as each thing found is cast to QspUnit. Starting below a root adds to
// the count already there.
void QspSquare::Recherche(QspSquare* cell, qsp_recherche_point* search) {
  if (!cell || !search) return;
  if (!cell->lpParent) search->iCount = 0;
  if (cell->Depth >= iQspMaxDepth) {
    cell->ForEachNewestFirst([search](QspItem* item) {
      if (item->IsQspDead()) return;
      const float dx = item->GetQspX() - search->fCentreX;
      const float dy = item->GetQspY() - search->fCentreY;
      if (dx * dx + dy * dy < search->fRadius2 && search->iCount < search->iCapacity)
        search->lpResults[search->iCount++] = static_cast<QspUnit*>(item);
    });
    return;
  }
  const float cx = cell->fCentreX;
  const float cy = cell->fCentreY;
  // The strict tests lose nothing: a unit on an edge the box only touches is at least the radius
  // away, and the distance test wants less than that.
  if (search->fBoxXMin < cx && cy < search->fBoxYMax) Recherche(cell->Children[0], search);
  if (cx < search->fBoxXMax && cy < search->fBoxYMax) Recherche(cell->Children[1], search);
  if (search->fBoxXMin < cx && search->fBoxYMin < cy) Recherche(cell->Children[2], search);
  if (cx < search->fBoxXMax && search->fBoxYMin < cy) Recherche(cell->Children[3], search);
}

void QspSquare::DeleteList(QspSquare* node) {
  if (!node) return;
  node->Items.clear();
  node->bLeaf = 0;
}

namespace {

// The network budget of the model work in one pass.
const DWORD VISIBILITY_BUDGET_MS = 20;

// One object serves one pass: the clock starts at construction, and bOverBudget, once set, holds
// to the end. The view is kept by reference and must outlive the object.
class VisibilityPass {
 public:
  explicit VisibilityPass(const S_QSP_VIEW& seen) : view(seen), start(GetTimeMs()) {}

  void Run(QspSquare* root) {
    if (root->Depth >= iQspMaxDepth) {
      ShowLeaf(root);
      return;
    }
    ShowChildren(root);
  }

 private:
  void ShowChildren(QspSquare* cell) {
    const float cx = cell->fCentreX;
    const float cy = cell->fCentreY;
    // In Quadrant's index order. The >= tests are there because points on a centre line belong to
    // the east and north halves.
    const bool visible[4] = {
        view.fYMax >= cy && view.fXMin < cx,
        view.fYMax >= cy && view.fXMax >= cx,
        view.fXMin < cx && view.fYMin < cy,
        view.fXMax >= cx && view.fYMin < cy,
    };
    for (int q = 0; q < 4; ++q) {
      QspSquare* child = cell->Children[q];
      if (!child) continue;
      if (visible[q])
        Show(child);
      else
        Hide(child);
    }
  }

  void Show(QspSquare* cell) {
    if (cell->Depth >= iQspMaxDepth)
      ShowLeaf(cell);
    else
      ShowChildren(cell);
  }

  void ShowLeaf(QspSquare* leaf) {
    leaf->ForEachNewestFirst([this](QspItem* item) {
      QspUnit* unit = static_cast<QspUnit*>(item);
      if (TerrainVisibility->IsBlockVisible(unit->GetQspX(), unit->GetQspY())) {
        // Past the budget the model calls are skipped, but the render lists are still updated for
        // each remaining unit.
        if (!bOverBudget) unit->UpdateModel();
        unit->AddToRenderLists();
      } else {
        if (!bOverBudget) unit->RemoveFromScene();
        unit->RemoveFromRenderLists();
      }
      CheckBudget();
    });
  }

  // A branch out of view is still walked down to its leaves, because its units may be in the scene
  // and the lists from an earlier pass.
  void Hide(QspSquare* cell) {
    if (cell->Depth >= iQspMaxDepth) {
      cell->ForEachNewestFirst([this](QspItem* item) {
        QspUnit* unit = static_cast<QspUnit*>(item);
        if (!bOverBudget) unit->RemoveFromScene();
        unit->RemoveFromRenderLists();
        CheckBudget();
      });
      return;
    }
    for (QspSquare* child : cell->Children)
      if (child) Hide(child);
  }

  void CheckBudget() {
    // Called after each unit, so the first one gets its model work whatever the time; outside a
    // network game no limit applies.
    if (view.bNetworkGame && GetTimeMs() - start > VISIBILITY_BUDGET_MS) bOverBudget = true;
  }

  const S_QSP_VIEW& view;
  DWORD start;
  bool bOverBudget = false;
};

}  // namespace

void QspUpdateVisibility(QspSquare* root, const S_QSP_VIEW& view) {
  if (!root) return;
  VisibilityPass(view).Run(root);
}

void S3DEngine::UpdateVisibility() { QspUpdateVisibility(&QspRoot, View); }

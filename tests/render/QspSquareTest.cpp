// The unit quadtree: filing, moves, pruning, the radius search and the visibility pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "core/Chronos.h"
#include "platform/win/Time.h"
#include "render/QspSquare.h"
#include "render/S3DEngine.h"
#include "render/S3DEngineServices.h"

namespace {

class TestUnit : public QspUnit {
 public:
  TestUnit(float atX, float atY) : x(atX), y(atY) {}
  float GetQspX() const override { return x; }
  float GetQspY() const override { return y; }
  bool IsQspDead() const override { return dead; }
  void UpdateModel() override {
    ++modelsPlaced;
    if (clock) clock->Advance(modelCostMs);
  }
  void AddToRenderLists() override { inLists = true; }
  void RemoveFromScene() override { ++modelsRemoved; }
  void RemoveFromRenderLists() override { inLists = false; }

  float x, y;
  bool dead = false;
  bool inLists = false;
  int modelsPlaced = 0;
  int modelsRemoved = 0;
  ManualClock* clock = nullptr;
  DWORD modelCostMs = 0;
};

// A map of 64 cells of 100 units with leaves of 400 units: depth 4.
const int MAP_CELLS = 64;
const float MAP_SIZE = 6400.0f;

// What a box walk hands to its visitor, in order.
class Collect : public QspBoxQuery {
 public:
  Collect(float x, float y, float radius) : QspBoxQuery(nullptr, x, y, radius) {}
  void Visit(QspItem* other) override { seen.push_back(other); }
  std::vector<QspItem*> seen;
};

class QspSquareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QspSetTreeSize(MAP_CELLS, 400.0f);
    root.ResetRoot(MAP_CELLS);
  }
  void TearDown() override { root.ResetRoot(MAP_CELLS); }

  TestUnit* Add(float x, float y) {
    units.push_back(std::make_unique<TestUnit>(x, y));
    QspSquare::InsertUnit(&root, units.back().get());
    return units.back().get();
  }

  // Every cell's child count is right, no cell but the root is empty, leaves sit at
  // the leaf depth and every filed unit points back to the leaf that holds it and lies
  // inside it; a box walk over a leaf visits its list, newest first. Returns the number
  // of units below `cell`.
  int CheckTree(QspSquare* cell) {
    if (cell->Depth == iQspMaxDepth) {
      int n = 0;
      EXPECT_TRUE(cell->IsLeaf());
      std::vector<QspItem*> listed;
      cell->ForEachNewestFirst([&](QspItem* item) {
        EXPECT_EQ(item->lpQspSquare, cell);
        EXPECT_TRUE(cell->Contains(item->GetQspX(), item->GetQspY()));
        listed.push_back(item);
        ++n;
      });
      Collect walk(cell->fCentreX, cell->fCentreY, cell->HalfExtent() / 2.0f);
      QspSquare::ForEachInBox(&root, walk);
      EXPECT_EQ(walk.seen, listed);
      if (cell->lpParent) {
        EXPECT_GT(n, 0) << "an empty leaf was kept";
      }
      return n;
    }
    EXPECT_FALSE(cell->IsLeaf());
    EXPECT_TRUE(cell->Items.empty());
    int children = 0, n = 0;
    for (int q = 0; q < 4; ++q) {
      QspSquare* child = cell->Children[q];
      if (!child) continue;
      ++children;
      EXPECT_EQ(child->lpParent, cell);
      EXPECT_EQ(child->IndexInParent, q);
      EXPECT_EQ(child->Depth, cell->Depth + 1);
      n += CheckTree(child);
    }
    EXPECT_EQ(cell->NbChildren, children);
    if (cell->lpParent) {
      EXPECT_GT(children, 0) << "an empty branch was kept";
    }
    return n;
  }

  QspSquare root;
  std::vector<std::unique_ptr<TestUnit>> units;
};

TEST(QspTreeSize, LeafDepthHalvesTheMapDownToTheSquareSize) {
  struct Case {
    int cells;
    float square;
    float halfSize;
    int depth;
  };
  const Case cases[] = {
      {64, 400.0f, 3200.0f, 4}, {64, 6400.0f, 3200.0f, 0}, {64, 6399.0f, 3200.0f, 1},
      {10, 400.0f, 500.0f, 2},  {64, 399.0f, 3200.0f, 5},  {64, 0.001f, 3200.0f, 23},
  };
  for (const Case& c : cases) {
    QspSetTreeSize(c.cells, c.square);
    EXPECT_FLOAT_EQ(fQspHalfSize, c.halfSize) << c.cells << " cells, square " << c.square;
    EXPECT_EQ(iQspMaxDepth, c.depth) << c.cells << " cells, square " << c.square;
  }
  QspSquare root;
  root.ResetRoot(64);
  EXPECT_FLOAT_EQ(root.fCentreX, 3150.0f);
  EXPECT_FLOAT_EQ(root.fCentreY, 3150.0f);

  // A tree deeper than the bits of an int still files and finds its units.
  QspSetTreeSize(64, 1e-12f);
  EXPECT_GT(iQspMaxDepth, 32);
  class Unit : public QspUnit {
   public:
    float GetQspX() const override { return 1234.5f; }
    float GetQspY() const override { return 42.25f; }
    bool IsQspDead() const override { return false; }
    void UpdateModel() override {}
    void AddToRenderLists() override {}
    void RemoveFromScene() override {}
    void RemoveFromRenderLists() override {}
  } unit;
  QspSquare::InsertUnit(&root, &unit);
  ASSERT_NE(unit.lpQspSquare, nullptr);
  EXPECT_EQ(unit.lpQspSquare->Depth, iQspMaxDepth);
  qsp_recherche_point search(1234.5f, 42.25f, 1.0f, 16);
  QspSquare::Recherche(&root, &search);
  EXPECT_EQ(search.iCount, 1);
  QspSquare::Remove(&unit);
  EXPECT_EQ(root.NbChildren, 0);
}

TEST_F(QspSquareTest, PointsOnTheCentreLinesGoEastAndNorth) {
  struct Case {
    float dx, dy;
    int quadrant;
  };
  const Case cases[] = {{0, 0, 1}, {-1, 0, 0}, {0, -1, 3}, {-1, -1, 2}, {5, 5, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(root.Quadrant(root.fCentreX + c.dx, root.fCentreY + c.dy), c.quadrant) << c.dx << "," << c.dy;

  TestUnit* unit = Add(root.fCentreX, root.fCentreY);
  QspSquare* cell = unit->lpQspSquare;
  ASSERT_NE(cell, nullptr);
  while (cell->lpParent && cell->lpParent != &root) cell = cell->lpParent;
  EXPECT_EQ(cell->IndexInParent, 1);
  // A leaf's upper edges belong to the next leaf.
  const QspSquare* leaf = unit->lpQspSquare;
  const float h = leaf->HalfExtent();
  EXPECT_TRUE(leaf->Contains(leaf->fCentreX - h, leaf->fCentreY - h));
  EXPECT_FALSE(leaf->Contains(leaf->fCentreX + h, leaf->fCentreY));
  EXPECT_FALSE(leaf->Contains(leaf->fCentreX, leaf->fCentreY + h));
}

// A box walk takes the leaves it crosses quadrant by quadrant at every depth (north-west,
// north-east, south-west, south-east), and leaves out a side whose edge the box only
// touches. One unit at the middle of each leaf of columns and rows 5 to 9; leaf c spans
// [400c - 50, 400c + 350).
TEST_F(QspSquareTest, ABoxWalkTakesItsLeavesQuadrantByQuadrant) {
  std::map<std::pair<int, int>, TestUnit*> leaves;
  for (int c = 5; c <= 9; ++c)
    for (int r = 5; r <= 9; ++r) leaves[{c, r}] = Add(150.0f + 400.0f * c, 150.0f + 400.0f * r);
  struct Case {
    float x, y, radius;
    std::vector<std::pair<int, int>> expected;  // (column, row)
  };
  const Case cases[] = {
      {3150, 3150, 300, {{7, 8}, {8, 8}, {7, 7}, {8, 7}}},
      {2950, 2950, 400, {{6, 8}, {7, 8}, {8, 8}, {6, 7}, {7, 7}, {6, 6}, {7, 6}, {8, 7}, {8, 6}}},
      // The box's east edge lies on the root's centre line: the east half is left out.
      {2850, 3150, 300, {{6, 8}, {7, 8}, {6, 7}, {7, 7}}},
      {150 + 400 * 9, 150 + 400 * 5, 10, {{9, 5}}},
  };
  for (const Case& c : cases) {
    Collect walk(c.x, c.y, c.radius);
    QspSquare::ForEachInBox(&root, walk);
    std::vector<QspItem*> expected;
    for (const auto& leaf : c.expected) expected.push_back(leaves.at(leaf));
    EXPECT_EQ(walk.seen, expected) << c.x << "," << c.y << " r " << c.radius;
  }
}

// The leaves a box walk should take, read from the cells themselves: the children the
// box reaches on both sides of each centre, from the north-west to the south-east.
void CellWalk(QspSquare* cell, const QspBoxQuery& box, std::vector<QspSquare*>& leaves) {
  if (!cell) return;
  if (cell->Depth >= iQspMaxDepth) {
    leaves.push_back(cell);
    return;
  }
  const bool west = box.fXMin<cell->fCentreX, east = box.fXMax> cell->fCentreX;
  const bool north = box.fYMax > cell->fCentreY, south = box.fYMin < cell->fCentreY;
  const bool walk[4] = {west && north, east && north, west && south, east && south};
  for (int k = 0; k < 4; ++k)
    if (walk[k]) CellWalk(cell->Children[k], box, leaves);
}

// A large world's walks find their leaves on the root's grid rather than through the
// cells. Whatever was filed, moved and taken out, and whether the tree has a grid or
// not (too deep, or made for other parameters), a box walk takes the leaves the cells
// lead to, in their order, boxes reaching past the map too; a leaf holds any number of
// things in the order they were filed.
TEST_F(QspSquareTest, ABoxWalkTakesTheLeavesTheCellsLeadToWithOrWithoutTheGrid) {
  struct Case {
    const char* name;
    int cells;
    float square;
    bool grid;
    bool retuned;  // the parameters changed after the root was made
  };
  const Case cases[] = {
      {"depth 4", 64, 400.0f, true, false},
      {"depth 6, leaves of 203", 130, 400.0f, true, false},
      {"depth 8", 64, 25.0f, true, false},
      {"depth 9: no grid", 64, 12.5f, false, false},
      {"parameters changed: grid dropped", 64, 400.0f, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    units.clear();
    QspSetTreeSize(c.cells, c.square);
    root.ResetRoot(c.cells);
    const float size = static_cast<float>(c.cells) * 100.0f;
    if (c.retuned) QspSetTreeSize(c.cells, c.square / 2.0f);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> coord(-50.0f, size - 50.0f);
    for (int i = 0; i < 300; ++i) Add(coord(rng), coord(rng));
    // A crowded leaf: more things than a leaf keeps on its own line.
    for (int i = 0; i < 12; ++i) Add(1000.0f + static_cast<float>(i), 1000.0f);
    std::uniform_real_distribution<float> step(-300.0f, 300.0f);
    for (size_t i = 0; i < units.size(); i += 3) {
      units[i]->x = std::clamp(units[i]->x + step(rng), 0.0f, size - 100.0f);
      units[i]->y = std::clamp(units[i]->y + step(rng), 0.0f, size - 100.0f);
      QspSquare::Move(units[i].get());
    }
    for (size_t i = 0; i < units.size(); i += 4) QspSquare::Remove(units[i].get());
    EXPECT_EQ(root.lpLeafGrid != nullptr, c.grid);
    EXPECT_EQ(CheckTree(&root), static_cast<int>(units.size() - (units.size() + 3) / 4));

    std::uniform_real_distribution<float> anywhere(-size / 2.0f, size * 1.5f);
    std::uniform_real_distribution<float> radius(1.0f, size / 3.0f);
    for (int i = 0; i < 200; ++i) {
      Collect walk(anywhere(rng), anywhere(rng), radius(rng));
      std::vector<QspSquare*> walked, expected;
      QspSquare::ForEachLeafInBox(&root, walk, [&](QspSquare* leaf) { walked.push_back(leaf); });
      CellWalk(&root, walk, expected);
      ASSERT_EQ(walked, expected) << "box at " << walk.fXMin << "," << walk.fYMin << " r " << walk.fRadius;
    }
  }
}

TEST_F(QspSquareTest, DeadUnitsAreNotFiled) {
  auto unit = std::make_unique<TestUnit>(100.0f, 100.0f);
  unit->dead = true;
  QspSquare::InsertUnit(&root, unit.get());
  EXPECT_EQ(unit->lpQspSquare, nullptr);
  EXPECT_EQ(root.NbChildren, 0);
}

TEST_F(QspSquareTest, RemovingTheLastUnitPrunesTheWholeBranchButNeverTheRoot) {
  TestUnit* a = Add(10.0f, 10.0f);
  TestUnit* b = Add(20.0f, 20.0f);  // same leaf
  EXPECT_EQ(a->lpQspSquare, b->lpQspSquare);
  EXPECT_EQ(root.NbChildren, 1);
  QspSquare::Remove(a);
  EXPECT_EQ(a->lpQspSquare, nullptr);
  EXPECT_EQ(root.NbChildren, 1);
  QspSquare::Remove(b);
  EXPECT_EQ(root.NbChildren, 0);
  for (QspSquare* child : root.Children) EXPECT_EQ(child, nullptr);

  // With a second branch the pruning stops at the shared ancestor.
  TestUnit* c = Add(10.0f, 10.0f);
  TestUnit* d = Add(500.0f, 10.0f);  // other leaf, same child of the root
  EXPECT_EQ(root.NbChildren, 1);
  QspSquare::Remove(c);
  EXPECT_EQ(root.NbChildren, 1);
  EXPECT_EQ(CheckTree(&root), 1);
  QspSquare::Remove(d);
  EXPECT_EQ(root.NbChildren, 0);
}

TEST_F(QspSquareTest, RandomInsertionsMovesAndRemovalsKeepTheTreeExact) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> coord(-50.0f, MAP_SIZE - 50.0f);
  for (int i = 0; i < 400; ++i) Add(coord(rng), coord(rng));
  EXPECT_EQ(CheckTree(&root), 400);

  std::uniform_real_distribution<float> step(-600.0f, 600.0f);
  for (int round = 0; round < 20; ++round) {
    for (auto& unit : units) {
      QspSquare* before = unit->lpQspSquare;
      unit->x += step(rng);
      unit->y += step(rng);
      const bool inside = root.Contains(unit->x, unit->y);
      QspSquare::Move(unit.get());
      // A unit that left the map stays where it was filed.
      if (!inside) {
        EXPECT_EQ(unit->lpQspSquare, before);
        unit->x = std::clamp(unit->x, 0.0f, MAP_SIZE - 100.0f);
        unit->y = std::clamp(unit->y, 0.0f, MAP_SIZE - 100.0f);
        QspSquare::Move(unit.get());
      }
    }
    ASSERT_EQ(CheckTree(&root), 400) << "round " << round;
  }

  for (size_t i = 0; i < units.size(); i += 2) QspSquare::Remove(units[i].get());
  EXPECT_EQ(CheckTree(&root), 200);
  for (size_t i = 1; i < units.size(); i += 2) QspSquare::Remove(units[i].get());
  EXPECT_EQ(CheckTree(&root), 0);
  EXPECT_EQ(root.NbChildren, 0);
}

// A leaf holds each of its things once, in filing order: a move inside the leaf keeps
// a thing's place, one that comes back from another leaf is the newest again, and the
// walks and the radius search meet them newest first.
TEST_F(QspSquareTest, ALeafHoldsItsThingsOnceInTheOrderTheWalksMeetThem) {
  TestUnit* a = Add(100.0f, 100.0f);
  TestUnit* b = Add(120.0f, 100.0f);
  TestUnit* c = Add(140.0f, 100.0f);
  QspSquare* leaf = a->lpQspSquare;
  ASSERT_NE(leaf, nullptr);
  ASSERT_EQ(b->lpQspSquare, leaf);
  ASSERT_EQ(c->lpQspSquare, leaf);

  b->x = 130.0f;
  b->y = 110.0f;
  QspSquare::Move(b);
  a->x = a->y = 1000.0f;
  QspSquare::Move(a);
  ASSERT_NE(a->lpQspSquare, leaf);
  a->x = 110.0f;
  a->y = 120.0f;
  QspSquare::Move(a);
  ASSERT_EQ(a->lpQspSquare, leaf);
  QspSquare::Remove(c);

  EXPECT_EQ(std::vector<QspItem*>(leaf->Items.begin(), leaf->Items.end()), (std::vector<QspItem*>{b, a}));
  EXPECT_EQ(leaf->PlaceFromNewest(a), 1u);
  EXPECT_EQ(leaf->PlaceFromNewest(b), 2u);
  EXPECT_EQ(leaf->PlaceFromNewest(c), 0u);
  Collect walk(120.0f, 100.0f, 50.0f);
  QspSquare::ForEachInBox(&root, walk);
  EXPECT_EQ(walk.seen, (std::vector<QspItem*>{a, b}));
  // Of two units in reach, a search with room for one keeps the newest.
  qsp_recherche_point search(120.0f, 110.0f, 100.0f, 1);
  QspSquare::Recherche(&root, &search);
  ASSERT_EQ(search.iCount, 1);
  EXPECT_EQ(search.lpResults[0], a);
  EXPECT_EQ(CheckTree(&root), 2);
}

TEST_F(QspSquareTest, AClearedTreeKeepsItsCellsAndWalksNothing) {
  for (int i = 0; i < 40; ++i) Add(100.0f + 150.0f * static_cast<float>(i), 3000.0f);
  QspSquare::ClearUnits(&root);
  Collect walk(MAP_SIZE / 2.0f, MAP_SIZE / 2.0f, MAP_SIZE);
  QspSquare::ForEachInBox(&root, walk);
  EXPECT_TRUE(walk.seen.empty());
  EXPECT_GT(root.NbChildren, 0);
  for (auto& unit : units) EXPECT_EQ(unit->lpQspSquare, nullptr);
  // Filed again, each unit is walked once.
  for (auto& unit : units) QspSquare::InsertUnit(&root, unit.get());
  QspSquare::ForEachInBox(&root, walk);
  EXPECT_EQ(walk.seen.size(), units.size());
}

TEST_F(QspSquareTest, RadiusSearchFindsWhatABruteForceFindsAndStopsAtItsCapacity) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> coord(0.0f, MAP_SIZE - 100.0f);
  for (int i = 0; i < 600; ++i) Add(coord(rng), coord(rng));
  // Crowd one corner so that the capacity is reached.
  std::uniform_real_distribution<float> near(0.0f, 60.0f);
  for (int i = 0; i < 40; ++i) Add(near(rng), near(rng));
  for (size_t i = 0; i < units.size(); i += 9) units[i]->dead = true;

  std::uniform_real_distribution<float> radius(5.0f, 900.0f);
  for (int s = 0; s < 200; ++s) {
    const float cx = s < 20 ? 30.0f : coord(rng);
    const float cy = s < 20 ? 30.0f : coord(rng);
    const float r = s < 20 ? 60.0f : radius(rng);
    std::set<QspUnit*> expected;
    for (auto& unit : units) {
      const float dx = unit->x - cx, dy = unit->y - cy;
      if (!unit->dead && dx * dx + dy * dy < r * r) expected.insert(unit.get());
    }

    qsp_recherche_point all(cx, cy, r, 1000);
    QspSquare::Recherche(&root, &all);
    ASSERT_EQ(all.iCount, static_cast<int>(expected.size()));
    EXPECT_EQ(std::set<QspUnit*>(all.lpResults, all.lpResults + all.iCount), expected);

    // At most 16: the first 16 met in the walk, the later ones dropped.
    qsp_recherche_point capped(cx, cy, r, 16);
    capped.iCount = 99;  // the root visit starts the count again
    QspSquare::Recherche(&root, &capped);
    ASSERT_EQ(capped.iCount, std::min(16, all.iCount));
    for (int i = 0; i < capped.iCount; ++i) EXPECT_EQ(capped.lpResults[i], all.lpResults[i]);
  }
}

TEST_F(QspSquareTest, TheSearchRadiusIsStrict) {
  TestUnit* onCircle = Add(108.0f, 100.0f);
  TestUnit* inside = Add(107.9f, 100.0f);
  qsp_recherche_point search(100.0f, 100.0f, 8.0f, 16);
  QspSquare::Recherche(&root, &search);
  ASSERT_EQ(search.iCount, 1);
  EXPECT_EQ(search.lpResults[0], inside);
  (void)onCircle;
}

TEST_F(QspSquareTest, WithDepthZeroTheRootHoldsEveryUnit) {
  QspSetTreeSize(MAP_CELLS, 10000.0f);
  root.ResetRoot(MAP_CELLS);
  TestUnit* a = Add(10.0f, 10.0f);
  TestUnit* b = Add(6000.0f, 6000.0f);
  EXPECT_EQ(a->lpQspSquare, &root);
  EXPECT_EQ(b->lpQspSquare, &root);
  qsp_recherche_point search(6000.0f, 6000.0f, 10.0f, 16);
  QspSquare::Recherche(&root, &search);
  EXPECT_EQ(search.iCount, 1);
  QspSquare::Remove(a);
  QspSquare::Remove(b);
  EXPECT_EQ(b->lpQspSquare, nullptr);
  EXPECT_TRUE(root.Items.empty());
}

// The terrain's block test of the tests: every block is seen, or only the blocks
// under the camera's rectangle.
S_QSP_VIEW view;
bool InsideView(float x, float y) { return view.fXMin <= x && x <= view.fXMax && view.fYMin <= y && y <= view.fYMax; }
struct TestBlocks : ITerrainVisibility {
  bool IsObjectInVisibleBlock(const ObjetSarvek3D*) override { return true; }
  bool IsBlockVisible(float x, float y) override { return !onlyUnderView || InsideView(x, y); }
  bool onlyUnderView = false;
};

class VisibilityTest : public QspSquareTest {
 protected:
  void SetUp() override {
    QspSquareTest::SetUp();
    SetManualClock(&clock);
    InitPackSynchro();
  }
  void TearDown() override {
    SetManualClock(nullptr);
    InitPackSynchro();
    QspSquareTest::TearDown();
  }
  ManualClock clock;
  TestBlocks blocks;
  cScopedService<ITerrainVisibility> terrain{TerrainVisibility, &blocks};
};

TEST_F(VisibilityTest, UnitsInsideTheCameraRectangleJoinTheListsAndTheOthersLeave) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> coord(0.0f, MAP_SIZE - 100.0f);
  for (int i = 0; i < 500; ++i) Add(coord(rng), coord(rng))->inLists = true;
  blocks.onlyUnderView = true;

  const S_QSP_VIEW views[] = {
      {1000.0f, 2500.0f, 4000.0f, 1700.0f, false},
      {0.0f, 6300.0f, 6300.0f, 0.0f, false},
      {3150.0f, 3151.0f, 3151.0f, 3150.0f, false},
      {-500.0f, -100.0f, -100.0f, -500.0f, false},
  };
  for (const S_QSP_VIEW& v : views) {
    view = v;
    for (auto& unit : units) unit->modelsPlaced = unit->modelsRemoved = 0;
    QspUpdateVisibility(&root, view);
    for (auto& unit : units) {
      const bool seen = InsideView(unit->x, unit->y);
      ASSERT_EQ(unit->inLists, seen) << unit->x << "," << unit->y;
      EXPECT_EQ(unit->modelsPlaced, seen ? 1 : 0);
      EXPECT_EQ(unit->modelsRemoved, seen ? 0 : 1);
    }
  }
}

TEST_F(VisibilityTest, TheEngineRunsThePassOnItsOwnTreeAndView) {
  S3DEngine engine;
  QspSetTreeSize(MAP_CELLS, 400.0f);
  engine.QspRoot.ResetRoot(MAP_CELLS);
  TestUnit seen(500.0f, 500.0f);
  TestUnit hidden(5000.0f, 5000.0f);
  hidden.inLists = true;
  QspSquare::InsertUnit(&engine.QspRoot, &seen);
  QspSquare::InsertUnit(&engine.QspRoot, &hidden);
  engine.View = {0.0f, 1000.0f, 1000.0f, 0.0f, false};
  engine.UpdateVisibility();
  EXPECT_TRUE(seen.inLists);
  EXPECT_FALSE(hidden.inLists);
  QspSquare::Remove(&seen);
  QspSquare::Remove(&hidden);
}

TEST_F(VisibilityTest, ANetworkFramePastItsBudgetStillKeepsTheUnitListsExact) {
  // Thirty units in one visible leaf, each model costing 8 ms.
  for (int i = 0; i < 30; ++i) {
    TestUnit* unit = Add(100.0f + i, 100.0f);
    unit->clock = &clock;
    unit->modelCostMs = 8;
  }
  // A hidden leaf walked after the visible one.
  TestUnit* far = Add(6000.0f, 100.0f);
  far->inLists = true;
  view = {0.0f, 1000.0f, 1000.0f, 0.0f, true};
  QspUpdateVisibility(&root, view);
  int placed = 0;
  for (auto& unit : units) {
    if (unit.get() == far) continue;
    EXPECT_TRUE(unit->inLists);
    placed += unit->modelsPlaced;
  }
  // 8, 16, 24 ms: the third model passes the budget, the rest are left alone.
  EXPECT_EQ(placed, 3);
  EXPECT_FALSE(far->inLists);
  EXPECT_EQ(far->modelsRemoved, 0);

  // Outside a network game there is no budget.
  for (auto& unit : units) unit->modelsPlaced = 0;
  view.bNetworkGame = false;
  QspUpdateVisibility(&root, view);
  placed = 0;
  for (auto& unit : units) placed += unit->modelsPlaced;
  EXPECT_EQ(placed, 30);
}

}  // namespace

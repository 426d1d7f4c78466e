#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "render/QspSquare.h"
#include "tests/ui/SelectionFixture.h"
#include "ui/UnitPick.h"

namespace {

// A unit of the test tree; the screen is the ground seen from above at two pixels a unit.
class TestUnit : public QspItem {
 public:
  TestUnit(float px, float py, float r, GroupeDravonel* g) : x(px), y(py), radius(r), group(g) {}
  float GetQspX() const override { return x; }
  float GetQspY() const override { return y; }
  bool IsQspDead() const override { return dead; }
  float x, y, radius;
  GroupeDravonel* group;
  bool dead = false;
  bool model = true;
};

class TopDownScreen : public IUnitScreen {
 public:
  bool Project(QspItem* item, float* px, float* py, float* r2) override {
    auto* unit = static_cast<TestUnit*>(item);
    *px = unit->x * 2.0f;
    *py = unit->y * 2.0f;
    *r2 = unit->radius * 2.0f * unit->radius * 2.0f;
    return unit->model;
  }
  GroupeDravonel* GroupOf(QspItem* item) override { return static_cast<TestUnit*>(item)->group; }
};

class UnitPickTest : public SelectionFixture {
 protected:
  void Plant(int32_t cells, float squareSize) {
    savedHalf = fQspHalfSize;
    savedDepth = iQspMaxDepth;
    QspSetTreeSize(cells, squareSize);
    root.ResetRoot(cells);
  }
  void TearDown() override {
    root.ResetRoot(1);
    fQspHalfSize = savedHalf;
    iQspMaxDepth = savedDepth;
    units.clear();
    SelectionFixture::TearDown();
  }
  TestUnit* Add(float x, float y, float r, GroupeDravonel* g = nullptr) {
    units.push_back(std::make_unique<TestUnit>(x, y, r, g));
    QspSquare::Insert(&root, units.back().get());
    return units.back().get();
  }
  // The nearest live unit with a model whose circle holds the mouse, below 100 pixels.
  QspItem* BruteForcePick(float mx, float my) {
    QspItem* best = nullptr;
    float bestD2 = 10000.0f;
    for (auto& u : units) {
      float px = 0, py = 0, r2 = 0;
      if (u->dead || !screen.Project(u.get(), &px, &py, &r2)) continue;
      const float d2 = (mx - px) * (mx - px) + (my - py) * (my - py);
      if (d2 < r2 && d2 < bestD2) {
        best = u.get();
        bestD2 = d2;
      }
    }
    return best;
  }

  QspSquare root;
  TopDownScreen screen;
  std::vector<std::unique_ptr<TestUnit>> units;
  float savedHalf = 0.0f;
  int32_t savedDepth = 0;
};

TEST_F(UnitPickTest, ThePickMatchesAScanOfEveryUnit) {
  // 64 cells of 100 units, leaves of 400: units up to 5 units wide, so that any unit
  // under the mouse lies within 10 units of the ground point.
  Plant(64, 400.0f);
  std::mt19937 draw(7);
  std::uniform_real_distribution<float> where(0.0f, 6300.0f), size(1.0f, 5.0f);
  for (int i = 0; i < 2000; ++i) {
    TestUnit* u = Add(where(draw), where(draw), size(draw));
    u->dead = i % 17 == 0;
    u->model = i % 13 != 0;
  }
  int hits = 0;
  for (int i = 0; i < 3000; ++i) {
    // Half the clicks on a unit, half anywhere.
    const TestUnit* near = units[static_cast<size_t>(i) % units.size()].get();
    const float gx = i % 2 ? near->x + 1.0f : where(draw), gy = i % 2 ? near->y - 0.5f : where(draw);
    QspItem* found = PickUnitAtScreenPoint(&root, gx, gy, gx * 2.0f, gy * 2.0f, screen);
    ASSERT_EQ(found, BruteForcePick(gx * 2.0f, gy * 2.0f)) << gx << ", " << gy;
    hits += found != nullptr;
  }
  EXPECT_GT(hits, 1000);
}

TEST_F(UnitPickTest, AOneSquareTreeGivesTheFirstUnitUnderTheMouse) {
  Plant(4, 1000.0f);
  ASSERT_EQ(iQspMaxDepth, 0);
  Add(100.0f, 100.0f, 4.0f);
  Add(101.0f, 100.0f, 4.0f);  // nearer to the mouse, but filed second
  // A leaf is walked newest first: the last unit added is the first met.
  QspItem* first = root.Items.back();
  EXPECT_EQ(PickUnitAtScreenPoint(&root, 101.0f, 100.0f, 202.0f, 200.0f, screen), first);
  EXPECT_EQ(PickUnitAtScreenPoint(&root, 300.0f, 300.0f, 600.0f, 600.0f, screen), nullptr);
}

TEST_F(UnitPickTest, TheBandTakesEachGroupOnceAndKeepsWithinTheList) {
  Plant(64, 400.0f);
  TestGroup* own = Group(1);
  TestGroup* enemy = Group(2);
  TestGroup* hidden = Group(1);
  hidden->bIsUnderControl = 0;
  std::mt19937 draw(3);
  std::uniform_real_distribution<float> where(0.0f, 6300.0f);
  std::vector<TestGroup*> groups{own, enemy, hidden};
  for (int i = 0; i < 2000; ++i) Add(where(draw), where(draw), 2.0f, groups[static_cast<size_t>(i) % 3]);

  struct CASE {
    int mode;
    std::vector<TestGroup*> expected;
  };
  for (const CASE& c : {CASE{0, {own, enemy, hidden}}, CASE{1, {own, enemy}}, CASE{2, {enemy}}}) {
    // The band over the whole map on the screen: ground box and band agree.
    const UNIT_BAND band{0.0f, 0.0f, 12800.0f, 12800.0f, 0.0f, 0.0f, 6400.0f, 6400.0f, c.mode};
    int32_t list[700];
    const int32_t n = CollectUnitsInScreenBox(&root, band, screen, list, 0, 700);
    ASSERT_EQ(n, static_cast<int32_t>(c.expected.size())) << "mode " << c.mode;
    for (TestGroup* g : c.expected) {
      EXPECT_TRUE(g->IsMarked());
      EXPECT_EQ(std::count(list, list + n, g->GetId()), 1);
      g->SetMarked(false);
    }
  }

  // A small band: exactly the groups of the units inside, as a scan finds them.
  std::vector<TestGroup*> many;
  for (int i = 0; i < 40; ++i) many.push_back(Group(1));
  units.clear();
  root.ResetRoot(64);
  for (int i = 0; i < 2000; ++i) Add(where(draw), where(draw), 2.0f, many[static_cast<size_t>(i) % many.size()]);
  const UNIT_BAND band{2000.0f, 3000.0f, 6000.0f, 5000.0f, 1000.0f, 1500.0f, 3000.0f, 2500.0f, 0};
  std::vector<int32_t> scan;
  for (auto& u : units)
    if (u->x * 2 >= band.left && u->x * 2 <= band.right && u->y * 2 >= band.top && u->y * 2 <= band.bottom &&
        std::count(scan.begin(), scan.end(), u->group->GetId()) == 0)
      scan.push_back(u->group->GetId());
  int32_t list[700];
  const int32_t n = CollectUnitsInScreenBox(&root, band, screen, list, 0, 700);
  std::vector<int32_t> got(list, list + n);
  std::sort(got.begin(), got.end());
  std::sort(scan.begin(), scan.end());
  EXPECT_EQ(got, scan);
  for (TestGroup* g : many) g->SetMarked(false);

  // A list with room for three keeps three.
  int32_t small[3];
  EXPECT_EQ(CollectUnitsInScreenBox(&root, band, screen, small, 0, 3), 3);
}

}  // namespace

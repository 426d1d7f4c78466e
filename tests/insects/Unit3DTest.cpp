// Insect bodies: their place in the unit quadtree, their neighbours, and their model
// shown and taken away with its mesh variants and animated texture.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "insects/Unit3D.h"
#include "net/Reseau.h"
#include "render/ObjetSarvek3D.h"
#include "tests/insects/InsectFixture.h"

namespace {

class Unit3DTest : public InsectTest {
 protected:
  QspSquare* Root() { return &lpS3DEngine->QspRoot; }

  // A deterministic scatter over the map (the root covers -50 to 6350).
  float Next() {
    seed = seed * 1103515245u + 12345u;
    return float((seed >> 8) % 6300u);
  }

  // Every body sits in a leaf of full depth that holds its position and lists it;
  // every leaf lists at least one body and every inner cell but the root has a
  // child; a radius search finds exactly what a brute force finds.
  void ExpectTreeAgrees(const std::vector<std::unique_ptr<Unit3D>>& units) {
    for (const auto& u : units) {
      QspSquare* leaf = u->lpQspSquare;
      ASSERT_NE(leaf, nullptr);
      EXPECT_EQ(leaf->Depth, iQspMaxDepth);
      EXPECT_TRUE(leaf->Contains(u->x, u->y)) << u->x << "," << u->y;
      EXPECT_NE(leaf->PlaceFromNewest(u.get()), 0u);
    }
    CheckCells(Root());
    for (int probe = 0; probe < 8; ++probe) {
      const float cx = Next(), cy = Next(), r = 200.0f + float(probe) * 150.0f;
      qsp_recherche_point search(cx, cy, r, 200);
      QspSquare::Recherche(Root(), &search);
      std::set<const QspItem*> tree(search.lpResults, search.lpResults + search.iCount);
      std::set<const QspItem*> brute;
      for (const auto& u : units) {
        const float dx = u->x - cx, dy = u->y - cy;
        if (dx * dx + dy * dy < r * r) brute.insert(u.get());
      }
      EXPECT_EQ(tree, brute);
    }
  }
  void CheckCells(QspSquare* cell) {
    if (cell->Depth >= iQspMaxDepth) {
      EXPECT_TRUE(cell->IsLeaf() && !cell->Items.empty());
      return;
    }
    int children = 0;
    for (QspSquare* child : cell->Children)
      if (child) {
        ++children;
        EXPECT_EQ(child->lpParent, cell);
        CheckCells(child);
      }
    EXPECT_EQ(children, cell->NbChildren);
    if (cell != Root()) {
      EXPECT_GT(children, 0);
    }
  }

  uint32_t seed = 7;
};

TEST_F(Unit3DTest, ANewBodyStandsAtTheMapCentreWithNothingShown) {
  Unit3D unit(Def({}));
  EXPECT_FLOAT_EQ(unit.x, 3200.0f);  // 64 cells x 100 / 2
  EXPECT_FLOAT_EQ(unit.y, 3200.0f);
  EXPECT_FLOAT_EQ(unit.z, 3.0f);
  EXPECT_FLOAT_EQ(unit.FrameCourante, 1.0f);
  EXPECT_EQ(unit.lpModel, nullptr);
  EXPECT_EQ(unit.lpQspSquare, nullptr);
  EXPECT_EQ(unit.iUnitSlot, -1);
  Unit3D other(Def({}));
  EXPECT_EQ(other.m_dwUniqueID, unit.m_dwUniqueID + 1);
}

TEST_F(Unit3DTest, TheQuadtreeAgreesWithABruteForceAsBodiesMoveWithinAndOutOfTheirLeaves) {
  ASSERT_EQ(iQspMaxDepth, 4);  // leaves of 400 units
  std::vector<std::unique_ptr<Unit3D>> units;
  DefObjet3D* def = Def({});
  for (int i = 0; i < 40; ++i) {
    units.push_back(std::make_unique<Unit3D>(def));
    units.back()->x = Next();
    units.back()->y = Next();
    QspSquare::InsertUnit(Root(), units.back().get());
  }
  ExpectTreeAgrees(units);
  for (int round = 0; round < 6; ++round) {
    for (size_t i = 0; i < units.size(); ++i) {
      Unit3D& u = *units[i];
      if ((i + size_t(round)) % 2 == 0) {
        // A step of a few units, mostly within the leaf.
        u.SetPosition(std::clamp(u.x + 3.0f, 0.0f, 6299.0f), std::clamp(u.y - 2.0f, 0.0f, 6299.0f), 0.0f, 0.0f);
      } else {
        u.SetPosition(Next(), Next(), 0.0f, 0.0f);
      }
    }
    SCOPED_TRACE(round);
    ExpectTreeAgrees(units);
  }
  // Everyone gathers in one corner: the rest of the tree is pruned away.
  for (auto& u : units) u->SetPosition(10.0f + Next() / 100.0f, 10.0f + Next() / 100.0f, 0.0f, 0.0f);
  ExpectTreeAgrees(units);
  EXPECT_EQ(Root()->NbChildren, 1);
}

TEST_F(Unit3DTest, TheLastBodyLeavingABranchPrunesItUpToTheRootButNeverTheRoot) {
  Unit3D unit(Def({}));
  unit.x = unit.y = 100.0f;
  QspSquare::InsertUnit(Root(), &unit);
  QspSquare* leaf = unit.lpQspSquare;
  unit.SetPosition(110.0f, 120.0f, 0.0f, 0.0f);  // the same leaf
  EXPECT_EQ(unit.lpQspSquare, leaf);
  unit.SetPosition(6000.0f, 6000.0f, 0.0f, 0.0f);  // the opposite quadrant
  EXPECT_EQ(Root()->NbChildren, 1);
  EXPECT_EQ(Root()->Children[Root()->Quadrant(100.0f, 100.0f)], nullptr);
  unit.SetPosition(-500.0f, 7000.0f, 0.0f, 0.0f);  // off the map: it stays where it was filed
  EXPECT_FLOAT_EQ(unit.x, -500.0f);
  EXPECT_TRUE(unit.lpQspSquare && unit.lpQspSquare->Contains(6000.0f, 6000.0f));
  QspSquare::Remove(&unit);
  EXPECT_EQ(Root()->NbChildren, 0);
  EXPECT_EQ(Root()->lpParent, nullptr);
  EXPECT_FLOAT_EQ(Root()->fCentreX, 3150.0f);
}

TEST_F(Unit3DTest, TheNeighbourListKeepsItsFirst128) {
  Unit3D unit(Def({}));
  std::vector<std::unique_ptr<Unit3D>> others;
  for (int i = 0; i < 129; ++i) {
    others.push_back(std::make_unique<Unit3D>(Def({})));
    unit.AddNeighbour(others.back().get());
  }
  EXPECT_EQ(unit.UnitVusCourant, 128);
  EXPECT_EQ(unit.Neighbours[127], others[127].get());
}

// Bodies shown from the red-ant model pack of the fixture.
class ShownUnitTest : public Unit3DTest {
 protected:
  void SetUp() override {
    Unit3DTest::SetUp();
    if (HasFatalFailure()) return;
    def = PackedDef();
    ASSERT_NE(def, nullptr);
  }
  static std::vector<std::string> Children(V3E_OBJECT* node) {
    std::vector<std::string> names;
    for (V3E_OBJECT* c = node->child; c; c = c->sibling) names.push_back(c->name);
    return names;
  }

  DefObjet3D* def = nullptr;
};

TEST_F(ShownUnitTest, TheDefinitionKnowsItsStripMeshes) {
  EXPECT_EQ(def->bAnimatedTextureBuilt, 1);
  EXPECT_EQ(def->iStripFrames, 4);
  EXPECT_GT(def->iNbAnimatedUV, 0);
  EXPECT_EQ(std::count(def->lpMeshMarks, def->lpMeshMarks + def->iNbMeshes, 1), 1);
}

TEST_F(ShownUnitTest, AShownBodyHasOneModelOneListSlotAndItsVariantAlone) {
  Insecte unit(def);
  ASSERT_EQ(unit.iNbMeshLevels, 2);
  unit.SetAnimation(ANIM_WALK, 1, ANIM_NONE);
  unit.UpdateModel();
  ASSERT_NE(unit.lpModel, nullptr);
  EXPECT_TRUE(unit.IsShown());
  EXPECT_GE(unit.iUnitSlot, 0);
  EXPECT_EQ(Children(unit.lpModel->lpObject), std::vector<std::string>{"Ma_walk"});
  ObjetSarvek3D* model = unit.lpModel;
  unit.UpdateModel();  // already shown: nothing
  EXPECT_EQ(unit.lpModel, model);
  EXPECT_EQ(lpS3DEngine->lpUnitList->NbInsertedSlots, 1);

  unit.SetAnimation(ANIM_DEATH, 0, ANIM_NONE);
  EXPECT_EQ(Children(unit.lpModel->lpObject), std::vector<std::string>{"Ma_death"});

  // A second body of the model is an engine copy made with every variant in place.
  Insecte other(def);
  other.UpdateModel();
  EXPECT_TRUE(Children(other.lpModel->lpObject).empty());  // no variant chosen yet
  other.SetAnimation(ANIM_WALK, 1, ANIM_NONE);
  EXPECT_EQ(Children(other.lpModel->lpObject), std::vector<std::string>{"Ma_walk"});
  EXPECT_EQ(Children(unit.lpModel->lpObject), std::vector<std::string>{"Ma_death"});

  unit.RemoveFromScene();  // every variant goes back with the model
  EXPECT_EQ(unit.lpModel, nullptr);
  EXPECT_FALSE(unit.IsShown());
  EXPECT_EQ(unit.iUnitSlot, -1);
  EXPECT_EQ(lpS3DEngine->lpUnitList->NbInsertedSlots, 1);
}

TEST_F(ShownUnitTest, TheStripShiftsTheShownModelsTextureCoordinates) {
  Insecte unit(def);
  unit.UpdateModel();
  ASSERT_EQ(unit.iNbAnimatedUV, def->iNbAnimatedUV);
  std::vector<float> before;
  for (int i = 0; i < unit.iNbAnimatedUV; ++i) {
    ASSERT_NE(unit.lpAnimatedUV[i], nullptr);
    before.push_back(*unit.lpAnimatedUV[i]);
  }
  unit.AnimateTextureStrip(2);
  for (int i = 0; i < unit.iNbAnimatedUV; ++i) {
    const float expected = before[size_t(i)] + 0.5f;
    EXPECT_FLOAT_EQ(*unit.lpAnimatedUV[i], expected >= 1.0f ? expected - std::floor(expected) : expected);
  }
}

// A model made when the unit comes into view takes the ground's height and the
// unit's angles; in a network game, where every machine moves and turns the unit
// whatever its screen shows, it keeps the height and the heading reached and takes
// only the tilt.
TEST_F(ShownUnitTest, TheModelTakesTheGroundHeightButNotInANetworkGame) {
  Insecte unit(def);
  const float target[4] = {0.1f, 0.2f, 1.5f, 0.0f};
  const auto setAngles = [&] {
    for (int i = 0; i < 4; ++i) unit.Angle[i] = target[i];
    unit.AngleCourant[2] = 0.5f;
  };
  unit.z = 42.0f;
  setAngles();
  unit.UpdateModel();
  EXPECT_FLOAT_EQ(unit.z, 0.0f);  // nowhere yet: the ground is at 0
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(unit.AngleCourant[i], target[i]);
  unit.RemoveFromScene();
  InitPackReseau();
  lpReseau->bGameStarted = 1;
  unit.z = 42.0f;
  setAngles();
  unit.UpdateModel();
  EXPECT_FLOAT_EQ(unit.z, 42.0f);
  EXPECT_FLOAT_EQ(unit.AngleCourant[0], target[0]);
  EXPECT_FLOAT_EQ(unit.AngleCourant[1], target[1]);
  EXPECT_FLOAT_EQ(unit.AngleCourant[2], 0.5f) << "the heading every machine turned";
  unit.RemoveFromScene();
  ClosePackReseau();
}

}  // namespace

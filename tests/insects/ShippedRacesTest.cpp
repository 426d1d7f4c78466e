// The sample game's colony races: the worker, the soldier and the queen of each race a
// skirmish may start has its model, of its own race's class and group kind, and each
// shows its body when it walks.
#include <string>

#include "insects/Insecte.h"
#include "insects/InsecteTypes.h"
#include "render/Animation.h"
#include "tests/insects/InsectFixture.h"

namespace {

// The faces of a node and of all it holds.
int32_t Faces(const V3E_OBJECT* node) {
  int32_t n = 0;
  for (const V3E_OBJECT* c = node; c; c = c->sibling) n += c->faceCount + Faces(c->child);
  return n;
}

TEST_F(ShippedPacksTest, EveryColonyRaceHasAWalkingWorkerSoldierAndQueen) {
  // The group kinds: walking workers and fighters, flying ones, the queen.
  const struct {
    int race;
    int worker, soldier;
  } races[] = {{0, 9, 10}, {1, 9, 10}, {2, 8, 1}, {3, 8, 1}, {4, 8, 1}, {5, 8, 1}};
  for (const auto& r : races) {
    const int castes[3][2] = {{0, r.worker}, {1, r.soldier}, {2, 11}};
    for (const auto& [caste, constructor] : castes) {
      SCOPED_TRACE("race " + std::to_string(r.race) + ", caste " + std::to_string(caste));
      const int classIndex = FindClassIndex(r.race, caste);
      ASSERT_NE(classIndex, CLASS_NONE);
      EXPECT_EQ(lpGlobals->ClassTable.Constructor[classIndex], constructor);
      DefObjet3D* def = nullptr;
      ASSERT_TRUE(lpS3DEngine->FindDefObjet3D(lpGlobals->ClassTable.Names[classIndex][S_CLASS_TABLE::MODEL], &def));
      EXPECT_EQ(def->iClasse, classIndex);
      EXPECT_NE(def->lpAnimationIndex[ANIM_WALK], -1);
      Insecte insect(def);
      insect.UpdateModel();
      ASSERT_TRUE(insect.IsShown());
      insect.Vitesse = 1.0f;
      insect.SetAnimation(ANIM_WALK, 1, ANIM_NONE);
      for (int step = 0; step < 3; ++step) {
        insect.Animate(100);
        EXPECT_GT(Faces(insect.lpModel->lpObject), 0) << step;
      }
    }
  }
}

}  // namespace

// The effects that face the camera (texture strips, lists, hit impacts) and the dead
// bodies that lie on the ground before the engine deletes them.
#include <cmath>
#include <memory>
#include <string>

#include "core/MainWindow.h"
#include "core/Random.h"
#include "tests/insects/CombatFixture.h"

namespace {

class ImpactsTest : public CombatTest {
 protected:
  // A flat effect whose material is named `material`.
  std::unique_ptr<cLookAt> Effect(const std::string& material) {
    folder.Write("o3d/effect.o3d", render3d_test::ModelFile("material " + material + " 255 255 255\nbox flat - " +
                                                            material + " 0 0 0 4 4 0.1\n"));
    return std::make_unique<cLookAt>("o3d\\effect.o3d");
  }
  static std::vector<float> U(cLookAt& effect) {
    std::vector<float> u;
    for (V3E_OBJECT* node = effect.lpObject; node; node = node->child)
      for (int32_t i = 0; i < node->faceCount; ++i)
        for (int32_t k = 0; k < 3; ++k) u.push_back(node->uvs[node->faces[i].uv[k]].u);
    return u;
  }
};

TEST_F(ImpactsTest, AFourFrameStripEndsAt297Ms) {
  std::unique_ptr<cLookAt> effect = Effect("strip4");
  ASSERT_EQ(effect->iNbFrames, 4);
  ASSERT_FALSE(effect->BaseU.empty());
  const std::vector<float> base = U(*effect);
  // Updated every 33 ms: frame = time x 15 / 1000. Each change shows the frame that
  // was current before it.
  struct Step {
    int32_t time;
    bool ended;
    int32_t shown;  // the frame whose u the strip shows after the update
  };
  const Step steps[] = {{33, false, 0},  {66, false, 0},  {99, false, 0},  {132, false, 0}, {165, false, 1},
                        {198, false, 1}, {231, false, 2}, {264, false, 2}, {297, true, 2}};
  for (const Step& s : steps) {
    EXPECT_EQ(effect->Animate(33, false), s.ended) << s.time;
    const std::vector<float> u = U(*effect);
    for (size_t i = 0; i < u.size(); ++i) EXPECT_FLOAT_EQ(u[i], base[i] + 0.25f * float(s.shown)) << s.time;
  }
  // With loop the strip starts again instead.
  std::unique_ptr<cLookAt> looping = Effect("strip4");
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(looping->Animate(33, true));
}

TEST_F(ImpactsTest, StripsAndRatesOutsideTheRulesPlaySafely) {
  // A material name that ends in no digit is a strip of one frame: over at once.
  EXPECT_TRUE(Effect("flash")->Animate(33, true));
  EXPECT_TRUE(Effect("strip0")->Animate(33, true));
  struct Case {
    const char* ini;
    int32_t projectile, splash, smoke;
  };
  const Case cases[] = {{"", 15, 15, 15},
                        {"[LOOKAT]\nPROJECTILE_FR=30\nSPLASH_FR=0\nRESOURCE_SMOKE_FR=-4\n", 30, 15, 15}};
  for (const Case& c : cases) {
    folder.Write("INI/LOOKAT.INI", c.ini);
    InitPackBaseLookAt();
    EXPECT_EQ(PROJECTILE_FR, c.projectile);
    EXPECT_EQ(SPLASH_FR, c.splash);
    EXPECT_EQ(RESOURCE_SMOKE_FR, c.smoke);
  }
  std::unique_ptr<cLookAt> effect = Effect("strip4");
  effect->SetFrameRate(0);
  EXPECT_EQ(effect->iFrameRate, 15);
}

TEST_F(ImpactsTest, EffectsTurnToTheEyeAndListsRemoveTheEnded) {
  InitPackCamera();
  lpCameraSarvek->Eye = V3E_VECTOR{100.0f, 200.0f, 50.0f, 0.0f};
  std::unique_ptr<cLookAt> flat = Effect("strip4");
  flat->SetPosition(300.0f, 200.0f, 0.0f);
  flat->SetRotationZ(0.5f);
  flat->Update(0, false, false);
  EXPECT_FLOAT_EQ(flat->fAngleZ, 0.5f);  // level with the eye along y: kept
  flat->SetPosition(100.0f, 100.0f, 0.0f);
  flat->Update(0, false, false);
  EXPECT_NEAR(flat->fAngleZ, -3.14159265f, 1e-5f);  // straight below the eye

  InitPackLookAtList();
  ASSERT_NE(cAcidFireList, nullptr);
  cAcidFireList->AjouteElement(Effect("strip4").release(), 10.0f, 20.0f);
  cAcidFireList->AjouteElement(Effect("flash").release(), 10.0f, 20.0f);
  EXPECT_EQ(cAcidFireList->iCount, 2);
  EXPECT_FLOAT_EQ(cAcidFireList->lpHead->effect->fPosZ, 5.0f);
  UpdateLookAtList(cAcidFireList, 33);
  EXPECT_EQ(cAcidFireList->iCount, 1);  // the one-frame strip has ended
  // A list that keeps its effects leaves them alive when deleted.
  cLookAt* kept = cAcidFireList->lpHead->effect;
  cAcidFireList->bNoDelete = 1;
  ClosePackLookAtList();
  EXPECT_EQ(cAcidFireList, nullptr);
  EXPECT_EQ(kept->iNbFrames, 4);
  delete kept;
}

TEST_F(ImpactsTest, ImpactsStayInsideTheMapAndEnd) {
  struct Case {
    float x, y;
    float minX, maxX;
  };
  const Case cases[] = {
      {-60.0f, 500.0f, -50.0f, -50.0f},
      {6360.0f, 500.0f, 6349.9f, 6349.9f},  // 64 blocks: the far edge is 6350
      {1000.0f, 500.0f, 998.0f, 1001.0f},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 8; ++i) {
      CloseImpact();
      Impact hit(c.x, c.y);
      ASSERT_EQ(CountImpacts(), 1);
      for (T_MAILLON_OBJET3D<cLookAt>* bucket : ImpactBuckets) {
        if (!bucket) continue;
        EXPECT_GE(bucket->lpObjet->fPosX, c.minX) << c.x;
        EXPECT_LE(bucket->lpObjet->fPosX, c.maxX) << c.x;
        EXPECT_GE(bucket->lpObjet->fPosY, c.y - 2.0f);
        EXPECT_LE(bucket->lpObjet->fPosY, c.y + 1.0f);
      }
    }
  }
  CloseImpact();
  for (int i = 0; i < 12; ++i) Impact(1000.0f, 1000.0f);
  EXPECT_EQ(CountImpacts(), 12);
  for (int i = 0; i < 8; ++i) UpdateImpacts(33);
  EXPECT_EQ(CountImpacts(), 12);
  UpdateImpacts(33);  // 297 ms: every four-frame strip is over
  EXPECT_EQ(CountImpacts(), 0);
}

// Dead bodies: at least 10 s on the ground; a solo game keeps one the player watches.
TEST_F(ImpactsTest, BodiesLieTenSecondsAndLongerOnView) {
  InitPackCamera();
  lpCameraSarvek->bActive = 1;
  lpCameraSarvek->Eye = V3E_VECTOR{1000.0f, 1000.0f, 50.0f, 0.0f};
  struct Case {
    const char* name;
    float x;
    bool network;
    int32_t steps;  // steps after which the body is gone
  };
  const Case cases[] = {
      {"off view", 5000.0f, false, 202}, {"on view", 1000.0f, false, -1}, {"network", 1000.0f, true, 202}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lpS3DEngine->View.bNetworkGame = c.network;
    ElementGroupe* m = First(Fighters(0, c.x, 1000.0f));
    m->x = c.x;
    m->iDeathCause = 4;
    m->Kill();
    m->Kill();  // once only
    ASSERT_EQ(lpS3DEngine->lpDeadBodies->NbInsertedSlots, 1);
    int32_t steps = 0;
    while (lpS3DEngine->lpDeadBodies->NbInsertedSlots == 1 && steps < 400) {
      lpS3DEngine->UpdateCorpses();
      ++steps;
    }
    EXPECT_EQ(steps, c.steps == -1 ? 400 : c.steps);
    // The mission's end takes every body at once.
    bFinMission = 1;
    lpS3DEngine->UpdateCorpses();
    bFinMission = 0;
    EXPECT_EQ(lpS3DEngine->lpDeadBodies->NbInsertedSlots, 0);
  }
  lpS3DEngine->View.bNetworkGame = false;
}

TEST_F(ImpactsTest, AFullBodyTableMakesRoomForTheNewest) {
  std::vector<Insecte*> dead;
  for (int i = 0; i < 1025; ++i) {
    auto* body = new Insecte(model);
    dead.push_back(body);
    lpS3DEngine->AddCorpse(body);
  }
  EXPECT_EQ(lpS3DEngine->lpDeadBodies->NbInsertedSlots, 1024);
  // The first body went; the last lies in the table.
  bool lastFound = false;
  for (int32_t slot = lpS3DEngine->lpDeadBodies->FirstSlot; slot >= 0;
       slot = SlotList_next(lpS3DEngine->lpDeadBodies, slot))
    lastFound = lastFound || reinterpret_cast<S_UNIT_SLOT*>(lpS3DEngine->lpDeadBodies->slots +
                                                            size_t(slot) * size_t(lpS3DEngine->lpDeadBodies->SlotSize))
                                     ->lpUnit == dead.back();
  EXPECT_TRUE(lastFound);
}

}  // namespace

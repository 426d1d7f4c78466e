// The engine wrapper: model packs, model look-up, instances of a model, the unit
// table and the render sequence.
#include <unistd.h>

#include "platform/display/V3a.h"
#include "render/Screen.h"
#include "tests/render/Render3DFixture.h"
#include "tests/support/TestSupport.h"

namespace render3d_test {
namespace {

class S3DEngineTest : public Engine3DTest {};

MkpModel Model(const std::string& name, int16_t race, int16_t classe, std::vector<MkpAnim> anims) {
  MkpModel m;
  m.name = name;
  m.race = race;
  m.classe = classe;
  m.scale = 1.5f;
  m.anims = std::move(anims);
  return m;
}

TEST_F(S3DEngineTest, ModelsAreFoundByNameWithTheirRaceClassAndAnimationIndices) {
  // Pack a (read first or second: directory order) and pack b; each pack's present
  // animations take consecutive entries from where its header's count starts.
  folder.Write("mpk/abeil.mpk",
               MkpPack({Model("mAbeille", 0, 12, {{4, {30, 1920, 7, 8}}, {1, {}}, {0, {3, 0, 0, 0}}})}, 5));
  folder.Write("mpk/reine_rouss.mpk",
               MkpPack({Model("mReineRousse", 5, 3, {{0, {}}, {0, {}}, {0, {}}, {0, {}}, {0, {}}, {4, {60, 0, 0, 0}}}),
                        Model("mOuvriereRousse12", 5, 4, {})}));
  lpS3DEngine->LoadPacks();
  ASSERT_EQ(lpS3DEngine->iNbAnimations, 11);  // 5 + 6: the header's counts
  DefObjet3D* bee = nullptr;
  DefObjet3D* queen = nullptr;
  ASSERT_TRUE(lpS3DEngine->FindDefObjet3D("MABEILLE", &bee));
  ASSERT_TRUE(lpS3DEngine->FindDefObjet3D("mreinerousse", &queen));
  EXPECT_EQ(bee->iRace, 0);
  EXPECT_EQ(bee->iClasse, 12);
  EXPECT_EQ(bee->fScale, 1.5f);
  EXPECT_TRUE(bee->bVolant);
  EXPECT_TRUE(bee->bFourmi);  // its pack's path holds a race code
  EXPECT_FALSE(queen->bVolant);
  EXPECT_FALSE(queen->bFourmi);  // "reine" in the path
  ASSERT_EQ(bee->iNbAnimations, 3);
  ASSERT_EQ(queen->iNbAnimations, 6);
  EXPECT_EQ(bee->lpAnimationIndex[1], -1);
  int beeFirst = bee->lpAnimationIndex[0];
  int queenFirst = queen->lpAnimationIndex[0];
  EXPECT_TRUE((beeFirst == 0 && queenFirst == 5) || (queenFirst == 0 && beeFirst == 6));
  EXPECT_EQ(bee->lpAnimationIndex[2], beeFirst + 1);
  for (int i = 1; i < 6; ++i) EXPECT_EQ(queen->lpAnimationIndex[i], queenFirst + i);

  const S_ANIM3D& walk = lpS3DEngine->lpAnimations[beeFirst];
  ASSERT_NE(walk.lpAnimation, nullptr);
  EXPECT_EQ(walk.iNbFrames, 10);
  EXPECT_FLOAT_EQ(walk.fMotion[0], 8.0f);  // 30 × 8 / 30
  EXPECT_FLOAT_EQ(walk.fMotion[1], 1.0f);  // 1920 / 1920
  EXPECT_FLOAT_EQ(walk.fMotion[2], 7.0f);
  EXPECT_FLOAT_EQ(walk.fMotion[3], 8.0f);
  EXPECT_EQ(walk.iWord4, 44);
  EXPECT_EQ(walk.iWord12, 55);
  EXPECT_EQ(walk.iWord16, 66);
  const S_ANIM3D& empty = lpS3DEngine->lpAnimations[beeFirst + 1];
  EXPECT_EQ(empty.lpAnimation, nullptr);
  EXPECT_EQ(empty.iNbFrames, 0);
  // The sixth animation of a model has its first motion value scaled once more.
  EXPECT_FLOAT_EQ(lpS3DEngine->lpAnimations[queen->lpAnimationIndex[5]].fMotion[0], 60.0f * 8 / 30 * 0.04f);

  // The carried fields and the type matrix come along.
  EXPECT_EQ(bee->Carried40[0], 0xA0);
  EXPECT_EQ(bee->Carried40[15], 0xAF);
  EXPECT_EQ(bee->Matrix.m[0][0], 1.0f);
  // Loading left nothing in the scene.
  EXPECT_EQ(ChainLength(), 0);
}

TEST_F(S3DEngineTest, NamesMatchWholeWithLettersInAnyCase) {
  folder.Write("mpk/p.mpk", MkpPack({Model("abc", 2, 1, {}), Model("SixteenLetters16", 2, 2, {})}));
  lpS3DEngine->LoadPacks();
  struct Case {
    const char* name;
    bool found;
  } cases[] = {{"abc", true},
               {"ABC", true},
               {"Abc", true},
               {"abcd", false},
               {"ab", false},
               {"sixteenletters16", true},
               {"SixteenLetters16andmore", true},
               {"SixteenLetters1", false},
               {"", false}};
  for (const Case& c : cases) {
    DefObjet3D* d = nullptr;
    EXPECT_EQ(lpS3DEngine->FindDefObjet3D(c.name, &d), c.found) << c.name;
  }
}

TEST_F(S3DEngineTest, WithoutPacksTheTableIsEmptyAndNothingIsFound) {
  lpS3DEngine->LoadPacks();
  EXPECT_EQ(lpS3DEngine->iNbAnimations, 0);
  EXPECT_FALSE(lpS3DEngine->FindDefObjet3D("abc", nullptr));
}

TEST_F(S3DEngineTest, ForgedPacksAreRefused) {
  const std::string good = MkpPack({Model("abc", 2, 1, {{4, {}}, {0, {}}})});
  std::string badMagic = good;
  badMagic[0] = 'X';
  std::string hugeModelCount = good;
  hugeModelCount[7] = 0x7F;
  std::string hugeO3d = good;
  hugeO3d[16 + 3] = 0x7F;  // the model's size runs past the file
  std::string hugeRecords = good;
  hugeRecords[16 + 4 + 3] = 0x10;
  std::string negativeAnims = good;
  negativeAnims[11] = char(0x80);
  // A bare header announcing 2^24 - 1 animations: the table is sized from that
  // count, so it must be held to the 72-byte records the file could carry.
  std::string bareHeader = std::string("MKP ") + std::string("\0\0\0\0\xff\xff\xff\0\0\0\0\0", 12);
  std::string oneRecordTooMany = good;
  const uint32_t tooMany = uint32_t((good.size() - 16) / 72 + 1);
  for (int i = 0; i < 4; ++i) oneRecordTooMany[8 + i] = char(tooMany >> (8 * i));
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"magic", badMagic, "S3DEngine::LoadData3D : MPK NON RECONNU"},
      {"model count", hugeModelCount, "Fichier::Lecture : LECTURE"},
      {"model size", hugeO3d, "S3DEngine::LoadData3D : MPK NON RECONNU"},
      {"record count", hugeRecords, "S3DEngine::LoadData3D : MPK NON RECONNU"},
      {"animation count", negativeAnims, "S3DEngine::LoadData3D : MPK NON RECONNU"},
      {"animation count of a bare header", bareHeader, "S3DEngine::LoadData3D : MPK NON RECONNU"},
      {"one animation more than records fit", oneRecordTooMany, "S3DEngine::LoadData3D : MPK NON RECONNU"},
      // More present animations than the header counts.
      {"animations beyond the header", MkpPack({Model("abc", 2, 1, {{4, {}}, {0, {}}})}, 1),
       "S3DEngine::LoadData3D : MPK NON RECONNU"},
      {"short header", good.substr(0, 10), "Fichier::Lecture : LECTURE"},
  };
  for (const Case& c : cases) {
    folder.Write("mpk/p.mpk", c.bytes);
    delete lpS3DEngine;
    lpS3DEngine = new S3DEngine;
    std::string text = ThrownText([] { lpS3DEngine->LoadPacks(); });
    EXPECT_EQ(text, c.error) << c.what;
  }
}

TEST_F(S3DEngineTest, APathLongerThanItsFieldIsRefusedNotCut) {
  std::string name(70, 'a');
  folder.Write("mpk/" + name + ".mpk", MkpPack({Model("abc", 2, 1, {})}));
  EXPECT_EQ(ThrownText([] { lpS3DEngine->LoadPacks(); }), "S3DEngine::LoadData3D : MPK NON RECONNU");
  std::string path = ".\\mpk\\" + name + ".mpk";
  static std::string held;
  held = path;
  EXPECT_EQ(ThrownText([] { lpS3DEngine->LoadData3D(held.c_str()); }), "S3DEngine::LoadData3D : MPK NON RECONNU");
  // 67 characters still fit.
  std::string fits = "mpk/" + std::string(67 - 10, 'b') + ".mpk";
  folder.Write(fits, MkpPack({Model("abc", 2, 1, {})}));
  std::remove((folder.Path() + "/mpk/" + name + ".mpk").c_str());
  delete lpS3DEngine;
  lpS3DEngine = new S3DEngine;
  lpS3DEngine->LoadPacks();
  DefObjet3D* d = nullptr;
  ASSERT_TRUE(lpS3DEngine->FindDefObjet3D("abc", &d));
  EXPECT_EQ(std::strlen(d->Path), 67u);
}

TEST_F(S3DEngineTest, InstancesAreCreatedMovedHiddenAndReleased) {
  folder.Write("mpk/p.mpk", MkpPack({Model("one", 2, 1, {}), Model("two", 2, 1, {})}));
  lpS3DEngine->LoadPacks();
  DefObjet3D* two = nullptr;
  ASSERT_TRUE(lpS3DEngine->FindDefObjet3D("two", &two));
  Unit3D* owner = reinterpret_cast<Unit3D*>(0x1234);

  // The first instance is read from the pack (the second model, not the first),
  // the next one copied from it.
  ObjetSarvek3D* a = CreateObjet3DFromDef(two, owner);
  ObjetSarvek3D* b = CreateObjet3DFromDef(two, nullptr);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(ChainLength(), 2);
  EXPECT_EQ(a->lpUnit, owner);
  EXPECT_EQ(two->lpInstances->lpObjet, b);
  EXPECT_EQ(two->lpInstances->next->lpObjet, a);
  EXPECT_EQ(a->fScale, 1.5f);
  EXPECT_EQ(b->fScale, 1.5f);
  EXPECT_EQ(a->lpObject->scale.x, 1.5f);
  EXPECT_NE(a->FindNode("body_thorax"), nullptr);
  EXPECT_GT(a->fRayon, 0.0f);
  EXPECT_FLOAT_EQ(b->fRayon, a->fRayon);
  EXPECT_EQ(lpFirstObjetSarvek3D, b);

  a->SetPosition(10, 20, 30);
  V3E_VECTOR p;
  a->GetPosition(&p);
  EXPECT_EQ(p.x, 10.0f);
  EXPECT_EQ(p.y, 20.0f);
  EXPECT_EQ(p.z, 30.0f);

  // A hidden object stays out of the engine's render and is back at the chain's head after.
  a->Hide(1);
  EXPECT_TRUE(V3e_Object_Is_Hidden(a->lpObject));
  RenderS3DEngine(nullptr, 0);
  EXPECT_EQ(Scene()->renderedObjects, 1);
  EXPECT_EQ(Scene()->first, a->lpObject);
  EXPECT_EQ(ChainLength(), 2);
  a->Unhide(1);
  EXPECT_EQ(a->bHidden, 0);
  RenderS3DEngine(nullptr, 0);
  EXPECT_EQ(Scene()->renderedObjects, 2);

  // Releasing the head moves the list's head; the caller's pointer is cleared.
  ReleaseObjet3DFromDef(two, b);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(two->lpInstances->lpObjet, a);
  EXPECT_EQ(two->lpInstances->prev, nullptr);
  ReleaseObjet3DFromDef(two, a);
  EXPECT_EQ(two->lpInstances, nullptr);
  EXPECT_EQ(ChainLength(), 0);
  EXPECT_EQ(lpFirstObjetSarvek3D, nullptr);
}

TEST_F(S3DEngineTest, TheSurfaceViewShowsObjectsOfVisibleBlocksOnly) {
  folder.Write("m.o3d", ModelFile(kInsect));
  ObjetSarvek3D far("m.o3d"), near("m.o3d"), terrain("m.o3d");
  far.SetPosition(5000, 0, 0);
  terrain.SetPosition(5000, 0, 0);
  terrain.bNeverCulled = 1;
  near.Hide(1);  // hidden by its owner, in a visible block
  services.objectSeen = [](const ObjetSarvek3D* o) { return o->fPosX < 1000; };
  UpdateObjectsVisibility();  // not the surface view: nothing changes
  EXPECT_EQ(near.bHidden, 1);
  EXPECT_EQ(far.bHidden, 0);
  ShowView(1);
  RenderS3DEngine(nullptr, 0);
  EXPECT_EQ(near.bHidden, 0);
  EXPECT_FALSE(V3e_Object_Is_Hidden(near.lpObject->child));
  EXPECT_EQ(far.bHidden, 1);
  EXPECT_TRUE(V3e_Object_Is_Hidden(far.lpObject));
  EXPECT_EQ(terrain.bHidden, 0);  // never culled
  EXPECT_EQ(Scene()->renderedObjects, 2);
  EXPECT_EQ(ChainLength(), 3);
  EXPECT_EQ(Scene()->first, far.lpObject);
}

// Nobody looking, a frame culls the insects' models alone: the world asks whether an
// insect is shown, only the picture whether anything else is. Leaving the surface culls
// the rest as a frame seen would have, before the anthill's view reads its places'
// models; seen, the frames have culled them already.
TEST_F(S3DEngineTest, NobodyLookingAFrameCullsTheInsectsAndLeavingTheSurfaceTheRest) {
  folder.Write("m.o3d", ModelFile(kInsect));
  ObjetSarvek3D insect("m.o3d"), place("m.o3d"), near("m.o3d");
  insect.lpUnit = reinterpret_cast<Unit3D*>(0x1234);
  insect.SetPosition(5000, 0, 0);
  place.SetPosition(5000, 0, 0);
  near.Hide(1);  // hidden by its owner, in a visible block
  services.objectSeen = [](const ObjetSarvek3D* o) { return o->fPosX < 1000; };
  ShowView(1);
  GetV3aHost().unwatched = true;
  RenderS3DEngine(nullptr, 0);
  EXPECT_EQ(insect.bHidden, 1);
  EXPECT_TRUE(V3e_Object_Is_Hidden(insect.lpObject));
  EXPECT_EQ(place.bHidden, 0);
  EXPECT_EQ(near.bHidden, 1);
  CullUnseenObjects();
  EXPECT_EQ(place.bHidden, 1);
  EXPECT_TRUE(V3e_Object_Is_Hidden(place.lpObject));
  EXPECT_EQ(near.bHidden, 0);
  EXPECT_EQ(insect.bHidden, 1);
  GetV3aHost().unwatched = false;
  place.Unhide(1);
  CullUnseenObjects();
  EXPECT_EQ(place.bHidden, 0);
  insect.lpUnit = nullptr;
}

// The pass reaches every object of the list, whatever was made, copied, destroyed or
// forgotten before it, and no other.
TEST_F(S3DEngineTest, TheVisibilityPassReachesEveryListedObjectAndNoOther) {
  folder.Write("m.o3d", ModelFile(kInsect));
  services.objectSeen = [](const ObjetSarvek3D* o) { return o->fPosX < 1000; };
  ShowView(1);
  auto forgotten = std::make_unique<ObjetSarvek3D>("m.o3d");
  forgotten->SetPosition(5000, 0, 0);
  InitPackObjetSarvek3D();  // a new world: the object stays, out of the list
  std::vector<std::unique_ptr<ObjetSarvek3D>> objects;
  for (int i = 0; i < 6; ++i) {
    objects.push_back(std::make_unique<ObjetSarvek3D>("m.o3d"));
    objects.back()->SetPosition(i % 2 ? 5000.0f : 0.0f, 0, 0);
  }
  objects.push_back(std::make_unique<ObjetSarvek3D>(*objects[1]));  // a copy, far too
  objects.back()->SetPosition(5000, 0, 0);
  // The oldest, one in the middle and the newest go.
  for (size_t gone : {size_t(6), size_t(2), size_t(0)}) objects.erase(objects.begin() + std::ptrdiff_t(gone));
  objects.push_back(std::make_unique<ObjetSarvek3D>("m.o3d"));
  objects.back()->SetPosition(5000, 0, 0);
  for (int frame = 0; frame < 2; ++frame) {
    RenderS3DEngine(nullptr, 0);
    for (const auto& o : objects) EXPECT_EQ(o->bHidden, o->fPosX < 1000 ? 0 : 1) << "at x " << o->fPosX;
    // The hidden ones left the chain newest first and came back at its head, the
    // oldest first.
    std::vector<const V3E_OBJECT*> head, hidden;
    for (const V3E_OBJECT* e = Scene()->first; e && head.size() < 4; e = e->next) head.push_back(e);
    for (const auto& o : objects)
      if (o->bHidden) hidden.push_back(o->lpObject);
    EXPECT_EQ(head, hidden);
    EXPECT_EQ(forgotten->bHidden, 0) << "out of the list, out of the pass";
    EXPECT_EQ(ChainLength(), 6) << "the forgotten object's model stays in the scene";
  }
  // Moved into view, shown again.
  objects.back()->SetPosition(0, 0, 0);
  RenderS3DEngine(nullptr, 0);
  EXPECT_EQ(objects.back()->bHidden, 0);
  // Gone one by one from the middle, each pass seeing the others.
  for (auto& o : objects) o->SetPosition(5000, 0, 0);
  while (!objects.empty()) {
    objects.erase(objects.begin() + std::ptrdiff_t(objects.size() / 2));
    for (auto& o : objects) o->Unhide(1);
    RenderS3DEngine(nullptr, 0);
    for (const auto& o : objects) EXPECT_EQ(o->bHidden, 1);
  }
  EXPECT_EQ(lpFirstObjetSarvek3D, nullptr);
  RenderS3DEngine(nullptr, 0);
  EXPECT_EQ(forgotten->bHidden, 0);
}

TEST_F(S3DEngineTest, ScaleRoundTripsRadiusAndCentre) {
  folder.Write("m.o3d", ModelFile(kInsect));
  ObjetSarvek3D o("m.o3d");
  float r = o.fRayon, r2 = o.fRayonCarre, cx = o.fCentreX;
  o.SetScale(1.0f);
  EXPECT_EQ(o.fRayon, r);
  o.SetScale(2.0f);
  EXPECT_FLOAT_EQ(o.fRayon, 2 * r);
  EXPECT_FLOAT_EQ(o.fRayonCarre, 4 * r2);
  o.SetScale(0.5f);
  o.SetScale(1.0f);
  EXPECT_FLOAT_EQ(o.fRayon, r);
  EXPECT_FLOAT_EQ(o.fCentreX, cx);
}

TEST_F(S3DEngineTest, AModelTheEngineCannotReadNamesItselfInTheError) {
  folder.Write("bad.o3d", "glTF but not quite");
  EXPECT_EQ(ThrownText([] { ObjetSarvek3D o("bad.o3d"); }), "ObjetSarvek3D : V3e_Load_Sdk_o3d (bad.o3d)");
  // A missing file, or an empty name without an open source, fails in the file layer,
  // which names the file it could not open.
  EXPECT_EQ(ThrownText([] { ObjetSarvek3D o("absent.o3d"); }), "Open_File : ERREUR OUVERTURE FICHIER : absent.o3d");
  EXPECT_EQ(ThrownText([] { ObjetSarvek3D o(""); }), "Open_File : ERREUR OUVERTURE FICHIER");
  EXPECT_EQ(lpFirstObjetSarvek3D, nullptr);
}

// Units of the table are stand-ins that record what the table told them.
struct FakeUnit {
  int32_t index = -7;
  bool registered = false;
};

struct FakeUnits : TestRenderServices {
  static FakeUnit* Of(Unit3D* u) { return reinterpret_cast<FakeUnit*>(u); }
  static const FakeUnit* Of(const Unit3D* u) { return reinterpret_cast<const FakeUnit*>(u); }
  void SetEngineSlot(Unit3D* u, int32_t index, void*, bool registered) override {
    Of(u)->index = index;
    Of(u)->registered = registered;
  }
  bool IsRegistered(const Unit3D* u) override { return Of(u)->registered; }
  int32_t GetEngineIndex(const Unit3D* u) override { return Of(u)->index; }
  void Animate(Unit3D* u, int32_t ms) override { animated.emplace_back(u, ms); }
  std::vector<std::pair<Unit3D*, int>> animated;
};

class UnitTableTest : public S3DEngineTest {
 protected:
  Unit3D* U(int i) { return reinterpret_cast<Unit3D*>(&units[i]); }
  FakeUnit units[70];
  FakeUnits fakeUnits;
  cScopedService<IUnit3DServices> unitServices{Unit3DServices, &fakeUnits};
};

TEST_F(UnitTableTest, UnitsTakeTheFirstFreeIndexAndTheHighestFallsPastFreeEntries) {
  for (int i = 0; i < 70; ++i) lpS3DEngine->AddUnit(U(i));
  EXPECT_EQ(units[69].index, 69);  // a second block of 64
  EXPECT_EQ(lpS3DEngine->iNbUnits, 70);
  lpS3DEngine->RemoveUnit(U(10));
  lpS3DEngine->RemoveUnit(U(68));
  lpS3DEngine->RemoveUnit(U(67));
  EXPECT_EQ(lpS3DEngine->iHighestUnit, 69);
  EXPECT_EQ(lpS3DEngine->iFirstFreeUnit, 10);
  lpS3DEngine->RemoveUnit(U(69));
  EXPECT_EQ(lpS3DEngine->iHighestUnit, 66);  // past 68 and 67, free already
  EXPECT_FALSE(units[69].registered);
  lpS3DEngine->RemoveUnit(U(69));  // not registered any more: nothing
  EXPECT_EQ(lpS3DEngine->iNbUnits, 66);
  FakeUnit extra;
  lpS3DEngine->AddUnit(reinterpret_cast<Unit3D*>(&extra));
  EXPECT_EQ(extra.index, 10);
  EXPECT_EQ(lpS3DEngine->iFirstFreeUnit, 67);
  EXPECT_EQ(lpS3DEngine->GetUnit(10), reinterpret_cast<Unit3D*>(&extra));
}

TEST_F(UnitTableTest, TheFramePassAnimatesTheShownUnitsInListOrder) {
  const auto& calls = fakeUnits.animated;
  lpS3DEngine->lpUnitList = SlotList_init(int32_t(sizeof(S_UNIT_SLOT)), 8192, 0);
  for (int i = 0; i < 2; ++i) {
    int32_t slot = SlotList_alloc(lpS3DEngine->lpUnitList);
    reinterpret_cast<S_UNIT_SLOT*>(lpS3DEngine->lpUnitList->slots)[slot].lpUnit = U(i);
  }
  UpdateS3DEngine(40);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], std::make_pair(U(1), 40));  // newest first
  EXPECT_EQ(calls[1], std::make_pair(U(0), 40));
}

TEST(S3DEngineStart, TheProgramsStartLoadsTheSampleGamesPack) {
  TempDataFolder folder;
  cCacheDMFSource textureSource;
  cScopedService<IDMFSource> textures(DMFSource, &textureSource);
  TestRenderServices services;
  cScopedService<IUnit3DServices> units(Unit3DServices, &services);
  CopyBuiltData(folder.Path());
  ASSERT_EQ(chdir(folder.Path().c_str()), 0);
  InitPackScreen(nullptr);
  lpScreen->iResolution = 0;
  lpScreen->InitModeEcran();
  InitPackCacheDMF();
  InitPackCacheTexture();
  InitPackS3DEngine();
  DefObjet3D* worker = nullptr;
  ASSERT_TRUE(lpS3DEngine->FindDefObjet3D("mOuvriereRousse", &worker));
  EXPECT_EQ(worker->iRace, 5);
  EXPECT_TRUE(worker->bFourmi);
  EXPECT_EQ(lpS3DEngine->lpScene->viewWidth, float(lpScreen->GetWidth()));
  ObjetSarvek3D* body = CreateObjet3DFromDef(worker, nullptr);
  // The legs' texture came from "dmf\" through the texture file cache.
  V3E_MAP* map = lpS3DEngine->lpScene->maps;
  ASSERT_NE(map, nullptr);
  EXPECT_STRCASEEQ(map->name, "worker.dmf");
  EXPECT_EQ(map->width, 16);
  ReleaseObjet3DFromDef(worker, body);
  S3DEngine_UnloadData3D();
  ClosePackCacheTexture();
  ClosePackS3DEngine();
  ClosePackCacheDMF();
  ClosePackScreen();
  V3e_Init_Ptr(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace
}  // namespace render3d_test

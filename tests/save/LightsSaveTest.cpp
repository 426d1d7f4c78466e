// The surface lights' save routines, each alone in memory: the manager with its point
// lights and its ambient light, every light with its key frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "render/Lumiere.h"
#include "save/LightsSave.h"
#include "tests/save/MemorySave.h"

namespace {

using namespace memory_save;
using LightsSave = Fixture;

// A light's part before its key frames, and one key frame.
constexpr size_t kBaseHead = 4 * 4 + 1 + 3 * 4 + 4;
constexpr size_t kKeyFrame = 1 + 3 * 4 + 3 + 2 * 4;

void KeyFrame(LumiereBase& light, int n, uint8_t red, float x, int32_t travel, int32_t stop) {
  Lumiere_Parametre* f = light.GetKeyFrame(n);
  ASSERT_NE(f, nullptr);
  f->actif = 1;
  f->r = red;
  f->PosX = x;
  f->TempsParcours = travel;
  f->TempsArret = stop;
}

// Lights A and C (no B), A with key frames 0 and 3, C with one, the ambient light
// with two, each part way through its cycle.
void Build(LumiereManager& m) {
  m.TabLumiere[0] = new Lumiere;
  m.TabLumiere[2] = new Lumiere;
  m.LumiereMax = 2;
  KeyFrame(*m.TabLumiere[0], 0, 10, 1.0f, 1000, 500);
  KeyFrame(*m.TabLumiere[0], 3, 200, -4.0f, 2000, 0);
  KeyFrame(*m.TabLumiere[2], 1, 30, 7.0f, 300, 300);
  KeyFrame(m.ambiante, 0, 40, 0.0f, 100, 100);
  KeyFrame(m.ambiante, 1, 50, 0.0f, 100, 100);
  m.TabLumiere[0]->Advance(1200, true, m.TabLumiere[0]->PosLumiere);
  m.TabLumiere[2]->PosLumiere[2] = 9.5f;
  m.ambiante.Advance(50, true, nullptr);
  m.Puissance = 128;
}

bool SameFrames(const LumiereBase& a, const LumiereBase& b) {
  if (a.iCapacity != b.iCapacity) return false;
  for (int i = 0; i < a.iCapacity; ++i) {
    const Lumiere_Parametre &x = a.TabActionLumiere[i], &y = b.TabActionLumiere[i];
    if (x.actif != y.actif || x.PosX != y.PosX || x.PosY != y.PosY || x.PosZ != y.PosZ || x.r != y.r || x.g != y.g ||
        x.b != y.b || x.TempsParcours != y.TempsParcours || x.TempsArret != y.TempsArret)
      return false;
  }
  return true;
}

// The manager writes its highest index, then one record per index up to it (a slot
// without a light as the index -1 alone), the ambient light and the strength; read
// back, the same lights stand at the same places in their cycles.
TEST_F(LightsSave, TheManagerWritesEachLightAfterItsIndexAndReadsThemBack) {
  LumiereManager saved;
  Build(saved);
  const std::vector<BYTE> stream = Save(LumiereManager__SaveLoad, &saved);
  const size_t pointLight = kBaseHead + 16 * kKeyFrame + 12;
  ASSERT_EQ(Body(stream).size(), 4 + (4 + pointLight) + 4 + (4 + pointLight) + kBaseHead + 16 * kKeyFrame + 4);
  EXPECT_EQ(Get32(stream, 0), 2);
  EXPECT_EQ(Get32(stream, 4), 0);
  EXPECT_EQ(Get32(stream, 8), 3) << "light A's last key frame";
  EXPECT_EQ(Get32(stream, 4 + 4 + kBaseHead - 4), 16) << "its key frames, a block of 16";
  EXPECT_EQ(stream[kBody + 4 + 4 + kBaseHead], 1) << "key frame 0 is active";
  EXPECT_EQ(Get32(stream, 4 + 4 + pointLight), -1) << "no light B";
  EXPECT_EQ(Get32(stream, 4 + 4 + pointLight + 4), 2);
  EXPECT_EQ(Get32(stream, Body(stream).size() - 4), 128);

  LumiereManager loaded;
  ASSERT_TRUE(Load(stream, LumiereManager__SaveLoad, &loaded));
  EXPECT_EQ(loaded.LumiereMax, 2);
  ASSERT_NE(loaded.TabLumiere[0], nullptr);
  EXPECT_EQ(loaded.TabLumiere[1], nullptr);
  ASSERT_NE(loaded.TabLumiere[2], nullptr);
  for (int i : {0, 2}) {
    const Lumiere &a = *saved.TabLumiere[i], &b = *loaded.TabLumiere[i];
    EXPECT_TRUE(SameFrames(a, b)) << i;
    EXPECT_EQ(b.ActionMax, a.ActionMax) << i;
    EXPECT_EQ(b.par_from, a.par_from) << i;
    EXPECT_EQ(b.par_to, a.par_to) << i;
    EXPECT_EQ(b.TempsCourant, a.TempsCourant) << i;
    EXPECT_EQ(b.LumiereEnAttente, a.LumiereEnAttente) << i;
    EXPECT_EQ(b.CouleurR, a.CouleurR) << i;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(b.PosLumiere[k], a.PosLumiere[k]) << i;
  }
  EXPECT_TRUE(SameFrames(loaded.ambiante, saved.ambiante));
  EXPECT_EQ(loaded.ambiante.TempsCourant, saved.ambiante.TempsCourant);
  EXPECT_EQ(loaded.Puissance, 128);
  EXPECT_EQ(Save(LumiereManager__SaveLoad, &loaded), stream) << "saved again, the same bytes";

  // Both run on alike from there.
  saved.TabLumiere[0]->Advance(900, true, saved.TabLumiere[0]->PosLumiere);
  loaded.TabLumiere[0]->Advance(900, true, loaded.TabLumiere[0]->PosLumiere);
  EXPECT_EQ(loaded.TabLumiere[0]->CouleurR, saved.TabLumiere[0]->CouleurR);
  EXPECT_EQ(loaded.TabLumiere[0]->PosLumiere[0], saved.TabLumiere[0]->PosLumiere[0]);
}

// A single key frame and a light's own part go the same way on their own.
TEST_F(LightsSave, AKeyFrameAndALightMoveAloneAsInTheManager) {
  LumiereManager m;
  Build(m);
  const std::vector<BYTE> frame = Save(Lumiere_Parametre__SaveLoad, &m.TabLumiere[0]->TabActionLumiere[3]);
  ASSERT_EQ(Body(frame).size(), kKeyFrame);
  Lumiere_Parametre read{};
  ASSERT_TRUE(Load(frame, Lumiere_Parametre__SaveLoad, &read));
  EXPECT_EQ(read.r, 200);
  EXPECT_EQ(read.PosX, -4.0f);
  EXPECT_EQ(read.TempsParcours, 2000);

  const std::vector<BYTE> ambient = Save(LumiereAmbiante__SaveLoad, &m.ambiante);
  ASSERT_EQ(Body(ambient).size(), kBaseHead + 16 * kKeyFrame);
  LumiereAmbiante other;
  ASSERT_TRUE(Load(ambient, LumiereAmbiante__SaveLoad, &other));
  EXPECT_TRUE(SameFrames(other, m.ambiante));
  EXPECT_EQ(other.ActionMax, 1);
}

// Values no light can run with are refused, and the manager keeps what it had.
TEST_F(LightsSave, AForgedManagerIsRefusedAndChangesNothing) {
  LumiereManager saved;
  Build(saved);
  const std::vector<BYTE> stream = Save(LumiereManager__SaveLoad, &saved);
  const size_t light = 8;  // light A's part
  const size_t frame0 = light + kBaseHead;
  struct Case {
    const char* what;
    size_t at;
    int32_t value;
  } cases[] = {
      {"seventeen lights", 0, 16},
      {"an index past the highest", 4, 3},
      {"a last key frame past the table", light, 16},
      {"a cycle from a key frame past the last", light + 4, 4},
      {"a negative time into the cycle", light + 12, -5},
      {"a colour past 255", light + 17, 256},
      {"a table not of whole blocks", light + kBaseHead - 4, 17},
      {"a table past 256 key frames", light + kBaseHead - 4, 272},
      {"a travel time that runs backwards", frame0 + 16, -1},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> forged = stream;
    Put32(forged, c.at, c.value);
    LumiereManager kept;
    EXPECT_FALSE(Load(forged, LumiereManager__SaveLoad, &kept)) << c.what;
    EXPECT_EQ(kept.LumiereMax, -1) << c.what;
    EXPECT_EQ(kept.TabLumiere[0], nullptr) << c.what;
    EXPECT_EQ(kept.ambiante.iCapacity, 0) << c.what;
  }
}

}  // namespace

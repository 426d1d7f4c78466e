// Lights: the place lights and the surface lights' key-frame cycles read from
// LUMIERE.INI.
#include <string>
#include <vector>

#include "core/Erreur.h"
#include "core/Globals.h"
#include "core/Options.h"
#include "render/CameraSarvek.h"
#include "render/Lumiere.h"
#include "tests/render/Render3DFixture.h"

namespace render3d_test {
namespace {

class LumiereTest : public Engine3DTest {
 protected:
  void TearDown() override {
    DeleteLumiereManager();
    bNightEffects = 0;
    bFreezeLights = 0;
    delete lpGlobals;
    lpGlobals = nullptr;
    Engine3DTest::TearDown();
  }
  static void Surface() { ShowView(1); }
};

TEST_F(LumiereTest, SectionsNameTheLightAndItsKeyFrame) {
  folder.Write("INI/LUMIERE.INI",
               "[A1]\nPosition=\"1, 2 ,3\"\nCouleur=10,20,30\nParcours=2\nTemporisation=3\n"
               "[a3]\nCouleur=\"300,\t5\"\n"
               "[AM0]\nCouleur=7,8,9\n[am2]\nParcours=1\n"
               "[D0]\nCouleur=1,1,1\n[B2]\nCouleur=2,2,2\n"
               "[Q1]\n[Z]\n[A]\n");
  CreateLumiereManager("LUMIERE.INI");
  LumiereManager& m = *lpLumiereManager;
  EXPECT_EQ(m.LumiereMax, 3);  // D
  ASSERT_NE(m.TabLumiere[0], nullptr);
  ASSERT_NE(m.TabLumiere[1], nullptr);
  EXPECT_EQ(m.TabLumiere[2], nullptr);  // no C: only the present lights exist
  ASSERT_NE(m.TabLumiere[3], nullptr);
  for (int i = 4; i < 16; ++i) EXPECT_EQ(m.TabLumiere[i], nullptr);
  const Lumiere& a = *m.TabLumiere[0];
  EXPECT_EQ(a.ActionMax, 3);
  EXPECT_FALSE(a.TabActionLumiere[0].actif);
  EXPECT_TRUE(a.TabActionLumiere[1].actif);
  EXPECT_FALSE(a.TabActionLumiere[2].actif);
  EXPECT_TRUE(a.TabActionLumiere[3].actif);
  EXPECT_EQ(a.TabActionLumiere[1].PosY, 2.0f);
  EXPECT_EQ(a.TabActionLumiere[1].PosZ, 3.0f);
  EXPECT_EQ(a.TabActionLumiere[1].b, 30);
  EXPECT_EQ(a.TabActionLumiere[1].TempsParcours, 2000);
  EXPECT_EQ(a.TabActionLumiere[1].TempsArret, 3000);
  EXPECT_EQ(a.TabActionLumiere[3].r, 300 & 255);  // cut to 8 bits
  EXPECT_EQ(a.TabActionLumiere[3].g, 5);
  EXPECT_EQ(a.TabActionLumiere[3].b, 0);  // missing part
  EXPECT_EQ(a.TabActionLumiere[3].TempsParcours, 0);
  EXPECT_NE(a.lpLight, nullptr);
  EXPECT_EQ(m.ambiante.ActionMax, 2);
  EXPECT_EQ(m.ambiante.TabActionLumiere[0].r, 7);
  EXPECT_EQ(m.ambiante.TabActionLumiere[2].TempsParcours, 1000);
}

TEST_F(LumiereTest, ColoursFadeBetweenKeyFramesAndWaitAtEach) {
  folder.Write("INI/LUMIERE.INI",
               "[A0]\nPosition=0,0,0\nCouleur=0,100,200\nParcours=10\nTemporisation=5\n"
               "[A1]\nPosition=100,0,0\nCouleur=100,0,200\nParcours=1\nTemporisation=0\n");
  CreateLumiereManager("LUMIERE.INI");
  Lumiere& a = *lpLumiereManager->TabLumiere[0];
  struct Step {
    int ms;
    int from, r, g;
    bool waiting;
    float x;
  } steps[] = {
      {0, 0, 0, 100, false, 0.0f},      // starts travelling from key frame 0
      {2500, 0, 25, 75, false, 25.0f},  // a quarter of the way
      {5000, 0, 75, 25, false, 75.0f},
      {2500, 0, 75, 25, true, 75.0f},  // at 10 s: waiting, nothing changes
      {4999, 0, 75, 25, true, 75.0f},
      {1, 1, 100, 0, false, 100.0f},   // 15 s: on from key frame 1, time 0
      {500, 1, 50, 50, false, 50.0f},  // half way back toward key frame 0
      // 1 s of travel, no wait, then 250 ms of the next travel from key frame 0.
      {750, 0, 2, 97, false, 2.5f},
  };
  for (const Step& s : steps) {
    lpLumiereManager->Update(s.ms);
    EXPECT_EQ(a.par_from, s.from) << s.ms;
    EXPECT_EQ(a.CouleurR, s.r) << s.ms;
    EXPECT_EQ(a.CouleurG, s.g) << s.ms;
    EXPECT_EQ(bool(a.LumiereEnAttente), s.waiting) << s.ms;
    EXPECT_FLOAT_EQ(a.PosLumiere[0], s.x) << s.ms;
  }
}

// A loaded game's lights stand where the saved ones stood: the clock taken within the
// cycle the lights come back to together (here 60 s, of cycles of 15, 20 and 12 s), and
// lights started at it match those that ran there frame by frame, whether the manager
// exists yet or the surface view makes it later.
TEST_F(LumiereTest, LightsStartedAtASavedClockStandWhereTheRunningOnesStood) {
  folder.Write("INI/LUMIERE.INI",
               "[A0]\nPosition=0,0,0\nCouleur=0,100,200\nParcours=10\nTemporisation=5\n"
               "[A1]\nPosition=100,0,0\nCouleur=100,0,200\nParcours=0\nTemporisation=0\n"
               "[B0]\nCouleur=10,10,10\nParcours=8\nTemporisation=12\n"
               "[AM0]\nCouleur=50,60,70\nParcours=4\nTemporisation=2\n[AM1]\nCouleur=0,0,0\nParcours=3\n"
               "Temporisation=3\n");
  CreateLumiereManager("LUMIERE.INI");
  for (int32_t ms : {0, 50, 49, 7000, 61000, 33, 58000}) lpLumiereManager->Update(ms);
  const int32_t clock = LightClock();
  EXPECT_EQ(clock, (50 + 49 + 7000 + 61000 + 33 + 58000) % 60000);
  struct Light {
    int32_t from, to, time, waiting, r, g, b;
    float x;
  };
  const auto take = [](const LumiereBase& l, const float* position) {
    return Light{l.par_from, l.par_to,   l.TempsCourant, l.LumiereEnAttente,
                 l.CouleurR, l.CouleurG, l.CouleurB,     position ? position[0] : 0.0f};
  };
  const auto lights = [&take] {
    const LumiereManager& m = *lpLumiereManager;
    return std::vector<Light>{take(*m.TabLumiere[0], m.TabLumiere[0]->PosLumiere),
                              take(*m.TabLumiere[1], m.TabLumiere[1]->PosLumiere), take(m.ambiante, nullptr)};
  };
  const std::vector<Light> running = lights();

  for (const bool later : {false, true}) {
    SCOPED_TRACE(later ? "made by the surface view" : "started where it stands");
    if (later) {
      DeleteLumiereManager();
      StartLightsAt(clock);
      EXPECT_EQ(LightClock(), clock) << "a game loaded in the anthill view, saved again before the surface shows";
    }
    CreateLumiereManager("LUMIERE.INI");
    if (!later) StartLightsAt(clock);
    const std::vector<Light> started = lights();
    for (size_t i = 0; i < running.size(); ++i) {
      EXPECT_EQ(started[i].from, running[i].from) << i;
      EXPECT_EQ(started[i].to, running[i].to) << i;
      EXPECT_EQ(started[i].time, running[i].time) << i;
      EXPECT_EQ(started[i].waiting, running[i].waiting) << i;
      EXPECT_EQ(started[i].r, running[i].r) << i;
      EXPECT_EQ(started[i].g, running[i].g) << i;
      EXPECT_EQ(started[i].b, running[i].b) << i;
      EXPECT_FLOAT_EQ(started[i].x, running[i].x) << i;
    }
    EXPECT_EQ(LightClock(), clock);
  }
  // A clock kept for a manager that a mission's close took down is forgotten.
  DeleteLumiereManager();
  StartLightsAt(clock);
  DeleteLumiereManager();
  CreateLumiereManager("LUMIERE.INI");
  EXPECT_EQ(LightClock(), 0);
}

// A clock from another writer, however large, starts every light where the same
// clock within its cycle does, without walking the cycles in between.
TEST_F(LumiereTest, AnyClockStartsTheLightsWithinTheirCycles) {
  folder.Write("INI/LUMIERE.INI",
               "[A0]\nCouleur=0,100,200\nParcours=1\nTemporisation=1\n[A1]\nCouleur=200,0,0\nParcours=1\n"
               "Temporisation=0\n[AM0]\nCouleur=50,60,70\nParcours=2\nTemporisation=0\n[AM1]\nCouleur=0,0,0\n"
               "Parcours=3\nTemporisation=0\n");
  CreateLumiereManager("LUMIERE.INI");
  const auto state = [] {
    const LumiereManager& m = *lpLumiereManager;
    return std::vector<int32_t>{m.TabLumiere[0]->par_from, m.TabLumiere[0]->TempsCourant, m.TabLumiere[0]->CouleurR,
                                m.ambiante.par_from,       m.ambiante.TempsCourant,       m.ambiante.CouleurR};
  };
  for (const int32_t clock : {INT32_MAX, INT32_MAX - 1, 1000000007}) {
    SCOPED_TRACE(clock);
    StartLightsAt(clock % 15000);  // the lights come back together every 15 s
    const std::vector<int32_t> within = state();
    StartLightsAt(clock);
    EXPECT_EQ(state(), within);
  }
}

std::vector<std::string> gTraces;

TEST_F(LumiereTest, OutOfRangeValuesAreCutBackNamingTheFile) {
  folder.Write("INI/LUMIERE.INI",
               "[A0]\nCouleur=1e30,-1e30,300\nParcours=3000000\nTemporisation=-5\n"
               "[A1]\nCouleur=nan,7,1e39\nParcours=2000000\nTemporisation=2147483647\n");
  gTraces.clear();
  TRACE_HOOK before = SetTraceHook([](const char* text) { gTraces.push_back(text); });
  CreateLumiereManager("LUMIERE.INI");
  SetTraceHook(before);
  const Lumiere& a = *lpLumiereManager->TabLumiere[0];
  const Lumiere_Parametre& f0 = a.TabActionLumiere[0];
  const Lumiere_Parametre& f1 = a.TabActionLumiere[1];
  struct Case {
    const char* what;
    int64_t got, want;
  } cases[] = {
      {"colour above an int", f0.r, 255},
      {"colour below an int", f0.g, 0},
      {"colour in range keeps its low 8 bits", f0.b, 300 & 255},
      {"not a number", f1.r, 0},
      {"infinite", f1.b, 255},
      {"travel too long", f0.TempsParcours, 2000000000},
      {"negative wait", f0.TempsArret, 0},
      {"longest travel kept", f1.TempsParcours, 2000000000},
      {"wait too long", f1.TempsArret, 2000000000},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  int lines = 0;
  for (const std::string& t : gTraces) lines += t.find("LUMIERE.INI") != std::string::npos;
  EXPECT_EQ(lines, 7);
}

TEST_F(LumiereTest, LongFadesBlendWithoutOverflow) {
  folder.Write("INI/LUMIERE.INI",
               "[A0]\nCouleur=255,255,255\nParcours=2000000\n[A1]\nCouleur=0,0,0\nParcours=2000000\n"
               "[AM0]\nCouleur=255,0,0\nParcours=2000000\n[AM1]\nCouleur=0,0,255\nParcours=1\n");
  CreateLumiereManager("LUMIERE.INI");
  lpLumiereManager->Update(0);
  lpLumiereManager->Update(1500000000);
  const Lumiere& a = *lpLumiereManager->TabLumiere[0];
  EXPECT_EQ(a.CouleurR, 63);  // a quarter of the way left after three quarters of 2e9 ms
  EXPECT_EQ(lpLumiereManager->ambiante.CouleurR, 63);
  EXPECT_EQ(lpLumiereManager->ambiante.CouleurB, 191);
  // Time piling up past what an int holds still lands in the cycle.
  for (int i = 0; i < 3; ++i) lpLumiereManager->Update(2000000000);
  EXPECT_GE(a.par_from, 0);
  EXPECT_LE(a.CouleurR, 255);
}

TEST_F(LumiereTest, ACycleWithoutTimeStaysOnItsFirstKeyFrame) {
  folder.Write("INI/LUMIERE.INI", "[B0]\nCouleur=9,8,7\n[B1]\nCouleur=1,1,1\n[AM0]\nCouleur=4,4,4\n");
  CreateLumiereManager("LUMIERE.INI");
  lpLumiereManager->Update(50);  // returns: the loop is not spun
  lpLumiereManager->Update(50);
  const Lumiere& b = *lpLumiereManager->TabLumiere[1];
  EXPECT_EQ(b.par_from, 0);
  EXPECT_EQ(b.CouleurR, 9);
  EXPECT_EQ(lpLumiereManager->ambiante.CouleurR, 4);
}

TEST_F(LumiereTest, FrozenLightsKeepTheirTimeButTheAmbientMovesOn) {
  folder.Write("INI/LUMIERE.INI", "[A0]\nParcours=1\n[A1]\nParcours=1\n[AM0]\nParcours=1\n[AM1]\nParcours=1\n");
  CreateLumiereManager("LUMIERE.INI");
  bFreezeLights = 1;
  lpLumiereManager->Update(0);
  lpLumiereManager->Update(600);
  EXPECT_EQ(lpLumiereManager->TabLumiere[0]->TempsCourant, 0);
  EXPECT_EQ(lpLumiereManager->ambiante.TempsCourant, 600);
}

TEST_F(LumiereTest, TheSurfaceViewShowsTheLightsAroundTheCamera) {
  lpGlobals = new cGlobals;
  folder.Write("INI/LUMIERE.INI",
               "[A0]\nPosition=10,20,30\nCouleur=200,100,50\nParcours=10\n"
               "[AM0]\nCouleur=100,100,100\nParcours=1\n[AM1]\nCouleur=100,100,100\nParcours=1\n");
  services.nightEffects = 1;
  CreateLumiereManager("LUMIERE.INI");
  EXPECT_TRUE(bNightEffects);
  lpLumiereManager->Puissance = 128;
  V3E_VECTOR eye;  // the lights follow the outdoor camera's eye
  GetOutdoorCameraEye(&eye);
  V3E_LIGHT* light = lpLumiereManager->TabLumiere[0]->lpLight;
  const int32_t before = light->r;
  lpLumiereManager->Update(0);  // outside the surface view: nothing is set
  EXPECT_EQ(light->r, before);
  EXPECT_EQ(light->position.x, 0.0f);
  Surface();
  lpLumiereManager->Update(0);
  EXPECT_EQ(light->position.x, eye.x + 10.0f);
  EXPECT_EQ(light->position.z, eye.z + 30.0f);
  EXPECT_EQ(light->r, 100);
  EXPECT_EQ(light->b, 25);
  EXPECT_EQ(Scene()->ambientR, 50);
  EXPECT_EQ(lpGlobals->iDayPeriod, 0);
  lpLumiereManager->Update(1000);  // the ambient light reaches key frame 1
  EXPECT_EQ(lpGlobals->iDayPeriod, 1);
  EXPECT_TRUE(lpGlobals->bDayPeriodChanged);
  lpLumiereManager->Update(10);
  EXPECT_FALSE(lpGlobals->bDayPeriodChanged);
  bNightEffects = 0;
  lpLumiereManager->Update(0);
  EXPECT_EQ(light->position.x, eye.x + 90.0f);
  EXPECT_EQ(light->r, 128 * 100 >> 8);
  EXPECT_EQ(Scene()->ambientB, 128 * 20 >> 8);
  lpLumiereManager->DimLights(1, 2);
  EXPECT_EQ(light->r, 150 - 32);
  EXPECT_EQ(Scene()->ambientR, 127);
  // The engine lights go with the view and come back with it.
  ClosePackLumiere();
  EXPECT_EQ(lpLumiereManager->TabLumiere[0]->lpLight, nullptr);
  EXPECT_EQ(Scene()->lights, nullptr);
  InitPackLumiere();
  EXPECT_NE(lpLumiereManager->TabLumiere[0]->lpLight, nullptr);
}

TEST_F(LumiereTest, ObjectsJoinTheSurfaceLightsInTheSurfaceViewAndLeaveThemAlways) {
  folder.Write("INI/LUMIERE.INI", "[A0]\n[C0]\n");
  folder.Write("m.o3d", ModelFile(kInsect));
  CreateLumiereManager("LUMIERE.INI");
  V3E_LIGHT* a = lpLumiereManager->TabLumiere[0]->lpLight;
  auto* outside = new ObjetSarvek3D("m.o3d");
  EXPECT_FALSE(V3e_Light_Is_Object_Included(a, outside->lpObject));
  Surface();
  auto* inside = new ObjetSarvek3D("m.o3d");
  EXPECT_TRUE(V3e_Light_Is_Object_Included(a, inside->lpObject));
  EXPECT_TRUE(V3e_Light_Is_Object_Included(lpLumiereManager->TabLumiere[2]->lpLight, inside->lpObject));
  delete inside;
  EXPECT_EQ(a->includedCount, 0);
  delete outside;
}

TEST_F(LumiereTest, ADisabledPlaceLightIgnoresItsCallsButIsReleased) {
  folder.Write("m.o3d", ModelFile(kInsect));
  ObjetSarvek3D owner("m.o3d");
  V3E_VECTOR at{1, 2, 3, 0};
  C_AH_LIGHT light;
  light.Create(&owner, &at, 1);
  ASSERT_NE(light.lpLight, nullptr);
  EXPECT_EQ(light.lpLight->type, V3E_LIGHT_SPOT);
  EXPECT_EQ(light.lpLight->hidden, 0);
  EXPECT_TRUE(V3e_Light_Is_Object_Included(light.lpLight, owner.lpObject));
  light.SetRange(10, 20, 30, 40);
  EXPECT_EQ(light.lpLight->outerRange, 20.0f);
  EXPECT_EQ(light.lpLight->falloff, 40.0f);
  light.Disable();
  light.SetColor(1, 2, 3);
  V3E_VECTOR elsewhere{9, 9, 9, 0};
  light.SetPosition(&elsewhere);
  light.SetRange(1, 2, 3, 4);
  light.ExcludeObject(owner.lpObject);
  EXPECT_EQ(light.lpLight->r, 255);
  EXPECT_EQ(light.lpLight->position.x, 1.0f);
  EXPECT_EQ(light.lpLight->outerRange, 20.0f);
  EXPECT_TRUE(V3e_Light_Is_Object_Included(light.lpLight, owner.lpObject));
  int r, g, b;
  light.GetColor(&r, &g, &b);
  EXPECT_EQ(r, 1);  // stored all the same
  light.SetMultiplier(0.5f);
  EXPECT_EQ(light.GetMultiplier(), 0.5f);
  light.Release();
  EXPECT_EQ(Scene()->lights, nullptr);
  EXPECT_EQ(light.GetMultiplier(), 0.0f);
  // A light disabled before creation makes none.
  C_AH_LIGHT off;
  off.Disable();
  off.Create(&owner, &at, 0);
  EXPECT_EQ(off.lpLight, nullptr);
}

// A key frame without travel time is waited at once: no fade is computed over no time.
// Lights missing among the letters (B and D without C) are skipped by the updates, the
// surface view's output and the release of the engine lights.
TEST_F(LumiereTest, AZeroTravelWaitsAtOnceAndAbsentLightsAreSkipped) {
  lpGlobals = new cGlobals;
  folder.Write("INI/LUMIERE.INI",
               "[B0]\nCouleur=100,0,0\nParcours=0\nTemporisation=1\n"
               "[B1]\nCouleur=200,0,0\nParcours=2\nTemporisation=1\n"
               "[D0]\nCouleur=1,1,1\nParcours=1\n[D1]\nCouleur=3,3,3\nParcours=1\n"
               "[AM0]\nParcours=0\nTemporisation=1\n[AM1]\nParcours=1\n");
  CreateLumiereManager("LUMIERE.INI");
  LumiereManager& m = *lpLumiereManager;
  ASSERT_EQ(m.LumiereMax, 3);
  ASSERT_EQ(m.TabLumiere[0], nullptr);
  ASSERT_EQ(m.TabLumiere[2], nullptr);
  const Lumiere& b = *m.TabLumiere[1];
  Surface();
  struct Step {
    int ms;
    int from;
    bool waiting;
    int r;  // -1: not looked at
  } steps[] = {
      {0, 0, true, -1},       // no travel: waiting on key frame 0 at once
      {999, 0, true, -1},     // its wait of 1 s
      {1, 1, false, 200},     // on from key frame 1, toward key frame 0
      {1000, 1, false, 150},  // half way
      {1000, 1, true, 150},   // arrived: waiting, nothing changes
      {1000, 0, true, 150},   // on from key frame 0, whose travel takes no time
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.ms);
    m.Update(s.ms);
    EXPECT_EQ(b.par_from, s.from);
    EXPECT_EQ(bool(b.LumiereEnAttente), s.waiting);
    if (s.r >= 0) {
      EXPECT_EQ(b.CouleurR, s.r);
    }
  }
  EXPECT_NE(m.TabLumiere[1]->lpLight, nullptr);
  EXPECT_NE(m.TabLumiere[3]->lpLight, nullptr);
  ClosePackLumiere();
  EXPECT_EQ(m.TabLumiere[1]->lpLight, nullptr);
  EXPECT_EQ(m.TabLumiere[3]->lpLight, nullptr);
  EXPECT_EQ(Scene()->lights, nullptr);
}

}  // namespace
}  // namespace render3d_test

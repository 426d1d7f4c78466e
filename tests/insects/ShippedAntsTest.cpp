// The sample game's ants: the class table and the model packs agree, and every ant
// walks with swinging legs and stands.
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "insects/InsecteTypes.h"
#include "render/CacheDMF.h"
#include "render/ObjetSarvek3D.h"
#include "tests/insects/InsectFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class ShippedAntsTest : public InsectTest {
 protected:
  void SetUp() override {
    InsectTest::SetUp();
    if (HasFatalFailure()) return;
    CopyBuiltData(folder.Path());
    InitPackCacheDMF();  // the legs' texture
    LoadClassINI();
    lpS3DEngine->LoadPacks();
  }
};

// The rotation of the first leg of the shown body.
V3E_MATRIX LegMatrix(ObjetSarvek3D* model) {
  V3E_MATRIX m{};
  if (V3E_OBJECT* leg = V3e_Object_Find_Node(model->lpObject, "Ma_body_leg1")) V3e_Object_Get_Local_Matrix(leg, &m);
  return m;
}

TEST_F(ShippedAntsTest, EveryAntOfTheClassTableHasItsModelAndWalksAndStands) {
  struct Case {
    int race, caste, classIndex;
  };
  const Case cases[] = {{5, 0, 31}, {5, 1, 34}, {5, 2, 33}, {3, 0, 14}, {3, 1, 13}, {3, 2, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classIndex);
    ASSERT_EQ(FindClassIndex(c.race, c.caste), c.classIndex);
    DefObjet3D* def = nullptr;
    ASSERT_TRUE(lpS3DEngine->FindDefObjet3D(lpGlobals->ClassTable.Names[c.classIndex][S_CLASS_TABLE::MODEL], &def));
    EXPECT_EQ(def->iRace, c.race);
    EXPECT_EQ(def->iClasse, c.classIndex);
    EXPECT_EQ(def->bFourmi, 1);
    EXPECT_EQ(def->bVolant, 0);
    EXPECT_EQ(def->iStripFrames, c.caste == 0 ? 4 : 0);  // the worker's load
    ASSERT_GE(def->iNbAnimations, 4);
    EXPECT_NE(def->lpAnimationIndex[ANIM_DEATH], -1);
    EXPECT_NE(def->lpAnimationIndex[ANIM_STRIKE], -1);

    Insecte ant(def);
    EXPECT_EQ(ant.bCanMove, 1);
    ant.Vitesse = 1.0f;
    ant.SetAnimation(ANIM_WALK, 1, ANIM_NONE);
    ant.UpdateModel();
    ASSERT_TRUE(ant.IsShown());
    ASSERT_EQ(ant.lpMeshRoot, ant.lpModel->lpObject);  // it has variants; the living body shows
    ASSERT_NE(ant.lpModel->lpObject->child, nullptr);
    EXPECT_STREQ(ant.lpModel->lpObject->child->name, "Ma_body");
    EXPECT_EQ(ant.lpModel->lpObject->child->sibling, nullptr);

    ant.Animate(40);
    const V3E_MATRIX first = LegMatrix(ant.lpModel);
    ant.Animate(200);
    const V3E_MATRIX later = LegMatrix(ant.lpModel);
    EXPECT_NE(std::memcmp(&first, &later, sizeof first), 0) << "the legs swing";

    ant.SetAnimation(ANIM_STAND, 1, ANIM_NONE);
    EXPECT_EQ(ant.GetAnimation(), ANIM_STAND);
    for (int i = 0; i < 10; ++i) ant.Animate(100);
    EXPECT_EQ(ant.GetAnimation(), ANIM_STAND);  // it loops

    // A strike plays once and goes back to walking.
    ant.SetAnimation(ANIM_STRIKE, 0, ANIM_WALK);
    EXPECT_EQ(ant.GetAnimation(), ANIM_STRIKE);
    for (int i = 0; i < 10; ++i) ant.Animate(100);
    EXPECT_EQ(ant.GetAnimation(), ANIM_WALK);
    ant.SetAnimation(ANIM_STAND, 1, ANIM_NONE);

    ant.TurnTo(1.0f);  // a turn on the spot
    for (int i = 0; i < 100 && ant.bTurning; ++i) ant.StepTurn(0.1f);
    EXPECT_FLOAT_EQ(ant.AngleCourant[2], 1.0f);
    EXPECT_EQ(ant.bCanMove, 1);
  }
}

}  // namespace

namespace {

// The sample program shows the six ants through the game's insects: run without a
// display in a copy of the data folder, it draws them offscreen, red and black.
TEST(AntsScene, TheSampleProgramDrawsTheRedAndBlackAnts) {
  TempDataFolder folder;
  CopyBuiltData(folder.Path());
  const std::string program = (std::filesystem::path(SARVEK_PROGRAM).parent_path() / "tools" / "glscene").string();
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SARVEK_RENDER=offscreen SARVEK_HEADLESS=1 " +
                              std::string(kGlChildNoLeakCheck) + " timeout -s KILL 120 '" + program +
                              "' --ants --frames 20 --picture ants.png 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

  int width = 0, height = 0, channels = 0;
  const std::string path = folder.Path() + "/ants.png";
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  int red = 0, dark = 0;
  for (int i = 0; i < width * height; ++i) {
    const int r = pixels[i * 3], g = pixels[i * 3 + 1], b = pixels[i * 3 + 2];
    if (r > 100 && r > 2 * g && r > 2 * b) ++red;                                               // a red ant's shell
    if (r > 15 && r < 90 && std::abs(r - g) < 12 && std::abs(g - b) < 12 && r > b - 2) ++dark;  // a black ant's
  }
  stbi_image_free(pixels);
  EXPECT_GT(red, 500);
  EXPECT_GT(dark, 500);
}

}  // namespace

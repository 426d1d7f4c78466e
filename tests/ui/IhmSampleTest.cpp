// The sample game's interface, built from its own IHM.INI and pictures, probed on the
// back buffer: the framed panel under the 3D view, its buttons, the minimap frame, the
// HUD symbols and a tooltip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/Chronos.h"
#include "tests/render/DisplayFixture.h"
#include "ui/ControlManager.h"
#include "ui/Ihm.h"
#include "ui/MinimapSlot.h"
#include "ui/Selection.h"

namespace {

const WORD GREY = 0x4208;

WORD Rgb565(int r, int g, int b) { return static_cast<WORD>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }

}  // namespace

class IhmSampleTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    OpenScreen(0);
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
    previous = here;
    ASSERT_EQ(chdir(BuiltDataFolder().c_str()), 0);
    Time.dwBegin = 0;
    Time.dwCurrent = 0;
    InitPackIHM();
  }
  void TearDown() override {
    ClosePackIHM();
    if (!previous.empty()) {
      EXPECT_EQ(chdir(previous.c_str()), 0);
    }
    DisplayTest::TearDown();
  }
  void Frame(int x, int y, DWORD time) {
    Time.dwCurrent = time;
    SetMousePosition(x, y);
    LPDIRECTDRAWSURFACE back = lpScreen->GetBackBuffer();
    for (int j = 0; j < back->Height(); ++j)
      for (int i = 0; i < back->Width(); ++i) back->SetPixel(i, j, GREY);
    UpdateIHM(20);
  }
  static WORD Pixel(int x, int y) { return lpScreen->GetBackBuffer()->GetPixel(x, y); }

  std::string previous;
};

TEST_F(IhmSampleTest, APanelUnderTheViewWithItsButtonsMinimapAndSymbols) {
  ASSERT_NE(ihm, nullptr);
  // The icon zone first, the control panel second.
  EXPECT_NE(ihm->FindChildByType(CONTROLE_ZONE_ICONES), nullptr);
  Controle* panel = ihm->FindByName("Panneau");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->iY, 360);
  EXPECT_EQ(panel->iDX, 640);

  Frame(320, 100, 1000);
  EXPECT_EQ(Pixel(320, 100), GREY);                 // the 3D view is left alone
  EXPECT_EQ(Pixel(0, 360), Rgb565(186, 160, 104));  // the panel's light edge
  EXPECT_EQ(Pixel(639, 479), Rgb565(70, 52, 30));   // and its dark one
  EXPECT_EQ(Pixel(129, 403), Rgb565(112, 86, 52));  // the view button's face
  EXPECT_EQ(Pixel(308, 375), Rgb565(200, 30, 30));  // the apple of the HUD
  // The panel's minimap is the root's minimap control, where the maps are drawn.
  ASSERT_NE(GetMiniMapControl(), nullptr);
  EXPECT_EQ(GetMiniMapControl(), ihm->FindByName("Minimap"));

  ihm->iCurrentTab = 2;
  Frame(320, 100, 1100);
  EXPECT_EQ(Pixel(308, 375), Rgb565(58, 44, 26));  // the symbols give way to the panel
}

TEST_F(IhmSampleTest, TheButtonsTellWhatTheyDoAfterHalfASecond) {
  const WORD box = Rgb565(23, 85, 96);
  Frame(28, 412, 1000);  // over the patrol button
  EXPECT_STREQ(ihm->GetHoveredControl()->GetName(), "BoutonPatrouille");
  EXPECT_NE(Pixel(28, 394), box);
  Frame(28, 412, 1501);
  EXPECT_EQ(Pixel(28, 394), box);
  EXPECT_STREQ(ihm->GetHoveredControl()->GetInfoBulle(), "Patrol");
}

// The sample game's interface, built from its own IHM.INI and pictures, probed on the
// back buffer: the framed panel under the 3D view, its buttons, the minimap frame, the
// HUD symbols and a tooltip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Chronos.h"
#include "core/Service.h"
#include "render/Font.h"
#include "tests/render/DisplayFixture.h"
#include "tests/ui/Colours.h"
#include "ui/ControlManager.h"
#include "ui/Ihm.h"
#include "ui/MessageWindow.h"
#include "ui/Messages.h"
#include "ui/MinimapSlot.h"
#include "ui/Selection.h"
#include "ui/ZoneTexte.h"

namespace {

WORD Rgb565(int r, int g, int b) { return static_cast<WORD>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }

}  // namespace

class IhmSampleTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    OpenScreen(0);
    EnterBuiltData();
    if (HasFatalFailure()) return;
    Time.dwBegin = 0;
    Time.dwCurrent = 0;
    InitPackIHM();
    InitPackZoneTexte();
  }
  void TearDown() override {
    ClosePackZoneTexte();
    ClosePackIHM();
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
  EXPECT_EQ(Pixel(21, 447), Rgb565(200, 30, 30));   // the apple before the food counter
  EXPECT_EQ(Pixel(200, 465), Rgb565(58, 44, 26));   // the groove of the message line
  // The panel's minimap is the root's minimap control, where the maps are drawn.
  ASSERT_NE(GetMiniMapControl(), nullptr);
  EXPECT_EQ(GetMiniMapControl(), ihm->FindByName("Minimap"));

  ihm->iCurrentTab = 2;
  Frame(320, 100, 1100);
  EXPECT_EQ(Pixel(21, 447), Rgb565(58, 44, 26));  // the symbols give way to the panel
}

TEST_F(IhmSampleTest, HidingTheInterfaceHidesTheSharedBarWithThePanel) {
  ASSERT_NE(ihm->FindByName("BoutonInter"), nullptr);
  ASSERT_NE(ihm->FindByName("Minimap"), nullptr);
  ihm->HideInterface();
  Frame(129, 403, 1000);
  for (auto [x, y] : {std::pair{0, 360}, {129, 403}, {528, 368}, {200, 465}})
    EXPECT_EQ(Pixel(x, y), GREY) << x << "," << y;
  EXPECT_EQ(ihm->GetHoveredControl(), nullptr);
  ihm->ShowInterface();
  Frame(129, 403, 1100);
  EXPECT_EQ(Pixel(129, 403), Rgb565(112, 86, 52));
  EXPECT_STREQ(ihm->GetHoveredControl()->GetName(), "BoutonInter");
}

TEST_F(IhmSampleTest, TheButtonsTellWhatTheyDoAfterHalfASecond) {
  const WORD box = Rgb565(23, 85, 96);
  Frame(28, 412, 1000);  // over the patrol button
  EXPECT_STREQ(ihm->GetHoveredControl()->GetName(), "BoutonPatrouiller");
  EXPECT_NE(Pixel(28, 394), box);
  Frame(28, 412, 1501);
  EXPECT_EQ(Pixel(28, 394), box);
  EXPECT_STREQ(ihm->GetHoveredControl()->GetInfoBulle(), "Patrol");
}

// The diary window of the sample: its framed picture over the 3D view, the entries'
// texts wrapped to its width in the message font, each beside its age.
TEST_F(IhmSampleTest, TheDiaryWindowShowsTheEntriesWrappedToItsWidth) {
  struct Services : IFontServices {
    int ModeInterface() override { return 0; }
    int VitesseJeu() override { return 1; }
  } services;
  cScopedService<IFontServices> installed{FontServices, &services};
  // The fonts and the diary for this test only.
  struct Packs {
    Packs() {
      testing::internal::CaptureStdout();
      InitPackFont();
      InitPackMessages();
      testing::internal::GetCapturedStdout();
    }
    ~Packs() {
      ClosePackMessages();
      ClosePackFont();
    }
  } packs;
  auto* window = dynamic_cast<C_WINDOW_MESSAGE*>(ihm->FindByName("windowmsg"));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsMasked());  // until the diary button opens it
  EXPECT_EQ(window->iTextWidth, window->iDX - 65);
  Time.dwCurrent = 20000;
  for (int message : {23, 15, 22}) lpMessages->ShowMessage(message, -1, 100, true);
  window->Unmask();
  window->Open();

  const cFont* font = lpPolices[12];
  ASSERT_NE(font, nullptr);
  std::vector<std::string> expected;
  std::vector<bool> first;
  for (size_t i = 0; i < lpMessages->Diary().size(); ++i) {
    const std::vector<std::string> pieces = WrapText(lpMessages->Diary()[i].text, window->iTextWidth, font);
    for (size_t j = 0; j < pieces.size(); ++j) expected.push_back(pieces[j]), first.push_back(j == 0);
  }
  ASSERT_GT(expected.size(), lpMessages->Diary().size()) << "the longest message needs a second line";
  ASSERT_EQ(window->iNbLines, static_cast<int32_t>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(window->Lines[i], expected[i]) << i;
    EXPECT_EQ(window->Ages[i].empty(), !first[i]) << i;
    int width = 0;
    for (char c : window->Lines[i]) width += font->LargeurCaractere(static_cast<BYTE>(c)) + 2;
    EXPECT_LE(width, window->iTextWidth) << window->Lines[i];
  }

  Frame(10, 10, 20000);
  EXPECT_EQ(Pixel(window->iX, window->iY), Rgb565(186, 160, 104));  // the frame's light edge
  int ink = 0;
  const WORD face = Pixel(window->iX + 20, window->iY + 240);
  for (int y = window->iY + 10; y < window->iY + 25; ++y)
    for (int x = window->iX + 55; x < window->iX + window->iDX - 10; ++x) ink += Pixel(x, y) != face;
  EXPECT_GT(ink, 20) << "the first line is written";
  window->Mask();
  Frame(10, 10, 20100);
  EXPECT_EQ(Pixel(window->iX, window->iY), GREY);
}

// Reading the pages of MENUS.INI and MENUS_TRAD.INI, laying the controls out on the
// screen, and entering a page.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Erreur.h"
#include "frontend/MenuPreferences.h"
#include "frontend/Menus.h"
#include "mission/WinLevel.h"
#include "render/Sprite.h"
#include "sound/SoundKernel.h"
#include "tests/frontend/MenusFixture.h"
#include "tests/sound/SoundFixture.h"
#include "world/Niveaux.h"

namespace {

// Each test writes a small page file, has a cMenus object built from it, and looks at what came
// out: controls in their page slots, rectangles, the page shown, text lines, delays or voices.
// Building the object already reads the files and enters a page, so globals which steer that, such
// as iNextPage, MainPage and iCurrentMission, are set before Make. The fixture puts the page
// numbers and iNextPage back before the next test, while the mission, the level list and the sound
// kernel are put back by the tests that set them. Voices and delays move on only when Frame is
// called.
std::vector<std::string> traced;
// A plain function has no object to write to, so the messages go to the file-level list. Each text
// is copied into a string, which keeps it after the caller's buffer is gone.
void Trace(const char* text) { traced.emplace_back(text); }

TEST_F(MenusTest, SectionsBecomeControlsOfTheirPages) {
  Open();
  struct Case {
    const char* name;
    std::string ini;
    int pages;
    // A section number splits into page and slot: 305 is page 3, slot 5.
    std::vector<int> stored;  // page * 100 + slot
    std::vector<int> absent;
  } cases[] = {
      {"the first section is never a control", "", 0, {}, {305}},
      {"305 and 312", "[305]\nType=BUTTON\n[312]\nType=BUTTON\n", 1, {305, 312}, {300, 306}},
      {"a name that is no number is 0", "[abc]\nType=BUTTON\n", 1, {0}, {}},
      {"1299: control 99", "[1299]\nType=BUTTON\n[100]\nType=TITLE\n", 1, {100}, {1215}},
      {"-5: no page", "[-5]\nType=BUTTON\n[12800]\nType=BUTTON\n[200]\nType=TITLE\n", 1, {200}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case writes its control as the file's first section.
    if (std::string(c.name).find("first") != std::string::npos) {
      // Make puts [GENERAL] ahead of its text, which would make [305] the second section, so this
      // case writes the file itself.
      folder.Write("INI/MENUS.INI", Crlf("[305]\nType=BUTTON\n"));
      menus = std::make_unique<cMenus>();
    } else {
      Make(c.ini);
    }
    EXPECT_EQ(menus->PageCount(), c.pages);
    for (int n : c.stored) {
      ASSERT_NE(menus->Page(n / 100), nullptr) << n;
      EXPECT_NE(menus->Page(n / 100)->Controls[n % 100], nullptr) << n;
    }
    for (int n : c.absent) {
      const MenuPage* p = menus->Page(n / 100);
      // With other pages present, an absent control may mean a missing page or an empty slot, and
      // both are accepted. Only the case without pages insists on a null page.
      if (c.pages == 0) {
        EXPECT_EQ(p, nullptr) << n;
      }
      // The bound keeps the test from indexing past the end of the Controls array.
      if (p && n % 100 < MENU_NB_CONTROLS) {
        EXPECT_EQ(p->Controls[n % 100], nullptr) << n;
      }
    }
  }
}

// Reading the pages again keeps none of those read before: the page shown and its
// focus go with them.
TEST_F(MenusTest, PagesReadAgainAreOnlyThoseTheFilesHoldNow) {
  Open();
  iNextPage = 1;
  Make("[100]\nType=BUTTON\n[200]\nType=BUTTON\n");
  ASSERT_EQ(menus->CurrentPage(), 1);
  // Gives the page a focus to lose, so that the -1 expected after the second reading shows a
  // reset.
  menus->SetFocus(0);
  folder.Write("INI/MENUS.INI", Crlf("[GENERAL]\n[300]\nType=BUTTON\n"));
  // Called on the same object, unlike Make, which would build a new one and prove nothing about
  // leftovers.
  menus->LoadPages();
  EXPECT_EQ(menus->PageCount(), 1);
  EXPECT_EQ(menus->Page(1), nullptr);
  EXPECT_EQ(menus->Page(2), nullptr);
  EXPECT_NE(menus->Page(3), nullptr);
  EXPECT_EQ(menus->CurrentPage(), -1);
  EXPECT_EQ(menus->Focus(), -1);
  EXPECT_EQ(menus->Control(0), nullptr);
}

TEST_F(MenusTest, ControlKeysAndTexts) {
  Open();
  // The lower-case "button" and "resume" show that types and effects are matched without regard to
  // case. The unknown WIDGET and DANCE still give a control, with -1 for both. [9400] in the text
  // file names no control here: its string is the locked text.
  Make(
      "[100]\nType=button\nLink=2\nKeyValue=27\nEffect=resume\nInactive=1\nSelected=1\n"
      "[101]\nType=EDITTEXT\nTypeParam1=100\nTypeParam3=-1\n"
      "[102]\nType=HSCROLLBAR\nTypeParam1=0\n"
      "[103]\nType=CHECKSCROLL\nTypeParam1=2\nTypeParam2=9\nTypeParam3= %\nTypeParam4=1\n"
      "[104]\nType=WIDGET\nEffect=DANCE\n"
      "[105]\nType=BUTTON\nLink=40\n"
      "[200]\nType=TITLE\n",
      "[100]\nSTRING=\"Resume\"\n[9400]\nSTRING=\"Locked\"\n");
  const MenuPage* p = menus->Page(1);
  ASSERT_NE(p, nullptr);
  const MenuControl& button = *p->Controls[0];
  EXPECT_EQ(button.iType, MENU_BUTTON);
  EXPECT_EQ(button.iEffect, EFFECT_RESUME);
  EXPECT_EQ(button.Link, 2);
  EXPECT_EQ(button.KeyValue, 27);
  EXPECT_EQ(button.bEnabled, 0);
  EXPECT_STREQ(button.szLabel, "Resume");
  EXPECT_EQ(p->iSelected, 0);
  EXPECT_STREQ(p->Controls[1]->szLabel, "") << "no text: an empty label";
  EXPECT_EQ(p->Controls[1]->TypeParam1, 63) << "an edit holds at most 63 characters";
  EXPECT_EQ(p->Controls[2]->TypeParam1, 1) << "a bar's maximum is at least 1";
  // The check-scroll runs from 2 to 9 and starts at its upper end.
  EXPECT_EQ(p->Controls[3]->iValue2, 9);
  // The blank before the percent sign in the file is dropped.
  EXPECT_STREQ(p->Controls[3]->szText2, "%");
  EXPECT_EQ(p->Controls[4]->iType, -1);
  EXPECT_EQ(p->Controls[4]->iEffect, -1);
  EXPECT_EQ(p->Controls[5]->Link, -1) << "a link to a page that does not exist leads nowhere";
  EXPECT_STREQ(menus->LockedText(), "Locked");
}

TEST_F(MenusTest, BrokenValuesAreReportedNamingTheFile) {
  Open();
  traced.clear();
  // The hook is global, so the previous one is kept and put back as soon as the pages are read.
  const TRACE_HOOK previous = SetTraceHook(Trace);
  Make("[100]\nType=HSCROLLBAR\nTypeParam1=-4\n[101]\nType=BUTTON\nLink=77\n[1299]\nType=BUTTON\n");
  SetTraceHook(previous);
  // Joined into one string, the messages can be searched in any order and printed whole when a
  // check fails.
  const std::string all = [] {
    std::string s;
    for (const std::string& t : traced) s += t + "\n";
    return s;
  }();
  EXPECT_NE(all.find("MENUS.INI [100]"), std::string::npos) << all;
  EXPECT_NE(all.find("MENUS.INI [101]"), std::string::npos) << all;
  EXPECT_NE(all.find("MENUS.INI [1299]"), std::string::npos) << all;
}

TEST_F(MenusTest, TheFirstPageIsTheAskedOneElseTheMainElseTheLowest) {
  Open();
  // Pages 2, 3 and 5 exist. Asking for 9 with main page 3 shows 3; asking for 9 with main page 8
  // finds neither, and the lowest, 2, is shown.
  struct Case {
    int asked, main, shown;
  } cases[] = {{5, 3, 5}, {9, 3, 3}, {9, 8, 2}, {-1, -1, 2}};
  for (const Case& c : cases) {
    iNextPage = c.asked;
    MainPage = c.main;
    Make("[200]\nType=TITLE\n[300]\nType=TITLE\n[500]\nType=TITLE\n");
    EXPECT_EQ(menus->CurrentPage(), c.shown) << c.asked << " " << c.main;
    // The choice is written back, so iNextPage names the page really shown and not the missing one
    // asked for.
    EXPECT_EQ(iNextPage, c.shown);
  }
}

TEST_F(MenusTest, NoPageAtAllEndsTheMenuStateWithAMessage) {
  Open();
  folder.Write("INI/MENUS.INI", Crlf("[GENERAL]\nStartPage=0\n"));
  try {
    // The failure arrives as a thrown C string, so the handler catches const char*; a return
    // without a throw reaches FAIL.
    MainMenu_Init();
    FAIL() << "the menus started without a page";
  } catch (const char* text) {
    EXPECT_NE(std::string(text).find("MENUS.INI"), std::string::npos) << text;
  }
  ClosePackMenus();
}

// The layout of one control on a 640 x 480 screen with a 20-pixel control font, a
// 10-pixel font 14, the page's running y at 80 and its gap at 20; empty labels.
TEST_F(MenusTest, LayoutOfEachKind) {
  Open();
  // Fixed cell heights make the expected numbers independent of the built fonts.
  lpPolices[kFontNormal]->iHauteurCellule = 20;
  lpPolices[14]->iHauteurCellule = 10;
  Make("[100]\nType=TITLE\n");
  // Stands for a key left out of the page file, so the control gets its default place.
  const int absent = -1024;
  struct Case {
    const char* name;
    int type, x0, y0, centreX, onlyButtons;
    // A button ends at 80 + 20 = 100 and the running y moves on by the gap, to 120. From the
    // centre, x is 320 - 50 = 270. The text block is 25 rows of 10 pixels, 80 to 330, with 20
    // pixels left at each side. An empty label has no width, so x0 equals x1 for the button.
    int ex0, ey0, ex1, ey1, runningY, gap;
  } cases[] = {
      {"title, 4 buttons", MENU_TITLE, absent, absent, absent, 4, 320, 80, 320, 100, 208, 36},
      {"title, 1 button: h > 50", MENU_TITLE, absent, absent, absent, 1, 320, 80, 320, 100, 220, 30},
      {"title, 15 buttons: h <= 9", MENU_TITLE, absent, absent, absent, 15, 320, 5, 320, 25, 41, 8},
      {"button", MENU_BUTTON, absent, absent, absent, -1, 320, 80, 320, 100, 120, 20},
      {"button from the centre", MENU_BUTTON, -50, 300, 1, -1, 270, 300, 270, 320, 340, 20},
      {"edit", MENU_EDITTEXT, absent, absent, absent, -1, 220, 82, 220, 102, 124, 20},
      {"scroll bar", MENU_HSCROLLBAR, absent, absent, absent, -1, 320, 80, 320, 100, 132, 20},
      {"text", MENU_TEXT, absent, absent, absent, -1, 20, 80, 620, 330, 350, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Brings the running y and gap back to 80 and 20; otherwise a case would start where the title
    // before it left them.
    menus->StartPageLayout();
    MenuPage page;
    MenuControl control;
    control.iType = c.type;
    menus->LayoutControl(page, control, c.x0, c.y0, c.centreX, absent, -1, c.onlyButtons);
    EXPECT_EQ(control.x0, c.ex0);
    EXPECT_EQ(control.y0, c.ey0);
    EXPECT_EQ(control.x1, c.ex1);
    EXPECT_EQ(control.y1, c.ey1);
    EXPECT_EQ(menus->RunningY(), c.runningY);
    EXPECT_EQ(menus->Gap(), c.gap);
  }
}

// A page file's layout numbers far beyond any screen (a title's button count, a gap, a
// place, from the centre or not) are taken as the keys left out.
TEST_F(MenusTest, LayoutNumbersBeyondAnyScreenAreTakenAsLeftOut) {
  Open();
  iNextPage = 1;
  // Returns copies of the rectangles, because the next Make destroys the controls they came from.
  const auto places = [&](const std::string& ini) {
    Make(ini);
    std::vector<std::array<int, 4>> placed;
    for (int i = 0; i < 3; ++i)
      if (const MenuControl* c = menus->Control(i)) placed.push_back({c->x0, c->y0, c->x1, c->y1});
    return placed;
  };
  const auto plain = places("[100]\nType=TITLE\n[101]\nType=BUTTON\n[102]\nType=BUTTON\n");
  ASSERT_EQ(plain.size(), 3u);
  // The two int limits would overflow in sums such as 320 + x0, or in a negation; a million fits
  // in an int but lies far off the screen.
  for (const std::string v : {"2147483647", "-2147483648", "1000000", "-1000000"}) {
    SCOPED_TRACE(v);
    // The first button takes its numbers from the centre and the second takes its x directly, so
    // both ways of placing are tried.
    EXPECT_EQ(places("[100]\nType=TITLE\nOnlyButtons=" + v + "\nNewDecal=" + v + "\n[101]\nType=BUTTON\nx0=" + v +
                     "\ny0=" + v + "\nCentreX=1\nCentreY=1\n[102]\nType=BUTTON\nx0=" + v + "\n"),
              plain);
  }
}

TEST_F(MenusTest, ASpriteWithoutPlaceIsCentredAndLeavesTheRunningY) {
  Open();
  Make("[100]\nType=SPRITE\nTypeParam1=CheckNO.GRK\n[101]\nType=BUTTON\n");
  const MenuControl& sprite = *menus->Page(1)->Controls[0];
  const MenuControl& button = *menus->Page(1)->Controls[1];
  // The sample's check-box picture is 14 x 14.
  EXPECT_EQ(sprite.x1 - sprite.x0, 14);
  // Half of 14 is 7, so the picture's top left corner is at 313, 233.
  EXPECT_EQ(sprite.x0, 320 - 7);
  EXPECT_EQ(sprite.y0, 240 - 7);
  EXPECT_EQ(button.y0, 80) << "the sprite does not move the running y";
}

TEST_F(MenusTest, TextControlReadsItsLinesFromAnIniFile) {
  Open();
  std::string lines;
  // Writes 31 lines, more than a text control holds, so that the limit is reached: starting at
  // 200, the 25th line is 224.
  for (int n = 200; n <= 230; ++n) lines += "[" + std::to_string(n) + "]\nSTRING=\"line " + std::to_string(n) + "\"\n";
  lines += "[305]\nSTRING=\"mission 1\"\n[306]\nSTRING=\"NULL\"\n[307]\nSTRING=\"hidden\"\n";
  folder.Write("INI/TEXTS.INI", Crlf(lines));
  struct Case {
    int kind, first, mission;
    std::vector<std::string> expected;  // the first lines; the others are empty
  } cases[] = {
      {3, 200, 0, {"line 200", "line 201"}},
      {2, 205, 1, {"mission 1"}},
  };
  for (const Case& c : cases) {
    iCurrentMission = c.mission;
    Make("[100]\nType=TEXT\nTypeParam1=" + std::to_string(c.kind) + "\nTypeParam2=" + std::to_string(c.first) +
         "\nTypeParam3=TEXTS.INI\n");
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_STREQ(MenuTextLines[i], c.expected[i].c_str());
    if (c.kind == 3) {
      EXPECT_STREQ(MenuTextLines[24], "line 224") << "at most 25 lines";
    } else {
      // The case before filled all these lines, so this also shows that old text is cleared.
      for (int i = 1; i < NB_MENU_TEXT_LINES; ++i) EXPECT_STREQ(MenuTextLines[i], "") << i;
    }
  }
  // The fixture does not reset the mission, so it is put back here for the next test.
  iCurrentMission = -1;
}

TEST_F(MenusTest, ADelayedControlWaitsOnceInTheLifeOfTheMenus) {
  Open();
  Make("[100]\nType=BUTTON\nDelay=1500\nSelected=1\nLink=2\n[200]\nType=BUTTON\nLink=1\n");
  const MenuControl& delayed = *menus->Page(1)->Controls[0];
  EXPECT_EQ(delayed.bActive, 0);
  EXPECT_EQ(menus->Focus(), -1);
  Frame(1000);
  EXPECT_EQ(delayed.bActive, 0);
  // The total is now 1600 ms, past the delay of 1500; the 1000 ms before were not enough.
  Frame(600);
  EXPECT_EQ(delayed.bActive, 1);
  EXPECT_EQ(menus->Focus(), 0) << "the selected control takes the focus once it may";
  // The pages stay in the menu object when another is shown, so the reference to the delayed
  // control remains valid.
  menus->SetPage(2, 1);
  menus->SetPage(1, 1);
  EXPECT_EQ(delayed.bActive, 1) << "a second entry shows it at once";
}

// A level list and a sound kernel installed for a test's length; the mission and the
// request to open the menus are cleared after it.
struct LevelsAndSound {
  // Keeps plain pointers and owns neither object. Declare it after the level list and the kernel:
  // locals are destroyed in reverse order, so the globals are cleared before what they point to is
  // gone.
  LevelsAndSound(cNiveaux* levels, cSoundKernel* kernel) {
    lpNiveaux = levels;
    lpSoundKernel = kernel;
  }
  ~LevelsAndSound() {
    iCurrentMission = -1;
    lpSoundKernel = nullptr;
    lpNiveaux = nullptr;
    bOpenMenusRequest = 0;
  }
};

// The voices of a mission outside the level list are never looked up (their tables
// hold one byte per listed mission), and winning such a mission marks nothing.
TEST_F(MenusTest, MissionsOutsideTheLevelListHaveNoVoiceAndNoProgress) {
  Open();
  cNiveaux levels;
  cSoundKernel kernel;
  const LevelsAndSound installed(&levels, &kernel);
  BriefingPage = 1;
  Make("[100]\nType=TITLE\n");
  // The missions tried are the one just below the list, the first one past its end, and one far
  // beyond.
  for (int mission : {-1, levels.nb, levels.nb + 40}) {
    iCurrentMission = mission;
    Frame();
    // One entry per listed mission: the frame must not have made the table grow.
    EXPECT_EQ(menus->VoiceMissions(), static_cast<size_t>(levels.nb));
    WinLevel();
    int won = 0;
    for (auto& campaign : levels.progress)
      for (auto& m : campaign)
        for (int d : m) won += d;
    EXPECT_EQ(won, 0) << mission;
  }
}

// The briefing's voice is still playing when the victory page opens: the victory's
// voice waits until no voice plays, then plays once.
TEST_F(MenusTest, AMissionsVoiceNeverPlaysOverAnother) {
  Open();
  cNiveaux levels;
  auto kernel = std::make_unique<cSoundKernel>(nullptr, *soundtest::Config());
  const LevelsAndSound installed(&levels, kernel.get());
  BriefingPage = 1;
  VictoryPage = 2;
  Make("[100]\nType=TITLE\n[200]\nType=TITLE\n");
  iCurrentMission = 0;
  menus->SetPage(1, 1);
  Frame();
  // -1 means that no voice plays, so any other slot shows that the briefing's voice has started.
  const int briefing = kernel->iVoiceSlot;
  ASSERT_NE(briefing, -1);
  EXPECT_TRUE(menus->BriefingVoiceWasPlayed(0));
  menus->SetPage(2, 1);
  Frame();
  EXPECT_EQ(kernel->iVoiceSlot, briefing);
  EXPECT_FALSE(menus->VictoryVoiceWasPlayed(0)) << "kept for when the briefing's voice is over";
  // Ends the briefing's voice, so the next frame may start the one held back.
  kernel->StopAllSounds();
  Frame();
  EXPECT_NE(kernel->iVoiceSlot, -1);
  EXPECT_TRUE(menus->VictoryVoiceWasPlayed(0));
  // With the slot free again, only the record that the voice was played keeps the next frame from
  // starting it anew.
  kernel->StopAllSounds();
  Frame();
  EXPECT_EQ(kernel->iVoiceSlot, -1) << "once per menu object";
}

}  // namespace

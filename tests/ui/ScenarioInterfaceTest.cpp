// Tutorial arrows over the interface, and the script's tutorial steps on a small
// interface: waits for a click, releases of the hovered and pressed controls before
// they are switched off, panel locks, minimap freeze levels and the mouse buttons, the
// icons of resource zones and their 3D information, the minimap's fog reset, and the
// laying rows switched off and on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameState.h"
#include "core/Random.h"
#include "core/Sender.h"
#include "mission/VodizoZcenario.h"
#include "render/Sprite.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "tests/surface/ResourceBytes.h"
#include "tests/ui/Colours.h"
#include "tests/ui/IhmFixture.h"
#include "tests/ui/MinimapFixture.h"
#include "tools/lib/SceText.h"
#include "ui/CartridgeControl.h"
#include "ui/CurseurSouris.h"
#include "ui/Help.h"
#include "ui/IconeVolante.h"
#include "ui/MinimapSlot.h"
#include "ui/OrderButtons.h"
#include "ui/ShowingArrows.h"
#include "ui/TabControl.h"
#include "world/Niveaux.h"

namespace {

// A tab block of three tabs at the bottom of the screen.
const char* kTutoTabs = R"([ressources]
nb=3
[0]
type=17
[1]
type=0
[2]
type=18
[ihm]
controles="panel"
[panel]
ressource=0
y=h300
dx=640
dy=180
onglets="t0 t1 t2"
[t0]
ressource=1
board=board
[t1]
ressource=1
board=board
[t2]
ressource=1
board=board
[board]
ressource=2
x=a0
y=a300
dx=110
dy=40
)";

// A control that counts the button releases it is sent.
class TutoReleaseProbe : public Controle {
 public:
  // The name goes into lpNom because the script steps look a control up by its name. The buffer
  // has one byte more than strlen gives, for the terminator.
  TutoReleaseProbe(ControleConteneur* parent, const char* name, int32_t x, int32_t y, int32_t dx, int32_t dy)
      : Controle(parent, CONTROLE_BOUTON, nullptr, x, y, dx, dy, true) {
    lpNom = new char[std::strlen(name) + 1];
    std::strcpy(lpNom, name);
  }
  // Both handlers only count and do not call the base class, so the totals are exactly the
  // releases the control was sent.
  void OnLButtonUp() override { ++leftUps; }
  void OnRButtonUp() override { ++rightUps; }
  int leftUps = 0, rightUps = 0;
};

// Fixture for the script steps that act on the interface. A test builds a small interface with
// Start, adds probes, loads script text into the list, and each list.Update lets the loaded
// elements act on ihm. The arrow tests skip the script and drive the two arrow lists directly.
class TutorialInterface : public IhmTest {
 protected:
  void SetUp() override {
    IhmTest::SetUp();
    // Eight frames, each its own size so that the frame drawn can be told.
    std::vector<PackImage> frames;
    // Frame i is 2 + i wide, so the widths run from 2 to 9. The last argument is 1 for each frame
    // but the final one, the same pattern TutoPack uses.
    for (int i = 0; i < 8; ++i) frames.push_back(Solid(2 + i, 2, RED, i < 7 ? 1 : 0));
    folder.Write("IHMGRK/TUTORIAL/ARROW.GRK", PackBytes(frames));
    lpVodizoZcenarioList = &list;
    ResetStateMachine();
    // bMouseClick is a global that a script step can set to 0, so it is put back to 1 before and
    // after each test. Otherwise one test could leave the buttons off for the next.
    bMouseClick = 1;
  }
  void TearDown() override {
    // The elements are dropped while the interface still exists, and the global pointer is cleared
    // before the list it points to is destroyed with the fixture.
    list.Clear();
    lpVodizoZcenarioList = nullptr;
    ResetStateMachine();
    bMouseClick = 1;
    IhmTest::TearDown();
  }
  // The new control is handed to ihm as its parent, and the tests never delete it themselves.
  TutoReleaseProbe* Probe(const char* name, int32_t x, int32_t y, int32_t dx = 40, int32_t dy = 40) {
    return new TutoReleaseProbe(ihm, name, x, y, dx, dy);
  }
  // The list is cleared first, so the first element of each script is in slot 0, the slot After
  // reads by default. A failed ASSERT here leaves only this helper; the calling test goes on.
  void Load(const std::string& text) {
    list.Clear();
    ASSERT_EQ(list.LoadBytes(SceFromText(text), "TUTO.SCE"), 0);
  }
  // Runs that many updates, then returns the event state of one slot. A wait that still holds
  // gives SCENARIO_ACTIVATED alone; a finished element gives kTutoDone.
  uint32_t After(int passes, int slot = 0) {
    for (int i = 0; i < passes; ++i) list.Update(50);
    return list.lpScenariolist[slot]->m_dwEventState;
  }
  // One drawing pass of the list at that game time: whether an arrow was drawn.
  static bool DrawnAt(C_LIST_OF_SHOWING_ARROWS& arrows, int32_t ms) {
    // The arrows measure their age by the game time, so setting it here lets a test jump to any
    // moment without waiting.
    SetGameTime(ms);
    // The frame number is zeroed before the pass, so a value other than 0 afterwards means that
    // this pass drew an arrow. This works because the control arrows use frames 1, 3, 5 and 7; an
    // arrow with frame 0 would look undrawn. The sprite may not exist yet, hence the test for null
    // here and after the pass.
    if (Unit* sprite = arrows.GetSprite()) sprite->AtomCourant = 0;
    arrows.UpdateAndDraw();
    return arrows.GetSprite() && arrows.GetSprite()->AtomCourant != 0;
  }

  cVodizoZcenarioList list;
};

// Both bits together: the element was fired and has also finished.
constexpr uint32_t kTutoDone = SCENARIO_ACTIVATED | SCENARIO_DONE;

// The cases describe a cycle of 1200: shown for the first 1000, hidden for the next 200. So 2199
// is 999 into the second cycle and still drawn, while 2200 is 1000 into it and hidden. The third
// cycle starts at 2400 and is cut short at 3000, when the arrow's time is out.
TEST_F(TutorialInterface, AnArrowShowsForOneSecondInEachOneAndAHalfAndGoesWhenItsTimeIsOut) {
  Start("[ihm]\n");
  Probe("one", 100, 100);
  C_LIST_OF_SHOWING_ARROWS& arrows = *ihm->GetControlArrows();
  SetGameTime(0);
  ASSERT_EQ(arrows.Add(std::make_unique<C_SHOWING_ARROW_ON_CONTROL>("one", 3000)), 0);
  const struct {
    int32_t ms;
    bool drawn;
  } cases[] = {{0, true},    {999, true},   {1000, false}, {1199, false}, {1200, true},
               {2199, true}, {2200, false}, {2400, true},  {2999, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(DrawnAt(arrows, c.ms), c.drawn) << c.ms;
    EXPECT_EQ(arrows.GetCount(), 1) << c.ms;
  }
  // The end is exclusive: at an age equal to the duration the arrow is removed in the drawing pass
  // and not drawn in it.
  EXPECT_FALSE(DrawnAt(arrows, 3000));
  EXPECT_EQ(arrows.GetCount(), 0);

  // The arrow is added at 4000, so its age is 0 at the pass. An age of 0 already reaches a
  // duration of 0, which shows that the time is checked before drawing.
  SetGameTime(4000);
  arrows.Add(std::make_unique<C_SHOWING_ARROW_ON_CONTROL>("one", 0));
  EXPECT_FALSE(DrawnAt(arrows, 4000)) << "an arrow of no time is never drawn";
  EXPECT_EQ(arrows.GetCount(), 0);
}

// Add returns the slot it used, or -1 when all slots are taken, and the arrow's own slot field
// must agree with its place in the list. A refused arrow leaves the others untouched.
TEST_F(TutorialInterface, AnEleventhArrowIsDroppedAndTheTenKeepTheirSlots) {
  Start("[ihm]\n");
  C_LIST_OF_SHOWING_ARROWS& arrows = *ihm->GetControlArrows();
  for (int i = 0; i < SHOWING_ARROWS_SLOTS; ++i)
    EXPECT_GE(arrows.Add(std::make_unique<C_SHOWING_ARROW_ON_CONTROL>("none", 1000)), 0);
  EXPECT_EQ(arrows.Add(std::make_unique<C_SHOWING_ARROW_ON_CONTROL>("none", 1000)), -1);
  EXPECT_EQ(arrows.GetCount(), SHOWING_ARROWS_SLOTS);
  for (int s = 0; s < SHOWING_ARROWS_SLOTS; ++s) {
    ASSERT_NE(arrows.GetArrow(s), nullptr) << s;
    EXPECT_EQ(arrows.GetArrow(s)->slot, s);
  }
  // With slot 3 the only free one, the next arrow must land there: a removal leaves a hole to be
  // filled and does not shift the later arrows down.
  arrows.Remove(3);
  EXPECT_EQ(arrows.Add(std::make_unique<C_SHOWING_ARROW_ON_CONTROL>("none", 1000)), 3);
}

// The arrow's point lies inside the control, about two thirds across when the control's centre is
// left of the middle and one third when it is right; the height works the same way. The frame is
// chosen from the point, not from the centre. In the last case the centre is 250 + 70 = 320, which
// still counts as left, so the point is 250 + 93 = 343. That is right of the middle, hence frame
// 1.
TEST_F(TutorialInterface, AControlArrowPointsTowardsTheMiddleWithItsQuadrantsFrame) {
  Start("[ihm]\n");
  const struct {
    int32_t x, y, dx, dy;
    int32_t px, py, frame;
  } cases[] = {
      {10, 10, 100, 50, 76, 42, 7},      // upper left: towards the lower right
      {500, 10, 100, 50, 532, 42, 1},    // upper right
      {10, 400, 100, 50, 76, 416, 5},    // lower left
      {500, 400, 100, 50, 532, 416, 3},  // lower right
      {250, 10, 140, 20, 343, 22, 1},    // centre on the left, point past the middle
  };
  C_LIST_OF_SHOWING_ARROWS& arrows = *ihm->GetControlArrows();
  int n = 0;
  for (const auto& c : cases) {
    const std::string name = "c" + std::to_string(n++);
    Probe(name.c_str(), c.x, c.y, c.dx, c.dy);
    // The time goes back to 0 for each arrow, so that the pass at 10 falls in its first shown
    // second.
    SetGameTime(0);
    const int32_t slot = arrows.Add(std::make_unique<C_SHOWING_ARROW_ON_CONTROL>(name.c_str(), 1000));
    ASSERT_GE(slot, 0);
    EXPECT_TRUE(DrawnAt(arrows, 10)) << name;
    const C_SHOWING_ARROW* arrow = arrows.GetArrow(slot);
    EXPECT_EQ(arrow->x, c.px) << name;
    EXPECT_EQ(arrow->y, c.py) << name;
    EXPECT_EQ(arrows.GetSprite()->AtomCourant, c.frame) << name;
    // Removing the arrow leaves one arrow at a time in the list, so the sprite's frame in the next
    // round can only come from the new one.
    arrows.Remove(slot);
  }
}

TEST_F(TutorialInterface, AnArrowOnAnUnknownControlLivesItsTimeWithoutBeingDrawn) {
  Start("[ihm]\n");
  C_LIST_OF_SHOWING_ARROWS& arrows = *ihm->GetControlArrows();
  SetGameTime(0);
  arrows.Add(std::make_unique<C_SHOWING_ARROW_ON_CONTROL>("nowhere", 500));
  EXPECT_FALSE(DrawnAt(arrows, 100));
  EXPECT_EQ(arrows.GetCount(), 1);
  // The time limit applies even though the control was never found, so a wrong name in a script
  // cannot hold a slot for good.
  DrawnAt(arrows, 500);
  EXPECT_EQ(arrows.GetCount(), 0);
}

// In the anthill view the pass over the list still takes place and only the drawing is left out. A
// masked interface differs: there the pass itself is skipped.
TEST_F(TutorialInterface, WorldArrowsAreNotDrawnInTheAnthillViewAndTheirTimeStillRuns) {
  Start("[ihm]\n");
  PushState(STATE_ANTHILL);
  C_LIST_OF_SHOWING_ARROWS& arrows = *ihm->GetWorldArrows();
  SetGameTime(0);
  const float point[4] = {100.0f, 100.0f, 0.0f, 1.0f};
  arrows.Add(std::make_unique<C_SHOWING_ARROW_ON_WORLD>(point, 2000));
  EXPECT_FALSE(DrawnAt(arrows, 100));
  EXPECT_EQ(arrows.GetCount(), 1);
  DrawnAt(arrows, 2000);
  EXPECT_EQ(arrows.GetCount(), 0);
}

TEST_F(TutorialInterface, AMaskedInterfaceNeitherDrawsNorRemovesItsArrows) {
  Start("[ihm]\n");
  Probe("one", 100, 100);
  SetGameTime(0);
  ihm->GetControlArrows()->Add(std::make_unique<C_SHOWING_ARROW_ON_CONTROL>("one", 1000));
  const float point[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  ihm->GetWorldArrows()->Add(std::make_unique<C_SHOWING_ARROW_ON_WORLD>(point, 1000));
  ihm->Mask();
  // At 5000 both arrows are far beyond their duration of 1000. They stay in their lists because a
  // masked interface does not go through them; the first Draw after Unmask removes both.
  SetGameTime(5000);
  ihm->Draw(0, 0, 0);
  EXPECT_EQ(ihm->GetControlArrows()->GetCount(), 1);
  EXPECT_EQ(ihm->GetWorldArrows()->GetCount(), 1);
  ihm->Unmask();
  ihm->Draw(0, 0, 0);
  EXPECT_EQ(ihm->GetControlArrows()->GetCount(), 0);
  EXPECT_EQ(ihm->GetWorldArrows()->GetCount(), 0);
}

// Element 69 takes a control's name and a duration, element 70 three coordinates and a duration.
// The world arrow stores four coordinates, and the fourth is filled in as 1.
TEST_F(TutorialInterface, TheScriptPutsItsArrowsInTheTwoLists) {
  Start("[ihm]\n");
  Load("69 -1 -1 0 0 \"one\" 1500\n70 -1 -1 0 1 1.0 2.0 3.0 2500\n");
  list.Update(50);
  ASSERT_EQ(ihm->GetControlArrows()->GetCount(), 1);
  ASSERT_EQ(ihm->GetWorldArrows()->GetCount(), 1);
  EXPECT_EQ(ihm->GetControlArrows()->GetArrow(0)->duration, 1500u);
  const auto* world = dynamic_cast<C_SHOWING_ARROW_ON_WORLD*>(ihm->GetWorldArrows()->GetArrow(0));
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->duration, 2500u);
  EXPECT_FLOAT_EQ(world->point[2], 3.0f);
  EXPECT_FLOAT_EQ(world->point[3], 1.0f);
}

// A click is imitated by setting state bit 1 on the control. The bit set before loading must not
// satisfy the wait, so four updates leave it activated only; set again, it ends the wait at the
// next update.
TEST_F(TutorialInterface, AClickWaitHoldsUntilItsControlIsClickedAfterFiring) {
  Start("[ihm]\n");
  TutoReleaseProbe* button = Probe("go", 10, 10);
  button->SetStateBit(1);  // a click before the wait does not count
  Load("60 -1 -1 0 0 \"go\"\n");
  EXPECT_EQ(After(4), SCENARIO_ACTIVATED);
  button->SetStateBit(1);
  EXPECT_EQ(After(1), kTutoDone);

  // A wait for a control that does not exist finishes, so the script is not held up forever.
  Load("60 -1 -1 0 0 \"missing\"\n");
  EXPECT_EQ(After(2), kTutoDone);
}

TEST_F(TutorialInterface, SwitchingAControlOffReleasesTheHoveredOneFirst) {
  Start("[ihm]\n");
  TutoReleaseProbe* hovered = Probe("h", 10, 10);
  TutoReleaseProbe* target = Probe("t", 60, 10);
  ihm->SetHoveredControl(hovered);
  Load("68 -1 -1 0 0 \"t\"\n");
  list.Update(50);
  // The hovered control gets one release of each button although it is another control that is
  // switched off.
  EXPECT_EQ(hovered->leftUps, 1);
  EXPECT_EQ(hovered->rightUps, 1);
  EXPECT_FALSE(target->IsActive());

  // A band being drawn, or a control no longer usable, gets nothing.
  ihm->bLeftBand = 1;
  Load("68 -1 -1 0 0 \"h\"\n");
  list.Update(50);
  // The count stays at 1 through both later steps, for different reasons: first the band blocks
  // the release, then the band is gone but the hovered control is itself inactive. The band does
  // not stop the switching off.
  EXPECT_EQ(hovered->leftUps, 1);
  EXPECT_FALSE(hovered->IsActive());
  ihm->bLeftBand = 0;
  Load("68 -1 -1 0 0 \"nothing\"\n");
  list.Update(50);
  EXPECT_EQ(hovered->leftUps, 1);

  Load("67 -1 -1 0 0 \"t\"\n");
  list.Update(50);
  EXPECT_TRUE(target->IsActive());
}

// Element 97 sets the info control by name and element 98 clears it whatever name it carries. An
// unknown name with 97 also clears it.
TEST_F(TutorialInterface, TheInfoControlIsTheNamedOneOrNone) {
  Start("[ihm]\n");
  TutoReleaseProbe* shown = Probe("shown", 10, 10);
  Load("97 -1 -1 0 0 \"shown\"\n");
  list.Update(50);
  EXPECT_EQ(ihm->lpInfoControl, shown);
  Load("98 -1 -1 0 0 \"whatever\"\n");
  list.Update(50);
  EXPECT_EQ(ihm->lpInfoControl, nullptr);
  // Set by hand, so that the null found afterwards must come from the step with the unknown name.
  ihm->lpInfoControl = shown;
  Load("97 -1 -1 0 0 \"unknown\"\n");
  list.Update(50);
  EXPECT_EQ(ihm->lpInfoControl, nullptr);
}

TEST_F(TutorialInterface, TheMouseButtonsStopAfterTheHeldControlIsReleasedUntilEnabledAgain) {
  Start("[ihm]\n");
  TutoReleaseProbe* held = Probe("held", 10, 10);
  // Here the pressed control receives the releases, unlike the steps that switch a control off,
  // where the hovered one does. Without them it would stay held, since no real release is expected
  // once the buttons are off.
  ihm->SetPressedControl(held);
  Load("108 -1 -1 0 0\n");
  list.Update(50);
  EXPECT_EQ(bMouseClick, 0);
  EXPECT_EQ(held->leftUps, 1);
  EXPECT_EQ(held->rightUps, 1);
  Load("107 -1 -1 0 0\n");
  list.Update(50);
  EXPECT_EQ(bMouseClick, 1);
}

TEST_F(TutorialInterface, ThePanelLockShowsOneTabAndIgnoresATabItDoesNotHave) {
  Start(kTutoTabs);
  C_TAB_BLOCK_CONTROL* block = ihm->lpTabBlock;
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(block->GetTabCount(), 3);
  // Valid tabs are 0 to 2. The values just outside both ends and one far outside must leave all
  // tabs active and tab 0 current.
  for (int32_t tab : {-1, 3, 1000}) {
    Load("78 -1 -1 0 0 " + std::to_string(tab) + "\n");
    list.Update(50);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(block->GetTab(i)->IsActive()) << tab;
    EXPECT_EQ(block->GetCurrentTab(), 0);
  }
  Load("78 -1 -1 0 0 1\n");
  list.Update(50);
  EXPECT_EQ(block->GetCurrentTab(), 1);
  // The interface keeps its own copy of the current tab, which must follow the block's.
  EXPECT_EQ(ihm->iCurrentTab, 1);
  EXPECT_FALSE(block->GetTab(0)->IsActive());
  EXPECT_TRUE(block->GetTab(1)->IsActive());
  EXPECT_FALSE(block->GetTab(2)->IsActive());
  Load("79 -1 -1 0 0\n");
  list.Update(50);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(block->GetTab(i)->IsActive());
}

TEST_F(TutorialInterface, TheContextStepLeavesTheViewOfItsOwnContextAndShowsThatContextsTab) {
  Start(kTutoTabs);
  PushState(STATE_ANTHILL);
  // Tab 1 is chosen first, so that both a wrong change in the first step and the switch to tab 0
  // in the second can be seen.
  ihm->SwitchTab(1);
  Load("64 -1 -1 0 0 1\n");
  list.Update(50);
  EXPECT_EQ(GetCurrentState(), STATE_ANTHILL) << "another view's context changes nothing";
  EXPECT_EQ(ihm->iCurrentTab, 1);

  Load("64 -1 -1 0 0 0\n");
  list.Update(50);
  EXPECT_NE(GetCurrentState(), STATE_ANTHILL) << "the anthill view is left";
  EXPECT_EQ(ihm->iCurrentTab, 0);
  EXPECT_EQ(ihm->lpTabBlock->GetCurrentTab(), 0);
}

// Element 76 adds its amount to the level and 77 subtracts it, with the result kept from 0 to 3.
// For example 2 - (-9) = 11 gives 3, and 0 - (-2) = 2 followed by adding -1 gives 1.
TEST_F(TutorialInterface, TheMinimapFreezeLevelStaysWithinItsRangeWhateverTheAmount) {
  Start("[ihm]\n");
  auto* minimap = new MinimapSlot(ihm, nullptr, 0, 0, true);
  const struct {
    const char* script;
    int32_t level;
  } cases[] = {
      {"76 -1 -1 0 0 2\n77 0 -1 0 1 1\n", 1},  {"76 -1 -1 0 0 5\n", 3},
      {"76 -1 -1 0 0 5\n77 0 -1 0 1 5\n", 0},  {"76 -1 -1 0 0 -4\n", 0},
      {"76 -1 -1 0 0 2\n77 0 -1 0 1 -9\n", 3}, {"77 -1 -1 0 0 -2\n76 0 -1 0 1 -1\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    minimap->iLock = 0;
    Load(c.script);
    // Four updates leave room for two elements that run one after the other.
    for (int i = 0; i < 4; ++i) list.Update(50);
    EXPECT_EQ(minimap->iLock, c.level);
  }
}

// With no such group nothing could ever end these waits, so they must finish by themselves within
// two updates.
TEST_F(TutorialInterface, WaitsOnGroupsThatDoNotExistFinishAtOnce) {
  Start("[ihm]\n");
  for (const char* line : {"61 -1 -1 0 0 9000", "62 -1 -1 0 0 12", "101 -1 -1 0 0 -1 12 -1 -1 -1", "104 -1 -1 0 0 12",
                           "105 -1 -1 0 0 -5"}) {
    SCOPED_TRACE(line);
    Load(std::string(line) + "\n");
    EXPECT_EQ(After(2), kTutoDone);
  }
}

TEST_F(TutorialInterface, TheFreezeStepsHoldAndReleaseTheGame) {
  Start("[ihm]\n");
  // The freeze is kept in the help object's mode, so that object has to exist before the steps
  // run.
  InitPackHelp();
  Load("58 -1 -1 0 0\n");
  list.Update(50);
  EXPECT_EQ(lpHelp->bMode, 1);
  Load("59 -1 -1 0 0\n");
  list.Update(50);
  EXPECT_EQ(lpHelp->bMode, 0);
  ClosePackHelp();
}

// A zone list of two food zones whose ids are not their indices, each with a flying
// icon in the interface's icon zone.
const char* kTutoIconZone = R"([ressources]
nb=2
[0]
type=9
[1]
type=10
graf=tutoicon.grk
[ihm]
controles=zone
[zone]
ressource=0
)";

// The zone steps are tested with real zones: each zone points to its icon, and the icon is made
// with the zone as its object and the icon zone as its parent.
class TutorialZoneIcons : public TutorialInterface {
 protected:
  void SetUp() override {
    TutorialInterface::SetUp();
    folder.Write("IHMGRK/tutoicon.grk", PackBytes({Solid(8, 8, RED)}));
    Start(kTutoIconZone);
    iconZone = dynamic_cast<ControleConteneur*>(ihm->FindChildByType(CONTROLE_ZONE_ICONES));
    ASSERT_NE(iconZone, nullptr);
    CreateRandomTableFromSeed(9);
    lpZRList = new cZRList(std::vector<S_RESOURCE_RECORD>(NB_RESOURCE_TYPES, resource_test::Type(1)));
    ASSERT_EQ(lpZRList->LoadZonesBytes(resource_test::ZonesFile({}), "ZONES.FRS"), 0);
    for (int i = 0; i < 2; ++i) {
      const int32_t index = lpZRList->CreateFoodZone(1000.0f + 500 * i, 1000, 1040.0f + 500 * i, 1040, -1);
      ASSERT_GE(index, 0);
      zones[i] = lpZRList->GetZone(index);
      // The ids become 300 and 301, far from the list indices, so a step that looked a zone up by
      // index would be caught.
      zones[i]->iId = 300 + i;
      zones[i]->lpIcon = new IconeVolante(iconZone, CONTROLE_ICONE_VOLANTE, 1, zones[i]);
    }
  }
  void TearDown() override {
    // The zone list is closed before the base TearDown, while the interface that holds the zones'
    // icons still exists.
    ClosePackZRList();
    FreeRandomTable();
    TutorialInterface::TearDown();
  }
  void Run(const std::string& line) {
    Load(line + "\n");
    list.Update(50);
  }

  ControleConteneur* iconZone = nullptr;
  cZoneRessource* zones[2] = {};
};

// The steps build on each other: each row gives the masks left by all the lines so far. An id that
// matches no zone changes nothing, yet its element still finishes.
TEST_F(TutorialZoneIcons, TheIconOfTheZoneOfTheIdIsMaskedAndUnmaskedAndAnUnknownIdDoesNothing) {
  IconeVolante* first = zones[0]->lpIcon;
  IconeVolante* second = zones[1]->lpIcon;
  const struct {
    const char* line;
    bool first, second;  // masked after the line
  } steps[] = {
      {"71 -1 -1 0 0 301", false, true}, {"71 -1 -1 0 0 1", false, true},  // an index is not an id
      {"71 -1 -1 0 0 300", true, true},  {"72 -1 -1 0 0 999", true, true},
      {"72 -1 -1 0 0 301", true, false}, {"72 -1 -1 0 0 300", false, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.line);
    Run(step.line);
    EXPECT_EQ(first->IsMasked(), step.first);
    EXPECT_EQ(second->IsMasked(), step.second);
    list.Update(50);
    EXPECT_EQ(list.lpScenariolist[0]->m_dwEventState, kTutoDone);
  }
}

TEST_F(TutorialZoneIcons, The3DInfoOfEveryVisibleIconIsHiddenAndShown) {
  IconeVolante* shown = zones[0]->lpIcon;
  IconeVolante* hidden = zones[1]->lpIcon;
  shown->Show();
  hidden->Hide();
  shown->b3DInfo = hidden->b3DInfo = 1;
  Run("73 -1 -1 0 0");
  EXPECT_EQ(shown->b3DInfo, 0);
  EXPECT_EQ(hidden->b3DInfo, 1) << "an icon out of sight keeps its flag";
  // The hidden icon's flag is turned to 0 so that element 74 would visibly change it if it reached
  // icons out of sight.
  hidden->b3DInfo = 0;
  Run("74 -1 -1 0 0");
  EXPECT_EQ(shown->b3DInfo, 1);
  EXPECT_EQ(hidden->b3DInfo, 0);
}

// The script's fog reset on the minimap of the running interface.
class TutorialMinimap : public MinimapTest {
 protected:
  void SetUp() override {
    MinimapTest::SetUp();
    lpVodizoZcenarioList = &list;
  }
  void TearDown() override {
    list.Clear();
    lpVodizoZcenarioList = nullptr;
    MinimapTest::TearDown();
  }
  cVodizoZcenarioList list;
};

// Element 75 turns the fog option off, marks every minimap cell as discovered and in sight, sets
// every bit of the level's unknown area, and makes the resource zone known to the player's camp.
TEST_F(TutorialMinimap, TheMapStepForgetsTheFogAndRevealsThePlayersZones) {
  Start(false, 32);
  CreateRandomTableFromSeed(4);
  InitSender();
  lpZRList = new cZRList(std::vector<S_RESOURCE_RECORD>(NB_RESOURCE_TYPES, resource_test::Type(1)));
  ASSERT_EQ(lpZRList->LoadZonesBytes(resource_test::ZonesFile({}), "ZONES.FRS"), 0);
  auto* zone = dynamic_cast<cZRFoodMaterial*>(lpZRList->GetZone(lpZRList->CreateFoodZone(2500, 2500, 2540, 2540, -1)));
  ASSERT_NE(zone, nullptr);
  ASSERT_FALSE(zone->IsDiscovered(CampJoueur));
  // The map must have undiscovered cells beforehand; otherwise the counts of zero below would
  // prove nothing.
  ASSERT_GT(std::count(Map().IsDiscovered.begin(), Map().IsDiscovered.end(), 0), 0);

  ASSERT_EQ(list.LoadBytes(SceFromText("75 -1 -1 0 0\n"), "TUTO.SCE"), 0);
  list.Update(50);
  EXPECT_EQ(FogOfWarOption, 0);
  EXPECT_EQ(std::count(Map().IsDiscovered.begin(), Map().IsDiscovered.end(), 0), 0);
  EXPECT_EQ(std::count(Map().InSight.begin(), Map().InSight.end(), 0), 0);
  for (uint8_t bits : level.UnknownArea) EXPECT_EQ(bits, 0xFF);
  EXPECT_TRUE(zone->IsDiscovered(CampJoueur));
  list.Update(50);
  EXPECT_EQ(list.lpScenariolist[0]->m_dwEventState, kTutoDone);

  // The zone list, the sender and the random table were made by this test and not by the fixture,
  // so they are closed here, before the minimap's own TearDown.
  ClosePackZRList();
  CloseSender();
  FreeRandomTable();
}

// The units panel of a level that offers every caste; the gunner's row is named by
// the test.
const char* kTutoUnitsPanel = R"([ressources]
nb=129
[0]
type=21
graf=list.grk
[1]
type=20
graf=border.grk
[127]
graf=arrow.grk
[128]
graf=arrow.grk
[ihm]
controles="units"
[units]
ressource=0
x=g100
y=h440
Panel=unitsPanel
[unitsPanel]
ressource=1
type=1
)";

// A pack of solid pictures of those sizes.
std::string TutoPack(const std::vector<std::pair<int, int>>& sizes) {
  std::vector<PackImage> images;
  for (size_t i = 0; i < sizes.size(); ++i)
    images.push_back(Solid(sizes[i].first, sizes[i].second, RED, i + 1 < sizes.size() ? 1 : 0));
  return PackBytes(images);
}

// The 32 words of a laying row's name field: the bytes of the name, then zeros.
std::string CartridgeWords(const std::string& name) {
  // The field starts as zeros, so a name shorter than 128 bytes is terminated. A name of exactly
  // 128 bytes fills it and leaves no terminator, which the last test relies on.
  unsigned char field[128] = {};
  std::memcpy(field, name.data(), std::min(name.size(), sizeof field));
  std::string words;
  for (size_t w = 0; w < 32; ++w) {
    // Four bytes form one word, lowest byte first. For "worker" the first word is 0x6B726F77 =
    // 1802661751 ("work"), the second 0x7265 = 29285 ("er"), and the other 30 are 0. The top byte
    // is cast to unsigned so that shifting it by 24 cannot reach a sign bit.
    const uint32_t word =
        field[4 * w] | field[4 * w + 1] << 8 | field[4 * w + 2] << 16 | static_cast<uint32_t>(field[4 * w + 3]) << 24;
    words += " " + std::to_string(word);
  }
  return words;
}

// Fixture with a units panel whose rows take their names from an INI file. The level and name
// files and the pictures are written before Start, which builds the panel from them; the two rows
// are then found by their keys, 31 and 22.
class TutorialLayingRows : public TutorialInterface {
 protected:
  void SetUp() override {
    TutorialInterface::SetUp();
    std::strcpy(szLevelsFolder, ".\\NIVEAUX\\");
    std::strcpy(szMissionName, "TUTO");
    folder.Write("NIVEAUX/TUTO/LIST.INI", Crlf("[unite]\nnbr=1\n"));
    folder.Write("INI/CartridgeName.ini",
                 Crlf("[Cartridge Name]\nCartouvriere=worker\nCartartilleuse=" + kLongName + "\n"));
    folder.Write("IHMGRK/list.grk", TutoPack({{30, 30}}));
    folder.Write("IHMGRK/border.grk", TutoPack({{10, 24}, {10, 10}, {10, 24}, {10, 17}, {10, 24}, {10, 24}}));
    folder.Write("IHMGRK/LISTE/ICARTN.GRK", TutoPack({{6, 17}, {4, 17}, {6, 17}, {6, 17}, {4, 17}, {6, 17}}));
    folder.Write("IHMGRK/arrow.grk", TutoPack({{8, 8}, {8, 8}, {8, 8}}));
    Start(kTutoUnitsPanel);
    ASSERT_NE(ihm->lpUnitsPanel, nullptr);
    worker = ihm->lpUnitsPanel->GetCartridge(ihm->lpUnitsPanel->FindCartridgeByKey(31));
    gunner = ihm->lpUnitsPanel->GetCartridge(ihm->lpUnitsPanel->FindCartridgeByKey(22));
    ASSERT_NE(worker, nullptr);
    ASSERT_NE(gunner, nullptr);
  }
  void TearDown() override {
    TutorialInterface::TearDown();
    // The mission name is a global buffer; it is emptied so that later tests do not look for this
    // level.
    szMissionName[0] = 0;
  }
  // Passes the name as 32 decimal numbers, the form in which these two elements carry it.
  void Run(int32_t type, const std::string& name) {
    Load(std::to_string(type) + " -1 -1 0 0" + CartridgeWords(name) + "\n");
    list.Update(50);
  }

  // A name that fills its field but for the terminator.
  inline static const std::string kLongName = std::string(127, 'g');
  C_CARTRIDGE_CONTROL* worker = nullptr;
  C_CARTRIDGE_CONTROL* gunner = nullptr;
};

TEST_F(TutorialLayingRows, TheNamedRowIsSwitchedOffWithItsRequestAndOnAgain) {
  worker->iValueC = 3;
  gunner->iValueC = 2;
  Run(118, "worker");
  EXPECT_EQ(worker->bEnabled, 0);
  // Element 118 clears the row's request along with its enabled flag. Element 117 restores only
  // the flag, so the earlier request of 3 does not come back.
  EXPECT_EQ(worker->iValueC, 0) << "a row switched off asks for no more eggs";
  EXPECT_EQ(gunner->bEnabled, 1);
  EXPECT_EQ(gunner->iValueC, 2);
  list.Update(50);
  EXPECT_EQ(list.lpScenariolist[0]->m_dwEventState, kTutoDone);

  Run(117, "worker");
  EXPECT_EQ(worker->bEnabled, 1);
  EXPECT_EQ(worker->iValueC, 0);
}

TEST_F(TutorialLayingRows, AnUnknownNameChangesNoRow) {
  for (int32_t type : {118, 117}) {
    SCOPED_TRACE(type);
    // The gunner's row starts in the state opposite to the one the step would give it, off before
    // 117 and on before 118, so a wrong match would show. The names include a shorter and a longer
    // form of "worker", so only an exact match may count.
    gunner->SetEnabled(type == 117 ? false : true);
    for (const char* name : {"work", "workers", "NULL", ""}) Run(type, name);
    EXPECT_EQ(worker->bEnabled, 1);
    EXPECT_EQ(gunner->bEnabled, type == 117 ? 0 : 1);
  }
}

TEST_F(TutorialLayingRows, ANameThatFillsItsWholeFieldEndsInsideIt) {
  // All 128 bytes written, no terminator: the name read is the first 127.
  Run(118, kLongName + "g");
  // The field holds 128 letters and the reader stops after 127, which is exactly the gunner's name
  // in the INI file, so the row is found.
  EXPECT_EQ(gunner->bEnabled, 0);
  Run(117, kLongName + "g");
  EXPECT_EQ(gunner->bEnabled, 1);
  // This name has 126 letters and a terminator, one letter short of the row's name.
  Run(118, kLongName.substr(1));
  EXPECT_EQ(gunner->bEnabled, 1) << "a shorter name is another name";
}

}  // namespace

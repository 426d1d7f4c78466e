/*
 * Checks the queue that holds posted actions until RunPendingActions carries them out, the
 * conditions under which a merge or a right click takes effect, and the smoothing of the frame
 * rate. The queue tests post to a local controller, look at its slots, run them and then read what
 * changed in the fixture's root, selection and armies. A merge needs both selected groups and a
 * usable button recorded in the root.
 */
#include <gtest/gtest.h>

#include "tests/ui/SelectionFixture.h"
#include "ui/Bouton.h"
#include "ui/InterfaceJeu.h"
#include "ui/Selection.h"

namespace {

// A slot is free by its id alone, so 16 minus this count is the number of actions waiting.
int FreeSlots(const cInterfaceJeu& c) {
  int n = 0;
  for (const PENDING_ACTION& slot : c.PendingActions) n += slot.id == PENDING_ACTION_FREE;
  return n;
}

class InterfaceJeuQueueTest : public SelectionFixture {
 protected:
  // The merge button of the order panel, shown as the selection of two groups shows it.
  BoutonPoussoir* MergeButton() {
    auto* merge = new BoutonPoussoir(&ui.root, nullptr);
    merge->Show();
    ui.root.lpPushButton = merge;
    return merge;
  }
};

TEST_F(InterfaceJeuQueueTest, SixteenActionsWaitAndTheSeventeenthIsLost) {
  cInterfaceJeu controller;
  EXPECT_EQ(FreeSlots(controller), 16);
  MergeButton();
  TestGroup* a = Group(1);
  TestGroup* b = Group(1);
  SelectIcon(a->lpIcon);
  SelectIcon(b->lpIcon);
  for (int i = 0; i < 17; ++i) controller.PostAction(ACTION_MERGE_GROUPS, i, 0);
  EXPECT_EQ(FreeSlots(controller), 0);
  // x carries the posting order: 15 in the last slot shows that the seventeenth post, with x 16,
  // overwrote nothing.
  EXPECT_EQ(controller.PendingActions[15].x, 15);
  controller.RunPendingActions();
  EXPECT_EQ(iMergeEvents, 16);
  EXPECT_EQ(FreeSlots(controller), 16);
  // An unknown id does nothing and frees its slot.
  controller.PostAction(42, 0, 0);
  controller.RunPendingActions();
  EXPECT_EQ(FreeSlots(controller), 16);
}

// The merge key merges only where the merge button could be pressed.
TEST_F(InterfaceJeuQueueTest, TheMergeRunsOnlyWhileTheMergeButtonIsUsable) {
  TestGroup* a = Group(1);
  TestGroup* b = Group(1);
  SelectIcon(a->lpIcon);
  SelectIcon(b->lpIcon);
  struct Case {
    const char* name;
    void (*prepare)(BoutonPoussoir*);
    bool recorded;
    int merges;
  } cases[] = {
      {"no merge button", nullptr, false, 0},
      {"hidden", [](BoutonPoussoir* m) { m->Hide(); }, true, 0},
      {"masked", [](BoutonPoussoir* m) { m->Mask(); }, true, 0},
      {"inactive", [](BoutonPoussoir* m) { m->Deactivate(); }, true, 0},
      {"shown", [](BoutonPoussoir*) {}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new button for each case, so that one hidden, masked or deactivated earlier does not
    // affect the next.
    BoutonPoussoir* merge = MergeButton();
    if (c.prepare) c.prepare(merge);
    if (!c.recorded) ui.root.lpPushButton = nullptr;
    iMergeEvents = 0;
    MergeSelectedGroups();
    EXPECT_EQ(iMergeEvents, c.merges);
  }
}

TEST_F(InterfaceJeuQueueTest, TheRightClickClearsTheSelectionUnlessPatrolIsArmed) {
  cInterfaceJeu controller;
  TestGroup* a = Group(1);
  SelectIcon(a->lpIcon);
  armies.iNbSelectedArmies = 2;
  ui.root.bPatrolPlacing = 1;
  EXPECT_FALSE(controller.PostRightClick(10, 391));  // on the interface band below the view
  ASSERT_TRUE(controller.PostRightClick(10, 390));
  controller.RunPendingActions();
  EXPECT_EQ(ui.root.bPatrolPlacing, 0);
  EXPECT_EQ(ui.selection.GetCount(), 1);
  EXPECT_EQ(armies.iNbSelectedArmies, 0);
  // The first click used up the armed patrol and left the icon selected; with patrol no longer
  // armed, this one empties the selection.
  controller.RightClick(10, 10);
  EXPECT_TRUE(ui.selection.IsEmpty());
}

TEST(InterfaceJeuFrameTest, TheRateIsSmoothedOverTheFrames) {
  struct CASE {
    float rate;
    DWORD dt;
    float expected;
  };
  // 100 ms is 10 frames a second, and a quarter of the way from 15 to 10 gives 13.75. A zero dt
  // has no rate and leaves the value unchanged.
  for (const CASE& c : {CASE{15.0f, 100, 13.75f}, CASE{15.0f, 0, 15.0f}, CASE{40.0f, 25, 40.0f}})
    EXPECT_FLOAT_EQ(SmoothFrameRate(c.rate, c.dt), c.expected) << c.rate << " " << c.dt;
  float rate = 15.0f;
  for (int i = 0; i < 50; ++i) rate = SmoothFrameRate(rate, 25);
  EXPECT_NEAR(rate, 40.0f, 0.01f);
}

}  // namespace

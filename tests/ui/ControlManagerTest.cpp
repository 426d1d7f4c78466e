// The control manager: the order of a row's hooks, the events, and the refresh that
// follows the event bus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Sender.h"
#include "ui/ControlManager.h"
#include "ui/Controle.h"

namespace {

std::vector<std::string> calls;
void InitA(C_CONTROL_MANAGER* m) { calls.push_back("A" + std::to_string(m->iNbEvents)); }
void InitB(C_CONTROL_MANAGER* m) {
  calls.push_back("B");
  m->AllocEvents(3);
  m->SetEvent(2, [](Controle*) { calls.push_back("event 2"); });
}
void InitC(C_CONTROL_MANAGER* m) { calls.push_back("C" + std::to_string(m->iNbEvents)); }
void Refresh(Controle*) { calls.push_back("refresh"); }
int Yes(Controle*) { return 1; }
void Destroy(C_CONTROL_MANAGER* m) { calls.push_back("X" + std::to_string(m->Receivers.size())); }

void SendSelectionChange(int32_t id = 1) {
  S_EVENEMENTSENT e{SENDER_EVENT_ID(0, id), 0, 0};
  lpSender->Send(&e);
}

}  // namespace

class ControlManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    InitSender();
    C_CONTROL_MANAGER_InitPack();
    calls.clear();
  }
  void TearDown() override {
    C_CONTROL_MANAGER_InitPack();
    CloseSender();
  }
  // A control with a manager of that row.
  static std::unique_ptr<Controle> Make(int32_t row) {
    auto control = std::make_unique<Controle>();
    control->SetManager(new C_CONTROL_MANAGER(row, control.get()));
    return control;
  }
};

TEST_F(ControlManagerTest, InitHooksRunInTheirOrderAndDestroyRunsLast) {
  FonctionTable[7] = FONCTION_ROW{InitA, InitB, InitC, Refresh, Yes, nullptr, Destroy};
  {
    auto control = Make(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"A0", "B", "C3"}));
    EXPECT_TRUE(control->CanBeSelected());
    EXPECT_FALSE(control->CanBeDragged());
    control->ForbidSelection();
    EXPECT_FALSE(control->CanBeSelected());
    calls.clear();
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"X0"}));
}

TEST_F(ControlManagerTest, EventsPastTheCountOrWithoutCallbackRaiseNothing) {
  FonctionTable[7] = FONCTION_ROW{nullptr, InitB, nullptr, nullptr, nullptr, nullptr, nullptr};
  auto control = Make(7);
  calls.clear();
  for (int32_t e : {-1, 0, 1, 3, 10, 11}) control->GetManager()->RaiseEvent(e);
  EXPECT_TRUE(calls.empty());
  control->GetManager()->RaiseEvent(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"event 2"}));

  // Rows past the table have no hooks at all.
  auto beyond = Make(NB_FONCTIONS);
  beyond->GetManager()->RaiseEvent(0);
  EXPECT_EQ(beyond->GetManager()->iNbEvents, 0);
  EXPECT_FALSE(beyond->CanBeSelected());
}

TEST_F(ControlManagerTest, ButtonRowsStartHiddenAndAllocateTheirEvents) {
  struct Case {
    int32_t row;
    bool visible;
    int32_t events;
  } cases[] = {{0, false, 11}, {2, false, 11}, {28, false, 11}, {29, true, 11}, {3, true, 10}, {17, true, 10}};
  for (const Case& c : cases) {
    auto control = Make(c.row);
    EXPECT_EQ(control->IsVisible(), c.visible) << "row " << c.row;
    EXPECT_EQ(control->GetManager()->iNbEvents, c.events) << "row " << c.row;
  }
}

TEST_F(ControlManagerTest, TwoSelectionChangesGiveOneRefresh) {
  FonctionTable[0].Refresh = Refresh;
  auto control = Make(0);
  SendSelectionChange();
  SendSelectionChange();
  EXPECT_TRUE(control->IsDirty());
  EXPECT_TRUE(calls.empty());  // the receiver only marks
  control->RefreshIfDirty();
  control->RefreshIfDirty();
  EXPECT_EQ(calls, (std::vector<std::string>{"refresh"}));
  EXPECT_FALSE(control->IsDirty());
}

TEST_F(ControlManagerTest, TheMergeButtonAlsoHearsDeaths) {
  auto patrol = Make(0), merge = Make(2);
  SendSelectionChange(2);
  EXPECT_FALSE(patrol->IsDirty());
  EXPECT_TRUE(merge->IsDirty());
}

TEST_F(ControlManagerTest, AnInactiveControlKeepsItsMarkUntilActivated) {
  FonctionTable[0].Refresh = Refresh;
  auto control = Make(0);
  control->Deactivate();
  SendSelectionChange();
  control->RefreshIfDirty();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(control->IsDirty());
  control->Activate();
  control->RefreshIfDirty();
  EXPECT_EQ(calls, (std::vector<std::string>{"refresh"}));
  EXPECT_FALSE(control->IsDirty());
}

TEST_F(ControlManagerTest, ADeadControlHearsNothing) {
  FonctionTable[0].Refresh = Refresh;
  auto kept = Make(0);
  Make(0).reset();  // under the address sanitizer a receiver left behind would write freed memory
  SendSelectionChange();
  EXPECT_TRUE(kept->IsDirty());
  kept->RefreshIfDirty();
  EXPECT_EQ(calls, (std::vector<std::string>{"refresh"}));
}

// Every row of the table is served by its feature: the buttons whose state follows the
// game have their refresh, the icons their selection and drag rules, every row with
// callbacks its init B. A row left without them would be a control that does nothing.
TEST_F(ControlManagerTest, EveryRowHasTheHooksOfItsControl) {
  for (int32_t row = 0; row < NB_FONCTIONS; ++row) EXPECT_TRUE(IsFonctionRowWhole(row)) << "row " << row;
  FonctionTable[3].Selectable = nullptr;
  EXPECT_FALSE(IsFonctionRowWhole(3));
  FonctionTable[0].Refresh = nullptr;
  EXPECT_FALSE(IsFonctionRowWhole(0));
  EXPECT_FALSE(IsFonctionRowWhole(NB_FONCTIONS));
}

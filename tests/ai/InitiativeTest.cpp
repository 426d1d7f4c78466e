// The objectives manager's cycle: when it proposes and against whom, how objectives
// move through their states and teach their score, and the chat messages.
#include "ai/ObjectiveKinds.h"
#include "tests/ai/AIFixture.h"

namespace {

class InitiativeTest : public AIFixture {
 protected:
  void SetUp() override {
    AIFixture::SetUp();
    folder.Write("INI/army.ini", "[INITIATIVE]\nDtToProposeObjectives=500\nDtToManageObjectivesInProgress=300\n");
  }
  C_ARMY_MANAGER_INITIATIVE* Initiative() const { return camp->IA_Manager->lp_manager_initiative.get(); }
  // Proposal passes of kind 1 against a camp.
  // The proposal passes against the target camp since the last mark.
  int32_t Proposals(int32_t target) const {
    return static_cast<int32_t>(Initiative()->uiProposalPasses[target] - passesAtMark[target]);
  }
  void Mark() {
    for (int32_t c = 0; c < 16; ++c) passesAtMark[c] = Initiative()->uiProposalPasses[c];
  }
  uint32_t passesAtMark[16] = {};
  int32_t Objective(int32_t kind, int32_t state, int32_t attackKind = -1, int32_t score = 50) {
    C_ARMY_MANAGER_INITIATIVE* initiative = Initiative();
    const int32_t slot = initiative->NewObjective(kind);
    S_ARMY_OBJECTIVE* objective = initiative->GetObjective(kind, slot);
    objective->state = state;
    objective->attackKind = attackKind;
    objective->score = score;
    return slot;
  }
};

TEST_F(InitiativeTest, ProposalsRunWhenTheirPeriodIsExceededOncePerEnemyCampWithAQueen) {
  MakeCamps();
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, 20, 3, -1, 0), 1);
  human->GetAnthill()->RoomOfQueenWhereQueenIs = 2;
  for (int frame = 0; frame < 5; ++frame) C_ARMY_MANAGER__UpdateAll(100);
  EXPECT_EQ(Proposals(HUMAN), 0) << "500 ms is not more than 500";
  C_ARMY_MANAGER__UpdateAll(100);
  EXPECT_EQ(Proposals(HUMAN), 1);
  EXPECT_EQ(Proposals(1), 0) << "camp 1 has no queen room";
  EXPECT_EQ(Initiative()->iTargetCamp, HUMAN);

  lpTheCamps->GetCivilizedCamp(1)->GetAnthill()->RoomOfQueenWhereQueenIs = 4;
  for (int frame = 0; frame < 6; ++frame) C_ARMY_MANAGER__UpdateAll(100);
  EXPECT_EQ(Proposals(HUMAN), 2);
  EXPECT_EQ(Proposals(1), 1);
  EXPECT_EQ(Initiative()->iTargetCamp, 1);
  EXPECT_FALSE(Initiative()->KindMayRun(12)) << "kind 12 has no proposal";

  // An ally is no target.
  camp->SetAllied(1);
  Mark();
  for (int frame = 0; frame < 6; ++frame) C_ARMY_MANAGER__UpdateAll(100);
  EXPECT_EQ(Proposals(1), 0);
  EXPECT_EQ(Proposals(HUMAN), 1);
}

TEST_F(InitiativeTest, ObjectivesAreLaunchedAdvancedAndTaughtEvenWithoutAnEnemyQueen) {
  MakeCamps();
  human->GetAnthill()->RoomOfQueenWhereQueenIs = 2;
  C_ARMY_MANAGER* army = camp->IA_Manager;
  // A skirmish reaction launches at once; a forced blitz whose time has not come waits
  // in its gathering state however often it is managed.
  const int32_t proposed = Objective(11, S_ARMY_OBJECTIVE::PROPOSED);
  const int32_t abandoned = Objective(1, S_ARMY_OBJECTIVE::ABANDONED);
  const int32_t launched = Objective(4, S_ARMY_OBJECTIVE::LAUNCHED);
  Objective(6, S_ARMY_OBJECTIVE::FINISHED, -1, 100);  // its own kind, weight 5: +15
  Objective(7, S_ARMY_OBJECTIVE::FINISHED, 3, 0);     // kind 3 learns, weight 1: -2
  C_ARMY_MANAGER_INITIATIVE* initiative = Initiative();
  initiative->GetObjective(4, launched)->forced = 1;
  initiative->GetObjective(4, launched)->timeMark = 0xffffffffu;

  C_ARMY_MANAGER__UpdateAll(301);
  // The management tick: launched objectives run, finished ones teach and go.
  EXPECT_EQ(initiative->GetObjective(4, launched)->state, S_ARMY_OBJECTIVE::RUNNING);
  EXPECT_EQ(army->Modifiers[6], 15);
  EXPECT_EQ(army->Modifiers[3], -2);
  EXPECT_EQ(army->Modifiers[7], 0);
  EXPECT_EQ(initiative->Lists[6]->iNb_Slot_Inserted, 0);
  EXPECT_EQ(initiative->GetObjective(11, proposed)->state, S_ARMY_OBJECTIVE::PROPOSED) << "no proposal tick yet";
  EXPECT_NE(initiative->GetObjective(1, abandoned), nullptr) << "deleted at the next proposal tick";

  C_ARMY_MANAGER__UpdateAll(200);
  EXPECT_EQ(initiative->GetObjective(11, proposed)->state, S_ARMY_OBJECTIVE::LAUNCHED);
  EXPECT_EQ(initiative->GetObjective(1, abandoned), nullptr);

  // No enemy queen: no proposal, but what runs is still managed and still learns.
  human->GetAnthill()->RoomOfQueenWhereQueenIs = -1;
  initiative->GetObjective(4, launched)->timeMark = 0;
  Mark();
  for (int frame = 0; frame < 6; ++frame) C_ARMY_MANAGER__UpdateAll(100);
  EXPECT_EQ(Proposals(HUMAN), 0);
  EXPECT_EQ(initiative->Lists[11]->iNb_Slot_Inserted, 0) << "the reaction without a group ended";
  EXPECT_EQ(army->Modifiers[11], 0) << "a score of 50 teaches nothing";
  // Two management ticks: the blitz gathered, then found the queen room gone.
  EXPECT_EQ(initiative->Lists[4]->iNb_Slot_Inserted, 0);
  EXPECT_EQ(army->Modifiers[4], 10) << "a score of 80 teaches +2, weight 5";
}

TEST_F(InitiativeTest, ManagementRunsOnceRightAfterTheFirstEnemyCampsProposals) {
  MakeCamps();
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, 20, 3, -1, 0), 1);
  human->GetAnthill()->RoomOfQueenWhereQueenIs = 2;
  lpTheCamps->GetCivilizedCamp(1)->GetAnthill()->RoomOfQueenWhereQueenIs = 4;
  // Hungry and with a fighter group more than either enemy, the camp launches a general
  // attack against each enemy camp it proposes against.
  anthill->TotalFoodStock = 0;
  Initiative()->bFoodShortage = 1;
  WorldIdList_add(camp->lpFightersList, 4000);

  // Proposals and management both fall due in this frame.
  C_ARMY_MANAGER__UpdateAll(501);
  // The attack against the first camp was launched, run and ended by the management
  // that followed its proposals; the one against the second camp came after that
  // management and waits for the next.
  C_ARMY_MANAGER_INITIATIVE* initiative = Initiative();
  std::vector<int32_t> left;
  for (int32_t slot = initiative->Lists[3]->GetFirstSlot(); slot != -1; slot = initiative->Lists[3]->GetNextSlot(slot))
    left.push_back(slot);
  ASSERT_EQ(left.size(), 1u);
  const S_ARMY_OBJECTIVE* waiting = initiative->GetObjective(3, left[0]);
  EXPECT_EQ(waiting->targetCamp, 1);
  EXPECT_EQ(waiting->state, S_ARMY_OBJECTIVE::LAUNCHED);
}

TEST_F(InitiativeTest, InWinterOnlyTheDefenceKindsProposeAndRunUnlessFoodIsShort) {
  MakeCamps();
  human->GetAnthill()->RoomOfQueenWhereQueenIs = 2;
  camp->IA_Manager->iWinterState = C_ARMY_MANAGER::WINTER_PREPARING;
  // A blitz in its gathering state moves on whenever it is managed.
  const int32_t blitz = Objective(4, S_ARMY_OBJECTIVE::RUNNING);
  // A kind-9 objective whose target is gone: managed, it goes to its fight state.
  const int32_t repel = Objective(9, S_ARMY_OBJECTIVE::RUNNING);
  Initiative()->GetObjective(9, repel)->target = WORLD_ID_NONE;
  // Kind 9's proposal finds no intruder and lowers the alert.
  camp->IA_Manager->ALERT_DEFENSE_ANTHILL = 1;
  camp->IA_Manager->DtManageAlert = 1000000;
  for (int frame = 0; frame < 6; ++frame) C_ARMY_MANAGER__UpdateAll(100);
  for (int32_t kind = 0; kind < 12; ++kind)
    EXPECT_EQ(Initiative()->KindMayRun(kind), kind == 9 || kind == 10) << "kind " << kind;
  EXPECT_EQ(camp->IA_Manager->ALERT_DEFENSE_ANTHILL, 0) << "kind 9 proposed";
  EXPECT_EQ(Initiative()->GetObjective(4, blitz)->state, S_ARMY_OBJECTIVE::RUNNING) << "the blitz waits";
  // Without the alert, the next management tick runs it.
  for (int frame = 0; frame < 4; ++frame) C_ARMY_MANAGER__UpdateAll(100);
  EXPECT_EQ(Initiative()->GetObjective(9, repel)->state, 8) << "kind 9 was managed";

  Initiative()->bFoodShortage = 1;
  for (int frame = 0; frame < 6; ++frame) C_ARMY_MANAGER__UpdateAll(100);
  for (int32_t kind = 0; kind < 12; ++kind) EXPECT_TRUE(Initiative()->KindMayRun(kind)) << "kind " << kind;
  const S_ARMY_OBJECTIVE* managed = Initiative()->GetObjective(4, blitz);
  EXPECT_TRUE(managed->state == 4 || managed->pass > 0) << "it gathered";
}

TEST_F(InitiativeTest, EveryKindButTwelveDecidesItsLaunchAndTwelveIsLeftAlone) {
  MakeCamps();
  human->GetAnthill()->RoomOfQueenWhereQueenIs = 2;
  C_ARMY_MANAGER* army = camp->IA_Manager;
  // No fighter group anywhere: every kind that needs one gives up at once; the
  // skirmish reaction needs none and is under way.
  for (int32_t kind = 0; kind < NB_ATTACK_KINDS; ++kind) {
    SCOPED_TRACE(kind);
    S_ARMY_OBJECTIVE* objective = Initiative()->GetObjective(kind, Objective(kind, S_ARMY_OBJECTIVE::PROPOSED));
    ASSERT_NE(objective, nullptr);
    objective->target = WORLD_ID_NONE;
    army->LaunchObjective(objective);
    const int32_t expected = kind == 12   ? S_ARMY_OBJECTIVE::PROPOSED
                             : kind == 11 ? S_ARMY_OBJECTIVE::LAUNCHED
                                          : S_ARMY_OBJECTIVE::ABANDONED;
    EXPECT_EQ(objective->state, expected);
  }

  // Kind 12 proposes nothing and a kind-12 record is never managed, learnt from or
  // deleted, however many ticks go by.
  const int32_t kept = Objective(12, S_ARMY_OBJECTIVE::RUNNING);
  ProposeObjectivesOfKind(Initiative(), 12);
  EXPECT_EQ(Initiative()->Lists[12]->iNb_Slot_Inserted, 2);
  for (int frame = 0; frame < 12; ++frame) C_ARMY_MANAGER__UpdateAll(100);
  const S_ARMY_OBJECTIVE* running = Initiative()->GetObjective(12, kept);
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->state, S_ARMY_OBJECTIVE::RUNNING);
  EXPECT_EQ(running->pass, 0);
  EXPECT_EQ(Initiative()->Lists[12]->iNb_Slot_Inserted, 2);
  EXPECT_EQ(army->Modifiers[12], 0);
}

TEST_F(InitiativeTest, AFullListTakesNoMoreObjectives) {
  MakeCamps();
  C_ARMY_MANAGER_INITIATIVE* initiative = Initiative();
  for (int32_t i = 0; i < C_ARMY_MANAGER_INITIATIVE::LIST_CAPACITY; ++i) {
    const int32_t slot = initiative->NewObjective(0);
    ASSERT_NE(slot, -1);
    initiative->GetObjective(0, slot)->target = 100 + i;
    initiative->GetObjective(0, slot)->nbGroups = 1;
  }
  EXPECT_TRUE(initiative->IsListFull(0));
  EXPECT_EQ(initiative->NewObjective(0), -1);
  EXPECT_TRUE(initiative->IsTargetOfKind(0, 131));
  EXPECT_FALSE(initiative->IsTargetOfKind(1, 131));
  EXPECT_EQ(initiative->CountEngagedGroups(), 32);
  const S_ARMY_OBJECTIVE* fresh = initiative->GetObjective(1, initiative->NewObjective(1));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->score, 50);
  EXPECT_EQ(fresh->attackKind, -1);
  EXPECT_EQ(fresh->kind, 1);
  EXPECT_EQ(initiative->NearestOwnFighterGroup(0.0f, 0.0f, -1), C_ARMY_MANAGER_INITIATIVE::NO_GROUP);
}

TEST_F(InitiativeTest, AChatTextIsSplitAtItsFirstPercentAndNeverReadAsAFormat) {
  struct Case {
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"The % are coming", "The Reds are coming\n"},
      {"50% of % and %s", "50Reds of % and %s\n"},
      {"No race here %d", "No race here Redsd\n"},
      {"Plain", "Plain\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ComposeChatLine(SplitChatText(c.text), "Reds"), c.line) << c.text;
}

TEST_F(InitiativeTest, ChatMessagesKeepTheirIntervalOnTheGameClockAndTheirChance) {
  folder.Write("INI/MessagesIA_TRAD.ini",
               "[5]\nSTRING0=Reds\nSTRING1=Reds\nSTRING2=Reds\n"
               "[600]\nSTRING0=\"Beware the %!\"\nSTRING1=\"Beware the %!\"\nMinTimeBetweenSameMessages=1000\n"
               "[601]\nSTRING0=x\nMessagesIAchancetohappen=0\n");
  MakeCamps();
  C_ARMY_MANAGER_INITIATIVE* initiative = Initiative();
  EXPECT_EQ(C_ARMY_MANAGER_INITIATIVE::RaceNames[5], "Reds");
  EXPECT_EQ(initiative->ChatTexts[0][0].before, "Beware the ");
  EXPECT_EQ(initiative->ChatTexts[3][1].before, "NONE") << "a missing text";
  const int64_t never = initiative->LastSent[1];
  initiative->Update(5000);
  initiative->SendChatMessage(0, 5);
  const int64_t first = initiative->LastSent[0];
  EXPECT_EQ(first, 5000) << "sent";
  initiative->Update(1000);
  initiative->SendChatMessage(0, 5);
  EXPECT_EQ(initiative->LastSent[0], first) << "too soon after the first";
  initiative->Update(1);
  initiative->SendChatMessage(0, 5);
  EXPECT_EQ(initiative->LastSent[0], first + 1001);
  for (int i = 0; i < 20; ++i) initiative->SendChatMessage(1, 5);
  EXPECT_EQ(initiative->LastSent[1], never) << "a chance of 0 never sends";
}

}  // namespace

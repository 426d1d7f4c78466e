// A computer camp's army manager and territory in a saved game: the shared values,
// the manager's own, its map cells and its objectives list by list; the territory's
// grid. Each loads into what the level's set-up made, or the load is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tests/ai/AIFixture.h"
#include "tests/ai/SaveChunk.h"

namespace {

using namespace save_chunk;

// The body's layout: 45 bytes of shared values, 146 of the manager's own fields, 40 a
// cell, then the last three values and the objectives, each after its list's number.
constexpr size_t SHARED = 45, OWN = 146, CELL = 40, RECORD = 1092;
// The objectives manager's clocks after the lists' end: 44 words; then the manager's
// census: 3 words.
constexpr size_t CLOCKS = 44 * 4, CENSUS = 3 * 4;
constexpr size_t NB_MANAGERS = 17, AGGRESSIVITY = SHARED, ANTHILL_X = SHARED + 130, CELLS = SHARED + 138;

class ArmySaveTest : public AIFixture {
 protected:
  void SetUp() override {
    AIFixture::SetUp();
    MakeCamps();
    manager = camp->IA_Manager;
    ASSERT_NE(manager, nullptr);
  }
  size_t AfterCells() const { return SHARED + OWN + CELL * manager->MapCase.size(); }
  // Three objectives: two of kind 2 and one of kind 9, the first with a group.
  void Objectives() {
    C_ARMY_MANAGER_INITIATIVE* initiative = manager->lp_manager_initiative.get();
    for (int32_t kind : {2, 2, 9}) {
      S_ARMY_OBJECTIVE* o = initiative->GetObjective(kind, initiative->NewObjective(kind));
      ASSERT_NE(o, nullptr);
      o->target = 100 + kind;
      o->state = S_ARMY_OBJECTIVE::RUNNING;
      o->x = 1234.5f, o->y = -8.25f;
      o->timeMark = 0xFFFFFFF0u;
      o->forced = 1;
      o->attackKind = 4;
    }
    S_ARMY_OBJECTIVE* first = initiative->GetObjective(2, initiative->Lists[2]->GetFirstSlot());
    first->groups[0] = 700, first->groups[255] = -1, first->nbGroups = 1;
  }
  static std::vector<S_ARMY_OBJECTIVE> Listed(const C_ARMY_MANAGER_INITIATIVE& initiative, int32_t kind) {
    std::vector<S_ARMY_OBJECTIVE> found;
    for (int32_t slot = initiative.Lists[kind]->GetFirstSlot(); slot != -1;
         slot = initiative.Lists[kind]->GetNextSlot(slot))
      found.push_back(*initiative.GetObjective(kind, slot));
    return found;
  }

  // The camp's observer, three resource zones ranked.
  C_AH_IA_OBSERVATOR* ObserverOfThreeRankedZones() {
    zones.Add(1500.0f, 1000.0f, 300.0f, 200, 100);
    zones.Add(2500.0f, 2500.0f, 300.0f, 900, 100);
    zones.Add(900.0f, 900.0f, 300.0f, 500, 100);
    C_AH_IA_OBSERVATOR* observer = camp->IA_Observator;
    if (observer) observer->RankResourceZones();
    return observer;
  }

  Scope scope;
  C_ARMY_MANAGER* manager = nullptr;
};

TEST_F(ArmySaveTest, TheManagerItsCellsAndItsObjectivesComeBack) {
  // The camp made again, as a load makes it, before the save: as many managers.
  C_ARMY_MANAGER fresh(COMPUTER);
  manager->agressivite = 42.5f;
  manager->Modifiers[3] = -7;
  manager->PowerEnnemi = 31;
  manager->ALERT_DEFENSE_ANTHILL = 1;
  manager->MapCase[5].Danger_See = 9;
  manager->MapCase[5].Interet = 4;
  manager->MapCase[5].TimerRepartition = 77;
  manager->MapCase[5].Groups = {3, 4};  // found again by the next update, not saved
  int counted = 0;
  std::vector<BYTE> empty = Save(C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad, manager, &counted);
  EXPECT_EQ(static_cast<size_t>(counted), HEADER + AfterCells() + 12 + 4 + CLOCKS + CENSUS)
      << "no objective: -1 after the cells, then the clocks and the census";
  EXPECT_EQ(Body32(empty, AfterCells() + 12), -1);

  Objectives();
  std::vector<BYTE> stream = Save(C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad, manager, &counted);
  EXPECT_EQ(static_cast<size_t>(counted), HEADER + AfterCells() + 12 + 3 * (4 + RECORD) + 4 + CLOCKS + CENSUS);
  EXPECT_EQ(Body32(stream, NB_MANAGERS), 2);
  EXPECT_EQ(Body32(stream, CELLS), 32 * 32);
  EXPECT_EQ(Body32(stream, SHARED + OWN + 5 * CELL + 4), 9) << "cell 5's danger";
  const size_t objectives = AfterCells() + 12;
  EXPECT_EQ(Body32(stream, AfterCells() + 8), COMPUTER);
  size_t i = 0;
  for (int32_t kind : {2, 2, 9}) {
    const size_t at = objectives + (i++) * (4 + RECORD);
    EXPECT_EQ(Body32(stream, at), kind);
    EXPECT_EQ(Body32(stream, at + 4 + 8), kind) << "the record's own kind";
    EXPECT_EQ(Body32(stream, at + 4 + 1088), 0) << "no army is saved";
  }
  EXPECT_EQ(Body32(stream, objectives + 3 * (4 + RECORD)), -1);

  EXPECT_EQ(Load(stream, C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad, &fresh), "");
  EXPECT_EQ(fresh.agressivite, 42.5f);
  EXPECT_EQ(fresh.Modifiers[3], -7);
  EXPECT_EQ(fresh.PowerEnnemi, 31);
  EXPECT_EQ(fresh.ALERT_DEFENSE_ANTHILL, 1);
  EXPECT_EQ(fresh.MapCase[5].Danger_See, 9);
  EXPECT_EQ(fresh.MapCase[5].Interet, 4);
  EXPECT_EQ(fresh.MapCase[5].TimerRepartition, 77);
  EXPECT_TRUE(fresh.MapCase[5].Groups.empty());
  const C_ARMY_MANAGER_INITIATIVE& loaded = *fresh.lp_manager_initiative;
  ASSERT_EQ(Listed(loaded, 2).size(), 2u);
  ASSERT_EQ(Listed(loaded, 9).size(), 1u);
  // New slots: the list's order may differ; the one with a group is the first saved.
  const std::vector<S_ARMY_OBJECTIVE> two = Listed(loaded, 2);
  const S_ARMY_OBJECTIVE o = two[0].nbGroups ? two[0] : two[1];
  EXPECT_EQ(o.target, 102);
  EXPECT_EQ(o.kind, 2);
  EXPECT_EQ(o.state, S_ARMY_OBJECTIVE::RUNNING);
  EXPECT_EQ(o.x, 1234.5f);
  EXPECT_EQ(o.y, -8.25f);
  EXPECT_EQ(o.groups[0], 700);
  EXPECT_EQ(o.groups[255], -1);
  EXPECT_EQ(o.nbGroups, 1);
  EXPECT_EQ(o.timeMark, 0xFFFFFFF0u);
  EXPECT_EQ(o.forced, 1);
  EXPECT_EQ(o.attackKind, 4);
  EXPECT_EQ(o.army, nullptr);
}

// The clocks that pace the manager and its objectives come back, so that a loaded
// camp decides when the saved one would have; a save made before they were kept loads
// with fresh clocks, and a clock block of another size is refused.
TEST_F(ArmySaveTest, TheManagersClocksComeBackAndOldSavesStartThemAfresh) {
  // The camps made again, as loads make them, before the save: as many managers.
  C_ARMY_MANAGER fresh(COMPUTER), again(COMPUTER), refused(COMPUTER);
  C_ARMY_MANAGER_INITIATIVE& i = *manager->lp_manager_initiative;
  manager->dtAgressivite = 29950;
  manager->dtDownAgressivite = 7;
  manager->dtManageAlert = 450;
  i.dtPropose = 300, i.dtManage = 250, i.uiGameTime = 0x12345678u, i.uiRepelledAttackTime = 777;
  i.iTargetCamp = 3, i.iRepelledAttackCamp = 99, i.bGeneralAttack = 1, i.bFoodShortage = 1;
  i.uiProposalPasses[3] = 41;
  i.LastSent[2] = -(int64_t{1} << 40);
  const std::vector<BYTE> stream = Save(C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad, manager);

  ASSERT_EQ(Load(stream, C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad, &fresh), "");
  EXPECT_EQ(fresh.dtAgressivite, 29950u);
  EXPECT_EQ(fresh.dtDownAgressivite, 7u);
  EXPECT_EQ(fresh.dtManageAlert, 450u);
  const C_ARMY_MANAGER_INITIATIVE& l = *fresh.lp_manager_initiative;
  EXPECT_EQ(l.dtPropose, 300u);
  EXPECT_EQ(l.dtManage, 250u);
  EXPECT_EQ(l.uiGameTime, 0x12345678u);
  EXPECT_EQ(l.uiRepelledAttackTime, 777u);
  EXPECT_EQ(l.iTargetCamp, 3);
  EXPECT_EQ(l.iRepelledAttackCamp, 99);
  EXPECT_EQ(l.bGeneralAttack, 1);
  EXPECT_EQ(l.bFoodShortage, 1);
  EXPECT_EQ(l.uiProposalPasses[3], 41u);
  EXPECT_EQ(l.LastSent[2], -(int64_t{1} << 40));
  EXPECT_EQ(Save(C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad, &fresh), stream);

  // Without the block (and with its two words 0), as older saves hold it.
  const size_t body = BodySize(stream);
  std::vector<BYTE> old = CutBody(stream, body - CLOCKS - CENSUS);
  SetBody32(old, AfterCells(), 0);
  SetBody32(old, AfterCells() + 4, 0);
  again.lp_manager_initiative->dtPropose = 5;
  ASSERT_EQ(Load(old, C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad, &again), "");
  EXPECT_EQ(again.dtAgressivite, 0u);
  EXPECT_EQ(again.dtManageAlert, 0u);
  EXPECT_EQ(again.lp_manager_initiative->dtPropose, 5u) << "as the set-up left it";

  const std::vector<BYTE> shorter = CutBody(stream, body - CENSUS - 4);
  EXPECT_NE(Load(shorter, C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad, &refused).find("octets d'horloges"),
            std::string::npos);
}

// What the last alert found decides until the next one: the winter state (a camp
// preparing for the winter runs no raid) and the census's group counts (which the camp
// AI weighs before it hands its reserve to the army). They come back; older saves,
// without them, keep the set-up's; a census out of its bounds or of another size is
// refused.
TEST_F(ArmySaveTest, TheWinterStateAndTheCensusComeBack) {
  C_ARMY_MANAGER fresh(COMPUTER), old(COMPUTER), shorter(COMPUTER), bad(COMPUTER);
  manager->iWinterState = C_ARMY_MANAGER::WINTER_PREPARING;
  manager->iNbOwnGroups = 6;
  manager->iNbEnemyGroups = 11;
  const std::vector<BYTE> stream = Save(C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad, manager);
  const size_t body = BodySize(stream);
  EXPECT_EQ(Body32(stream, body - CENSUS), C_ARMY_MANAGER::WINTER_PREPARING);
  EXPECT_EQ(Body32(stream, body - 8), 6);
  EXPECT_EQ(Body32(stream, body - 4), 11);

  ASSERT_EQ(Load(stream, C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad, &fresh), "");
  EXPECT_EQ(fresh.iWinterState, C_ARMY_MANAGER::WINTER_PREPARING);
  EXPECT_EQ(fresh.iNbOwnGroups, 6);
  EXPECT_EQ(fresh.iNbEnemyGroups, 11);
  EXPECT_FALSE(fresh.lp_manager_initiative->KindMayRun(4)) << "no blitz while the winter is prepared";
  EXPECT_EQ(Save(C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad, &fresh), stream);

  ASSERT_EQ(Load(CutBody(stream, body - CENSUS), C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad, &old), "");
  EXPECT_EQ(old.iWinterState, C_ARMY_MANAGER::WINTER_NONE);
  EXPECT_EQ(old.iNbOwnGroups, 0);

  EXPECT_NE(
      Load(CutBody(stream, body - 4), C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad, &shorter).find("octets de recensement"),
      std::string::npos);
  std::vector<BYTE> winter3 = stream;
  SetBody32(winter3, body - CENSUS, 3);
  EXPECT_NE(Load(winter3, C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad, &bad).find("le recensement 3"), std::string::npos);
  EXPECT_EQ(bad.iWinterState, C_ARMY_MANAGER::WINTER_NONE) << "a refused load leaves the manager as it was";
}

TEST_F(ArmySaveTest, ObjectivesBeyondAFullListAreReadAndDropped) {
  C_ARMY_MANAGER fresh(COMPUTER);
  C_ARMY_MANAGER_INITIATIVE* initiative = manager->lp_manager_initiative.get();
  for (int32_t i = 0; i < C_ARMY_MANAGER_INITIATIVE::LIST_CAPACITY; ++i)
    initiative->GetObjective(0, initiative->NewObjective(0))->target = i;
  initiative->GetObjective(9, initiative->NewObjective(9))->target = 99;
  // One already there: 31 places left for the 32 saved ones.
  C_ARMY_MANAGER_INITIATIVE* there = fresh.lp_manager_initiative.get();
  there->GetObjective(0, there->NewObjective(0))->target = -5;
  EXPECT_EQ(
      Load(Save(C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad, manager), C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad, &fresh),
      "");
  const std::vector<S_ARMY_OBJECTIVE> zero = Listed(*there, 0);
  EXPECT_EQ(zero.size(), 32u);
  int32_t saved = 0, kept = 0;
  for (const S_ARMY_OBJECTIVE& o : zero) (o.target == -5 ? kept : saved) += 1;
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(saved, 31) << "one saved objective found the list full";
  ASSERT_EQ(Listed(*fresh.lp_manager_initiative, 9).size(), 1u);
  EXPECT_EQ(Listed(*fresh.lp_manager_initiative, 9)[0].target, 99) << "the stream went on after the dropped one";
}

TEST_F(ArmySaveTest, ASaveThatDoesNotFitTheLevelOrItsBoundsIsRefused) {
  C_ARMY_MANAGER fresh(COMPUTER);
  Objectives();
  const size_t objective = AfterCells() + 12;
  int32_t nan = 0;
  const float quiet = std::numeric_limits<float>::quiet_NaN();
  std::memcpy(&nan, &quiet, 4);
  struct Case {
    size_t offset;
    int32_t value;
    const char* what;
  } cases[] = {
      {NB_MANAGERS, 5, "5 gestionnaires au lieu de 2"},
      {CELLS, 16 * 16, "256 cases au lieu de 1024"},
      {ANTHILL_X, 32, "la fourmiliere en 32"},
      {AGGRESSIVITY, nan, "un coefficient"},
      {AfterCells() + 8, 3, "le camp 3 au lieu de 8"},
      {objective, 13, "la liste 13"},
      {objective + 4 + 8, 5, "l'objectif de type 5 dans la liste 2"},
      {objective + 4 + 1064, 257, "257 groupes"},
      {objective + 4 + 1080, 13, "l'attaque 13"},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> stream = Save(C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad, manager);
    SetBody32(stream, c.offset, c.value);
    const std::string reason = Load(stream, C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad, &fresh);
    EXPECT_NE(reason.find(c.what), std::string::npos) << c.what << ": " << reason;
    fresh.Camp = COMPUTER;  // what a whole load's failure puts back
  }
}

TEST_F(ArmySaveTest, TheTerritorysGridComesBack) {
  cTerritoire* territory = camp->lpTerritoire;
  ASSERT_NE(territory, nullptr);
  ASSERT_EQ(territory->N, SIZE);
  cTerritoire fresh(COMPUTER);
  for (BlockTerritoire& block : fresh.world) block.Clear();
  territory->GetBlock(3, 4)->strength = 64;
  territory->GetBlock(3, 4)->inside = 1;
  territory->dt_courant = 1500;
  territory->fMaxDistance = 7.5f;
  int counted = 0;
  const std::vector<BYTE> stream = Save(cTerritoire::cTerritoire__SaveLoad, territory, &counted);
  EXPECT_EQ(counted, HEADER + 9 * 4 + SIZE * SIZE * 12);
  const size_t cell = 36 + (3 + 4 * SIZE) * 12;
  EXPECT_EQ(stream[SIGNATURE + HEADER + cell + 4], 1) << "the inside flag";
  EXPECT_EQ(Body32(stream, cell + 8), 64);
  EXPECT_EQ(Load(stream, cTerritoire::cTerritoire__SaveLoad, &fresh), "");
  EXPECT_EQ(fresh.GetBlock(3, 4)->strength, 64);
  EXPECT_TRUE(fresh.IsInside(3, 4));
  EXPECT_EQ(fresh.dt_courant, 1500);
  EXPECT_EQ(fresh.fMaxDistance, 7.5f);
  for (size_t i = 0; i < fresh.world.size(); ++i) EXPECT_EQ(fresh.world[i].strength, territory->world[i].strength) << i;

  struct Case {
    size_t offset;
    int32_t value;
    const char* what;
  } cases[] = {{0, 3, "le camp 3"},
               {32, 16, "un cote de 16 cases au lieu de 32"},
               {24, 0, "le rayon 0"},
               {24, 46341, "le rayon 46341"},
               {16, 0, "la periode 0"},
               {4, SIZE * SIZE + 1, "1025 cases dedans"},
               {cell + 8, 101, "une force de 101"}};
  for (const Case& c : cases) {
    std::vector<BYTE> bad = stream;
    SetBody32(bad, c.offset, c.value);
    const std::string reason = Load(bad, cTerritoire::cTerritoire__SaveLoad, &fresh);
    EXPECT_NE(reason.find(c.what), std::string::npos) << c.what << ": " << reason;
    fresh.iCamp = COMPUTER;  // what a whole load's failure puts back
  }
}

// The observer: its settings, clocks and ranked zones come back.
TEST_F(ArmySaveTest, TheObserverKeepsItsClocksAndItsRankedZones) {
  C_AH_IA_OBSERVATOR* observer = ObserverOfThreeRankedZones();
  ASSERT_NE(observer, nullptr);
  ASSERT_EQ(observer->iNbRankedZones, 3);
  observer->dtEggs = 777;
  observer->TimeToCheckFood = 4321;
  observer->CoefRichesse = 2.5f;
  int counted = 0;
  const std::vector<BYTE> stream = Save(C_AH_IA_OBSERVATOR::C_AH_IA_OBSERVATOR__SaveLoad, observer, &counted);
  EXPECT_EQ(counted, HEADER + 100 + 6152 + 3 * 4);
  EXPECT_EQ(Body32(stream, 4), COMPUTER);
  EXPECT_EQ(Body32(stream, 52), 777);
  EXPECT_EQ(Body32(stream, 100 + 4), 3) << "the ranked count";
  EXPECT_EQ(Body32(stream, 100 + 6152), observer->RankedZones[0].zone);

  C_AH_IA_OBSERVATOR fresh(COMPUTER);
  ASSERT_EQ(fresh.iNbRankedZones, 0);
  EXPECT_EQ(Load(stream, C_AH_IA_OBSERVATOR::C_AH_IA_OBSERVATOR__SaveLoad, &fresh), "");
  EXPECT_EQ(fresh.dtEggs, 777);
  EXPECT_EQ(fresh.TimeToCheckFood, 4321);
  EXPECT_EQ(fresh.CoefRichesse, 2.5f);
  EXPECT_EQ(fresh.iNbRankedZones, 3);

  struct Case {
    size_t offset;
    int32_t value;
    const char* what;
  } cases[] = {{4, 3, "le camp 3"}, {100 + 4, 513, "513 zones classees"}, {100 + 4, -1, "-1 zones classees"}};
  for (const Case& c : cases) {
    std::vector<BYTE> bad = stream;
    SetBody32(bad, c.offset, c.value);
    const std::string reason = Load(bad, C_AH_IA_OBSERVATOR::C_AH_IA_OBSERVATOR__SaveLoad, &fresh);
    EXPECT_NE(reason.find(c.what), std::string::npos) << c.what << ": " << reason;
  }
}

// The observer's ranking comes back as it was saved, with the groups the camp sent to
// each zone since: a ranking made again at the load would count none, and would rank
// the zones as they stand at the load.
TEST_F(ArmySaveTest, TheObserverKeepsItsRankingAndTheGroupsSentToEachZone) {
  C_AH_IA_OBSERVATOR* observer = ObserverOfThreeRankedZones();
  ASSERT_NE(observer, nullptr);
  ASSERT_EQ(observer->iNbRankedZones, 3);
  // Ranked when the zones stood otherwise: the first two the other way round.
  std::swap(observer->RankedZones[0], observer->RankedZones[1]);
  const int32_t sent[] = {2, 0, 5};
  for (int32_t i = 0; i < 3; ++i) observer->RankedZones[i].nbSent = sent[i];
  const std::vector<BYTE> stream = Save(C_AH_IA_OBSERVATOR::C_AH_IA_OBSERVATOR__SaveLoad, observer);

  C_AH_IA_OBSERVATOR fresh(COMPUTER);
  ASSERT_EQ(Load(stream, C_AH_IA_OBSERVATOR::C_AH_IA_OBSERVATOR__SaveLoad, &fresh), "");
  ASSERT_EQ(fresh.iNbRankedZones, 3);
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fresh.RankedZones[i].zone, observer->RankedZones[i].zone);
    EXPECT_EQ(fresh.RankedZones[i].score, observer->RankedZones[i].score);
    EXPECT_EQ(fresh.RankedZones[i].nbSent, sent[i]);
  }

  // Where the groups sent and the scores lie in the record, and the ranked zones after it.
  const size_t sentAt = 100 + 4208 - 2152, scoreAt = 100 + 2160 - 2152, zoneAt = 100 + 6152;
  std::vector<BYTE> older = stream;
  for (int32_t i = 0; i < 3; ++i) SetBody32(older, sentAt + 4 * static_cast<size_t>(i), 0);
  C_AH_IA_OBSERVATOR old(COMPUTER);
  ASSERT_EQ(Load(older, C_AH_IA_OBSERVATOR::C_AH_IA_OBSERVATOR__SaveLoad, &old), "") << "an older save";
  EXPECT_EQ(old.RankedZones[0].zone, observer->RankedZones[0].zone);
  EXPECT_EQ(old.RankedZones[2].nbSent, 0);

  struct Case {
    size_t offset;
    int32_t value;
    const char* what;
  } cases[] = {{zoneAt + 4, 99, "la zone classee 99"},
               {zoneAt, -1, "la zone classee -1"},
               {sentAt + 8, -1, "-1 groupes envoyes"},
               {scoreAt, 0x7FC00000, "le score d'une zone classee"}};
  for (const Case& c : cases) {
    std::vector<BYTE> bad = stream;
    SetBody32(bad, c.offset, c.value);
    C_AH_IA_OBSERVATOR refused(COMPUTER);
    refused.dtEggs = 5;
    const std::string reason = Load(bad, C_AH_IA_OBSERVATOR::C_AH_IA_OBSERVATOR__SaveLoad, &refused);
    EXPECT_NE(reason.find(c.what), std::string::npos) << c.what << ": " << reason;
    EXPECT_EQ(refused.dtEggs, 5) << c.what << ": a refused record changes nothing";
  }
}

}  // namespace

// The observer's checks and the events they post, the ranking of the zones, and the
// receiver and preferences manager that turn the events into work priorities.
#include "tests/ai/AIFixture.h"

namespace {

using ObservatorTest = AIFixture;

// Periods of 100 make one Update(101) run the four checks, while the efficiency check is put far
// out of reach so that it does not add events. The minima of 10 are the base of the stock cases.
constexpr const char* kAhIa =
    "[OBSERVATOR]\nTimeToCheckFood=100\nTimeToCheckMaterial=100\nTimeToCheckBuildingRoom=100\nTimeToCheckEggs=100\n"
    "TimeToCheckEfficiencyOfRooms=100000\nMinOfMaterial=10\nMinOfFood=10\n";

// The counts are taken separately, not as a sum: 3 worker eggs give 0 + 1 events and 45 fighter
// eggs give 2 + 1, together 4. A sum of 48 would give 3. The negative count must add nothing.
TEST_F(ObservatorTest, PendingEggsPostOneEventPerTwentyAndOneMore) {
  // The settings are written before MakeCamps, so that the observer is built with these periods.
  folder.Write("NIVEAUX/TEST/AH_IA.INI", kAhIa);
  MakeCamps();
  EventCounter events(sender);
  camp->IA_Eggs->NbWorkerPondus = 3;
  camp->IA_Eggs->NbFighterPondus[2] = 45;
  camp->IA_Eggs->NbFighterPondus[4] = -2;
  camp->IA_Observator->Update(100);
  EXPECT_EQ(events.Of(AI_EVENT_EGGS_TOBE_CARED, COMPUTER), 0) << "the period must be exceeded";
  // One more unit brings the elapsed time to 101, the first value above the period.
  camp->IA_Observator->Update(1);
  EXPECT_EQ(events.Of(AI_EVENT_EGGS_TOBE_CARED, COMPUTER), 4);
}

// The limits for materials with a minimum of 10: 9 is low, 10 and 29 are neither, 30 is plentiful.
// For food, a need of 0 is not below 19 / 20 = 0, but it is below 40 / 20 = 2.
TEST_F(ObservatorTest, TheStocksPostLowOrPlentifulEventsForEveryColony) {
  folder.Write("NIVEAUX/TEST/AH_IA.INI", kAhIa);
  MakeCamps();
  struct Case {
    int32_t food, materials;
    int32_t foodLow, foodPlenty, materialsLow, materialsPlenty;
  };
  const Case cases[] = {
      {9, 9, 1, 0, 1, 0},    // below both minima
      {19, 10, 0, 0, 0, 0},  // no need, but a twentieth of the stock is 0; materials between the thresholds
      {40, 29, 0, 1, 0, 0},  // the need is below a twentieth of the stock
      {40, 30, 0, 1, 0, 1},  // three times the minimum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.food) + " " + std::to_string(c.materials));
    for (C_CAMP_CIVILIZED* colony : {camp, human}) {
      C_AH_ANTHILL* a = colony->GetAnthill();
      a->TotalFoodStock = c.food;
      // The honeydew stock is set to zero so that the food column of the table alone decides.
      a->TotalMiellatStock = 0;
      a->TotalMaterialsStock = c.materials;
      // A new counter for each colony starts from zero, so the events of the colony before are not
      // counted again.
      EventCounter events(sender);
      colony->IA_Observator->Update(101);
      EXPECT_EQ(events.Of(AI_EVENT_FOOD_LOW, colony->iCamp), c.foodLow);
      EXPECT_EQ(events.Of(AI_EVENT_FOOD_PLENTIFUL, colony->iCamp), c.foodPlenty);
      EXPECT_EQ(events.Of(AI_EVENT_MATERIALS_LOW, colony->iCamp), c.materialsLow);
      EXPECT_EQ(events.Of(AI_EVENT_MATERIALS_PLENTIFUL, colony->iCamp), c.materialsPlenty);
    }
  }
}

// A minimum from the file three times over is still compared, not overflowed.
TEST_F(ObservatorTest, AHugeMinimumOfMaterialsIsOnlyEverLow) {
  // Three times this minimum is 6442450941, which does not fit in 32 bits.
  folder.Write("NIVEAUX/TEST/AH_IA.INI",
               "[OBSERVATOR]\nTimeToCheckFood=100\nTimeToCheckMaterial=100\nTimeToCheckBuildingRoom=100\n"
               "TimeToCheckEggs=100\nTimeToCheckEfficiencyOfRooms=100000\nMinOfMaterial=2147483647\nMinOfFood=10\n");
  MakeCamps();
  C_AH_ANTHILL* a = camp->GetAnthill();
  // The stock is one below the minimum, so it is low. If the triple wrapped, it would become
  // 2147483645, which this stock exceeds, and a plentiful event would appear below.
  a->TotalMaterialsStock = INT32_MAX - 1;
  EventCounter events(sender);
  camp->IA_Observator->Update(101);
  EXPECT_EQ(events.Of(AI_EVENT_MATERIALS_LOW, camp->iCamp), 1);
  EXPECT_EQ(events.Of(AI_EVENT_MATERIALS_PLENTIFUL, camp->iCamp), 0);
}

// The number of events follows the places under construction in each colony's own anthill: two for
// the computer camp and one for the human camp.
TEST_F(ObservatorTest, EveryPlaceUnderConstructionPostsARoomToBuildAndPlayersGetNoEggEvents) {
  folder.Write("NIVEAUX/TEST/AH_IA.INI", kAhIa);
  MakeCamps();
  ASSERT_NE(Building(1, 6), nullptr);
  ASSERT_NE(Building(2, 0), nullptr);
  // The human camp's place is made directly on its anthill; the two above belong to the computer
  // camp.
  human->GetAnthill()->CreateBuildingPlace(1, 6, HUMAN, 1);
  EventCounter events(sender);
  camp->IA_Observator->Update(101);
  human->IA_Observator->Update(101);
  EXPECT_EQ(events.Of(AI_EVENT_ROOM_TO_BUILD, COMPUTER), 2);
  EXPECT_EQ(events.Of(AI_EVENT_ROOM_TO_BUILD, HUMAN), 1);
  EXPECT_EQ(events.Of(AI_EVENT_EGGS_TOBE_CARED, HUMAN), 0);
}

TEST_F(ObservatorTest, ZonesRankByDistanceAndRichnessEqualScoresInListOrder) {
  // The computer anthill's surface position is (1000, 1000).
  zones.Add(1000.0f, 2000.0f, 400.0f, 0, 100);     // d 1000: 90
  // A zone loses one point for each 100 units of distance and gains one for each 100 of its
  // riches, starting from 100: this one scores 100 - 5 = 95.
  zones.Add(1000.0f, 1500.0f, 400.0f, 0, 100);     // d 500: 95
  zones.Add(2000.0f, 1000.0f, 400.0f, 500, 0);     // d 1000, base 0: no riches, 90
  zones.Add(1000.0f, 3000.0f, 400.0f, 1500, 100);  // d 2000: 80 + 15 = 95
  // This slot takes index 4. It must be skipped without shifting the numbers of the zones after
  // it, which is why the expected order ends with 5.
  zones.Zones.push_back({});                       // an empty slot
  zones.Add(1000.0f, 2000.0f, 400.0f, 0, 0, -1, AI_ZONE_MATERIAL);
  MakeCamps();
  // Making the camps already ranks the zones, so the record is emptied to hold the entries of the
  // following Reset alone.
  zones.Exploitation.clear();
  camp->IA_Observator->Reset();
  const C_AH_IA_OBSERVATOR* observer = camp->IA_Observator;
  ASSERT_EQ(observer->iNbRankedZones, 5);
  // Zones 1 and 3 tie at 95, and zones 0, 2 and 5 at 90; within a tie the lower index comes first.
  const int32_t order[] = {1, 3, 0, 2, 5};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(observer->RankedZones[i].zone, order[i]) << i;
  EXPECT_FLOAT_EQ(observer->RankedZones[0].score, 95.0f);
  // Each entry is the zone's index times 100 plus the camp, so zone 5 gives 508 for camp 8. The
  // entries follow the zone list, not the ranking, and the empty slot has none.
  EXPECT_EQ(zones.Exploitation,
            (std::vector<int32_t>{0 + COMPUTER, 100 + COMPUTER, 200 + COMPUTER, 300 + COMPUTER, 500 + COMPUTER}));
  // The worker groups sent to the zones are counted afresh with each ranking.
  for (int32_t i = 0; i < 5; ++i) camp->IA_Observator->RankedZones[i].nbSent = 3;
  camp->IA_Observator->RankResourceZones();
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(observer->RankedZones[i].zone, order[i]) << i;
    EXPECT_EQ(observer->RankedZones[i].nbSent, 0) << i;
  }
}

// The positions repeat every 30 zones, so many scores are equal; the check below therefore accepts
// ties and asks only that no score rises.
TEST_F(ObservatorTest, AtMost512ZonesAreRanked) {
  for (int32_t i = 0; i < 600; ++i) zones.Add(100.0f * static_cast<float>(i % 30), 100.0f, 50.0f, 0, 1);
  MakeCamps();
  EXPECT_EQ(camp->IA_Observator->iNbRankedZones, C_AH_IA_OBSERVATOR::MAX_RANKED_ZONES);
  for (int32_t i = 1; i < C_AH_IA_OBSERVATOR::MAX_RANKED_ZONES; ++i)
    ASSERT_GE(camp->IA_Observator->RankedZones[i - 1].score, camp->IA_Observator->RankedZones[i].score);
}

// The receiver's weights and the priorities each event raises.
TEST_F(ObservatorTest, TheReceiverRaisesTheComputerCampsPrioritiesOnly) {
  // Every weight is different, so a priority raised by the wrong event would show in the table.
  folder.Write("NIVEAUX/TEST/AH_IA.INI",
               "[MESSAGES_IA]\nQUEEN_IS_UNHAPPY_FOOD=2\nQUEEN_IS_UNHAPPY_ROOM=3\nQUEEN_STOPPED_LAYING=5\nFOOD_LOW=7\n"
               "MATERIALS_LOW=11\nNEED_MAINTENANCE=13\nROOM_TO_BUILD=17\nEGGS_TOBE_CARED=19\n");
  MakeCamps();
  C_AH_IA_RECEIVER__InitPack();
  struct Case {
    // The first six entries of TabPreference hold the priorities and the next six the flags, in
    // the same order of preferences.
    int32_t event;
    int32_t priorities[6];
    int32_t flags[6];
  };
  const Case cases[] = {
      {AI_EVENT_QUEEN_IS_UNHAPPY_FOOD, {0, 0, 0, 2, 0, 0}, {}},
      {AI_EVENT_QUEEN_IS_UNHAPPY_ROOM, {0, 0, 0, 0, 3, 0}, {}},
      {AI_EVENT_QUEEN_STOPPED_LAYING, {0, 0, 0, 5, 5, 0}, {}},
      {AI_EVENT_FOOD_LOW, {0, 7, 0, 0, 0, 0}, {}},
      {AI_EVENT_MATERIALS_LOW, {0, 0, 11, 0, 0, 0}, {}},
      {AI_EVENT_NEED_MAINTENANCE, {0, 0, 0, 0, 13, 0}, {}},
      {AI_EVENT_ROOM_TO_BUILD, {0, 0, 0, 0, 0, 17}, {}},
      {AI_EVENT_EGGS_TOBE_CARED, {0, 0, 0, 19, 0, 0}, {}},
      {AI_EVENT_FOOD_PLENTIFUL, {}, {0, 1, 0, 0, 0, 0}},
      {AI_EVENT_MATERIALS_PLENTIFUL, {}, {0, 0, 1, 0, 0, 0}},
      {AI_EVENT_ROOMS_GOOD, {}, {0, 0, 0, 0, 1, 0}},
      {AI_EVENT_FOOD_ZONE_EMPTY, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // Priorities add up from one event to the next, so each case has to start from zero.
    camp->IA_Preference->Reset();
    SendAIEvent(c.event, COMPUTER);
    // The same event for the human camp must leave these values alone; if it counted here too,
    // each priority would be doubled.
    SendAIEvent(c.event, HUMAN);
    for (int32_t i = 0; i < 6; ++i) {
      EXPECT_EQ(camp->IA_Preference->TabPreference[i], c.priorities[i]) << i;
      EXPECT_EQ(camp->IA_Preference->TabPreference[6 + i], c.flags[i]) << i;
    }
  }
  // The human camp has no preferences manager, so the receiver had to take its events without one.
  EXPECT_EQ(human->IA_Preference, nullptr);
}

// AH_IA.INI's weights add up in a preference's priority: at the int's bounds it stays
// there, in its order among the others, rather than wrap.
TEST_F(ObservatorTest, PrioritiesStayAtTheIntsBoundsWhateverTheWeights) {
  MakeCamps();
  C_AH_IA_Preferences_Manager* p = camp->IA_Preference;
  p->Reset();
  // Added without a limit, the two would wrap to -2 and drop the strongest preference below the 5
  // of the third.
  p->AddPriority(0, INT32_MAX);
  p->AddPriority(0, INT32_MAX);
  // Two of these would wrap to 0 and put the preference level with the untouched ones instead of
  // last.
  p->AddPriority(1, INT32_MIN);
  p->AddPriority(1, INT32_MIN);
  p->AddPriority(2, 5);
  EXPECT_EQ(p->TabPreference[0], INT32_MAX);
  EXPECT_EQ(p->TabPreference[1], INT32_MIN);
  EXPECT_EQ(p->TabPreference[2], 5);
  // Apply is not called here: AddPriority itself keeps the places up to date.
  EXPECT_EQ(p->Emplacement[0], 0);
  EXPECT_EQ(p->Emplacement[1], 5);
}

// Emplacement k of preference i: the priorities above it, and the equal ones before it.
TEST_F(ObservatorTest, ApplyRanksThePreferencesAndBarsThoseTheCampCannotAfford) {
  MakeCamps();
  C_AH_IA_Preferences_Manager* p = camp->IA_Preference;
  struct Case {
    const char* what;
    int32_t priorities[6];
    int32_t flags[6];
    int32_t freeWorkers;
    bool alert;
    int32_t emplacements[6];
    uint8_t allowed[6];
  };
  // In the second case preferences 1 and 3 share priority 5 and take places 0 and 1, preference 2
  // follows with 3, preference 5 with 1, and preferences 0 and 4 share the last two places in
  // index order.
  const Case cases[] = {
      {"equal priorities keep index order", {}, {}, 0, false, {0, 1, 2, 3, 4, 5}, {1, 1, 1, 1, 1, 1}},
      {"higher first", {0, 5, 3, 5, 0, 1}, {}, 0, false, {4, 0, 2, 1, 5, 3}, {1, 1, 1, 1, 1, 1}},
      {"flagged preferences are barred", {}, {0, 1, 1, 0, 1, 0}, 1, false, {0, 1, 2, 3, 4, 5}, {1, 0, 0, 1, 0, 1}},
      {"free workers lift the bars but the material one",
       {},
       {0, 1, 1, 0, 1, 0},
       2,
       false,
       {0, 1, 2, 3, 4, 5},
       {1, 1, 0, 1, 1, 1}},
      {"the anthill alert keeps the harvests in", {}, {}, 0, true, {0, 1, 2, 3, 4, 5}, {1, 0, 0, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The table is written directly, without AddPriority, so the places are still those of the
    // case before until Apply works them out.
    for (int32_t i = 0; i < 6; ++i) p->TabPreference[i] = c.priorities[i], p->TabPreference[6 + i] = c.flags[i];
    SlotList_clear(camp->lpFreeWorkersList);
    // The ids are made up, as the length of the list is what the cases vary: one free worker group
    // leaves the bars in place and two lift them.
    for (int32_t i = 0; i < c.freeWorkers; ++i) WorldIdList_add(camp->lpFreeWorkersList, 2000 + i);
    camp->IA_Manager->ALERT_DEFENSE_ANTHILL = c.alert ? 1 : 0;
    p->Apply();
    for (int32_t i = 0; i < 6; ++i) {
      EXPECT_EQ(p->Emplacement[i], c.emplacements[i]) << i;
      EXPECT_EQ(p->Allowed[i], c.allowed[i]) << i;
    }
  }
  // More fighter groups than the army's ceiling: no more eggs.
  camp->IA_Manager->ALERT_DEFENSE_ANTHILL = 0;
  camp->IA_Manager->NbGroupeMax = 1;
  WorldIdList_add(camp->lpFightersList, 3000);
  WorldIdList_add(camp->lpFightersList, 3001);
  // Reset drops the priorities and flags left by the last case, so the bar on the eggs can come
  // only from two fighter groups against a ceiling of one.
  p->Reset();
  p->Apply();
  EXPECT_EQ(p->Allowed[C_AH_IA_Preferences_Manager::PREF_EGGS], 0);
  EXPECT_EQ(p->Allowed[C_AH_IA_Preferences_Manager::PREF_FOOD], 1);
}

}  // namespace

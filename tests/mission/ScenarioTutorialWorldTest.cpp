// The script's tutorial kinds that act on the world: a job forced on a worker group,
// the waits on the laying requests and on the rooms being built, and the flying and
// river steps on a level without what they need, and the blinking of a resource zone.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/PreferencesOfLaying.h"
#include "anthill/WorkPreferences.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "mission/ScenarioKinds.h"
#include "mission/VodizoZcenario.h"
#include "surface/Riviere.h"
#include "surface/ZRBlinkingMode.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "tests/surface/ResourceBytes.h"
#include "tests/world/GroupsFixture.h"
#include "tools/lib/SceText.h"
#include "world/CampCivilized.h"
#include "world/GroupOfWorkers.h"
#include "world/TheCamps.h"

namespace {

// Checks tutorial script elements against a small world: one human camp with its anthill, worker
// or plain groups, and building places made on the spot. Load puts a single element in the list
// and After runs passes and returns its state, so a test can hold a condition false, see the
// element wait, then make it true. The laying requests are read through a function pointer, which
// the fixture turns to a map the tests fill. Further down, control names are loaded from altered
// bytes, and a second fixture checks the blinking of a resource zone.
class ScenarioTutorialWorld : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, 0, 0, -1, 0), 0);
    anthill = lpTheAnthills->GetAnthill(0);
    ASSERT_NE(anthill, nullptr);
    lpVodizoZcenarioList = &list;
    // The map is static and outlives a test, so what the previous one asked for must be dropped
    // here.
    requests.clear();
    lpGetCartridgeLayCount = &Request;
  }
  void TearDown() override {
    // Puts the real reader back, so that tests outside this fixture do not read the map.
    lpGetCartridgeLayCount = GetCartridgeLayCount;
    list.Clear();
    lpVodizoZcenarioList = nullptr;
    GroupsFixture::TearDown();
  }
  // One element; "G" stands for the group's world id.
  void Load(std::string line, const GroupeDravonel* group = nullptr) {
    // Without a group the text is loaded as it stands, so such lines must carry a number in place
    // of the G.
    for (size_t at; group && (at = line.find('G')) != std::string::npos;)
      line.replace(at, 1, std::to_string(group->GetId()));
    list.Clear();
    ASSERT_EQ(list.LoadBytes(SceFromText(line + "\n"), "TUTO.SCE"), 0);
  }
  uint32_t After(int passes) {
    for (int i = 0; i < passes; ++i) list.Update(50);
    return list.lpScenariolist[0]->m_dwEventState;
  }
  // Static, because a plain function pointer has no fixture to call it on. A row never set asks
  // for 0, and find leaves the map without a new entry for it.
  static int32_t Request(int32_t row) {
    const auto it = requests.find(row);
    return it == requests.end() ? 0 : it->second;
  }

  static inline std::map<int32_t, int32_t> requests;
  cVodizoZcenarioList list;
  C_AH_ANTHILL* anthill = nullptr;
};

constexpr uint32_t kTutoWorldDone = SCENARIO_ACTIVATED | SCENARIO_DONE;

TEST_F(ScenarioTutorialWorld, AForcedJobIsOrderedToTheGroupAndCountedByThePreferences) {
  auto* workers = Group<GroupOfWorkers>(0, 100.0f, 100.0f);
  C_AH_THE_WORK_PREFERENCES* preferences = anthill->m_cWorkThePreferences;
  ASSERT_NE(preferences, nullptr);
  Load("86 -1 -1 0 0 G 15 7 9", workers);
  EXPECT_EQ(After(1), SCENARIO_ACTIVATED);
  // The job lands at the colony level, not at the scenario level used by the ordering elements;
  // the script's last two numbers, 7 and 9, become a and b.
  const cCodedAction& order = workers->Actions[LEVEL_COLONY];
  EXPECT_EQ(order.code, 15);
  EXPECT_FLOAT_EQ(order.a, 7.0f);
  EXPECT_FLOAT_EQ(order.b, 9.0f);
  const int32_t kind = WORK_BUILDING;
  // The worker may be counted as appropriate or as other, so only the sum is fixed.
  EXPECT_EQ(preferences->NbOfAppropriateWorkersAffectedToPreference[kind] +
                preferences->NbOfOtherWorkersAffectedToPreference[kind],
            1);
  // Nothing in the test clears the order: the element does not wait for the job to end.
  EXPECT_EQ(After(1), kTutoWorldDone);
}

// The four lines fail in different ways: a group that is not of workers, codes 12 and 29 that are
// no worker job, and an id without a group. One pass must both fire and finish the element, and
// the worker group must stay without a colony order.
TEST_F(ScenarioTutorialWorld, AForcedJobWithoutAWorkerGroupOrAWorkerJobFinishesAtOnce) {
  auto* workers = Group<GroupOfWorkers>(0);
  auto* plain = Group(0);
  struct Case {
    const char* line;
    const GroupeDravonel* group;
  } cases[] = {{"86 -1 -1 0 0 G 15 0 0", plain},
               {"86 -1 -1 0 0 G 12 0 0", workers},
               {"86 -1 -1 0 0 G 29 0 0", workers},
               {"86 -1 -1 0 0 9000 15 0 0", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Load(c.line, c.group);
    EXPECT_EQ(After(1), kTutoWorldDone);
    EXPECT_TRUE(workers->Actions[LEVEL_COLONY].IsEmpty());
  }
}

TEST_F(ScenarioTutorialWorld, TheEggsWaitReadsTheRequestOfTheTypesRowAndAnAbsentTypeAsksForNone) {
  C_AH_THE_PREFERENCES_OF_LAYING& laying = *anthill->CThePreferencesOfLaying;
  laying.Clear();
  // The order of these calls sets the rows: type 22 gets row 0 and type 23 row 1.
  laying.AddLayPreference(22);
  laying.AddLayPreference(23);
  Load("83 -1 -1 0 0 3 23");
  // Row 0 asks for 5, which would satisfy the 3 wanted if the element read the wrong row.
  requests[0] = 5;
  requests[1] = 2;
  EXPECT_EQ(After(3), SCENARIO_ACTIVATED) << "row 1 asks for 2 of 3";
  // Reaching the number is enough: 3 asked for 3 wanted ends the wait.
  requests[1] = 3;
  EXPECT_EQ(After(1), kTutoWorldDone);

  Load("83 -1 -1 0 0 1 99");
  EXPECT_EQ(After(3), SCENARIO_ACTIVATED) << "a type not in the list asks for none";
  // An absent type counts as 0, so a wait for 1 goes on while a wait for 0 is met.
  Load("83 -1 -1 0 0 0 99");
  EXPECT_EQ(After(2), kTutoWorldDone);
}

TEST_F(ScenarioTutorialWorld, TheNoEggsWaitEndsWhenNoRowAsksForAny) {
  C_AH_THE_PREFERENCES_OF_LAYING& laying = *anthill->CThePreferencesOfLaying;
  laying.Clear();
  laying.AddLayPreference(22);
  laying.AddLayPreference(23);
  // Only the second row asks for an egg, so the element has to look past the first to keep
  // waiting.
  requests[1] = 1;
  Load("84 -1 -1 0 0");
  EXPECT_EQ(After(3), SCENARIO_ACTIVATED);
  requests[1] = 0;
  EXPECT_EQ(After(1), kTutoWorldDone);
}

TEST_F(ScenarioTutorialWorld, TheBuildingWaitEndsOnAnyPlaceOrOnlyOnTheCodeAsked) {
  Load("87 -1 -1 0 0 -1");
  EXPECT_EQ(After(3), SCENARIO_ACTIVATED) << "nothing is being built";
  ASSERT_NE(anthill->CreateBuildingPlace(40, 1, 0, 1), nullptr);
  EXPECT_EQ(After(1), kTutoWorldDone);

  // The place made above has code 1 and is still there. The -1 accepted it, but a wait for code 2
  // goes on until a place of that code is made.
  Load("87 -1 -1 0 0 2");
  EXPECT_EQ(After(3), SCENARIO_ACTIVATED) << "a place of another code is being built";
  ASSERT_NE(anthill->CreateBuildingPlace(50, 2, 0, 1), nullptr);
  EXPECT_EQ(After(1), kTutoWorldDone);
}

TEST_F(ScenarioTutorialWorld, FlyingAndRiverStepsWithoutTheirObjectDoNothingAndFinish) {
  auto* plain = Group(0);
  for (const char* line : {"56 -1 -1 0 0 G", "57 -1 -1 0 0 G", "56 -1 -1 0 0 9000", "109 -1 -1 0 0", "110 -1 -1 0 0",
                           "82 -1 -1 0 0 319", "82 -1 -1 0 0 -1"}) {
    SCOPED_TRACE(line);
    Load(line, plain);
    EXPECT_EQ(After(2), kTutoWorldDone);
  }
}

}  // namespace

namespace {

TEST(ScenarioTutorialNames, AControlNameEndsInsideItsFieldWhenTheFileGivesNoEnd) {
  for (int32_t type : {60, 67, 68, 69, 97}) {
    SCOPED_TRACE(type);
    const std::string payload = type == 69 ? " 1000" : "";
    std::vector<uint8_t> bytes =
        SceFromText(std::to_string(type) + " -1 -1 0 0 \"" + std::string(2047, 'n') + "\"" + payload + "\n");
    // The terminator of the field overwritten: the name fills all its 2048 bytes.
    const size_t end = SCENARIO_HEADER_BYTES + SCENARIO_RECORD_HEADER_BYTES + 2047;
    // Proves that the offset is right before the byte is overwritten.
    ASSERT_EQ(bytes.at(end), 0);
    bytes[end] = 'n';
    cVodizoZcenarioList list;
    ASSERT_EQ(list.LoadBytes(bytes, "NAMES.SCE"), 0);
    const auto* element = dynamic_cast<const cVodizoZcenarioWords*>(list.lpScenariolist[0]);
    ASSERT_NE(element, nullptr);
    // One of the 2048 bytes stays reserved for the terminator, so the last letter is dropped
    // instead of the reading going on into what follows the field.
    EXPECT_EQ(element->m_szText.size(), 2047u);
  }
}

}  // namespace

namespace {

// A zone list of one food zone, whose id is not its index, and the blinking module.
class ScenarioBlinkingZone : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateRandomTableFromSeed(5);
    lpZRList = new cZRList(std::vector<S_RESOURCE_RECORD>(NB_RESOURCE_TYPES, resource_test::Type(1)));
    ASSERT_EQ(lpZRList->LoadZonesBytes(resource_test::ZonesFile({}), "ZONES.FRS"), 0);
    index = lpZRList->CreateFoodZone(1000, 1000, 1040, 1040, -1);
    ASSERT_GE(index, 0);
    // The id is made different from the index, so a lookup that confuses the two cannot pass.
    lpZRList->GetZone(index)->iId = kZoneId;
    C_ZR_BLINKING_MODE_InitPack();
    lpVodizoZcenarioList = &list;
  }
  // Undoes SetUp in reverse: the elements, the blinking module, the zone list, then the random
  // table.
  void TearDown() override {
    list.Clear();
    lpVodizoZcenarioList = nullptr;
    C_ZR_BLINKING_MODE_ClosePack();
    ClosePackZRList();
    FreeRandomTable();
  }
  void Run(const std::string& line) {
    list.Clear();
    ASSERT_EQ(list.LoadBytes(SceFromText(line + "\n"), "BLINK.SCE"), 0);
    list.Update(50);
  }

  static constexpr int32_t kZoneId = 4077;
  int32_t index = -1;
  cVodizoZcenarioList list;
};

TEST_F(ScenarioBlinkingZone, TheZoneOfTheIdBlinksForTheTimeGivenAndAnUnknownIdTouchesNoZone) {
  Run("100 -1 -1 0 0 4077 2500");
  ASSERT_EQ(lpZRBlinkingMode->Entries.size(), 1u);
  EXPECT_EQ(lpZRBlinkingMode->Entries[0].iZoneId, kZoneId);
  EXPECT_EQ(lpZRBlinkingMode->Entries[0].iZoneIndex, index);
  EXPECT_EQ(lpZRBlinkingMode->Entries[0].iDuration, 2500);
  // The element is done after 50 more, long before the 2500 of the blinking have passed: it starts
  // the blinking and does not wait for it.
  list.Update(50);
  EXPECT_EQ(list.lpScenariolist[0]->m_dwEventState, SCENARIO_ACTIVATED | SCENARIO_DONE);

  Run("100 -1 -1 0 0 4078 2500");
  ASSERT_EQ(lpZRBlinkingMode->Entries.size(), 2u);
  EXPECT_EQ(lpZRBlinkingMode->Entries[1].iZoneIndex, -1) << "an entry that names no zone";
  // The module's update must also get through the entry whose zone index is -1.
  C_ZR_BLINKING_MODE_Update();
  list.Update(50);
  EXPECT_EQ(list.lpScenariolist[0]->m_dwEventState, SCENARIO_ACTIVATED | SCENARIO_DONE);
}

}  // namespace

// The camps in a saved game and in the network state: a human camp, two computer
// camps of two races and a wild camp come back over a fresh set-up, camps the set-up
// did not make included, and save again to the same bytes; forged counters, camps,
// sites and truncated streams are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ai/EggsManager.h"
#include "ai/GeneraleIA.h"
#include "ai/Statistiques.h"
#include "net/Reseau.h"
#include "save/ContainerSave.h"
#include "save/SaveLoad.h"
#include "tests/ai/AIFixture.h"
#include "tests/ai/SaveChunk.h"
#include "world/GroupOfPrincess.h"
#include "world/GroupPreyPredator.h"
#include "world/GroupeCombattantesDravonel.h"

namespace {

using namespace save_chunk;

// AddCamp numbers the camps by kind, and these are the numbers it gives to the next camps of each
// kind after the fixture's own. The tests assert the returned number, so a change in the numbering
// stops them at set-up. WILD_CLASS is passed as the race of a prey camp and also indexes the table
// from class to camp.
constexpr int32_t SECOND_HUMAN = 1, SECOND_COMPUTER = 9, WILD = 49, WILD_CLASS = 60;

// Where the first camp's fields lie in the chunk's body: the five counters, the
// table's count, then slot 0 (its index and Type) and its camp chunk.
constexpr size_t COUNTERS = 0, NB_PLAYERS = 16, TABLE_COUNT = 20, FIRST_TYPE = 28, CAMP_ID = 40, CAMP_RACE = 48,
                 MAP_X = 52, KIND_AGAIN = 80, RACE_AGAIN = 92;

// Holds the groups apart from the camps manager. A test can save, throw the camps away, set fresh
// ones up and load, while the groups named in the stream go on living with the same ids and
// addresses.
class CampSaveTest : public AIFixture {
 protected:
  void SetUp() override {
    AIFixture::SetUp();
    // Race 4 takes its room types from this file, so it has to be in the folder before a test adds
    // a camp of that race.
    folder.Write("INI/ROUGES_ROOM_TYPES.INI", kAIRoomTypesIni);
    folder.Write("DTA/ANTHILL_ROUGES.DTA", GroundFile(std::vector<GroundEntry>(13)));
    MakeCamps();
  }
  void TearDown() override {
    // A group takes itself off its camp's lists as it is deleted, so the groups go first, while
    // the base fixture's camps still stand.
    for (GroupeDravonel* group : groups) delete group;
    groups.clear();
    ClosePackReseau();
    AIFixture::TearDown();
  }

  // The new group belongs to the fixture and lives until TearDown, unless a test takes it out of
  // groups and deletes it itself. Closing the camps manager does not delete it.
  template <class T>
  T* Group(int32_t campId) {
    S_GROUP_CREATION record;
    record.camp = campId;
    T* group = new T(&record);
    groups.push_back(group);
    return group;
  }

  // The camps of a mission as its set-up makes them before a saved game is read over
  // them: only the human camp 0 and the computer camps 8 (race 5) and 9 (race 4).
  void SetUpAgain() {
    // The fixture's camp and human pointers belong to the manager closed here. After this call a
    // test has to fetch its camps again by number.
    C_THE_CAMPS_ClosePack();
    ASSERT_NE(C_THE_CAMPS_InitPack(), nullptr);
    lpSaveLoad->bLoadingSavedGame = 1;
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, 3, 3, -1, 0), HUMAN);
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 10, 10, -1, 0), COMPUTER);
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 4, 20, 20, -1, 0), SECOND_COMPUTER);
    lpSaveLoad->bLoadingSavedGame = 0;
  }

  // Every kind of camp, each list and part holding something.
  void Populate() {
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, 5, 5, -1, 0), SECOND_HUMAN);
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 4, 20, 20, -1, 0), SECOND_COMPUTER);
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_PREY, WILD_CLASS, 0, 0, -1, 0), WILD);
    lpTheCamps->AddAnthillSite(2, 5, 6, 9);
    lpTheCamps->AddAnthillSite(7, 30, 1, 195);

    // The fields get different numbers, so a value read into its neighbour's place fails the
    // checks made after the load.
    camp->Team = 3;
    camp->SetAllied(SECOND_COMPUTER);
    camp->dwTimeSinceLastStarvingDeath = 1234;
    camp->ControlledZoneIds = {4, 7};
    camp->IA_Anthill->NbPaliers = 5;
    camp->IA_Eggs->NbWorkerPondus = 6;
    camp->IA_Manager->agressivite = 3.5f;
    camp->IA_General_AH->iQueenRoom = 12;
    // These ids are put in by hand, with no group made for them. The worker and fighter lists
    // bring them back as plain numbers, while an entry in the princess list must name a princess
    // of the camp.
    WorldIdList_add(camp->lpWorkersList, 700);
    WorldIdList_add(camp->lpFreeWorkersListByCaste[2], 701);
    WorldIdList_add(camp->lpFightersList, 702);
    fighter = Group<GroupeCombattantesDravonel>(COMPUTER);
    // Three slots are taken and only the last, slot 2, gets a group. The load has to keep the
    // empty slots, since closing them up would move the fighter to slot 0 and change the count of
    // 3.
    for (int32_t i = 0; i < 3; ++i) camp->lpFreeFightersListForAH->InsertElement();
    *camp->lpFreeFightersListForAH->C_SLOTLIST_GetPointeurOnSlot(2) = fighter;
    // She enters herself in the camp's princess list, at slot 0, and in its fighter list too.
    princess = Group<GroupOfPrincess>(COMPUTER);

    C_CAMP_CIVILIZED* second = lpTheCamps->GetCivilizedCamp(SECOND_HUMAN);
    second->lpStatistiques->Series(0, 0)->iCurrentValue = 77;
    second->lpTerritoire->GetBlock(2, 2)->strength = 40;
    second->SetAllied(HUMAN);

    C_CAMP_UNCIVILIZED* wild = static_cast<C_CAMP_UNCIVILIZED*>(lpTheCamps->GetCamp(WILD));
    // Eight groups fill slots 0 to 7, then all but 3 and 7 are taken out. The camp is left with
    // two groups and gaps before and between them, so a load that packed the groups together would
    // be noticed. The removed groups still belong to the fixture.
    for (int32_t i = 0; i < 8; ++i) wild->AddGroup(Group<GroupPreyPredator>(WILD));
    for (int32_t i = 0; i < 8; ++i)
      if (i != 3 && i != 7) wild->RemoveGroup(i);
  }

  // The world ids of a table in chain order.
  static std::vector<int32_t> Ids(const T_SLOTLIST* list) {
    // New ids go to the head of the chain, so the result runs from newest to oldest. Comparing two
    // results therefore checks the links between the slots as well as the ids.
    std::vector<int32_t> ids;
    for (int32_t slot = list->FirstSlot; slot != -1; slot = SlotList_next(list, slot))
      ids.push_back(WorldIdList_get(list, slot));
    return ids;
  }

  // Owns its groups: whoever deletes one early must also erase it here, or TearDown deletes it a
  // second time.
  std::vector<GroupeDravonel*> groups;
  GroupeCombattantesDravonel* fighter = nullptr;
  GroupOfPrincess* princess = nullptr;
  Scope scope;
};

TEST_F(CampSaveTest, EveryCampComesBackOverTheSetUpAndSavesAgainToTheSameBytes) {
  Populate();
  // Read now because the wild camp goes with the old manager, and the fresh set-up has none to
  // ask.
  const int32_t wildGroup3 = static_cast<C_CAMP_UNCIVILIZED*>(lpTheCamps->GetCamp(WILD))->GetGroup(3)->GetId();
  const std::vector<int32_t> fighters = Ids(camp->lpFightersList);
  // The three are 702, added by hand, then the fighter group and the princess.
  ASSERT_EQ(fighters.size(), 3u) << "a new fighter group and the princess list themselves";
  const std::vector<BYTE> stream = Save(C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps);

  SetUpAgain();
  // Shows that the second human camp found after the load can only have come from the stream.
  ASSERT_EQ(lpTheCamps->GetCamp(SECOND_HUMAN), nullptr);
  // Load gives back the reason for a refusal, and an empty string when the stream was accepted.
  ASSERT_EQ(Load(stream, C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps), "");
  EXPECT_EQ(lpTheCamps->LastHuman, SECOND_HUMAN);
  EXPECT_EQ(lpTheCamps->LastAI, SECOND_COMPUTER);
  EXPECT_EQ(lpTheCamps->LastPrey, WILD);
  // Camps 0, 1, 8 and 9 count as players; the wild camp 49 does not.
  EXPECT_EQ(lpTheCamps->NbInsertedPlayers, 4);
  EXPECT_EQ(lpTheCamps->CorrespondTableBetweenTypeAndCampForUncivilized[WILD_CLASS], WILD);
  ASSERT_EQ(lpTheCamps->AnthillSites.size(), 2u);
  EXPECT_EQ(lpTheCamps->AnthillSites[1].key, 7);
  EXPECT_EQ(lpTheCamps->AnthillSites[1].x, 30);
  EXPECT_EQ(lpTheCamps->AnthillSites[1].type, 195);

  // The computer camp of race 5: its alliances, lists, parts and zones.
  C_CAMP_CIVILIZED* loaded = lpTheCamps->GetCivilizedCamp(COMPUTER);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Team, 3);
  EXPECT_TRUE(loaded->IsAllied(SECOND_COMPUTER));
  EXPECT_FALSE(loaded->IsAllied(HUMAN));
  EXPECT_EQ(loaded->dwTimeSinceLastStarvingDeath, 1234u);
  EXPECT_EQ(loaded->ControlledZoneIds, (std::vector<int32_t>{4, 7}));
  EXPECT_EQ(loaded->IA_Anthill->NbPaliers, 5);
  // The anthill is not part of the camps manager and outlives it, so the planner must be tied
  // again to the very same object.
  EXPECT_EQ(loaded->IA_Anthill->lpAnthill, anthill);
  EXPECT_EQ(loaded->IA_Eggs->NbWorkerPondus, 6);
  EXPECT_EQ(loaded->IA_Manager->agressivite, 3.5f);
  EXPECT_EQ(loaded->IA_General_AH->iQueenRoom, 12);
  EXPECT_EQ(Ids(loaded->lpWorkersList), std::vector<int32_t>{700});
  EXPECT_EQ(Ids(loaded->lpFreeWorkersListByCaste[2]), std::vector<int32_t>{701});
  EXPECT_TRUE(Ids(loaded->lpFreeWorkersListByCaste[0]).empty());
  EXPECT_EQ(Ids(loaded->lpFightersList), fighters);
  EXPECT_EQ(loaded->lpFreeFightersListForAH->iNb_Slot_Inserted, 3);
  // The slot holds a pointer, not an id. The fighter group was never deleted, so the load has to
  // find that same object again.
  EXPECT_EQ(*loaded->lpFreeFightersListForAH->C_SLOTLIST_GetPointeurOnSlot(2), fighter);
  EXPECT_EQ(*loaded->lpFreeFightersListForAH->C_SLOTLIST_GetPointeurOnSlot(0), nullptr);
  EXPECT_EQ(*loaded->lpListOfIDOfPrincesses->C_SLOTLIST_GetPointeurOnSlot(0), princess->GetId());

  // The computer camp of race 4 keeps its own kind and race, without caste lists.
  C_CAMP_CIVILIZED* other = lpTheCamps->GetCivilizedCamp(SECOND_COMPUTER);
  EXPECT_EQ(other->iRace, 4);
  EXPECT_EQ(other->lpFreeWorkersListByCaste, nullptr);
  EXPECT_EQ(other->iMapX, 20);

  // The second human camp, which the set-up did not make: made with its parts before
  // they are read, its alliances kept.
  C_CAMP_CIVILIZED* made = lpTheCamps->GetCivilizedCamp(SECOND_HUMAN);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->iCampType, CAMP_HUMAN);
  EXPECT_EQ(made->iMapX, 5);
  // A human camp made by the load gets no army manager, just like one made by AddCamp.
  EXPECT_EQ(made->IA_Manager, nullptr);
  ASSERT_NE(made->lpStatistiques, nullptr);
  EXPECT_EQ(made->lpStatistiques->Series(0, 0)->iCurrentValue, 77);
  EXPECT_EQ(made->lpTerritoire->GetBlock(2, 2)->strength, 40);
  EXPECT_TRUE(made->IsAllied(HUMAN));
  EXPECT_TRUE(made->IsAllied(SECOND_HUMAN));
  EXPECT_EQ(made->iManagingPlayer, 0);

  // The wild camp, made by the load: its groups at their slots.
  C_CAMP_UNCIVILIZED* wild = static_cast<C_CAMP_UNCIVILIZED*>(lpTheCamps->GetCamp(WILD));
  ASSERT_NE(wild, nullptr);
  EXPECT_EQ(wild->iCampType, CAMP_PREY);
  EXPECT_EQ(wild->iRace, WILD_CLASS);
  EXPECT_EQ(wild->GetGroupCount(), 2);
  ASSERT_NE(wild->GetGroup(3), nullptr);
  EXPECT_EQ(wild->GetGroup(3)->GetId(), wildGroup3);
  EXPECT_NE(wild->GetGroup(7), nullptr);
  EXPECT_EQ(wild->GetGroup(4), nullptr);
  EXPECT_EQ(lpTheCamps->GetUncivilizedCampOfType(WILD_CLASS), wild);

  // The second save also compares the saved fields that no check above names, along with the order
  // of the lists.
  EXPECT_EQ(Save(C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps), stream);
}

TEST_F(CampSaveTest, OnlyAComputerCampHoldsTheComputerPartsAndOnlyRace5TheCasteLists) {
  // The human camp 0 against the computer camp 8, both of race 5; then the same
  // computer camp of race 4.
  int human0 = 0, computer8 = 0, computer4 = 0;
  // The callback receives its object as a bare void pointer, so the type the pointer has here
  // matters. All three camps are handed over as C_CAMP.
  Save(C_CAMP_CIVILIZED::C_CAMP_CIVILIZED__SaveLoad, static_cast<C_CAMP*>(human), &human0);
  Save(C_CAMP_CIVILIZED::C_CAMP_CIVILIZED__SaveLoad, static_cast<C_CAMP*>(camp), &computer8);
  int ia = 0, preferences = 0, eggs = 0, army = 0, general = 0;
  Save(C_AH_IA::C_AH_IA__SaveLoad, camp->IA_Anthill, &ia);
  Save(C_AH_IA_Preferences_Manager::C_AH_IA_Preferences_Manager__SaveLoad, camp->IA_Preference, &preferences);
  Save(C_AH_IA_EggsManager::C_AH_IA_EggsManager__SaveLoad, camp->IA_Eggs, &eggs);
  Save(C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad, camp->IA_Manager, &army);
  Save(C_AH_IA_GENERALE::C_AH_IA_GENERALE__SaveLoad, camp->IA_General_AH, &general);
  // Each count includes the chunk's own header, so the five parts add up to the whole difference.
  // This needs the two camps to be alike in everything else, which is why no groups or list
  // entries are added first.
  EXPECT_EQ(computer8 - human0, ia + preferences + eggs + army + general);

  int table = 0;
  Save([](C_FILE_CHUNKED* s, void* list) { return T_SLOTLIST__SaveLoad(s, static_cast<T_SLOTLIST*>(list)); },
       camp->lpWorkersList, &table);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 4, 20, 20, -1, 0), SECOND_COMPUTER);
  Save(C_CAMP_CIVILIZED::C_CAMP_CIVILIZED__SaveLoad,
       static_cast<C_CAMP*>(lpTheCamps->GetCivilizedCamp(SECOND_COMPUTER)), &computer4);
  // The four lists are those of castes 5 to 8. Each takes as much room as the worker list measured
  // above.
  EXPECT_EQ(computer8 - computer4, 4 * table);
}

struct CampForgery {
  std::vector<std::pair<size_t, int32_t>> words;  // body offsets and their forged values
  // A piece of the refusal's text that must appear in the reason, so a stream refused on other
  // grounds does not pass.
  const char* what;
};

TEST_F(CampSaveTest, ForgedCountersCampsSitesAndTruncationsAreRefused) {
  lpTheCamps->AddAnthillSite(2, 5, 6, 9);
  // Set by hand with no wild camp behind it, which gives the table one known entry to find and
  // forge.
  lpTheCamps->CorrespondTableBetweenTypeAndCampForUncivilized[WILD_CLASS] = WILD;
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 4, 20, 20, -1, 0), SECOND_COMPUTER);
  int counted = 0;
  const std::vector<BYTE> stream = Save(C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps, &counted);
  const size_t body = static_cast<size_t>(counted) - HEADER;
  // Offsets counted back from the end of the body: one site of four words (key, x, y, type),
  // before it the count of sites, before that the class table of 110 words. The entry of class 60
  // is at types + 240, which is body - 220.
  const size_t site = body - 16, sites = site - 4, types = sites - 440;
  // These two reads prove the offsets before anything is forged. If the layout changes, the test
  // fails here instead of spoiling some other field.
  EXPECT_EQ(Body32(stream, types + 4 * WILD_CLASS), WILD);
  EXPECT_EQ(Body32(stream, site), 2);

  // The race is stored twice for each camp. Changing one copy to 4 makes the two disagree;
  // changing both gets past that check and is refused because the standing camp 0 is of race 5. A
  // race of 8 is refused in both copies. The column SIZE, 32, is the first one off the map.
  const CampForgery cases[] = {
      {{{COUNTERS, 8}}, "les compteurs 8"},
      {{{NB_PLAYERS, 9}}, "les compteurs"},
      {{{TABLE_COUNT, 300}}, "300 objets"},
      {{{FIRST_TYPE, 13}}, "le type 13"},
      {{{CAMP_ID, 1}}, "le camp 1 en case 0"},
      {{{KIND_AGAIN, 1}}, "apres le camp 0 de type 0"},
      {{{RACE_AGAIN, 4}}, "apres le camp 0"},
      {{{CAMP_RACE, 4}, {RACE_AGAIN, 4}}, "race 4 au lieu du camp 0 de type 0 et de race 5"},
      {{{CAMP_RACE, 8}, {RACE_AGAIN, 8}}, "race 8"},
      {{{MAP_X, SIZE}}, "le site 32, 3"},
      {{{types + 4 * WILD_CLASS, 5}}, "le camp 5 de la classe 60"},
      {{{sites, 100000}}, "100000 elements"},
      {{{site + 12, 7}}, "le site 2 en 5, 6 de type 7"},
      {{{site + 4, -1}}, "le site 2 en -1"},
  };
  for (const CampForgery& c : cases) {
    // Each case starts from the intact stream and a fresh set-up, so neither an earlier forgery
    // nor a load that stopped halfway affects it.
    std::vector<BYTE> bad = stream;
    for (const auto& [at, value] : c.words) SetBody32(bad, at, value);
    SetUpAgain();
    const std::string reason = Load(bad, C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps);
    EXPECT_NE(reason.find(c.what), std::string::npos) << c.what << ": " << reason;
  }
  // Cut short, the chunk ending where the bytes end: the reader runs out inside a camp.
  for (size_t keep : {size_t{30}, size_t{100}, body / 2, body - 3}) {
    // Keeping 30 bytes cuts through the first camp's Type, which starts at 28. Keeping body - 3
    // leaves one byte of the last site's type.
    std::vector<BYTE> cut(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(SIGNATURE + HEADER + keep));
    const uint32_t size = static_cast<uint32_t>(keep);
    // The chunk's size lies four bytes into its header. It is set to the bytes kept, so the header
    // agrees with the shortened stream and the refusal has to come from reading the fields.
    std::memcpy(cut.data() + SIGNATURE + 4, &size, 4);
    SetUpAgain();
    EXPECT_NE(Load(cut, C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps), "") << keep;
  }
}

TEST_F(CampSaveTest, AWildCampOfAnotherClassThanTheSetUpsIsRefused) {
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_PREY, WILD_CLASS, 0, 0, -1, 0), WILD);
  const std::vector<BYTE> stream = Save(C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps);
  C_CAMP* wild = lpTheCamps->GetCamp(WILD);
  // The stream says class 60 while the standing camp now says 61. There is no new set-up here,
  // because a fresh one would have no wild camp to disagree with.
  wild->iRace = WILD_CLASS + 1;
  EXPECT_NE(
      Load(stream, C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps).find("au lieu du camp 49 de type 3 et de race 61"),
      std::string::npos);
}

TEST_F(CampSaveTest, WithNoMissionStandingTheCampsArePassedOver) {
  std::vector<BYTE> stream = Save(C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps);
  EXPECT_EQ(Load(stream, C_THE_CAMPS::C_THE_CAMPS__SaveLoad, nullptr), "");
  // With a manager the counters are read and 8 is refused, as in the forgery test.
  SetBody32(stream, COUNTERS, 8);
  EXPECT_NE(Load(stream, C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps), "") << "read when there are camps";
}

TEST_F(CampSaveTest, ASkirmishLoadMarksEachEntranceOverItsPlainCell) {
  // The two cells lie under the entrances of camps 8 and 0. In a skirmish the 9 becomes 155, while
  // the 5 stays as it was.
  sol->lpNiveau->SetCellKind(10, 10, 9);
  sol->lpNiveau->SetCellKind(3, 3, 5);
  const std::vector<BYTE> stream = Save(C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps);
  ASSERT_EQ(Load(stream, C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps), "");
  EXPECT_EQ(sol->lpNiveau->GetCellKind(10, 10), 9) << "only a skirmish";
  bSkirmish = 1;
  ASSERT_EQ(Load(stream, C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps), "");
  EXPECT_EQ(sol->lpNiveau->GetCellKind(10, 10), 142 + 8 + 5);
  EXPECT_EQ(sol->lpNiveau->GetCellKind(3, 3), 5);
}

// The princess groups are loaded before the camps, outside every list: each takes back
// the slot of her camp's list that holds her, and leaves it when she goes, as in a game
// never saved. A list naming no princess of its camp, or one twice, is refused.
TEST_F(CampSaveTest, ALoadedPrincessLeavesHerCampsListWhenSheGoes) {
  // The group must still be in groups, since erasing at end() is undefined. It is taken out before
  // the delete so that TearDown does not meet it again.
  const auto drop = [this](GroupOfPrincess* group) {
    groups.erase(std::find(groups.begin(), groups.end(), group));
    delete group;
  };
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 4, 20, 20, -1, 0), SECOND_COMPUTER);
  GroupOfPrincess* first = Group<GroupOfPrincess>(COMPUTER);
  GroupOfPrincess* second = Group<GroupOfPrincess>(COMPUTER);
  ASSERT_EQ(camp->GetPrincessGroupCount(), 2);
  const int32_t firstSlot = first->iPrincessSlot, secondSlot = second->iPrincessSlot;
  const std::vector<BYTE> stream = Save(C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps);
  SetUpAgain();
  // Puts both princesses in the state of groups just loaded, which know no slot. The right numbers
  // afterwards can then only come from the camps' load.
  first->iPrincessSlot = second->iPrincessSlot = -1;
  ASSERT_EQ(Load(stream, C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps), "");
  C_CAMP_CIVILIZED* loaded = lpTheCamps->GetCivilizedCamp(COMPUTER);
  ASSERT_EQ(loaded->GetPrincessGroupCount(), 2);
  EXPECT_EQ(first->iPrincessSlot, firstSlot);
  EXPECT_EQ(second->iPrincessSlot, secondSlot);
  drop(first);
  // Her destructor frees the slot she was given back. Without that slot the list would go on
  // counting her.
  EXPECT_EQ(loaded->GetPrincessGroupCount(), 1);
  drop(second);
  EXPECT_EQ(loaded->GetPrincessGroupCount(), 0) << "the camp no longer stands by a princess";

  fighter = Group<GroupeCombattantesDravonel>(COMPUTER);
  const char* const forged[] = {"a fighter group", "no group", "a princess twice", "a princess of another camp"};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(forged[k]);
    SetUpAgain();
    camp = lpTheCamps->GetCivilizedCamp(COMPUTER);
    // She lists herself, so the list already holds one good entry when the forged one is added.
    // Naming her again makes the duplicate of the third case.
    GroupOfPrincess* listed = Group<GroupOfPrincess>(COMPUTER);
    const int32_t named = k == 0   ? fighter->GetId()
                          : k == 1 ? 703
                          : k == 2 ? listed->GetId()
                                   : Group<GroupOfPrincess>(HUMAN)->GetId();
    *camp->lpListOfIDOfPrincesses->C_SLOTLIST_GetPointeurOnSlot(camp->lpListOfIDOfPrincesses->InsertElement()) = named;
    const std::vector<BYTE> bad = Save(C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps);
    SetUpAgain();
    const std::string reason = Load(bad, C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps);
    // The reason must give the forged id itself, which ties the refusal to that entry.
    EXPECT_NE(reason.find("la princesse " + std::to_string(named)), std::string::npos) << reason;
    drop(listed);
  }
}

TEST_F(CampSaveTest, TheNetworkStateBringsTheCampsBackWithoutObserversIntoAFreshManager) {
  // Both computer camps are made before the session flags are raised, so they are set up as in a
  // game for one player. The camps made by the load below are set up inside a network session.
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 4, 20, 20, -1, 0), SECOND_COMPUTER);
  InitPackReseau();
  lpReseau->bNetworkSession = 1;
  lpReseau->bGameStarted = 1;
  lpReseau->iNbPlayers = 3;
  camp->SetAllied(HUMAN);
  camp->IA_Eggs->NbWorkerPondus = 6;
  human->lpStatistiques->Series(0, 0)->iCurrentValue = 77;
  WorldIdList_add(camp->lpWorkersList, 700);

  // The size is asked for first and the buffer made to fit. All three calls get the same empty
  // argument, so they deal with the same state.
  std::vector<BYTE> state(static_cast<size_t>(lpSaveLoad->SizeNetworkState({})));
  lpSaveLoad->SaveNetworkState({}, state.data(), static_cast<DWORD>(state.size()));
  // The guest tears its world down: the camps manager starts empty.
  C_THE_CAMPS_ClosePack();
  // SetUpAgain is not used here: with no camp standing, the load has to make every one itself.
  ASSERT_NE(C_THE_CAMPS_InitPack(), nullptr);
  lpSaveLoad->LoadNetworkState({}, state.data(), static_cast<DWORD>(state.size()));

  C_CAMP_CIVILIZED* loaded = lpTheCamps->GetCivilizedCamp(COMPUTER);
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(lpTheCamps->GetCivilizedCamp(SECOND_COMPUTER), nullptr) << "both computer camps";
  ASSERT_NE(loaded->IA_Eggs, nullptr);
  EXPECT_EQ(loaded->IA_Eggs->NbWorkerPondus, 6);
  EXPECT_EQ(loaded->IA_Observator, nullptr);
  EXPECT_TRUE(loaded->IsAllied(HUMAN)) << "the alliances outlive the camp's set-up";
  // The managing player is the camp's number modulo the three players: 8 % 3 = 2.
  EXPECT_EQ(loaded->iManagingPlayer, COMPUTER % 3);
  EXPECT_EQ(Ids(loaded->lpWorkersList), std::vector<int32_t>{700});
  // One for each computer camp. Closing the old manager took its two off the list; otherwise there
  // would be four.
  EXPECT_EQ(NbArmyManager, 2);
  // The statistics stay out of the network state.
  EXPECT_EQ(lpTheCamps->GetCivilizedCamp(HUMAN)->lpStatistiques->Series(0, 0)->iCurrentValue, 0);
}

}  // namespace

// Making groups: the factory's kinds, the creation record, the camp lists and the
// fighter groups' registration and hand-over to the anthill defence.
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/PreferencesOfLaying.h"
#include "save/SaveLoad.h"
#include "tests/world/GroupsFixture.h"
#include "world/ArmeeDravonel.h"
#include "world/GroupKinds.h"
#include "world/ObjetMonde.h"

namespace {

// Makes groups through CreateGroup in a small world and checks the marks they leave outside
// themselves: the creation record, the camps' lists, the anthill's laying population and the world
// registry. SetUp opens a human, a computer and a prey camp, and Create fills a record and hands
// it to the factory. A fighter group takes a slot in its camp when made and gives it back when
// deleted, so the moment a test frees a group can be part of what it checks. The load flag and the
// network game are shared state, switched only after the plain case has been checked.
class GroupCreationTest : public GroupsFixture {
 protected:
  static int32_t Living(const C_AH_THE_PREFERENCES_OF_LAYING* laying) {
    return C_AH_THE_PREFERENCES_OF_LAYING::CountOf(laying->GetPopulation(CLASS));
  }
  void SetUp() override {
    GroupsFixture::SetUp();
    // AddCamp answers the camp's number, and the tests below use 0, 8 and 49 directly. A fatal
    // failure here keeps the test body from running with the wrong camps.
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 3, 0, -1, 0), 8);
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_PREY, 60, 0, 0, -1, 0), 49);
  }
  // Hands over a fresh record at a fixed point, with the other fields as its constructor leaves
  // them. The caller owns the group and gets null when the factory refuses; a test that needs the
  // filled record has to call CreateGroup itself.
  GroupeDravonel* Create(int32_t code, int32_t camp = 0, int32_t count = 0) {
    S_GROUP_CREATION record;
    record.camp = camp;
    record.count = count;
    record.x = 250.0f;
    record.y = 350.0f;
    return CreateGroup(code, CLASS, &record);
  }
};

TEST_F(GroupCreationTest, EachCodeMakesItsKindWithItsClassBits) {
  struct Case {
    int32_t code;
    std::initializer_list<int32_t> bits;
  } cases[] = {
      {1, {KIND_FIGHTERS}},
      {2, {KIND_PREY_PREDATOR, KIND_PREDATORS}},
      {3, {KIND_PREY_PREDATOR, KIND_PREY}},
      {4, {KIND_PREY_PREDATOR, KIND_PREDATORS}},
      {5, {KIND_PREY_PREDATOR, KIND_PREY}},
      {8, {KIND_WORKERS}},
      {9, {KIND_WORKERS}},
      {10, {KIND_FIGHTERS}},
      {11, {KIND_QUEEN}},
      {12, {KIND_GOURDS}},
      {13, {KIND_FIGHTERS, KIND_PRINCESS}},
      {14, {KIND_PETS}},
      {15, {KIND_PETS, KIND_BEETLES}},
      {16, {KIND_PETS, KIND_GNATS}},
      {17, {KIND_FIGHTERS, KIND_DOORKEEPERS}},
      {18, {KIND_FIGHTERS, KIND_PUNCHING_BALL}},
      {19, {KIND_FIGHTERS, KIND_BURST}},
      {20, {KIND_FIGHTERS, KIND_GOURD_NURSE}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<GroupeDravonel> g(Create(c.code));
    ASSERT_NE(g, nullptr) << c.code;
    // The whole mask is compared, so a bit too many fails as well as one missing: code 15 must
    // give KIND_GROUP, KIND_PETS and KIND_BEETLES and nothing else.
    uint32_t expected = 1u << KIND_GROUP;
    for (int32_t bit : c.bits) expected |= 1u << bit;
    EXPECT_EQ(g->dwObjectType, expected) << c.code;
    EXPECT_EQ(g->iGroupCode, c.code);
    // The flying kinds carry their flight part, the fighters their fighter part.
    const bool flying = c.code == 4 || c.code == 5 || c.code == 9 || c.code == 10 || c.code == 15 || c.code == 16;
    EXPECT_EQ(g->lpFlightPart != nullptr, flying) << c.code;
    EXPECT_EQ(g->lpFighterPart != nullptr, g->HasKindFlag(KIND_FIGHTERS)) << c.code;
  }
  for (int32_t code : {0, 6, 7, 21, -1}) EXPECT_EQ(Create(code), nullptr) << code;
}

TEST_F(GroupCreationTest, TheRecordGetsTheClassNamesCutToFitAndTheCamp) {
  std::memset(lpGlobals->ClassTable.Names[CLASS][S_CLASS_TABLE::CLASS], 'c', 63);
  std::strcpy(lpGlobals->ClassTable.Names[CLASS][S_CLASS_TABLE::ENGINE_CLASS], "engine");
  std::strcpy(lpGlobals->ClassTable.Names[CLASS][S_CLASS_TABLE::ELEMENT_CLASS], "element");
  // CreateGroup writes the class names back into the record it is given, so the test keeps its own
  // record to read them from.
  S_GROUP_CREATION record;
  record.camp = 8;
  std::unique_ptr<GroupeDravonel> g(CreateGroup(GROUP_FIGHTERS, CLASS, &record));
  EXPECT_EQ(std::strlen(record.className), 47u);
  EXPECT_STREQ(record.classEngineName, "engine");
  EXPECT_STREQ(record.classElementName, "element");
  EXPECT_EQ(record.camp, 8);
  EXPECT_EQ(g->Camp, 8);
  // A class index outside the table (a broken save) makes no group.
  for (int32_t cls : {-1, int32_t(NB_INSECT_CLASSES)}) {
    S_GROUP_CREATION other;
    EXPECT_EQ(CreateGroup(GROUP_FIGHTERS, cls, &other), nullptr) << cls;
    EXPECT_EQ(other.className[0], '\0');
  }
}

TEST_F(GroupCreationTest, PopulationsAndWildCampsCountNewGroupsOutsideLoadingAndNetworkGames) {
  std::unique_ptr<GroupeDravonel> wild(Create(GROUP_PREY, 49));
  EXPECT_EQ(lpTheCamps->GetCamp(49) ? static_cast<C_CAMP_UNCIVILIZED*>(lpTheCamps->GetCamp(49))->GetGroupCount() : -1,
            1);
  C_AH_ANTHILL* anthill = lpTheCamps->GetCivilizedCamp(0)->GetAnthill();
  ASSERT_NE(anthill, nullptr);
  C_AH_THE_PREFERENCES_OF_LAYING* laying = anthill->CThePreferencesOfLaying;
  if (laying->GetIndexOfType(CLASS) == -1) laying->AddLayPreference(CLASS);
  const int32_t before = Living(laying);
  std::unique_ptr<GroupeDravonel> civilized(Create(GROUP_WORKERS, 0, 3));
  EXPECT_EQ(Living(laying), before + 3);

  InitPackSAVELOAD();
  // The flag is set only after the pack is opened, and goes back to 0 before the pack is closed.
  lpSaveLoad->bLoadingSavedGame = 1;
  std::unique_ptr<GroupeDravonel> loaded(Create(GROUP_WORKERS, 0, 3));
  std::unique_ptr<GroupeDravonel> loadedWild(Create(GROUP_PREY, 49));
  EXPECT_EQ(Living(laying), before + 3);
  // wild and civilized are still alive, so both counts stay where they left them: 1 prey group,
  // and 3 workers more than before.
  EXPECT_EQ(static_cast<C_CAMP_UNCIVILIZED*>(lpTheCamps->GetCamp(49))->GetGroupCount(), 1);
  EXPECT_EQ(loaded->iSituation, -1);  // the save decides
  lpSaveLoad->bLoadingSavedGame = 0;
  ClosePackSAVELOAD();

  // Nothing in this test ends the network game, so it comes after the checks that need a game
  // without one.
  StartNetworkGame(0, 2);
  std::unique_ptr<GroupeDravonel> networked(Create(GROUP_WORKERS, 0, 3));
  EXPECT_EQ(Living(laying), before + 3);
}

// The laying list counts the insects a group was given, not those its record asked
// for: a group holds a few dozen whatever the level's file says.
TEST_F(GroupCreationTest, ThePopulationCountsTheMembersMade) {
  C_AH_THE_PREFERENCES_OF_LAYING* laying = lpTheCamps->GetCivilizedCamp(0)->GetAnthill()->CThePreferencesOfLaying;
  if (laying->GetIndexOfType(CLASS) == -1) laying->AddLayPreference(CLASS);
  const int32_t before = Living(laying);
  std::unique_ptr<GroupeDravonel> a(Create(GROUP_WORKERS, 0, INT32_MAX));
  std::unique_ptr<GroupeDravonel> b(Create(GROUP_WORKERS, 0, INT32_MAX));
  // With two empty groups the comparison below would hold without testing anything.
  ASSERT_GT(a->GetMemberCount(), 0);
  EXPECT_EQ(Living(laying), before + a->GetMemberCount() + b->GetMemberCount());
}

// Works on a laying list alone, without a world. Sums are held at the ends of the range: INT32_MAX
// - 1 plus 5 stays at INT32_MAX instead of wrapping to a negative count, and 3 minus 10 gives 0,
// not -7.
TEST(LayingPopulation, StaysBetweenZeroAndTheTopOfTheIntRange) {
  const struct {
    int32_t first, then, expected;
  } cases[] = {{5, 3, 8}, {INT32_MAX - 1, 5, INT32_MAX}, {INT32_MAX, INT32_MAX, INT32_MAX}, {3, -10, 0}};
  for (const auto& c : cases) {
    C_AH_THE_PREFERENCES_OF_LAYING laying;
    laying.AddLayPreference(7);
    laying.AddPopulation(7, c.first);
    laying.AddPopulation(7, c.then);
    EXPECT_EQ(C_AH_THE_PREFERENCES_OF_LAYING::CountOf(laying.GetPopulation(7)), c.expected)
        << c.first << " + " << c.then;
  }
}

// The answer packs the type's place in the list over its count; a type not laid
// answers the count 0 past the last place.
TEST(LayingPopulation, TheCountSharesTheAnswerWithTheTypesPlace) {
  C_AH_THE_PREFERENCES_OF_LAYING laying;
  // The places follow the order of adding: 4 gets 0, 7 gets 1 and 9 gets 2, so the unlisted 5
  // answers place 3.
  for (int32_t type : {4, 7, 9}) laying.AddLayPreference(type);
  laying.AddPopulation(7, 12);
  laying.AddPopulation(9, 3);
  const struct { int32_t type, place, count; } cases[] = {{4, 0, 0}, {7, 1, 12}, {9, 2, 3}, {5, 3, 0}};
  for (const auto& c : cases) {
    // For type 7 the answer is 1 * 2^32 + 12: the shift leaves the 1, and CountOf the 12.
    const int64_t answer = laying.GetPopulation(c.type);
    EXPECT_EQ(answer >> 32, c.place) << c.type;
    EXPECT_EQ(C_AH_THE_PREFERENCES_OF_LAYING::CountOf(answer), c.count) << c.type;
  }
}

// A world that can hold no more objects makes no more groups, so that a level asking
// for millions gets the ones the world holds; a freed entry lets the next one in.
TEST_F(GroupCreationTest, AFullWorldMakesNoGroup) {
  struct Case {
    const char* name;
    std::function<void()> fill, empty;
  };
  GroupeDravonel* holder = Create(GROUP_FIGHTERS);
  ASSERT_NE(holder, nullptr);
  std::vector<GroupeDravonel*> withoutId;
  const Case cases[] = {
      {"every entry 0..8191 taken",
       [&] {
         for (int id = 0; id < 8192; ++id)
           if (!ObjetMondeTable[id]) ObjetMondeTable[id] = holder;
       },
       [&] {
         // holder's own entry bears the same pointer and must stay, or a living group would drop
         // out of the table.
         for (int id = 0; id < 8192; ++id)
           if (ObjetMondeTable[id] == holder && id != holder->Id) ObjetMondeTable[id] = nullptr;
       }},
      // Groups refused the id they wanted hold no entry but live on.
      {"as many objects as ids",
       [&] {
         // 9000 lies beyond the last entry, 8191. The loop ends because the registry counts a
         // group even when it has no entry.
         while (monde->Registry.GetCount() < 8192) {
           S_GROUP_CREATION record;
           record.id = 9000;
           withoutId.push_back(new GroupeDravonel(&record));
         }
       },
       [&] {
         for (GroupeDravonel* g : withoutId) delete g;
         withoutId.clear();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In the second round this also proves that the first row's empty undid its fill.
    EXPECT_FALSE(IsWorldFull());
    c.fill();
    EXPECT_TRUE(IsWorldFull());
    // Taken after the fill, so a group made and then dropped without being unregistered would show
    // as one more.
    const int32_t registered = monde->Registry.GetCount();
    EXPECT_EQ(Create(GROUP_FIGHTERS), nullptr);
    EXPECT_EQ(Create(GROUP_PREY, 49), nullptr);
    EXPECT_EQ(monde->Registry.GetCount(), registered) << "nothing made and left behind";
    c.empty();
    std::unique_ptr<GroupeDravonel> next(Create(GROUP_FIGHTERS));
    EXPECT_NE(next, nullptr);
  }
}

TEST_F(GroupCreationTest, FighterGroupsTakeASlotInTheirCampAndGiveItBack) {
  C_CAMP_CIVILIZED* camp = Civilized(0);
  // A plain pointer, because the deletion in the middle of the test is what gives the slot back; f
  // belongs to g and is not read after it.
  GroupeDravonel* g = Create(GROUP_FIGHTERS, 0);
  GroupeCombattantesDravonel* f = g->lpFighterPart;
  ASSERT_NE(f->IdInFightersList, -1);
  EXPECT_EQ(WorldIdList_get(camp->lpFightersList, f->IdInFightersList), g->Id);
  EXPECT_EQ(WorldIdList_count(camp->lpFightersList), 1);
  EXPECT_EQ(f->params_army->id, WORLD_ID_NONE);
  EXPECT_EQ(g->IconType, 0);
  EXPECT_FLOAT_EQ(g->Position[0], 250.0f);
  delete g;
  EXPECT_EQ(WorldIdList_count(camp->lpFightersList), 0);

  // Loading a save takes no slot: the save restores it.
  InitPackSAVELOAD();
  lpSaveLoad->bLoadingSavedGame = 1;
  std::unique_ptr<GroupeDravonel> loaded(Create(GROUP_FIGHTERS, 0));
  EXPECT_EQ(loaded->lpFighterPart->IdInFightersList, -1);
  EXPECT_EQ(WorldIdList_count(camp->lpFightersList), 0);
  lpSaveLoad->bLoadingSavedGame = 0;
  ClosePackSAVELOAD();

  // A slot outside the list is not released.
  std::unique_ptr<GroupeDravonel> other(Create(GROUP_FIGHTERS, 0));
  // Kept aside, because the group's own copy is overwritten next and the group is gone when the
  // slot is looked up.
  const int32_t slot = other->lpFighterPart->IdInFightersList;
  other->lpFighterPart->IdInFightersList = 100000;
  other.reset();
  EXPECT_TRUE(SlotList_isUsed(camp->lpFightersList, slot));
}

// The rows are best read against the first, which hands the group to the entrance guard. Changing
// its first number from 0 to 1, or its last flag to false, keeps the group in reserve. The two
// rows on 1.2 differ only in a 6 against a 5: the limit is strict, so exactly 1.2 times as many is
// not enough.
TEST_F(GroupCreationTest, TheDefenceTakesANewFighterGroupByTheBalanceOfForces) {
  struct Case {
    const char* name;
    S_DEFENCE_SITUATION s;
    int32_t expected;
  } cases[] = {
      {"stronger, guards free, queen room", {0, 10, 5, 12, 0, 0, 0, false, true}, DEFENCE_TO_ENTRANCE_GUARD},
      {"intruders inside", {1, 10, 5, 12, 0, 0, 0, false, true}, DEFENCE_STAYS_IN_RESERVE},
      {"power equal, not numerous", {0, 10, 2, 12, 5, 1, 5, false, true}, DEFENCE_STAYS_IN_RESERVE},
      {"weaker but more than 1.2 times as many", {0, 1, 1, 12, 6, 1, 5, false, true}, DEFENCE_TO_ENTRANCE_GUARD},
      {"weaker and exactly 1.2 times as many", {0, 1, 1, 12, 5, 1, 5, false, true}, DEFENCE_STAYS_IN_RESERVE},
      {"both guards set", {0, 10, 5, 12, 0, 0, 0, true, false}, DEFENCE_TO_ARMY},
      {"no queen room", {0, 10, 5, 12, 0, 0, 0, false, false}, DEFENCE_STAYS_IN_RESERVE},
  };
  for (const Case& c : cases) EXPECT_EQ(DecideDefenceHandOver(c.s), c.expected) << c.name;

  // Only a computer camp's fighters, and never a princess, go to the defence.
  ASSERT_NE(Civilized(8)->IA_Anthill, nullptr);
  std::unique_ptr<GroupeDravonel> computer(Create(GROUP_FIGHTERS, 8));
  std::unique_ptr<GroupeDravonel> princess(Create(GROUP_PRINCESS, 8));
  std::unique_ptr<GroupeDravonel> human(Create(GROUP_FIGHTERS, 0));
  // With no force anywhere and no queen's room known, the new group stays in the reserve.
  EXPECT_NE(computer->lpFighterPart->IdInFreeFightersListInAH, -1);
  EXPECT_EQ(computer->iObjectiveKind, 12);
  EXPECT_EQ(princess->lpFighterPart ? princess->lpFighterPart->IdInFreeFightersListInAH : -1, -1);
  EXPECT_EQ(human->lpFighterPart->IdInFreeFightersListInAH, -1);
  EXPECT_EQ(Civilized(8)->lpFreeFightersListForAH->iNb_Slot_Inserted, 1);
}

TEST_F(GroupCreationTest, AGroupLeavingItsArmyLosesItsArmyAndPlayerOrders) {
  S_GROUP_CREATION record;
  ArmeeDravonel* army = new ArmeeDravonel(&record);
  GroupeDravonel* a = Group(0);
  GroupeDravonel* b = Group(0);
  GroupeDravonel* c = Group(0);
  for (GroupeDravonel* g : {a, b, c}) army->AddGroup(g);
  // The same move on three levels, so the removal shows which of them it empties and which it
  // keeps.
  b->SetCodedAction(ORDER_MOVE, LEVEL_ARMY, 0, 0, 0);
  b->SetCodedAction(ORDER_MOVE, LEVEL_PLAYER, 0, 0, 0);
  b->SetCodedAction(ORDER_MOVE, LEVEL_SCENARIO, 0, 0, 0);
  army->RemoveGroup(b->Id);
  EXPECT_EQ(b->iArmyID, WORLD_ID_NONE);
  EXPECT_EQ(b->Actions[LEVEL_ARMY].code, ORDER_NONE);
  EXPECT_EQ(b->Actions[LEVEL_PLAYER].code, ORDER_NONE);
  EXPECT_EQ(b->Actions[LEVEL_SCENARIO].code, ORDER_MOVE);
  ASSERT_EQ(army->GetNbGroups(), 2);
  EXPECT_EQ(army->GetGroup(1), c);
  // A group of another army is left alone; a deleted group leaves its army.
  army->RemoveGroup(b->Id);
  EXPECT_EQ(army->GetNbGroups(), 2);
  delete a;
  ASSERT_EQ(army->GetNbGroups(), 1);
  EXPECT_EQ(army->GetGroup(0), c);
  delete b;
  // c is still a member and leaves its army when deleted, so the army is deleted last.
  delete c;
  delete army;
}

TEST_F(GroupCreationTest, AGroupIsAddressedOnTheNetworkByItsWorldId) {
  std::unique_ptr<GroupeDravonel> g(Group(0));
  uint8_t address[NETWORK_ADDRESS_SIZE];
  g->GetNetworkId(address);
  // The address is read low byte first: the kind in bytes 0 and 1, the id in bytes 4 to 7. Id 300,
  // for example, is 44, 1, 0, 0. Bytes 2 and 3 are not checked here.
  EXPECT_EQ(address[0] | address[1] << 8, NETWORKED_GROUP);
  EXPECT_EQ(address[4] | address[5] << 8 | address[6] << 16 | address[7] << 24, g->Id);
}

}  // namespace

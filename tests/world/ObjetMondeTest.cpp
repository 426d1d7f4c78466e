// World objects: ids and the table, look-ups, destruction, position, attack time,
// icons and layers.
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "WorldFixture.h"
#include "core/Chronos.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "platform/win/CrtRandom.h"
#include "save/SaveLoad.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "world/TheCamps.h"

namespace {

using ObjetMondeTest = WorldFixture;

// Two counters are at work: NextIdToAllow gives the place in the table and IdGenerator the unique
// id. With no fixed ids and no wrap they advance together, so three objects move both from first
// to first + 3.
TEST_F(ObjetMondeTest, NewObjectsTakeTheIdsAboveTheReservedOnesInOrder) {
  struct Case {
    const char* game;
    bool skirmish;
    bool network;
    int first;
  };
  const Case cases[] = {
      {"campaign", false, false, 1024}, {"skirmish", true, false, 2048}, {"network", false, true, 1024}};
  for (const Case& c : cases) {
    CloseMission();
    bSkirmish = c.skirmish;
    if (c.network) StartNetworkGame();
    // The first id depends on the kind of game, so the skirmish flag and the network game must be
    // set up before this call, which also returns that id.
    EXPECT_EQ(Objet_Monde__InitPack(), c.first) << c.game;
    InitPackObjetMonde();
    InitPackMonde();
    for (int i = 0; i < 3; ++i) {
      TestGroup* group = NewGroup();
      EXPECT_EQ(group->Id, c.first + i) << c.game;
      EXPECT_EQ(group->iUniqueId, c.first + i) << c.game;
      EXPECT_TRUE(group->HasWorldId());
      EXPECT_EQ(GetObjetMonde(c.first + i), group);
    }
    EXPECT_EQ(IdGenerator, c.first + 3);
    EXPECT_EQ(NextIdToAllow, c.first + 3);
    // Ends the network game of this round, so that the next one does not start with it.
    ClosePackReseau();
  }
}

TEST_F(ObjetMondeTest, WantedIdsAreGrantedOnlyWhereTheGameAllowsThem) {
  struct Case {
    const char* game;
    bool skirmish;
    bool network;
    int wanted;
    int id;  // 8193: refused
  };
  // A campaign or network game grants the fixed ids 0 to 1023 only; 1024 is already refused. A
  // skirmish grants the whole table, 0 to 8192. A wish of -5 is refused in a campaign but counts
  // as no wish in a skirmish, where the object takes the next free id, 2048.
  const Case cases[] = {
      {"campaign", false, false, 500, 500},   {"campaign", false, false, 0, 0},
      {"campaign", false, false, 1023, 1023}, {"campaign", false, false, 1024, 8193},
      {"campaign", false, false, 2000, 8193}, {"campaign", false, false, -5, 8193},
      {"network", false, true, 500, 500},     {"network", false, true, 2000, 8193},
      {"skirmish", true, false, 500, 500},    {"skirmish", true, false, 2000, 2000},
      {"skirmish", true, false, 8192, 8192},  {"skirmish", true, false, 8193, 8193},
      {"skirmish", true, false, -5, 2048},
  };
  for (const Case& c : cases) {
    CloseMission();
    bSkirmish = c.skirmish;
    if (c.network) StartNetworkGame();
    Objet_Monde__InitPack();
    InitPackObjetMonde();
    InitPackMonde();
    // Read before the object is created, to show below that a granted fixed id takes no number
    // from the generator.
    const int generator = IdGenerator;
    TestGroup* group = NewGroup(c.wanted);
    SCOPED_TRACE(std::string(c.game) + " wants " + std::to_string(c.wanted));
    EXPECT_EQ(group->Id, c.id);
    EXPECT_EQ(group->HasWorldId(), c.id != 8193);
    if (c.id != 8193) {
      EXPECT_EQ(GetObjetMonde(c.id), group);
    }
    // A refused wish must leave the wanted entry empty. The range test skips wishes that have no
    // entry in the table, such as -5 and 8193.
    if (c.wanted >= 0 && c.wanted <= 8192 && c.id != c.wanted) {
      EXPECT_EQ(GetObjetMonde(c.wanted), nullptr);
    }
    if (c.id == c.wanted && c.id != 8193) {
      // A fixed object's unique id is its id, in a skirmish as well, and the
      // generator is left alone.
      EXPECT_EQ(group->iUniqueId, c.wanted);
      EXPECT_EQ(IdGenerator, generator);
    }
    // A refused object is still registered in the world manager.
    EXPECT_EQ(monde->Registry.GetObject(group->iRegistryIndex), group);
    ClosePackReseau();
  }
}

TEST_F(ObjetMondeTest, ATakenFixedIdIsRefusedWithoutTouchingItsHolder) {
  TestGroup* holder = NewGroup(500);
  TestGroup* second = NewGroup(500);
  EXPECT_EQ(second->Id, 8193);
  EXPECT_FALSE(second->HasWorldId());
  EXPECT_EQ(GetObjetMonde(500), holder);
  // The refused object holds no entry, so its destruction must not clear number 500, which belongs
  // to the first one.
  delete second;
  EXPECT_EQ(GetObjetMonde(500), holder);
}

TEST_F(ObjetMondeTest, AllocationWrapsRoundToTheFreeEntriesBelowTheReservedLimit) {
  // NextIdToAllow is where the search for a free entry starts. Moving it by hand reaches the end
  // of the table without creating thousands of objects.
  NextIdToAllow = 8190;
  EXPECT_EQ(NewGroup()->Id, 8190);
  EXPECT_EQ(NewGroup()->Id, 8191);
  // 8191 is the last entry the search hands out, so the start goes back to 0 instead of on to
  // 8192.
  EXPECT_EQ(NextIdToAllow, 0);
  // A fixed id leaves the search's start alone: it still points at entry 0, now taken.
  TestGroup* zero = NewGroup(0);
  EXPECT_EQ(zero->Id, 0);
  // Entry 0 is taken: the search goes on from there.
  EXPECT_EQ(NewGroup()->Id, 1);
  // The next search starts one past the entry just given.
  EXPECT_EQ(NextIdToAllow, 2);
  // 8192 is only ever a fixed id.
  NextIdToAllow = 8191;
  // Starting from 8191, which is taken, the search wraps and passes 0 and 1, both taken, to reach
  // 2.
  EXPECT_EQ(NewGroup()->Id, 2);
}

TEST_F(ObjetMondeTest, AFullTableRefusesTheNewObjectInsteadOfSharingAnId) {
  // One real object stands in for all the others: its pointer is written straight into the free
  // entries, so the table is full while only one group exists.
  TestGroup* holder = NewGroup(7);
  // Every entry 0..8191 taken.
  for (int id = 0; id < 8192; ++id)
    if (!ObjetMondeTable[id]) ObjetMondeTable[id] = holder;
  NextIdToAllow = 3000;
  const int generator = IdGenerator;
  TestGroup* refused = NewGroup();
  EXPECT_EQ(refused->Id, 8193);
  EXPECT_FALSE(refused->HasWorldId());
  // A search that finds nothing still moves the start on by one, from 3000 to 3001.
  EXPECT_EQ(NextIdToAllow, 3001);
  // Being refused a place in the table does not cost the object its unique id, which is still the
  // generator's next number.
  EXPECT_EQ(refused->iUniqueId, generator);
  EXPECT_EQ(GetObjetMonde(3000), holder);
  // Entry 3000, where the search began, is not the refused object's and must survive its
  // destruction.
  delete refused;
  EXPECT_EQ(GetObjetMonde(3000), holder);
  // The entries written by hand would still point at the holder once it is destroyed. Entry 7 is
  // its own and is left for its destruction to clear.
  for (int id = 0; id < 8192; ++id)
    if (id != 7) ObjetMondeTable[id] = nullptr;
}

TEST_F(ObjetMondeTest, LookupsGiveNothingOutsideTheTableOrForFreedIds) {
  TestGroup* group = NewGroup();
  ArmeeDravonel* army = NewArmy();
  // 8192 is absent from this list because it is a real entry of the table; 8193 is the value that
  // stands for no id.
  for (int id : {-1, 8193, 8194, 100000}) {
    EXPECT_EQ(GetObjetMonde(id), nullptr) << id;
    EXPECT_EQ(GetGroupFromWorldId(id), nullptr) << id;
    EXPECT_EQ(GetArmyFromWorldId(id), nullptr) << id;
  }
  EXPECT_EQ(GetGroupFromWorldId(group->Id), group);
  // The look-ups by kind check what the object is: a group's id gives no army, and an army's id no
  // group.
  EXPECT_EQ(GetArmyFromWorldId(group->Id), nullptr);
  EXPECT_EQ(GetArmyFromWorldId(army->Id), army);
  EXPECT_EQ(GetGroupFromWorldId(army->Id), nullptr);

  // The ids are copied first, as the objects can no longer be read once deleted.
  const int groupId = group->Id, armyId = army->Id;
  delete group;
  delete army;
  EXPECT_EQ(GetObjetMonde(groupId), nullptr);
  EXPECT_EQ(GetGroupFromWorldId(groupId), nullptr);
  EXPECT_EQ(GetArmyFromWorldId(armyId), nullptr);
  EXPECT_EQ(monde->Registry.GetCount(), 0);
}

TEST_F(ObjetMondeTest, DestroyingAnObjectClearsTheGroupsThatNameIt) {
  TestGroup* target = NewGroup();
  TestGroup* hunter = NewGroup();
  TestGroup* bystander = NewGroup();
  // Three separate fields name the target, and its destruction must reset each of them to 8193.
  hunter->iTargetID = hunter->iArmyID = hunter->iClosestEnemy = target->Id;
  bystander->iTargetID = hunter->Id;
  delete target;
  EXPECT_EQ(hunter->iTargetID, 8193);
  EXPECT_EQ(hunter->iArmyID, 8193);
  EXPECT_EQ(hunter->iClosestEnemy, 8193);
  // The bystander names an object that lives on, so its reference must be kept.
  EXPECT_EQ(bystander->iTargetID, hunter->Id);
}

// Who still names an object when it goes: only groups registered in the world manager
// lose their reference, and a reference follows the id it holds now.
TEST_F(ObjetMondeTest, OnlyRegisteredGroupsStillNamingTheObjectLoseTheirReference) {
  struct Case {
    const char* name;
    std::function<void(TestGroup* target, TestGroup* other, TestGroup* hunter)> arrange;
    bool cleared;
  };
  const Case cases[] = {
      {"names it", [](TestGroup* t, TestGroup*, TestGroup* h) { h->iTargetID = t->Id; }, true},
      {"named it, then another",
       [](TestGroup* t, TestGroup* o, TestGroup* h) {
         h->iTargetID = t->Id;
         h->iTargetID = o->Id;
       },
       false},
      {"copied from a group naming it",
       [](TestGroup* t, TestGroup* o, TestGroup* h) {
         o->iArmyID = t->Id;
         // Only the number is copied here, with no call that could record who refers to the
         // target, and yet the reference must be cleared.
         h->iTargetID = o->iArmyID;
       },
       true},
      {"left the world manager",
       [](TestGroup* t, TestGroup*, TestGroup* h) {
         h->iTargetID = t->Id;
         monde->UnregisterObject(h);
         h->bMustBeRemovedFromWorld = 0;
       },
       false},
  };
  for (const Case& c : cases) {
    TestGroup* target = NewGroup();
    TestGroup* other = NewGroup();
    TestGroup* hunter = NewGroup();
    c.arrange(target, other, hunter);
    // Read after the arrangement, because the id the hunter holds differs by case: the other
    // group's in the second, the target's in the rest.
    const int before = hunter->iTargetID;
    delete target;
    EXPECT_EQ(hunter->iTargetID, c.cleared ? 8193 : before) << c.name;
    delete hunter;
    delete other;
  }
}

// A group that named the object and went first leaves nothing behind to clear (the
// sanitizers see any write into a deleted group).
TEST_F(ObjetMondeTest, AGroupDeletedBeforeTheObjectItNamedIsNotTouched) {
  TestGroup* target = NewGroup();
  TestGroup* first = NewGroup();
  TestGroup* second = NewGroup();
  TestGroup* third = NewGroup();
  first->iTargetID = second->iTargetID = third->iClosestEnemy = target->Id;
  // The two groups go in the reverse of their creation order, which leaves two gaps between the
  // target and the third group. The target's destruction must still get past them to the third.
  delete second;
  delete first;
  delete target;
  EXPECT_EQ(third->iClosestEnemy, 8193);
}

// Thousands of objects, as a big mission holds: created, walked, deleted in part at
// the end of a step, refilled and deleted at the close, each naming its neighbours.
TEST_F(ObjetMondeTest, EightThousandObjectsAreWalkedAndDeletedInRegistryOrder) {
  // With ids starting at 1024, the first 7168 groups take 1024 to 8191 and the remaining 832 wrap
  // round to 0 to 831. The last one therefore has the id 831, and none is refused.
  const int n = 8000;
  std::vector<TestGroup*> groups;
  for (int i = 0; i < n; ++i) {
    groups.push_back(NewGroup());
    // A group names the one before it as its target and, by the loop below, the one after it as
    // its closest enemy. Deleting a group thus concerns both neighbours.
    if (i > 0) groups[i]->iTargetID = groups[i - 1]->Id;
  }
  for (int i = 0; i + 1 < n; ++i) groups[i]->iClosestEnemy = groups[i + 1]->Id;
  ASSERT_EQ(monde->Registry.GetCount(), n);
  // Every id of the table but the last few is taken: the allocation wrapped round.
  EXPECT_EQ(groups.back()->Id, n - 1 - (8192 - 1024));

  int visited = 0;
  ObjetMonde* object = nullptr;
  // The position of the walk is kept in the registry itself, so it has to be reset before the
  // first GetNext.
  monde->Registry.ResetIteration();
  while (monde->Registry.GetNext(object)) {
    // The registry was filled from empty, so a group's slot is its rank of creation.
    ASSERT_EQ(object, groups[visited]);
    ASSERT_EQ(object->iRegistryIndex, visited);
    ++visited;
  }
  EXPECT_EQ(visited, n);

  // Every odd group dies in one step: its neighbours forget it.
  for (int i = 1; i < n; i += 2) monde->ScheduleDelete(groups[i]);
  // ScheduleDelete only notes the groups; they are destroyed together here.
  monde->DeleteScheduledObjects();
  EXPECT_EQ(monde->Registry.GetCount(), n / 2);
  for (int i = 0; i < n && !HasFailure(); i += 2) {
    // The survivors have even numbers and both neighbours odd ones, so both fields must be back to
    // 8193. Group 0 never had a target and shows that 8193 is also the value a new group starts
    // with.
    EXPECT_EQ(groups[i]->iTargetID, 8193) << i;
    EXPECT_EQ(groups[i]->iClosestEnemy, 8193) << i;
  }

  // New groups fill the freed slots lowest first.
  for (int i = 1; i < n; i += 2) {
    TestGroup* group = NewGroup();
    // The free slots are the odd ones, so the groups created in turn must land in 1, 3, 5 and so
    // on. A new slot at the end would be taken only once these are filled.
    ASSERT_EQ(group->iRegistryIndex, i);
    group->iTargetID = groups[i - 1]->Id;
    groups[i] = group;
  }
  EXPECT_EQ(monde->Registry.GetCount(), n);
  // With the gaps closed, the slots 0 to 7999 are in use and 8000 is the first free one.
  EXPECT_EQ(monde->Registry.lastUsed, n - 1);
  EXPECT_EQ(monde->Registry.firstFree, n);

  monde->DeleteObjetsMonde();
  EXPECT_EQ(monde->Registry.GetCount(), 0);
  // -1 is the last used slot of an empty registry.
  EXPECT_EQ(monde->Registry.lastUsed, -1);
  EXPECT_EQ(monde->Registry.firstFree, 0);
  for (int i = 0; i < NB_WORLD_IDS; ++i) ASSERT_EQ(GetObjetMonde(i), nullptr) << i;
}

TEST_F(ObjetMondeTest, ObjectsLoadedFromASaveTakeNoIdThemselves) {
  C_SAVELOAD saveLoad;
  saveLoad.bLoadingSavedGame = 1;
  lpSaveLoad = &saveLoad;
  const int next = NextIdToAllow;
  TestGroup* group = NewGroup();
  // Only the creation above is meant to happen while loading. The pointer must also not outlive
  // the local object it names.
  lpSaveLoad = nullptr;
  EXPECT_EQ(NextIdToAllow, next);
  EXPECT_FALSE(group->HasWorldId());
  // Without an id the object is out of reach of GetObjetMonde, but it is registered all the same.
  EXPECT_EQ(monde->Registry.GetObject(group->iRegistryIndex), group);
}

TEST_F(ObjetMondeTest, SurfacePositionsAreClampedToTheMap) {
  TestGroup* group = GroupAt(100.0f, 100.0f);
  // Both coordinates lie outside: the first is raised to 0, the second lowered to 6300, the limit
  // on this map.
  group->SetPosition(-5.0f, 1000000000.0f);
  float x, y;
  group->GetPosition(&x, &y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 6300.0f);
  // Comparisons with NaN are false, so a plain test against the two limits would let it through.
  // It has to come out as 0.
  group->SetPosition(std::numeric_limits<float>::quiet_NaN(), 42.0f);
  group->GetPosition(&x, &y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 42.0f);
  // Inside an anthill, far outside the map, nothing is clamped.
  group->iSituation = 1;
  group->SetPosition(-20000.0f, 90000.0f);
  group->GetPosition(&x, &y);
  EXPECT_EQ(x, -20000.0f);
  EXPECT_EQ(y, 90000.0f);
  // A dead object does not move.
  group->mort = 1;
  group->SetPosition(1.0f, 1.0f);
  group->GetPosition(&x, &y);
  EXPECT_EQ(x, -20000.0f);
}

TEST_F(ObjetMondeTest, AnAttackIsRecentForFiveSeconds) {
  TestGroup* group = NewGroup();
  // The clock is set by hand, so the limit can be tested to the unit: 14999 - 10000 = 4999 is
  // still recent, while 15000 - 10000 = 5000 no longer is.
  Time.MotionTime = 10000;
  group->SetLastAttackTime(10000);
  EXPECT_EQ(group->GetTimeSinceLastAttack(), 0u);
  EXPECT_TRUE(group->WasAttackedRecently());
  Time.MotionTime = 14999;
  EXPECT_TRUE(group->WasAttackedRecently());
  Time.MotionTime = 15000;
  EXPECT_FALSE(group->WasAttackedRecently());
  // The difference is unsigned: an attack stamped later than now is long ago.
  group->SetLastAttackTime(20000);
  // 15000 - 20000 wraps round to a huge value, far above the limit of 5000.
  EXPECT_FALSE(group->WasAttackedRecently());
  Time.MotionTime = 0;
}

TEST_F(ObjetMondeTest, KindFlagsAndLayers) {
  TestGroup* group = NewGroup();
  group->SetKindFlag(KIND_WORKERS);
  group->SetKindFlag(32 + KIND_BURST);  // the bit number is taken modulo 32
  EXPECT_TRUE(group->HasKindFlag(KIND_GROUP));
  EXPECT_TRUE(group->HasKindFlag(KIND_WORKERS));
  EXPECT_TRUE(group->HasKindFlag(KIND_BURST));
  EXPECT_FALSE(group->HasKindFlag(KIND_ARMY));

  struct Case {
    int iconType;
    int situation;
    int layer;
  };
  // Icon type 0 shows the layer following the situation: above zero gives 0, zero gives 1, below
  // zero gives 2. Type 5 at -2 and type 8 at 1 agree with that. Type 4 expects layer 0, types 1, 2
  // and 3 layer 1, and types 6, 7 and -1 (no icon) layer 2.
  const Case cases[] = {{0, 2, 0},  {0, 0, 1}, {0, -1, 2}, {5, -2, 2}, {8, 1, 0}, {4, 0, 0}, {1, 5, 1},
                        {2, -1, 1}, {3, 0, 1}, {6, 0, 2},  {6, 1, 2},  {7, 0, 2}, {-1, 0, 2}};
  for (const Case& c : cases) {
    // The type is written directly and no icon is created, so the layer comes from these two
    // fields alone.
    group->IconType = c.iconType;
    group->iSituation = c.situation;
    EXPECT_EQ(group->GetLayer(), c.layer) << "icon " << c.iconType << " situation " << c.situation;
  }
  group->iSituation = -1;
}

TEST_F(ObjetMondeTest, AnObjectsIconIsTheInterfacesAndLeavesItWithTheObject) {
  // Stands in for the player's interface during this test. Its record of an icon can still be
  // found by the icon's address after the icon is deleted, so the pointers kept below serve only
  // as keys.
  cInstalled<cRecordingPlayerIcons> ui;

  TestGroup* group = NewGroup();
  IconeVolante* icon = group->CreateIcon(6);
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(ui.Find(icon), nullptr);
  EXPECT_EQ(ui.Find(icon)->object, group);
  EXPECT_EQ(ui.Find(icon)->type, 6);
  EXPECT_EQ(group->GetIconType(), 6);
  EXPECT_EQ(ui.LiveIcons(), 1);
  EXPECT_TRUE(group->IsIconSelectable());

  // A hidden icon is let go of by the interface: it leaves the selection.
  ui.AddIconToSelection(icon);
  group->HideIcon();
  EXPECT_EQ(group->IsIconShown(), 0);
  EXPECT_EQ(ui.Find(icon)->forgotten, 1);
  EXPECT_EQ(ui.SelectionCount(), 0);
  group->ShowIcon();
  EXPECT_EQ(group->IsIconShown(), 1);

  // A new icon replaces the old one.
  group->CreateIcon(0);
  // The old pointer is only looked up, not followed: the icon behind it is gone.
  EXPECT_TRUE(ui.Find(icon)->deleted);
  EXPECT_EQ(ui.LiveIcons(), 1);
  delete group;
  EXPECT_EQ(ui.LiveIcons(), 0);

  TestGroup* other = NewGroup();
  IconeVolante* otherIcon = other->CreateIcon(0);
  other->DeleteIcon();
  // Type -1 and a null pointer go together as the state of an object without an icon.
  EXPECT_EQ(other->GetIconType(), -1);
  EXPECT_EQ(other->lpIcon, nullptr);
  EXPECT_TRUE(ui.Find(otherIcon)->deleted);
  EXPECT_EQ(ui.LiveIcons(), 0);
  other->HideIcon();  // no icon: nothing changes
  EXPECT_EQ(other->IsIconShown(), 1);
  EXPECT_EQ(ui.Find(otherIcon)->forgotten, 0);
}

TEST_F(ObjetMondeTest, RelationToThePlayerForTheMinimap) {
  cGlobals* saved = lpGlobals;
  cGlobals globals;
  // The classes' races are read through this pointer, so a local set replaces the real one. It
  // must be put back before the local object goes out of scope.
  lpGlobals = &globals;
  globals.ClassTable.Race[3] = 8;
  globals.ClassTable.Race[4] = 10;
  globals.ClassTable.Race[5] = 2;
  CampJoueur = 1;
  TestGroup* own = NewGroup(-1, 1);
  TestGroup* wild = NewGroup(-1, 20);
  wild->iClassIndex = 3;
  // An object of the player's own camp gives 0. For the one in camp 20 the answer goes by the race
  // of its class: race 8 gives 3, race 10 gives 1 and race 2 gives 4.
  EXPECT_EQ(own->GetRelationToPlayer(), 0);
  EXPECT_EQ(wild->GetRelationToPlayer(), 3);
  wild->iClassIndex = 4;
  EXPECT_EQ(wild->GetRelationToPlayer(), 1);
  wild->iClassIndex = 5;
  EXPECT_EQ(wild->GetRelationToPlayer(), 4);
  EXPECT_EQ(NewArmy()->GetRelationToPlayer(), -1);
  CampJoueur = 0;
  lpGlobals = saved;
}

TEST_F(ObjetMondeTest, SelectionSoundsByTheLeadersTypeAndAnArmyByOneOfItsGroups) {
  CreateRandomTableFromSeed(1);  // the same draws at every run
  // The bounds are inclusive, and equal ones mean the type has a single sound. Types 0 and 23 both
  // expect sound 19.
  struct Case {
    int type;
    int low, high;
  };
  const Case cases[] = {{22, 12, 13}, {25, 16, 17},  {27, 20, 21},  {32, 20, 20}, {34, 8, 10},
                        {35, 23, 24}, {36, 18, 18},  {37, 26, 26},  {38, 29, 29}, {39, 28, 28},
                        {40, 27, 27}, {108, 14, 15}, {109, 22, 22}, {0, 19, 19},  {23, 19, 19}};
  TestGroup* group = NewGroup();
  for (const Case& c : cases) {
    group->iClassIndex = c.type;
    // Repeated because types with several sounds choose at random. This shows that no draw leaves
    // the range, not that each sound in it comes up.
    for (int draw = 0; draw < 20; ++draw) {
      const int sound = group->GetSelectionSound();
      EXPECT_GE(sound, c.low) << "type " << c.type;
      EXPECT_LE(sound, c.high) << "type " << c.type;
    }
  }
  ArmeeDravonel* army = NewArmy();
  // With no group to ask, the army has no sound.
  EXPECT_EQ(army->GetSelectionSound(), -1);
  // Type 36 has only sound 18, and the group is the army's only one, so the army's answer is
  // certain despite the random choice.
  group->iClassIndex = 36;
  army->AddGroup(group);
  EXPECT_EQ(army->GetSelectionSound(), 18);
  FreeRandomTable();
}

// A player selects on the machine in front of them only: the sound chosen takes
// nothing from the sequences every machine of a network game draws from alike.
TEST_F(ObjetMondeTest, ASelectionSoundLeavesTheWorldsSequencesAlone) {
  CreateRandomTableFromSeed(3);
  TestGroup* group = NewGroup();
  ArmeeDravonel* army = NewArmy();
  army->AddGroup(group);
  // With a second group the army has a real choice to make between its groups.
  army->AddGroup(NewGroup());
  // Both sequences are read once the groups and the army exist, so nothing but the choice of
  // sounds lies between these values and the final check.
  const unsigned int crt = win::GetRandState();
  const int32_t cursor = RandomTable->Cursor;
  // Types 22 and 34 have several sounds, so a random choice does take place; 36 is the type with
  // just one.
  for (const int type : {22, 34, 36}) {
    group->iClassIndex = type;
    group->GetSelectionSound();
    army->GetSelectionSound();
  }
  EXPECT_EQ(win::GetRandState(), crt);
  EXPECT_EQ(RandomTable->Cursor, cursor);
  FreeRandomTable();
}

}  // namespace

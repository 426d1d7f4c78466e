// The camps manager: ids by kind, wild camps by class, alliances, anthill sites and
// race codes.
#include <cstring>
#include <string>

#include "tests/world/CampsFixture.h"
#include "world/GroupPreyPredator.h"

namespace {

using CampsTest = CampsFixture;

// The manager gives each kind its own id range: humans from 0, computers from 8, predators from 16
// and prey from 49. A wild camp is also looked up by its class, so asking again for class 40
// returns id 16 instead of making a second camp.
TEST_F(CampsTest, CampsOfEveryKindGetTheirIdsFromAFixture) {
  struct Case {
    const char* what;
    int32_t kind, race, wanted, team;
    int32_t expectedId;
  };
  // The rows run in order against one manager, so each expected id depends on the rows above it;
  // moving or inserting a row shifts the ids that follow.
  const Case cases[] = {
      {"first human", CAMP_HUMAN, 4, -1, 1, 0},
      {"first computer", CAMP_COMPUTER, 5, -1, 2, 8},
      {"second human, wanted id ignored", CAMP_HUMAN, 4, 5, 0, 1},
      {"second computer", CAMP_COMPUTER, 3, -1, 2, 9},
      {"first predator", CAMP_PREDATORS, 40, -1, 0, 16},
      {"predator of the same class", CAMP_PREDATORS, 40, -1, 0, 16},
      {"second predator class", CAMP_PREDATORS, 41, -1, 0, 17},
      {"prey with a wanted id", CAMP_PREY, 50, 60, 0, 60},
      {"next prey class starts the range", CAMP_PREY, 51, -1, 0, 49},
      {"prey of the same class", CAMP_PREY, 51, -1, 0, 49},
      {"unknown kind", 4, 0, -1, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lpTheCamps->AddCamp(c.kind, c.race, 3, 4, c.wanted, c.team), c.expectedId) << c.what;

  EXPECT_EQ(lpTheCamps->LastHuman, 1);
  EXPECT_EQ(lpTheCamps->LastAI, 9);
  EXPECT_EQ(lpTheCamps->LastPredator, 17);
  EXPECT_EQ(lpTheCamps->LastPrey, 49);  // the wanted id left the counter alone
  // Four civilized camps were made, two human and two computer; wild camps are not counted as
  // players.
  EXPECT_EQ(lpTheCamps->NbInsertedPlayers, 4);

  // Every camp once, by increasing id, with its kind, race and team.
  struct Made {
    int32_t id, kind, race, team;
  };
  // Columns are id, kind, race and team. The order is by id and not by creation, which is why prey
  // class 51 at 49 comes before class 50 at 60, although 60 was made first.
  const Made made[] = {{0, 0, 4, 1},   {1, 0, 4, 0},   {8, 1, 5, 2},   {9, 1, 3, 2},
                       {16, 2, 40, 0}, {17, 2, 41, 0}, {49, 3, 51, 0}, {60, 3, 50, 0}};
  int32_t id = lpTheCamps->GetFirstCampId();
  for (const Made& m : made) {
    ASSERT_EQ(id, m.id);
    const C_CAMP* camp = lpTheCamps->GetCamp(id);
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(camp->iCamp, m.id);
    EXPECT_EQ(camp->iCampType, m.kind) << m.id;
    EXPECT_EQ(camp->iRace, m.race) << m.id;
    // Only civilized camps carry a team, so the zeros in the wild rows are never compared.
    if (m.id < NB_CIVILIZED_CAMPS) {
      ASSERT_NE(Civilized(m.id), nullptr);
      EXPECT_EQ(Civilized(m.id)->Team, m.team) << m.id;
    } else {
      EXPECT_EQ(Civilized(m.id), nullptr) << m.id;
    }
    id = lpTheCamps->GetNextCampId(id);
  }
  // After the last camp the walk returns -1, so no camp exists beyond those in the table.
  EXPECT_EQ(id, -1);

  // The class table records only the camps made by allocation.
  EXPECT_EQ(lpTheCamps->GetUncivilizedCampOfType(40), lpTheCamps->GetCamp(16));
  EXPECT_EQ(lpTheCamps->GetUncivilizedCampOfType(51), lpTheCamps->GetCamp(49));
  // Class 50 has its camp at the wanted id 60, and such a camp is not found by its class.
  EXPECT_EQ(lpTheCamps->GetUncivilizedCampOfType(50), nullptr);
  EXPECT_EQ(lpTheCamps->GetUncivilizedCampOfType(110), nullptr);
  EXPECT_EQ(lpTheCamps->GetUncivilizedCampOfType(-1), nullptr);
  EXPECT_EQ(lpTheCamps->GetCamp(2), nullptr);
  EXPECT_EQ(lpTheCamps->GetCamp(256), nullptr);
  EXPECT_EQ(lpTheCamps->GetCamp(-1), nullptr);
  EXPECT_EQ(lpTheCamps->GetCampRace(9), 3);
  // An id without a camp gives race -1, which keeps it apart from race 0.
  EXPECT_EQ(lpTheCamps->GetCampRace(2), -1);
}

// Two limits apply to civilized camps: the id range of each kind and a total of eight. The total
// is checked after the range's counter has advanced, so a refused call still uses up an id. Five
// humans take 0 to 4 and three computers take 8 to 10, which reaches the total with both ranges
// partly free.
TEST_F(CampsTest, ANinthCivilizedCampIsRefusedAfterItsRangesCounterMovedOn) {
  for (int32_t i = 0; i < 5; ++i) ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), i);
  for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 4, 0, 0, -1, 0), 8 + i);
  EXPECT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 4, 0, 0, -1, 0), -1);
  EXPECT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), -1);
  EXPECT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), -1);
  // Two refused humans moved the counter from 4 to 5 and then 6; the one refused computer moved
  // the other from 10 to 11.
  EXPECT_EQ(lpTheCamps->LastHuman, 6);
  EXPECT_EQ(lpTheCamps->LastAI, 11);
  EXPECT_EQ(lpTheCamps->NbInsertedPlayers, 8);
  for (int32_t id : {5, 6, 11}) EXPECT_EQ(lpTheCamps->GetCamp(id), nullptr) << id;
  // The range full by its counter refuses as before.
  EXPECT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), -1);
  // The call before this one moved the counter to 7, the last human id. This one finds the range
  // used up, so the counter stays at 7.
  EXPECT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), -1);
  EXPECT_EQ(lpTheCamps->LastHuman, 7);
}

TEST_F(CampsTest, FullRangesAndBadWantedIdsMakeNoCamp) {
  for (int32_t i = 0; i < 8; ++i) ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 0, 0, 0, -1, 0), i);
  EXPECT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 0, 0, 0, -1, 0), -1);

  // Predator ids run from 16 to 48, so 33 classes fill the range exactly, class 32 getting id 48.
  for (int32_t c = 0; c < 33; ++c) ASSERT_EQ(lpTheCamps->AddCamp(CAMP_PREDATORS, c, 0, 0, -1, 0), 16 + c);
  EXPECT_EQ(lpTheCamps->AddCamp(CAMP_PREDATORS, 60, 0, 0, -1, 0), -1);
  // A full range refuses even a class that has its camp.
  EXPECT_EQ(lpTheCamps->AddCamp(CAMP_PREDATORS, 3, 0, 0, -1, 0), -1);

  struct Case {
    int32_t wanted;
    int32_t expected;
  };
  // Prey ids: 49..255, free ones only.
  const Case wanted[] = {{48, -1}, {256, -1}, {70, 70}, {70, -1}, {255, 255}};
  int32_t race = 80;
  // Each row uses a new class, so a refusal can only come from the wanted id and not from a class
  // that already has a camp.
  for (const Case& c : wanted)
    EXPECT_EQ(lpTheCamps->AddCamp(CAMP_PREY, race++, 0, 0, c.wanted, 0), c.expected) << c.wanted;
}

// A wanted wild camp leaves its range's counter alone: the counter, reaching it later,
// steps over it, and a full range still refuses.
TEST_F(CampsTest, ACampCountedUpToAWantedOnesIdStepsOverIt) {
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_PREY, 80, 0, 0, 50, 0), 50);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_PREY, 81, 0, 0, 51, 0), 51);
  // The prey counter still stands at the start of its range, so 49 is handed out first. The next
  // call finds 50 and 51 taken and goes on to 52.
  EXPECT_EQ(lpTheCamps->AddCamp(CAMP_PREY, 82, 0, 0, -1, 0), 49);
  EXPECT_EQ(lpTheCamps->AddCamp(CAMP_PREY, 83, 0, 0, -1, 0), 52);
  EXPECT_EQ(lpTheCamps->GetCamp(52)->iRace, 83);
  // Class 83 got its camp from the counter, so a second request finds that camp and leaves the
  // counter alone.
  EXPECT_EQ(lpTheCamps->AddCamp(CAMP_PREY, 83, 0, 0, -1, 0), 52);

  // With 48 taken by request, the counter has only 16 to 47 to give, which is 32 camps. The next
  // call would step over 48 and out of the range, so it is refused.
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_PREDATORS, 90, 0, 0, 48, 0), 48);
  for (int32_t c = 0; c < 32; ++c) ASSERT_EQ(lpTheCamps->AddCamp(CAMP_PREDATORS, c, 0, 0, -1, 0), 16 + c);
  EXPECT_EQ(lpTheCamps->AddCamp(CAMP_PREDATORS, 32, 0, 0, -1, 0), -1);
}

TEST_F(CampsTest, TheManagingPlayerFollowsTheLocalCampAndTheNetworkPlayers) {
  CampJoueur = 1;
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 0, 0, 0, -1, 0), 0);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 0, 0, 0, -1, 0), 1);
  EXPECT_EQ(lpTheCamps->GetCamp(0)->iManagingPlayer, 0);
  EXPECT_EQ(lpTheCamps->GetCamp(1)->iManagingPlayer, 1);
  // Outside a network game the camp with managing player 0 counts as local and the one with 1 does
  // not, even with CampJoueur at 1. Id 30 has no camp and is not local either.
  EXPECT_TRUE(lpTheCamps->IsCampManagedLocally(0));
  EXPECT_FALSE(lpTheCamps->IsCampManagedLocally(1));
  EXPECT_FALSE(lpTheCamps->IsCampManagedLocally(30));

  // The session is started before the prey camps are added. With three players, 49 % 3 is 1, the
  // local player, while 50 % 3 is 2, another player.
  StartNetworkGame(1, 3);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_PREY, 70, 0, 0, -1, 0), 49);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_PREY, 71, 0, 0, -1, 0), 50);
  EXPECT_EQ(lpTheCamps->GetCamp(49)->iManagingPlayer, 49 % 3);
  EXPECT_EQ(lpTheCamps->GetCamp(50)->iManagingPlayer, 50 % 3);
  EXPECT_TRUE(lpTheCamps->IsCampManagedLocally(49));
  EXPECT_FALSE(lpTheCamps->IsCampManagedLocally(50));
}

// Camps 0 and 1 share team 1, 8 and 9 team 2, 2 has no team; 16 is a predator and
// 49 a prey camp. Camp 2 counts 8 and the predators as allies, one way only.
TEST_F(CampsTest, AlliancesAsATable) {
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 1), 0);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 1), 1);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 2);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 0, 0, -1, 2), 8);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 0, 0, -1, 2), 9);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_PREDATORS, 40, 0, 0, -1, 0), 16);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_PREY, 50, 0, 0, -1, 0), 49);
  lpTheCamps->MakeAllies(2, 8);
  lpTheCamps->MakeAllies(16, 2);   // a wild camp's side is set on the civilized camp
  lpTheCamps->MakeAllies(16, 49);  // two wild camps: nothing

  struct Case {
    int32_t a, b;
    bool allied;
  };
  // An alliance is read from the first camp's side, so 2 with 8 holds while 8 with 2 does not.
  // Between a civilized and a wild camp the civilized side decides in both orders, as 2 and 16
  // show. An id in 0..255 is its own ally even without a camp, like 5 or 20, but ids outside that
  // range are allied with nothing, themselves included.
  const Case cases[] = {
      {0, 0, true},    {0, 1, true},      {1, 0, true},   {0, 2, false},   {2, 0, false},   {8, 9, true},
      {9, 8, true},    {0, 8, false},     {2, 8, true},   {8, 2, false},   {2, 16, true},   {16, 2, true},
      {8, 16, false},  {16, 8, false},    {16, 16, true}, {16, 49, false}, {49, 16, false}, {49, 49, true},
      {0, 5, false},   {5, 0, false},     {5, 5, true},   {3, 20, false},  {20, 3, false},  {20, 20, true},
      {-1, -1, false}, {-1, 0, false},    {0, -1, false}, {-1, 16, false}, {16, -1, false}, {0, 256, false},
      {256, 0, false}, {300, 300, false},
  };
  for (const Case& c : cases) EXPECT_EQ(lpTheCamps->AreAllied(c.a, c.b), c.allied) << c.a << " with " << c.b;
  EXPECT_TRUE(CampsAllied(2, 8));

  // Breaking is one way too, and a camp stays its own ally.
  lpTheCamps->BreakAlliance(0, 1);
  lpTheCamps->BreakAlliance(0, 0);
  // As with MakeAllies, naming the wild camp first still changes the entry held by civilized camp
  // 2.
  lpTheCamps->BreakAlliance(16, 2);
  EXPECT_FALSE(lpTheCamps->AreAllied(0, 1));
  EXPECT_TRUE(lpTheCamps->AreAllied(1, 0));
  EXPECT_TRUE(lpTheCamps->AreAllied(0, 0));
  EXPECT_FALSE(lpTheCamps->AreAllied(2, 16));

  C_CAMP* camp = lpTheCamps->GetCamp(2);
  // The camp's own methods keep the same rules: it cannot break with itself, and ids outside
  // 0..255 are ignored when set or broken and answer false when asked.
  camp->BreakAlliance(2);
  EXPECT_TRUE(camp->IsAllied(2));
  EXPECT_FALSE(camp->IsAllied(300));
  EXPECT_FALSE(camp->IsAllied(-1));
  camp->SetAllied(-1);
  camp->SetAllied(256);
  camp->BreakAlliance(-5);
  EXPECT_FALSE(camp->IsAllied(-1));
  C_CAMP* wild = lpTheCamps->GetCamp(16);
  // A wild camp records no allies, so this call changes nothing and only its own id still answers
  // true.
  wild->SetAllied(0);
  EXPECT_TRUE(wild->IsAllied(16));
  EXPECT_FALSE(wild->IsAllied(0));

  // Without a manager only a camp and itself are allies.
  C_THE_CAMPS_ClosePack();
  // The manager is closed here and again in TearDown, so closing must tolerate a second call.
  EXPECT_TRUE(CampsAllied(3, 3));
  EXPECT_FALSE(CampsAllied(3, 4));
}

// AddGroup and RemoveGroup return the number of groups listed after the call, or -1 when refused.
// The group keeps its slot in iCampSlot, which is -1 while it is not listed.
TEST_F(CampsTest, WildCampsListTheirGroupsInAHundredAndTwentyEightSlots) {
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_PREY, 50, 0, 0, -1, 0), 49);
  auto* camp = static_cast<C_CAMP_UNCIVILIZED*>(lpTheCamps->GetCamp(49));
  std::vector<GroupPreyPredator*> groups;
  S_GROUP_CREATION record;
  record.camp = 49;
  // One group more than the slots can hold, to try the full list. Creating a group does not list
  // it, as the first AddGroup below returns 1.
  for (int32_t i = 0; i < NB_WILD_CAMP_GROUPS + 1; ++i) groups.push_back(new GroupPreyPredator(&record));

  for (int32_t i = 0; i < NB_WILD_CAMP_GROUPS; ++i) ASSERT_EQ(camp->AddGroup(groups[i]), i + 1);
  EXPECT_EQ(camp->AddGroup(groups.back()), -1);
  EXPECT_EQ(groups.back()->iCampSlot, -1);
  EXPECT_EQ(camp->AddGroup(nullptr), -1);

  // The slot is copied first because RemoveGroup resets the group's own iCampSlot to -1.
  const int32_t slot = groups[5]->iCampSlot;
  EXPECT_EQ(camp->GetGroup(slot), groups[5]);
  // -1, the slot of an unlisted group, removes nothing and returns the current count; other slots
  // outside the list, such as -7, return -1.
  EXPECT_EQ(camp->RemoveGroup(-1), NB_WILD_CAMP_GROUPS);
  EXPECT_EQ(camp->RemoveGroup(slot), NB_WILD_CAMP_GROUPS - 1);
  EXPECT_EQ(groups[5]->iCampSlot, -1);
  EXPECT_EQ(camp->RemoveGroup(slot), -1);  // already free
  EXPECT_EQ(camp->RemoveGroup(NB_WILD_CAMP_GROUPS), -1);
  EXPECT_EQ(camp->RemoveGroup(-7), -1);
  // The extra group now fits and takes the freed slot, so slots are reused and the other groups
  // keep theirs.
  EXPECT_EQ(camp->AddGroup(groups.back()), NB_WILD_CAMP_GROUPS);
  EXPECT_EQ(groups.back()->iCampSlot, slot);

  // Closing the camps leaves the groups alone, even when they are gone already.
  for (GroupPreyPredator* group : groups) delete group;
  C_THE_CAMPS_ClosePack();
}

// An entrance block packs a key from 0 to 7 and one of four plain types into a cell kind: 142 + 8
// * type index + key, with types 0, 9, 19 and 195 at indexes 0 to 3. Kind 153 is 142 + 8 + 3, so
// key 3 on type 9.
TEST_F(CampsTest, EntranceBlocksDecodeToKeyAndPlainType) {
  struct Case {
    int32_t kind, key, type;
  };
  const Case cases[] = {{142, 0, 0},  {149, 7, 0},  {150, 0, 9},   {153, 3, 9},
                        {158, 0, 19}, {165, 7, 19}, {166, 0, 195}, {173, 7, 195}};
  for (const Case& c : cases) {
    // Both start at a value no row expects, so an output left unwritten shows up.
    int32_t key = -9, type = -9;
    C_THE_CAMPS::DecodeAnthillEntranceBlock(c.kind, &key, &type);
    EXPECT_EQ(key, c.key) << c.kind;
    EXPECT_EQ(type, c.type) << c.kind;
  }

  Niveau* grid = sol->lpNiveau;
  C_THE_CAMPS::WriteAnthillSiteBlock(2, 3, 3, 9);
  EXPECT_EQ(grid->GetCellKind(2, 3), 153);
  C_THE_CAMPS::WriteAnthillSiteBlock(4, 4, 7, 195);
  // Type 195 has index 3: 142 + 24 + 7 = 173, the highest entrance kind.
  EXPECT_EQ(grid->GetCellKind(4, 4), 173);
  // Another type, a key outside 0..7 or a cell off the grid write nothing.
  C_THE_CAMPS::WriteAnthillSiteBlock(5, 5, 1, 7);
  C_THE_CAMPS::WriteAnthillSiteBlock(5, 5, 8, 0);
  C_THE_CAMPS::WriteAnthillSiteBlock(5, 5, -1, 0);
  C_THE_CAMPS::WriteAnthillSiteBlock(16, 0, 1, 0);
  C_THE_CAMPS::WriteAnthillSiteBlock(-1, 0, 1, 0);
  EXPECT_EQ(grid->GetCellKind(5, 5), 0);
}

TEST_F(CampsTest, AnthillSitesAreTakenByKeyOrAtRandomAndTheRestCleared) {
  Niveau* grid = sol->lpNiveau;
  // Two sites share key 1, so taking that key must pick the first, at 1,1, and leave the one at
  // 3,3 in the list.
  const S_ANTHILL_SITE sites[] = {{1, 1, 1, 0}, {2, 2, 2, 9}, {1, 3, 3, 19}, {4, 4, 4, 195}};
  for (const S_ANTHILL_SITE& s : sites) {
    lpTheCamps->AddAnthillSite(s.key, s.x, s.y, s.type);
    grid->SetCellKind(s.x, s.y, static_cast<uint8_t>(142 + s.key));
  }

  int32_t x = -1, y = -1;
  lpTheCamps->TakeAnthillSite(1, &x, &y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  ASSERT_EQ(lpTheCamps->AnthillSites.size(), 3u);
  EXPECT_EQ(lpTheCamps->AnthillSites[0].key, 2);  // the later records moved down
  x = y = -7;
  // No site has key 6, so the outputs and the list stay as they were.
  lpTheCamps->TakeAnthillSite(6, &x, &y);
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, -7);
  EXPECT_EQ(lpTheCamps->AnthillSites.size(), 3u);

  // Without a random table the draw is the first site; its block becomes the
  // asked key's entrance on the site's plain type.
  lpTheCamps->TakeRandomAnthillSite(5, &x, &y);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 2);
  // Type 9 has index 1, so the block is 142 + 8 + 5 = 155; the site's own key 2 plays no part.
  EXPECT_EQ(grid->GetCellKind(2, 2), 142 + 8 * 1 + 5);
  ASSERT_EQ(lpTheCamps->AnthillSites.size(), 2u);

  lpTheCamps->ClearUnusedSiteBlocks();
  // Sites still in the list get their plain type back. The one taken at 2,2 has left the list, so
  // its entrance survives.
  EXPECT_EQ(grid->GetCellKind(3, 3), 19);
  EXPECT_EQ(grid->GetCellKind(4, 4), 142 + 4);  // a site on type 195 keeps its marker
  EXPECT_EQ(grid->GetCellKind(2, 2), 155);

  // A site of no known type is taken without a write; an empty array changes nothing.
  lpTheCamps->AnthillSites.clear();
  lpTheCamps->AddAnthillSite(0, 6, 6, 7);
  grid->SetCellKind(6, 6, 99);
  lpTheCamps->TakeRandomAnthillSite(0, &x, &y);
  EXPECT_EQ(x, 6);
  EXPECT_EQ(grid->GetCellKind(6, 6), 99);
  EXPECT_TRUE(lpTheCamps->AnthillSites.empty());
  x = y = -3;
  lpTheCamps->TakeRandomAnthillSite(0, &x, &y);
  EXPECT_EQ(x, -3);
}

TEST_F(CampsTest, TheRandomSiteIsDrawnWithTheManagersOwnCursor) {
  CreateRandomTable(true);
  // Each site's x is its index and its y is ten more, so the coordinates show which site was
  // drawn.
  for (int32_t i = 0; i < 5; ++i) lpTheCamps->AddAnthillSite(i, i, 10 + i, 0);
  // The cursor must be read before the draw, because drawing advances it. The index drawn is the
  // table value at the cursor modulo the number of sites.
  const int32_t cursor = lpTheCamps->Random.Self_RndIndex;
  const int32_t expected = RandomTable->Values[cursor] % 5;
  int32_t x = -1, y = -1;
  lpTheCamps->TakeRandomAnthillSite(0, &x, &y);
  EXPECT_EQ(x, expected);
  EXPECT_EQ(y, 10 + expected);
  EXPECT_EQ(lpTheCamps->Random.Self_RndIndex, (cursor + 1) % RANDOM_TABLE_SIZE);
  // The table is global, and the test above counts on there being none when it expects the first
  // site to be drawn.
  FreeRandomTable();
}

TEST(CampsRaceCodes, CodesFlyingRacesAndRoomTypeFiles) {
  struct Case {
    int32_t race;
    const char* code;
    bool flying;
    const char* roomTypes;
  };
  const Case cases[] = {
      {0, "ABEIL", true, "ABEILLES_ROOM_TYPES.INI"},
      {1, "GUEPE", true, "GUEPES_ROOM_TYPES.INI"},
      {2, "MOISS", false, "MOISSONNEUSES_ROOM_TYPES.INI"},
      {3, "NAINE", false, "NAINES_ROOM_TYPES.INI"},
      {4, "ROUGE", false, "ROUGES_ROOM_TYPES.INI"},
      {5, "ROUSS", false, "ROUSSES_ROOM_TYPES.INI"},
      {6, "TERMI", false, "TERMITES_ROOM_TYPES.INI"},
      {7, "TISSE", false, "TISSERANDES_ROOM_TYPES.INI"},
      {-1, "", false, nullptr},
      {8, "", false, nullptr},
  };
  for (const Case& c : cases) {
    // The buffer starts filled so that an unknown race is seen to write an empty string and not
    // merely leave the buffer alone.
    char code[8] = "xxxxxxx";
    GetRaceCode(c.race, code);
    EXPECT_STREQ(code, c.code) << c.race;
    EXPECT_EQ(IsFlyingRace(c.race), c.flying) << c.race;
    if (c.roomTypes)
      EXPECT_STREQ(GetRoomTypesIniName(c.race), c.roomTypes);
    else
      EXPECT_EQ(GetRoomTypesIniName(c.race), nullptr);
  }

  // The search ignores case and finds a code anywhere in the text. The placeholder RACES is not
  // itself a code.
  EXPECT_TRUE(ContainsRaceCode(".\\o3d\\ah\\rouge\\x.o3d"));
  EXPECT_TRUE(ContainsRaceCode("TISSE"));
  EXPECT_FALSE(ContainsRaceCode(".\\O3D\\AH\\RACES\\x.o3d"));
  EXPECT_FALSE(ContainsRaceCode(nullptr));
  // Only the first 255 characters are looked at.
  std::string long_text(255, 'x');
  EXPECT_FALSE(ContainsRaceCode((long_text + "ROUGE").c_str()));
  // 250 filler characters and the five of the code make exactly 255, so the code just fits in the
  // part that is searched.
  EXPECT_TRUE(ContainsRaceCode((long_text.substr(5) + "ROUGE").c_str()));
}

// The placeholder and the codes are both five letters long, so the name is overwritten in place
// without growing. The result points at the replaced text, or is null when nothing was replaced.
TEST_F(CampsTest, RacesInFileNamesAreReplacedByTheRaceCode) {
  char path[] = ".\\O3D\\AH\\B\\RACES\\Ffd_rous.O3D";
  char* at = ReplaceRacesByRaceCode(path, 4);
  EXPECT_STREQ(path, ".\\O3D\\AH\\B\\ROUGE\\Ffd_rous.O3D");
  EXPECT_EQ(at, path + std::strlen(".\\O3D\\AH\\B\\"));

  char plain[] = ".\\O3D\\AH\\B\\x.O3D";
  EXPECT_EQ(ReplaceRacesByRaceCode(plain, 4), nullptr);
  EXPECT_STREQ(plain, ".\\O3D\\AH\\B\\x.O3D");
  char bad[] = "RACES";
  // Race 9 has no code, so the placeholder stays.
  EXPECT_EQ(ReplaceRacesByRaceCode(bad, 9), nullptr);
  EXPECT_STREQ(bad, "RACES");

  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 6, 0, 0, -1, 0), 8);
  char layout[] = "RACES_RACES.ini";
  // Only the first RACES is replaced. Camp 8 is of race 6, hence TERMI.
  EXPECT_EQ(ReplaceRacesByCampRaceCode(layout, 8), layout);
  EXPECT_STREQ(layout, "TERMI_RACES.ini");
  // The text still holds a RACES, so the null result comes from camp 3 not existing.
  EXPECT_EQ(ReplaceRacesByCampRaceCode(layout, 3), nullptr);
}

}  // namespace

// The world objects of a save: every army and group comes back at its index with its
// insects in order, their links rebuilt; a forged or cut table is refused and leaves
// the running world as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>
#include <vector>

#include "insects/GroundInsects.h"
#include "insects/InsectSave.h"
#include "insects/InsecteVolant.h"
#include "platform/win/MessageBox.h"
#include "save/SaveLoad.h"
#include "tests/save/MemorySave.h"
#include "tests/world/GroupsFixture.h"
#include "world/ArmeeDravonel.h"
#include "world/ArmeeManager.h"
#include "world/GroupKinds.h"
#include "world/WorldSave.h"

namespace animals_save {

using memory_save::LoadChunk;
using memory_save::LoadWorldObjects;
using memory_save::SaveChunk;
using memory_save::SaveWorldObjects;

// The body of the table begins after the signature and the chunk's header.
constexpr size_t kBody = CHUNK_SIGNATURE_SIZE + CHUNK_HEADER_SIZE;

class AnimalsSaveTest : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    InitPackSAVELOAD();
    InitPackArmee();
  }
  void TearDown() override {
    ClosePackArmee();
    ClosePackSAVELOAD();
    GroupsFixture::TearDown();
  }

  // A group of that code made by the factory at its index, `count` members.
  GroupeDravonel* Make(int32_t code, int32_t w, int32_t count, float x, float y, int32_t camp = 0) {
    S_GROUP_CREATION record;
    record.camp = camp;
    record.x = x;
    record.y = y;
    record.count = count;
    record.id = w;
    GroupeDravonel* g = CreateGroup(code, CLASS, &record);
    // Without a model the class comes from no definition: the test gives it.
    if (g) g->iClassIndex = CLASS;
    return g;
  }

  // The objects of the table by index.
  static std::map<int32_t, ObjetMonde*> Table() {
    std::map<int32_t, ObjetMonde*> out;
    for (int32_t w = 0; w < NB_WORLD_IDS; ++w)
      if (ObjetMondeTable[w]) out[w] = ObjetMondeTable[w];
    return out;
  }
};

// Where two streams first differ (their common length when one ends first); -1 when
// they are the same.
int64_t FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) return static_cast<int64_t>(i);
  return a.size() == b.size() ? -1 : static_cast<int64_t>(std::min(a.size(), b.size()));
}

int32_t Get32(const std::vector<BYTE>& s, size_t at) {
  int32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}
void Put32(std::vector<BYTE>& s, size_t at, int32_t v) { std::memcpy(s.data() + at, &v, 4); }
// Where the stream first holds that float; its size when it holds none.
size_t FindFloat(const std::vector<BYTE>& s, float value) {
  BYTE bytes[4];
  std::memcpy(bytes, &value, 4);
  return static_cast<size_t>(std::search(s.begin(), s.end(), bytes, bytes + 4) - s.begin());
}

TEST_F(AnimalsSaveTest, AnEmptyWorldWritesEveryIndexAsEmpty) {
  const std::vector<BYTE> stream = SaveWorldObjects();
  // The count, every index, the three counters and the count of bodies aimed at.
  EXPECT_EQ(stream.size() - kBody - 4, 4u + 8193u * 4u + 12u + 4u);
  EXPECT_EQ(Get32(stream, kBody), 0);
  EXPECT_EQ(Get32(stream, kBody + 4), -1);
  EXPECT_EQ(Get32(stream, kBody + 4 + 8192 * 4), -1);
}

// Every code a save may hold is made, saved and read back.
TEST_F(AnimalsSaveTest, EveryCodeComesBackAtItsIndexWithItsMembersInOrder) {
  std::vector<int32_t> made, notMade;
  int32_t w = 0;
  for (int32_t code = 1; code <= 20; ++code) {
    if (!IsSavedGroupCode(code)) continue;
    GroupeDravonel* g = Make(code, w, 3, 100.0f + 10.0f * code, 200.0f);
    if (!g) {
      notMade.push_back(code);
      continue;
    }
    made.push_back(code);
    // A gourd's scale follows its fill, as a load recomputes it.
    if (auto* gourds = dynamic_cast<GroupOfGourds*>(g)) gourds->UpdateFillScale();
    int i = 0;
    for (ElementGroupe* m : MembersOf(g)) {
      m->iLife = 10 * code + i;
      m->x = 100.0f + code + i++;
    }
    ++w;
  }
  EXPECT_EQ(notMade, std::vector<int32_t>{}) << "codes the fixture could not make";
  ASSERT_EQ(made.size(), 18u) << "every code a save may hold";
  const std::vector<BYTE> stream = SaveWorldObjects();
  const std::map<int32_t, ObjetMonde*> before = Table();
  std::map<int32_t, std::vector<int32_t>> lives;
  for (const auto& [index, object] : before)
    for (ElementGroupe* m : MembersOf(object->lpGroup)) lives[index].push_back(m->iLife);

  ASSERT_TRUE(LoadWorldObjects(stream));
  const std::map<int32_t, ObjetMonde*> after = Table();

  ASSERT_EQ(after.size(), before.size());
  for (const auto& [index, object] : after) {
    ASSERT_NE(object->lpGroup, nullptr) << index;
    EXPECT_EQ(object->Id, index);
    EXPECT_EQ(object->lpGroup->iGroupCode, made[static_cast<size_t>(index)]) << index;
    std::vector<int32_t> read;
    for (ElementGroupe* m : MembersOf(object->lpGroup)) read.push_back(m->iLife);
    EXPECT_EQ(read, lives[index]) << "members in saved order, code " << made[static_cast<size_t>(index)];
  }
  EXPECT_EQ(FirstDifference(SaveWorldObjects(), stream), -1) << "saved again, the same bytes";
}

// What a group and its members play by and nothing rebuilds comes back: the slots its
// members left empty (where the next one goes, who leads), the speed and size of the
// last full update and scaling, and the code of the last order done, which the
// scenario's conditions read. Spare words of another writer that are none of these
// leave the loaded group as it was made.
TEST_F(AnimalsSaveTest, TheMembersSlotsAndTheLastUpdatesValuesComeBack) {
  GroupeDravonel* g = Make(GROUP_FIGHTERS, 8, 4, 100.0f, 100.0f);
  ASSERT_NE(g, nullptr);
  std::vector<ElementGroupe*> members = MembersOf(g);
  ASSERT_EQ(members.size(), 4u);
  // The members of slots 0 and 2 leave.
  for (ElementGroupe* gone : {members[0], members[2]}) {
    ASSERT_TRUE(g->Members.Remove(gone));
    delete gone;
  }
  ASSERT_EQ(g->Members.SlotMask(), 0b1010u);
  members[1]->iLife = 11;
  members[3]->iLife = 33;
  members[1]->fSize = 4.0f;
  members[3]->fSize = 2.5f;
  g->fSpeed = 32.0f;
  g->iLastCodeDone = ORDER_MOVE;
  g->Stress = 1234.5f;
  members[1]->fBaseSize = 77.25f;
  const std::vector<BYTE> stream = SaveWorldObjects();

  ASSERT_TRUE(LoadWorldObjects(stream));
  GroupeDravonel* loaded = GetGroupFromWorldId(8);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Members.SlotMask(), 0b1010u);
  ASSERT_NE(loaded->Members.Get(1), nullptr);
  ASSERT_NE(loaded->Members.Get(3), nullptr);
  EXPECT_EQ(loaded->Members.Get(1)->iLife, 11);
  EXPECT_EQ(loaded->Members.Get(3)->iLife, 33);
  EXPECT_EQ(loaded->LeaderInsect(), loaded->Members.Get(1));
  EXPECT_EQ(loaded->Members.Get(1)->fSize, 4.0f);
  EXPECT_EQ(loaded->Members.Get(3)->fSize, 2.5f);
  EXPECT_EQ(loaded->fSpeed, 32.0f);
  EXPECT_EQ(loaded->iLastCodeDone, ORDER_MOVE);
  EXPECT_EQ(FirstDifference(SaveWorldObjects(), stream), -1);
  // A member that joins takes the first free slot, as in the saved game.
  ElementGroupe* joining = new ElementGroupe("", loaded, nullptr);
  EXPECT_EQ(loaded->AddMember(joining), 0);

  // The same words as another writer may leave them: a slot mask of another count, a
  // speed and a size that are no numbers, an order code the game does not have. The
  // group's block is found by its stress (at 156), a member's second block by its base
  // size (at 36).
  std::vector<BYTE> other = stream;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const size_t block = FindFloat(other, 1234.5f) - 156, second = FindFloat(other, 77.25f) - 36;
  ASSERT_LT(block, other.size());
  ASSERT_LT(second, other.size());
  Put32(other, block + 96, 0x7);
  Put32(other, block + 100, 0);
  std::memcpy(other.data() + block + 104, &nan, 4);
  Put32(other, block + 108, 9999);
  std::memcpy(other.data() + second + 188, &nan, 4);
  ASSERT_TRUE(LoadWorldObjects(other));
  loaded = GetGroupFromWorldId(8);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Members.SlotMask(), 0b11u) << "the members where the group made them";
  EXPECT_EQ(loaded->fSpeed, 0.0f);
  EXPECT_EQ(loaded->iLastCodeDone, 0);
  for (ElementGroupe* m : MembersOf(loaded)) EXPECT_TRUE(std::isfinite(m->fSize));
}

// A stream whose chunk holds only the first n bytes of the body.
std::vector<BYTE> Cut(const std::vector<BYTE>& stream, size_t n) {
  std::vector<BYTE> out(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(kBody + n));
  Put32(out, CHUNK_SIGNATURE_SIZE + 4, static_cast<int32_t>(n));
  const BYTE end[4] = {0x43, 0x4B, 0xFF, 0xFF};
  out.insert(out.end(), end, end + 4);
  return out;
}

// The insects a loaded game makes take the unique ids the saved game would have given
// them (the zone effects tell their sources by these ids), whatever the load's own
// insects drew. A table of an older save, which ends before that count, keeps the
// count the load reached; a count out of its range is refused.
TEST_F(AnimalsSaveTest, TheInsectsNextUniqueIdComesBack) {
  ASSERT_NE(Make(GROUP_FIGHTERS, 8, 3, 100.0f, 100.0f), nullptr);
  Unit3D::iUniqueIdCounter = 5000;
  const std::vector<BYTE> stream = SaveWorldObjects();
  Unit3D::iUniqueIdCounter = 7;
  ASSERT_TRUE(LoadWorldObjects(stream));
  EXPECT_EQ(Unit3D::iUniqueIdCounter, 5000);
  EXPECT_EQ(FirstDifference(SaveWorldObjects(), stream), -1);

  // The counter, then the count of bodies aimed at, then the end marker.
  const size_t count = stream.size() - 4 - 4 - 4;
  Unit3D::iUniqueIdCounter = 7;
  ASSERT_TRUE(LoadWorldObjects(Cut(stream, count - kBody)));
  EXPECT_EQ(Unit3D::iUniqueIdCounter, 7 + 3) << "the three insects the load made";

  for (int32_t forged : {-1, (1 << 30) + 1}) {
    std::vector<BYTE> bad = stream;
    Put32(bad, count, forged);
    Unit3D::iUniqueIdCounter = 7;
    EXPECT_FALSE(LoadWorldObjects(bad)) << forged;
    EXPECT_EQ(Unit3D::iUniqueIdCounter, 7) << forged;
  }
}

TEST_F(AnimalsSaveTest, ArmiesComeBackWithTheirNumbersAndTheirGroupsInOrder) {
  GroupeDravonel* a = Make(GROUP_FIGHTERS, 10, 2, 100.0f, 100.0f);
  GroupeDravonel* b = Make(GROUP_FIGHTERS, 11, 2, 150.0f, 100.0f);
  GroupeDravonel* c = Make(GROUP_FIGHTERS, 12, 2, 200.0f, 100.0f);
  ASSERT_TRUE(a && b && c);
  ASSERT_TRUE(lpArmeeManager->CreateArmyNumber(3));
  ArmeeDravonel* numbered = lpArmeeManager->lpFirstArmy;
  numbered->AddGroup(c->Id);
  numbered->AddGroup(a->Id);
  ASSERT_TRUE(lpArmeeManager->CreateArmy(false));
  ArmeeDravonel* plain = lpArmeeManager->lpFirstArmy;
  plain->AddGroup(b->Id);
  a->GiveOrder(ORDER_MOVE, LEVEL_ARMY, 300.0f, 300.0f, 0);
  // The captain stands where the army's last step put it (its first group), not at
  // the groups' centre that joining works out; so do its slowest speeds.
  numbered->XCapitaine = 321.0f;
  numbered->YCapitaine = 654.0f;
  numbered->ZCapitaine = 7.0f;
  numbered->VitesseDuGroupeLePlusLentSol = 12.5f;
  numbered->VitesseDuGroupeLePlusLentVol = 25.0f;
  const int32_t numberedId = numbered->Id, plainId = plain->Id;
  const cCodedAction order = a->Actions[LEVEL_ARMY];
  const std::vector<BYTE> stream = SaveWorldObjects();

  ASSERT_TRUE(LoadWorldObjects(stream));
  ArmeeDravonel* n = GetArmyFromWorldId(numberedId);
  ArmeeDravonel* p = GetArmyFromWorldId(plainId);
  ASSERT_TRUE(n && p);
  EXPECT_EQ(n->numero, 3);
  EXPECT_EQ((std::vector<float>{n->XCapitaine, n->YCapitaine, n->ZCapitaine, n->VitesseDuGroupeLePlusLentSol,
                                n->VitesseDuGroupeLePlusLentVol}),
            (std::vector<float>{321.0f, 654.0f, 7.0f, 12.5f, 25.0f}));
  EXPECT_TRUE(lpArmeeManager->dwUsedNumbers & (1u << 3));
  EXPECT_EQ(p->numero, static_cast<int32_t>(ArmeeDravonel::NUMBER_NONE));
  ASSERT_EQ(n->GetNbGroups(), 2);
  EXPECT_EQ(n->GetGroup(0)->Id, 12);
  EXPECT_EQ(n->GetGroup(1)->Id, 10);
  EXPECT_EQ(GetGroupFromWorldId(10)->iArmyID, numberedId);
  EXPECT_EQ(p->GetNbGroups(), 1);
  EXPECT_EQ(GetGroupFromWorldId(10)->Actions[LEVEL_ARMY], order) << "joining again keeps the saved orders";
  int armies = 0;
  for (ArmeeDravonel* army = lpArmeeManager->lpFirstArmy; army; army = army->lpNextArmy) ++armies;
  EXPECT_EQ(armies, 2) << "the running world's armies gave way to the saved ones";
  EXPECT_EQ(FirstDifference(SaveWorldObjects(), stream), -1);
}

TEST_F(AnimalsSaveTest, TargetsAcrossGroupsAndReferencesFollowTheMemberList) {
  NextIdToAllow = 1030;
  GroupeDravonel* low = Make(GROUP_FIGHTERS, 5, 2, 100.0f, 100.0f);
  GroupeDravonel* high = Make(GROUP_FIGHTERS, -1, 4, 300.0f, 100.0f);
  ASSERT_TRUE(low && high);
  ASSERT_EQ(high->Id, 1030);
  std::vector<ElementGroupe*> lows = MembersOf(low), highs = MembersOf(high);
  EXPECT_EQ(EncodeInsectRef(highs[2]), 0x04060002);
  EXPECT_EQ(EncodeInsectRef(nullptr), -1);
  // Decoding in the middle of an iteration of the same list leaves it where it was.
  ElementGroupe* m = nullptr;
  ASSERT_TRUE(high->Members.First(&m));
  ASSERT_TRUE(high->Members.Next(&m));
  const int32_t cursor = high->Members.GetCursor();
  EXPECT_EQ(DecodeInsectRef(0x04060003), highs[3]);
  EXPECT_EQ(EncodeInsectRef(highs[1]), 0x04060001);
  EXPECT_EQ(high->Members.GetCursor(), cursor);
  EXPECT_EQ(DecodeInsectRef(0x04060004), nullptr) << "past the last member";
  EXPECT_EQ(DecodeInsectRef(0x20010000), nullptr) << "beyond the world";
  EXPECT_EQ(DecodeInsectRef(0x00070000), nullptr) << "an empty entry";

  lows[0]->dwInsectCible = highs[2];
  highs[0]->dwInsectCible = lows[1];
  // An insect that has left its group is no target a save can name.
  ElementGroupe* stray = highs[3];
  high->Members.Remove(stray);
  stray->lpGroup = nullptr;
  lows[1]->dwInsectCible = stray;
  const std::vector<BYTE> stream = SaveWorldObjects();
  high->Members.Add(stray);
  stray->lpGroup = high;

  ASSERT_TRUE(LoadWorldObjects(stream));
  GroupeDravonel* l = GetGroupFromWorldId(5);
  GroupeDravonel* h = GetGroupFromWorldId(1030);
  ASSERT_TRUE(l && h);
  ASSERT_EQ(h->GetMemberCount(), 3);
  EXPECT_EQ(MembersOf(l)[0]->dwInsectCible, MembersOf(h)[2]) << "a target in a group of a higher index";
  EXPECT_EQ(MembersOf(h)[0]->dwInsectCible, MembersOf(l)[1]);
  EXPECT_EQ(MembersOf(l)[1]->dwInsectCible, nullptr);
  // A group taken out of the world names no target any more.
  h->mort = 1;
  EXPECT_EQ(DecodeInsectRef(0x04060000), nullptr);
  h->mort = 0;
}

// The relink files every object again from its position, but what each last left (the
// situation and place it came from) is the one it was saved with.
TEST_F(AnimalsSaveTest, ObjectsKeepTheSituationTheyCameFrom) {
  GroupeDravonel* group = Make(GROUP_FIGHTERS, 6, 2, 100.0f, 100.0f);
  ASSERT_NE(group, nullptr);
  group->Old_iSituation = 3;
  group->Old_iSituation_Index = 12;
  std::vector<ElementGroupe*> members = MembersOf(group);
  members[0]->Old_iSituation = 2;
  members[0]->Old_iSituation_Index = 7;
  members[1]->Old_iSituation = 0;
  members[1]->Old_iSituation_Index = -1;
  const int32_t situation = members[0]->iSituation;
  ASSERT_TRUE(LoadWorldObjects(SaveWorldObjects()));
  GroupeDravonel* g = GetGroupFromWorldId(6);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Old_iSituation, 3);
  EXPECT_EQ(g->Old_iSituation_Index, 12);
  members = MembersOf(g);
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0]->Old_iSituation, 2);
  EXPECT_EQ(members[0]->Old_iSituation_Index, 7);
  EXPECT_EQ(members[1]->Old_iSituation, 0);
  EXPECT_EQ(members[1]->Old_iSituation_Index, -1);
  EXPECT_EQ(members[0]->iSituation, situation) << "filed again from its position";
}

TEST_F(AnimalsSaveTest, ACarriedGroupComesBackHiddenAboardItsBeetles) {
  GroupeDravonel* beetles = Make(GROUP_BEETLES, 3, 2, 100.0f, 100.0f);
  GroupeDravonel* riders = Make(GROUP_FIGHTERS, 4, 3, 100.0f, 100.0f);
  ASSERT_TRUE(beetles && riders);
  riders->iCarrierID = 3;
  riders->bAboard = 1;
  ASSERT_TRUE(LoadWorldObjects(SaveWorldObjects()));
  GroupeDravonel* r = GetGroupFromWorldId(4);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->iSituation, -2) << "out of its location lists";
  for (ElementGroupe* m : MembersOf(r)) {
    EXPECT_EQ(m->bIsDisappeared, 1);
    EXPECT_EQ(m->iBeetleID, 3);
  }
  for (ElementGroupe* m : MembersOf(GetGroupFromWorldId(3))) {
    EXPECT_EQ(m->bIsDisappeared, 0);
    EXPECT_EQ(m->iBeetleID, -1);
  }
}

// A flyer on the ground keeps the speed, size and reach its last scaling gave it,
// which need not be those of the situation it is saved in (a carried group's members
// keep those of the place they boarded in): the load lands it again without scaling
// it anew.
TEST_F(AnimalsSaveTest, ALandedFlyerKeepsItsScaledSpeedSizeAndReach) {
  GroupeDravonel* flyers = Make(GROUP_FLYING_FIGHTERS, 3, 2, 100.0f, 100.0f);
  ASSERT_NE(flyers, nullptr);
  for (ElementGroupe* m : MembersOf(flyers)) {
    m->bFlying = 0;
    m->fSpeed = 7.5f;
    m->fSize = 3.25f;
    m->iScaledFireRange = 123;
  }
  ASSERT_TRUE(LoadWorldObjects(SaveWorldObjects()));
  GroupeDravonel* back = GetGroupFromWorldId(3);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(MembersOf(back).size(), 2u);
  for (ElementGroupe* m : MembersOf(back)) {
    EXPECT_EQ(m->bFlying, 0);
    EXPECT_EQ(m->fSpeed, 7.5f);
    EXPECT_EQ(m->fSize, 3.25f);
    EXPECT_EQ(m->iScaledFireRange, 123);
  }
}

// A group boarding its beetles is not carried until its last member is aboard: the
// members already aboard keep their beetles' id through a load, so that the boarding
// goes on as in the saved game rather than starting again.
TEST_F(AnimalsSaveTest, ABoardingGroupsMembersKeepTheirBeetles) {
  GroupeDravonel* beetles = Make(GROUP_BEETLES, 3, 2, 100.0f, 100.0f);
  GroupeDravonel* riders = Make(GROUP_FIGHTERS, 4, 3, 100.0f, 100.0f);
  ASSERT_TRUE(beetles && riders);
  std::vector<ElementGroupe*> members = MembersOf(riders);
  ASSERT_EQ(members.size(), 3u);
  members[0]->iBeetleID = 3;
  members[1]->iBeetleID = 3;
  ASSERT_TRUE(LoadWorldObjects(SaveWorldObjects()));
  GroupeDravonel* r = GetGroupFromWorldId(4);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->iCarrierID, -1);
  members = MembersOf(r);
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0]->iBeetleID, 3);
  EXPECT_EQ(members[1]->iBeetleID, 3);
  EXPECT_EQ(members[2]->iBeetleID, -1);
  for (ElementGroupe* m : members) EXPECT_EQ(m->bIsDisappeared, 0);
}

TEST_F(AnimalsSaveTest, WayPointsKeepTheirAnthillPlacesAndTheirNextPoint) {
  CWayPoint empty;
  const std::vector<BYTE> none = SaveChunk(1, CWayPoint__SaveLoad, &empty);
  EXPECT_EQ(none.size() - kBody - 4, 8u);
  CWayPoint path;
  path.AddPoint(10.0f, 20.0f);
  path.AddPlacePoint(30.0f, 40.0f, 2, 14, -1);
  path.SetLastTunnelIO();
  path.NextWayPoint = -1;
  const std::vector<BYTE> stream = SaveChunk(1, CWayPoint__SaveLoad, &path);
  EXPECT_EQ(stream.size() - kBody - 4, 8u + 2u * WAYPOINT_SAVED_SIZE);
  CWayPoint read;
  read.AddPoint(1.0f, 1.0f);
  ASSERT_TRUE(LoadChunk(stream, 1, CWayPoint__SaveLoad, &read));
  ASSERT_EQ(read.NbWayPoints, 2);
  EXPECT_EQ(read.NextWayPoint, -1) << "the saved next point, not the one appending gives";
  const WAYPOINT* p = read.GetPointRecord(1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->AnthillNum, 2);
  EXPECT_EQ(p->PlaceNum, 14);
  EXPECT_EQ(p->JunctionNum, -1);
  EXPECT_EQ(p->bIsTunnelIO, 1);
  EXPECT_EQ(read.GetPointRecord(0)->bIsTunnelIO, 0);

  // Count, next point, anthill, place and junction out of their ranges.
  struct FORGED {
    size_t at;
    int32_t value;
  };
  const size_t second = kBody + 8 + WAYPOINT_SAVED_SIZE;
  for (const FORGED& f :
       {FORGED{kBody, -1}, FORGED{kBody, MAX_SAVED_WAYPOINTS + 1}, FORGED{kBody + 4, 3}, FORGED{kBody + 4, -2},
        FORGED{second + 9, 16}, FORGED{second + 9, -2}, FORGED{second + 13, 319}, FORGED{second + 17, 3}}) {
    std::vector<BYTE> forged = stream;
    Put32(forged, f.at, f.value);
    CWayPoint kept;
    kept.AddPoint(5.0f, 6.0f);
    EXPECT_FALSE(LoadChunk(forged, 1, CWayPoint__SaveLoad, &kept)) << f.at << " " << f.value;
    EXPECT_EQ(kept.NbWayPoints, 1) << f.at;
  }
}

TEST_F(AnimalsSaveTest, AGreenflyRecordsItsMilkingWorker) {
  GroupeDravonel* flies = Make(GROUP_GREENFLIES, 6, 2, 100.0f, 100.0f);
  GroupeDravonel* workers = Make(GROUP_WORKERS, 7, 1, 100.0f, 100.0f);
  ASSERT_TRUE(flies && workers);
  auto* free = dynamic_cast<cGreenfly*>(MembersOf(flies)[0]);
  auto* milked = dynamic_cast<cGreenfly*>(MembersOf(flies)[1]);
  ASSERT_TRUE(free && milked);
  free->iIdOfWorkerWhichOnMe = free->iUniqueIdOfWorkerWhichOnMe = GREENFLY_NO_WORKER;
  free->lpMilkingWorkers = nullptr;
  milked->iIdOfWorkerWhichOnMe = milked->iUniqueIdOfWorkerWhichOnMe = GREENFLY_NO_WORKER;
  milked->lpMilkingWorkers = workers;
  const std::vector<BYTE> a = SaveChunk(1, cGreenfly__SaveLoad, static_cast<ElementGroupe*>(free));
  const std::vector<BYTE> b = SaveChunk(1, cGreenfly__SaveLoad, static_cast<ElementGroupe*>(milked));
  // The two chunks and the worker's id close the record.
  const size_t end = a.size() - 4;
  EXPECT_EQ(Get32(a, end - 4), -1);
  EXPECT_EQ(Get32(a, end - 8), GREENFLY_NO_WORKER);
  EXPECT_EQ(Get32(a, end - 20), GREENFLY_NO_WORKER);
  EXPECT_EQ(Get32(b, end - 4), 7);

  // A record without the two chunks leaves both ids unrecorded.
  std::vector<BYTE> older(a.begin(), a.end() - 4 - 28);
  older.insert(older.end(), a.end() - 8, a.end());
  Put32(older, CHUNK_SIGNATURE_SIZE + 4, Get32(a, CHUNK_SIGNATURE_SIZE + 4) - 24);
  milked->iIdOfWorkerWhichOnMe = 3;
  ASSERT_TRUE(LoadChunk(older, 1, cGreenfly__SaveLoad, static_cast<ElementGroupe*>(milked)));
  EXPECT_EQ(milked->iIdOfWorkerWhichOnMe, GREENFLY_NO_WORKER);
  EXPECT_EQ(milked->iUniqueIdOfWorkerWhichOnMe, GREENFLY_NO_WORKER);
  EXPECT_EQ(milked->lpMilkingWorkers, nullptr);
}

// The door a guard group holds is read from its blocking record and written back to it.
TEST_F(AnimalsSaveTest, ADoorkeeperGroupGivesItsDoorBack) {
  struct DOOR {
    int32_t engaged, anthill, place, junction;
  };
  for (const DOOR d : {DOOR{1, 2, 14, 2}, DOOR{0, 1, 7, 0}, DOOR{0, -1, -1, -1}}) {
    GroupeDravonel* g = Make(GROUP_DOORKEEPERS, 4, 2, 100.0f, 100.0f);
    ASSERT_NE(g, nullptr);
    auto* keepers = dynamic_cast<GroupOfDoorkeepers*>(g);
    ASSERT_NE(keepers, nullptr);
    keepers->dwDoorkeeperState = 2;
    C_CORRIDOR_BLOCKING_MODE& door = *keepers->lpBlocking;
    door.SetAnthill(d.anthill), door.SetPlace(d.place), door.SetDoor(d.junction);
    d.engaged ? door.Activate() : door.Deactivate();
    const std::vector<BYTE> stream = SaveWorldObjects();
    ASSERT_TRUE(LoadWorldObjects(stream));
    auto* loaded = dynamic_cast<GroupOfDoorkeepers*>(GetGroupFromWorldId(4));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded, keepers) << "the load makes the group anew";
    const C_CORRIDOR_BLOCKING_MODE& read = *loaded->lpBlocking;
    EXPECT_EQ(read.IsActive(), d.engaged == 1) << d.place;
    EXPECT_EQ(read.GetAnthillIndex(), d.anthill);
    EXPECT_EQ(read.GetPlaceIndex(), d.place);
    EXPECT_EQ(read.GetDoorIndex(), d.junction);
    EXPECT_EQ(loaded->dwDoorkeeperState, 2);
    EXPECT_EQ(FirstDifference(SaveWorldObjects(), stream), -1) << "saved again, the same bytes";
    delete GetObjetMonde(4);
  }
}

// A princess between stages saves her transformation's record; where the
// transformation's files are missing the load goes on without showing it.
TEST_F(AnimalsSaveTest, APrincessKeepsHerStageAndStepWithoutTheTransformationFiles) {
  auto* princess = dynamic_cast<GroupOfPrincess*>(Make(GROUP_PRINCESS, 5, 1, 100.0f, 100.0f));
  ASSERT_NE(princess, nullptr);
  princess->iMutationStage = 1;
  princess->bMutating = 1;
  princess->iPrincessActionStep = 6;
  const std::vector<BYTE> stream = SaveWorldObjects();
  ASSERT_TRUE(LoadWorldObjects(stream));
  auto* loaded = dynamic_cast<GroupOfPrincess*>(GetGroupFromWorldId(5));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->iMutationStage, 1);
  EXPECT_EQ(loaded->bMutating, 1);
  EXPECT_EQ(loaded->iPrincessActionStep, 6) << "the step after the transformation's record is read in step";
  EXPECT_EQ(loaded->lpCurrentMorphAnimation, nullptr);

  // A stage outside the three is refused.
  std::vector<BYTE> forged = stream;
  const std::vector<BYTE> stageTwo = [&] {
    loaded->iMutationStage = 2;
    return SaveWorldObjects();
  }();
  // Only the stage differs between the two streams.
  const int64_t at = FirstDifference(stream, stageTwo);
  ASSERT_GT(at, 0);
  Put32(forged, static_cast<size_t>(at), 3);
  EXPECT_FALSE(LoadWorldObjects(forged));
}

// A burst group plays on from a save as it was: its swelling timer and stage, its drop
// (point, target, steering step) and each insect's fall height and stage come back.
// A save of the older layout, whose table ends before them, starts the group as made;
// a block naming no burst group or none of its insects, or a value out of its bounds,
// is refused and the running world stays.
TEST_F(AnimalsSaveTest, ABurstGroupKeepsItsSwellingAndItsDropInFlight) {
  ASSERT_NE(Make(GROUP_FIGHTERS, 2, 1, 300.0f, 300.0f), nullptr);
  auto* burst = dynamic_cast<GroupOfBurst*>(Make(GROUP_BURST, 6, 3, 100.0f, 100.0f));
  ASSERT_NE(burst, nullptr);
  // The middle insect has gone: the others keep slots 0 and 2.
  ElementGroupe* gone = MembersOf(burst)[1];
  ASSERT_TRUE(burst->Members.Remove(gone));
  delete gone;
  burst->fBurstTimer = 150.5f;
  burst->SetBurstState(1);
  burst->SetDropTarget(2, 300.0f, 310.0f, true);
  burst->Step[0] = 1.5f;
  burst->Step[1] = -2.0f;
  const float heights[2] = {40.0f, 34.0f};
  for (int k = 0; k < 2; ++k) {
    auto* m = dynamic_cast<cBurst*>(burst->Members.Get(2 * k));
    ASSERT_NE(m, nullptr);
    m->SetFallHeights(heights[k]);
  }
  const std::vector<BYTE> stream = SaveWorldObjects();

  ASSERT_TRUE(LoadWorldObjects(stream));
  auto* loaded = dynamic_cast<GroupOfBurst*>(GetGroupFromWorldId(6));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->fBurstTimer, 150.5f);
  EXPECT_EQ(loaded->iBurstState, 1);
  EXPECT_EQ(loaded->bDropping, 1);
  EXPECT_EQ(loaded->DropPoint[0], 300.0f);
  EXPECT_EQ(loaded->DropPoint[1], 310.0f);
  EXPECT_EQ(loaded->fDropTarget, 2.0f);
  EXPECT_EQ(loaded->Step[0], 1.5f);
  EXPECT_EQ(loaded->Step[1], -2.0f);
  for (int k = 0; k < 2; ++k) {
    auto* m = dynamic_cast<cBurst*>(loaded->Members.Get(2 * k));
    ASSERT_NE(m, nullptr) << k;
    EXPECT_EQ(m->fFallHeight, heights[k]) << k;
    EXPECT_EQ(m->fModelHeight, heights[k]) << k;
    EXPECT_EQ(m->iSwellStage, 1) << k;
  }
  EXPECT_EQ(FirstDifference(SaveWorldObjects(), stream), -1) << "saved again, the same bytes";

  // The block closes the table: its header, the count, the group, two insects.
  const size_t blockSize = CHUNK_HEADER_SIZE + 4 + 40 + 2 * 16;
  const size_t block = stream.size() - 4 - blockSize;
  ASSERT_LT(block, stream.size());
  ASSERT_TRUE(LoadWorldObjects(Cut(stream, block - kBody)));
  loaded = dynamic_cast<GroupOfBurst*>(GetGroupFromWorldId(6));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->fBurstTimer, 0.0f) << "an older save's group starts as made";
  EXPECT_EQ(loaded->iBurstState, -1);
  EXPECT_EQ(loaded->bDropping, 0);

  // A drop that started without a live target holds the index past the last.
  loaded->SetDropTarget(WORLD_ID_NONE, 0.0f, 0.0f, true);
  ASSERT_TRUE(LoadWorldObjects(SaveWorldObjects()));
  loaded = dynamic_cast<GroupOfBurst*>(GetGroupFromWorldId(6));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->fDropTarget, static_cast<float>(WORLD_ID_NONE));

  const std::map<int32_t, ObjetMonde*> world = Table();
  const size_t group = block + CHUNK_HEADER_SIZE + 4, member = group + 40;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct FORGED {
    size_t at;
    int32_t value;
    float number;  // written instead of the value when it is not 0
    const char* what;
  };
  for (const FORGED& f :
       {FORGED{group - 4, 2, 0, "a second group the block lacks"}, FORGED{group, 2, 0, "a group of another kind"},
        FORGED{group, 7, 0, "an empty index"}, FORGED{group + 4, 0, nan, "a timer that is no number"},
        FORGED{group + 8, 3, 0, "a fourth stage"}, FORGED{group + 12, 2, 0, "a drop flag"},
        FORGED{group + 24, 0, 8194.0f, "a target"}, FORGED{group + 28, 0, 2.5f, "a step beyond the steering"},
        FORGED{group + 36, 3, 0, "more insects than the group"}, FORGED{member, 1, 0, "the slot its insect left"},
        FORGED{member + 4, 0, nan, "a height"}, FORGED{member + 12, 3, 0, "an insect's fourth stage"}}) {
    std::vector<BYTE> forged = stream;
    if (f.number != 0.0f || std::isnan(f.number))
      std::memcpy(forged.data() + f.at, &f.number, 4);
    else
      Put32(forged, f.at, f.value);
    EXPECT_FALSE(LoadWorldObjects(forged)) << f.what;
    EXPECT_EQ(Table(), world) << f.what;
  }
}

TEST_F(AnimalsSaveTest, KindRoutinesMoveTheirPartsAsTheirChainsSay) {
  GroupeDravonel* beetles = Make(GROUP_BEETLES, 1, 1, 100.0f, 100.0f);
  GroupeDravonel* fighters = Make(GROUP_FIGHTERS, 2, 2, 100.0f, 100.0f);
  GroupeDravonel* flyers = Make(GROUP_FLYING_FIGHTERS, 3, 2, 100.0f, 100.0f);
  ASSERT_TRUE(beetles && fighters && flyers);
  ElementGroupe* beetle = MembersOf(beetles)[0];
  auto size = [](CHUNK_ROUTINE routine, void* object) { return SaveChunk(1, routine, object).size() - kBody - 4; };
  const size_t element = size(ElementGroupe__SaveLoad, beetle);
  EXPECT_EQ(size(cFlyingPet__SaveLoad, beetle), element + FLYING_PORTION_SIZE);
  EXPECT_EQ(size(cBeetle__SaveLoad, beetle), size(cFlyingPet__SaveLoad, beetle));
  EXPECT_EQ(size(cPredator__SaveLoad, beetle), 2 * element) << "the element part twice";

  C_GROUP_CONSTRUCTOR walking{GROUP_FIGHTERS, fighters};
  C_GROUP_CONSTRUCTOR flying{GROUP_FLYING_FIGHTERS, flyers};
  const size_t fighter = size(CombattanteDravonel__SaveLoad, MembersOf(flyers)[0]);
  const size_t walkingPart = size(C_GROUP_CONSTRUCTOR__SaveLoad, &flying) - 1 - 2 * (fighter + FLYING_PORTION_SIZE);
  const size_t base = size(GroupeDravonel__SaveLoad, static_cast<GroupeDravonel*>(flyers));
  EXPECT_EQ(walkingPart, base + 8 + 5 * 4 + 2 * fighter) << "the flying byte, code 1 whole, a second pass";
  EXPECT_EQ(size(C_GROUP_CONSTRUCTOR__SaveLoad, &walking),
            size(GroupeDravonel__SaveLoad, static_cast<GroupeDravonel*>(fighters)) + 28 + 2 * fighter);
  C_GROUP_CONSTRUCTOR unknown{GROUP_PETS + 100, fighters};
  EXPECT_EQ(size(C_GROUP_CONSTRUCTOR__SaveLoad, &unknown), 0u);
}

TEST_F(AnimalsSaveTest, AForgedOrCutTableIsRefusedAndTheRunningWorldStays) {
  ASSERT_NE(Make(GROUP_FIGHTERS, 0, 2, 100.0f, 100.0f), nullptr);
  ASSERT_NE(Make(GROUP_WORKERS, 1, 2, 120.0f, 100.0f), nullptr);
  const std::vector<BYTE> stream = SaveWorldObjects();
  const std::map<int32_t, ObjetMonde*> world = Table();
  auto unchanged = [&world]() {
    if (Table() != world) return false;
    for (const auto& [index, object] : world)
      if (object->Id != index) return false;
    return true;
  };
  // The first record: index, army flag, code, class, creation record.
  const size_t record = kBody + 4;
  struct FORGED {
    size_t at;
    int32_t value;
    const char* what;
  };
  for (const FORGED& f : {FORGED{record, 5, "an index out of place"}, FORGED{record + 5, 6, "the abstract pets"},
                          FORGED{record + 5, 7, "the abstract flying pets"}, FORGED{record + 5, 0, "code 0"},
                          FORGED{record + 5, 21, "code 21"}, FORGED{record + 9, NB_INSECT_CLASSES, "a class"},
                          FORGED{record + 9, -1, "a negative class"},
                          FORGED{record + 25, MAX_GROUP_MEMBERS + 1, "a member count beyond the list"},
                          FORGED{record + 25, -1, "a negative count"}, FORGED{record + 13, 300, "a camp"},
                          FORGED{record + 29, 12, "a wanted index"}}) {
    std::vector<BYTE> forged = stream;
    Put32(forged, f.at, f.value);
    EXPECT_FALSE(LoadWorldObjects(forged)) << f.what;
    EXPECT_TRUE(unchanged()) << f.what;
  }
  std::vector<BYTE> flagged = stream;
  flagged[record + 4] = 2;
  EXPECT_FALSE(LoadWorldObjects(flagged));
  for (size_t n = 0; n + 1 < stream.size() - kBody - 4; n += 61) {
    EXPECT_FALSE(LoadWorldObjects(Cut(stream, n))) << n;
    ASSERT_TRUE(unchanged()) << n;
  }
  ASSERT_TRUE(LoadWorldObjects(stream));
}

TEST_F(AnimalsSaveTest, AnArmyNumberOutOfRangeOrTakenIsRefused) {
  ASSERT_TRUE(lpArmeeManager->CreateArmyNumber(3));
  ASSERT_TRUE(lpArmeeManager->CreateArmyNumber(4));
  const std::vector<BYTE> stream = SaveWorldObjects();
  const std::map<int32_t, ObjetMonde*> world = Table();
  ASSERT_EQ(world.size(), 2u);
  const size_t first = kBody + 4 + 4 * static_cast<size_t>(world.begin()->first);
  // The second record follows the first army's 301 bytes.
  const size_t second = first + 9 + 301;
  ASSERT_EQ(Get32(stream, second), world.rbegin()->first);
  // A record's number (after its index and flag), the second army taking the first's
  // number, and a member count beyond the world (after the world-object part).
  for (const auto& [at, value] : std::vector<std::pair<size_t, int32_t>>{
           {first + 5, 9}, {first + 5, -1}, {second + 5, 3}, {first + 9 + 235, 100000}}) {
    std::vector<BYTE> forged = stream;
    Put32(forged, at, value);
    EXPECT_FALSE(LoadWorldObjects(forged)) << at << " " << value;
    EXPECT_EQ(Table(), world);
  }
}

// The network state carries the world objects too, relinked at once.
TEST_F(AnimalsSaveTest, TheNetworkStateCarriesTheGroupsAndTheirTargets) {
  GroupeDravonel* a = Make(GROUP_FIGHTERS, 8, 2, 100.0f, 100.0f);
  GroupeDravonel* b = Make(GROUP_WORKERS, 9, 3, 150.0f, 100.0f);
  ASSERT_TRUE(a && b);
  MembersOf(a)[1]->dwInsectCible = MembersOf(b)[2];
  std::vector<BYTE> buffer(static_cast<size_t>(lpSaveLoad->SizeNetworkState({})));
  // A buffer too short for the state, or none, is a failed write, told to the caller.
  std::vector<BYTE> shortBuffer(buffer.size() - 250);
  EXPECT_FALSE(lpSaveLoad->SaveNetworkState({}, shortBuffer.data(), static_cast<DWORD>(shortBuffer.size())));
  EXPECT_FALSE(lpSaveLoad->SaveNetworkState({}, nullptr, static_cast<DWORD>(buffer.size())));
  EXPECT_EQ(lpSaveLoad->GetMode(), SAVELOAD_IDLE);
  ClearMessageBoxRecords();
  EXPECT_TRUE(lpSaveLoad->SaveNetworkState({}, buffer.data(), static_cast<DWORD>(buffer.size())));
  monde->DeleteObjetsMonde();
  ASSERT_EQ(GetGroupFromWorldId(8), nullptr);
  lpSaveLoad->LoadNetworkState({}, buffer.data(), static_cast<DWORD>(buffer.size()));
  GroupeDravonel* a2 = GetGroupFromWorldId(8);
  GroupeDravonel* b2 = GetGroupFromWorldId(9);
  ASSERT_TRUE(a2 && b2);
  EXPECT_EQ(b2->GetMemberCount(), 3);
  EXPECT_EQ(MembersOf(a2)[1]->dwInsectCible, MembersOf(b2)[2]);
  EXPECT_EQ(lpSaveLoad->GetMode(), SAVELOAD_IDLE);
}

// Outside a mission there is no world to take a table: it is read, checked and kept
// nowhere.
TEST_F(AnimalsSaveTest, WithoutAWorldATableIsCheckedAndKeptNowhere) {
  ASSERT_NE(Make(GROUP_FIGHTERS, 8, 2, 100.0f, 100.0f), nullptr);
  const std::vector<BYTE> stream = SaveWorldObjects();
  monde->DeleteObjetsMonde();
  ClosePackMonde();
  EXPECT_TRUE(LoadWorldObjects(stream));
  EXPECT_EQ(GetObjetMonde(8), nullptr);
  std::vector<BYTE> forged = stream;
  Put32(forged, kBody + 4 + 8 * 4 + 5, GROUP_PETS);
  EXPECT_FALSE(LoadWorldObjects(forged));
  InitPackMonde();
}

// The group's own block follows its base fields (665 bytes in): its tunnel flag at
// byte 128, the float a load resets at byte 168, the class at byte 324.
TEST_F(AnimalsSaveTest, TheGroupBlockHoldsItsFieldsAtTheirOffsets) {
  GroupeDravonel* g = Make(GROUP_FIGHTERS, 8, 1, 100.0f, 100.0f);
  ASSERT_NE(g, nullptr);
  g->bInTunnel = 1;
  g->iGroupCode = GROUP_FIGHTERS;
  const size_t block = kBody + 665;
  std::vector<BYTE> stream = SaveChunk(1, GroupeDravonel__SaveLoad, g);
  EXPECT_EQ(stream[block + GROUP_PORTION_TUNNEL_FLAG], 1);
  EXPECT_EQ(Get32(stream, block + 324), CLASS);
  EXPECT_EQ(Get32(stream, block + 364), GROUP_FIGHTERS);
  const float forged = 1.5f;
  std::memcpy(stream.data() + block + GROUP_PORTION_RESET_FLOAT, &forged, 4);
  g->bInTunnel = 0;
  ASSERT_TRUE(LoadChunk(stream, 1, GroupeDravonel__SaveLoad, g));
  EXPECT_EQ(g->bInTunnel, 1);
  EXPECT_EQ(Get32(SaveChunk(1, GroupeDravonel__SaveLoad, g), block + GROUP_PORTION_RESET_FLOAT), 0);
  // A class other than the group's own is refused.
  Put32(stream, block + 324, CLASS + 1);
  EXPECT_FALSE(LoadChunk(stream, 1, GroupeDravonel__SaveLoad, g));
  // A group of its own for what follows: the refused load above leaves this one's
  // fields part read.
  g = Make(GROUP_FIGHTERS, 8, 1, 150.0f, 100.0f);
  ASSERT_NE(g, nullptr);
  stream = SaveChunk(1, GroupeDravonel__SaveLoad, g);

  // The strengths a perception sums may stand at the top of an int (the sum saturates
  // there); the counts of groups seen are at most the world's table.
  for (const auto& [at, value, loads] : std::vector<std::tuple<size_t, int32_t, bool>>{{276, INT32_MAX, true},
                                                                                       {280, INT32_MAX, true},
                                                                                       {284, -1, false},
                                                                                       {288, INT32_MAX, false},
                                                                                       {284, NB_WORLD_IDS + 1, false},
                                                                                       {288, NB_WORLD_IDS, true}}) {
    std::vector<BYTE> bytes = stream;
    Put32(bytes, block + at, value);
    EXPECT_EQ(LoadChunk(bytes, 1, GroupeDravonel__SaveLoad, g), loads) << at << " " << value;
  }  // The wander radius a patrol keeps is a distance within the world.
  const auto bits = [](float f) {
    int32_t v = 0;
    std::memcpy(&v, &f, 4);
    return v;
  };
  for (const auto& [radius, loads] :
       std::vector<std::pair<float, bool>>{{300.0f, true},
                                           {0.0f, true},
                                           {-1.0f, false},
                                           {4e6f, false},
                                           {std::numeric_limits<float>::infinity(), false}}) {
    std::vector<BYTE> bytes = stream;
    Put32(bytes, block + 252, bits(radius));
    EXPECT_EQ(LoadChunk(bytes, 1, GroupeDravonel__SaveLoad, g), loads) << radius;
  }
}

}  // namespace animals_save

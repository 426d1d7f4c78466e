// A body on the ground that members still aim at: the world objects' table carries it,
// so that a loaded game's aimers let go of it as the saved game's would have, and the
// body goes from the engine's table at the same step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/Random.h"
#include "insects/InsectSave.h"
#include "render/S3DEngine.h"
#include "save/SaveLoad.h"
#include "tests/insects/CombatFixture.h"
#include "tests/save/MemorySave.h"
#include "world/WorldSave.h"

namespace {

using memory_save::LoadWorldObjects;
using memory_save::SaveWorldObjects;

// The bytes of the block with one body aimed at by two members: the count, the
// body's seven words, its count of aimers and their two references.
constexpr size_t kBlock = 4 + 7 * 4 + 4 + 2 * 4;

class TargetedBodiesSaveTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    if (HasFatalFailure()) return;
    InitPackSAVELOAD();
  }
  void TearDown() override {
    ClosePackSAVELOAD();
    CombatTest::TearDown();
  }

  // Two fighters of camp 0 aim at the one insect of a camp-1 group, which is then
  // killed by neither: they still aim at its body. The saved world, its aimers' group
  // id in `id`.
  std::vector<BYTE> WorldWithATargetedBody(int32_t* id) {
    GroupeDravonel* aimers = Fighters(0, 100.0f, 100.0f, 2);
    GroupeDravonel* victims = Fighters(1, 300.0f, 100.0f, 1);
    ElementGroupe* victim = First(victims);
    victim->x = 301.5f;
    victim->y = 99.25f;
    victim->z = 2.5f;
    victim->fSize = 7.25f;
    for (ElementGroupe* m : MembersOf(aimers)) {
      m->dwInsectCible = victim;
      // Far from where the body lies and from where the member stands.
      m->Destination[0] = m->SteerTarget[0] = 900.0f;
      m->Destination[1] = m->SteerTarget[1] = 900.0f;
      m->iPauseTimer = 5;
    }
    victim->iDeathCause = 3;
    victim->Kill();
    victim->TimeSinceDeath = 9990;
    *id = aimers->GetId();
    return SaveWorldObjects();
  }
};

TEST_F(TargetedBodiesSaveTest, AimersComeBackOnTheBodyAndLetGoOfItAsTheSavedGameWould) {
  int32_t id = -1;
  const std::vector<BYTE> saved = WorldWithATargetedBody(&id);
  ASSERT_TRUE(LoadWorldObjects(saved));
  GroupeDravonel* aimers = GetGroupFromWorldId(id);
  ASSERT_NE(aimers, nullptr);
  const std::vector<ElementGroupe*> members = MembersOf(aimers);
  ASSERT_EQ(members.size(), 2u);
  Insecte* body = members[0]->dwInsectCible;
  ASSERT_NE(body, nullptr) << "the loaded aimer lost the body it aimed at";
  EXPECT_EQ(members[1]->dwInsectCible, body);
  EXPECT_EQ(body->status, STATE_DEAD);
  EXPECT_EQ(body->lpGroup, nullptr);
  EXPECT_EQ(body->iClassIndex, static_cast<int32_t>(CLASS));
  EXPECT_EQ(body->x, 301.5f);
  EXPECT_EQ(body->y, 99.25f);
  EXPECT_EQ(body->z, 2.5f);
  EXPECT_EQ(body->fSize, 7.25f);
  EXPECT_EQ(body->TimeSinceDeath, 9990);
  ASSERT_FALSE(lpS3DEngine->Corpses().empty());
  EXPECT_EQ(lpS3DEngine->Corpses().front(), body) << "the newest body of the engine's table";
  // Saved again at once, the block comes out the same.
  const std::vector<BYTE> again = SaveWorldObjects();
  ASSERT_GE(again.size(), kBlock + 4);
  EXPECT_EQ(std::vector<BYTE>(again.end() - kBlock - 4, again.end()),
            std::vector<BYTE>(saved.end() - kBlock - 4, saved.end()));

  // The group's fight pass meets a dead target: its aimers stop where they stand.
  aimers->UpdateMemberFights();
  for (ElementGroupe* m : members) {
    EXPECT_EQ(m->dwInsectCible, nullptr);
    EXPECT_EQ(m->Destination[0], m->x);
    EXPECT_EQ(m->SteerTarget[1], m->y);
    EXPECT_EQ(m->iPauseTimer, 0);
  }
}

// The body lies out its time from where the save found it: two passes of the table
// later it goes, and an aimer that still held it lets go then.
TEST_F(TargetedBodiesSaveTest, TheBodyGoesAfterTheTimeItHadLeftAndItsAimersLetGo) {
  int32_t id = -1;
  const std::vector<BYTE> saved = WorldWithATargetedBody(&id);
  ASSERT_TRUE(LoadWorldObjects(saved));
  ElementGroupe* aimer = MembersOf(GetGroupFromWorldId(id))[0];
  Insecte* body = aimer->dwInsectCible;
  ASSERT_NE(body, nullptr);
  lpS3DEngine->UpdateCorpses();
  EXPECT_EQ(aimer->dwInsectCible, body) << "10,040 ms dead";
  lpS3DEngine->UpdateCorpses();
  EXPECT_EQ(aimer->dwInsectCible, nullptr);
  for (Unit3D* unit : lpS3DEngine->Corpses()) EXPECT_NE(unit, static_cast<Unit3D*>(body));
}

// A save made before the table carried the bodies ends after the insects' id counter:
// it loads, and its aimers aim at nothing.
TEST_F(TargetedBodiesSaveTest, AnOlderSaveWithoutTheBlockLoadsWithoutBodies) {
  int32_t id = -1;
  const std::vector<BYTE> whole = WorldWithATargetedBody(&id);
  std::vector<BYTE> older = whole;
  const size_t end = older.size() - 4;
  older.erase(older.begin() + static_cast<std::ptrdiff_t>(end - kBlock),
              older.begin() + static_cast<std::ptrdiff_t>(end));
  uint32_t size = 0;
  std::memcpy(&size, older.data() + CHUNK_SIGNATURE_SIZE + 4, 4);
  size -= static_cast<uint32_t>(kBlock);
  std::memcpy(older.data() + CHUNK_SIGNATURE_SIZE + 4, &size, 4);
  ASSERT_TRUE(LoadWorldObjects(older));
  for (ElementGroupe* m : MembersOf(GetGroupFromWorldId(id))) EXPECT_EQ(m->dwInsectCible, nullptr);
  // The body the newer save lays gives out no insect id and moves no new object's
  // random cursor: the next insects made are those the older save's load would make.
  const int32_t ids = Unit3D::iUniqueIdCounter, cursor = C_SELFRANDOM::iOuOnEnEst;
  ASSERT_TRUE(LoadWorldObjects(whole));
  ASSERT_NE(MembersOf(GetGroupFromWorldId(id))[0]->dwInsectCible, nullptr);
  EXPECT_EQ(Unit3D::iUniqueIdCounter, ids);
  EXPECT_EQ(C_SELFRANDOM::iOuOnEnEst, cursor);
}

TEST_F(TargetedBodiesSaveTest, AForgedBodyIsRefusedAndTheRunningWorldStays) {
  int32_t id = -1;
  const std::vector<BYTE> saved = WorldWithATargetedBody(&id);
  GroupeDravonel* running = GetGroupFromWorldId(id);
  ASSERT_NE(running, nullptr);
  const size_t block = saved.size() - 4 - kBlock;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Forged {
    const char* what;
    size_t at;
    int32_t word;
    float value;
    bool isFloat;
  };
  const Forged cases[] = {{"more bodies than the table holds", 0, 1025, 0.0f, false},
                          {"a class past the last", 4, 111, 0.0f, false},
                          {"a position of no number", 8, 0, nan, true},
                          {"a size below nothing", 20, 0, -1.0f, true},
                          {"a time before death", 24, -1, 0.0f, false},
                          {"a flying flag of 2", 28, 2, 0.0f, false},
                          {"no aimer", 32, 0, 0.0f, false}};
  for (const Forged& c : cases) {
    std::vector<BYTE> forged = saved;
    if (c.isFloat)
      std::memcpy(forged.data() + block + c.at, &c.value, 4);
    else
      std::memcpy(forged.data() + block + c.at, &c.word, 4);
    EXPECT_FALSE(LoadWorldObjects(forged)) << c.what;
    EXPECT_EQ(GetGroupFromWorldId(id), running) << c.what;
  }
}

}  // namespace

// The network state's digest, which every machine of a network game compares step by
// step, leaves out what depends on where each machine's camera looks and how long it
// has run the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Chronos.h"
#include "insects/ElementGroupe.h"
#include "mission/MissionWorld.h"
#include "save/SaveLoad.h"
#include "tests/sim/SampleWorld.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"

namespace {

class NetworkStateHashTest : public SampleWorldFixture {
 protected:
  void SetUp() override {
    SampleWorldFixture::SetUp();
    ASSERT_FALSE(Start().bRefused);
    for (int i = 0; i < 3; ++i) Frame(2);
  }
  static std::vector<uint8_t> State(bool digest) {
    // The digest is counted as it is written: it may be shorter than the whole state.
    lpSaveLoad->bDigest = digest ? 1 : 0;
    std::vector<uint8_t> state(static_cast<size_t>(lpSaveLoad->SizeNetworkState(SavedPartsOfTheWorld())));
    lpSaveLoad->SaveNetworkState(SavedPartsOfTheWorld(), state.data(), static_cast<DWORD>(state.size()));
    lpSaveLoad->bDigest = 0;
    return state;
  }
  // Every unit as another machine's camera may see it: in view or not.
  static int ShowOtherwise() {
    int units = 0;
    for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
      if (ObjetMonde* o = GetObjetMonde(id); o && o->lpGroup)
        ForEachMember(o->lpGroup, [&](ElementGroupe* m) {
          m->bUnitViewable = !m->bUnitViewable;
          m->bGestionComplete = !m->bGestionComplete;
          ++units;
        });
    return units;
  }
};

TEST_F(NetworkStateHashTest, WhatTheCameraShowsLeavesTheDigestAlone) {
  const std::vector<uint8_t> digest = State(true), whole = State(false);
  ASSERT_GT(ShowOtherwise(), 0);
  EXPECT_EQ(State(true), digest);
  EXPECT_NE(State(false), whole) << "a saved game keeps the flags";
}

// An insect's animation moves on, from one to the next, only while its model is shown:
// on one machine a wounded member has played its strike and stands, on the other it
// still strikes. The shared state is the same.
TEST_F(NetworkStateHashTest, TheAnimationsPlayedLeaveTheDigestAlone) {
  const std::vector<uint8_t> digest = State(true), whole = State(false);
  int members = 0;
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
    if (ObjetMonde* o = GetObjetMonde(id); o && o->lpGroup)
      ForEachMember(o->lpGroup, [&](ElementGroupe* m) {
        m->dwAnimFlags ^= ANIMATION_ONCE;
        m->iCurrentAnimation = m->iCurrentAnimation == ANIM_STRIKE ? ANIM_STAND : ANIM_STRIKE;
        m->OrdreAnim.Anim_after = m->OrdreAnim.Anim_after == ANIM_NONE ? ANIM_STAND : ANIM_NONE;
        m->bDyingAnimation = m->bDyingAnimation ? 0 : 1;
        // Every other one has played its last animation out.
        if (++members % 2 == 0) m->OrdreAnim.anim = nullptr;
      });
  ASSERT_GT(members, 0);
  EXPECT_EQ(State(true), digest);
  EXPECT_NE(State(false), whole) << "a saved game keeps the animations";
}

// A wound sets the group's last attack time only on the machine whose player owns the
// group, for that player's alert: each machine keeps its own.
TEST_F(NetworkStateHashTest, TheLocalPlayersAlertTimesLeaveTheDigestAlone) {
  const std::vector<uint8_t> digest = State(true), whole = State(false);
  int groups = 0;
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
    if (ObjetMonde* o = GetObjetMonde(id); o && o->lpGroup) {
      o->SetLastAttackTime(o->dwLastAttackTime + 5000);
      ++groups;
    }
  ASSERT_GT(groups, 0);
  EXPECT_EQ(State(true), digest);
  EXPECT_NE(State(false), whole) << "a saved game keeps the times";
}

// The clock's record is the time this machine has run the game, the step and the step's
// time. Here its 12 bytes also stand earlier in the state, across the state's and the
// clock's chunk headers: only the record's own run time may be left out, so that two
// machines that ran the game for different times hash alike, and the hash still follows
// the step.
TEST_F(NetworkStateHashTest, TheClocksRunTimeIsLeftOutByItsRecordWhereverItsBytesAlsoStand) {
  const cChronos kept = Time;
  auto word = [](const std::vector<uint8_t>& state, size_t at) {
    int32_t value = 0;
    std::memcpy(&value, state.data() + at, 4);  // the state is little-endian, as this machine
    return value;
  };
  // The signature and the version (16 bytes), the state's chunk header and size, the
  // clock's header and size (12), then the clock's record.
  const std::vector<uint8_t> first = State(false);
  ASSERT_EQ(word(first, 28), 12);
  const int32_t stateSize = word(first, 20), clockHeader = word(first, 24);
  Time.SetSavedElapsed(stateSize);
  Time.MotionStep = clockHeader;
  Time.MotionTime = 12;
  const std::vector<uint8_t> state = State(false);
  const uint8_t* record = state.data() + 32;
  ASSERT_EQ(std::search(state.begin(), state.end(), record, record + 12) - state.begin(), 20)
      << "the clock's bytes stand earlier than its record";

  uint32_t here = 0, there = 0, later = 0;
  ASSERT_TRUE(world->NetworkStateHash(&here));
  Time.SetSavedElapsed(stateSize + 5000);
  ASSERT_TRUE(world->NetworkStateHash(&there));
  EXPECT_EQ(here, there);
  EXPECT_EQ(Time.dwDifferenceBetweenCurrentAndBeginTimeOnSaveLoad, stateSize) << "the digest leaves the clock alone";
  ++Time.MotionStep;
  ASSERT_TRUE(world->NetworkStateHash(&later));
  EXPECT_NE(later, there);
  Time = kept;
}

}  // namespace

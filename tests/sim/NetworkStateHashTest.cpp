// The network state's digest, which every machine of a network game compares step by
// step, leaves out what depends on where each machine's camera looks.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "insects/ElementGroupe.h"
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
    std::vector<uint8_t> state(static_cast<size_t>(lpSaveLoad->SizeNetworkState()));
    lpSaveLoad->bDigest = digest ? 1 : 0;
    lpSaveLoad->SaveNetworkState(state.data(), static_cast<DWORD>(state.size()));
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

}  // namespace

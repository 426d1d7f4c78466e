// Every test program that holds the simulation runs the mission's world over the
// network game the program installs: a one-player game unless a test starts a session.
#include "net/MissionNetwork.h"

#include <gtest/gtest.h>

namespace {

class MissionNetworkEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { MissionNetwork.Install(&network); }
  void TearDown() override { MissionNetwork.Install(nullptr); }

 private:
  cMissionNetwork network;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new MissionNetworkEnvironment);

}  // namespace

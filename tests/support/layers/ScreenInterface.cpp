// Test programs above the interface run the simulation with the player's screen
// interface installed, as the program does.
#include <gtest/gtest.h>

#include "ui/ScreenPlayerInterface.h"

namespace {

class ScreenInterfaceEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { InstallPlayerInterface(&screen); }
  void TearDown() override { RemovePlayerInterface(); }

 private:
  cScreenPlayerInterface screen;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new ScreenInterfaceEnvironment);

}  // namespace

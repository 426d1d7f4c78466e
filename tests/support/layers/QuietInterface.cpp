// The simulation's test programs run without a screen: the player's interface is the
// quiet one, which shows nothing.
#include <gtest/gtest.h>

#include "world/PlayerInterface.h"

namespace {

class QuietInterfaceEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { InstallPlayerInterface(&quiet); }
  void TearDown() override { RemovePlayerInterface(); }

 private:
  cQuietPlayerInterface quiet;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QuietInterfaceEnvironment);

}  // namespace

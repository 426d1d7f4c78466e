// What the network layer answers the loading bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StubCalls.h"
#include "net/Reseau.h"

namespace {

TEST(LoadingNetwork, TheNetworkLayerAnswersFromItsSession) {
  cLoadingNetwork network;
  EXPECT_EQ(network.ChargementSynchronise(), &bChargementSynchronise);
  EXPECT_FALSE(network.EnSession()) << "no network manager";
  std::vector<std::string> calls;
  lpStubCallLog = &calls;
  network.TraiteMessages();  // nothing to process without a manager
  EXPECT_TRUE(calls.empty());

  InitPackReseau();
  EXPECT_FALSE(network.EnSession());
  lpReseau->bNetworkSession = 1;
  EXPECT_TRUE(network.EnSession());
  EXPECT_TRUE(network.Barriere());  // the least barrier always succeeds
  network.TraiteMessages();
  EXPECT_EQ(calls.back(), "Reseau::ProcessIncoming");
  lpStubCallLog = nullptr;
  ClosePackReseau();
  EXPECT_FALSE(network.EnSession());
}

}  // namespace

// What the network layer answers the loading bar.
#include <gtest/gtest.h>

#include "net/Reseau.h"

namespace {

// The loading bar asks whether a session runs from the manager's own flag, and always
// finds the same barrier flag; servicing the network without a manager is harmless.
TEST(LoadingNetwork, TheNetworkLayerAnswersFromItsSession) {
  cLoadingNetwork network;
  EXPECT_EQ(network.ChargementSynchronise(), &bChargementSynchronise);
  EXPECT_FALSE(network.EnSession()) << "no network manager";
  network.TraiteMessages();

  InitPackReseau();
  EXPECT_FALSE(network.EnSession());
  lpReseau->bNetworkSession = 1;
  EXPECT_TRUE(network.EnSession());
  EXPECT_EQ(network.ChargementSynchronise(), &bChargementSynchronise);
  ClosePackReseau();
  EXPECT_FALSE(network.EnSession());
}

}  // namespace

// The list of networked objects: newest after the root, unlinked on destruction.
#include <gtest/gtest.h>

#include <vector>

#include "world/NetworkedObject.h"

namespace {

std::vector<cNetworkedObject*> AfterRoot() {
  std::vector<cNetworkedObject*> list;
  for (cNetworkedObject* o = lpNetworkedRoot->GetNextNetworked(); o; o = o->GetNextNetworked()) list.push_back(o);
  return list;
}

TEST(NetworkedObjectTest, ObjectsLinkNewestFirstAfterTheRootAndUnlinkThemselves) {
  lpNetworkedRoot = new cNetworkedObject(NETWORKED_ROOT);
  cNetworkedObject* a = new cNetworkedObject(NETWORKED_GROUP);
  cNetworkedObject* b = new cNetworkedObject(NETWORKED_GROUP);
  cNetworkedObject* c = new cNetworkedObject(NETWORKED_ARMY_MANAGER);
  EXPECT_EQ(AfterRoot(), (std::vector<cNetworkedObject*>{c, b, a}));
  delete b;
  EXPECT_EQ(AfterRoot(), (std::vector<cNetworkedObject*>{c, a}));
  delete c;
  EXPECT_EQ(AfterRoot(), (std::vector<cNetworkedObject*>{a}));
  uint8_t address[NETWORK_ADDRESS_SIZE];
  a->GetNetworkId(address);
  EXPECT_EQ(address[0], NETWORKED_GROUP);
  // The root going first leaves the others alone and clears the root pointer.
  delete lpNetworkedRoot;
  EXPECT_EQ(lpNetworkedRoot, nullptr);
  EXPECT_EQ(a->GetNextNetworked(), nullptr);
  delete a;
}

}  // namespace

// A session listed through the broadcast address, the menus' default: a game hosted on
// the same machine is found as one on the network is.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/NetTestSupport.h"
#include "platform/netplay/DirectPlay.h"

namespace {

constexpr GUID kBroadcastApplication = {0x51515151, 0x2222, 0x3333, {8, 7, 6, 5, 4, 3, 2, 1}};

BOOL CollectBroadcastAnswer(const DPSESSIONDESC2* session, DWORD*, DWORD flags, void* context) {
  if (!(flags & DPESC_TIMEDOUT)) static_cast<std::vector<DPSESSIONDESC2>*>(context)->push_back(*session);
  return TRUE;
}

TEST(BroadcastList, TheBroadcastAddressListsAGameOnTheSameMachine) {
  const WORD port = nettest::TestPort(5);
  nettest::ShortTimes times(port);
  DirectPlay host, guest;
  const std::vector<uint8_t> anywhere = nettest::TcpAddress("");
  ASSERT_EQ(host.InitializeConnection(anywhere.data(), static_cast<DWORD>(anywhere.size())), DP_OK);
  DPSESSIONDESC2 session;
  session.guidApplication = kBroadcastApplication;
  session.dwMaxPlayers = 2;
  std::strcpy(session.szSessionName, "local");
  ASSERT_EQ(host.Open(&session, DPOPEN_CREATE), DP_OK);

  const std::vector<uint8_t> broadcast = nettest::TcpAddress("255.255.255.255:" + std::to_string(port));
  ASSERT_EQ(guest.InitializeConnection(broadcast.data(), static_cast<DWORD>(broadcast.size())), DP_OK);
  DPSESSIONDESC2 wanted;
  wanted.guidApplication = kBroadcastApplication;
  // As the menus list: pass after pass while the transport says it is still waiting.
  std::vector<DPSESSIONDESC2> found;
  HRESULT result = DPERR_CONNECTING;
  nettest::WaitUntil(
      [&] {
        found.clear();
        result = guest.EnumSessions(&wanted, 0, CollectBroadcastAnswer, &found,
                                    DPENUMSESSIONS_AVAILABLE | DPENUMSESSIONS_ASYNC | DPENUMSESSIONS_RETURNSTATUS);
        return result != DPERR_CONNECTING;
      },
      5000);
  EXPECT_EQ(result, DP_OK);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_STREQ(found[0].szSessionName, "local");
  EXPECT_EQ(guest.Open(&found[0], DPOPEN_JOIN), DP_OK);
}

}  // namespace

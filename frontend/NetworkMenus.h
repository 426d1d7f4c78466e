// What the network layer asks of the menus: whether they exist and take the input,
// and the flags and lobby refresh that its messages raise.
#pragma once
#include "net/Lockstep.h"

class cNetworkMenus : public INetworkMenus {
 public:
  bool MenusExist() override;
  bool MenusActive() override;
  // Least bodies until the lobby pages are built.
  void RaiseLaunchFlag() override;
  void RaiseResumeFlag() override;
  void RefreshLobby(const int slotStates[8], const int slotIds[8], const int teamKeys[8],
                    const int options[9]) override;
};

// What the network layer asks of the menus: whether they exist and take the input,
// and the flags and lobby refresh that its messages raise.
#pragma once
#include "net/Lockstep.h"

class cNetworkMenus : public INetworkMenus {
 public:
  bool MenusExist() override;
  bool MenusActive() override;
  // The flags the next menu frame acts on: start the game, or leave the menus for it.
  void RaiseLaunchFlag() override;
  void RaiseResumeFlag() override;
  void RefreshLobby(const int slotStates[8], const int slotIds[8], const int teamKeys[8],
                    const int options[9]) override;
};

// The network game as the mission's world reaches it, over the network manager, the
// level set-up, the chat and the resynchronisation; the program installs it.
#pragma once
#include "mission/MissionNetwork.h"

class cMissionNetwork : public IMissionNetwork {
 public:
  bool IsGameStarted() const override;
  int32_t PlayerCount() const override;
  void StartSynchronisedLoading() override;
  void StartManager(INetworkStateWorld& world) override;
  void CloseManager() override;
  void NumberPlayers() override;
  void StartLevel() override;
  std::unique_ptr<IMissionChat> StartChat() override;
  void CloseChat() override;
  void TakeMessages() override;
  bool RequestResynchronisation() override;
  void WaitPlayers() override;
  void UpdateLevelSetup(int ms) override;
  int32_t TakeWaitedMs() override;
};

// What a network game shows the player while the network holds the game or talks: the
// checkpoint's waiting screen, the bar of a resynchronisation's transfer and the chat.
// The network layer says what; the interface draws it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Service.h"

// One player's line of the waiting screen.
struct S_WAITING_PLAYER {
  int32_t iIndex = 0;      // the player's index in the table, from 0
  std::string szName;      // as the player named themself; may be empty
  int32_t iState = 0;      // 0: awaited, 1: reported
  int32_t iCountdown = 0;  // seconds before an awaited player is dropped
};

class INetworkScreen {
 public:
  virtual ~INetworkScreen() = default;

  // Keeps the picture now on the screen for the waiting screen, turned grey when asked.
  virtual void CaptureWaitingScreen(bool grey) = 0;
  // The kept picture with one line for each player still in the game, then shown. The
  // host counts the awaited players down; a guest only waits.
  virtual void ShowWaitingScreen(bool host, const std::vector<S_WAITING_PLAYER>& players) = 0;

  // The bar of a transfer of `steps` steps, its pieces from the picture pack at
  // `pack`, over what the screen shows now; false when there is no screen. Throws the
  // loading's error text when the pack cannot be read.
  virtual bool StartTransferBar(const char* pack, int32_t steps) = 0;
  // One step of the bar, which also meets the other machines as a loading step does.
  virtual void StepTransferBar() = 0;
  virtual void EndTransferBar() = 0;

  // The chat over the view: the line being typed (null when none) and the `count`
  // recent lines, oldest first.
  virtual void ShowChat(const char* typed, const std::string* lines, int32_t count) = 0;
};

extern cServiceSlot<INetworkScreen> NetworkScreen;

// The resynchronisation of a network game and the checkpoint waits (least form until
// network play is built).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/Win.h"

class Resynchro {
 public:
  BYTE bRequested = 0;  // a resynchronisation has been requested and not yet run
  BYTE bFailed = 0;     // the last resynchronisation failed
  // Time spent by the last checkpoint wait; the fixed step subtracts it from its
  // accumulator once and clears it.
  int32_t iWaitedMs = 0;

  // The checkpoint wait: the waiting screen's grey picture, the step at which the last
  // wait ended, and per player index its state (0 awaited, 1 reported, 2 left) and
  // the seconds of waiting left before it is dropped.
  BYTE bScreenCaptured = 0;
  std::vector<WORD> CaptureBuffer;
  int32_t iCaptureWidth = 0;
  int32_t iCaptureHeight = 0;
  int32_t iCheckpointStep = 0;
  int32_t PlayerState[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  int32_t PlayerCountdown[16] = {40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40};
  // A guest heard its host's checkpoint report in the last second of its wait: a host
  // that reports, even an older checkpoint, is behind, not silent.
  BYTE bHostHeard = 0;

  // Dispatches the local message queue (each step).
  void DispatchLocal();
  // Every player that has not left is reported, with its whole countdown.
  void ResetWaitStates();
  // Waits for lagging players (every tenth step).
  void WaitPlayers();
  void SetPlayerLeft(int index);
  // Copies the screen (in grey when asked) for the waiting screen.
  void CaptureScreen(BYTE grey);
  // After a failed resynchronisation: page "DisconnectedPage", every state popped,
  // the menu state pushed, the transfer reset.
  void EndOnDisconnect();
};

extern Resynchro TheResynchro;

// Asks every player for a resynchronisation.
void RequestResynchro();

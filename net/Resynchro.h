// The resynchronisation of a network game and the checkpoint waits (least form until
// network play is built).
#pragma once
#include <cstdint>

#include "platform/win/Win.h"

class Resynchro {
 public:
  BYTE bRequested = 0;  // a resynchronisation has been requested and not yet run
  BYTE bFailed = 0;     // the last resynchronisation failed
  // Time spent by the last checkpoint wait; the fixed step subtracts it from its
  // accumulator once and clears it.
  int32_t iWaitedMs = 0;

  // Dispatches the local message queue (each step).
  void DispatchLocal();
  // Resets the players' wait states.
  void ResetWaitStates();
  // Waits for lagging players (every tenth step).
  void WaitPlayers();
  // After a failed resynchronisation: page "DisconnectedPage", every state popped,
  // the menu state pushed, the transfer reset.
  void EndOnDisconnect();
};

extern Resynchro TheResynchro;

// Asks every player for a resynchronisation.
void RequestResynchro();

// The loading's service of the network layer: the steps of the loading bar and of a
// network resynchronisation meet the other machines through it.
#pragma once
#include "core/Service.h"
#include "platform/win/Win.h"

// What a loading step asks of the network layer, which sits above the 2D layer.
class ILoadingNetwork {
 public:
  virtual ~ILoadingNetwork() = default;
  // The synchronised-loading flag, which a failed barrier clears.
  virtual BYTE* ChargementSynchronise() = 0;
  // Whether the network layer is in a session.
  virtual bool EnSession() = 0;
  // The first network barrier (straightsynch1).
  virtual bool Barriere() = 0;
  // Processes the received messages.
  virtual void TraiteMessages() = 0;
};
extern cServiceSlot<ILoadingNetwork> LoadingNetwork;

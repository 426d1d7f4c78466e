// The network session manager (least form until network play is built).
#pragma once
#include "platform/win/Win.h"

class Reseau {
 public:
  // A network session is in use (lobby or game): the rest of the program tests this
  // byte to know that a game is networked.
  BYTE bNetworkSession = 0;
  // The local player is the host.
  BYTE bHost = 0;
};

extern Reseau* lpReseau;

void InitPackReseau();
void ClosePackReseau();

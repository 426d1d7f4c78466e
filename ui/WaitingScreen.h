// The words of the network's waiting screen, in the menus' language: who is awaited,
// and on the host how long before that player is dropped from the game.
#pragma once
#include <string>

#include "net/NetworkScreen.h"

// The line patterns, from the menus' texts (MENUS_TRAD.INI sections 9800 to 9803);
// "%s" stands for a player's name and "%d" for a number.
struct S_WAITING_TEXTS {
  std::string szAwaitedOnHost = "Waiting for %s: dropped in %d s";
  std::string szAwaitedOnGuest = "Waiting for %s ...";
  std::string szReported = "%s: ready";
  // A player with no name: "%d" is the player's number, from 1.
  std::string szUnnamed = "Player %d";
};

// The menus' texts, each kept as built in when the file lacks it.
S_WAITING_TEXTS ReadWaitingTexts();

// One player's line.
std::string WaitingScreenLine(const S_WAITING_TEXTS& texts, bool host, const S_WAITING_PLAYER& player);

// The font of a player's line: awaited players in red, reported ones in green.
int WaitingScreenFont(const S_WAITING_PLAYER& player);

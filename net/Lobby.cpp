/*
 * Answers no to every lobby start, without checking anything.
 */
#include "net/Lobby.h"

bool StartFromLobby() { return false; }

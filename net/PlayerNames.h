// The name the game shows for a player of the network table.
#pragma once
#include <string>

class Reseau;

// The name of the player at `index` as every screen shows it (lobby, chat, waiting
// screen, start failures): a name an earlier player of the table already has is
// followed by the player's number, " (2)".
std::string ShownPlayerName(const Reseau& r, int index);

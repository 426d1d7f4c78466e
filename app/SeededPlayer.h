// A player of the program's own, for long headless runs: from its own seed it plays the
// mission through the interface's entry points, as the mouse and the keys reach them.
// It draws from a generator of its own, never from the game's random table or the run
// time's rand: only the orders it gives change the world.
#pragma once

class C_ICONIZED_OBJECT;

// SARVEK_PLAYER_SEED=N: once per few motion steps the player acts. It selects (a click
// on a group, a band, the stored selections and armies by their keys, the panels'
// tabs), gives the orders the panels and the icons offer (move, attack, attack on a
// band, gather, guard, patrol, door blocking and freeing, merge, armies, boarding,
// beetle loads and drops, blood lust, workers kept inside), switches between the
// surface and the anthill, places rooms, changes the laying and work preferences,
// and, outside a network game, saves and loads from time to time as the in-game
// menu's pages do. True when the frame is to end at once (a saved game is being
// loaded). Nothing when the variable is not set.
bool RunSeededPlayer();

// The player's counts of what it reached, for every kind of action, view and panel,
// written as one line "Seeded player : <kind> <count>, ..." (nothing when the player
// did not play). Written at each close of the mission; the last line holds the
// whole run's.
void PrintSeededPlayerCounts();

// The order in which the player takes the icons it chooses among: by where their
// objects stand, then by camp, then by world index, which a loaded game gives back;
// never by the icons' making, which a load does in another order. Two groups standing
// at one place (as inside an anthill) are told apart by their index.
bool SeededPlayerTakesBefore(const C_ICONIZED_OBJECT& a, const C_ICONIZED_OBJECT& b);

// SARVEK_SKIRMISH=<map>[:<race>,<race>...]: under /M, the mission is a skirmish on the
// map (a folder of "NIVEAUX\SKIRMISH") against computer players of the races listed
// (race codes 0 to 7; one computer player of race 4 when none is listed), as the
// skirmish set-up page starts it. A map the level list does not know throws its text.
void StartSkirmishFromEnvironment();

// The environment's hooks of a headless run that stops at a given motion step, saves
// the game it leaves, or starts on a saved game: two runs can then compare a game
// played on from a save with the same game played straight. A network run can also
// be given a script of the orders its player gives.
#pragma once

// SARVEK_END_AT_STEP=N: once the game's motion step has reached N the program closes
// (the mission first, as the quit key closes it under /M). With SARVEK_SAVE_ON_EXIT=name
// the game is first saved as ".\SAVEGAME\<player>\name.SAV"; a save that fails is
// told on the log. True when the program is closing: the frame then does nothing more.
// SARVEK_SAVE_AT_STEPS=N,M,...: the game is also saved as "S<step>" when the frame
// starts at each listed step, and plays on.
// SARVEK_CHECKSUM_EVERY=N: when a frame starts at a motion step that is a multiple of N,
// the log gets "World checksum at step S : XXXXXXXX (G groups)", the world's checksum
// as SARVEK_WORLD_CHECKSUM tells it at the close.
bool CloseAtEndStep();

// SARVEK_LOAD_GAME=name: the straight-to-mission start loads the player's saved game
// "name" through the menus' load effect; a name that cannot name one (no player, not
// a plain file name) throws its text. Nothing when the variable is not set.
void StartOnNamedSave();

// SARVEK_NET_ORDERS=path: a script of the orders this machine's player gives for the
// local camp, one "<step> <order> <arguments>" a line (blank lines and lines from "#"
// on are skipped), given through the same calls as the interface's once the game's
// motion step has reached their step:
//   <step> order <g> <code> <a> <b>    the order at the player's level to group g
//   <step> targets <g> <e>...           group g attacks the listed enemy groups
//   <step> merge <g> <h>                group h joins group g
//   <step> bloodlust <g>                group g falls into blood lust
//   <step> army <g> <h>...              an army of the listed groups
//   <step> dissolve <a>                 army a is dissolved
//   <step> move|patrol|hold <a> <x> <y> the army order to army a
//   <step> attack <a> <e>               army a attacks enemy group e
//   <step> stop <a>                     army a stops
//   <step> late <player>                the next order's copy for that player is sent
//                                       only 40 steps after its turn
// g and h count the camp's groups, a its armies, e the other camps' groups, each from
// 0 in the order of their world ids. A script that cannot be read throws its text
// naming the file and line; an order whose group or army is not there is told on the
// log and skipped. Called once per game frame.
void RunOrderScript();

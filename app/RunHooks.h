// The environment's hooks of a headless run that stops at a given motion step, saves
// the game it leaves, or starts on a saved game: two runs can then compare a game
// played on from a save with the same game played straight.
#pragma once

// SARVEK_END_AT_STEP=N: once the game's motion step has reached N the program closes
// (the mission first, as the quit key closes it under /M). With SARVEK_SAVE_ON_EXIT=name
// the game is first saved as ".\SAVEGAME\<player>\name.SAV"; a save that fails is
// told on the log. True when the program is closing: the frame then does nothing more.
bool CloseAtEndStep();

// SARVEK_LOAD_GAME=name: the straight-to-mission start loads the player's saved game
// "name" through the menus' load effect; a name that cannot name one (no player, not
// a plain file name) throws its text. Nothing when the variable is not set.
void StartOnNamedSave();

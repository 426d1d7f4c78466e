// The difficulty level chosen in the menus (least form until the front end is
// built): 1 "Mode Escargot", 2 "Mode Frelon", 3 "Mode Salamandre". The insect
// features read it when a mission builds them.
#pragma once

extern int Difficulty;

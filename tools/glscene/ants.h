// The six ants of the sample game, shown through the game's own insects: each walks
// with swinging legs, stops and stands, turns on the spot and walks back.
#pragma once
#include <string>

#include "platform/display/V3a.h"

struct AntsScene;

// Starts the kernel as the program does and reads the model packs of the data folder
// (the current folder) into a scene drawn on the display. Null, with the reason, on
// failure.
AntsScene* Ants_Create(V3A_DISPLAY* display, std::string& error);
// Advances the ants by ms of game time.
void Ants_Animate(AntsScene* scene, int ms);
// One frame: the render and the flip.
void Ants_Frame(AntsScene* scene, V3A_DISPLAY* display);
void Ants_Release(AntsScene* scene);

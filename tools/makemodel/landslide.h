// The landslide models and their animations.
#pragma once

// Writes landslide `number` (1 to 7): the model and its animation, each unless its
// path is "-". Returns the program's exit status.
int MakeLandslide(int number, const char* modelPath, const char* animationPath);

// The weather's models: the rain drop and its splash.
#pragma once

// Writes "goutte" (a falling drop: a thin pale-blue streak) or "pluimp" (a splash: a
// low crown of droplets around a flat ring) to the model file. Returns the program's
// exit status.
int MakeWeatherModel(const char* name, const char* modelPath);

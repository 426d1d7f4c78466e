// The save routines of the surface lights: the light manager with its point lights
// and its ambient light, each light's key frames.
//
// No saved game, network state or console command holds the lights: the routines are
// there for what may need them, and read a stream as every other routine does, every
// value checked before it reaches a light. A key frame is moved field by field; a
// light's key frames go as many as its table holds, which grows by 16 at a time.
#pragma once
#include "save/FileChunked.h"

// One key frame (on a Lumiere_Parametre): its flag, position, colour and two times.
int Lumiere_Parametre__SaveLoad(C_FILE_CHUNKED* stream, void* object);
// What every light keeps (on a LumiereBase): where it stands in its cycle, its colour,
// then its key frames.
int LumiereBase__SaveLoad(C_FILE_CHUNKED* stream, void* object);
// A point light (on a Lumiere): the common part, then its position.
int Lumiere__SaveLoad(C_FILE_CHUNKED* stream, void* object);
// The ambient light (on a LumiereAmbiante): the common part alone.
int LumiereAmbiante__SaveLoad(C_FILE_CHUNKED* stream, void* object);
// The light manager (on a LumiereManager): the highest point light's index, each
// point light after its index, the ambient light and the lights' strength.
int LumiereManager__SaveLoad(C_FILE_CHUNKED* stream, void* object);

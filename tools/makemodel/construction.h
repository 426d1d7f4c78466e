// The construction sites of the anthills' rooms and corridors: walls that rise, one
// frame for each material the workers bring.
#pragma once

// Writes the construction model `name` (S1_CONST, S2_CONST, S3_CONST, COU_MONT or
// COU_DESC): the model and its animation, each unless its path is "-". Returns the
// program's exit status.
int MakeConstruction(const char* name, const char* modelPath, const char* animationPath);

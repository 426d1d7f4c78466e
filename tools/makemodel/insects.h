// The ants of the sample game: one model pack per race, from a pack description.
#pragma once

// Description, one statement a line ('#' starts a comment):
//   race <race index>
//   ant <model name> <class index> <worker|soldier|queen> <r> <g> <b> <length>
// Each ant is a root node holding two variant bodies, "Ma_dead" (the death variant)
// then "Ma_body" (walking and standing); a worker's body carries a load whose
// texture runs as a 4-frame strip ("..._anim4"). A soldier has a big head, a queen a
// long abdomen. Each model has its walk (0), its stand (1), its death (2) and its
// strike (3).
// Returns the program's exit status.
int MakeAntPack(const char* descriptionPath, const char* packPath);

// One of the four hit impacts (1 to 4): an upright flat flash that turns to the
// camera, coloured, whose material names a strip of four frames.
int MakeImpact(int n, const char* modelPath);

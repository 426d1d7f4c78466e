// The winged insects of the sample game: a model pack of flying classes.
#pragma once

// Description, one statement a line ('#' starts a comment):
//   race <race index>
//   flyer <model name> <class index> <r> <g> <b> <length>
// Each flyer is a root node holding its body "Ma_body": head, thorax, abdomen, six
// legs and a pair of wings above the thorax. Each model has its walk (0), its stand
// (1) and its flight (5), where the wings beat and the legs hang still.
// Returns the program's exit status.
int MakeFlyerPack(const char* descriptionPath, const char* packPath);

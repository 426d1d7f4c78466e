// The models of an anthill seen in its view: the earth under it (shell), its way out
// (entrance), a room of each code with its openings, a corridor, and the miniatures of
// the whole-anthill map.
#pragma once

// makemodel anthill <part> <model file>: part is "shell", "entrance", a room code
// ("OEU1", "REI1", "ECL1", "ENT1", "GAR1", ... "COU1") or a miniature ("P_oeu", ...).
// Returns the tool's exit status.
int MakeAnthillModel(const char* part, const char* path);

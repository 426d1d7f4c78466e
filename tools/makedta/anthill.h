// The floor grids of a race's rooms.
#pragma once

// Writes the floor file of the room types file `ini`: one entry per room code the
// file defines, in code order; a bowl for a room, a strip for a corridor. Returns the
// program's exit status.
int MakeAnthillGrids(const char* ini, const char* out);
